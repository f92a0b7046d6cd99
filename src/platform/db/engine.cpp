#include "platform/db/engine.h"

#include "platform/db/detail/connection.h"
#include "platform/db/detail/engineinternals.h"
#include "platform/db/detail/errors.h"
#include "platform/db/detail/jetsql_text.h"
#include "platform/db/detail/pause.h"
#include "platform/db/detail/workgroup.h"
#include "platform/paths.h"

#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace db
{

int compareText(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return jetsql::text::compare(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

struct Engine::State {
    QString systemDB, user, password;
    Workspace workspace{false};
    bool workspaceMade = false;
    // Logins found right in this process, as keyed digests: the password is checked once per
    // process and settings, while windows open databases at every activation.
    std::set<QByteArray> verified;
    unsigned char digestKey[crypto_generichash_KEYBYTES] = {};
    std::vector<ErrorInfo> errors;
};

namespace
{

QByteArray loginDigest(const unsigned char* key, const QString& workgroup, const QString& user, const QString& password)
{
    const QString canonical = QFileInfo(platform::resolveNameCase(workgroup)).canonicalFilePath();
    const QByteArray material = (canonical.isEmpty() ? workgroup : canonical).toUtf8() + '\0' +
                                user.toLower().toUtf8() + '\0' + password.toUtf8();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(material.constData()),
                       static_cast<unsigned long long>(material.size()), key, crypto_generichash_KEYBYTES);
    return QByteArray(reinterpret_cast<const char*>(out), sizeof out);
}

} // namespace

Engine& Engine::instance()
{
    static Engine e;
    return e;
}

Engine::Engine() : s_(std::make_unique<State>())
{
    if (sodium_init() < 0)
        std::abort();
    randombytes_buf(s_->digestKey, sizeof s_->digestKey);
}

Engine::~Engine() = default;

void Engine::setSystemDB(const QString& workgroupFile)
{
    s_->systemDB = workgroupFile;
}

void Engine::setDefaultUser(const QString& user)
{
    s_->user = user;
}

void Engine::setDefaultPassword(const QString& password)
{
    s_->password = password;
}

QString Engine::systemDB() const
{
    return s_->systemDB;
}

QString Engine::defaultUser() const
{
    return s_->user;
}

namespace
{

QString accountOf(const QString& user)
{
    return user.isEmpty() ? QStringLiteral("admin") : user;
}

} // namespace

Workspace& Engine::defaultWorkspace()
{
    // The program makes its settings once, before any workspace. Settings made later (a test
    // starting on other files) take effect for the databases opened from then on; those open
    // stay as they are.
    Workspace& ws = s_->workspace;
    if (!s_->workspaceMade || !ws.open_) {
        ws.open_ = true;
        ws.connections_.clear();
        s_->workspaceMade = true;
    }
    ws.systemDB_ = s_->systemDB;
    ws.user_ = accountOf(s_->user);
    ws.password_ = s_->password;
    return ws;
}

std::unique_ptr<Workspace> Engine::commandWorkspace()
{
    std::unique_ptr<Workspace> ws(new Workspace(true));
    ws->systemDB_ = s_->systemDB;
    ws->user_ = accountOf(s_->user);
    ws->password_ = s_->password;
    return ws;
}

void EngineInternals::login(const QString& workgroup, const QString& user, const QString& password)
{
    Engine::State& s = *Engine::instance().s_;
    const QByteArray digest = loginDigest(s.digestKey, workgroup, user, password);
    if (s.verified.count(digest))
        return;
    workgroup::verify(workgroup::storedHash(workgroup, user), password);
    s.verified.insert(digest);
}

void EngineInternals::rememberLogin(const QString& workgroup, const QString& user, const QString& password)
{
    Engine::State& s = *Engine::instance().s_;
    s.verified.insert(loginDigest(s.digestKey, workgroup, user, password));
}

Workspace::~Workspace()
{
    // The default workspace lives as long as the program; what it holds goes with its owners.
    if (commandOwned_)
        close();
}

void Workspace::close()
{
    for (const std::weak_ptr<Connection>& w : connections_)
        if (const auto c = w.lock())
            c->close();
    connections_.clear();
    open_ = false;
}

std::unique_ptr<Database> Workspace::openDatabase(const QString& path, bool exclusive, bool readOnly)
{
    if (!open_)
        fail::objectClosed(fail::srcWorkspace);
    EngineInternals::login(systemDB_, user_, password_);
    Connection::Options o;
    o.exclusive = exclusive;
    o.readOnly = readOnly;
    o.user = user_;
    auto c = Connection::open(path, o);
    // Windows open their databases at every activation; forget the ones already gone.
    std::erase_if(connections_, [](const std::weak_ptr<Connection>& w) { return w.expired(); });
    connections_.push_back(c);
    return std::make_unique<Database>(std::move(c));
}

std::unique_ptr<Database> Engine::createDatabase(const QString& path, const QString& locale, FileAccess access)
{
    Workspace& ws = defaultWorkspace();
    // Creating runs under the workspace's account, which becomes the owner: check it first.
    EngineInternals::login(ws.systemDB_, ws.user_, ws.password_);
    Connection::Options o;
    o.create = true;
    o.user = ws.user_;
    o.locale = locale;
    o.mode = access == FileAccess::OwnerOnly ? fs::ownerFileMode : fs::groupFileMode;
    auto c = Connection::open(path, o);
    ws.connections_.push_back(c);
    return std::make_unique<Database>(std::move(c));
}

namespace
{

struct RawHandle {
    sqlite3* db = nullptr;
    ~RawHandle()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A connection to one of our databases as any testing station has one: the file stays open to
// every other program, and each statement waits for the locks SQLite itself takes. Returns the
// file's name as it is on the disk: names in another letter case stand for the same files, as
// everywhere the engine opens one.
QString openShared(RawHandle& h, const QString& source, const QString& user)
{
    const QString src = fail::srcEngine;
    const QString file = platform::resolveNameCase(source);
    if (!QFileInfo(file).isFile())
        fail::fileNotFound(source, src);
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr) != SQLITE_OK)
        fail::fromSqlite(h.db, sqlite3_errcode(h.db), src, source);
    sqlite3_busy_timeout(h.db, lite::busyTimeoutMs);
    sqlite3_progress_handler(h.db, PausePoint::statementSteps, &PausePoint::fromStatement, nullptr);
    if (lite::queryInt(h.db, "PRAGMA application_id", src) != lite::databaseApplicationId)
        fail::notOurDatabase(source, src);
    lite::Statement q(h.db, "SELECT value FROM msys_engine WHERE key = 'owner'", src);
    if (!q.step(src) || lite::columnText(q.get(), 0).compare(user, Qt::CaseInsensitive) != 0)
        fail::raise(3033, QStringLiteral("Нет разрешения на сжатие базы данных '%1'.").arg(source), fail::srcEngine);
    return file;
}

[[noreturn]] void copyNotWritten(const QString& destination)
{
    fail::raise(3044, QStringLiteral("Не удалось записать на диск копию '%1'.").arg(destination), fail::srcEngine);
}

} // namespace

void Engine::removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

void Engine::copyDatabase(const QString& source, const QString& destination)
{
    const QString src = fail::srcEngine;
    const Workspace& ws = defaultWorkspace();
    EngineInternals::login(ws.systemDB_, ws.user_, ws.password_);
    RawHandle in;
    const QString from = openShared(in, source, ws.user_);
    if (QFileInfo::exists(platform::resolveNameCase(destination)))
        fail::databaseExists(destination, src);

    // The copy has the source's owner, group and mode before any data goes in: a file that holds
    // examinees' passwords and answer keys is never readable by more people than the source is,
    // not even for a moment.
    if (!fs::createEmptyFileLike(destination, from)) {
        if (errno == EEXIST)
            fail::databaseExists(destination, src);
        fail::raise(3051,
                    QStringLiteral("Не удается создать файл '%1': нет доступа или файл используется.").arg(destination),
                    src);
    }

    try {
        RawHandle out;
        if (sqlite3_open_v2(QFile::encodeName(destination).constData(), &out.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr) != SQLITE_OK)
            fail::fromSqlite(out.db, sqlite3_errcode(out.db), src, destination);
        // A new file that nobody else knows of and that goes again on any failure needs no
        // journal, and is made durable once at the end instead of at every step.
        lite::exec(out.db, "PRAGMA journal_mode = OFF", src);
        lite::exec(out.db, "PRAGMA synchronous = OFF", src);
        // The pages as one read transaction of the source sees them, in one step: stations go on
        // writing meanwhile (in rollback-journal mode they wait for the end of the copy).
        const auto deadline = std::chrono::steady_clock::now() + lite::lockPatience;
        for (int attempt = 0;; ++attempt) {
            sqlite3_backup* b = sqlite3_backup_init(out.db, "main", in.db, "main");
            if (!b)
                fail::fromSqlite(out.db, sqlite3_errcode(out.db), src, destination);
            const int rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE)
                break;
            if (((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) &&
                std::chrono::steady_clock::now() < deadline) {
                lite::backoff(attempt);
                continue;
            }
            fail::fromSqlite(nullptr, rc, src, (rc & 0xff) == SQLITE_BUSY ? source : destination);
        }
        sqlite3_close(out.db);
        out.db = nullptr;
        // The pages carry the source's journal mode; a copy in write-ahead-log mode would grow a
        // log and an index beside it at its first reading. One file it stays.
        if (sqlite3_open_v2(QFile::encodeName(destination).constData(), &out.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr) != SQLITE_OK)
            fail::fromSqlite(out.db, sqlite3_errcode(out.db), src, destination);
        lite::exec(out.db, "PRAGMA synchronous = OFF", src);
        lite::exec(out.db, "PRAGMA journal_mode = DELETE", src);
        sqlite3_close(out.db);
        out.db = nullptr;
        FileDescriptor copy;
        copy.fd = ::open(QFile::encodeName(destination).constData(), O_RDWR | O_CLOEXEC);
        if (copy.fd < 0 || ::fsync(copy.fd) != 0)
            copyNotWritten(destination);
    } catch (...) {
        Engine::removeDatabaseFile(destination);
        throw;
    }
}

bool Engine::compactInPlace(const QString& path)
{
    const QString src = fail::srcEngine;
    const Workspace& ws = defaultWorkspace();
    EngineInternals::login(ws.systemDB_, ws.user_, ws.password_);
    RawHandle h;
    openShared(h, path, ws.user_);
    // The answers database only grows: most runs find nothing to give back and rewrite nothing.
    if (lite::queryInt(h.db, "PRAGMA freelist_count", src) == 0)
        return false;
    // One write transaction of SQLite's own, through the file's journal or write-ahead log as the
    // file is set: whoever holds the file open waits for it and then goes on in the same file,
    // and a kill at any moment leaves the file as it was before or after.
    lite::exec(h.db, "VACUUM", src);
    // The room goes back to the file system once the log is written back; a station reading
    // meanwhile only puts that off to the next checkpoint, the data are safe either way.
    sqlite3_exec(h.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    return true;
}

const std::vector<ErrorInfo>& Engine::errors() const
{
    return s_->errors;
}

void Engine::recordError(const ErrorInfo& e)
{
    s_->errors.insert(s_->errors.begin(), e);
    if (s_->errors.size() > 32)
        s_->errors.pop_back();
}

void Engine::reset()
{
    s_->workspace.close();
    s_->workspaceMade = false;
    s_->systemDB.clear();
    s_->user.clear();
    s_->password.clear();
    s_->workspace.systemDB_.clear();
    s_->workspace.user_.clear();
    s_->workspace.password_.clear();
    s_->verified.clear();
    s_->errors.clear();
}

} // namespace db
