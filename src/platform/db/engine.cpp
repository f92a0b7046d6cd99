#include "platform/db/engine.h"

#include "platform/db/detail/connection.h"
#include "platform/db/detail/engineinternals.h"
#include "platform/db/detail/errors.h"
#include "platform/db/detail/jetsql_text.h"
#include "platform/db/detail/workgroup.h"
#include "platform/paths.h"

#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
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

std::unique_ptr<Database> Engine::createDatabase(const QString& path, const QString& locale)
{
    Workspace& ws = defaultWorkspace();
    // Creating runs under the workspace's account, which becomes the owner: check it first.
    EngineInternals::login(ws.systemDB_, ws.user_, ws.password_);
    Connection::Options o;
    o.create = true;
    o.user = ws.user_;
    o.locale = locale;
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

// Copies the first `length` bytes of `in` into `out`, in the kernel where it can (no pass through
// this program's memory, and a shared extent where the file system offers one).
bool copyBytes(int in, int out, qint64 length)
{
    loff_t inAt = 0;
    loff_t outAt = 0;
    while (inAt < length) {
        const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, static_cast<size_t>(length - inAt), 0);
        if (n > 0)
            continue;
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        // Between file systems, or on ones that cannot: copied here instead.
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        std::vector<char> buffer(1 << 20);
        while (inAt < length) {
            const ssize_t r = ::pread(in, buffer.data(), std::min<qint64>(buffer.size(), length - inAt), inAt);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            for (ssize_t done = 0; done < r;) {
                const ssize_t w = ::pwrite(out, buffer.data() + done, r - done, outAt);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return false;
                done += w;
                outAt += w;
            }
            inAt += r;
        }
    }
    return true;
}

} // namespace

void Engine::removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

void Engine::compactDatabase(const QString& source, const QString& destination)
{
    compactDatabaseHeld(source, destination)->release();
}

Engine::SourceHold::~SourceHold()
{
    release();
}

void Engine::SourceHold::release()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    if (sourceFile_ >= 0)
        ::close(sourceFile_);
    sourceFile_ = -1;
}

std::unique_ptr<Engine::SourceHold> Engine::compactDatabaseHeld(const QString& source, const QString& destination)
{
    const QString src = fail::srcEngine;
    const Workspace& ws = defaultWorkspace();
    EngineInternals::login(ws.systemDB_, ws.user_, ws.password_);
    // Names in another letter case stand for the same files, as everywhere the engine opens one.
    const QString from = platform::resolveNameCase(source);
    if (!QFileInfo(from).isFile())
        fail::fileNotFound(source, src);
    if (QFileInfo::exists(platform::resolveNameCase(destination)))
        fail::databaseExists(destination, src);
    // Nobody may hold the source: a testing station writing into it meanwhile would lose its
    // rows, and the copy is about to take the source's place.
    if (Connection::openInThisProcess(from) || lite::otherProcessHoldsWal(from))
        fail::fileInUse(source, src);

    FileDescriptor sourceFile; // declared first, so closed after the handle that holds the locks
    RawHandle in;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &in.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr) != SQLITE_OK)
        fail::fromSqlite(in.db, sqlite3_errcode(in.db), src, source);
    sqlite3_busy_timeout(in.db, lite::busyTimeoutMs);
    // Held from the first read until the handle closes: nobody can open the file meanwhile.
    lite::exec(in.db, "PRAGMA locking_mode = EXCLUSIVE", src);
    const int locked = sqlite3_exec(in.db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
    if ((locked & 0xff) == SQLITE_BUSY || (locked & 0xff) == SQLITE_LOCKED)
        fail::fileInUse(source, src);
    if (locked != SQLITE_OK)
        fail::fromSqlite(in.db, locked, src, source);
    if (lite::queryInt(in.db, "PRAGMA application_id", src) != lite::databaseApplicationId)
        fail::notOurDatabase(source, src);
    {
        lite::Statement q(in.db, "SELECT value FROM msys_engine WHERE key = 'owner'", src);
        if (!q.step(src) || lite::columnText(q.get(), 0).compare(ws.user_, Qt::CaseInsensitive) != 0)
            fail::raise(3033, QStringLiteral("Нет разрешения на сжатие базы данных '%1'.").arg(source),
                        fail::srcEngine);
    }
    // Back to a single file: whatever the WAL held goes into the source, and no -wal file is
    // left to be taken for the file that will stand under this name.
    lite::exec(in.db, "PRAGMA journal_mode = DELETE", src);

    // A file without free pages has nothing to give back: its pages as they stand make the same
    // database as rebuilding every table would, and copying them costs a fraction of it (the
    // answers database only grows, so this is its usual case). The source is a single file by
    // now and nobody can write into it while it is held.
    const qint64 pageSize = lite::queryInt(in.db, "PRAGMA page_size", src);
    const qint64 length = lite::queryInt(in.db, "PRAGMA page_count", src) * pageSize;
    bool copyPages = lite::queryInt(in.db, "PRAGMA freelist_count", src) == 0 && QFileInfo(from).size() == length;
    FileDescriptor pageCopy;
    const auto copyNotWritten = [&] {
        fail::raise(3044, QStringLiteral("Не удалось записать на диск сжатую копию '%1'.").arg(destination), src);
    };
    if (copyPages) {
        sourceFile.fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
        if (sourceFile.fd >= 0)
            pageCopy.fd =
                ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (sourceFile.fd >= 0 && pageCopy.fd < 0 && errno == EEXIST)
            fail::databaseExists(destination, src);
        // Otherwise the rebuild below meets the same trouble and names it as it always has.
        copyPages = pageCopy.fd >= 0;
    }

    try {
        if (copyPages) {
            if (!copyBytes(sourceFile.fd, pageCopy.fd, length))
                copyNotWritten();
            ::close(pageCopy.fd);
            pageCopy.fd = -1;
        } else {
            // VACUUM INTO copies every table, sqlite_sequence with its counters included, so the
            // compacted file never gives out an autonumber that the source had given.
            // The copy is made without waiting for the disk at every step and made durable once,
            // before anything takes its name: VACUUM INTO otherwise syncs as the source connection does.
            lite::exec(in.db, "PRAGMA synchronous = OFF", src);
            lite::Statement vacuum(in.db, "VACUUM INTO ?1", src);
            const QByteArray dest = destination.toUtf8();
            sqlite3_bind_text(vacuum.get(), 1, dest.constData(), static_cast<int>(dest.size()), SQLITE_TRANSIENT);
            vacuum.step(src);
            vacuum.finalize();
        }

        RawHandle out;
        if (sqlite3_open_v2(QFile::encodeName(destination).constData(), &out.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr) != SQLITE_OK)
            fail::fromSqlite(out.db, sqlite3_errcode(out.db), src, destination);
        lite::exec(out.db, "PRAGMA journal_mode = WAL", src);
        sqlite3_close(out.db); // the last close removes the -wal and -shm files
        out.db = nullptr;
        QFile copy(destination);
        if (!copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0)
            copyNotWritten();
    } catch (...) {
        if (pageCopy.fd >= 0)
            ::close(pageCopy.fd);
        pageCopy.fd = -1;
        Engine::removeDatabaseFile(destination);
        throw;
    }
    // In exclusive locking mode the rollback journal of the switch above is kept, emptied, for
    // the next transaction; there is none, and the file may be renamed while held. A wal-index
    // that a reader without the right to clean up left behind means nothing to a file that is
    // no longer in WAL mode and that nobody can open meanwhile.
    QFile::remove(from + QStringLiteral("-journal"));
    QFile::remove(from + QStringLiteral("-shm"));
    std::unique_ptr<SourceHold> hold(new SourceHold);
    hold->db_ = in.db;
    in.db = nullptr;
    hold->sourceFile_ = sourceFile.fd;
    sourceFile.fd = -1;
    return hold;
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
