#include "platform/db/detail/connection.h"

#include "platform/db/detail/errors.h"
#include "platform/db/detail/pause.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <map>

namespace db
{

namespace
{

// The connections of this process by file, and how many of them hold their file exclusively.
struct Holders {
    int open = 0;
    int exclusive = 0;
    qint64 commits = 0; // write transactions committed through any of them
};
using Registry = std::map<std::pair<quint64, quint64>, Holders>;

Registry& registry()
{
    // Never destroyed: a database held in some program-wide object is closed after every static
    // of this file would have gone.
    static Registry* r = new Registry;
    return *r;
}

std::pair<quint64, quint64> key(const lite::FileId& id)
{
    return {id.device, id.inode};
}

void noPermission(const QString& path)
{
    fail::raise(3033,
                QStringLiteral("Нет разрешения на использование объекта '%1'. Учетная запись не является владельцем "
                               "этой базы данных.")
                    .arg(path),
                fail::srcWorkspace);
}

// Sidecar files of a database that no longer exists belong to nobody; a new file must not
// inherit them.
void removeOrphanedSidecars(const QString& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// How long a switch of the journal waits for the file to be free: a station's write lasts a
// statement, while a station that holds the file open does not let go at all.
constexpr std::chrono::milliseconds switchPatience{1000};

QString currentJournal(sqlite3* db, const QString& src)
{
    lite::Statement mode(db, "PRAGMA journal_mode", src);
    return mode.step(src) ? lite::columnText(mode.get(), 0).toLower() : QString();
}

// Switches the file to `mode` ("wal" or "delete"); false when another connection holds it, so
// that the switch, which needs the file to itself, could not be made and the file is as it was.
bool switchJournal(sqlite3* db, const char* mode, const QString& src, const QString& path)
{
    const QByteArray sql = QByteArray("PRAGMA journal_mode = ") + mode;
    const auto deadline = std::chrono::steady_clock::now() + switchPatience;
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        QString now;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                now = lite::columnText(st, 0).toLower();
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            return now == QLatin1String(mode);
        const int primary = rc & 0xff;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            fail::fromSqlite(db, rc, src, path);
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        lite::backoff(attempt);
    }
}

// Chooses the journal by where the file lies. On a local disk: WAL with synchronous=NORMAL.
// Readers and the one writer do not wait for each other (the administration module reads while
// testing stations write), and a commit appends to the WAL without flushing the database file.
// Measured with bench/, 10,000 single-row inserts each outside a transaction: WAL NORMAL
// 0.7-1.3 s, WAL FULL 2.1-3.8 s, rollback journal FULL 10-18 s, rollback journal NORMAL
// 15-18 s. With NORMAL every statement that has returned survives the crash of any program; only
// a power loss or a crash of the system can take back the last commits, and never leaves a
// damaged file. On a network share the stations are other computers, which the WAL's shared
// memory cannot reach: the rollback journal, with synchronous=FULL, since there a commit is only
// as safe as the server's copy of the journal, which NORMAL would not wait for. `writable` is
// false for a read-only open, which may take a file out of WAL mode on a share but never puts one
// into it.
void settleJournal(sqlite3* db, const QString& path, bool writable, const QString& src)
{
    const bool inWal = currentJournal(db, src) == QLatin1String("wal");
    if (fs::journalAt(path) == fs::Journal::Rollback) {
        if (inWal && !switchJournal(db, "delete", src, path))
            fail::raise(err::fileInUse,
                        QStringLiteral("База данных '%1' лежит в сетевой папке (или на файловой системе, которую "
                                       "программа не знает как локальную), а другая программа (например, станция "
                                       "тестирования) держит её открытой в режиме журнала упреждающей записи (WAL), "
                                       "который там не защищает данные. Файл оставлен как был. Закройте программы, "
                                       "открывшие его, и повторите.")
                            .arg(path),
                        src);
        if (writable)
            lite::exec(db, "PRAGMA synchronous = FULL", src);
        // Here a reader holds the file for the time of its statement, and a writer must wait for
        // every reader, on every computer, before its commit or before a large transaction
        // spills its pages into the file: SQLite's own wait covers all of that, not only the
        // first lock of a statement.
        sqlite3_busy_timeout(db, static_cast<int>(lite::lockPatience.count()));
        return;
    }
    if (!writable)
        return;
    if (!inWal && !switchJournal(db, "wal", src, path)) {
        // The rollback journal is safe here too, only slower: the file is used as it is.
        Engine::instance().recordError(
            ErrorInfo{err::fileInUse,
                      QStringLiteral("База данных '%1' открыта другой программой, поэтому оставлена в режиме журнала "
                                     "отката: она работает, но медленнее. Журнал упреждающей записи будет включен "
                                     "при открытии, когда её не держит никто.")
                          .arg(path),
                      src});
    }
    lite::exec(db, "PRAGMA synchronous = NORMAL", src);
}

// Turns of the event loop: a turn ends when the loop next delivers posted events, so that a
// command running in one handler is one turn, and a user's next click is the next.
quint64 turnCount = 1;
bool turnEndPosted = false;

// The current turn; 0 while no event loop runs in this thread.
quint64 currentTurn()
{
    QCoreApplication* app = QCoreApplication::instance();
    QThread* thread = QThread::currentThread();
    if (!app || app->thread() != thread || thread->loopLevel() == 0)
        return 0;
    if (!turnEndPosted) {
        turnEndPosted = true;
        QMetaObject::invokeMethod(
            app,
            [] {
                ++turnCount;
                turnEndPosted = false;
            },
            Qt::QueuedConnection);
    }
    return turnCount;
}

int countCommit(void* counter)
{
    if (counter)
        ++*static_cast<qint64*>(counter);
    return 0; // let the commit go on
}

} // namespace

std::shared_ptr<Connection> Connection::open(const QString& givenPath, const Options& opts)
{
    const QString src = opts.create ? fail::srcEngine : fail::srcWorkspace;
    if (givenPath.isEmpty())
        fail::fileNotFound(givenPath, src);
    // A name in another letter case is the same database, to open and to refuse to create anew.
    const QString path = platform::resolveNameCase(givenPath);
    const QFileInfo fi(path);
    if (opts.create) {
        if (fi.exists())
            fail::databaseExists(givenPath, src);
        removeOrphanedSidecars(path);
        // SQLite would make the file with the umask's rights; made here, it has exactly its own
        // before SQLite writes the first page, and the journal files SQLite makes beside it take
        // the rights of the file.
        if (!fs::createEmptyFile(path, opts.mode)) {
            if (errno == EEXIST)
                fail::databaseExists(givenPath, src);
            fail::fromSqlite(nullptr, SQLITE_CANTOPEN, src, path);
        }
    } else {
        if (!fi.exists())
            fail::fileNotFound(path, src);
        if (!fi.isFile())
            fail::notOurDatabase(path, src);
        if (opts.exclusive && (openInThisProcess(path) || lite::otherProcessHoldsWal(path)))
            fail::fileInUse(path, src);
        // Our own exclusive hold would only make this open wait for the lock in vain.
        const auto held = registry().find(key(lite::fileId(path)));
        if (held != registry().end() && held->second.exclusive > 0)
            fail::fileInUse(path, src);
    }

    std::shared_ptr<Connection> c(new Connection);
    c->path_ = givenPath; // the name the caller knows it by
    c->readOnly_ = opts.readOnly && !opts.create;
    // A read-only open of a file we may write is made read-write underneath and refused every
    // change (query_only): a connection SQLite itself opened read-only cannot remove the log and
    // index files of a write-ahead-log database when it is the last to close, and they would stay
    // beside the database in the user's folder. The engine refuses writes on it all the same.
    const bool queryOnly = c->readOnly_ && fi.isWritable() && QFileInfo(fi.absolutePath()).isWritable();
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    flags |= c->readOnly_ && !queryOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (opts.create)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray encoded = QFile::encodeName(path);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(encoded.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        if (opts.create)
            QFile::remove(path);
        fail::fromSqlite(nullptr, code, src, path);
    }
    c->db_ = db;
    sqlite3_busy_timeout(db, lite::busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_progress_handler(db, PausePoint::statementSteps, &PausePoint::fromStatement, nullptr);

    try {
        if (opts.exclusive)
            lite::exec(db, "PRAGMA locking_mode = EXCLUSIVE", src);
        if (opts.create) {
            lite::exec(
                db,
                QByteArray("PRAGMA application_id = " + QByteArray::number(lite::databaseApplicationId)).constData(),
                src);
            lite::Transaction tx(db, src);
            lite::exec(db, "CREATE TABLE msys_engine (key TEXT PRIMARY KEY, value TEXT)", src);
            lite::Statement ins(db, "INSERT INTO msys_engine (key, value) VALUES (?1, ?2)", src);
            const std::pair<const char*, QString> rows[] = {
                {"owner", opts.user}, {"locale", opts.locale}, {"format", QStringLiteral("1")}};
            for (const auto& [k, v] : rows) {
                const QByteArray value = v.toUtf8();
                sqlite3_bind_text(ins.get(), 1, k, -1, SQLITE_STATIC);
                sqlite3_bind_text(ins.get(), 2, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                ins.step(src);
                ins.reset();
            }
            tx.commit();
        }
        // A file of another program, or no database at all, fails here rather than later.
        if (lite::queryInt(db, "PRAGMA application_id", src) != lite::databaseApplicationId)
            fail::notOurDatabase(path, src);
        QString owner;
        {
            lite::Statement q(db, "SELECT value FROM msys_engine WHERE key = 'owner'", src);
            if (q.step(src))
                owner = lite::columnText(q.get(), 0);
        }
        if (owner.compare(opts.user, Qt::CaseInsensitive) != 0)
            noPermission(path);

        lite::exec(db, "PRAGMA foreign_keys = ON", src);
        if (!c->readOnly_ || queryOnly)
            settleJournal(db, path, !c->readOnly_, src);
        if (queryOnly)
            lite::exec(db, "PRAGMA query_only = 1", src);
        jetsql::registerFunctions(db);
    } catch (...) {
        c->close();
        if (opts.create)
            QFile::remove(path);
        throw;
    }
    c->id_ = lite::fileId(path);
    c->exclusive_ = opts.exclusive;
    Holders& h = registry()[key(c->id_)];
    ++h.open;
    if (c->exclusive_)
        ++h.exclusive;
    // A map's entries stay where they are until erased, which the last close of the file does.
    c->processCommits_ = &h.commits;
    sqlite3_commit_hook(c->db_, countCommit, c->processCommits_);
    return c;
}

Connection::~Connection()
{
    close();
}

sqlite3* Connection::handle() const
{
    if (!db_)
        fail::objectClosed(fail::srcDatabase);
    return db_;
}

void Connection::close()
{
    if (!db_)
        return;
    sqlite3_commit_hook(db_, nullptr, nullptr);
    processCommits_ = nullptr;
    statements_.clear();
    schemaVersionStmt_.reset();
    dataVersionStmt_.reset();
    if (sqlite3_close(db_) != SQLITE_OK)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    translations_.clear();
    if (id_.valid()) {
        auto it = registry().find(key(id_));
        if (it != registry().end()) {
            if (exclusive_)
                --it->second.exclusive;
            if (--it->second.open <= 0)
                registry().erase(it);
        }
    }
}

bool Connection::openInThisProcess(const QString& path)
{
    const lite::FileId id = lite::fileId(platform::resolveNameCase(path));
    return id.valid() && registry().count(key(id)) > 0;
}

void Connection::loadSchema() const
{
    tables_ = schema::readTables(handle());
    tableIndex_.clear();
    for (size_t i = 0; i < tables_.size(); ++i)
        tableIndex_.insert(tables_[i].name.toLower(), static_cast<int>(i));
    schemaLoaded_ = true;
}

void Connection::checkSchemaVersion() const
{
    if (!schemaVersionStmt_)
        schemaVersionStmt_ = std::make_unique<lite::Statement>(handle(), "PRAGMA schema_version", fail::srcDatabase);
    qint64 v = 0;
    if (schemaVersionStmt_->step(fail::srcDatabase))
        v = sqlite3_column_int64(schemaVersionStmt_->get(), 0);
    schemaVersionStmt_->reset();
    if (v != schemaVersion_ || !schemaLoaded_) {
        schemaVersion_ = v;
        loadSchema();
        const_cast<Connection*>(this)->translations_.clear();
    }
}

void Connection::schemaChanged()
{
    schemaLoaded_ = false;
    translations_.clear();
    statements_.clear();
}

const schema::TableInfo* Connection::table(const QString& name) const
{
    if (!schemaLoaded_)
        checkSchemaVersion();
    const auto it = tableIndex_.constFind(name.toLower());
    return it == tableIndex_.constEnd() ? nullptr : &tables_[static_cast<size_t>(*it)];
}

const std::vector<schema::TableInfo>& Connection::tables() const
{
    checkSchemaVersion();
    return tables_;
}

bool Connection::hasTable(const QString& table) const
{
    return this->table(table) != nullptr;
}

QStringList Connection::columns(const QString& table) const
{
    QStringList out;
    if (const schema::TableInfo* t = this->table(table))
        for (const schema::ColumnInfo& c : t->columns)
            out << c.name;
    return out;
}

std::optional<FieldType> Connection::columnType(const QString& table, const QString& column) const
{
    const schema::TableInfo* t = this->table(table);
    if (!t)
        return std::nullopt;
    const int i = t->columnIndex(column);
    if (i < 0)
        return std::nullopt;
    return t->columns[static_cast<size_t>(i)].type;
}

bool Connection::keepsStoredDates(const QString& table, const QString& column) const
{
    const schema::TableInfo* t = this->table(table);
    const int i = t ? t->columnIndex(column) : -1;
    return i >= 0 && t->columns[static_cast<size_t>(i)].storedDates;
}

const jetsql::Translation& Connection::translate(const QString& jetSql)
{
    checkSchemaVersion();
    auto it = translations_.constFind(jetSql);
    if (it != translations_.constEnd())
        return *it;
    jetsql::Translation t = jetsql::translate(jetSql, *this);
    // Windows build their texts from ids, so the cache would grow without end in a long session.
    if (translations_.size() >= 1024)
        translations_.clear();
    return *translations_.insert(jetSql, std::move(t));
}

lite::Statement& Connection::cached(const QByteArray& sql, const QString& source)
{
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.emplace(sql, std::make_unique<lite::Statement>(handle(), sql, source)).first;
    else
        it->second->reset();
    return *it->second;
}

qint64 Connection::ownChanges() const
{
    return db_ ? sqlite3_total_changes64(db_) : 0;
}

qint64 Connection::dataVersion()
{
    if (!dataVersionStmt_)
        dataVersionStmt_ = std::make_unique<lite::Statement>(handle(), "PRAGMA data_version", fail::srcDatabase);
    qint64 v = 0;
    if (dataVersionStmt_->step(fail::srcDatabase))
        v = sqlite3_column_int64(dataVersionStmt_->get(), 0);
    dataVersionStmt_->reset();
    return v;
}

Connection::Stamp Connection::changeStamp(bool newLook)
{
    Stamp s;
    s.own = ownChanges();
    s.process = processCommits_ ? *processCommits_ : 0;
    if (fileVersion_ < 0 || newLook) {
        const quint64 turn = currentTurn();
        if (fileVersion_ < 0 || turn == 0 || turn != fileVersionTurn_) {
            fileVersion_ = dataVersion();
            fileVersionTurn_ = turn;
        }
    }
    s.file = fileVersion_;
    return s;
}

Connection::Stamp Connection::currentStamp()
{
    Stamp s;
    s.own = ownChanges();
    s.process = processCommits_ ? *processCommits_ : 0;
    s.file = dataVersion();
    return s;
}

} // namespace db
