#pragma once

// Thin RAII over the SQLite C API, private to the engine: statements, waiting for locks, and the
// low-level facts about our files (identity markers, the lock a connection holds on a WAL file).

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>

namespace db::lite
{

// Identity markers written into the header of our files, so that a foreign file fails at open.
constexpr int databaseApplicationId = 0x52764442;  // "RvDB"
constexpr int workgroupApplicationId = 0x52765747; // "RvWG"
// The table where a database records its owner account and its format; not one of the system's.
inline constexpr const char* metaTable = "msys_engine";

// How long ordinary contention may last before it is reported. A testing station holds a write
// lock for one statement only, so this is far more than any honest wait.
constexpr std::chrono::milliseconds lockPatience{30000};
// SQLite's own wait before it hands SQLITE_BUSY back; our loop then retries the whole statement.
constexpr int busyTimeoutMs = 250;

// A prepared statement; finalized on destruction.
class Statement
{
  public:
    Statement() = default;
    // Prepares the first statement of `sql`; fails (through fail::fromSqlite) when `sql` holds
    // anything after it but blanks, or when the text cannot be prepared.
    Statement(sqlite3* db, const QByteArray& sql, const QString& source);
    ~Statement();
    Statement(Statement&& o) noexcept : db_(o.db_), s_(o.s_) { o.s_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }
    void finalize();

    // One step; SQLITE_ROW or SQLITE_DONE, anything else raised. A statement outside a
    // transaction that meets a lock before producing a row is reset and tried again until
    // lockPatience runs out.
    bool step(const QString& source);
    void reset();

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
    bool producedRow_ = false;
};

// Runs statements that produce no rows (pragmas, DDL, transaction control) with the same waiting.
void exec(sqlite3* db, const char* sql, const QString& source);
qint64 queryInt(sqlite3* db, const char* sql, const QString& source);

// A transaction that is rolled back unless committed. BEGIN IMMEDIATE takes the write lock at
// once, so nothing read inside it can be overtaken by another writer. Inside a transaction the
// caller opened (Database::beginTrans) it is a savepoint, whose commit joins the outer one and
// whose rollback takes back only its own work.
class Transaction
{
  public:
    Transaction(sqlite3* db, const QString& source);
    ~Transaction();
    void commit();
    // COMMIT of the transaction open on db, repeated while readers hold the file.
    static void commitOpen(sqlite3* db, const QString& source);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    sqlite3* db_;
    QString source_;
    bool done_ = false;
    bool nested_ = false;
};

// Pause before the next try of a statement that met a lock; grows with the attempt.
void backoff(int attempt);

QString columnText(sqlite3_stmt* s, int i);
QByteArray quoteIdentifier(const QString& name);

// Whether some other process keeps the WAL file of `path` open (every connection to a database
// in WAL mode holds a read lock on the DMS byte of its -shm file for as long as it is open).
// Must only be asked while this process has no connection to the file: closing the descriptor
// used for the question would drop locks this process holds on the -shm file.
bool otherProcessHoldsWal(const QString& path);

// Identity of a file, so that two paths of one file are known as one.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
    bool valid() const { return inode != 0; }
};
FileId fileId(const QString& path);

} // namespace db::lite
