/*
 * Ties a directory to the fixed names of the four files and has the engine create them there
 * together, the three databases with their table layouts and the workgroup file with the owner
 * account.
 */
#include "core/systemfiles.h"

#include "core/systemtables.h"
#include "platform/db/fileset.h"

#include <QDir>

namespace core
{

namespace
{

// The sort order and code page the testing stations' files were made with.
const QString russianLocale = QStringLiteral(";LANGID=0x0419;CP=1251;COUNTRY=0");

} // namespace

SystemFiles systemFilesIn(const QString& dir)
{
    const QDir d(dir);
    return SystemFiles{d.filePath(QStringLiteral("ZEDO32.MDB")), d.filePath(QStringLiteral("OTVETI.MDB")),
                       d.filePath(QStringLiteral("VOPRPICI.MDB")), d.filePath(QStringLiteral("ZELMAR32.MDW"))};
}

SystemFiles createSystemFiles(const QString& dir, const QString& ownerPassword)
{
    // Taking the names from systemFilesIn keeps the created files and the returned paths the same.
    const SystemFiles f = systemFilesIn(dir);
    db::createFileSet(
        db::NewFileSet{f.workgroup,
                       ownerAccount,
                       russianLocale,
                       {{f.main, mainTables()}, {f.answers, answerTables()}, {f.pictures, pictureTables()}}},
        ownerPassword);
    return f;
}

} // namespace core
