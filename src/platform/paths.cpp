/*
 * Splits and joins paths as plain text, and finds a name in a folder whatever its letter case. The
 * splitting functions rest on lastSeparator, while resolveNameCase splits at "/" alone and lists
 * the folder on disk.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform
{

namespace
{

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

// Gives -1 when there is no separator, which fileNameOf turns into position 0 and so into the
// whole path.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

QString toNativeSeparators(const QString& path)
{
    QString p = path;
    p.replace(u'\\', QDir::separator());
    return p;
}

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

QString fileNameOf(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i);
}

QString extensionOf(const QString& path)
{
    // The name is cut out first, so a dot in a folder does not count: "a.b/file" has no extension.
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString resolveNameCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Split where the file system does: here a backslash is part of a name.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return path;
    // Kept apart from the folder that is listed: for a bare "Data.MDB" the listing is of ".", yet
    // the result is "data.mdb", not "./data.mdb".
    const QString prefix = path.left(slash + 1); // the folder as written, with its separator
    const QDir folder(slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QString found;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return path; // which of the two was meant cannot be told
        found = entry;
    }
    return found.isEmpty() ? path : prefix + found;
}

QString replaceLastFour(const QString& path, const QString& ending)
{
    // The floor of 0 matters, since left() with a negative length returns the whole string.
    return path.left(std::max<qsizetype>(0, path.size() - 4)) + ending;
}

} // namespace platform
