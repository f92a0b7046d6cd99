// Compaction: a compact copy that keeps everything, autonumber counters included, made only of a
// file that nobody holds open and only into a name that is free.

#include "support/dbfixture.h"
#include "support/worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace dbtest;

namespace
{

class Compaction : public SystemFilesTest
{
  protected:
    QString compacted(const QString& p) const { return p.left(p.size() - 4) + QStringLiteral("_c.mdb"); }
    QString backup(const QString& p) const { return p.left(p.size() - 4) + QStringLiteral("_backup.mdb"); }
    // The steps of the maintenance command: compact, keep the old file as backup, put the copy in place.
    void compactInPlace(const QString& p)
    {
        db::Engine::instance().compactDatabase(p, compacted(p));
        QFile::remove(backup(p));
        ASSERT_TRUE(QFile::rename(p, backup(p)));
        ASSERT_TRUE(QFile::rename(compacted(p), p));
    }
    qint32 addGroup(db::Database& d, const QString& name)
    {
        d.execute(QStringLiteral("insert into groupi(groupname) values ('%1')").arg(name));
        return scalar(d, QStringLiteral("select max(groupid) from groupi")).toLong();
    }
};

} // namespace

TEST_F(Compaction, AutonumbersAreNeverGivenTwiceNotEvenAfterCompaction)
{
    {
        auto maindb = openMain();
        const qint32 a = addGroup(*maindb, QStringLiteral("Один"));
        maindb->execute(QStringLiteral("delete from groupi where groupid=%1").arg(a));
        const qint32 b = addGroup(*maindb, QStringLiteral("Два"));
        EXPECT_EQ(b, a + 1);
        maindb->execute(QStringLiteral("delete from groupi where groupid>=%1").arg(a));
        maindb->execute(QStringLiteral("delete from oprosi"));
        maindb->close();
        db::Engine::instance().defaultWorkspace().close();
        compactInPlace(files.main);
        auto again = openMain();
        EXPECT_EQ(addGroup(*again, QStringLiteral("Три")), b + 1);
        // Through a record set as well, the number being known before the row is stored.
        auto rs = again->openRecordset(QStringLiteral("select * from oprosi"), db::RecordsetType::Dynaset);
        EXPECT_TRUE(rs->eof());
        rs->addNew();
        EXPECT_EQ(rs->value(QStringLiteral("oprosid")).toLong(), 5); // the demonstration bank used 1 to 4
    }
    // The copy holds the same rows and rules: cascades and Boolean storage work in it.
    auto maindb = openMain();
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from voprosi")).toLong(), 5);
    maindb->execute(QStringLiteral("update voprosi set pometka=-1"));
    RawFile raw(files.main);
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT DISTINCT pometka FROM voprosi")), QList<QStringList>({{"1"}}));
    maindb->execute(QStringLiteral("delete from scenarii"));
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti")).toLong(), 0);
}

TEST_F(Compaction, LeavesOneFileEachAndTheCopyInWalMode)
{
    {
        // Room left by deleted rows is what compaction gives back.
        auto maindb = openMain();
        auto rs = maindb->openRecordset(QStringLiteral("select * from scenarii"), db::RecordsetType::Dynaset);
        for (int i = 0; i < 300; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("scenario"), db::Value(QStringLiteral("Тест %1").arg(i)));
            rs->setValue(QStringLiteral("scencomment"), db::Value(QString(2000, QLatin1Char('x'))));
            rs->update();
        }
        maindb->execute(QStringLiteral("delete from scenarii where scenarioid > 2"));
        maindb->execute(QStringLiteral("delete from oprosi"));
    }
    db::Engine::instance().defaultWorkspace().close();
    const qint64 before = QFileInfo(files.main).size();
    db::Engine::instance().compactDatabase(files.main, compacted(files.main));
    const QStringList entries = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(entries, QStringList({"OTVETI.MDB", "VOPRPICI.MDB", "ZEDO32.MDB", "ZEDO32_c.mdb", "ZELMAR32.MDW"}));
    RawFile raw(compacted(files.main));
    EXPECT_EQ(raw.rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"wal"}}));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM oprosi")), QList<QStringList>({{"0"}}));
    EXPECT_LT(QFileInfo(compacted(files.main)).size() * 3, before);
}

TEST_F(Compaction, IsRefusedIntoAnExistingFileAndLeavesBothAsTheyWere)
{
    db::Engine::instance().defaultWorkspace().close();
    QFile old(compacted(files.answers));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left by an earlier run");
    old.close();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.answers, compacted(files.answers)); }),
              db::err::databaseExists);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("left by an earlier run"));
    EXPECT_EQ(scalar(*openAnswers(), QStringLiteral("select count(*) from otveti")).toLong(), 17);
}

TEST_F(Compaction, IsRefusedWhileThisProgramHoldsTheSource)
{
    auto maindb = openMain(true);
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }),
              db::err::fileInUse);
    EXPECT_FALSE(QFile::exists(compacted(files.main)));
    maindb->close();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }), 0);
}

TEST_F(Compaction, IsRefusedWhileAnotherProgramHoldsTheSource)
{
    db::Engine::instance().defaultWorkspace().close();
    auto station = startWorker(QStringLiteral("hold"), dir.path());
    ASSERT_TRUE(waitForLine(*station, "ready")) << station->readAllStandardError().toStdString();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }),
              db::err::fileInUse);
    EXPECT_FALSE(QFile::exists(compacted(files.main)));
    // The station goes on working with its file undisturbed, and once it has let go the
    // compaction goes through.
    station->closeWriteChannel();
    ASSERT_TRUE(station->waitForFinished(20000));
    EXPECT_EQ(station->exitCode(), 0) << station->readAllStandardOutput().toStdString();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }), 0);
}

TEST_F(Compaction, NeedsADatabaseOfOursAndTheLogin)
{
    db::Engine& e = db::Engine::instance();
    e.defaultWorkspace().close();
    EXPECT_EQ(errorOf([&] { e.compactDatabase(path(QStringLiteral("NONE.MDB")), path(QStringLiteral("x.mdb"))); }),
              3024);
    EXPECT_EQ(errorOf([&] { e.compactDatabase(files.workgroup, path(QStringLiteral("x.mdb"))); }), 3343);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.mdb"))));
    e.reset();
    useEngine(files, QStringLiteral("неверный"));
    EXPECT_EQ(errorOf([&] { e.compactDatabase(files.main, compacted(files.main)); }), db::err::notValidAccount);
    EXPECT_FALSE(QFile::exists(compacted(files.main)));
}
