// Compaction of the three databases with backups beside them.

#include "interchange/compaction.h"
#include "interchangefixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace ictest;

namespace
{

// Hidden files are listed too and the names come sorted, so comparing with an exact list also
// finds leftovers such as working copies and journals.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Runs the compaction on real files in a temporary folder. Each test changes the files if it needs
// to, calls run() or compactOne(), and then reads the results through connections of its own.
class Compaction : public dbtest::SystemFilesTest
{
  protected:
    void SetUp() override
    {
        dbtest::SystemFilesTest::SetUp();
        // Leaves no database open in the default workspace, so the tests begin with files this
        // program does not hold; the test about an open database opens it itself.
        db::Engine::instance().defaultWorkspace().close();
    }

    // Moves the databases to new places (the workgroup file stays).
    void moveTo(const QString& main, const QString& answers, const QString& pictures)
    {
        // The pairs hold pointers to the members of files, so the assignment at the end of the
        // loop redirects targets() and later reads to the new places.
        for (auto [from, to] : {std::pair{&files.main, main}, {&files.answers, answers}, {&files.pictures, pictures}}) {
            const QString target = path(to);
            // Renaming does not create folders, so the target's folder has to exist first.
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::rename(*from, target));
            *from = target;
        }
    }

    // Built anew from the current paths at each call, so it follows moveTo(). The main database is
    // at index 0.
    std::vector<interchange::CompactionTarget> targets() const
    {
        return interchange::compactionTargets(files.main, files.answers, files.pictures);
    }

    void run()
    {
        // A failure is thrown out of the loop, so the databases after the failing one are not
        // touched.
        for (const auto& t : targets())
            interchange::compactOne(t);
    }

    // An empty result reads as 0, because value(0) then gives an empty text.
    int rows(const QString& file, const char* table)
    {
        return RawFile(file)
            .rows(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
            .value(0)
            .value(0)
            .toInt();
    }
};

TEST_F(Compaction, FirstRunLeavesEachDatabaseWithItsBackupAndSaysSo)
{
    run();
    // Seven names: three databases, three backups and the workgroup file. The exact list also
    // shows that no working copy stays behind.
    EXPECT_EQ(filesIn(dir.path()),
              QStringList({"OTVETI.MDB", "OTVETI_backup.mdb", "VOPRPICI.MDB", "VOPRPICI_backup.mdb", "ZEDO32.MDB",
                           "ZEDO32_backup.mdb", "ZELMAR32.MDW"}));
    const QString d = dir.path() + QLatin1Char('/');
    // The 3 is the number of databases done, which selects the wording that names all of them.
    EXPECT_EQ(interchange::compactionMessage(targets(), 3),
              QStringLiteral("Базы данных: ") + d + QStringLiteral("ZEDO32.MDB , ") + d +
                  QStringLiteral("OTVETI.MDB и ") + d +
                  QStringLiteral("VOPRPICI.MDB успешно сжаты. На всякий случай, исходные базы данных сохранены под "
                                 "именами: ") +
                  d + QStringLiteral("ZEDO32_backup.mdb , ") + d + QStringLiteral("OTVETI_backup.mdb и ") + d +
                  QStringLiteral("VOPRPICI_backup.mdb."));
    // The compacted files hold the bank and work as databases; the backups hold it too.
    EXPECT_EQ(rows(files.main, "voprosi"), 5);
    EXPECT_EQ(rows(files.answers, "otveti"), 17);
    EXPECT_EQ(rows(d + QStringLiteral("ZEDO32_backup.mdb"), "voprosi"), 5);
    // Opened through the engine and written to, since a raw read alone would not show that the
    // program can still work in the compacted file.
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files.main);
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('После сжатия')"));
}

TEST_F(Compaction, ASecondRunReplacesEachBackupWithTheFileBeforeIt)
{
    run();
    // Marks the main database between the runs. A backup kept from the first run would not hold
    // this row, and the count below would be 0.
    RawFile(files.main, false).exec(QStringLiteral("INSERT INTO groupi (groupname) VALUES ('между запусками')"));
    run();
    const QString backup = path(QStringLiteral("ZEDO32_backup.mdb"));
    EXPECT_EQ(RawFile(backup).rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'между запусками'")),
              QList<QStringList>({{"1"}}));
    // Still seven: the second run replaces the backups and adds no further names.
    EXPECT_EQ(filesIn(dir.path()).size(), 7) << filesIn(dir.path()).join(QLatin1Char(' ')).toStdString();
}

TEST_F(Compaction, EachBackupLiesBesideItsOwnDatabaseInThreeFolders)
{
    moveTo(QStringLiteral("a/ZEDO32.MDB"), QStringLiteral("b/OTVETI.MDB"), QStringLiteral("c/VOPRPICI.MDB"));
    run();
    EXPECT_EQ(filesIn(path(QStringLiteral("a"))), QStringList({"ZEDO32.MDB", "ZEDO32_backup.mdb"}));
    EXPECT_EQ(filesIn(path(QStringLiteral("b"))), QStringList({"OTVETI.MDB", "OTVETI_backup.mdb"}));
    EXPECT_EQ(filesIn(path(QStringLiteral("c"))), QStringList({"VOPRPICI.MDB", "VOPRPICI_backup.mdb"}));
}

TEST_F(Compaction, LowerCaseNamesGiveLowerCaseCopiesAndAnEarlierBackupInAnyCaseGoes)
{
    moveTo(QStringLiteral("l/zedo32.mdb"), QStringLiteral("l/otveti.mdb"), QStringLiteral("l/voprpici.mdb"));
    // On a file system that tells case apart, this copy would stay beside zedo32_backup.mdb as a
    // second backup. The copy of the answers below already has the exact name.
    QFile::copy(files.main, path(QStringLiteral("l/ZEDO32_BACKUP.MDB")));
    QFile::copy(files.answers, path(QStringLiteral("l/otveti_backup.mdb")));
    run();
    // Six names, so the backup in capitals is gone and the new ones follow the spelling of their
    // databases.
    EXPECT_EQ(filesIn(path(QStringLiteral("l"))),
              QStringList({"otveti.mdb", "otveti_backup.mdb", "voprpici.mdb", "voprpici_backup.mdb", "zedo32.mdb",
                           "zedo32_backup.mdb"}));
    EXPECT_TRUE(interchange::compactionMessage(targets(), 3).endsWith(QStringLiteral("/l/voprpici_backup.mdb.")));
}

TEST_F(Compaction, ACompactedCopyLeftByAFailedRunIsRemovedFirst)
{
    // Leftovers under the names the run itself works with, one of them a side file of the copy.
    // Their content is no database, so a run that reused them would fail.
    for (const char* stale : {"ZEDO32_c.mdb", "ZEDO32_c.mdb-wal", "OTVETI_c.mdb"}) {
        QFile f(path(QString::fromLatin1(stale)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left by a failed run");
    }
    run();
    EXPECT_EQ(filesIn(dir.path()).size(), 7);
    EXPECT_EQ(rows(files.main, "voprosi"), 5);
}

TEST_F(Compaction, ADatabaseHeldByAnotherProgramIsCompactedAndTheProgramGoesOnInIt)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        GTEST_SKIP() << "no sqlite3 program to hold the file";
    {
        // 200 rows of 250 characters are added and deleted again: the row count stays 17, but the
        // file keeps the freed pages, which gives the compaction something to shrink. The braces
        // end this connection before the other program starts.
        RawFile f(files.answers, false);
        f.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                              "INSERT INTO otveti (oprosid, voprosid, textotvet) SELECT 99, i, printf('%.250c', 'x') "
                              "FROM n; DELETE FROM otveti WHERE oprosid = 99"));
    }
    QProcess station;
    station.start(sqlite, {files.answers});
    ASSERT_TRUE(station.waitForStarted());
    // The program opens the file no later than its first query, so the test waits for the answer
    // before it compacts.
    station.write("SELECT 'ready', count(*) FROM otveti;\n");
    ASSERT_TRUE(station.waitForReadyRead(10000));
    const qint64 sizeBefore = QFileInfo(files.answers).size();
    run();
    EXPECT_LT(QFileInfo(files.answers).size(), sizeBefore);
    EXPECT_EQ(rows(path(QStringLiteral("OTVETI_backup.mdb")), "otveti"), 17);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("OTVETI_c.mdb"))));
    // The station goes on with the configured file.
    station.write("INSERT INTO otveti (oprosid, voprosid, itog) VALUES (4, 1, 1);\n"
                  "SELECT 'still', count(*) FROM otveti;\n.quit\n");
    station.closeWriteChannel();
    ASSERT_TRUE(station.waitForFinished(10000));
    // 17 rows and the one just inserted make 18. The check after it finds the same 18 through the
    // configured path, so the program and the path still mean one file.
    EXPECT_TRUE(station.readAllStandardOutput().contains("still|18"));
    EXPECT_EQ(rows(files.answers, "otveti"), 18);
}

TEST_F(Compaction, WhenTheBackupCannotBeReplacedTheDatabaseStaysAsItWas)
{
    const auto t = targets()[0];
    run();
    // This row is in the database but not yet in the backup, which tells the two apart after the
    // failure.
    RawFile(files.main, false).exec(QStringLiteral("INSERT INTO groupi (groupname) VALUES ('до сбоя')"));
    EXPECT_NE(dbtest::errorOf([&] {
                  // The callback takes the compacted copy away when the run reaches the step that
                  // replaces the backup, so the failure comes in the middle of the run and not at
                  // its start.
                  interchange::compactOne(t, [&](interchange::CompactionStep s) {
                      if (s == interchange::CompactionStep::ReplaceBackup)
                          QFile::rename(t.compacted(), path(QStringLiteral("elsewhere")));
                  });
              }),
              0);
    EXPECT_EQ(RawFile(files.main).rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'до сбоя'")),
              QList<QStringList>({{"1"}}));
    // The backup of the run before stays.
    EXPECT_EQ(RawFile(t.backup()).rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'до сбоя'")),
              QList<QStringList>({{"0"}}));
    EXPECT_FALSE(QFile::exists(t.compacted()));
    // And the next run goes through.
    EXPECT_EQ(dbtest::errorOf([&] { interchange::compactOne(t); }), 0);
    // Now 1 instead of 0: the run after the failure brings the backup up to date.
    EXPECT_EQ(RawFile(t.backup()).rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'до сбоя'")),
              QList<QStringList>({{"1"}}));
}

TEST_F(Compaction, AFileUnderTheBackupNameThatIsNoBackupIsLeftAndSaidSo)
{
    moveTo(QStringLiteral("x/zedo32.mdb"), QStringLiteral("x/otveti.mdb"), QStringLiteral("x/voprpici.mdb"));
    // The configured name admits no other spelling of the backup than the fixed one; a file that
    // would be taken for it under another name stops the run.
    std::vector<interchange::CompactionTarget> t = targets();
    t[0].fixedBackupName = QStringLiteral("OTHER_BACKUP.MDB");
    // A sound database, but not a copy of the one being compacted, so being readable must not be
    // enough to be overwritten.
    QFile::copy(files.answers, t[0].backup());
    const QByteArray before = [&] {
        QFile f(t[0].backup());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Caught here and not through errorOf(), because the text must name the file that stopped the
    // run.
    try {
        interchange::compactOne(t[0]);
        ADD_FAILURE() << "no failure";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(t[0].backup())) << e.description().toStdString();
    }
    QFile f(t[0].backup());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(t[0].compacted()));
}

TEST_F(Compaction, ADatabaseOpenInThisProgramIsCompactedToo)
{
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files.main);
    interchange::compactOne(targets()[0]);
    // The underscore filter keeps backups and working copies. One database was compacted, so one
    // name remains.
    EXPECT_EQ(filesIn(dir.path()).filter(QStringLiteral("_")), QStringList({"ZEDO32_backup.mdb"}));
    // Written through the connection opened before the compaction and read back through another
    // one, which shows that the open connection still reaches the file under that path.
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('После сжатия')"));
    EXPECT_EQ(RawFile(files.main).rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'После сжатия'")),
              QList<QStringList>({{"1"}}));
}

TEST_F(Compaction, AMessageForTheDatabasesDoneBeforeAFailure)
{
    const QString d = dir.path() + QLatin1Char('/');
    // With 1 done the message names just the first database, in the singular; with 0 done there is
    // nothing to report and the text is empty.
    EXPECT_EQ(interchange::compactionMessage(targets(), 1),
              QStringLiteral("База данных ") + d +
                  QStringLiteral("ZEDO32.MDB успешно сжата; исходная база данных сохранена под именем ") + d +
                  QStringLiteral("ZEDO32_backup.mdb."));
    EXPECT_EQ(interchange::compactionMessage(targets(), 0), QString());
}

// Adds a file mode as the parameter to the same fixture, so the test below runs once for each mode
// listed at the end.
class CompactionModes : public Compaction, public ::testing::WithParamInterface<mode_t>
{
};

TEST_P(CompactionModes, TheBackupTakesTheSourcesModeAndTheDatabaseKeepsItsFile)
{
    const mode_t mode = GetParam();
    // Under this mask a newly created file loses write access for group and others: 0660 would
    // become 0640. The backup therefore has the right mode only if the run sets it. The mask
    // belongs to the whole process and is put back after the run.
    const mode_t oldMask = ::umask(022);
    for (const QString& f : {files.main, files.answers, files.pictures})
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), mode), 0);
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(files.main).constData(), &before), 0);
    {
        // Room to give back, so that the file is rebuilt.
        RawFile f(files.main, false);
        f.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                           "INSERT INTO scenarii(scenario, scencomment) SELECT 'Пусто', printf('%.2000c', 'x') FROM n; "
                           "DELETE FROM scenarii WHERE scenario = 'Пусто'"));
        // Checks the precondition: without free pages the file might not need rebuilding and the
        // rest would prove little.
        ASSERT_NE(f.rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
    }
    run();
    EXPECT_EQ(RawFile(files.main).rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
    ::umask(oldMask);
    for (const auto& t : targets()) {
        struct stat live = {};
        struct stat backup = {};
        ASSERT_EQ(::stat(QFile::encodeName(t.path).constData(), &live), 0);
        ASSERT_EQ(::stat(QFile::encodeName(t.backup()).constData(), &backup), 0);
        // 07777 drops the file type bits and keeps the permissions with the setuid, setgid and
        // sticky bits.
        EXPECT_EQ(live.st_mode & 07777, mode) << t.path.toStdString();
        EXPECT_EQ(backup.st_mode & 07777, mode) << t.backup().toStdString();
        EXPECT_EQ(backup.st_uid, live.st_uid);
        EXPECT_EQ(backup.st_gid, live.st_gid);
    }
    struct stat after = {};
    ASSERT_EQ(::stat(QFile::encodeName(files.main).constData(), &after), 0);
    // Same inode on the same device: the database is rewritten in place and not replaced by a new
    // file, so whoever has it open stays with the live file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_dev, before.st_dev);
}

INSTANTIATE_TEST_SUITE_P(SourceModes, CompactionModes, ::testing::Values(0600, 0660),
                         [](const auto& info) { return info.param == 0600 ? "ownerOnly" : "ownerAndGroup"; });

} // namespace
