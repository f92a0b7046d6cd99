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
