/*
 * Builds a large synthetic test bank once per size, keeps it in a temporary folder and reopens it
 * on later calls. largeBank looks for a marker file; without it the folder is wiped and created
 * again, makeMain fills the main database, makeAnswers the answer database, and the marker comes
 * last. Both databases are linked only by attempt and question numbers counted from 1, so the two
 * loops must cover the same ranges. Values come from modular arithmetic on the loop counter, so a
 * given size yields the same rows each time.
 */
#include "largebank.h"

#include "benchbank.h"
#include "platform/db/engine.h"
#include "rawsqlite.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <string>

namespace benchsupport
{

namespace
{

// Examinees of a class start together, so the answers of some 25 attempts lie interleaved in the
// file, question by question, as the stations write them.
constexpr int classSize = 25;

void makeMain(const core::SystemFiles& f, int attempts)
{
    sqlite3* m = openRaw(f.main, false);
    exec(m, "PRAGMA synchronous=OFF");
    exec(m, "BEGIN");
    // Later inserts refer to discipline 1 and scenario 1 as literals, which relies on these being
    // the first rows of their tables.
    exec(m, "INSERT INTO disciplini(disciplina) VALUES ('Физика')");
    exec(m, "INSERT INTO scenarii(scenario, disciplinaid, tipcon, msgzagolovok1, msgzagolovok2) VALUES ('Механика', "
            "1, 0, 'низкий', 'средний')");
    addStatusTexts(m);
    for (int g = 1; g <= LargeBank::groups; ++g)
        exec(m, "INSERT INTO groupi(groupname) VALUES ('Группа " + std::to_string(g) + "')");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m,
                       "INSERT INTO polsovateli(groupid, family, name, otche, parol) VALUES (?1, ?2, 'Имя', "
                       "'Отчество', 'x')",
                       -1, &st, nullptr);
    for (int u = 1; u <= LargeBank::examinees; ++u) {
        // 7919 shares no factor with 10000, so the names are all different but out of id order:
        // examinee 1 gets 7919, examinee 2 gets 5838.
        const std::string family = "Фамилия " + std::to_string((u * 7919) % LargeBank::examinees);
        sqlite3_bind_int(st, 1, 1 + u % LargeBank::groups);
        sqlite3_bind_text(st, 2, family.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        // A reset statement can run again with new values bound.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // Question numbers in another order than the ids.
    for (int q = 1; q <= LargeBank::questions; ++q)
        exec(m, "INSERT INTO voprosi(vopros, tipotvet, heightvopr, numvopr, pometka, scenarioid, tipvopros) VALUES "
                "('Вопрос " +
                    std::to_string(q) + "', 1, 1, " + std::to_string((q * 7) % LargeBank::questions + 1) +
                    ", 0, 1, 0)");
    sqlite3_prepare_v2(m,
                       "INSERT INTO oprosi(polsovatelid, scenarioid, datebegin, timebegin, timeend, nvopr, npravil, "
                       "procent, ocenka, zachet, scentipcon, prerivan, ncomputer) VALUES (?1, 1, ?2, ?3, ?4, 20, ?5, "
                       "?6, ?7, 'зачет', 0, 1, 'КЛАСС1-01')",
                       -1, &st, nullptr);
    char day[32];
    for (int i = 1; i <= attempts; ++i) {
        const int d = (i / 500) % 3000; // some 500 attempts a day, over years
        // Months have 28 days and years 336, so every date exists in the calendar. Attempt
        // 1,000,000 has d = 2000 and falls on 2021-12-13.
        const int year = 2016 + d / 336, month = 1 + d % 336 / 28, dom = 1 + d % 28;
        std::snprintf(day, sizeof day, "%04d-%02d-%02d 00:00:00", year, month, dom);
        // Integer division gives neighbouring attempts one start: 25 to 49 all get 480 + 7 = 487.
        // The value stays within 480 to 1079.
        const AttemptTimes t(8 * 60 + (i / classSize * 7) % 600);
        // Runs through 0 to 20. Attempt 1 has 13 right, which gives 65 percent and, by 2 + 13 / 6,
        // mark 4; marks range from 2 to 5.
        const int right = (i * 13) % 21;
        sqlite3_bind_int(st, 1, 1 + (i * 37) % LargeBank::examinees);
        sqlite3_bind_text(st, 2, day, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, t.start, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, t.end, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 5, right);
        sqlite3_bind_double(st, 6, right * 100.0 / 20);
        sqlite3_bind_int(st, 7, 2 + right / 6);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(m, "COMMIT");
    sqlite3_close(m);
}

void makeAnswers(const core::SystemFiles& f, int attempts)
{
    sqlite3* a = openRaw(f.answers, false);
    exec(a, "PRAGMA synchronous=OFF");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(a, "INSERT INTO otveti(oprosid, voprosid, al1, al2, itog) VALUES (?1, ?2, ?3, 0, ?4)", -1, &st,
                       nullptr);
    exec(a, "BEGIN");
    for (int first = 1; first <= attempts; first += classSize) {
        // The last class may be short: with 30 attempts the second one covers 26 to 30.
        const int last = std::min(attempts, first + classSize - 1);
        for (int q = 1; q <= LargeBank::questions; ++q)
            for (int i = first; i <= last; ++i) {
                // Mostly right, some wrong, some half right (2), now and then left empty.
                const int r = (i * 7 + q * 3) % 10;
                // Bindings survive a reset, so all four are set on every pass, the empty result as
                // an explicit NULL. Attempt 1 has r = 0 on question 1 (right) and r = 9 on
                // question 4 (NULL).
                sqlite3_bind_int(st, 1, i);
                sqlite3_bind_int(st, 2, q);
                sqlite3_bind_int(st, 3, 1 + (i + q) % 4);
                if (r == 9)
                    sqlite3_bind_null(st, 4);
                else
                    sqlite3_bind_int(st, 4, r < 6 ? 1 : r < 8 ? 0 : 2);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        if (first / classSize % 40000 == 39999) { // a commit every million answers
            exec(a, "COMMIT");
            // A transaction must be open again here, because the COMMIT after the loop would
            // otherwise fail and exec would end the program.
            exec(a, "BEGIN");
        }
    }
    exec(a, "COMMIT");
    sqlite3_finalize(st);
    sqlite3_close(a);
}

} // namespace

LargeBank largeBank(int attempts)
{
    LargeBank bank;
    bank.attempts = attempts;
    bank.password = QStringLiteral("bench-owner");
    const QString dir = QDir::temp().filePath(QStringLiteral("ruvidadi-largebank-%1").arg(attempts));
    // Only the marker's presence is checked, so a change to the formulas above reaches a kept bank
    // only after its folder is removed.
    const QString done = QDir(dir).filePath(QStringLiteral("complete"));
    if (!QFile::exists(done)) {
        const auto t0 = std::chrono::steady_clock::now();
        std::printf("Making the bank of %d attempts, %d answers, in %s ...\n", attempts,
                    attempts * LargeBank::questions, qPrintable(dir));
        std::fflush(stdout);
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        // Must precede the fillers, since openRaw opens existing files and does not create them.
        bank.files = core::createSystemFiles(dir, bank.password);
        makeMain(bank.files, attempts);
        makeAnswers(bank.files, attempts);
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
        std::printf("... made in %.0f s (kept for later runs; remove the folder to make it again)\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    } else {
        bank.files = core::systemFilesIn(dir);
    }
    useAsOwner(bank.files, bank.password);
    return bank;
}

std::vector<int> spreadAttempts(const LargeBank& bank, int count)
{
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(count));
    // A fractional step avoids drift: 3 ids out of 1,000,000 are 1, 333334 and 666667. With count
    // above attempts the step drops below 1 and ids repeat.
    const double step = double(bank.attempts) / count;
    for (int k = 0; k < count; ++k)
        ids.push_back(1 + static_cast<int>(k * step));
    return ids;
}

} // namespace benchsupport
