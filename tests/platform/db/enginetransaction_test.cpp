// The engine's transaction over several files: begun on each, committed in the order given,
// rolled back on every file not committed when it ends.

#include "platform/db/transaction.h"
#include "support/dbfixture.h"

#include <QDir>
#include <stdexcept>

using namespace dbtest;

namespace
{

class EngineTransaction : public EmptyFilesTest
{
  protected:
    void SetUp() override
    {
        EmptyFilesTest::SetUp();
        maindb = openMain();
        answersdb = openAnswers();
        picturesdb = openPictures();
    }
    void TearDown() override
    {
        picturesdb.reset();
        answersdb.reset();
        maindb.reset();
        EmptyFilesTest::TearDown();
    }
    // One row into each file, as a spanning write makes them.
    void writeEach()
    {
        maindb->execute(QStringLiteral("insert into disciplini(disciplina) values('Д')"));
        answersdb->execute(QStringLiteral("insert into otveti(oprosid, voprosid) values(1, 1)"));
        picturesdb->execute(QStringLiteral("insert into voprpici(voprosid) values(1)"));
    }
    // Rows of each file as another program sees them: main, answers, pictures.
    std::vector<int> seen()
    {
        auto count = [](const QString& file, const char* table) {
            RawFile raw(file);
            return raw.rows(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                .first()
                .first()
                .toInt();
        };
        return {count(files.main, "disciplini"), count(files.answers, "otveti"), count(files.pictures, "voprpici")};
    }
    std::unique_ptr<db::Database> maindb, answersdb, picturesdb;
};

} // namespace

TEST_F(EngineTransaction, CommitMakesEveryFileSeen)
{
    db::Transaction tx{picturesdb.get(), answersdb.get(), maindb.get()};
    EXPECT_TRUE(tx.active());
    EXPECT_TRUE(maindb->inTransaction());
    EXPECT_TRUE(answersdb->inTransaction());
    EXPECT_TRUE(picturesdb->inTransaction());
    writeEach();
    EXPECT_EQ(seen(), (std::vector<int>{0, 0, 0}));
    tx.commit();
    EXPECT_FALSE(tx.active());
    EXPECT_FALSE(maindb->inTransaction());
    EXPECT_EQ(seen(), (std::vector<int>{1, 1, 1}));
}

TEST_F(EngineTransaction, ExplicitRollbackTakesEverythingBack)
{
    db::Transaction tx{picturesdb.get(), maindb.get(), answersdb.get()};
    writeEach();
    tx.rollback();
    EXPECT_FALSE(tx.active());
    EXPECT_FALSE(maindb->inTransaction());
    EXPECT_EQ(seen(), (std::vector<int>{0, 0, 0}));
    // The files take a transaction again.
    db::Transaction again{maindb.get()};
    again.commit();
}

TEST_F(EngineTransaction, AThrowInTheMiddleRollsBackEveryFile)
{
    auto midway = [&] {
        db::Transaction tx{picturesdb.get(), answersdb.get(), maindb.get()};
        writeEach();
        throw std::runtime_error("midway");
    };
    EXPECT_THROW(midway(), std::runtime_error);
    EXPECT_FALSE(maindb->inTransaction());
    EXPECT_FALSE(answersdb->inTransaction());
    EXPECT_FALSE(picturesdb->inTransaction());
    EXPECT_EQ(seen(), (std::vector<int>{0, 0, 0}));
}

TEST_F(EngineTransaction, DestructorRollsBackWhatWasNotCommitted)
{
    {
        db::Transaction tx{maindb.get(), picturesdb.get()};
        writeEach(); // the answers file is outside: its row is written at once
    }
    EXPECT_EQ(seen(), (std::vector<int>{0, 1, 0}));
}

TEST_F(EngineTransaction, AFailedSecondCommitKeepsTheFirstAndTakesBackTheRest)
{
    db::Transaction tx{picturesdb.get(), answersdb.get(), maindb.get()};
    writeEach();
    // Closing a database takes its transaction back, so its commit finds none and fails.
    answersdb->close();
    EXPECT_EQ(errorOf([&] { tx.commit(); }), db::err::noTransaction);
    EXPECT_FALSE(tx.active());
    EXPECT_EQ(tx.committed(), 1u);
    EXPECT_FALSE(maindb->inTransaction());
    EXPECT_EQ(seen(), (std::vector<int>{0, 0, 1}));
}

TEST_F(EngineTransaction, ABeginInsideATransactionIsRefusedAndUndoesItsOwnBegins)
{
    answersdb->beginTrans();
    answersdb->execute(QStringLiteral("insert into otveti(oprosid, voprosid) values(1, 1)"));
    EXPECT_EQ(errorOf([&] {
                  db::Transaction tx{picturesdb.get(), answersdb.get(), maindb.get()};
              }),
              db::err::tooManyTransactions);
    EXPECT_FALSE(maindb->inTransaction());
    EXPECT_FALSE(picturesdb->inTransaction());
    // The transaction that was there before is the caller's and stays.
    EXPECT_TRUE(answersdb->inTransaction());
    answersdb->commitTrans();
    EXPECT_EQ(seen(), (std::vector<int>{0, 1, 0}));
}

TEST_F(EngineTransaction, MovedTransactionKeepsTheWorkAndTheMovedFromOwnsNothing)
{
    db::Transaction first{maindb.get(), picturesdb.get()};
    writeEach();
    db::Transaction second = std::move(first);
    EXPECT_FALSE(first.active());
    first.rollback(); // nothing of its own left to take back
    EXPECT_TRUE(maindb->inTransaction());
    second.commit();
    EXPECT_EQ(seen(), (std::vector<int>{1, 1, 1}));
}

TEST_F(EngineTransaction, OneDatabaseAndNullsSkipped)
{
    db::Transaction tx{nullptr, maindb.get(), nullptr};
    maindb->execute(QStringLiteral("insert into disciplini(disciplina) values('Д')"));
    tx.commit();
    EXPECT_EQ(seen(), (std::vector<int>{1, 0, 0}));
}

TEST_F(EngineTransaction, LocksAreTakenInTheOrderOfTheFileNamesWhateverTheFolders)
{
    // The folders' order is the reverse of the names': another computer may reach the same files
    // through folders of other names, and must take the locks in the same order.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b")));
    db::Engine& e = db::Engine::instance();
    auto second = e.createDatabase(path(QStringLiteral("a/ZEDO32.MDB")), QString());
    auto first = e.createDatabase(path(QStringLiteral("b/otveti.mdb")), QString());
    // Another program holds the second file's write lock, and the first cannot be begun at all:
    // taken first, it fails at once, before the transaction waits for the other program.
    RawFile other(second->name(), false);
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    first->beginTrans();
    EXPECT_EQ(errorOf([&] {
                  db::Transaction tx(std::initializer_list<db::Database*>{second.get(), first.get()});
              }),
              db::err::tooManyTransactions);
    first->rollback();
    other.exec(QStringLiteral("ROLLBACK"));
}
