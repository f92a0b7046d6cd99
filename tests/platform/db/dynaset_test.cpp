// When a dynaset sees rows that others changed or deleted behind it: the engine's own connections
// at the next look, other programs at the next move while no event loop runs, and at the first
// look of the next turn inside an event loop (a command running in one handler is one turn), or
// at once by an edit.

#include "support/dbfixture.h"

#include <QCoreApplication>
#include <QTimer>

using namespace dbtest;
using db::RecordsetType;

namespace
{

enum class Writer { engineConnection, otherProgram };
enum class Change { update, remove };
enum class Seen { atTheNextMove, atTheNextTurn };

struct BehindCase {
    const char* name;
    Writer writer;
    Change change;
    bool inEventLoop;
    Seen seen;
};

void PrintTo(const BehindCase& c, std::ostream* os)
{
    *os << c.name;
}

class BehindADynaset : public EmptyFilesTest, public ::testing::WithParamInterface<BehindCase>
{
  protected:
    void SetUp() override
    {
        EmptyFilesTest::SetUp();
        maindb = openMain();
        for (const char* g : {"А", "Б", "В"})
            maindb->execute(QStringLiteral("insert into groupi(groupname) values ('%1')").arg(QString::fromUtf8(g)));
    }

    // The second row ("Б") changed or deleted by the case's writer.
    void changeBehind()
    {
        const BehindCase& c = GetParam();
        const QString sql = c.change == Change::update
                                ? QStringLiteral("update groupi set groupname='Ю' where groupname='Б'")
                                : QStringLiteral("delete from groupi where groupname='Б'");
        if (c.writer == Writer::engineConnection) {
            openMain()->execute(sql);
        } else {
            RawFile raw(files.main, false);
            raw.exec(sql);
        }
    }

    // What the current row shows: its name, or "deleted".
    static QString shown(db::Recordset& rs)
    {
        return errorOf([&] { rs.value(1); }) == 3167 ? QStringLiteral("deleted") : rs.value(1).toText();
    }

    QString expectedAfter() const
    {
        return GetParam().change == Change::update ? QStringLiteral("Ю") : QStringLiteral("deleted");
    }

    // Runs the steps as one handler of an event loop, or plainly.
    static void run(bool inEventLoop, const std::function<void()>& steps)
    {
        if (!inEventLoop) {
            steps();
            return;
        }
        bool ran = false;
        QTimer::singleShot(0, [&] {
            steps();
            ran = true;
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<db::Database> maindb;
};

} // namespace

TEST_P(BehindADynaset, ARowChangedOrDeletedIsSeenAsTheRulesSay)
{
    const BehindCase& c = GetParam();
    run(c.inEventLoop, [&] {
        auto rs =
            maindb->openRecordset(QStringLiteral("select groupid, groupname from groupi"), RecordsetType::Dynaset);
        EXPECT_EQ(shown(*rs), QStringLiteral("А"));
        changeBehind();
        rs->moveNext();
        if (c.seen == Seen::atTheNextMove) {
            EXPECT_EQ(shown(*rs), expectedAfter());
            return;
        }
        // The file is asked once in this turn: the row stands as the set read it...
        EXPECT_EQ(shown(*rs), QStringLiteral("Б"));
        rs->movePrevious();
        rs->moveNext();
        EXPECT_EQ(shown(*rs), QStringLiteral("Б"));
        // ...but an edit reads the row as it is now, and so does the next turn.
        if (c.change == Change::update) {
            rs->edit();
            EXPECT_EQ(rs->value(1).toText(), QStringLiteral("Ю"));
            rs->cancelUpdate();
        } else {
            EXPECT_EQ(errorOf([&] { rs->edit(); }), 3167);
        }
        rs->moveFirst();
        QCoreApplication::processEvents(); // the loop turns
        rs->moveNext();
        EXPECT_EQ(shown(*rs), expectedAfter());
    });
}

INSTANTIATE_TEST_SUITE_P(
    Engine, BehindADynaset,
    ::testing::Values(
        BehindCase{"engineUpdateNoLoop", Writer::engineConnection, Change::update, false, Seen::atTheNextMove},
        BehindCase{"engineDeleteNoLoop", Writer::engineConnection, Change::remove, false, Seen::atTheNextMove},
        BehindCase{"engineUpdateInLoop", Writer::engineConnection, Change::update, true, Seen::atTheNextMove},
        BehindCase{"engineDeleteInLoop", Writer::engineConnection, Change::remove, true, Seen::atTheNextMove},
        BehindCase{"programUpdateNoLoop", Writer::otherProgram, Change::update, false, Seen::atTheNextMove},
        BehindCase{"programDeleteNoLoop", Writer::otherProgram, Change::remove, false, Seen::atTheNextMove},
        BehindCase{"programUpdateInLoop", Writer::otherProgram, Change::update, true, Seen::atTheNextTurn},
        BehindCase{"programDeleteInLoop", Writer::otherProgram, Change::remove, true, Seen::atTheNextTurn}),
    [](const auto& info) { return std::string(info.param.name); });

// A walk that writes row after row through a dynaset (renumbering) keeps trusting the rows read
// at open for the rows its own write did not touch; whatever else changed them must still show.
struct WalkCase {
    const char* name;
    const char* before;       // run by another program before the set is opened
    const char* table;        // the set's table, with columns id and name and rows 1 а, 2 б, 3 в
    const char* firstName;    // written into the first row through the set
    const char* behind;       // run through another connection of the engine after that write, or ""
    const char* shownRows[3]; // the names the set shows afterwards, "deleted" for a deleted row
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

class WritingWalk : public EmptyFilesTest, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P(WritingWalk, ShowsEveryChangeOfTheOtherRows)
{
    const WalkCase& c = GetParam();
    {
        RawFile raw(files.main, false);
        raw.exec(QString::fromUtf8(c.before));
    }
    auto maindb = openMain();
    const QString table = QString::fromUtf8(c.table);
    auto rs = maindb->openRecordset(QStringLiteral("select id, name from %1").arg(table), RecordsetType::Dynaset);
    ASSERT_EQ(rs->value(1).toText(), QStringLiteral("а"));
    rs->edit();
    rs->setValue(1, db::Value(QString::fromUtf8(c.firstName)));
    rs->update();
    if (*c.behind)
        openMain()->execute(QString::fromUtf8(c.behind));
    for (int i = 0; i < 3; ++i) {
        const QString shown =
            errorOf([&] { rs->value(1); }) == 3167 ? QStringLiteral("deleted") : rs->value(1).toText();
        EXPECT_EQ(shown, QString::fromUtf8(c.shownRows[i])) << "row " << i + 1;
        rs->moveNext();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, WritingWalk,
    ::testing::Values(
        WalkCase{"plain",
                 "CREATE TABLE w (id INTEGER PRIMARY KEY, name TEXT(50)); "
                 "INSERT INTO w VALUES (1, 'а'), (2, 'б'), (3, 'в')",
                 "w",
                 "я",
                 "",
                 {"я", "б", "в"}},
        WalkCase{"changedByAnotherConnectionAfterward",
                 "CREATE TABLE w (id INTEGER PRIMARY KEY, name TEXT(50)); "
                 "INSERT INTO w VALUES (1, 'а'), (2, 'б'), (3, 'в')",
                 "w",
                 "я",
                 "update w set name='ю' where id=3",
                 {"я", "б", "ю"}},
        WalkCase{"triggerChangesAnotherRow",
                 "CREATE TABLE w (id INTEGER PRIMARY KEY, name TEXT(50)); "
                 "INSERT INTO w VALUES (1, 'а'), (2, 'б'), (3, 'в'); "
                 "CREATE TRIGGER wt AFTER UPDATE ON w WHEN new.id = 1 BEGIN UPDATE w SET name = 'т' WHERE id = 2; END",
                 "w",
                 "я",
                 "",
                 {"я", "т", "в"}},
        WalkCase{"triggerDeletesAnotherRow",
                 "CREATE TABLE w (id INTEGER PRIMARY KEY, name TEXT(50)); "
                 "INSERT INTO w VALUES (1, 'а'), (2, 'б'), (3, 'в'); "
                 "CREATE TRIGGER wt AFTER UPDATE ON w WHEN new.id = 1 BEGIN DELETE FROM w WHERE id = 3; END",
                 "w",
                 "я",
                 "",
                 {"я", "б", "deleted"}},
        WalkCase{"conflictReplacesAnotherRow",
                 "CREATE TABLE r (id INTEGER PRIMARY KEY, name TEXT(50) UNIQUE ON CONFLICT REPLACE); "
                 "INSERT INTO r VALUES (1, 'а'), (2, 'б'), (3, 'в')",
                 "r",
                 "б",
                 "",
                 {"б", "deleted", "в"}}),
    [](const auto& info) { return std::string(info.param.name); });
