/*
 * Builds a document by appending to its last paragraph, which is where text, pictures and embedded
 * files go until insertParagraphAfter() opens another. Each paragraph is a list of runs, and
 * consecutive text shares one run. addEmbedded() picks the kind of run from the file's suffix, or
 * from its content for other suffixes.
 */
#include "platform/office/worddocument.h"

#include "platform/codepage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextDocumentFragment>

namespace office
{

QString Paragraph::text() const
{
    QString out;
    for (const Run& r : runs) {
        switch (r.kind) {
        case Run::Kind::Text:
            out += r.text;
            break;
        case Run::Kind::Picture:
            out += QChar(0xFFFC);
            break;
        case Run::Kind::Html:
            out += QTextDocumentFragment::fromHtml(r.text).toPlainText();
            break;
        }
    }
    return out;
}

WordDocument::WordDocument()
{
    // There is at least one paragraph from the start; the appending methods call back() without
    // checking.
    paragraphs_.emplace_back();
}

Run& WordDocument::textRun()
{
    std::vector<Run>& runs = paragraphs_.back().runs;
    // A picture or HTML run closes the text before it: inserting "a", "b", a picture and "c" gives
    // three runs, "ab", the picture and "c".
    if (runs.empty() || runs.back().kind != Run::Kind::Text)
        runs.push_back(Run{});
    return runs.back();
}

void WordDocument::insertAfter(const QString& text)
{
    if (text.isEmpty())
        return;
    textRun().text += text;
}

void WordDocument::insertParagraphAfter()
{
    paragraphs_.emplace_back();
}

bool WordDocument::addPicture(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The image is decoded in full only as a test; the run keeps the original bytes, not the
    // decoded picture.
    if (!reader.canRead() || reader.read().isNull())
        return false;
    paragraphs_.back().runs.push_back(Run{Run::Kind::Picture, {}, bytes});
    return true;
}

namespace
{

// Text files of the bank were written on Windows in its Cyrillic code page; newer ones may be UTF-8.

} // namespace

WordDocument::Embedded WordDocument::addEmbedded(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Embedded::Missing;
    const QByteArray bytes = file.readAll();
    // readAll() may return part of the file on an error, so this is checked before anything is
    // inserted.
    if (file.error() != QFileDevice::NoError)
        return Embedded::Missing;
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"txt" || ext == u"text") {
        textRun().text += platform::decodeText(bytes);
        return Embedded::Content;
    }
    if (ext == u"htm" || ext == u"html") {
        paragraphs_.back().runs.push_back(Run{Run::Kind::Html, platform::decodeText(bytes), {}});
        return Embedded::Content;
    }
    // Any other suffix is tried as an image by content, and only when that fails does a line name
    // the file.
    if (addPicture(bytes))
        return Embedded::Content;
    insertAfter(namedDocumentLine(path));
    return Embedded::Named;
}

QStringList WordDocument::texts() const
{
    QStringList out;
    for (const Paragraph& p : paragraphs_)
        out.append(p.text());
    // Tests for runs, not text, so a last paragraph with just a picture stays. A new document
    // gives one empty text; "a" and a paragraph mark give just "a".
    if (out.size() > 1 && paragraphs_.back().runs.empty())
        out.removeLast();
    return out;
}

std::vector<QByteArray> WordDocument::pictures() const
{
    std::vector<QByteArray> out;
    for (const Paragraph& p : paragraphs_)
        for (const Run& r : p.runs)
            if (r.kind == Run::Kind::Picture)
                out.push_back(r.bytes);
    return out;
}

QString namedDocumentLine(const QString& path)
{
    return QStringLiteral("[Документ %1: его содержимое здесь не показывается]").arg(QFileInfo(path).fileName());
}

} // namespace office
