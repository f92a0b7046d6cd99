// Compaction: a compact copy that keeps everything, autonumber counters included, made only of a
// file that nobody holds open and only into a name that is free.

#include "support/dbfixture.h"
#include "support/worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

using namespace dbtest;

namespace
{

// Adds the file names and steps of a compaction to the shared fixture. The tests let go of the
// source before compacting, except where the refusal itself is tested.
class Compaction : public SystemFilesTest
{
  protected:
    // Cuts the last four characters, so the path must end in a dot and a three-letter extension:
    // ZEDO32.MDB becomes ZEDO32_c.mdb.
    QString compacted(const QString& p) const { return p.left(p.size() - 4) + QStringLiteral("_c.mdb"); }
    QString backup(const QString& p) const { return p.left(p.size() - 4) + QStringLiteral("_backup.mdb"); }
    // The steps of the maintenance command: compact, keep the old file as backup, put the copy in place.
    void compactInPlace(const QString& p)
    {
        db::Engine::instance().compactDatabase(p, compacted(p));
        // QFile::rename does not overwrite, so a backup from an earlier run has to go first. The
        // order also matters for the data: the old file is moved only after compactDatabase has
        // returned, so a compaction that throws leaves it in place.
        QFile::remove(backup(p));
        ASSERT_TRUE(QFile::rename(p, backup(p)));
        ASSERT_TRUE(QFile::rename(compacted(p), p));
    }
    qint32 addGroup(db::Database& d, const QString& name)
    {
        d.execute(QStringLiteral("insert into groupi(groupname) values ('%1')").arg(name));
        // Reads the new number as the highest one, which is right because the counter only rises
        // and no other program adds groups during the test.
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
        // Removes the rows that hold the highest numbers, so only the stored counter remembers
        // them. If a was 7, b is 8 and the next group must get 9; a counter worked out again from
        // the remaining rows would give 7.
        maindb->execute(QStringLiteral("delete from groupi where groupid>=%1").arg(a));
        maindb->execute(QStringLiteral("delete from oprosi"));
        // Both the database and the workspace are closed because a source that is held open is
        // refused.
        maindb->close();
        db::Engine::instance().defaultWorkspace().close();
        compactInPlace(files.main);
        auto again = openMain();
        EXPECT_EQ(addGroup(*again, QStringLiteral("Три")), b + 1);
        // Through a record set as well, the number being known before the row is stored.
        auto rs = again->openRecordset(QStringLiteral("select * from oprosi"), db::RecordsetType::Dynaset);
        EXPECT_TRUE(rs->eof());
        rs->addNew();
        // The table is empty, yet numbering goes on after 4. The row is never stored, as update is
        // not called.
        EXPECT_EQ(rs->value(QStringLiteral("oprosid")).toLong(), 5); // the demonstration bank used 1 to 4
    }
    // The copy holds the same rows and rules: cascades and Boolean storage work in it.
    auto maindb = openMain();
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from voprosi")).toLong(), 5);
    maindb->execute(QStringLiteral("update voprosi set pometka=-1"));
    RawFile raw(files.main);
    // The statement wrote -1, and reading the file directly shows the stored form 1. One distinct
    // value means that no row kept another form.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT DISTINCT pometka FROM voprosi")), QList<QStringList>({{"1"}}));
    maindb->execute(QStringLiteral("delete from scenarii"));
    // The delete names only scenarii, so the empty answer table shows that the cascades came over
    // with the copy.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti")).toLong(), 0);
}

TEST_F(Compaction, LeavesOneFileEachAndTheCopyInWalMode)
{
    {
        // Room left by deleted rows is what compaction gives back.
        auto maindb = openMain();
        auto rs = maindb->openRecordset(QStringLiteral("select * from scenarii"), db::RecordsetType::Dynaset);
        // 300 rows with 2000 characters each put about 600 KB into the file, far more than the
        // rows that remain.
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
    // Measured after the workspace is closed, since SQLite moves the log into the main file when
    // the last connection closes. Rows still in the log would be missing from this size.
    const qint64 before = QFileInfo(files.main).size();
    db::Engine::instance().compactDatabase(files.main, compacted(files.main));
    // Listed before the copy is opened below, because opening a database in WAL mode can itself
    // create files beside it.
    const QStringList entries = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(entries, QStringList({"OTVETI.MDB", "VOPRPICI.MDB", "ZEDO32.MDB", "ZEDO32_c.mdb", "ZELMAR32.MDW"}));
    RawFile raw(compacted(files.main));
    EXPECT_EQ(raw.rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"wal"}}));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM oprosi")), QList<QStringList>({{"0"}}));
    EXPECT_LT(QFileInfo(compacted(files.main)).size() * 3, before);
}

TEST_F(Compaction, IsRefusedIntoAnExistingFileAndLeavesBothAsTheyWere)
{
    // With the source free, the existing target is the only reason left to refuse.
    db::Engine::instance().defaultWorkspace().close();
    QFile old(compacted(files.answers));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left by an earlier run");
    old.close();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.answers, compacted(files.answers)); }),
              db::err::databaseExists);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("left by an earlier run"));
    // The source must still open and hold all its answers after the refusal.
    EXPECT_EQ(scalar(*openAnswers(), QStringLiteral("select count(*) from otveti")).toLong(), 17);
}

TEST_F(Compaction, IsRefusedWhileThisProgramHoldsTheSource)
{
    auto maindb = openMain(true);
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }),
              db::err::fileInUse);
    // A refused attempt must leave no target behind. The second attempt uses the same name and
    // would otherwise fail with databaseExists.
    EXPECT_FALSE(QFile::exists(compacted(files.main)));
    maindb->close();
    // errorOf gives 0 when nothing is thrown, so this expects success once the database is closed.
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }), 0);
}

TEST_F(Compaction, IsRefusedWhileAnotherProgramHoldsTheSource)
{
    // Closes this program's own hold, so that the refusal below can come only from the other
    // process.
    db::Engine::instance().defaultWorkspace().close();
    auto station = startWorker(QStringLiteral("hold"), dir.path());
    // The worker prints "ready" only after it has opened the database and a record set. Without
    // this wait the compaction could run before the file is held.
    ASSERT_TRUE(waitForLine(*station, "ready")) << station->readAllStandardError().toStdString();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }),
              db::err::fileInUse);
    EXPECT_FALSE(QFile::exists(compacted(files.main)));
    // The station goes on working with its file undisturbed, and once it has let go the
    // compaction goes through.
    station->closeWriteChannel();
    // Closing the channel ends the worker's input, which ends its reading loop and lets it exit
    // with 0.
    ASSERT_TRUE(station->waitForFinished(20000));
    EXPECT_EQ(station->exitCode(), 0) << station->readAllStandardOutput().toStdString();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactDatabase(files.main, compacted(files.main)); }), 0);
}

TEST_F(Compaction, NeedsADatabaseOfOursAndTheLogin)
{
    db::Engine& e = db::Engine::instance();
    e.defaultWorkspace().close();
    // The first source does not exist and the second, the workgroup file, exists but is not a
    // database to compact. Each has its own error number, and neither attempt may create x.mdb.
    EXPECT_EQ(errorOf([&] { e.compactDatabase(path(QStringLiteral("NONE.MDB")), path(QStringLiteral("x.mdb"))); }),
              3024);
    EXPECT_EQ(errorOf([&] { e.compactDatabase(files.workgroup, path(QStringLiteral("x.mdb"))); }), 3343);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.mdb"))));
    e.reset();
    // Sets up the engine afresh with a wrong login. The source is present and free and the target
    // name unused, so only the login can cause the refusal.
    useEngine(files, QStringLiteral("неверный"));
    EXPECT_EQ(errorOf([&] { e.compactDatabase(files.main, compacted(files.main)); }), db::err::notValidAccount);
    EXPECT_FALSE(QFile::exists(compacted(files.main)));
}

namespace
{

// What the main database looks like when it is compacted.
struct SourceState {
    // Becomes part of the test name, so it holds only letters.
    const char* name;
    bool deletesRows;       // room left inside the file, which compaction gives back
    bool rowsLeftInWal;     // committed rows that another program left in the write-ahead log only
    bool copyOnOtherDevice; // the copy written to another file system than the source's
};

// Takes the parameter through WithParamInterface because the fixture already derives from the
// GoogleTest base class; TestWithParam would bring in a second one.
class CompactionOf : public Compaction, public ::testing::WithParamInterface<SourceState>
{
  protected:
    // Puts the schema, settings and rows of a database into one list, so that two files can be
    // compared with a single equality. The fixed orders make equal databases give equal lists.
    // Root page numbers are left out, as a rebuilt file may place its tables elsewhere. The table
    // list includes sqlite_sequence, so the autonumber counters are compared too.
    static QList<QStringList> everything(RawFile& f)
    {
        QList<QStringList> out =
            f.rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
        for (const QString& p :
             {QStringLiteral("page_size"), QStringLiteral("user_version"), QStringLiteral("application_id"),
              QStringLiteral("encoding"), QStringLiteral("auto_vacuum")})
            out << QStringList{p} << f.rows(QStringLiteral("PRAGMA ") + p);
        // A row with the table's name precedes its content, so rows cannot be taken for those of a
        // neighbouring table. Sorting by rowid needs tables that have one.
        for (const QStringList& t :
             f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
            out << QStringList{t[0]} << f.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t[0]));
        return out;
    }
};

} // namespace

TEST_P(CompactionOf, KeepsEveryRowCounterAndSettingInAConsistentCopy)
{
    const SourceState& s = GetParam();
    db::Engine::instance().defaultWorkspace().close();
    int expectedTests = 0;
    qint64 expectedCounter = 0;
    {
        RawFile f(files.main, false);
        // Emptied before the insert below, so that pages freed here can be used again by the 700
        // new rows.
        f.exec(QStringLiteral("DELETE FROM oprosi"));
        f.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
            "INSERT INTO scenarii(scenario, scencomment) SELECT 'Тест ' || i, printf('%.2000c', 'x') FROM n"));
        if (s.deletesRows)
            f.exec(QStringLiteral("DELETE FROM scenarii WHERE scenarioid > 2"));
        // A counter ahead of the rows, as deleting the newest rows leaves it.
        f.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = seq + 40 WHERE name = 'scenarii'"));
        if (!s.deletesRows) {
            // The grown-only cases need a file without free pages; otherwise they would test the
            // same thing as the cases with deleted rows.
            ASSERT_EQ(f.rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
        }
    }
    if (s.rowsLeftInWal) {
        RawFile f(files.main, false);
        ASSERT_EQ(f.rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"wal"}}));
        // SQLite normally moves the log into the file on the last close, and also after a commit
        // once the log is long enough. Both are switched off here, so the row added next stays in
        // the log alone.
        sqlite3_db_config(f.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        f.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        f.exec(QStringLiteral("INSERT INTO scenarii(scenario) VALUES ('Только в журнале')"));
    }
    {
        RawFile f(files.main);
        // Read back instead of calculated, so that the row left in the log and the counter it
        // raised are included.
        expectedTests = f.rows(QStringLiteral("SELECT count(*) FROM scenarii"))[0][0].toInt();
        expectedCounter =
            f.rows(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'scenarii'"))[0][0].toLongLong();
    }
    if (s.rowsLeftInWal) { // reading it must not have put the rows into the file
        ASSERT_GT(QFileInfo(files.main + QStringLiteral("-wal")).size(), 0);
    }
    // A missing log counts as 0 bytes, so the sum works for a source with or without one.
    const qint64 before = QFileInfo(files.main).size() + QFileInfo(files.main + QStringLiteral("-wal")).size();

    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/ruvidadi-compaction-XXXXXX"));
    QString copy = compacted(files.main);
    if (s.copyOnOtherDevice) {
        // Both folders must be on different file systems for the case to mean anything. The skip
        // also covers systems without /dev/shm.
        if (!elsewhere.isValid() || QStorageInfo(dir.path()).device() == QStorageInfo(elsewhere.path()).device())
            GTEST_SKIP() << "no second file system at /dev/shm";
        copy = elsewhere.filePath(QStringLiteral("ZEDO32_c.mdb"));
    }
    db::Engine::instance().compactDatabase(files.main, copy);
    // One file each, nothing beside them (the reads above left the source's wal-index behind).
    for (const QString& f : {files.main, copy})
        for (const char* sidecar : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFile::exists(f + QString::fromLatin1(sidecar))) << f.toStdString() << sidecar;

    {
        // Opened only after the check for files beside the copy, since reading a WAL database can
        // create them.
        RawFile result(copy);
        EXPECT_EQ(result.rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>({{"ok"}}));
        EXPECT_EQ(result.rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"wal"}}));
        EXPECT_EQ(result.rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
        EXPECT_EQ(result.rows(QStringLiteral("SELECT count(*) FROM scenarii")),
                  QList<QStringList>({{QString::number(expectedTests)}}));
        EXPECT_EQ(result.rows(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'scenarii'")),
                  QList<QStringList>({{QString::number(expectedCounter)}}));
        if (s.rowsLeftInWal) {
            EXPECT_EQ(result.rows(QStringLiteral("SELECT count(*) FROM scenarii WHERE scenario = 'Только в журнале'")),
                      QList<QStringList>({{"1"}}));
        }
        RawFile source(files.main);
        // Compares with the source as it is after the compaction, so a change made to either file
        // shows. The journal mode is not part of the list and is checked above.
        EXPECT_EQ(everything(result), everything(source));
    }
    // Nearly all of the 700 long rows were deleted, so the copy must be less than a third of the
    // source. Without deletions there is little to give back, and the copy must only not exceed
    // the file and its log together.
    if (s.deletesRows) {
        EXPECT_LT(QFileInfo(copy).size() * 3, before);
    } else {
        EXPECT_LE(QFileInfo(copy).size(), before);
    }

    // In place of the source, the copy goes on numbering where the source left off.
    QFile::remove(backup(files.main));
    // QFile::copy refuses an existing target, so the source is moved away first.
    ASSERT_TRUE(QFile::rename(files.main, backup(files.main)));
    ASSERT_TRUE(QFile::copy(copy, files.main));
    auto maindb = openMain();
    maindb->execute(QStringLiteral("insert into scenarii(scenario) values ('Новый')"));
    // Suppose the counter stood at 2. The 700 rows bring it to 702 and the added gap to 742, so
    // the new row must be 743, although the highest remaining row is 702 or, after the deletion,
    // 2. With a row left in the log, that row took 743 and the new one gets 744.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select max(scenarioid) from scenarii")).toLong(), expectedCounter + 1);
}

INSTANTIATE_TEST_SUITE_P(Sources, CompactionOf,
                         ::testing::Values(SourceState{"grownOnly", false, false, false},
                                           SourceState{"withDeletedRows", true, false, false},
                                           SourceState{"withRowsInTheLog", false, true, false},
                                           SourceState{"grownOnlyToAnotherDevice", false, false, true},
                                           SourceState{"withDeletedRowsToAnotherDevice", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compaction, OtherProgramsCannotReadTheSourceUntilItIsReleased)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // The check needs a reader outside this process, so without the program there is nothing to
    // test.
    if (sqlite.isEmpty())
        GTEST_SKIP() << "no sqlite3 program";
    db::Engine::instance().defaultWorkspace().close();
    // True only if the program ran, ended without an error and printed the 5 questions of the
    // demonstration bank. False can also mean that it did not start, which is why the true result
    // after release is needed to give the false one its meaning.
    auto otherProgramReads = [&] {
        QProcess p;
        p.start(sqlite, {QStringLiteral("-readonly"), files.main, QStringLiteral("SELECT count(*) FROM voprosi")});
        return p.waitForFinished(20000) && p.exitCode() == 0 && p.readAllStandardOutput().trimmed() == "5";
    };
    // Pages copied as they stand, and the file rebuilt.
    for (const bool withRoomToGiveBack : {false, true}) {
        SCOPED_TRACE(withRoomToGiveBack ? "rebuilt" : "copied");
        {
            RawFile f(files.main, false);
            f.exec(QStringLiteral("VACUUM"));
            if (withRoomToGiveBack)
                f.exec(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                    "INSERT INTO scenarii(scenario, scencomment) SELECT 'Пусто', printf('%.2000c', 'x') FROM n; "
                    "DELETE FROM scenarii WHERE scenario = 'Пусто'"));
            ASSERT_EQ(f.rows(QStringLiteral("PRAGMA freelist_count"))[0][0] != "0", withRoomToGiveBack);
        }
        // The first pass left its copy under this name, and an existing target is refused.
        QFile::remove(compacted(files.main));
        // The source stays locked for as long as the returned object holds it, after the copy has
        // been made, until release is called.
        auto hold = db::Engine::instance().compactDatabaseHeld(files.main, compacted(files.main));
        EXPECT_FALSE(otherProgramReads());
        hold->release();
        EXPECT_TRUE(otherProgramReads());
    }
}
