// The engine against raw SQLite doing the same work in the same run; the ratios are printed at
// the end. See README.md beside this file.

#include "core/systemfiles.h"
#include "platform/db/detail/connection.h"
#include "platform/db/detail/filesystem.h"
#include "platform/db/detail/jetsql.h"
#include "platform/db/engine.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace
{

// Runs the same inserts, join, row walks and statement translation through the engine and, except
// for the translation, through raw SQLite. A single `Files` object, built before any benchmark,
// holds the large bank that the reading benchmarks share; each insert iteration makes a small set
// of its own instead. The engine is one object for the whole process, so an insert benchmark
// points it at its own set and must point it back at the large one. `Reporter` keeps the time of
// each run under its benchmark name, and `main` looks up those names to print the ratios, so the
// names at the registrations and in `main` have to match exactly.
const QString password = QStringLiteral("bench-owner");
constexpr int insertCount = 10000;
constexpr int attemptCount = 200000;
// Has to stay within `attemptCount`, because the walk selects oprosid up to this number and
// expects exactly as many rows.
constexpr int walkCount = 100000;
// Answers: 20 for each of the first 100,000 attempts; the answers walk reads those of every
// hundredth attempt.
constexpr int answeredAttempts = 100000;
// 20 answers for 100,000 attempts make 2,000,000 rows in the answers database.
constexpr int answersPerAttempt = 20;
// The step between the attempts read is answeredAttempts / walkedAttempts, here 100,000 / 1,000 =
// 100; the division is integral, so keep the first a multiple of the second.
constexpr int walkedAttempts = 1000;

// The journal mode is a parameter because the insert benchmarks compare several. WAL mode stays
// recorded in the file, while synchronous, foreign_keys and the busy timeout last only as long as
// this connection and are set on each opening.
sqlite3* openRaw(const QString& path, const char* journal, const char* synchronous)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 250);
    sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + journal).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    return db;
}

// One folder of files for the whole run: a set holding 200,000 attempts for the query and the
// walk, and fresh sets for each insert run.
struct Files {
    // Every set lives in a folder below this one, and all of them are removed with it when the
    // object is destroyed at the end of the program. It is declared first because the constructor
    // needs its path to create `big`.
    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("ruvidadi-bench-XXXXXX"))};
    core::SystemFiles big;
    // Number of the last fresh set; it gives each set a folder name not used before in this run.
    int sets = 0;

    Files()
    {
        big = core::createSystemFiles(dir.filePath(QStringLiteral("big")), password);
        sqlite3* db = openRaw(big.main, "WAL", "NORMAL");
        // One transaction holds the whole fill, since 200,000 single commits would take far longer
        // than the benchmarks themselves.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO disciplini(disciplina) VALUES ('Информатика')", nullptr, nullptr, nullptr);
        for (int s = 1; s <= 10; ++s)
            sqlite3_exec(
                db,
                ("INSERT INTO scenarii(scenario, disciplinaid, tipcon) VALUES ('Тест " + std::to_string(s) + "', 1, 0)")
                    .c_str(),
                nullptr, nullptr, nullptr);
        for (int g = 1; g <= 20; ++g)
            sqlite3_exec(db, ("INSERT INTO groupi(groupname) VALUES ('Группа " + std::to_string(g) + "')").c_str(),
                         nullptr, nullptr, nullptr);
        // Group ids run from 1 to 20: examinee 19 gets group 20 and examinee 20 gets group 1. The
        // groups were inserted into an empty table just before, so each of these ids exists.
        for (int u = 1; u <= 2000; ++u)
            sqlite3_exec(db,
                         ("INSERT INTO polsovateli(groupid, family, name, otche, parol) VALUES (" +
                          std::to_string(1 + u % 20) + ", 'Фамилия " + std::to_string(u) + "', 'Имя', 'Отчество', '" +
                          std::to_string(1000 + u) + "')")
                             .c_str(),
                         nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO oprosi(polsovatelid, scenarioid, datebegin, timebegin, timeend, nvopr, npravil, "
            "procent, ocenka, zachet, scentipcon, prerivan, ncomputer) VALUES (?1, ?2, "
            "'2024-09-16 00:00:00', '1899-12-30 10:05:00', '1899-12-30 10:17:30', 20, ?3, ?4, ?5, "
            "'зачет', 0, 1, 'КЛАСС1-01')",
            -1, &st, nullptr);
        // Every attempt names one existing examinee and one existing test: attempt 1,999 belongs
        // to examinee 2,000 and attempt 2,000 to examinee 1. The four-table join therefore loses
        // and doubles nothing, and its count must equal `attemptCount`.
        for (int i = 1; i <= attemptCount; ++i) {
            sqlite3_bind_int(st, 1, 1 + i % 2000);
            sqlite3_bind_int(st, 2, 1 + i % 10);
            sqlite3_bind_int(st, 3, i % 21);
            // Attempt 34 gets 34 % 21 = 13 right answers of 20 and, on the next line, 13 * 5.0 =
            // 65 percent, so the two columns agree.
            sqlite3_bind_double(st, 4, (i % 21) * 5.0);
            sqlite3_bind_int(st, 5, 2 + i % 4);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        // Attempt by attempt, as the testing stations write them.
        db = openRaw(big.answers, "WAL", "NORMAL");
        // The answers are in a database file of their own, so they need a connection and a
        // transaction separate from those of the attempts.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO otveti(oprosid, voprosid, al1, al2, al3, textotvet, itog) VALUES (?1, ?2, "
                           "?3, ?4, NULL, ?5, ?6)",
                           -1, &st, nullptr);
        for (int a = 1; a <= answeredAttempts; ++a)
            for (int q = 1; q <= answersPerAttempt; ++q) {
                sqlite3_bind_int(st, 1, a);
                // Attempts with the same last digit share their questions: attempt 7 answers 701
                // to 720, attempt 10 answers 1 to 20.
                sqlite3_bind_int(st, 2, q + (a % 10) * 100);
                sqlite3_bind_int(st, 3, q % 4);
                sqlite3_bind_int(st, 4, (q + 1) % 4);
                // Every fifth answer carries text, 4 of an attempt's 20. The NULL has to be bound
                // explicitly for the others, because a reset keeps the old bindings and answer 6
                // would otherwise repeat the text of answer 5.
                if (q % 5 == 0)
                    sqlite3_bind_text(st, 5, "ответ", -1, SQLITE_STATIC);
                else
                    sqlite3_bind_null(st, 5);
                sqlite3_bind_int(st, 6, q % 2);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Leaves the engine on the large bank, the state the reading benchmarks expect to find.
        useEngine(big);
    }

    // Points the process-wide engine at another set. The reset comes first, so that the three
    // settings after it apply to the new set. Whoever switches to a fresh set has to switch back
    // to `big` when done.
    void useEngine(const core::SystemFiles& f)
    {
        db::Engine& e = db::Engine::instance();
        e.reset();
        e.setSystemDB(f.workgroup);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(password);
    }

    // A new set with one discipline and one test, for the attempts of an insert run.
    core::SystemFiles freshSet()
    {
        // A new folder for each call, so every insert iteration starts with an empty oprosi table,
        // whatever ran before it.
        const core::SystemFiles f =
            core::createSystemFiles(dir.filePath(QStringLiteral("set%1").arg(++sets)), password);
        sqlite3* db = openRaw(f.main, "WAL", "NORMAL");
        // In the new tables both rows get id 1, which the insert benchmarks use as the scenarioid
        // of each attempt.
        sqlite3_exec(db,
                     "INSERT INTO disciplini(disciplina) VALUES ('d'); INSERT INTO scenarii(scenario, "
                     "disciplinaid) VALUES ('s', 1)",
                     nullptr, nullptr, nullptr);
        // Closed before the set is handed out: a later opening that asks for the DELETE journal
        // can leave WAL mode only when no other connection has the file open.
        sqlite3_close(db);
        return f;
    }
};

// Built on the first call, which `main` makes before it runs the benchmarks; otherwise the first
// benchmark to ask for it would include the filling of the bank.
Files& files()
{
    static Files f;
    return f;
}

// `onShare`: the set's folder is taken for a network share, so the engine keeps the files in the
// rollback journal with synchronous=FULL, as it does on NFS or SMB (measured here on a local disk).
void engineInserts(benchmark::State& state, bool onShare)
{
    for (auto _ : state) {
        // Creating the set and opening the database happen with the timer stopped, so only the
        // inserts that follow the resume are charged for their work.
        state.PauseTiming();
        const core::SystemFiles f = files().freshSet();
        files().useEngine(f);
        // Lives for the whole iteration. It is filled before the database is opened, so that the
        // folder already counts as a share at that moment, and being declared before `maindb` it
        // is destroyed after it.
        std::optional<db::fs::NetworkShareForTests> share;
        if (onShare)
            share.emplace(QFileInfo(f.main).absolutePath());
        auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(f.main);
        state.ResumeTiming();
        // No transaction is opened around the loop, and each row is a new statement text in the
        // program's own dialect, with the date as '16.09.2024'. The engine thus meets 10,000
        // separate statements, as it would in single-row use.
        for (int i = 0; i < insertCount; ++i)
            maindb->execute(QStringLiteral("insert into oprosi(polsovatelid, scenarioid, datebegin, timebegin, nvopr, "
                                           "npravil, procent, prerivan, ncomputer) values (%1, 1, '16.09.2024', "
                                           "'10:05:00', 20, %2, -1, 0, 'КЛАСС1-01')")
                                .arg(i)
                                .arg(i % 21),
                            db::option::seeChanges);
    }
    // The fresh set is finished with; the benchmarks that run later open `big` and need its
    // workgroup file in the settings again.
    files().useEngine(files().big);
}

void rawInserts(benchmark::State& state, const char* journal, const char* synchronous)
{
    for (auto _ : state) {
        state.PauseTiming();
        const core::SystemFiles f = files().freshSet();
        sqlite3* db = openRaw(f.main, journal, synchronous);
        state.ResumeTiming();
        // Each row is built as text and executed alone, so parsing and an automatic commit are
        // paid per row, as on the engine side. The dates are already in the stored form, so no
        // translation is included.
        for (int i = 0; i < insertCount; ++i) {
            const std::string sql =
                "INSERT INTO oprosi(polsovatelid, scenarioid, datebegin, timebegin, nvopr, npravil, "
                "procent, prerivan, ncomputer) VALUES (" +
                std::to_string(i) + ", 1, '2024-09-16 00:00:00', '1899-12-30 10:05:00', 20, " + std::to_string(i % 21) +
                ", -1, 0, 'КЛАСС1-01')";
            // An error marks the run as failed but does not leave the inner loop; `Reporter` later
            // drops such a run, and no ratio is printed from it.
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                state.SkipWithError(sqlite3_errmsg(db));
        }
        // Closing the last connection in WAL mode copies the log back into the database, and that
        // work is kept out of the figure. The timer has to run again before the iteration ends,
        // because the benchmark loop stops it itself.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// The name oproskol is what `engineCount` asks the recordset for, so the alias and that call
// change together.
const char* countJet = "select count(*) as oproskol from oprosi  , polsovateli  , groupi  , scenarii  "
                       " where oprosi.polsovatelid=polsovateli.polsovatelid and polsovateli.groupid=groupi.groupid "
                       "and scenarii.scenarioid=oprosi.scenarioid";
const char* countRaw = "SELECT count(*) AS oproskol FROM oprosi, polsovateli, groupi, scenarii WHERE "
                       "oprosi.polsovatelid=polsovateli.polsovatelid AND polsovateli.groupid=groupi.groupid AND "
                       "scenarii.scenarioid=oprosi.scenarioid";

void engineCount(benchmark::State& state)
{
    // Opened once outside the loop, so each iteration pays for the statement alone and not for
    // opening the file.
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files().big.main, false, true);
    for (auto _ : state) {
        auto rs = maindb->openRecordset(QString::fromUtf8(countJet), db::RecordsetType::Snapshot);
        // Reading the value makes sure the count was really computed, and comparing it with the
        // 200,000 attempts catches a join that lost or doubled rows.
        if (rs->value(QStringLiteral("oproskol")).toLong() != attemptCount)
            state.SkipWithError("wrong count");
    }
}

void rawCount(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(files().big.main).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepared in every iteration, to stand against `openRecordset`, which is also called anew
        // each time.
        sqlite3_prepare_v2(db, countRaw, -1, &st, nullptr);
        sqlite3_step(st);
        if (sqlite3_column_int(st, 0) != attemptCount)
            state.SkipWithError("wrong count");
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// Runs f as a handler of the event loop, as the program's commands run: one turn of the loop.
void inHandler(const std::function<void()>& f)
{
    // The zero timer fires once the loop turns, and `exec` returns only after the handler has quit
    // the loop. That is why the lambda may hold `f` and `loop` by reference.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        f();
        loop.quit();
    });
    loop.exec();
}

// A walk through the engine reading every field of every row, in a handler of the event loop
// or plainly (as tools and tests run).
void engineWalkOf(benchmark::State& state, const QString& path, const QString& sql, db::RecordsetType type,
                  qint64 expectedRows, bool eventLoop)
{
    auto database = db::Engine::instance().defaultWorkspace().openDatabase(path, false, true);
    // Opening the recordset is part of the walk, so each iteration covers running the statement as
    // well as reading its rows. The database itself is opened once, above.
    auto walk = [&] {
        auto rs = database->openRecordset(sql, type);
        const int n = rs->fieldCount();
        qint64 rows = 0;
        while (!rs->eof()) {
            // `DoNotOptimize` keeps the compiler from dropping a value that nothing else uses.
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(rs->value(i));
            rs->moveNext();
            ++rows;
        }
        // A wrong number of rows fails the run, so a walk that ended early cannot show up as a
        // fast one.
        if (rows != expectedRows)
            state.SkipWithError("wrong row count");
    };
    for (auto _ : state) {
        if (eventLoop)
            inHandler(walk);
        else
            walk();
    }
}

// The same walk with raw SQLite, every column into the program's own types: numbers as
// numbers, text and dates as strings.
void rawWalkOf(benchmark::State& state, const QString& path, const QByteArray& sql, size_t expectedRows)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Only the member that matches `type` is filled; a NULL leaves the others at their initial
    // values.
    struct Cell {
        int type;
        sqlite3_int64 i;
        double d;
        std::string s;
    };
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        // All rows are kept until the statement is finished, so the raw time includes storing
        // 100,000 or 20,000 rows and copying their strings, not just stepping.
        std::vector<std::vector<Cell>> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<Cell> r(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                Cell& c = r[static_cast<size_t>(i)];
                // The type is asked before the value is read, because SQLite leaves it undefined
                // once a reading call has converted the value.
                c.type = sqlite3_column_type(st, i);
                if (c.type == SQLITE_INTEGER)
                    c.i = sqlite3_column_int64(st, i);
                else if (c.type == SQLITE_FLOAT)
                    c.d = sqlite3_column_double(st, i);
                else if (c.type == SQLITE_TEXT)
                    c.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                               static_cast<size_t>(sqlite3_column_bytes(st, i)));
            }
            rows.push_back(std::move(r));
        }
        // The statement can go before the cells are used, as the strings were copied out of
        // SQLite's own buffers.
        sqlite3_finalize(st);
        for (const auto& r : rows)
            for (const Cell& c : r)
                benchmark::DoNotOptimize(c);
        if (rows.size() != expectedRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
}

void engineWalk(benchmark::State& state)
{
    // Attempts were inserted into an empty table, so their ids start at 1 and the condition
    // selects the first 100,000 of the 200,000.
    engineWalkOf(state, files().big.main,
                 QStringLiteral("select * from oprosi where oprosi.oprosid<=%1").arg(walkCount),
                 db::RecordsetType::Snapshot, walkCount, false);
}

void rawWalk(benchmark::State& state)
{
    rawWalkOf(state, files().big.main, "SELECT * FROM oprosi WHERE oprosi.oprosid<=" + QByteArray::number(walkCount),
              walkCount);
}

// The answers of every hundredth attempt, as the import, export and access windows select them.
QString answersIds()
{
    // Gives 1, 101, 201 and so on up to 1 + 999 * 100 = 99,901. All of them lie within the
    // answered attempts, so each contributes its full 20 answers.
    QStringList ids;
    for (int i = 0; i < walkedAttempts; ++i)
        ids << QString::number(1 + i * (answeredAttempts / walkedAttempts));
    return ids.join(QStringLiteral(" , "));
}

// 1,000 * 20 = 20,000 rows, the number both the engine and the raw walk are checked against.
constexpr int answersWalked = walkedAttempts * answersPerAttempt;

// Registered three times below: a dynaset with and without the event loop, and a snapshot with it.
void engineAnswersWalk(benchmark::State& state, db::RecordsetType type, bool eventLoop)
{
    engineWalkOf(state, files().big.answers,
                 QStringLiteral("select * from otveti where otveti.oprosid in (%1)").arg(answersIds()), type,
                 answersWalked, eventLoop);
}

// The statement as one would write it for SQLite.
void rawAnswersWalk(benchmark::State& state)
{
    rawWalkOf(state, files().big.answers,
              "SELECT * FROM otveti WHERE otveti.oprosid IN (" + answersIds().toUtf8() + ")", answersWalked);
}

// Statement texts of the program, with their spacing.
const QStringList& texts()
{
    // The benchmark's name and the line that prints its result both say 8 statements, so a text
    // added or removed here means changing that name in each place. The time per statement follows
    // the list's own size.
    static const QStringList t{
        QStringLiteral("select disciplini.disciplinaid, disciplini.disciplina from disciplini   order by "
                       "disciplini.disciplina"),
        QStringLiteral("select groupi.groupname, polsovateli.family, polsovateli.name, polsovateli.otche, "
                       "scenarii.scenario, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, oprosi.timeend, "
                       "oprosi.nvopr, oprosi.npravil, oprosi.procent, oprosi.ocenka, oprosi.zachet, oprosi.scentipcon, "
                       "prertext.text, scenarii.msgzagolovok1, scenarii.msgzagolovok2, scenarii.msgzagolovok3, "
                       "scenarii.msgzagolovok4, scenarii.msgzagolovok5 from oprosi  , polsovateli  , groupi  ,  "
                       "prertext  , disciplini , scenarii  where disciplini.disciplinaid=scenarii.disciplinaid and "
                       "oprosi.polsovatelid=polsovateli.polsovatelid and polsovateli.groupid=groupi.groupid and "
                       "prertext.prerivan=oprosi.prerivan and scenarii.scenarioid=oprosi.scenarioid and "
                       "(groupi.groupname='ИВТ-11' or groupi.groupname='ИВТ-12') order by groupi.groupname, "
                       "polsovateli.family, oprosi.datebegin desc, oprosi.timebegin"),
        QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) "
                       "values(12 , 40 ,7 , 1 , 1 ,-3)"),
        QStringLiteral("update prava_scen set date1='12/12/97 0:00:00' ,date2='12/12/97 0:00:00' where "
                       "scenarioid=3 and groupid=2"),
        QStringLiteral("delete vopr_alotveti.*  from vopr_alotveti  where vopr_alotveti.voprosid in (1 , 2 , 3 )"),
        QStringLiteral("select min (sootvetid) as soot from  sootveti  "),
        QStringLiteral("select count(*) from vopr_alotveti where vopr_alotveti.pravilnost=1 and "
                       "vopr_alotveti.voprosid=7 union all select count(*) from vopr_alotveti where "
                       "vopr_alotveti.voprosid=7"),
        QStringLiteral(
            "select  polsovateli.family, polsovateli.name, polsovateli.otche,  (select "
            "count(voprosi.voprosid)  from voprosi  where voprosi.pometka=True and "
            "voprosi.scenarioid=oprosi.scenarioid)  as vopros , oprosi.ncomputer, oprosi.oprosid from  "
            "polsovateli  , oprosi  where oprosi.prerivan=0 and polsovateli.polsovatelid=oprosi.polsovatelid "
            "order by polsovateli.family"),
    };
    return t;
}

void translation(benchmark::State& state)
{
    // The translator as each statement meets it the first time (the engine keeps translations).
    db::Connection::Options o;
    o.readOnly = true;
    o.user = core::ownerAccount;
    auto c = db::Connection::open(files().big.main, o);
    // Called before the timing starts, so that whatever reading the table list costs is not
    // charged to the first translation.
    c->tables();
    // Calls the translator directly, so one iteration translates each of the texts once and runs
    // none of them.
    for (auto _ : state)
        for (const QString& t : texts())
            benchmark::DoNotOptimize(db::jetsql::translate(t, *c));
    // Counts single statements, so the items per second in the table refer to one translation and
    // not to a pass over the list.
    state.SetItemsProcessed(state.iterations() * texts().size());
}

// Remembers the times to print the ratios after the usual table.
class Reporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The base class prints its usual table; without this call the override would replace it.
        ConsoleReporter::ReportRuns(runs);
        // Keeps plain runs only: aggregate rows such as means are left out, and so are failed
        // runs, whose missing name then suppresses their ratio.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                // Without the "/iterations:1" that a fixed count appends to the name.
                const std::string name = r.benchmark_name();
                // "inserts/raw WAL FULL/iterations:1" is stored as "inserts/raw WAL FULL"; a name
                // without the suffix stays whole, because `find` then returns npos. The time is
                // per iteration and in the benchmark's own unit, so 2,500 ms becomes 2.5 s. When a
                // benchmark is repeated, the last run overwrites the earlier ones.
                seconds[name.substr(0, name.find("/iterations:"))] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
    }
    // Seconds per iteration under the benchmark's name, the only thing `main` uses for its
    // summary.
    std::map<std::string, double> seconds;
};

} // namespace

// One iteration already holds 10,000 inserts and needs a new set of files, so the count is fixed
// at one instead of letting the library raise it.
BENCHMARK_CAPTURE(engineInserts, wal, false)
    ->Name("inserts/engine WAL NORMAL")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineInserts, share, true)
    ->Name("inserts/engine rollback journal FULL (share)")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawInserts, wal_normal, "WAL", "NORMAL")
    ->Name("inserts/raw WAL NORMAL")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawInserts, wal_full, "WAL", "FULL")
    ->Name("inserts/raw WAL FULL")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The raw counterpart of the engine on a share: the same rollback journal and the same synchronous
// level.
BENCHMARK_CAPTURE(rawInserts, delete_full, "DELETE", "FULL")
    ->Name("inserts/raw rollback journal FULL")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawInserts, delete_normal, "DELETE", "NORMAL")
    ->Name("inserts/raw rollback journal NORMAL")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// From here on no iteration count is given, so the library repeats each benchmark until its time
// is steady enough.
BENCHMARK(engineCount)->Name("count join/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(rawCount)->Name("count join/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(engineWalk)->Name("walk/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(rawWalk)->Name("walk/raw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineAnswersWalk, dynaset, db::RecordsetType::Dynaset, true)
    ->Name("answers walk/engine dynaset")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineAnswersWalk, dynaset_plain, db::RecordsetType::Dynaset, false)
    ->Name("answers walk/engine dynaset, no event loop")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineAnswersWalk, snapshot, db::RecordsetType::Snapshot, true)
    ->Name("answers walk/engine snapshot")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(rawAnswersWalk)->Name("answers walk/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(translation)->Name("translate/8 statements")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Has to exist before the walks that run in an event loop, since Qt's timers and loops need an
    // application object.
    QCoreApplication app(argc, argv);
    // Takes the library's own flags, such as a filter, out of the arguments; a filtered run leaves
    // some names without a time, which the summary allows for.
    benchmark::Initialize(&argc, argv);
    files(); // the data first, outside every measurement
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    auto ratio = [&](const char* what, const std::string& a, const std::string& b, const char* target) {
        // Prints nothing unless both benchmarks left a time. `count` is asked first because
        // indexing the map with an unknown name would add it with the value 0. With 2.6 s against
        // 2.0 s the line shows 1.30x.
        if (s.count(a) && s.count(b) && s[b] > 0)
            std::printf("%-44s %6.2fx   (%s)\n", what, s[a] / s[b], target);
    };
    std::printf("\nRatios, engine against raw SQLite:\n");
    // The targets are only printed beside the figures; missing one does not change the exit code.
    ratio("count(*) over the four-table join", "count join/engine", "count join/raw", "target 1.3x");
    ratio("snapshot walk of 100,000 rows", "walk/engine", "walk/raw", "target 1.3x");
    ratio("dynaset walk of 20,000 answers", "answers walk/engine dynaset", "answers walk/raw", "target 1.3x");
    ratio("  the same, no event loop", "answers walk/engine dynaset, no event loop", "answers walk/raw",
          "a look at the file per row");
    ratio("snapshot walk of 20,000 answers", "answers walk/engine snapshot", "answers walk/raw", "target 1.3x");
    ratio("10,000 inserts, WAL NORMAL", "inserts/engine WAL NORMAL", "inserts/raw WAL NORMAL", "engine against raw");
    ratio("10,000 inserts, on a share", "inserts/engine rollback journal FULL (share)",
          "inserts/raw rollback journal FULL", "engine against raw");
    std::printf("\nJournal modes, raw SQLite, 10,000 single-row inserts:\n");
    // The time covers all 10,000 inserts: 2.5 s prints as 2500.0 ms and 0.250 ms per insert.
    for (const char* n : {"inserts/raw WAL NORMAL", "inserts/raw WAL FULL", "inserts/raw rollback journal NORMAL",
                          "inserts/raw rollback journal FULL"})
        if (s.count(n))
            std::printf("%-44s %9.1f ms  (%.3f ms per insert)\n", n, s[n] * 1e3, s[n] * 1e3 / insertCount);
    if (s.count("inserts/engine WAL NORMAL"))
        std::printf("%-44s %9.1f ms  (target under 2000 ms)\n", "engine, 10,000 inserts",
                    s["inserts/engine WAL NORMAL"] * 1e3);
    // The stored time is for one pass over the whole list, so it is divided by the number of
    // texts: 160 us for 8 statements prints as 20.00 us.
    if (s.count("translate/8 statements"))
        std::printf("%-44s %9.2f us  (target under 20 us)\n", "translation per statement",
                    s["translate/8 statements"] * 1e6 / texts().size());
    return 0;
}
