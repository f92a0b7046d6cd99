// Transactions a caller begins on a database: what runs inside is kept by a commit and undone by
// a rollback or a close, the engine's own steps (autonumbers, table definitions) included.

#include "support/dbfixture.h"

using namespace dbtest;

namespace
{

class Transactions : public SystemFilesTest
{
  protected:
    int groups(db::Database& d) { return scalar(d, QStringLiteral("select count(*) from groupi")).toLong(); }
    void addGroup(db::Database& d, const QString& name)
    {
        auto rs = d.openRecordset(QStringLiteral("select * from groupi"));
        rs->addNew();
        rs->setValue(QStringLiteral("groupname"), db::Value(name));
        rs->update();
    }
};

TEST_F(Transactions, KeepWhatWasCommittedAndUndoTheRest)
{
    const struct {
        const char* name;
        std::function<void(db::Database&)> end;
        int added;
    } cases[] = {
        {"commit", [](db::Database& d) { d.commitTrans(); }, 2},
        {"rollback", [](db::Database& d) { d.rollback(); }, 0},
        {"close", [](db::Database& d) { d.close(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = openMain(true);
        const int before = groups(*reader);
        {
            auto d = openMain();
            d->beginTrans();
            EXPECT_TRUE(d->inTransaction());
            addGroup(*d, QStringLiteral("Первая ") + QLatin1String(c.name));
            d->execute(QStringLiteral("insert into groupi(groupname) values ('Вторая %1')").arg(QLatin1String(c.name)));
            EXPECT_EQ(groups(*d), before + 2);
            EXPECT_EQ(groups(*reader), before); // others see nothing until the commit
            c.end(*d);
        }
        EXPECT_EQ(groups(*reader), before + c.added);
    }
}

TEST_F(Transactions, TablesMadeInsideAreUndoneWithTheRollback)
{
    auto d = openMain();
    d->beginTrans();
    db::TableDef def = d->createTableDef(QStringLiteral("notes"));
    def.createField(QStringLiteral("t"), db::FieldType::Text, 255);
    d->appendTableDef(def);
    EXPECT_TRUE(d->tableDefs().contains(QStringLiteral("notes")));
    d->rollback();
    EXPECT_FALSE(d->tableDefs().contains(QStringLiteral("notes")));
    EXPECT_FALSE(d->inTransaction());
}

TEST_F(Transactions, OneAtATimeAndNoCommitWithoutABeginning)
{
    auto d = openMain();
    EXPECT_EQ(errorOf([&] { d->commitTrans(); }), 3034);
    d->beginTrans();
    EXPECT_EQ(errorOf([&] { d->beginTrans(); }), 3003);
    d->commitTrans();
    EXPECT_EQ(errorOf([&] { d->rollback(); }), 0);
}

TEST_F(Transactions, AClosedWorkspaceEndsThemWithoutHarm)
{
    auto d = openMain();
    d->beginTrans();
    addGroup(*d, QStringLiteral("Потерянная"));
    db::Engine::instance().defaultWorkspace().close();
    d->rollback();
    d.reset();
    EXPECT_EQ(
        scalar(*openMain(true), QStringLiteral("select count(*) from groupi where groupname='Потерянная'")).toLong(),
        0);
}

} // namespace
