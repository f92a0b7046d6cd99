// A testing station as the tests need one: another program on another computer that opens the
// main and the answers database with plain SQLite, records one attempt with its answers, closes
// both and starts again, for as long as it is told. Nothing of this system's code is used, so
// that the files are shared with a program that knows only their layout.
//
//   ruvidadi-test-station MAIN ANSWERS NAME MILLISECONDS PAUSE_MS SEED
//
// Every line it prints is one of
//   opened               both files opened and nothing read yet (only with a pause)
//   attempt ID ANSWERS   an attempt whose row and answers are all committed
//   error WHERE CODE MESSAGE
//   done ATTEMPTS BUSY   at the end: attempts committed, busy waits met
// A busy file is waited for and the statement tried again; every other failure is reported and
// the attempt given up.

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

namespace
{

long busyWaits = 0;

struct Failure {
    std::string where;
    int code;
    std::string message;
};

// Steps `s` until it is done, waiting out a busy file; the row it may produce is ignored.
void run(sqlite3* db, sqlite3_stmt* s, const char* where)
{
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
            sqlite3_reset(s);
            return;
        }
        sqlite3_reset(s);
        if ((rc & 0xff) == SQLITE_BUSY) {
            ++busyWaits;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        throw Failure{where, sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    }
}

struct Statement {
    Statement(sqlite3* db, const char* sql, const char* where) : db(db), where(where)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw Failure{where, sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
    }
    ~Statement() { sqlite3_finalize(s); }
    void exec() { run(db, s, where); }
    sqlite3* db;
    const char* where;
    sqlite3_stmt* s = nullptr;
};

void exec(sqlite3* db, const char* sql, const char* where)
{
    Statement(db, sql, where).exec();
}

struct Connection {
    explicit Connection(const char* path)
    {
        const int rc = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            throw Failure{"open", rc, db ? sqlite3_errmsg(db) : "out of memory"};
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
    }
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* db = nullptr;
};

// BEGIN IMMEDIATE takes the write lock with the busy wait, so that a statement inside the
// transaction never meets a lock it would have to give the transaction up for; COMMIT may still
// wait for readers and is tried again.
void commit(sqlite3* db, const char* where)
{
    exec(db, "COMMIT", where);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s MAIN ANSWERS NAME MILLISECONDS PAUSE_MS SEED\n", argv[0]);
        return 2;
    }
    const char* mainPath = argv[1];
    const char* answersPath = argv[2];
    const std::string name = argv[3];
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atol(argv[4]));
    const int pauseMs = std::atoi(argv[5]);
    std::mt19937 random(static_cast<unsigned>(std::atol(argv[6])));
    long attempts = 0;

    while (std::chrono::steady_clock::now() < until) {
        try {
            Connection maindb(mainPath);
            Connection answersdb(answersPath);
            // Opened, not yet read: the moment another program must not take for "nobody holds it".
            if (pauseMs > 0) {
                std::printf("opened\n");
                std::fflush(stdout);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }

            exec(maindb.db, "BEGIN IMMEDIATE", "begin attempt");
            Statement begin(maindb.db,
                            "INSERT INTO oprosi (polsovatelid, scenarioid, datebegin, timebegin, nvopr, scentipcon, "
                            "prerivan, ncomputer) VALUES (1, 1, date('now') || ' 00:00:00', "
                            "'1899-12-30 ' || time('now'), 5, 0, 0, ?1)",
                            "insert attempt");
            sqlite3_bind_text(begin.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            begin.exec();
            const sqlite3_int64 oprosid = sqlite3_last_insert_rowid(maindb.db);
            commit(maindb.db, "commit attempt");

            const int answers = 3 + static_cast<int>(random() % 5);
            int right = 0;
            exec(answersdb.db, "BEGIN IMMEDIATE", "begin answers");
            Statement answer(answersdb.db,
                             "INSERT INTO otveti (oprosid, voprosid, al1, al2, al3, al4, al5, al6, al7, al8, al9, "
                             "textotvet, itog) VALUES (?1, ?2, ?3, 0, 0, 0, 0, 0, 0, 0, 0, ?4, ?5)",
                             "insert answer");
            for (int i = 0; i < answers; ++i) {
                const int itog = static_cast<int>(random() % 2);
                right += itog;
                sqlite3_bind_int64(answer.s, 1, oprosid);
                sqlite3_bind_int(answer.s, 2, 1 + i);
                sqlite3_bind_int(answer.s, 3, 1 + static_cast<int>(random() % 4));
                const std::string text = name + " " + std::to_string(i);
                sqlite3_bind_text(answer.s, 4, text.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(answer.s, 5, itog);
                answer.exec();
            }
            commit(answersdb.db, "commit answers");

            exec(maindb.db, "BEGIN IMMEDIATE", "begin result");
            Statement end(maindb.db,
                          "UPDATE oprosi SET timeend = '1899-12-30 ' || time('now'), nvopr = ?2, npravil = ?3, "
                          "procent = ?3 * 100.0 / ?2, ocenka = 3, prerivan = 1 WHERE oprosid = ?1",
                          "record result");
            sqlite3_bind_int64(end.s, 1, oprosid);
            sqlite3_bind_int(end.s, 2, answers);
            sqlite3_bind_int(end.s, 3, right);
            end.exec();
            if (sqlite3_changes(maindb.db) != 1)
                throw Failure{"record result", 0, "the attempt row is gone"};
            commit(maindb.db, "commit result");
            ++attempts;
            std::printf("attempt %lld %d\n", static_cast<long long>(oprosid), answers);
            std::fflush(stdout);
        } catch (const Failure& f) {
            std::printf("error %s %d %s\n", f.where.c_str(), f.code, f.message.c_str());
            std::fflush(stdout);
            // An open transaction goes with its connection.
        }
    }
    std::printf("done %ld %ld\n", attempts, busyWaits);
    return 0;
}
