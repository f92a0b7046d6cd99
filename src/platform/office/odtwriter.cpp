#include "platform/office/office.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QUrl>

namespace office
{

namespace
{

// Line ends inside an inserted text break the line within its paragraph.
QString withLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += QChar::LineSeparator;
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QChar::LineSeparator;
        } else {
            out += c;
        }
    }
    return out;
}

// Pictures wider than the text column are shown at its width (about 17 cm at 96 pixels an inch).
constexpr int widestPicture = 640;

} // namespace

QString writeOdt(const WordDocument& document, const QString& path)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    int pictureNumber = 0;
    bool first = true;
    for (const Paragraph& p : document.paragraphs()) {
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const Run& r : p.runs) {
            switch (r.kind) {
            case Run::Kind::Text:
                cursor.insertText(withLineBreaks(r.text));
                break;
            case Run::Kind::Html:
                cursor.insertHtml(r.text);
                break;
            case Run::Kind::Picture: {
                // The stored bytes go into the document as they are: the writer keeps PNG and JPEG
                // data unchanged when the resource is the raw file.
                const QUrl name(QStringLiteral("picture%1").arg(++pictureNumber));
                doc.addResource(QTextDocument::ImageResource, name, r.bytes);
                QTextImageFormat format;
                format.setName(name.toString());
                QByteArray copy = r.bytes;
                QBuffer buffer(&copy);
                buffer.open(QIODevice::ReadOnly);
                const QSize size = QImageReader(&buffer).size();
                if (size.width() > widestPicture) {
                    format.setWidth(widestPicture);
                    format.setHeight(double(size.height()) * widestPicture / size.width());
                }
                cursor.insertImage(format);
                break;
            }
            }
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    QTextDocumentWriter writer(&file, "odf");
    if (!writer.write(&doc))
        return QStringLiteral("документ не записан");
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return {};
}

} // namespace office
