#pragma once

// What the benchmarks of the result windows share in the banks they make with raw SQLite, and
// around them: the engine opening them as the owner, the banks kept on request, the memory a step
// takes.

#include "core/systemfiles.h"
#include "platform/db/detail/connection.h"
#include "platform/db/detail/jetsql.h"
#include "platform/db/engine.h"
#include "rawsqlite.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <string>

namespace benchsupport
{

// The engine opens the banks of `files` as the owner account.
inline void useAsOwner(const core::SystemFiles& files, const QString& password)
{
    db::Engine& e = db::Engine::instance();
    e.setSystemDB(files.workgroup);
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(password);
}

// The SQLite text the engine runs for a statement, for the raw side to run the same.
inline std::string translated(const QString& path, const QString& jet)
{
    db::Connection::Options o;
    o.readOnly = true;
    o.user = core::ownerAccount;
    auto c = db::Connection::open(path, o);
    return c->translate(jet).sql.toStdString();
}

// A raw read-only connection with the functions the translated statements call.
inline sqlite3* openRawWithFunctions(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::jetsql::registerFunctions(db);
    return db;
}

struct RowsRead {
    long rows = 0, bytes = 0;
};

// Every row of the statement stepped raw, every column read as text.
inline RowsRead readEveryRow(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    RowsRead r;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++r.rows;
        for (int c = 0; c < n; ++c)
            r.bytes += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
    }
    sqlite3_finalize(st);
    return r;
}

// RUVIDADI_BENCH_KEEP=1 leaves the banks behind, to look at their query plans.
inline void keepBanksWhenAsked(QTemporaryDir& dir)
{
    if (qEnvironmentVariableIsSet("RUVIDADI_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("Banks kept in %s\n", qPrintable(dir.path()));
    }
}

// What the program's heap holds in use: unlike the resident set, it falls when memory is given
// back to the allocator, so the growth with a window open is the window's own.
inline double heapInUseMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The four status texts of an attempt.
inline void addStatusTexts(sqlite3* db)
{
    exec(db, "INSERT INTO prertext(prerivan, text) VALUES (0, 'Тестирование не завершено'), (1, 'Тестирование "
             "завершено'), (2, 'Прервано по времени'), (3, 'Прервано преподавателем')");
}

// 5 disciplines of 10 tests, each with two rating level names.
inline void addFiftyTests(sqlite3* db)
{
    for (int d = 1; d <= 5; ++d)
        exec(db, "INSERT INTO disciplini(disciplina) VALUES ('Дисциплина " + std::to_string(d) + "')");
    for (int s = 1; s <= 50; ++s)
        exec(db, "INSERT INTO scenarii(scenario, disciplinaid, tipcon, msgzagolovok1, msgzagolovok2) VALUES ('Тест " +
                     std::to_string(s) + "', " + std::to_string(1 + (s - 1) / 10) + ", 0, 'низкий', 'средний')");
}

// The start and end texts of an attempt begun `minute` minutes after midnight, 25.5 minutes long.
struct AttemptTimes {
    char start[32], end[32];
    explicit AttemptTimes(int minute)
    {
        std::snprintf(start, sizeof start, "1899-12-30 %02d:%02d:00", minute / 60, minute % 60);
        std::snprintf(end, sizeof end, "1899-12-30 %02d:%02d:30", (minute + 25) / 60 % 24, (minute + 25) % 60);
    }
};

// `attempts` attempts of the 50 tests of addFiftyTests() by `examinees` examinees, over 120 days
// of 2024 and 600 start minutes: attempt i on day (i * dayStep) % 120, by examinee
// 1 + (i * examineeStep) % examinees; the steps scatter the days and examinees over the file.
inline void addAttempts(sqlite3* db, int attempts, int examinees, int dayStep, int examineeStep)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO oprosi(polsovatelid, scenarioid, datebegin, timebegin, timeend, nvopr, npravil, "
                       "procent, ocenka, zachet, scentipcon, prerivan, ncomputer) VALUES (?1, ?2, ?3, ?4, ?5, 20, ?6, "
                       "?7, ?8, 'зачет', ?9, ?10, 'КЛАСС1-01')",
                       -1, &st, nullptr);
    char day[32];
    for (int i = 1; i <= attempts; ++i) {
        const int d = (i * dayStep) % 120;
        std::snprintf(day, sizeof day, "2024-%02d-%02d 00:00:00", 1 + d / 28, 1 + d % 28);
        const AttemptTimes t(8 * 60 + (i * 7) % 600);
        // In 64 bits: i * 7919 passes 2^31 from the 271,000th attempt on, and a wrapped product
        // gave ids no examinee has, so the join dropped almost half of a million-attempt bank.
        sqlite3_bind_int(st, 1, 1 + int(std::int64_t(i) * examineeStep % examinees));
        sqlite3_bind_int(st, 2, 1 + i % 50);
        sqlite3_bind_text(st, 3, day, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, t.start, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, t.end, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 6, i % 21);
        sqlite3_bind_double(st, 7, (i % 21) * 100.0 / 20);
        sqlite3_bind_int(st, 8, 2 + i % 4);
        sqlite3_bind_int(st, 9, i % 5);
        sqlite3_bind_int(st, 10, i % 4);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

} // namespace benchsupport
