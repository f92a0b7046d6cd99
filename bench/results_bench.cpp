// The result-viewing windows' statements on large banks, each against raw SQLite running the
// same statement (as the engine translates it) in the same run; the ratios are printed at the
// end. See README.md beside this file.

#include "core/globals.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "results/frmapp_answers.h"
#include "results/frmresul.h"
#include "results/frmresul_text.h"
#include "results/querybuilder.h"

#include "benchbank.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

// Used both to create the system files and as the engine's default password in Banks, so the two
// have to stay the same.
const QString password = QStringLiteral("bench-owner");
// Size of the bank behind the count benchmarks. The label "count on 1,000,000" in main is typed by
// hand, so a change here has to be carried over there.
constexpr int countAttempts = 1000000;
// Size of the bank for the list and appeal benchmarks; the list benchmarks also compare their row
// count with it.
constexpr int listAttempts = 100000;
// Both the number of questions and answers seeded for the appeal and the number its benchmarks
// expect to read back.
constexpr int appealAnswers = 100;
// Has to lie within 1..attempts of the bank, otherwise the UPDATE in makeBank finds no row to turn
// into the appeal's attempt.
constexpr int appealId = 77;

// Without a create flag SQLite opens existing files only, so createSystemFiles has to run first.
// WAL mode is stored in the database file and outlives this connection, while synchronous=NORMAL
// holds for this connection alone.
sqlite3* openRaw(const QString& path, int flags = SQLITE_OPEN_READWRITE)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return db;
}

void exec(sqlite3* db, const std::string& sql)
{
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A bank of `attempts` attempts: 5 disciplines of 10 tests, 40 groups of 100 examinees, the four
// status texts, 120 days and 600 start minutes; the attempt `appealId` has 100 answers to the 100
// questions of its test.
core::SystemFiles makeBank(const QString& dir, int attempts)
{
    const core::SystemFiles f = core::createSystemFiles(dir, password);
    sqlite3* db = openRaw(f.main);
    exec(db, "BEGIN");
    benchsupport::addFiftyTests(db);
    for (int g = 1; g <= 40; ++g)
        exec(db, "INSERT INTO groupi(groupname) VALUES ('Группа " + std::to_string(g) + "')");
    for (int u = 1; u <= 4000; ++u)
        exec(db, "INSERT INTO polsovateli(groupid, family, name, otche, parol) VALUES (" + std::to_string(1 + u % 40) +
                     ", 'Фамилия " + std::to_string(u % 1000) + "', 'Имя', 'Отчество', 'x')");
    benchsupport::addStatusTexts(db);
    for (int q = 1; q <= appealAnswers; ++q)
        exec(db, "INSERT INTO voprosi(vopros, tipotvet, heightvopr, numvopr, pometka, scenarioid, tipvopros) VALUES "
                 "('Вопрос " +
                     std::to_string(q) + "', " + std::to_string(1 + q % 5) + ", 1, " + std::to_string(q) +
                     ", 0, 1, 0)");
    benchsupport::addAttempts(db, attempts, 4000, 1, 1);
    // The appeal's attempt is of the test with the questions, under the rating scheme.
    exec(db, "UPDATE oprosi SET scenarioid=1, scentipcon=2 WHERE oprosid=" + std::to_string(appealId));
    exec(db, "COMMIT");
    sqlite3_close(db);

    sqlite3* ans = openRaw(f.answers);
    exec(ans, "BEGIN");
    for (int q = 1; q <= appealAnswers; ++q)
        exec(ans, "INSERT INTO otveti(oprosid, voprosid, al1, al2, al3, textotvet, itog) VALUES (" +
                      std::to_string(appealId) + ", " + std::to_string(q) + ", 1, 0, 2, 'ответ', " +
                      std::to_string(q % 3) + ")");
    // Answers of other attempts around it.
    for (int o = 1; o <= 2000; ++o)
        for (int q = 1; q <= 20; ++q)
            if (o != appealId)
                exec(ans, "INSERT INTO otveti(oprosid, voprosid, al1, itog) VALUES (" + std::to_string(o) + ", " +
                              std::to_string(q) + ", 1, 1)");
    exec(ans, "COMMIT");
    sqlite3_close(ans);
    return f;
}

struct Banks {
    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("ruvidadi-results-bench-XXXXXX"))};
    core::SystemFiles big = makeBank(dir.filePath(QStringLiteral("big")), countAttempts);
    core::SystemFiles mid = makeBank(dir.filePath(QStringLiteral("mid")), listAttempts);

    Banks()
    {
        benchsupport::keepBanksWhenAsked(dir);
        benchsupport::useAsOwner(big, password);
    }
};

// The banks are built at the first call and kept until the program ends. Main makes that call
// before running the benchmarks, otherwise the first one to ask would carry the building time.
Banks& banks()
{
    static Banks b;
    return b;
}

using benchsupport::openRawWithFunctions;
using benchsupport::translated;

// Two values of criterion k (-1: two values of every criterion).
results::CriterionLists twoValues(int k)
{
    // The rows have to stand in the order of kindNames, as k indexes both. The values are ones
    // makeBank produces: the two dates, for example, are stored in 16,666 of the million attempts.
    static const std::array<QStringList, results::criterionCount> v{{
        {QStringLiteral("Дисциплина 1"), QStringLiteral("Дисциплина 2")},
        {QStringLiteral("Тест 3"), QStringLiteral("Тест 7")},
        {QStringLiteral("Группа 5"), QStringLiteral("Группа 6")},
        {QStringLiteral("Фамилия 10"), QStringLiteral("Фамилия 20")},
        {QStringLiteral("05.03.2024"), QStringLiteral("06.03.2024")},
        {QStringLiteral("9:00:00"), QStringLiteral("10:30:00")},
        {QStringLiteral("Прервано по времени"), QStringLiteral("Прервано преподавателем")},
    }};
    // Criteria not picked keep an empty list, so k = 4 hands the search two dates and nothing
    // else.
    results::CriterionLists lists;
    for (int i = 0; i < results::criterionCount; ++i)
        if (k < 0 || k == i)
            lists[size_t(i)] = v[size_t(i)];
    return lists;
}

// The first seven follow the criteria in twoValues. The eighth, for k = 7, stands for all criteria
// together, which the count benchmarks ask for by passing -1.
const char* const kindNames[] = {"disciplines", "tests", "groups", "families", "dates", "times", "statuses", "all"};

// Builds the statement and opens the database before the loop, so the time covers opening the
// snapshot and reading its single value.
void engineCount(benchmark::State& state, int k)
{
    const QString sql = results::buildSearch(twoValues(k < 7 ? k : -1)).countsql;
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(banks().big.main, false, true);
    qint64 n = 0;
    for (auto _ : state) {
        auto rs = maindb->openRecordset(sql, db::RecordsetType::Snapshot);
        n = rs->value(QStringLiteral("oproskol")).toLong();
    }
    // Both sides report the count they found, so the printed table shows whether the engine and
    // raw SQLite agree.
    state.counters["found"] = double(n);
}

void rawCount(benchmark::State& state, int k)
{
    const std::string sql = translated(banks().big.main, results::buildSearch(twoValues(k < 7 ? k : -1)).countsql);
    sqlite3* db = openRawWithFunctions(banks().big.main);
    qint64 n = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_step(st);
        n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    state.counters["found"] = double(n);
}

// Shared by engineList and rawList, so that both sides run the same statement in the same order.
QString listSql()
{
    return results::oprosBase() + results::orderClause(true, true, true);
}

// The fill as the result list does it apart from the grid: the snapshot, its count from the last
// row, then every row turned into its 13 cell texts.
void engineList(benchmark::State& state)
{
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(banks().mid.main, false, true);
    for (auto _ : state) {
        auto rs = maindb->openRecordset(listSql(), db::RecordsetType::Snapshot);
        rs->moveLast();
        const int count = rs->recordCount();
        rs->moveFirst();
        // Built once per recordset and then used for each row, so its cost is not multiplied by
        // 100,000.
        const results::ResulColumns columns(*rs);
        qint64 chars = 0;
        for (int i = 1; i <= count; ++i) {
            const auto texts = columns.texts(*rs, i);
            // The length of one text per row goes into a sum handed to DoNotOptimize, which keeps
            // the compiler from dropping the work as unused.
            chars += texts[2].size();
            rs->moveNext();
        }
        benchmark::DoNotOptimize(chars);
        // A short read would look like a fast one. The error mark makes Reporter leave the run
        // out, and its ratio line is then not printed.
        if (count != listAttempts)
            state.SkipWithError("wrong row count");
    }
}

// The same statement stepped raw, every column read as text.
void rawList(benchmark::State& state)
{
    const std::string sql = translated(banks().mid.main, listSql());
    sqlite3* db = openRawWithFunctions(banks().mid.main);
    for (auto _ : state) {
        const benchsupport::RowsRead r = benchsupport::readEveryRow(db, sql);
        benchmark::DoNotOptimize(r.bytes);
        if (r.rows != listAttempts)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
}

// The whole fill of the result list window into its grid, as on activation.
void windowList(benchmark::State& state)
{
    // The window is given its files and its query through these shared globals, so they are set
    // before it is built.
    core::Globals& g = core::globals();
    g.dsn = banks().mid.main;
    g.dsn1 = banks().mid.answers;
    g.oprossql = results::oprosBase();
    for (auto _ : state) {
        auto w = std::make_unique<results::frmresul>();
        w->activate();
        if (w->resulcount() != listAttempts)
            state.SkipWithError("wrong row count");
        // The window and its 1.3 million cells are released outside the measurement.
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped; left to the end of the loop body, the
        // destructor would run after ResumeTiming and be measured.
        w.reset();
        state.ResumeTiming();
    }
}

// Opens both databases inside the loop, as rawAppeal does, so the time is that of a whole appeal
// from opening to the answer texts.
void engineAppeal(benchmark::State& state)
{
    auto& ws = db::Engine::instance().defaultWorkspace();
    for (auto _ : state) {
        auto maindb = ws.openDatabase(banks().mid.main, false, true);
        auto answersdb = ws.openDatabase(banks().mid.answers, false, true);
        const results::Appeal a = results::readAppeal(*maindb, *answersdb, appealId);
        qint64 chars = 0;
        for (const results::AppAnswer& r : a.appanswers)
            chars += results::givenAnswerText(r).size();
        benchmark::DoNotOptimize(chars);
        if (a.appanswers.size() != size_t(appealAnswers))
            state.SkipWithError("wrong answer count");
    }
}

void rawAppeal(benchmark::State& state)
{
    const std::string header = translated(banks().mid.main, results::appHeaderSql(appealId));
    const std::string questions = translated(banks().mid.main, results::appQuestionsSql(appealId));
    const std::string answers = translated(banks().mid.answers, results::appAnswersSql(appealId, 2));
    auto all = [](sqlite3* db, const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        qint64 rows = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        }
        sqlite3_finalize(st);
        return rows;
    };
    for (auto _ : state) {
        sqlite3* m = openRawWithFunctions(banks().mid.main);
        sqlite3* a = openRawWithFunctions(banks().mid.answers);
        all(m, header);
        all(m, questions);
        if (all(a, answers) != appealAnswers)
            state.SkipWithError("wrong answer count");
        sqlite3_close(a);
        sqlite3_close(m);
    }
}

// Prints the usual console table and also keeps one time per benchmark, from which main computes
// the ratios after the run.
class Reporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The counts run five times and report aggregates, of which the median is taken; the
        // others give a plain iteration run. The key is the bare name, without additions such as
        // "repeats:5". Dividing by the unit's multiplier gives seconds: 12.5 ms / 1000 = 0.0125.
        for (const Run& r : runs)
            if (!r.error_occurred && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                seconds[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
    std::map<std::string, double> seconds;
};

} // namespace

// Main looks the times up by these exact names; a renamed benchmark would lose its ratio line
// without any message.
BENCHMARK(engineList)->Name("list fill/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(rawList)->Name("list fill/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(windowList)->Name("list fill/window")->Unit(benchmark::kMillisecond);
BENCHMARK(engineAppeal)->Name("appeal/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(rawAppeal)->Name("appeal/raw")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each count beside its raw twin, five times each, compared by their medians: a count takes
    // from one to a few dozen milliseconds, where the machine's spread shows.
    for (int k = 0; k <= 7; ++k)
        for (const auto& [side, fn] : {std::pair{"engine", &engineCount}, std::pair{"raw", &rawCount}})
            benchmark::RegisterBenchmark((std::string("count/") + side + "/" + std::to_string(k)).c_str(), fn, k)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    banks(); // the data first, outside every measurement
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    // Prints a line only if both times exist, so a filtered or failed benchmark drops out. count()
    // is asked first because operator[] would insert a zero. With 26 ms against 20 ms the line
    // shows 1.30x.
    auto ratio = [&](const std::string& what, const std::string& a, const std::string& b, const char* target) {
        if (s.count(a) && s.count(b) && s[b] > 0)
            std::printf("%-52s %8.1f ms %6.2fx   (%s)\n", what.c_str(), s[a] * 1000, s[a] / s[b], target);
    };
    std::printf("\nRatios, engine against raw SQLite:\n");
    for (int k = 0; k <= 7; ++k)
        ratio(std::string("count on 1,000,000, two values of ") + kindNames[k], "count/engine/" + std::to_string(k),
              "count/raw/" + std::to_string(k), "target 1.3x");
    // The window fill below is divided by the same raw list time, so the two lines can be compared
    // directly.
    ratio("list fill texts of 100,000 rows, full view", "list fill/engine", "list fill/raw", "under 1 s");
    ratio("result list window fill of 100,000 rows, full view", "list fill/window", "list fill/raw", "under 1 s");
    ratio("appeal of an attempt of 100 answers", "appeal/engine", "appeal/raw", "engine against raw");
    // The targets are just printed text: the exit code is 0 whatever the ratios are.
    return 0;
}
