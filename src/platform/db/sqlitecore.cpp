/*
 * Runs SQL on a SQLite connection, waits out lock conflicts, and offers small helpers for text,
 * identifiers and database files. A Statement is prepared in its constructor, stepped row by row
 * and finalized in its destructor; exec and queryInt wrap that cycle for one-off SQL. Transaction
 * is built on exec and rolls back in its destructor unless commit succeeded. Lock waits share one
 * pattern: retry with growing pauses until lockPatience runs out, then report through
 * fail::fromSqlite.
 */
#include "platform/db/detail/sqlitecore.h"

#include "platform/db/detail/errors.h"

#include <QFile>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace db::lite
{

namespace
{

bool isBusy(int rc)
{
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

// Attempts count from 0: 0 to 4 sleep 1 to 5 ms, 5 to 19 sleep 10 ms, later ones 50 ms. The first
// twenty pauses add up to about 165 ms.
void backoff(int attempt)
{
    // Short at first (most locks last one statement), then up to 50 ms; never a busy spin.
    const int ms = attempt < 5 ? 1 + attempt : (attempt < 20 ? 10 : 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Statement::Statement(sqlite3* db, const QByteArray& sql, const QString& source) : db_(db)
{
    const auto deadline = std::chrono::steady_clock::now() + lockPatience;
    for (int attempt = 0;; ++attempt) {
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &s_, &tail);
        if (rc == SQLITE_OK) {
            // SQLite reports success with a null statement when the text holds nothing but
            // whitespace or comments.
            if (!s_)
                fail::raise(err::syntaxError, QStringLiteral("Пустая инструкция SQL."), source);
            // One Statement holds one instruction. "SELECT 1; " passes, while "SELECT 1; SELECT 2"
            // stops at the second S; a comment after the semicolon is refused too.
            for (; tail && *tail; ++tail) {
                if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') {
                    // The destructor does not run for an object whose constructor throws, so the
                    // handle is released here.
                    finalize();
                    fail::raise(err::syntaxError, QStringLiteral("Знаки после конца инструкции SQL."), source);
                }
            }
            return;
        }
        // Reading the schema can meet a lock too.
        if (isBusy(rc) && std::chrono::steady_clock::now() < deadline) {
            backoff(attempt);
            continue;
        }
        fail::fromSqlite(db, rc, source, QString::fromUtf8(sqlite3_db_filename(db, "main")));
    }
}

Statement::~Statement()
{
    finalize();
}

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        finalize();
        db_ = o.db_;
        s_ = o.s_;
        o.s_ = nullptr;
    }
    return *this;
}

void Statement::finalize()
{
    if (s_) {
        sqlite3_finalize(s_);
        s_ = nullptr;
    }
}

bool Statement::step(const QString& source)
{
    // The clock is read only once a lock is met: a walk of millions of rows steps far more often
    // than it waits.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (int attempt = 0;; ++attempt) {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) {
            producedRow_ = true;
            return true;
        }
        if (rc == SQLITE_DONE) {
            producedRow_ = false;
            return false;
        }
        // Outside a transaction a statement that failed on a lock has changed nothing and can be
        // run again from the start; inside one, only the caller knows what to redo.
        if (isBusy(rc) && !deadline)
            deadline = std::chrono::steady_clock::now() + lockPatience;
        // Once a row has been handed out, starting over would deliver it twice, so a later lock is
        // reported instead of retried.
        if (isBusy(rc) && !producedRow_ && sqlite3_get_autocommit(db_) &&
            std::chrono::steady_clock::now() < *deadline) {
            // A reset keeps the bindings, so the retry runs with the same parameters.
            sqlite3_reset(s_);
            backoff(attempt);
            continue;
        }
        sqlite3_reset(s_);
        producedRow_ = false;
        fail::fromSqlite(db_, rc, source, QString::fromUtf8(sqlite3_db_filename(db_, "main")));
    }
}

void Statement::reset()
{
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    producedRow_ = false;
}

void exec(sqlite3* db, const char* sql, const QString& source)
{
    Statement st(db, QByteArray(sql), source);
    while (st.step(source)) {
    }
}

qint64 queryInt(sqlite3* db, const char* sql, const QString& source)
{
    Statement st(db, QByteArray(sql), source);
    // No row and an SQL NULL both give 0, so callers cannot tell them apart from a stored 0.
    return st.step(source) ? sqlite3_column_int64(st.get(), 0) : 0;
}

Transaction::Transaction(sqlite3* db, const QString& source) : db_(db), source_(source)
{
    nested_ = !sqlite3_get_autocommit(db_);
    // IMMEDIATE takes the write lock at the start, while autocommit is still on and step can wait
    // for it. Savepoints may share a name because SQLite picks the innermost match.
    exec(db_, nested_ ? "SAVEPOINT engine_step" : "BEGIN IMMEDIATE", source_);
}

Transaction::~Transaction()
{
    if (done_)
        return;
    if (nested_) {
        sqlite3_exec(db_, "ROLLBACK TO engine_step", nullptr, nullptr, nullptr);
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE removes
        // it.
        sqlite3_exec(db_, "RELEASE engine_step", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit()
{
    if (nested_) {
        exec(db_, "RELEASE engine_step", source_);
        done_ = true;
        return;
    }
    commitOpen(db_, source_);
    // Set only after success, so a commit that throws still leads to a rollback in the destructor.
    done_ = true;
}

void Transaction::commitOpen(sqlite3* db, const QString& source)
{
    // COMMIT can meet readers holding the file in rollback-journal mode; it is safe to repeat.
    const auto deadline = std::chrono::steady_clock::now() + lockPatience;
    for (int attempt = 0;; ++attempt) {
        // Called directly rather than through exec, because step does not retry while a
        // transaction is open.
        const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return;
        if (isBusy(rc) && std::chrono::steady_clock::now() < deadline) {
            backoff(attempt);
            continue;
        }
        fail::fromSqlite(db, rc, source);
    }
}

QString columnText(sqlite3_stmt* s, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // The byte count is read after the text call, which may convert the value to UTF-8. SQL NULL
    // becomes a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(s, i)) : QString();
}

QByteArray quoteIdentifier(const QString& name)
{
    QByteArray q = name.toUtf8();
    // Doubling keeps an inner quote part of the name: a"b becomes "a""b".
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

bool otherProcessHoldsWal(const QString& path)
{
    const QByteArray shm = QFile::encodeName(path + QStringLiteral("-shm"));
    const int fd = ::open(shm.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl {
    };
    // A write-lock probe conflicts with shared and exclusive locks alike. F_GETLK acquires nothing
    // and does not report this process's own locks.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 128; // the DMS byte of the wal-index, after the eight WAL locks at 120..127
    fl.l_len = 1;
    const int rc = ::fcntl(fd, F_GETLK, &fl);
    ::close(fd);
    // With no conflict, the kernel sets l_type to F_UNLCK.
    return rc == 0 && fl.l_type != F_UNLCK;
}

FileId fileId(const QString& path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Device and inode together identify a file, so paths that differ through links compare equal.
    return FileId{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

} // namespace db::lite
