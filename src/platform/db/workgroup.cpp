/*
 * Keeps accounts in a small SQLite file, each name with a libsodium hash of its password. One
 * function makes the file with its first account, another fetches the hash stored for a name, and
 * a third checks a password against such a hash, needing no file. Failures leave as raised errors,
 * and a file that cannot be read as a workgroup is reported under one number, whatever the cause.
 */
#include "platform/db/detail/workgroup.h"

#include "platform/db/detail/errors.h"
#include "platform/db/detail/filesystem.h"
#include "platform/db/detail/sqlitecore.h"
#include "platform/paths.h"

#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace db::workgroup
{

namespace
{

void ensureSodium()
{
    // The static runs sodium_init() once, even with several threads, and keeps its result, so a
    // failure is raised again on each later call. A result of 1 means already initialised and
    // passes.
    static const int rc = sodium_init();
    if (rc < 0)
        fail::raise(3028, QStringLiteral("Не удается инициализировать библиотеку криптографии."), fail::srcEngine);
}

[[noreturn]] void unusable(const QString& path)
{
    fail::raise(3028,
                QStringLiteral("Не удается запустить приложение. Файл рабочей группы '%1' отсутствует, поврежден или "
                               "открыт монопольно другим пользователем.")
                    .arg(path),
                fail::srcEngine);
}

// Raised alike for an unknown account and a wrong password, so the message does not tell which it
// was.
[[noreturn]] void notValidAccount()
{
    fail::raise(err::notValidAccount, QStringLiteral("Недопустимое имя учетной записи или пароль."), fail::srcEngine);
}

// Owns a connection for the few statements below.
struct Handle {
    sqlite3* db = nullptr;
    // Closing a null handle does nothing, so code that closes early must set db to null to avoid a
    // second close.
    ~Handle() { sqlite3_close(db); }
};

} // namespace

void create(const QString& path, const QString& account, const QString& password)
{
    ensureSodium();
    const QString src = fail::srcEngine;
    // Checked before the costly hashing; a file that appears after this is caught by EEXIST below.
    if (QFileInfo::exists(platform::resolveNameCase(path)))
        fail::databaseExists(path, src);
    QByteArray pw = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The resulting string carries its own salt and cost settings, so it is all that has to be
    // stored.
    const int hashed = crypto_pwhash_str(hash, pw.constData(), static_cast<unsigned long long>(pw.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before the result is examined, so the failing path clears the copy too.
    sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
    if (hashed != 0)
        fail::raise(3035, QStringLiteral("Недостаточно памяти для вычисления пароля."), src);

    // The stations read the accounts through the lab's group; made here so that the file has
    // exactly those rights before the first page is written, whatever the umask.
    if (!fs::createEmptyFile(path, fs::groupFileMode)) {
        if (errno == EEXIST)
            fail::databaseExists(path, src);
        fail::fromSqlite(nullptr, SQLITE_CANTOPEN, src, path);
    }
    Handle h;
    // Without SQLITE_OPEN_CREATE only the file just made can be opened; SQLite takes an empty file
    // as an empty database.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed.
        sqlite3_close(h.db);
        h.db = nullptr;
        QFile::remove(path);
        fail::fromSqlite(nullptr, rc, src, path);
    }
    try {
        sqlite3_busy_timeout(h.db, lite::busyTimeoutMs);
        lite::exec(
            h.db, QByteArray("PRAGMA application_id = " + QByteArray::number(lite::workgroupApplicationId)).constData(),
            src);
        // Table and row are committed together, so no reader finds the table without its account.
        // NOCASE folds ASCII letters only: "Admin" and "admin" are one account, while Cyrillic
        // names must match in case.
        lite::Transaction tx(h.db, src);
        lite::exec(h.db, "CREATE TABLE accounts (name TEXT PRIMARY KEY COLLATE NOCASE, hash TEXT NOT NULL)", src);
        lite::Statement ins(h.db, "INSERT INTO accounts (name, hash) VALUES (?1, ?2)", src);
        const QByteArray name = account.toUtf8();
        sqlite3_bind_text(ins.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins.get(), 2, hash, -1, SQLITE_TRANSIENT);
        ins.step(src);
        ins.finalize();
        tx.commit();
    } catch (...) {
        // The statement and transaction objects are already destroyed here. The file is closed
        // before it is removed, and its removal leaves the path free for another attempt.
        sqlite3_close(h.db);
        h.db = nullptr;
        QFile::remove(path);
        throw;
    }
}

QByteArray storedHash(const QString& path, const QString& account)
{
    const QString src = fail::srcEngine;
    const QString onDisk = platform::resolveNameCase(path);
    if (path.isEmpty() || !QFileInfo(onDisk).isFile())
        unusable(path);
    Handle h;
    if (sqlite3_open_v2(QFile::encodeName(onDisk).constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        unusable(path);
    sqlite3_busy_timeout(h.db, lite::busyTimeoutMs);
    QByteArray hash;
    bool found = false;
    try {
        // SQLite reads the file only when first asked for something, so a file that is no database
        // may open and fail here.
        if (lite::queryInt(h.db, "PRAGMA application_id", src) != lite::workgroupApplicationId)
            unusable(path);
        lite::Statement q(h.db, "SELECT hash FROM accounts WHERE name = ?1", src);
        const QByteArray name = account.toUtf8();
        sqlite3_bind_text(q.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (q.step(src)) {
            found = true;
            // Copied because SQLite's text lasts only until the statement moves on or ends.
            hash = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)));
        }
    } catch (const Error& e) {
        // The error raised by the check above passes unchanged; other database errors become the
        // same one.
        if (e.number() == 3028)
            throw;
        unusable(path);
    }
    // Stands after the try block, as inside it this error would be turned into the one for an
    // unusable file.
    if (!found)
        notValidAccount();
    return hash;
}

void verify(const QByteArray& hash, const QString& password)
{
    ensureSodium();
    QByteArray pw = password.toUtf8();
    // An empty hash matches no password. Otherwise libsodium hashes the password again with the
    // salt and cost held in the string.
    const bool ok = !hash.isEmpty() && crypto_pwhash_str_verify(hash.constData(), pw.constData(),
                                                                static_cast<unsigned long long>(pw.size())) == 0;
    sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
    if (!ok)
        notValidAccount();
}

} // namespace db::workgroup
