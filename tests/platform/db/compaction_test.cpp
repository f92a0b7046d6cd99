// Compaction under SQLite's own locks: a copy of a database that stations may be writing, and the
// rebuild of a file in place that keeps everything, autonumber counters included.

#include "support/dbfixture.h"
#include "support/worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace dbtest;

namespace
{

// Groundwork for the compaction tests: a name for the copy, a way to use up autonumbers through
// the engine, and a way to bloat the main file behind the engine's back. Tests usually close the
// default workspace, call leaveRoom, compact, then look at the result through RawFile for what
// SQLite stored or through openMain for what the engine makes of it.
class Compaction : public SystemFilesTest
{
  protected:
    // Cuts off the last four characters and appends the new ending, so ".../ZEDO32.MDB" gives
    // ".../ZEDO32_c.mdb". The path must end in a dot and three letters.
    QString compacted(const QString& p) const { return p.left(p.size() - 4) + QStringLiteral("_c.mdb"); }
    qint32 addGroup(db::Database& d, const QString& name)
    {
        // The name goes between the quotes as it is, so it must not contain an apostrophe.
        d.execute(QStringLiteral("insert into groupi(groupname) values ('%1')").arg(name));
        // The highest number belongs to the row just stored only because autonumbers keep rising;
        // a reused lower number would make this return another row's id.
        return scalar(d, QStringLiteral("select max(groupid) from groupi")).toLong();
    }
    // Room inside the main database that only a rebuild gives back.
    void leaveRoom()
    {
        RawFile f(files.main, false);
        // Stores 300 rows of 2000 characters each and deletes them again, which leaves their pages
        // on the free list inside the file. The rows are gone afterwards, but the autonumber
        // counter of scenarii has moved on.
        f.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                           "INSERT INTO scenarii(scenario, scencomment) SELECT 'Пусто', printf('%.2000c', 'x') FROM n; "
                           "DELETE FROM scenarii WHERE scenario = 'Пусто'"));
    }
};

// The structure is zeroed beforehand; the path is passed in the file system's own encoding, which
// matters for names outside ASCII.
struct stat statOf(const QString& path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

TEST_F(Compaction, AutonumbersAreNeverGivenTwiceNotEvenAfterCompaction)
{
    {
        auto maindb = openMain();
        const qint32 a = addGroup(*maindb, QStringLiteral("Один"));
        maindb->execute(QStringLiteral("delete from groupi where groupid=%1").arg(a));
        const qint32 b = addGroup(*maindb, QStringLiteral("Два"));
        // Row a was already deleted when b was stored, so a number derived from the remaining rows
        // would have given a again.
        EXPECT_EQ(b, a + 1);
        // With a and b both gone, no row remembers their numbers. Only the stored counter can make
        // the next group b + 1, that is a + 2, after the rebuild.
        maindb->execute(QStringLiteral("delete from groupi where groupid>=%1").arg(a));
        maindb->execute(QStringLiteral("delete from oprosi"));
        maindb->close();
        db::Engine::instance().defaultWorkspace().close();
        leaveRoom();
        EXPECT_TRUE(db::Engine::instance().compactInPlace(files.main));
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
    // From here on the rebuilt main file itself is checked, opened anew through the engine.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from voprosi")).toLong(), 5);
    maindb->execute(QStringLiteral("update voprosi set pometka=-1"));
    RawFile raw(files.main);
    // The engine is given -1 for true, while the file holds 1; the raw connection shows the stored
    // value without the engine's conversion.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT DISTINCT pometka FROM voprosi")), QList<QStringList>({{"1"}}));
    maindb->execute(QStringLiteral("delete from scenarii"));
    // No statement deleted from vopr_alotveti directly: its rows went because the foreign key
    // rules survived the rebuild.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti")).toLong(), 0);
}

TEST_F(Compaction, RebuildsTheFileInPlaceKeepingItsInodeModeAndJournalMode)
{
    db::Engine::instance().defaultWorkspace().close();
    leaveRoom();
    // Permissions are set explicitly so that the later comparison does not depend on the umask the
    // test runs under.
    ASSERT_EQ(::chmod(QFile::encodeName(files.main).constData(), 0640), 0);
    const struct stat before = statOf(files.main);
    EXPECT_TRUE(db::Engine::instance().compactInPlace(files.main));
    const struct stat after = statOf(files.main);
    // The same inode means the content was rewritten inside the existing file. A new file renamed
    // over it would leave programs that have the old one open working on a detached file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The mask drops the file type bits and keeps the permission bits, so the result compares
    // directly with 0640.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_LT(after.st_size * 3, before.st_size);
    // The exact list shows that neither a temporary file nor a write-ahead log stays behind. It
    // has to be taken before the raw connection below, since opening a database in WAL mode can
    // create such files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"OTVETI.MDB", "VOPRPICI.MDB", "ZEDO32.MDB", "ZELMAR32.MDW"}));
    RawFile raw(files.main);
    EXPECT_EQ(raw.rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"wal"}}));
    EXPECT_EQ(raw.rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
    EXPECT_EQ(raw.rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>({{"ok"}}));
}

TEST_F(Compaction, LeavesAFileWithoutRoomUntouched)
{
    db::Engine::instance().defaultWorkspace().close();
    leaveRoom();
    // The first call gives the room back and returns true; the second finds none and must return
    // false.
    ASSERT_TRUE(db::Engine::instance().compactInPlace(files.main));
    QFile f(files.main);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_FALSE(db::Engine::instance().compactInPlace(files.main));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing bytes is stricter than comparing rows: a needless rebuild could keep every row and
    // still change the file.
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(Compaction, IsRefusedIntoAnExistingFileAndLeavesBothAsTheyWere)
{
    db::Engine::instance().defaultWorkspace().close();
    QFile old(compacted(files.answers));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left by an earlier run");
    old.close();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().copyDatabase(files.answers, compacted(files.answers)); }),
              db::err::databaseExists);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("left by an earlier run"));
    // The refusal concerns the destination only, so the source must still open and hold all its
    // answers.
    EXPECT_EQ(scalar(*openAnswers(), QStringLiteral("select count(*) from otveti")).toLong(), 17);
}

TEST_F(Compaction, WorksWhileThisProgramHoldsTheSourceWhichGoesOnWorking)
{
    auto maindb = openMain();
    const qint32 a = addGroup(*maindb, QStringLiteral("До"));
    leaveRoom();
    // An error number of 0 stands for a call that raised no error. The connection in maindb stays
    // open through both calls.
    EXPECT_EQ(errorOf([&] { db::Engine::instance().copyDatabase(files.main, compacted(files.main)); }), 0);
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactInPlace(files.main); }), 0);
    // The insert goes through the connection opened before the rebuild, so it must see the new
    // content and continue the counter rather than work from stale pages.
    EXPECT_EQ(addGroup(*maindb, QStringLiteral("После")), a + 1);
    EXPECT_EQ(RawFile(compacted(files.main))
                  .rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupid = ") + QString::number(a)),
              QList<QStringList>({{"1"}}));
}

TEST_F(Compaction, WorksWhileAnotherProgramHoldsTheSourceWhichGoesOnWorking)
{
    db::Engine::instance().defaultWorkspace().close();
    leaveRoom();
    auto station = startWorker(QStringLiteral("hold"), dir.path());
    // The worker is a separate process; waiting for its line makes sure it is ready before the
    // copy starts, otherwise the test could pass without any overlap.
    ASSERT_TRUE(waitForLine(*station, "ready")) << station->readAllStandardError().toStdString();
    EXPECT_EQ(errorOf([&] { db::Engine::instance().copyDatabase(files.main, compacted(files.main)); }), 0);
    EXPECT_EQ(errorOf([&] { db::Engine::instance().compactInPlace(files.main); }), 0);
    // Ends the worker's input and gives it 20 seconds to finish. Its exit code tells whether its
    // own work went well with the file rebuilt meanwhile.
    station->closeWriteChannel();
    ASSERT_TRUE(station->waitForFinished(20000));
    EXPECT_EQ(station->exitCode(), 0) << station->readAllStandardOutput().toStdString();
}

TEST_F(Compaction, NeedsADatabaseOfOursAndTheLogin)
{
    db::Engine& e = db::Engine::instance();
    e.defaultWorkspace().close();
    // A missing source gives 3024 and the workgroup file, which exists but is not accepted as a
    // source, gives 3343. Copying and compacting in place must agree on both.
    EXPECT_EQ(errorOf([&] { e.copyDatabase(path(QStringLiteral("NONE.MDB")), path(QStringLiteral("x.mdb"))); }), 3024);
    EXPECT_EQ(errorOf([&] { e.compactInPlace(path(QStringLiteral("NONE.MDB"))); }), 3024);
    EXPECT_EQ(errorOf([&] { e.copyDatabase(files.workgroup, path(QStringLiteral("x.mdb"))); }), 3343);
    EXPECT_EQ(errorOf([&] { e.compactInPlace(files.workgroup); }), 3343);
    // Both refused copies named this destination, so a refusal must come before the file is
    // created or clean up after itself.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.mdb"))));
    // The engine is set up again with a login that does not fit; the files are the same as before,
    // so only the login can cause the errors below.
    e.reset();
    useEngine(files, QStringLiteral("неверный"));
    EXPECT_EQ(errorOf([&] { e.copyDatabase(files.main, compacted(files.main)); }), db::err::notValidAccount);
    EXPECT_EQ(errorOf([&] { e.compactInPlace(files.main); }), db::err::notValidAccount);
    EXPECT_FALSE(QFile::exists(compacted(files.main)));
}

namespace
{

// What the main database looks like when it is compacted.
struct SourceState {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool deletesRows;       // room left inside the file, which compaction gives back
    bool rowsLeftInWal;     // committed rows that another program left in the write-ahead log only
    bool copyOnOtherDevice; // the copy written to another file system than the source's
};

class CompactionOf : public Compaction, public ::testing::WithParamInterface<SourceState>
{
  protected:
    // Flattens a database into one comparable list: schema, then settings, then the rows of each
    // table, each setting and table preceded by its name. Root page numbers are left out because a
    // rebuild may change them. sqlite_sequence is listed among the tables, so the counters are
    // compared too.
    static QList<QStringList> everything(RawFile& f)
    {
        QList<QStringList> out =
            f.rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
        for (const QString& p :
             {QStringLiteral("page_size"), QStringLiteral("user_version"), QStringLiteral("application_id"),
              QStringLiteral("encoding"), QStringLiteral("auto_vacuum")})
            out << QStringList{p} << f.rows(QStringLiteral("PRAGMA ") + p);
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
        // Leaves a table with no rows but a counter. It comes before the large insert, which can
        // take up any page freed here.
        f.exec(QStringLiteral("DELETE FROM oprosi"));
        f.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
            "INSERT INTO scenarii(scenario, scencomment) SELECT 'Тест ' || i, printf('%.2000c', 'x') FROM n"));
        if (s.deletesRows)
            f.exec(QStringLiteral("DELETE FROM scenarii WHERE scenarioid > 2"));
        // A counter ahead of the rows, as deleting the newest rows leaves it.
        f.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = seq + 40 WHERE name = 'scenarii'"));
        if (!s.deletesRows) {
            // Precondition of the cases without deletions: a free page here would give compaction
            // something to do and spoil the false expected from it later.
            ASSERT_EQ(f.rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
        }
    }
    if (s.rowsLeftInWal) {
        RawFile f(files.main, false);
        ASSERT_EQ(f.rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"wal"}}));
        // The last connection to close normally moves the log into the database and removes it.
        // This switch and the automatic checkpoint turned off below keep the new row in the log
        // alone.
        sqlite3_db_config(f.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        f.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        f.exec(QStringLiteral("INSERT INTO scenarii(scenario) VALUES ('Только в журнале')"));
    }
    {
        RawFile f(files.main);
        // Read after all changes, the row in the log included. If the last test were 702, the
        // counter would stand at 742, and at 743 once the log case has added its row.
        expectedTests = f.rows(QStringLiteral("SELECT count(*) FROM scenarii"))[0][0].toInt();
        expectedCounter =
            f.rows(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'scenarii'"))[0][0].toLongLong();
    }
    if (s.rowsLeftInWal) { // reading it must not have put the rows into the file
        ASSERT_GT(QFileInfo(files.main + QStringLiteral("-wal")).size(), 0);
    }
    // The log counts as part of the size, since its rows end up in the main file; a log that does
    // not exist adds 0.
    const qint64 sizeBefore = QFileInfo(files.main).size() + QFileInfo(files.main + QStringLiteral("-wal")).size();

    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/ruvidadi-compaction-XXXXXX"));
    QString copy = compacted(files.main);
    if (s.copyOnOtherDevice) {
        // Without a second device the case would only repeat the ordinary one, so it is skipped.
        // Across devices a finished file cannot simply be renamed into place.
        if (!elsewhere.isValid() || QStorageInfo(dir.path()).device() == QStorageInfo(elsewhere.path()).device())
            GTEST_SKIP() << "no second file system at /dev/shm";
        copy = elsewhere.filePath(QStringLiteral("ZEDO32_c.mdb"));
    }
    QList<QStringList> before;
    {
        RawFile source(files.main);
        before = everything(source);
    }
    db::Engine::instance().copyDatabase(files.main, copy);
    // The copy must be complete as a single file. This is checked before anything opens it, as
    // opening could create these files.
    for (const char* sidecar : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(copy + QString::fromLatin1(sidecar))) << sidecar;
    // True is expected only where rows were deleted. Rows waiting in the log are no reason for a
    // rebuild.
    EXPECT_EQ(db::Engine::instance().compactInPlace(files.main), s.deletesRows);

    for (const QString& f : {copy, files.main}) {
        SCOPED_TRACE(f.toStdString());
        RawFile result(f);
        EXPECT_EQ(result.rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>({{"ok"}}));
        EXPECT_EQ(result.rows(QStringLiteral("SELECT count(*) FROM scenarii")),
                  QList<QStringList>({{QString::number(expectedTests)}}));
        EXPECT_EQ(result.rows(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'scenarii'")),
                  QList<QStringList>({{QString::number(expectedCounter)}}));
        if (s.rowsLeftInWal) {
            EXPECT_EQ(result.rows(QStringLiteral("SELECT count(*) FROM scenarii WHERE scenario = 'Только в журнале'")),
                      QList<QStringList>({{"1"}}));
        }
        // Also covers what the counts above do not: schema, page size, encoding and the content of
        // every row, in both files.
        EXPECT_EQ(everything(result), before);
    }
    {
        RawFile compactedSource(files.main);
        EXPECT_EQ(compactedSource.rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
    }
    if (s.deletesRows) {
        // Nearly all of the 700 long rows were deleted, so less than a third of the size may
        // remain; without deletions the file merely must not grow.
        EXPECT_LT(QFileInfo(files.main).size() * 3, sizeBefore);
    } else {
        EXPECT_LE(QFileInfo(files.main).size(), sizeBefore);
    }

    // The rebuilt file goes on numbering where it left off.
    auto maindb = openMain();
    maindb->execute(QStringLiteral("insert into scenarii(scenario) values ('Новый')"));
    // The counter runs ahead of the rows, so a rebuild that reset it to the highest row would give
    // a lower number here.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select max(scenarioid) from scenarii")).toLong(), expectedCounter + 1);
}

INSTANTIATE_TEST_SUITE_P(Sources, CompactionOf,
                         ::testing::Values(SourceState{"grownOnly", false, false, false},
                                           SourceState{"withDeletedRows", true, false, false},
                                           SourceState{"withRowsInTheLog", false, true, false},
                                           SourceState{"grownOnlyToAnotherDevice", false, false, true},
                                           SourceState{"withDeletedRowsToAnotherDevice", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
