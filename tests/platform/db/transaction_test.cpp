// Transactions of a database: statements and record set updates between beginTrans and
// commitTrans become visible to other programs together, and rollback takes all of them back.

#include "support/dbfixture.h"

using namespace dbtest;

namespace
{

class Transactions : public EmptyFilesTest
{
  protected:
    int disciplines()
    {
        RawFile raw(files.main);
        return raw.rows(QStringLiteral("SELECT count(*) FROM disciplini")).first().first().toInt();
    }
    void addThroughBoth(db::Database& d)
    {
        d.execute(QStringLiteral("insert into disciplini(disciplina) values('Первая')"));
        auto rs = d.openRecordset(QStringLiteral("select disciplinaid, disciplina from disciplini"));
        rs->addNew();
        rs->setValue(QStringLiteral("disciplina"), db::Value(QStringLiteral("Вторая")));
        rs->update();
    }
};

} // namespace

TEST_F(Transactions, CommitShowsEverythingAtOnceToOthers)
{
    auto d = openMain();
    d->beginTrans();
    EXPECT_TRUE(d->inTransaction());
    addThroughBoth(*d);
    // The work is seen inside, not yet by another program.
    EXPECT_EQ(scalar(*d, QStringLiteral("select count(*) as n from disciplini")).toLong(), 2);
    EXPECT_EQ(disciplines(), 0);
    d->commitTrans();
    EXPECT_FALSE(d->inTransaction());
    EXPECT_EQ(disciplines(), 2);
}

TEST_F(Transactions, RollbackTakesBackStatementsAndUpdates)
{
    auto d = openMain();
    d->execute(QStringLiteral("insert into disciplini(disciplina) values('Была')"));
    d->beginTrans();
    addThroughBoth(*d);
    d->execute(QStringLiteral("delete from disciplini where disciplina='Была'"));
    d->rollback();
    EXPECT_EQ(disciplines(), 1);
    EXPECT_EQ(scalar(*d, QStringLiteral("select disciplina from disciplini")).toText(), QStringLiteral("Была"));
    // Ids handed out inside the rolled-back work are not reused wrongly: a new row still adds.
    addThroughBoth(*d);
    EXPECT_EQ(disciplines(), 3);
}

TEST_F(Transactions, ClosingWithoutCommitTakesTheWorkBack)
{
    {
        auto d = openMain();
        d->beginTrans();
        addThroughBoth(*d);
    }
    EXPECT_EQ(disciplines(), 0);
}

TEST_F(Transactions, AFailedStatementInsideLeavesTheTransactionUsable)
{
    auto d = openMain();
    d->beginTrans();
    d->execute(QStringLiteral("insert into disciplini(disciplina) values('Одна')"));
    EXPECT_NE(errorOf([&] { d->execute(QStringLiteral("insert into nosuchtable(x) values(1)")); }), 0);
    EXPECT_TRUE(d->inTransaction());
    d->commitTrans();
    EXPECT_EQ(disciplines(), 1);
}

TEST_F(Transactions, MisuseIsRaised)
{
    auto d = openMain();
    EXPECT_EQ(errorOf([&] { d->commitTrans(); }), db::err::noTransaction);
    EXPECT_EQ(errorOf([&] { d->rollback(); }), db::err::noTransaction);
    d->beginTrans();
    EXPECT_EQ(errorOf([&] { d->beginTrans(); }), db::err::tooManyTransactions);
    d->rollback();
}

// A read in several statements sees one moment of the file: a commit of another program between
// two of them shows in neither, and shows once the read has ended.
TEST_F(Transactions, AReadTogetherSeesOneMomentOfTheFile)
{
    auto d = openMain();
    d->execute(QStringLiteral("insert into disciplini(disciplina) values('Была')"));
    const QString count = QStringLiteral("select count(*) as n from disciplini");
    {
        const db::ReadTogether read(*d);
        EXPECT_TRUE(d->inTransaction());
        EXPECT_EQ(scalar(*d, count).toLong(), 1);
        RawFile other(files.main, false);
        other.exec(QStringLiteral("INSERT INTO disciplini(disciplina) VALUES ('Новая')"));
        EXPECT_EQ(scalar(*d, count).toLong(), 1);
        auto rs = d->openRecordset(QStringLiteral("select disciplina from disciplini"), db::RecordsetType::Snapshot);
        rs->moveLast();
        EXPECT_EQ(rs->recordCount(), 1);
    }
    EXPECT_FALSE(d->inTransaction());
    EXPECT_EQ(scalar(*d, count).toLong(), 2);
    // Not inside a transaction, and an end without a read ends nothing of one.
    d->beginTrans();
    EXPECT_EQ(errorOf([&] { d->beginRead(); }), db::err::tooManyTransactions);
    d->endRead();
    EXPECT_TRUE(d->inTransaction());
    d->rollback();
}
