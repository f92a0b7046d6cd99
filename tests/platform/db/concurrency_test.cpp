// Two programs on the same files, as the administration module and a testing station are: no
// ordinary wait for a lock may surface as an error, and nothing one writes is lost by the other.

#include "support/dbfixture.h"
#include "support/worker.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <iostream>
#include <string>

using namespace dbtest;

namespace
{

// The part of the second process; the test executable runs it when started as a worker.
int runWorker(const QString& role, const QString& dir, int durationMs)
{
    // The worker is a process of its own with its own engine, so it has to set that up before
    // opening anything. It shares only the files in dir with the process that started it.
    const core::SystemFiles f = core::systemFilesIn(dir);
    useEngine(f);
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    if (role == QLatin1String("hold")) {
        auto maindb = ws.openDatabase(f.main);
        // The database and the record set stay open until the return below, which keeps the file
        // held while the other side tries to compact it.
        auto rs = maindb->openRecordset(QStringLiteral("select count(*) from oprosi"), db::RecordsetType::Snapshot);
        // endl flushes the line. Output to a pipe is otherwise buffered, and the waiting process
        // would not see it in time.
        std::cout << "ready" << std::endl;
        std::string line;
        // Blocks until the input ends, so the parent decides how long the file is held.
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    if (role == QLatin1String("insert")) {
        // A testing station: attempts and their answers, each statement on its own.
        auto maindb = ws.openDatabase(f.main);
        auto answersdb = ws.openDatabase(f.answers);
        auto rs = maindb->openRecordset(QStringLiteral("select min(scenarioid) as s from scenarii"),
                                        db::RecordsetType::Snapshot);
        const qint32 scen = rs->value(0).toLong();
        int inserted = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < durationMs) {
            qint32 id = 0;
            // Attempts 0, 4, 8 and so on go in through a record set and the other three of four
            // through an SQL insert, so both ways of writing meet the other program's locks.
            if (inserted % 4 == 0) {
                auto add = maindb->openRecordset(QStringLiteral("select * from oprosi where oprosid=0"),
                                                 db::RecordsetType::Dynaset);
                add->addNew();
                // The number is taken before update stores the row, because the statements after
                // the branch need it.
                id = add->value(QStringLiteral("oprosid")).toLong();
                add->setValue(QStringLiteral("polsovatelid"), db::Value(1));
                add->setValue(QStringLiteral("scenarioid"), db::Value(scen));
                add->setValue(QStringLiteral("datebegin"), db::Value::date(QDate::currentDate()));
                add->setValue(QStringLiteral("timebegin"), db::Value::date(db::Value::zeroDay(), QTime(10, 0)));
                add->setValue(QStringLiteral("prerivan"), db::Value(0));
                add->setValue(QStringLiteral("ncomputer"), db::Value(QStringLiteral("worker")));
                add->update();
            } else {
                maindb->execute(
                    QStringLiteral("insert into oprosi(polsovatelid, scenarioid, nvopr, prerivan, ncomputer) "
                                   "values (1, %1, 5, 0, 'worker')")
                        .arg(scen));
                // Only this process writes rows marked 'worker' and numbers rise, so the highest
                // one is the row just inserted. Without the condition, a row that the other
                // program added in between could be taken instead.
                auto last = maindb->openRecordset(QStringLiteral("select max(oprosid) as m from oprosi where "
                                                                 "ncomputer='worker'"),
                                                  db::RecordsetType::Snapshot);
                id = last->value(0).toLong();
            }
            answersdb->execute(
                QStringLiteral("insert into otveti(oprosid, voprosid, al1, itog) values (%1, 1, 1, 1)").arg(id));
            // Completes the attempt. The other side counts rows with both values set, so a lost
            // update shows there as well as a lost insert.
            maindb->execute(QStringLiteral("update oprosi set prerivan=1, npravil=1 where oprosi.oprosid=%1").arg(id));
            ++inserted;
        }
        // The other side looks for this word in the output and reads the number up to the line
        // end, so the form must match its parsing.
        std::cout << "inserted " << inserted << std::endl;
        return 0;
    }
    // An unknown role fails the expectation of 0 in the test that runs the worker.
    return 2;
}

} // namespace

TEST(DbWorker, Run)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString role = env.value(QStringLiteral("RUVIDADI_DB_WORKER"));
    // In an ordinary run the variable is not set and the test is skipped. A started worker finds
    // its role, folder and duration in the environment.
    if (role.isEmpty())
        GTEST_SKIP() << "the second process of the concurrency and compaction tests";
    try {
        EXPECT_EQ(runWorker(role, env.value(QStringLiteral("RUVIDADI_DB_WORKER_DIR")),
                            env.value(QStringLiteral("RUVIDADI_DB_WORKER_MS")).toInt()),
                  0);
    } catch (const db::Error& e) {
        // Turns the error into a test failure, which gives the process a nonzero exit code for the
        // parent to see, with the reason in the output.
        ADD_FAILURE() << "worker failed: " << e.number() << " " << e.description().toStdString();
    }
}

TEST_F(SystemFilesTest, TwoProgramsWriteTheSameFilesAndNothingIsLost)
{
    db::Engine::instance().defaultWorkspace().close(); // the worker opens its own
    auto worker = startWorker(QStringLiteral("insert"), dir.path(), 3000);
    ASSERT_EQ(worker->state(), QProcess::Running);

    auto maindb = openMain();
    auto answersdb = openAnswers();
    int ownInserts = 0;
    int reads = 0;
    QElapsedTimer t;
    t.start();
    try {
        // waitForFinished(0) only looks whether the worker has ended, so rounds run without pause
        // alongside it. The 60 seconds stop the loop if the worker hangs.
        while (!worker->waitForFinished(0) && t.elapsed() < 60000) {
            // The administration side: the search count, the result list, an edit, a deletion.
            const qint32 n =
                scalar(*maindb, QStringLiteral("select count(*) as oproskol from oprosi  , groupi  , polsovateli  , "
                                               "scenarii  where oprosi.polsovatelid=polsovateli.polsovatelid and "
                                               "polsovateli.groupid=groupi.groupid and "
                                               "scenarii.scenarioid=oprosi.scenarioid"))
                    .toLong();
            // The 4 attempts of the demonstration bank match in all joined tables, and both sides
            // only add attempts, so the count cannot fall below that.
            EXPECT_GE(n, 4);
            auto list = maindb->openRecordset(QStringLiteral("select * from oprosi order by oprosid"),
                                              db::RecordsetType::Snapshot);
            while (!list->eof()) {
                list->value(QStringLiteral("datebegin"));
                list->moveNext();
            }
            maindb->execute(QStringLiteral("insert into oprosi(polsovatelid, scenarioid, prerivan, ncomputer) values "
                                           "(2, 1, 3, 'admin')"));
            ++ownInserts;
            maindb->execute(QStringLiteral("update oprosi set ocenka=5 where oprosi.ncomputer='admin'"));
            auto scen = maindb->openRecordset(QStringLiteral("select scenarii.msgcaption from scenarii where "
                                                             "scenarii.scenarioid=1"),
                                              db::RecordsetType::Dynaset);
            scen->edit();
            // Each round writes a different caption, so the text left at the end tells which round
            // wrote last.
            scen->setValue(0, db::Value(QStringLiteral("Надпись %1").arg(ownInserts)));
            scen->update();
            // The rows written here have no attempt number -1, so this is a writing statement that
            // leaves the worker's answers alone.
            answersdb->execute(QStringLiteral("delete from otveti where otveti.oprosid=-1"));
            ++reads;
        }
    } catch (const db::Error& e) {
        ADD_FAILURE() << "the administration side failed: " << e.number() << " " << e.description().toStdString();
    }
    // Reached with the worker still running if the loop hit its limit or an error ended it early.
    // Its output and exit code are complete only after it has finished.
    if (worker->state() != QProcess::NotRunning) {
        ASSERT_TRUE(worker->waitForFinished(60000));
    }
    const QByteArray out = worker->readAllStandardOutput();
    EXPECT_EQ(worker->exitCode(), 0) << out.toStdString() << worker->readAllStandardError().toStdString();
    const int at = out.indexOf("inserted ");
    ASSERT_GE(at, 0) << out.toStdString();
    // 9 is the length of "inserted ". With the word at 100 and the line end at 112, 112 - 100 - 9
    // = 3 characters are read from 109, as in "inserted 123".
    const int workerInserts = out.mid(at + 9, out.indexOf('\n', at) - at - 9).trimmed().toInt();
    // Low counts would mean that the two programs hardly met, and the checks below would then
    // prove little about waiting for locks.
    EXPECT_GT(workerInserts, 20);
    EXPECT_GT(reads, 5);
    std::cout << "worker added " << workerInserts << " attempts, this side ran " << reads << " rounds" << std::endl;

    // Every row of both sides is there, with every change made to it.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from oprosi where ncomputer='worker' and prerivan=1 and "
                                             "npravil=1"))
                  .toLong(),
              workerInserts);
    // The same count without the two conditions: together with the check above it shows that no
    // worker row is missing its update.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from oprosi where ncomputer='worker'")).toLong(),
              workerInserts);
    EXPECT_EQ(
        scalar(*maindb, QStringLiteral("select count(*) from oprosi where ncomputer='admin' and ocenka=5")).toLong(),
        ownInserts);
    // The demonstration bank holds attempts 1 to 4.
    EXPECT_EQ(scalar(*answersdb, QStringLiteral("select count(*) from otveti where oprosid > 4 and itog=1")).toLong(),
              workerInserts);
    // The worker does not write captions, so the one from this side's last round must still be
    // there.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select msgcaption from scenarii where scenarioid=1")).toText(),
              QStringLiteral("Надпись %1").arg(ownInserts));
}
