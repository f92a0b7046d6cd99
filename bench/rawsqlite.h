#pragma once

// What the plain-timing benchmarks share: raw SQLite beside the engine, and the fastest of a few
// rounds of a piece of work.

#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace benchsupport
{

inline void exec(sqlite3* db, const std::string& sql)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), msg ? msg : "?");
        std::exit(1);
    }
}

inline sqlite3* openRaw(const QString& path, bool readOnly)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                    nullptr);
    sqlite3_busy_timeout(db, 250);
    return db;
}

// Seconds of the fastest of `rounds` runs.
inline double fastest(int rounds, const std::function<void()>& work)
{
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

} // namespace benchsupport
