#include "platform/office/detail/zip.h"
#include "platform/office/office.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <map>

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

// Pictures wider than the text column are shown at its width (17 cm between the page's margins,
// at 96 pixels an inch).
constexpr int widestPicture = 640;

// Times New Roman, the Windows word processor's default up to 2003, is on every Windows; on Linux
// fontconfig answers the name with its metric twin Liberation Serif, so lines and pages break alike
// on both. An alias such as "Sans" is known to Qt and fontconfig alone.
const QString bodyFont = QStringLiteral("Times New Roman");
constexpr double bodySize = 12;

const QString pictureName = QStringLiteral("ruvidadi-picture-");
const QString odtType = QStringLiteral("application/vnd.oasis.opendocument.text");

// Qt's ODF writer keeps a picture's bytes only for the formats it names itself (PNG) and encodes
// every other one again as PNG, a photograph ten times its size. It is handed this stand-in
// instead, and the stored bytes take its place in the package.
const QByteArray& standIn()
{
    static const QByteArray png = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

QSize pictureSize(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() ? size : reader.read().size();
}

QMimeType pictureType(const QByteArray& bytes)
{
    return QMimeDatabase().mimeTypeForData(bytes);
}

// The ODF writer names "Sans" for every text without a family of its own (an alias that only Qt
// and fontconfig know) and drops the size steps of HTML headings. Each such text gets the body
// font, and a step becomes a size of its own, in the ratios the HTML reader shows the steps with.
void settleFonts(QTextDocument& doc)
{
    static constexpr std::array<double, 7> ratio{0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4}; // steps -2 .. 4
    struct Change {
        int from, to;
        QTextCharFormat format;
    };
    // Collected first: a merged format may join or split the fragments being walked.
    std::vector<Change> changes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QTextCharFormat settled;
            // This writer looks for the family under the key of Qt 5 and names "Sans" without it.
            const QStringList families = format.fontFamilies().toStringList();
            if (!format.hasProperty(QTextFormat::FontFamily)) {
                settled.setFontFamilies(families.isEmpty() ? QStringList{bodyFont} : families);
                settled.setProperty(QTextFormat::FontFamily, families.value(0, bodyFont));
            }
            if (format.hasProperty(QTextFormat::FontSizeAdjustment) &&
                !format.hasProperty(QTextFormat::FontPointSize)) {
                const int step = qBound(-2, format.intProperty(QTextFormat::FontSizeAdjustment), 4);
                settled.setFontPointSize(bodySize * ratio[size_t(step + 2)]);
            }
            if (!settled.properties().isEmpty())
                changes.push_back({fragment.position(), fragment.position() + fragment.length(), settled});
        }
    }
    QTextCursor cursor(&doc);
    for (const Change& c : changes) {
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(c.format);
    }
}

void buildTextDocument(const WordDocument& document, QTextDocument& doc)
{
    QTextCursor cursor(&doc);
    // Every paragraph and text of the copy takes these plain formats, so what an embedded HTML
    // document sets (its paragraph spacing, its fonts) ends with it.
    const QTextBlockFormat paragraph;
    const QTextCharFormat character;
    cursor.setBlockFormat(paragraph);
    int pictureNumber = 0;
    bool first = true;
    for (const Paragraph& p : document.paragraphs()) {
        if (!first)
            cursor.insertBlock(paragraph, character);
        first = false;
        for (const Run& r : p.runs) {
            switch (r.kind) {
            case Run::Kind::Text:
                cursor.insertText(withLineBreaks(r.text), character);
                break;
            case Run::Kind::Html:
                cursor.insertHtml(r.text);
                break;
            case Run::Kind::Picture: {
                const QString name = pictureName + QString::number(pictureNumber++);
                doc.addResource(QTextDocument::ImageResource, QUrl(name), standIn());
                QSize size = pictureSize(r.bytes);
                if (size.width() > widestPicture)
                    size = QSize(widestPicture, int(double(size.height()) * widestPicture / size.width()));
                QTextImageFormat format;
                format.setName(name);
                format.setWidth(size.width());
                format.setHeight(size.height());
                cursor.insertImage(format);
                break;
            }
            }
        }
    }
    settleFonts(doc);
}

// The picture each of our frames shows, by the frame's name: the member Qt wrote for it.
std::map<QString, QString> pictureMembers(const QByteArray& content)
{
    std::map<QString, QString> out;
    QXmlStreamReader xml(content);
    QString frame;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"frame")
            frame = xml.attributes().value(QStringLiteral("draw:name")).toString();
        else if (xml.name() == u"image" && frame.startsWith(pictureName))
            out[frame] = xml.attributes().value(QStringLiteral("xlink:href")).toString();
    }
    return out;
}

void startDocument(QXmlStreamWriter& xml, const QString& root, const std::vector<std::pair<QString, QString>>& ns)
{
    xml.writeStartDocument();
    xml.writeStartElement(root);
    for (const auto& [prefix, uri] : ns)
        xml.writeAttribute(QStringLiteral("xmlns:") + prefix, uri);
    xml.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
}

const QString officeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString styleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString foNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString svgNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// An A4 page with 2 cm margins all round and the body font for every paragraph.
QByteArray stylesXml()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startDocument(xml, QStringLiteral("office:document-styles"),
                  {{"office", officeNs}, {"style", styleNs}, {"fo", foNs}, {"svg", svgNs}});
    xml.writeStartElement(QStringLiteral("office:font-face-decls"));
    xml.writeEmptyElement(QStringLiteral("style:font-face"));
    xml.writeAttribute(QStringLiteral("style:name"), bodyFont);
    xml.writeAttribute(QStringLiteral("svg:font-family"), u'\'' + bodyFont + u'\'');
    xml.writeAttribute(QStringLiteral("style:font-family-generic"), QStringLiteral("roman"));
    xml.writeAttribute(QStringLiteral("style:font-pitch"), QStringLiteral("variable"));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("office:styles"));
    xml.writeStartElement(QStringLiteral("style:default-style"));
    xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    xml.writeEmptyElement(QStringLiteral("style:text-properties"));
    xml.writeAttribute(QStringLiteral("style:font-name"), bodyFont);
    xml.writeAttribute(QStringLiteral("fo:font-size"), QStringLiteral("%1pt").arg(bodySize));
    xml.writeAttribute(QStringLiteral("fo:language"), QStringLiteral("ru"));
    xml.writeAttribute(QStringLiteral("fo:country"), QStringLiteral("RU"));
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("style:style"));
    xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Standard"));
    xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    xml.writeAttribute(QStringLiteral("style:class"), QStringLiteral("text"));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("office:automatic-styles"));
    xml.writeStartElement(QStringLiteral("style:page-layout"));
    xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("A4"));
    xml.writeEmptyElement(QStringLiteral("style:page-layout-properties"));
    xml.writeAttribute(QStringLiteral("fo:page-width"), QStringLiteral("21cm"));
    xml.writeAttribute(QStringLiteral("fo:page-height"), QStringLiteral("29.7cm"));
    xml.writeAttribute(QStringLiteral("style:print-orientation"), QStringLiteral("portrait"));
    for (const char* side : {"top", "bottom", "left", "right"})
        xml.writeAttribute(QStringLiteral("fo:margin-") + QLatin1String(side), QStringLiteral("2cm"));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("office:master-styles"));
    xml.writeEmptyElement(QStringLiteral("style:master-page"));
    xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Standard"));
    xml.writeAttribute(QStringLiteral("style:page-layout-name"), QStringLiteral("A4"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray metaXml(const QString& title)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startDocument(xml, QStringLiteral("office:document-meta"),
                  {{"office", officeNs},
                   {"meta", QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0")},
                   {"dc", QStringLiteral("http://purl.org/dc/elements/1.1/")}});
    xml.writeStartElement(QStringLiteral("office:meta"));
    xml.writeTextElement(QStringLiteral("meta:generator"), QStringLiteral("Ruvidadi"));
    xml.writeTextElement(QStringLiteral("dc:title"), title);
    xml.writeTextElement(QStringLiteral("dc:language"), QStringLiteral("ru-RU"));
    xml.writeTextElement(QStringLiteral("meta:creation-date"),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray manifestXml(const std::vector<detail::ZipMember>& members)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("manifest:manifest"));
    xml.writeAttribute(QStringLiteral("xmlns:manifest"),
                       QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"));
    xml.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
    auto entry = [&](const QString& path, const QString& type) {
        xml.writeEmptyElement(QStringLiteral("manifest:file-entry"));
        xml.writeAttribute(QStringLiteral("manifest:full-path"), path);
        xml.writeAttribute(QStringLiteral("manifest:media-type"), type);
    };
    entry(QStringLiteral("/"), odtType);
    for (const detail::ZipMember& m : members) {
        if (m.name == u"mimetype")
            continue;
        entry(m.name,
              m.name.endsWith(QStringLiteral(".xml")) ? QStringLiteral("text/xml") : pictureType(m.data).name());
    }
    xml.writeEndDocument();
    return out;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return {};
}

} // namespace

QString writeOdt(const WordDocument& document, const QString& path, const QString& title)
{
    QTextDocument doc;
    buildTextDocument(document, doc);
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    if (!QTextDocumentWriter(&buffer, "odf").write(&doc))
        return QStringLiteral("документ не записан");
    const auto members = detail::readZip(written);
    const auto content =
        members ? std::find_if(members->begin(), members->end(), [](const auto& m) { return m.name == u"content.xml"; })
                : std::vector<detail::ZipMember>::const_iterator();
    if (!members || content == members->end())
        return QStringLiteral("документ не записан");

    // The stored pictures under names of their own kind, in place of the stand-ins.
    const std::vector<QByteArray> pictures = document.pictures();
    const std::map<QString, QString> frames = pictureMembers(content->data);
    QByteArray text = content->data;
    std::map<QString, int> pictureOf; // Qt's member name to the picture's number
    for (const auto& [frame, member] : frames)
        pictureOf[member] = frame.mid(pictureName.size()).toInt();
    if (pictureOf.size() != pictures.size())
        return QStringLiteral("рисунок не записан в документ");

    std::vector<detail::ZipMember> out;
    out.push_back({QStringLiteral("mimetype"), odtType.toLatin1(), false});
    out.push_back({QStringLiteral("content.xml"), {}, true}); // filled in below
    out.push_back({QStringLiteral("styles.xml"), stylesXml(), true});
    out.push_back({QStringLiteral("meta.xml"), metaXml(title), true});
    for (const detail::ZipMember& m : *members) {
        if (!m.name.startsWith(QStringLiteral("Pictures/")))
            continue;
        const auto it = pictureOf.find(m.name);
        if (it == pictureOf.end()) {
            out.push_back({m.name, m.data, false}); // a picture of an embedded HTML document
            continue;
        }
        const QByteArray& bytes = pictures.at(size_t(it->second));
        const QString suffix = pictureType(bytes).preferredSuffix();
        const QString name =
            QStringLiteral("Pictures/picture%1").arg(it->second + 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
        text.replace("xlink:href=\"" + m.name.toUtf8() + '"', "xlink:href=\"" + name.toUtf8() + '"');
        out.push_back({name, bytes, false});
    }
    out[1].data = text;
    out.push_back({QStringLiteral("META-INF/manifest.xml"), manifestXml(out), true});
    const auto archive = detail::writeZip(out);
    if (!archive)
        return QStringLiteral("документ не записан");
    return writeFile(path, *archive);
}

} // namespace office
