#pragma once

// One open database file: the SQLite connection, what it knows of the file's tables, and the
// translations of the statement texts it has been given. Private to the engine.

#include "platform/db/detail/filesystem.h"
#include "platform/db/detail/jetsql.h"
#include "platform/db/detail/schema.h"
#include "platform/db/detail/sqlitecore.h"
#include "platform/db/engine.h"

#include <QHash>
#include <map>
#include <memory>

namespace db
{

class Connection : public jetsql::Schema
{
  public:
    struct Options {
        bool exclusive = false;
        bool readOnly = false;
        QString user;                      // the account the database must belong to
        bool create = false;               // make a new, empty database of ours (the file must not exist)
        QString locale;                    // recorded with a new database
        unsigned mode = fs::groupFileMode; // the rights of a new database, exactly
    };

    // Opens and checks that the file is one of our databases owned by opts.user.
    static std::shared_ptr<Connection> open(const QString& path, const Options& opts);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const; // raises 3420 once closed
    void close();

    // jetsql::Schema
    bool hasTable(const QString& table) const override;
    QStringList columns(const QString& table) const override;
    std::optional<FieldType> columnType(const QString& table, const QString& column) const override;
    bool keepsStoredDates(const QString& table, const QString& column) const override;

    const schema::TableInfo* table(const QString& name) const;
    const std::vector<schema::TableInfo>& tables() const;
    // After DDL through this connection.
    void schemaChanged();

    // The translation of a statement text, kept for the texts met before.
    const jetsql::Translation& translate(const QString& jetSql);

    // A prepared statement owned by the connection, reset and ready to bind; finalized when the
    // connection closes, so that nothing of SQLite outlives it.
    lite::Statement& cached(const QByteArray& sql, const QString& source);

    // Changes since a moment: by this connection (cheap) or by anyone (asks the file).
    qint64 ownChanges() const;
    qint64 dataVersion();

    // What tells a record set that a row it holds may have changed: the changes through this
    // connection and the commits through the engine's other connections to the same file (both
    // counted in this process, so always current), and the file's data version for the writers
    // of other programs. Asking the file takes a read transaction with its locks, so it is asked
    // at most once per turn of the event loop, and only when `newLook` (the first look after a
    // move); while no event loop runs (tools, tests) every new look asks.
    struct Stamp {
        qint64 own = -1;
        qint64 process = -1;
        qint64 file = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp changeStamp(bool newLook);
    // The stamp with the file asked now, whatever the turn; what later looks compare with stays
    // as it was.
    Stamp currentStamp();

    // Whether this process has a connection open on the file at `path`.
    static bool openInThisProcess(const QString& path);

  private:
    Connection() = default;
    void loadSchema() const;
    void checkSchemaVersion() const;

    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    bool exclusive_ = false;
    lite::FileId id_;
    mutable std::vector<schema::TableInfo> tables_;
    mutable QHash<QString, int> tableIndex_; // lower-case name -> index into tables_
    mutable qint64 schemaVersion_ = -1;
    mutable bool schemaLoaded_ = false;
    mutable std::unique_ptr<lite::Statement> schemaVersionStmt_;
    std::unique_ptr<lite::Statement> dataVersionStmt_;
    qint64* processCommits_ = nullptr; // in the registry entry of the file, while this is open
    qint64 fileVersion_ = -1;
    quint64 fileVersionTurn_ = 0;
    QHash<QString, jetsql::Translation> translations_;
    std::map<QByteArray, std::unique_ptr<lite::Statement>> statements_;
};

} // namespace db
