// The item difficulty statistics and the teacher's monitor against raw SQLite reading the same
// result sets in the same run. Plain timings (the fastest of several rounds); see README.md.

#include "core/globals.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "platform/ui/datalist.h"
#include "results/frmmonit.h"
#include "results/frmmonit_rows.h"
#include "results/frmstat.h"
#include "results/statistics.h"

#include "benchbank.h"
#include "largebank.h"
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
#include <map>
#include <random>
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

// Raw SQLite reading the answers of the chosen attempts by one of its plans, each (question,
// result) handed to `take` as it is stepped.
enum class RawPlan { ordered, unordered, orderedUnindexed, tempTable, chunked, scanFiltered };

template <typename Take>
void rawAnswers(sqlite3* db, RawPlan plan, const std::vector<int>& ids, const std::string& list, Take&& take)
{
    sqlite3_stmt* st = nullptr;
    auto result = [&](int column) {
        return sqlite3_column_type(st, column) == SQLITE_NULL ? -1 : sqlite3_column_int(st, column);
    };
    auto stepAll = [&](const std::string& text) {
        sqlite3_prepare_v2(db, text.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            take(sqlite3_column_int(st, 0), result(1));
        sqlite3_finalize(st);
    };
    switch (plan) {
    case RawPlan::chunked:
        for (size_t from = 0; from < ids.size(); from += 2000) {
            const std::vector<int> part(ids.begin() + long(from),
                                        ids.begin() + long(std::min(ids.size(), from + 2000)));
            stepAll("SELECT voprosid, itog FROM otveti WHERE oprosid IN (" + idList(part) + ")");
        }
        return;
    case RawPlan::scanFiltered: {
        const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
        std::vector<bool> chosen(size_t(*hi - *lo + 1));
        for (const int id : ids)
            chosen[size_t(id - *lo)] = true;
        sqlite3_prepare_v2(db, "SELECT oprosid, voprosid, itog FROM otveti", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int o = sqlite3_column_int(st, 0);
            if (o >= *lo && o <= *hi && chosen[size_t(o - *lo)])
                take(sqlite3_column_int(st, 1), result(2));
        }
        sqlite3_finalize(st);
        return;
    }
    case RawPlan::tempTable:
        exec(db, "CREATE TEMP TABLE IF NOT EXISTS chosen(id INTEGER PRIMARY KEY)");
        exec(db, "BEGIN");
        exec(db, "DELETE FROM chosen");
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO chosen(id) VALUES (?1)", -1, &st, nullptr);
        for (const int id : ids) {
            sqlite3_bind_int(st, 1, id);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec(db, "COMMIT");
        stepAll("SELECT voprosid, itog FROM otveti WHERE oprosid IN chosen");
        return;
    case RawPlan::ordered:
        stepAll("SELECT voprosid, itog FROM otveti WHERE oprosid IN (" + list + ") ORDER BY voprosid");
        return;
    case RawPlan::orderedUnindexed:
        stepAll("SELECT voprosid, itog FROM otveti WHERE oprosid IN (" + list + ") ORDER BY +voprosid");
        return;
    case RawPlan::unordered:
        stepAll("SELECT voprosid, itog FROM otveti WHERE oprosid IN (" + list + ")");
        return;
    }
}

// Raw SQLite's whole statistics: the questions, the answers by `plan`, the counts per number.
size_t rawStatistics(sqlite3* m, sqlite3* a, RawPlan plan, const std::vector<int>& ids, const std::string& list)
{
    std::vector<results::QuestionNumber> questions;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m, "SELECT numvopr, voprosid FROM voprosi WHERE scenarioid=1 ORDER BY voprosid", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        questions.push_back(results::QuestionNumber{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
    sqlite3_finalize(st);
    // Counted as the program counts, so that the two differ only in how they read.
    results::ItemCounter counter(questions);
    rawAnswers(a, plan, ids, list, [&](int voprosid, int itog) { counter.add(voprosid, itog); });
    return counter.records().size() + size_t(counter.answers());
}

// The fastest of `rounds` runs of each, run in turns, so that a change of the machine's load
// meanwhile falls on both.
std::pair<double, double> inTurns(int rounds, const std::function<void()>& raw, const std::function<void()>& engine)
{
    double r = 1e30, e = 1e30;
    for (int i = 0; i < rounds; ++i) {
        r = std::min(r, benchsupport::fastest(1, raw));
        e = std::min(e, benchsupport::fastest(1, engine));
    }
    return {r, e};
}

void row(const char* what, int size, double engine, double raw, const char* target)
{
    char label[96];
    std::snprintf(label, sizeof label, "%s, %d", what, size);
    if (raw > 0)
        std::printf("%-62s %9.1f ms %9.1f ms %6.2fx  %s\n", label, engine * 1e3, raw * 1e3, engine / raw, target);
    else
        std::printf("%-62s %9.1f ms %12s %7s  %s\n", label, engine * 1e3, "", "", target);
    std::fflush(stdout);
}

// The raw and the engine's connections closed and the program's paths set to the bank, so that a
// window opens the bank on its own, as in the program.
void handOverToWindows(sqlite3* rawMain, sqlite3* rawAnswers, std::unique_ptr<db::Database>& mainDb,
                       std::unique_ptr<db::Database>& answersDb, const core::SystemFiles& files)
{
    sqlite3_close(rawMain);
    sqlite3_close(rawAnswers);
    mainDb.reset();
    answersDb.reset();
    core::Globals& g = core::globals();
    g.dsn = files.main;
    g.dsn1 = files.answers;
    g.dbstarted = 1;
}

// The statistics and the attempt selection on the large bank, for 10,000, 100,000 and 1,000,000
// chosen attempts spread over the file.
int largeBankMain(int argc, char** argv, int attempts)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const benchsupport::LargeBank bank = benchsupport::largeBank(attempts);
    auto mainDb = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.main, false, true);
    auto answersDb = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.answers, false, true);
    sqlite3* rawMain = openRaw(bank.files.main, true);
    sqlite3* rawAnswers_ = openRaw(bank.files.answers, true);
    const bool today = qEnvironmentVariableIsSet("RUVIDADI_BENCH_TODAY");
    long checksum = 0;
    std::printf("\n%-62s %12s %12s %7s\n", "chosen attempts", "engine", "raw", "ratio");
    for (const int k : {10000, 100000, 1000000}) {
        if (k > attempts)
            break;
        const int rounds = 3;
        const std::vector<int> ids = benchsupport::spreadAttempts(bank, k);
        const std::string list = idList(ids);
        const QVector<qint32> chosen(ids.begin(), ids.end());
        long rows = 0;
        auto take = [&](int voprosid, int itog) { rows += 1 + ((voprosid ^ itog) & 1); };

        // Raw SQLite's plans for the answers alone; the best of them is the reference.
        if (today && k <= 10000)
            row("raw answers, IN list, ORDER BY voprosid (index walk)", k,
                benchsupport::fastest(1, [&] { rawAnswers(rawAnswers_, RawPlan::ordered, ids, list, take); }), 0, "");
        double best = 1e30;
        RawPlan bestPlan = RawPlan::unordered;
        for (const auto& [plan, name] :
             {std::pair{RawPlan::unordered, "raw answers, IN list, no order"},
              std::pair{RawPlan::orderedUnindexed, "raw answers, IN list, ORDER BY +voprosid"},
              std::pair{RawPlan::tempTable, "raw answers, temporary table of the ids"},
              std::pair{RawPlan::chunked, "raw answers, IN lists of 2,000 ids"},
              std::pair{RawPlan::scanFiltered, "raw answers, whole file, filtered"}}) {
            const double t = benchsupport::fastest(rounds, [&] { rawAnswers(rawAnswers_, plan, ids, list, take); });
            checksum += rows;
            row(name, k, t, 0, "");
            if (t < best) {
                best = t;
                bestPlan = plan;
            }
        }
        const auto [rawStat, engineStat] = inTurns(
            rounds, [&] { checksum += long(rawStatistics(rawMain, rawAnswers_, bestPlan, ids, list)); },
            [&] {
                const results::StatisticsOutcome out = results::computeStatistics(*mainDb, *answersDb, 1, chosen);
                for (size_t r = 0; r < out.records.size(); ++r)
                    checksum += results::statRow(int(r) + 1, out.records[r])[4].size();
            });
        row("statistics (engine) vs raw's best answers plan", k, engineStat, rawStat,
            k == 10000     ? "(target <= 100 ms)"
            : k == 1000000 ? "(target <= 1.2x)"
                           : "");

        // The selection: everything added, added again, written out, then taken out one by one.
        QVector<qint32> shuffled = chosen;
        std::mt19937 gen(20);
        std::shuffle(shuffled.begin(), shuffled.end(), gen);
        results::AttemptSelection sel;
        const double addAll = benchsupport::fastest(1, [&] {
            for (const qint32 id : chosen)
                sel.add(id);
        });
        const double addAgain = benchsupport::fastest(1, [&] {
            for (const qint32 id : chosen)
                sel.add(id);
        });
        const double destText = benchsupport::fastest(1, [&] { checksum += results::statDestSql(sel.ids()).size(); });
        const double removeAll = benchsupport::fastest(1, [&] {
            for (const qint32 id : shuffled)
                sel.remove(id);
        });
        checksum += sel.count();
        row("selection: add all", k, addAll, 0, "(target <= 1 s)");
        row("selection: add all again (all already chosen)", k, addAgain, 0, "(target <= 1 s)");
        row("selection: the chosen grid's statement text", k, destText, 0, "");
        row("selection: remove all, one by one", k, removeAll, 0, "(target <= 1 s)");
    }
    // The attempts of one term lie together in the file: 10,000 consecutive attempts from the middle.
    if (attempts >= 20000) {
        std::vector<int> ids;
        for (int id = attempts / 2; id < attempts / 2 + 10000; ++id)
            ids.push_back(id);
        const std::string list = idList(ids);
        const QVector<qint32> chosen(ids.begin(), ids.end());
        double best = 1e30;
        RawPlan bestPlan = RawPlan::unordered;
        for (const RawPlan plan : {RawPlan::unordered, RawPlan::tempTable, RawPlan::chunked}) {
            const double t = benchsupport::fastest(
                3, [&] { rawAnswers(rawAnswers_, plan, ids, list, [&](int v, int i) { checksum += v ^ i; }); });
            if (t < best) {
                best = t;
                bestPlan = plan;
            }
        }
        const auto [rawStat, engineStat] = inTurns(
            3, [&] { checksum += long(rawStatistics(rawMain, rawAnswers_, bestPlan, ids, list)); },
            [&] { checksum += long(results::computeStatistics(*mainDb, *answersDb, 1, chosen).records.size()); });
        row("statistics, consecutive attempts, vs raw's best", 10000, engineStat, rawStat, "(target <= 100 ms)");
    }

    // The window on the same bank: opening it (the groups with attempts, the first group's
    // attempts), "Добавить все" of that group with the chosen grid filled once, "Удалить" of one
    // of them, and "Статистика" over the group, each from the click to its end.
    handOverToWindows(rawMain, rawAnswers_, mainDb, answersDb, bank.files);
    core::Globals& g = core::globals();
    g.curscenarioid = benchsupport::LargeBank::scenarioid;
    {
        results::frmstat stat;
        stat.resize(1000, 700);
        const double open = benchsupport::fastest(1, [&] {
            stat.show();
            QCoreApplication::processEvents();
        });
        auto button = [&](const char* name) { return stat.findChild<QPushButton*>(QString::fromLatin1(name)); };
        const double addAll = benchsupport::fastest(1, [&] { button("cmdstataddall")->click(); });
        const int chosen = stat.selection().count();
        const double remove = benchsupport::fastest(1, [&] { button("cmdstatdel")->click(); });
        const double statistics = benchsupport::fastest(1, [&] { button("cmdstatbegin")->click(); });
        std::printf("\nthe window, a group of %d attempts\n", chosen);
        row("window: opening (groups, the first group's attempts)", attempts, open, 0, "");
        row("window: \"Добавить все\" of the group", chosen, addAll, 0, "");
        row("window: \"Удалить\" of one", chosen, remove, 0, "");
        row("window: \"Статистика\" of the rest", chosen - 1, statistics, 0, "");
        // RUVIDADI_BENCH_ALL_GROUPS: every group's attempts gathered as a user gathers them, a
        // group and "Добавить все" at a time; the last addition and a removal from the whole.
        if (qEnvironmentVariableIsSet("RUVIDADI_BENCH_ALL_GROUPS")) {
            auto* groups = stat.findChild<ui::DataList*>(QStringLiteral("dblstatgroup"));
            double last = 0;
            for (int i = 0; i < groups->count(); ++i) {
                groups->setCurrentRow(i);
                emit groups->click();
                last = benchsupport::fastest(1, [&] { button("cmdstataddall")->click(); });
            }
            const int all = stat.selection().count();
            const double removeOne = benchsupport::fastest(1, [&] { button("cmdstatdel")->click(); });
            row("window: the last group's \"Добавить все\", all chosen", all, last, 0, "");
            row("window: \"Удалить\" of one of all", all, removeOne, 0, "");
            // The chosen grid's statement alone, through the engine and raw.
            const QString dest = results::statDestSql(stat.selection().ids());
            auto db = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.main, false, true);
            const double engineDest = benchsupport::fastest(1, [&] {
                auto rs = db->openRecordset(dest, db::RecordsetType::Snapshot);
                if (!rs->eof())
                    rs->moveLast();
                checksum += rs->recordCount();
            });
            const std::string sql = benchsupport::translated(bank.files.main, dest);
            sqlite3* raw = benchsupport::openRawWithFunctions(bank.files.main);
            const double rawDest =
                benchsupport::fastest(1, [&] { checksum += benchsupport::readEveryRow(raw, sql).rows; });
            sqlite3_close(raw);
            row("the chosen grid's statement, all chosen", all, engineDest, rawDest, "");
        }
    }
    std::printf("(checksum %ld)\n", checksum);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--large")
            return largeBankMain(argc, argv, 1000000);
        if (arg.startsWith("--large="))
            return largeBankMain(argc, argv, arg.mid(8).toInt());
    }
    // The monitor window is timed too; it needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Making the bank (%d attempts of %d questions, %d under way)...\n", attemptCount, questionCount,
                runningCount);
    Bank bank;
    const QVector<qint32> chosen(bank.statAttempts.begin(), bank.statAttempts.end());
    long checksum = 0;

    // Statistics: the two reads, the counting and the grid texts.
    auto mainDb = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.main, false, true);
    auto answersDb = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.answers, false, true);
    const double statEngine = fastest([&] {
        const results::StatisticsOutcome out = results::computeStatistics(*mainDb, *answersDb, 1, chosen);
        for (size_t r = 0; r < out.records.size(); ++r)
            checksum += results::statRow(int(r) + 1, out.records[r])[4].size();
    });

    sqlite3* rawMain = openRaw(bank.files.main, true);
    sqlite3* rawAnswers = openRaw(bank.files.answers, true);
    const std::string answersSql =
        "SELECT voprosid, itog FROM otveti WHERE oprosid IN (" + idList(bank.statAttempts) + ") ORDER BY voprosid";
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
        const std::vector<results::MonitorAttempt> attempts = results::readMonitorAttempts(*mainDb);
        int i = 0;
        for (const results::MonitorAttempt& a : attempts) {
            const results::MonitorCounts c = results::readMonitorCounts(*answersDb, a.oprosid);
            checksum += results::monitorRow(++i, a, c.right, c.answers)[3].size();
        }
    });
    const double monitorRaw = fastest([&] {
        sqlite3_stmt* st = nullptr;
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
            const std::string sql = "SELECT count(*) FROM otveti WHERE itog=1 AND oprosid=" + std::to_string(id) +
                                    " UNION ALL SELECT count(*) FROM otveti WHERE oprosid=" + std::to_string(id);
            sqlite3_prepare_v2(rawAnswers, sql.c_str(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                checksum += sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
    });

    // The monitor window's whole fill: the reads, the grid cells and the yield after each row.
    handOverToWindows(rawMain, rawAnswers, mainDb, answersDb, bank.files);
    double monitorWindow = 0;
    {
        results::frmmonit monitor;
        monitor.resize(1000, 700);
        monitor.show(); // its activation opens the databases and fills once
        QCoreApplication::processEvents();
        monitorWindow = fastest([&] { monitor.flxfill(); });
    }

    // The statistics window: all attempts of the one group chosen by "Добавить все", then
    // "Статистика" from the click to the filled grid and the question view of row 1.
    core::globals().curscenarioid = 1;
    double statWindow = 0;
    qint32 statRows = 0;
    {
        results::frmstat stat;
        stat.resize(1000, 700);
        stat.show();
        QCoreApplication::processEvents();
        stat.findChild<QPushButton*>(QStringLiteral("cmdstataddall"))->click();
        QPushButton* begin = stat.findChild<QPushButton*>(QStringLiteral("cmdstatbegin"));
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
    std::printf("%-58s %8.1f ms %10s %7s  (target < 200 ms)\n", "monitor window fill of the same 300 rows",
                monitorWindow * 1e3, "", "");
    std::printf("%-58s %8.1f ms %10s %7s  (target < 1000 ms; %d rows)\n",
                "statistics window, click to filled grid, 10,000 attempts", statWindow * 1e3, "", "", int(statRows));
    std::printf("(checksum %ld)\n", checksum);
    return 0;
}
