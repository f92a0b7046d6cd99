// Pauses of the engine's long work: a snapshot that reads many rows and a statement that runs
// long let the caller's pause run, on the same thread, between their steps.

#include "support/dbfixture.h"

#include <chrono>
#include <thread>
#include <utility>

using namespace dbtest;
using db::PauseEvery;
using db::RecordsetType;
using namespace std::chrono_literals;

namespace
{

// Fills the main database with 8,192 groups before each test, so that a plain read or a delete
// over them is long enough to reach the engine's pause points.
class Pauses : public EmptyFilesTest
{
  protected:
    // One row goes in first, then thirteen statements each add a copy of every row already there,
    // so the count doubles from 1 to 2, 4 and so on up to 2^13 = 8,192.
    void SetUp() override
    {
        EmptyFilesTest::SetUp();
        maindb = openMain();
        maindb->execute(QStringLiteral("insert into groupi(groupname) values ('Г')"));
        // 8,192 rows, two of the reader's pause points; each round's letter keeps the names apart.
        for (char round = 'a'; round < 'a' + 13; ++round)
            maindb->execute(QStringLiteral("insert into groupi(groupname) select '%1' & groupi.groupname from groupi")
                                .arg(QLatin1Char(round)));
    }
    void readAll() const
    {
        auto rs = maindb->openRecordset(QStringLiteral("select groupi.groupid, groupi.groupname from groupi"),
                                        RecordsetType::Snapshot);
        // Going to the last row first means the count is taken with the end reached. A failed
        // ASSERT returns from this helper only, and the calling test goes on.
        rs->moveLast();
        ASSERT_EQ(rs->recordCount(), 8192);
    }
    std::unique_ptr<db::Database> maindb;
};

// Records how its pause function was called. The function holds a pointer to this object, so a
// Counted must outlive the PauseEvery it is given to; the tests declare it first for that reason.
struct Counted {
    int calls = 0;
    int deepest = 0;
    int depth = 0;
    bool elsewhere = false;
    bool notPausing = false;
    // Taken where the object is built, which is the thread the test runs on.
    std::thread::id thread = std::this_thread::get_id();
    std::function<void()> inside;
    std::function<void()> pause()
    {
        return [this] {
            ++calls;
            // The depth goes up before the inner work and down after it, so a pause started from
            // within a pause would leave 2 here.
            deepest = std::max(deepest, ++depth);
            elsewhere = elsewhere || std::this_thread::get_id() != thread;
            notPausing = notPausing || !PauseEvery::pausing();
            if (inside)
                inside();
            --depth;
        };
    }
};

} // namespace

TEST_F(Pauses, ASnapshotReadAndALongStatementPauseOnTheirOwnThread)
{
    Counted read, statement;
    {
        // With an interval of zero a pause is due at every point where the engine looks.
        const PauseEvery pauses(read.pause(), 0ms);
        readAll();
    }
    EXPECT_GE(read.calls, 2);
    {
        const PauseEvery pauses(statement.pause(), 0ms);
        maindb->execute(QStringLiteral("delete from groupi where groupi.groupname <> ''"));
    }
    EXPECT_GE(statement.calls, 1);
    EXPECT_EQ(maindb->recordsAffected(), 8192);
    for (const Counted* c : {&read, &statement}) {
        EXPECT_FALSE(c->elsewhere);
        EXPECT_FALSE(c->notPausing);
    }
    // Both PauseEvery objects have gone with their blocks, so nothing is pausing on this thread
    // now.
    EXPECT_FALSE(PauseEvery::pausing());
}

TEST_F(Pauses, NothingPausesBeforeItsIntervalOrWithoutOne)
{
    Counted c;
    // Three reads that must not pause: with nothing set, with an interval of an hour that cannot
    // run out during the read, and after the setting has gone.
    readAll();
    {
        const PauseEvery pauses(c.pause(), 1h);
        readAll();
    }
    readAll();
    EXPECT_EQ(c.calls, 0);
}

TEST_F(Pauses, TheInnermostStandsAndWhatAPauseRunsDoesNotPauseAgain)
{
    Counted outer, inner;
    const PauseEvery outerPauses(outer.pause(), 0ms);
    {
        const PauseEvery innerPauses(inner.pause(), 0ms);
        bool once = false;
        // The first pause starts a second full read. If pauses nested, that read would pause too
        // and bring deepest to 2. The function refers to once, which dies with this block, as does
        // innerPauses, the only holder of the pause that calls it.
        inner.inside = [this, &once] {
            if (!std::exchange(once, true))
                readAll();
        };
        readAll();
    }
    // The outer pause is not added to the inner one; it gets no call at all while the inner one
    // exists.
    EXPECT_EQ(outer.calls, 0);
    EXPECT_GE(inner.calls, 2);
    EXPECT_EQ(inner.deepest, 1);
    // With the inner one gone the outer one stands again.
    readAll();
    EXPECT_GE(outer.calls, 2);
}
