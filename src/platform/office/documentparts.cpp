/*
 * Writes a question's linked document and stored picture into a word-processor document. A link is
 * first resolved to a path, then the path is compared with the folder, and only a path inside it
 * is handed on for embedding. A failure becomes a line of text, and the closing paragraph mark
 * follows in either case.
 */
#include "platform/office/documentparts.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace office
{

namespace
{

bool isWholePath(const QString& link)
{
    if (link.startsWith(u'/') || link.startsWith(u'\\'))
        return true;
    // "C:\a.doc" is whole, but "C:a.doc" has no separator after the colon and is joined to the
    // folder.
    return link.size() >= 3 && link[0].isLetter() && link[1] == u':' && (link[2] == u'\\' || link[2] == u'/');
}

QString canonicalOrClean(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so such a path is only cleaned
    // as text.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString resolveLink(const QString& folder, const QString& link)
{
    const QString native = platform::toNativeSeparators(link);
    if (isWholePath(link))
        return native;
    return platform::joinPath(folder, native);
}

bool liesInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString base = canonicalOrClean(folder);
    const QString target = canonicalOrClean(path);
    // The closing separator keeps "/docs2/a" from counting as inside "/docs". The folder itself
    // does not count as inside either.
    return target.startsWith(base.endsWith(u'/') ? base : base + u'/');
}

void insertLinkedDocument(WordDocument& document, const QString& folder, const QString& link)
{
    const QString path = resolveLink(folder, link);
    document.insertAfter(u'(' + path + u')');
    document.insertParagraphAfter();
    if (!liesInside(path, folder))
        document.insertAfter(outsideFolderLine(path, folder));
    else if (document.addEmbedded(path) == WordDocument::Embedded::Missing)
        document.insertAfter(missingDocumentLine(path));
    document.insertParagraphAfter();
}

void insertStoredPicture(WordDocument& document, const QByteArray& bytes, qint32 voprosid)
{
    if (!document.addPicture(bytes))
        document.insertAfter(unreadablePictureLine(voprosid));
    document.insertParagraphAfter();
}

QString missingDocumentLine(const QString& path)
{
    return QStringLiteral("[Документ не вставлен: файл %1 не найден или не читается]").arg(path);
}

QString outsideFolderLine(const QString& path, const QString& folder)
{
    // Both values go in with one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    return QStringLiteral("[Документ не вставлен: файл %1 лежит вне папки %2]").arg(path, folder);
}

QString unreadablePictureLine(qint32 voprosid)
{
    return QStringLiteral("[Рисунок вопроса %1 не вставлен: сохранённые данные не читаются как рисунок]").arg(voprosid);
}

} // namespace office
