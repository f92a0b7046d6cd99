#pragma once

// The database engine: databases are SQLite files reached through an interface shaped like the
// data access objects that the rest of the program was written against. Statement texts are
// given in the Jet dialect and translated; sqlite3.h is never needed outside this folder.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;

namespace db
{

// Error numbers the program relies on.
namespace err
{
constexpr int noCurrentRecord = 3021;     // moving past the ends, or reading with no current row
constexpr int databaseExists = 3204;      // CreateDatabase on an existing file
constexpr int notValidAccount = 3029;     // wrong account or password in the workgroup file
constexpr int readOnlyDatabase = 3027;    // write through a database opened read-only
constexpr int fileInUse = 3356;           // an exclusive open of a file that somebody holds open
constexpr int syntaxError = 3000;         // a statement the engine cannot take
constexpr int tooManyTransactions = 3003; // beginTrans inside a transaction
constexpr int noTransaction = 3034;       // commitTrans or rollback without beginTrans
} // namespace err

// Texts compared as the engine's orderings compare them (the Russian sort order, letter case
// ignored): <0, 0 or >0. For ordering in memory what a statement would order the same way.
int compareText(const QString& a, const QString& b);

struct ErrorInfo {
    int number = 0;
    QString description;
    QString source;
};

// Every engine failure is raised as this; the engine also keeps it as the first entry of its
// error collection (Engine::errors()).
class Error : public std::runtime_error
{
  public:
    Error(int number, const QString& description, const QString& source = QStringLiteral("Ruvidadi.Database"));
    const ErrorInfo& info() const { return info_; }
    int number() const { return info_.number; }
    const QString& description() const { return info_.description; }
    const QString& source() const { return info_.source; }

  private:
    ErrorInfo info_;
};

// ForwardOnly: one pass over the result, row after row as SQLite steps it, nothing of it kept, for
// results too large to copy (the answers of a million attempts). Its rows come in the order the
// statement asks for; a statement that asks for none gives them in the order its plan reads them,
// not in key order. It moves only forward (moveNext), counts the rows reached so far as its
// recordCount, and is read-only.
enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };

namespace option
{
constexpr int seeChanges = 512;
}

class Connection; // private to the engine

// A record set over the result of a statement. Snapshot: a static copy. Dynaset: keyed; values
// are re-read, and the rows may be edited, added and deleted.
class Recordset
{
  public:
    Recordset(std::shared_ptr<Connection> connection, const QString& jetSql, RecordsetType type);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);
    int recordCount() const;
    int absolutePosition() const; // 0-based; -1 with no current row
    void setAbsolutePosition(int position);
    QByteArray bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    void requery();
    // Whether the file has taken a change since the rows were read: a commit of another program,
    // of another connection of this one, or through this set's own database.
    bool changedSinceRead() const;

    int fieldCount() const;
    QString fieldName(int ordinal) const;
    FieldType fieldType(int ordinal) const;
    int fieldIndex(const QString& name) const; // -1 when the set has no such field
    Value value(int ordinal) const;
    Value value(const QString& name) const; // unqualified name; "prertext.text" is read as "text"
    Value operator[](const QString& name) const { return value(name); }
    // Rows from the current one on, at most `rows`, as rows of values; moves past them.
    std::vector<std::vector<Value>> getRows(int rows);

    // Editing (dynasets only).
    bool updatable() const;
    void edit();
    void addNew();
    void setValue(int ordinal, const Value& v);
    void setValue(const QString& name, const Value& v);
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void close();

    struct Impl;

  private:
    std::unique_ptr<Impl> d;
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Long;
    int size = 0;
    bool allowZeroLength = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    FieldDef& createField(const QString& fieldName, FieldType type, int size = 0)
    {
        fields.push_back(FieldDef{fieldName, type, size, false});
        return fields.back();
    }
};

class Database
{
  public:
    explicit Database(std::shared_ptr<Connection> connection);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString name() const; // the path it was opened with
    bool isOpen() const;
    bool readOnly() const;
    void execute(const QString& jetSql, int options = 0);
    int recordsAffected() const;

    // A transaction on this database's file: what runs through it (statements, record set
    // updates) between beginTrans and commitTrans becomes visible to others at the commit, all at
    // once, and rollback (or closing the database first) takes all of it back. The write lock is
    // taken at the begin, so nothing read inside can be overtaken by another writer. One level
    // only: a second beginTrans raises 3003; commitTrans or rollback without one raises 3034.
    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const;

    // A read in several statements as one moment of the file: what is read through this database
    // between beginRead and endRead shows the file as it stood at the first read, whatever other
    // programs commit meanwhile. No write lock is taken; on a file with a rollback journal
    // (a network share) the read holds other programs' commits off until endRead, as one long
    // statement would, so it is kept to one command. Not inside a transaction (3003); endRead
    // without a read ends nothing.
    void beginRead();
    void endRead() noexcept;

    // For a file the user carries to another computer (an exported test): its changes go back into
    // the one file with a rollback journal, so that closing it, and opening it read-only later,
    // leaves no log or index file beside it. Takes effect when no other connection holds the file;
    // a read-write open switches it back to the write-ahead log.
    void useSingleFile();

    std::unique_ptr<Recordset> openRecordset(const QString& jetSql, RecordsetType type = RecordsetType::Dynaset,
                                             int options = 0);

    QStringList tableDefs() const; // names as created, in creation order
    std::vector<FieldDef> fields(const QString& table) const;
    TableDef createTableDef(const QString& table) const { return TableDef{table, {}}; }
    void appendTableDef(const TableDef& def);  // creates the table
    void deleteTableDef(const QString& table); // drops it with its rows

    void close();

  private:
    std::shared_ptr<Connection> c_;
    int affected_ = 0;
    bool reading_ = false;
};

// beginRead/endRead of one database for a scope.
class ReadTogether
{
  public:
    explicit ReadTogether(Database& db) : db_(db) { db_.beginRead(); }
    ~ReadTogether() { db_.endRead(); }
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

  private:
    Database& db_;
};

// Databases are opened on a workspace, under its account. The engine's default workspace is
// shared by every window; a command that must not disturb the windows' databases takes one of
// its own (Engine::commandWorkspace).
class Workspace
{
  public:
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::unique_ptr<Database> openDatabase(const QString& path, bool exclusive = false, bool readOnly = false);
    // Closes the databases opened through this workspace and no other; a closed workspace opens
    // nothing more (3420).
    void close();
    bool isOpen() const { return open_; }

  private:
    friend class Engine;
    explicit Workspace(bool commandOwned) : commandOwned_(commandOwned) {}
    bool open_ = true;
    bool commandOwned_ = false; // closed when it goes, unlike the default workspace
    QString systemDB_, user_, password_;
    std::vector<std::weak_ptr<Connection>> connections_; // closed with the workspace
};

// While one stands, long work of the engine on this thread (the rows of a snapshot read one by
// one, a statement that runs long, such as the deletion of many attempts) calls `pause` whenever
// `interval` has passed since it began or since the last pause ended, so that the caller's
// windows go on painting through one call that reads a million rows. The work goes on after the
// pause where it stood, on the same connection: the pause must not run statements on it, close
// its databases or throw. The innermost one stands; what a pause itself runs does not pause.
class PauseEvery
{
  public:
    PauseEvery(std::function<void()> pause, std::chrono::milliseconds interval);
    ~PauseEvery();
    PauseEvery(const PauseEvery&) = delete;
    PauseEvery& operator=(const PauseEvery&) = delete;

    // Whether a pause runs on this thread now, called from inside the engine's work.
    static bool pausing();
    // Long work over what the engine read, outside it (a printout or a copy of a million rows),
    // lets the standing pause run here too, on the same terms; cheap when none stands.
    static void reached() noexcept;

  private:
    friend struct PausePoint;
    std::function<void()> pause_;
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point last_;
    PauseEvery* outer_ = nullptr;
};

class Engine
{
  public:
    static Engine& instance();

    // Made once before any workspace is used.
    void setSystemDB(const QString& workgroupFile);
    void setDefaultUser(const QString& user);
    void setDefaultPassword(const QString& password);
    QString systemDB() const;
    QString defaultUser() const;

    // Created lazily with the settings above, and again after it was closed.
    Workspace& defaultWorkspace();
    // A workspace for the time of one command, with the settings above as they stand: its close,
    // or its end, releases only the databases opened through it, so a window's databases on
    // the default workspace stay open for the commands that follow; closing the default
    // workspace leaves it alone.
    std::unique_ptr<Workspace> commandWorkspace();

    // Who besides the owner may use a new file: the group, through which a lab shares the system's
    // files with its testing stations, or nobody (a file that carries answer keys away). The file
    // gets exactly these rights, whatever the umask.
    enum class FileAccess { OwnerAndGroup, OwnerOnly };
    std::unique_ptr<Database> createDatabase(const QString& path, const QString& locale,
                                             FileAccess access = FileAccess::OwnerAndGroup);
    // Removes a database file together with the log, index and journal files SQLite keeps beside it.
    static void removeDatabaseFile(const QString& path);

    // Compaction works under SQLite's own locks, never on a file taken out of others' hands:
    // testing stations may hold the source open and write into it throughout.
    // A copy of `source` into the new file `destination` (refused with 3204 when it exists) as one
    // read transaction sees it, with the source's mode, owner and group from before its first
    // byte, on the disk when this returns.
    void copyDatabase(const QString& source, const QString& destination);
    // Rebuilds the file at `path` in place, giving back the room of deleted rows, as one write
    // transaction through the file's journal or write-ahead log; the file keeps its inode, mode
    // and journal mode. A file without free pages is left untouched (false).
    bool compactInPlace(const QString& path);

    // Most recent failure first; empty until the first failure.
    const std::vector<ErrorInfo>& errors() const;
    void recordError(const ErrorInfo& e);

    // Forget settings, verified logins and errors (tests start from a clean engine).
    void reset();

    ~Engine();

  private:
    friend class Workspace;
    friend struct EngineInternals;
    Engine();
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace db
