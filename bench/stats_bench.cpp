// The item difficulty statistics and the teacher's monitor against raw SQLite reading the same
// result sets in the same run. Plain timings (the fastest of several rounds); see README.md.

#include "core/globals.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "results/frmmonit.h"
#include "results/frmmonit_rows.h"
#include "results/frmstat.h"
#include "results/statistics.h"

#include "rawsqlite.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

const QString password = QStringLiteral("bench-owner");
// Finished attempts are inserted first and take the ids 1 to 10,000; the running ones follow as
// 10,001 to 10,300. The answers are written by these ids.
constexpr int attemptCount = 10000;
// Questions per test and answers per attempt alike. It is also the offset of the second test's
// question ids, 51 to 100.
constexpr int questionCount = 50;
constexpr int runningCount = 300;
// Rounds per measurement, of which the fastest counts.
constexpr int rounds = 5;

using benchsupport::exec;
using benchsupport::openRaw;

// One test of 50 questions (numbers 1..50, in shuffled id order) with 10,000 finished attempts of
// 50 answers each, and a second test of 50 questions, 20 of them marked, with 300 attempts under
// way of 50 answers each.
struct Bank {
    // Deletes the bank's files when the Bank in main goes out of scope.
    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("ruvidadi-stats-bench-XXXXXX"))};
    core::SystemFiles files;
    // Ids of the finished attempts in the order of insertion, the input of both statistics
    // measurements.
    std::vector<int> statAttempts;

    Bank()
    {
        files = core::createSystemFiles(dir.path(), password);
        // The exec used here ends the program at an SQL error, so a schema that no longer fits
        // these texts stops the run with a message.
        sqlite3* m = openRaw(files.main, false);
        exec(m, "BEGIN");
        exec(m, "INSERT INTO disciplini(disciplina) VALUES ('Физика')");
        exec(m, "INSERT INTO scenarii(scenario, disciplinaid, tipcon) VALUES ('Механика', 1, 0)");
        exec(m, "INSERT INTO scenarii(scenario, disciplinaid, tipcon) VALUES ('Оптика', 1, 0)");
        exec(m, "INSERT INTO groupi(groupname) VALUES ('Группа')");
        for (int u = 1; u <= 500; ++u)
            exec(m, "INSERT INTO polsovateli(groupid, family, name, otche, parol) VALUES (1, 'Фамилия " +
                        std::to_string(u) + "', 'Имя', 'Отчество', '1')");
        // Since 17 and 50 have no common factor, (q * 17) % 50 + 1 gives each number from 1 to 50
        // once: question 1 gets 18 and question 50 gets 1. The mark is set where q % 5 is 0 or 1,
        // which makes 20 of 50, in both tests.
        for (int s = 1; s <= 2; ++s)
            for (int q = 1; q <= questionCount; ++q)
                exec(m, "INSERT INTO voprosi(vopros, tipotvet, heightvopr, numvopr, pometka, scenarioid, tipvopros) "
                        "VALUES ('Вопрос', 1, 1, " +
                            std::to_string((q * 17) % questionCount + 1) + ", " + (q % 5 < 2 ? "1" : "0") + ", " +
                            std::to_string(s) + ", 0)");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m,
                           "INSERT INTO oprosi(polsovatelid, scenarioid, datebegin, timebegin, nvopr, npravil, "
                           "prerivan, ncomputer) VALUES (?1, ?2, '2024-09-16 00:00:00', '1899-12-30 10:05:00', 50, "
                           "25, ?3, 'КЛАСС1-01')",
                           -1, &st, nullptr);
        for (int i = 1; i <= attemptCount + runningCount; ++i) {
            // The last 300 attempts are the ones under way: they belong to test 2 and have
            // prerivan 0, the value the monitor's raw query selects by. The others belong to test
            // 1 and have 1.
            const bool running = i > attemptCount;
            sqlite3_bind_int(st, 1, 1 + i % 500);
            sqlite3_bind_int(st, 2, running ? 2 : 1);
            sqlite3_bind_int(st, 3, running ? 0 : 1);
            sqlite3_step(st);
            sqlite3_reset(st);
            // The id has to be read before the next insert on this connection replaces it.
            if (!running)
                statAttempts.push_back(static_cast<int>(sqlite3_last_insert_rowid(m)));
        }
        sqlite3_finalize(st);
        exec(m, "COMMIT");
        sqlite3_close(m);

        sqlite3* a = openRaw(files.answers, false);
        exec(a, "BEGIN");
        sqlite3_prepare_v2(a, "INSERT INTO otveti(oprosid, voprosid, al1, itog) VALUES (?1, ?2, 1, ?3)", -1, &st,
                           nullptr);
        // The loop number itself is written as the attempt's id, which holds as long as the
        // attempts above received their ids from 1 without gaps. This makes 515,000 answers.
        for (int i = 1; i <= attemptCount + runningCount; ++i) {
            const int firstQuestion = i > attemptCount ? questionCount + 1 : 1;
            for (int q = 0; q < questionCount; ++q) {
                sqlite3_bind_int(st, 1, i);
                sqlite3_bind_int(st, 2, firstQuestion + q);
                // Mixes the three results in a fixed pattern, the same in each run. For i = 4, q =
                // 0 the sum 28 divides by 4 and gives 0; for i = 1, q = 4 it is 19, but i + q = 5
                // gives 2; i = 1, q = 0 gives 1.
                sqlite3_bind_int(st, 3, (i * 7 + q * 3) % 4 == 0 ? 0 : ((i + q) % 5 == 0 ? 2 : 1));
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(st);
        exec(a, "COMMIT");
        sqlite3_close(a);

        // The engine needs these defaults before main opens the bank through it, so Bank has to be
        // constructed first.
        db::Engine& e = db::Engine::instance();
        e.setSystemDB(files.workgroup);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(password);
    }
};

double fastest(const std::function<void()>& work)
{
    return benchsupport::fastest(rounds, work);
}

// Joins the ids with commas for an IN list, as in "1,2,3", with no comma at the end; an empty
// vector gives an empty string.
std::string idList(const std::vector<int>& ids)
{
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // The monitor window is timed too; it needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Making the bank (%d attempts of %d questions, %d under way)...\n", attemptCount, questionCount,
                runningCount);
    Bank bank;
    const QVector<qint32> chosen(bank.statAttempts.begin(), bank.statAttempts.end());
    // Each measured piece adds something from its result here and the sum is printed at the end,
    // so the work cannot be optimized away.
    long checksum = 0;

    // Statistics: the two reads, the counting and the grid texts.
    auto mainDb = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.main, false, true);
    // Opened before the clock starts, like the raw connections further down, so neither side's
    // time includes opening.
    auto answersDb = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.answers, false, true);
    const double statEngine = fastest([&] {
        const results::StatisticsOutcome out = results::computeStatistics(*mainDb, *answersDb, 1, chosen);
        for (size_t r = 0; r < out.records.size(); ++r)
            checksum += results::statRow(int(r) + 1, out.records[r])[4].size();
    });

    sqlite3* rawMain = openRaw(bank.files.main, true);
    sqlite3* rawAnswers = openRaw(bank.files.answers, true);
    // Joining 10,000 ids into the text happens outside the timing, which leaves preparing and
    // reading to be measured.
    const std::string answersSql =
        "SELECT voprosid, itog FROM otveti WHERE oprosid IN (" + idList(bank.statAttempts) + ") ORDER BY voprosid";
    // The raw side just reads both result sets into vectors. The engine's figure also contains the
    // counting and the row texts, so the ratio is more than the cost of reading.
    const double statRaw = fastest([&] {
        sqlite3_stmt* st = nullptr;
        std::vector<std::pair<int, int>> questions, answers;
        sqlite3_prepare_v2(rawMain, "SELECT numvopr, voprosid FROM voprosi WHERE scenarioid=1 ORDER BY voprosid", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            questions.emplace_back(sqlite3_column_int(st, 0), sqlite3_column_int(st, 1));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(rawAnswers, answersSql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            answers.emplace_back(sqlite3_column_int(st, 0), sqlite3_column_int(st, 1));
        sqlite3_finalize(st);
        checksum += long(answers.size() + questions.size());
    });

    // Monitor: the attempts under way, then the two counts of each, and the row texts.
    const double monitorEngine = fastest([&] {
        // One read for the attempts and then one for the counts of each, so 301 reads with 300
        // attempts under way.
        const std::vector<results::MonitorAttempt> attempts = results::readMonitorAttempts(*mainDb);
        int i = 0;
        for (const results::MonitorAttempt& a : attempts) {
            const results::MonitorCounts c = results::readMonitorCounts(*answersDb, a.oprosid);
            checksum += results::monitorRow(++i, a, c.right, c.answers)[3].size();
        }
    });
    const double monitorRaw = fastest([&] {
        sqlite3_stmt* st = nullptr;
        // The ids are collected and the first statement is finalized before the counts begin,
        // because st is used again for each of them.
        std::vector<int> ids;
        sqlite3_prepare_v2(rawMain,
                           "SELECT polsovateli.family, polsovateli.name, polsovateli.otche, (SELECT count(voprosid) "
                           "FROM voprosi WHERE pometka=1 AND voprosi.scenarioid=oprosi.scenarioid) AS vopros, "
                           "oprosi.ncomputer, oprosi.oprosid FROM polsovateli, oprosi WHERE oprosi.prerivan=0 AND "
                           "polsovateli.polsovatelid=oprosi.polsovatelid ORDER BY polsovateli.family",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int(st, 5));
        sqlite3_finalize(st);
        for (const int id : ids) {
            // Gives two rows, the right answers and then all answers. UNION ALL matters: a plain
            // UNION would merge the two rows whenever the counts are equal.
            const std::string sql = "SELECT count(*) FROM otveti WHERE itog=1 AND oprosid=" + std::to_string(id) +
                                    " UNION ALL SELECT count(*) FROM otveti WHERE oprosid=" + std::to_string(id);
            sqlite3_prepare_v2(rawAnswers, sql.c_str(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                checksum += sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
    });
    sqlite3_close(rawMain);
    sqlite3_close(rawAnswers);
    // The connections of the plain reads are let go before the windows are built, which find the
    // same files through the globals below.
    mainDb.reset();
    answersDb.reset();

    // The monitor window's whole fill: the reads, the grid cells and the yield after each row.
    core::Globals& g = core::globals();
    g.dsn = bank.files.main;
    g.dsn1 = bank.files.answers;
    g.dbstarted = 1;
    double monitorWindow = 0;
    {
        results::frmmonit monitor;
        monitor.resize(1000, 700);
        monitor.show(); // its activation opens the databases and fills once
        // Delivers the events waiting after show(), so the first fill is over before the timing
        // and the rounds measure repeated fills alone.
        QCoreApplication::processEvents();
        monitorWindow = fastest([&] { monitor.flxfill(); });
    }

    // The statistics window: all attempts of the one group chosen by "Добавить все", then
    // "Статистика" from the click to the filled grid and the question view of row 1.
    g.curscenarioid = 1;
    double statWindow = 0;
    qint32 statRows = 0;
    {
        results::frmstat stat;
        stat.resize(1000, 700);
        stat.show();
        QCoreApplication::processEvents();
        // Choosing the attempts is preparation and not timed. The buttons are found by object
        // name, so renaming one in the window breaks this lookup.
        stat.findChild<QPushButton*>(QStringLiteral("cmdstataddall"))->click();
        QPushButton* begin = stat.findChild<QPushButton*>(QStringLiteral("cmdstatbegin"));
        // Each round clicks again on the same choice of attempts, so each repeats the full
        // calculation and grid fill.
        statWindow = fastest([&] { begin->click(); });
        statRows = stat.statcount();
    }

    std::printf("\n%-58s %10s %10s %7s\n", "", "engine", "raw", "ratio");
    std::printf("%-58s %8.1f ms %7.1f ms %6.2fx  (target < 1000 ms, < 2x)\n",
                "statistics of 10,000 attempts, 500,000 answers", statEngine * 1e3, statRaw * 1e3,
                statEngine / statRaw);
    std::printf("%-58s %8.1f ms %7.1f ms %6.2fx  (target < 200 ms)\n",
                "monitor reads of 300 attempts under way, 50 answers each", monitorEngine * 1e3, monitorRaw * 1e3,
                monitorEngine / monitorRaw);
    // The windows have no raw counterpart, so the raw and ratio columns stay empty in these two
    // lines.
    std::printf("%-58s %8.1f ms %10s %7s  (target < 200 ms)\n", "monitor window fill of the same 300 rows",
                monitorWindow * 1e3, "", "");
    std::printf("%-58s %8.1f ms %10s %7s  (target < 1000 ms; %d rows)\n",
                "statistics window, click to filled grid, 10,000 attempts", statWindow * 1e3, "", "", int(statRows));
    std::printf("(checksum %ld)\n", checksum);
    return 0;
}
