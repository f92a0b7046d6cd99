/*
 * Makes a workgroup file and its databases in a fixed order: look for existing files, make the
 * folders, create the workgroup, then the databases one by one. The login is remembered last, so a
 * failed attempt leaves none behind.
 */
#include "platform/db/fileset.h"

#include "platform/db/detail/connection.h"
#include "platform/db/detail/engineinternals.h"
#include "platform/db/detail/errors.h"
#include "platform/db/detail/schema.h"
#include "platform/db/detail/workgroup.h"

#include <QDir>
#include <QFileInfo>

namespace db
{

namespace
{

constexpr const char* suffixes[] = {"", "-wal", "-shm", "-journal"};

QStringList allPaths(const NewFileSet& set)
{
    QStringList paths;
    for (const NewDatabase& d : set.databases)
        paths << d.path;
    return paths << set.workgroup;
}

void createDatabase(const NewDatabase& d, const NewFileSet& set)
{
    Connection::Options o;
    o.create = true;
    o.user = set.account;
    o.locale = set.locale;
    auto c = Connection::open(d.path, o);
    sqlite3* db = c->handle();
    lite::Transaction tx(db, fail::srcEngine);
    for (const schema::Table& t : d.tables)
        for (const QByteArray& sql : schema::createStatements(t))
            lite::exec(db, sql.constData(), fail::srcEngine);
    tx.commit();
    c->close(); // the last connection to close removes the -wal and -shm files
}

} // namespace

void createFileSet(const NewFileSet& set, const QString& password)
{
    const QStringList paths = allPaths(set);
    // The whole set is checked before anything is made, because the clean-up below deletes by path
    // and must not meet a file that was there before. A leftover -wal counts as well.
    for (const QString& p : paths)
        for (const char* suffix : suffixes)
            if (QFileInfo::exists(p + QString::fromLatin1(suffix)))
                fail::databaseExists(p + QString::fromLatin1(suffix), fail::srcEngine);
    for (const QString& p : paths) {
        const QString dir = QFileInfo(p).absolutePath();
        // mkpath also succeeds for a folder that exists. Folders made here stay when a later step
        // fails.
        if (!QDir().mkpath(dir))
            fail::raise(3044, QStringLiteral("'%1' не является допустимым путем.").arg(dir), fail::srcEngine);
    }
    try {
        workgroup::create(set.workgroup, set.account, password);
        for (const NewDatabase& d : set.databases)
            createDatabase(d, set);
    } catch (...) {
        // Only what this call made: every file was checked to be absent above.
        for (const QString& p : paths)
            Engine::removeDatabaseFile(p);
        throw;
    }
    EngineInternals::rememberLogin(set.workgroup, set.account, password);
}

} // namespace db
