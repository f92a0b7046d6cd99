#pragma once

// The parts that every word-processor copy of a question writes alike: the question's linked
// document and its stored picture. Failures here never end a copy: a line in the document says
// what could not be inserted and the copy goes on.

#include "platform/office/worddocument.h"

#include <QByteArray>
#include <QString>

namespace office
{

// The path a stored link names: a whole path (from the root, a drive or a network share) as it
// is, otherwise the folder, a separator and the link, with "\" read as a separator.
QString resolveLink(const QString& folder, const QString& link);

// Whether the path lies inside the folder (links followed, ".." resolved). A path that does not
// exist is judged by its text.
bool liesInside(const QString& path, const QString& folder);

// The link line "(path)" and a paragraph mark; then the document's content when it lies inside
// the folder and can be read, a line saying why not otherwise; and a paragraph mark.
void insertLinkedDocument(WordDocument& document, const QString& folder, const QString& link);

// The picture and a paragraph mark; bytes that are no picture give a line that says so instead.
void insertStoredPicture(WordDocument& document, const QByteArray& bytes, qint32 voprosid);

// The lines written in place of what could not be inserted.
QString missingDocumentLine(const QString& path);
QString outsideFolderLine(const QString& path, const QString& folder);
QString unreadablePictureLine(qint32 voprosid);

} // namespace office
