// Compaction of the three databases with backups beside them.

#include "interchange/compaction.h"
#include "interchangefixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <sqlite3.h>

using namespace ictest;

namespace
{

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so that no leftover escapes the comparisons. Sorting by name
    // gives the expected lists a fixed order: "OTVETI.MDB" comes before "OTVETI_backup.mdb"
    // because "." sorts before "_".
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class Compaction : public dbtest::SystemFilesTest
{
  protected:
    void SetUp() override
    {
        dbtest::SystemFilesTest::SetUp();
        // A database open in this program counts as held and would not be compacted, so the
        // workspace is closed before each test.
        db::Engine::instance().defaultWorkspace().close();
    }

    // Moves the databases to new places (the workgroup file stays).
    void moveTo(const QString& main, const QString& answers, const QString& pictures)
    {
        // The pointers lead to the fixture's own members, so assigning through them makes
        // targets() and the tests see the new places.
        for (auto [from, to] : {std::pair{&files.main, main}, {&files.answers, answers}, {&files.pictures, pictures}}) {
            const QString target = path(to);
            QDir().mkpath(QFileInfo(target).absolutePath());
            // A failing ASSERT leaves just this helper; the calling test goes on and fails at its
            // own checks.
            ASSERT_TRUE(QFile::rename(*from, target));
            *from = target;
        }
    }

    std::vector<interchange::CompactionTarget> targets() const
    {
        // Built anew on each call, so the paths follow an earlier moveTo().
        return interchange::compactionTargets(files.main, files.answers, files.pictures);
    }

    // Gives one outcome per database in the order main, answers, pictures; the expected vectors
    // rely on it. An exception from compactOne ends the run and reaches the test.
    std::vector<interchange::CompactionOutcome> run()
    {
        std::vector<interchange::CompactionOutcome> out;
        for (const auto& t : targets())
            out.push_back(interchange::compactOne(t));
        return out;
    }

    int rows(const QString& file, const char* table)
    {
        // A table name cannot be bound as an SQL parameter, so it is put into the text. With no
        // result row the two value(0) calls end in 0 instead of reading out of range.
        return RawFile(file)
            .rows(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
            .value(0)
            .value(0)
            .toInt();
    }
};

using O = interchange::CompactionOutcome;

TEST_F(Compaction, FirstRunLeavesEachDatabaseWithItsBackupAndSaysSo)
{
    const auto outcomes = run();
    EXPECT_EQ(outcomes, std::vector<O>({O::Compacted, O::Compacted, O::Compacted}));
    // Three databases, three backups and the workgroup file make seven names; a "_c.mdb" working
    // copy left behind would be an eighth.
    EXPECT_EQ(filesIn(dir.path()),
              QStringList({"OTVETI.MDB", "OTVETI_backup.mdb", "VOPRPICI.MDB", "VOPRPICI_backup.mdb", "ZEDO32.MDB",
                           "ZEDO32_backup.mdb", "ZELMAR32.MDW"}));
    const QString d = dir.path() + QLatin1Char('/');
    EXPECT_EQ(interchange::compactionMessage(targets(), outcomes),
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
    // Writing through the engine shows that the compacted file is usable as well as readable; an
    // exception here fails the test.
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files.main);
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('После сжатия')"));
}

TEST_F(Compaction, ASecondRunReplacesEachBackupWithTheFileBeforeIt)
{
    run();
    // This row exists in the main database but not in the first run's backup. Finding it in the
    // backup afterwards proves that the second run replaced that backup.
    RawFile(files.main, false).exec(QStringLiteral("INSERT INTO groupi (groupname) VALUES ('между запусками')"));
    run();
    const QString backup = path(QStringLiteral("ZEDO32_backup.mdb"));
    EXPECT_EQ(RawFile(backup).rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'между запусками'")),
              QList<QStringList>({{"1"}}));
    EXPECT_EQ(filesIn(dir.path()).size(), 7);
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
    // Where file names are case-sensitive, this is a different file from "zedo32_backup.mdb".
    // Unless the run removes it, the listing below has seven names instead of six.
    QFile::copy(files.main, path(QStringLiteral("l/ZEDO32_BACKUP.MDB")));
    QFile::copy(files.answers, path(QStringLiteral("l/otveti_backup.mdb")));
    const auto outcomes = run();
    EXPECT_EQ(outcomes, std::vector<O>({O::Compacted, O::Compacted, O::Compacted}));
    EXPECT_EQ(filesIn(path(QStringLiteral("l"))),
              QStringList({"otveti.mdb", "otveti_backup.mdb", "voprpici.mdb", "voprpici_backup.mdb", "zedo32.mdb",
                           "zedo32_backup.mdb"}));
    EXPECT_TRUE(
        interchange::compactionMessage(targets(), outcomes).endsWith(QStringLiteral("/l/voprpici_backup.mdb.")));
}

TEST_F(Compaction, ACompactedCopyLeftByAFailedRunIsRemovedFirst)
{
    // The "-wal" name matters because SQLite looks for such a file beside the database it opens,
    // so an old one must not meet the new copy.
    for (const char* stale : {"ZEDO32_c.mdb", "ZEDO32_c.mdb-wal", "OTVETI_c.mdb"}) {
        QFile f(path(QString::fromLatin1(stale)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left by a failed run");
    }
    EXPECT_EQ(run(), std::vector<O>({O::Compacted, O::Compacted, O::Compacted}));
    EXPECT_EQ(filesIn(dir.path()).size(), 7);
    EXPECT_EQ(rows(files.main, "voprosi"), 5);
}

TEST_F(Compaction, ADatabaseHeldByAnotherProgramIsLeftAsItWas)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        GTEST_SKIP() << "no sqlite3 program to hold the file";
    // A separate process is needed to get a lock that really belongs to another program.
    QProcess station;
    station.start(sqlite, {files.answers});
    ASSERT_TRUE(station.waitForStarted());
    station.write("SELECT 'ready', count(*) FROM otveti;\n");
    // A started process has not necessarily opened the file yet. Its answer to the query proves
    // that it has read the database before the compaction begins.
    ASSERT_TRUE(station.waitForReadyRead(10000));
    const QByteArray before = [&] {
        QFile f(files.answers);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const auto outcomes = run();
    // The held database in the middle does not stop the run: the pictures after it are still
    // compacted.
    EXPECT_EQ(outcomes, std::vector<O>({O::Compacted, O::HeldElsewhere, O::Compacted}));
    QFile f(files.answers);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Neither a backup nor a working copy may stay behind for a database that was left alone.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("OTVETI_backup.mdb"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("OTVETI_c.mdb"))));
    const QString message = interchange::compactionMessage(targets(), outcomes);
    EXPECT_TRUE(message.contains(files.answers + QStringLiteral(" открыта другой программой")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(files.main + QStringLiteral(" успешно сжата"))) << message.toStdString();
    // The station goes on with its file.
    station.write("SELECT 'still', count(*) FROM otveti;\n.quit\n");
    station.closeWriteChannel();
    ASSERT_TRUE(station.waitForFinished(10000));
    EXPECT_TRUE(station.readAllStandardOutput().contains("still|17"));
}

TEST_F(Compaction, NoOtherProgramCanOpenTheSourceUntilItIsReleased)
{
    // The returned object keeps the source locked until release(), which covers the time in which
    // the files change names.
    auto hold = db::Engine::instance().compactDatabaseHeld(files.main, path(QStringLiteral("ZEDO32_c.mdb")));
    // Uses SQLite directly, as a separate connection. Opening does not yet touch the lock; it
    // shows when the first statement reads, so the result of sqlite3_exec is what counts.
    auto tryRead = [&](const QString& file) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const int rc = sqlite3_exec(raw, "SELECT count(*) FROM voprosi", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        return rc;
    };
    EXPECT_EQ(tryRead(files.main), SQLITE_BUSY);
    // Also under the name it takes as a backup.
    ASSERT_TRUE(QFile::rename(files.main, path(QStringLiteral("ZEDO32_backup.mdb"))));
    // The lock belongs to the open file and not to its name, so the rename must not free it.
    EXPECT_EQ(tryRead(path(QStringLiteral("ZEDO32_backup.mdb"))), SQLITE_BUSY);
    hold->release();
    EXPECT_EQ(tryRead(path(QStringLiteral("ZEDO32_backup.mdb"))), SQLITE_OK);
    // SQLite names a journal after the path it opened, and the file was renamed while held, so
    // both names are checked for one.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ZEDO32_backup.mdb-journal"))));
    EXPECT_FALSE(QFile::exists(files.main + QStringLiteral("-journal")));
}

TEST_F(Compaction, WhenTheCopyCannotTakeTheNameTheDatabaseGoesBackUnderIt)
{
    const auto t = targets()[0];
    RawFile(files.main, false).exec(QStringLiteral("INSERT INTO groupi (groupname) VALUES ('до сбоя')"));
    EXPECT_NE(dbtest::errorOf([&] {
                  // The callback takes the compacted copy away before it can get the database's
                  // name, so the final rename has nothing to work on and compactOne must fail.
                  interchange::compactOne(t, [&] { QFile::rename(t.compacted(), path(QStringLiteral("elsewhere"))); });
              }),
              0);
    // The row written just before the failure shows that the original itself came back under its
    // name.
    EXPECT_EQ(RawFile(files.main).rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'до сбоя'")),
              QList<QStringList>({{"1"}}));
    EXPECT_FALSE(QFile::exists(t.backup()));
    EXPECT_FALSE(QFile::exists(t.compacted()));
    // And the next run goes through.
    EXPECT_EQ(interchange::compactOne(t), O::Compacted);
}

TEST_F(Compaction, ADatabaseOpenInThisProgramIsHeld)
{
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files.main);
    EXPECT_EQ(interchange::compactOne(targets()[0]), O::HeldElsewhere);
    // None of the system's file names has an underscore, so this one filter finds both "_backup"
    // and "_c" files. maindb has to stay open up to here.
    EXPECT_EQ(filesIn(dir.path()).filter(QStringLiteral("_")), QStringList());
}

} // namespace
