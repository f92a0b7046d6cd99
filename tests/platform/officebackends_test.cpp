// The real printer, word processor and spreadsheet write their files; these read them back.

#include "platform/office/office.h"
#include "platform/ui/opener.h"
#include "platform/ui/scriptedprompt.h"
#include "prompt_gtest.h"
#include "support/ziparchive.h"
#include "testpicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

namespace
{

// GoogleTest makes a new fixture for each test, so every test has its own documents folder, opener
// and prompt. The opener records the paths it is given, which lets a test check that a delivered
// document was also opened.
class RealOffice : public testing::Test
{
  protected:
    void SetUp() override { office::setDocumentsFolder(dir.filePath("docs")); }
    void TearDown() override { office::setDocumentsFolder({}); }
    QStringList files() const { return QDir(dir.filePath("docs")).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
    ui::ScopedOpener opener;
    ui::ScopedPrompt prompt;
};

// A file that cannot be opened gives empty bytes, so the caller's check of the content fails
// instead of this function.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour changes only the top left pixel; the rest of the picture is the same for every call.
// An image that Qt cannot write in the given format leaves the result empty.
QByteArray imageBytes(const char* format, QColor colour = Qt::darkGreen)
{
    // A picture with detail, so that a format that re-encodes it could not give the same bytes.
    QImage image(64, 48, QImage::Format_RGB32);
    // Hue runs with 5x + 3y and brightness with x + y. The pixel at (10, 4) has hue 62 and value
    // 114; at the last one, (63, 47), the hue has wrapped from 456 to 96 and the value is 210.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromHsv((x * 5 + y * 3) % 360, 200, 100 + (x + y) % 150));
    image.setPixelColor(0, 0, colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// What an OpenDocument text says about its paragraphs and styles.
struct OdtText {
    struct Paragraph {
        QString text;
        QString style;
        std::vector<std::pair<QString, QString>> spans; // text, style
    };
    std::vector<Paragraph> paragraphs;
    // Paragraph and text properties of one style are kept in a single list, so a lookup needs only
    // the style's name and the attribute's.
    std::map<QString, QXmlStreamAttributes> properties; // style name to its paragraph or text properties

    // Reads the XML once from front to back. A properties element belongs to the style:style seen
    // last, and text belongs to the paragraph begun last, so the order of elements in the file is
    // what ties them together.
    explicit OdtText(const QByteArray& content)
    {
        QXmlStreamReader xml(content);
        QString style;
        QString span;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const auto a = xml.attributes();
                if (xml.qualifiedName() == u"style:style")
                    style = a.value("style:name").toString();
                else if (xml.qualifiedName() == u"style:paragraph-properties" ||
                         xml.qualifiedName() == u"style:text-properties")
                    properties[style] += a;
                else if (xml.qualifiedName() == u"text:p")
                    paragraphs.push_back({{}, a.value("text:style-name").toString(), {}});
                else if (xml.qualifiedName() == u"text:span" && !paragraphs.empty()) {
                    span = a.value("text:style-name").toString();
                    paragraphs.back().spans.emplace_back(QString(), span);
                }
            } else if (token == QXmlStreamReader::Characters && !paragraphs.empty() && !xml.isWhitespace()) {
                // End tags are not followed, so text after a closed span is still added to that
                // span: "a", a span with "b", then "c" gives the paragraph text "abc" and the span
                // text "bc". Pieces that are only white space are dropped.
                paragraphs.back().text += xml.text();
                if (!paragraphs.back().spans.empty())
                    paragraphs.back().spans.back().first += xml.text();
            }
        }
    }
    // Matches the whole text of a paragraph and returns the first one. The pointer leads into the
    // paragraphs vector, so it is valid only while this OdtText lives and is not changed.
    const Paragraph* find(const QString& text) const
    {
        for (const Paragraph& p : paragraphs)
            if (p.text == text)
                return &p;
        return nullptr;
    }
    // An unknown style and an attribute the style does not set both give a null string. The tests
    // compare with QString() to say that a property is not set.
    QString property(const QString& style, const char* name) const
    {
        const auto it = properties.find(style);
        return it == properties.end() ? QString() : it->second.value(QLatin1String(name)).toString();
    }
};

// The members a manifest lists, with their media types.
std::map<QString, QString> manifest(const QByteArray& xml)
{
    // The element is matched by its local name, but its attributes need the prefix as written.
    // Input that is empty or broken puts the reader in error, which also ends the loop, so the map
    // just stays short.
    std::map<QString, QString> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"file-entry")
            out[r.attributes().value("manifest:full-path").toString()] =
                r.attributes().value("manifest:media-type").toString();
    return out;
}

TEST_F(RealOffice, PrinterWithoutAPrinterWritesAPdfOfThePagesAndOpensIt)
{
    auto p = office::newQtPrinter(QStringLiteral("Результаты контроля"), true);
    p->setFontName(QStringLiteral("Courier new cyr"));
    p->setFontSize(10);
    // The real font is the fixed-pitch stand-in: 120 twips a character at 10 points.
    EXPECT_EQ(p->textWidth(QStringLiteral("Результаты")), 1200);
    // Ten points are 200 twips, so a line has to be higher than the font size but less than 1.3
    // times it.
    EXPECT_GT(p->lineHeight(), 200);
    EXPECT_LT(p->lineHeight(), 260);
    // A4 is about 16838 twips high in portrait and 11906 in landscape, so the limit of 15000 also
    // tells the two orientations apart.
    EXPECT_GT(p->printableHeight(), 15000); // A4 portrait
    p->printLine(QStringLiteral("Результаты контроля"));
    p->box(800, 500, 1280, 956);
    p->newPage();
    // The orientation changes on a page that has just begun and is still empty. This must not
    // start another page: the count below stays at three, one page before the first newPage and
    // one after each call.
    p->setOrientation(office::Orientation::Landscape);
    p->printLine(QStringLiteral("вторая страница"));
    p->newPage();
    p->printLine(QStringLiteral("третья"));
    const office::Delivery d = p->endDoc();
    ASSERT_EQ(d.kind, office::Delivery::Kind::Saved) << d.error.toStdString();
    EXPECT_TRUE(d.path.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(files(), QStringList{QFileInfo(d.path).fileName()});
    const QByteArray pdf = readAll(d.path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 3);
    // Nothing here calls present(); endDoc itself has to hand the saved file to the opener.
    EXPECT_EQ(opener->opened(), QStringList{d.path});
}

TEST_F(RealOffice, WordProcessorWritesAnOdtWithTheTextsAndTheStoredPictureBytes)
{
    const QByteArray png = testsupport::pngBytes(40, 30, Qt::blue);

    office::WordDocument doc;
    doc.insertAfter(QStringLiteral("Тема: Алгебра"));
    doc.insertParagraphAfter();
    ASSERT_TRUE(doc.addPicture(png));
    doc.insertParagraphAfter();
    // One insertion carries several lines. The line breaks in it have to be taken as such, and the
    // texts must follow the picture without disturbing it.
    doc.insertAfter(QStringLiteral("\n1. Первый\n2. Второй"));
    const office::Delivery d = office::office().deliver(doc, QStringLiteral("Тест Алгебра"));
    ASSERT_EQ(d.kind, office::Delivery::Kind::Saved) << d.error.toStdString();
    EXPECT_TRUE(d.path.endsWith(QStringLiteral(".odt")));
    EXPECT_EQ(opener->opened(), QStringList{d.path});

    const auto zip = testsupport::readZip(d.path);
    ASSERT_TRUE(zip.contains("content.xml")) << zip.keys().join(',').toStdString();
    const QString content = QString::fromUtf8(zip.value("content.xml"));
    EXPECT_TRUE(content.contains(QStringLiteral("Тема: Алгебра")));
    EXPECT_TRUE(content.contains(QStringLiteral("1. Первый")));
    EXPECT_TRUE(content.contains(QStringLiteral("2. Второй")));
    QList<QByteArray> pictures;
    // The name of the picture's member is left to the writer; only its folder is fixed. The
    // members are therefore searched by prefix, and exactly one is expected.
    for (auto it = zip.begin(); it != zip.end(); ++it)
        if (it.key().startsWith(QStringLiteral("Pictures/")))
            pictures << it.value();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0], png);
}

struct PictureCase {
    const char* name;
    const char* format; // as Qt writes it
    QString mediaType;
};

// GoogleTest finds this function by the type of the parameter and uses it in its messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class OdtPicture : public RealOffice, public testing::WithParamInterface<PictureCase>
{
};

// A photograph stored as JPEG must not grow into a PNG ten times its size.
TEST_P(OdtPicture, TheStoredBytesGoInAsTheyAreWithTheirMediaType)
{
    // JPEG loses detail each time it is encoded, so decoding and writing the picture again would
    // show as different bytes.
    const QByteArray bytes = imageBytes(GetParam().format);
    // Stops here when Qt has no writer for the format, before an empty picture could confuse the
    // later checks.
    ASSERT_FALSE(bytes.isEmpty());
    office::WordDocument doc;
    doc.insertAfter(QStringLiteral("Рисунок:"));
    doc.insertParagraphAfter();
    ASSERT_TRUE(doc.addPicture(bytes));
    doc.insertParagraphAfter();
    const QString path = dir.filePath("picture.odt");
    ASSERT_EQ(office::writeOdt(doc, path), QString());

    const auto zip = testsupport::readZip(path);
    QStringList pictures;
    for (auto it = zip.begin(); it != zip.end(); ++it)
        if (it.key().startsWith(QStringLiteral("Pictures/")))
            pictures << it.key();
    ASSERT_EQ(pictures.size(), 1) << zip.keys().join(',').toStdString();
    // Compared inside EXPECT_TRUE, so that a failure prints one sentence and not two whole
    // pictures.
    EXPECT_TRUE(zip.value(pictures[0]) == bytes) << "the picture's bytes changed";
    EXPECT_EQ(manifest(zip.value("META-INF/manifest.xml"))[pictures[0]], GetParam().mediaType);
    // The closing quote is part of the text searched for, so a longer member name that only begins
    // the same way does not match.
    EXPECT_TRUE(zip.value("content.xml").contains("xlink:href=\"" + pictures[0].toUtf8() + '"'));
    EXPECT_EQ(zip.value("mimetype"), "application/vnd.oasis.opendocument.text");
}

INSTANTIATE_TEST_SUITE_P(Formats, OdtPicture,
                         testing::Values(PictureCase{"Jpeg", "JPG", QStringLiteral("image/jpeg")},
                                         PictureCase{"Png", "PNG", QStringLiteral("image/png")},
                                         PictureCase{"Bmp", "BMP", QStringLiteral("image/bmp")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealOffice, OdtPicturesKeepTheirOrderAndAWidePictureIsShownAtTheColumnWidth)
{
    const QByteArray jpeg = imageBytes("JPG", Qt::red);
    // At 1280 pixels the picture is twice as wide as it may be shown. Only the frame's width is
    // reduced; the stored bytes must stay those of the full picture.
    const QByteArray png = testsupport::pngBytes(1280, 20, Qt::blue);
    office::WordDocument doc;
    ASSERT_TRUE(doc.addPicture(jpeg));
    doc.insertParagraphAfter();
    ASSERT_TRUE(doc.addPicture(png));
    const QString path = dir.filePath("two.odt");
    ASSERT_EQ(office::writeOdt(doc, path), QString());
    const auto zip = testsupport::readZip(path);
    const QString content = QString::fromUtf8(zip.value("content.xml"));
    QStringList hrefs;
    QXmlStreamReader xml(content);
    QStringList widths;
    // Both lists are filled in document order, so the first href has to be the JPEG and the second
    // the PNG, with widths in the same order.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.qualifiedName() == u"draw:image")
            hrefs << xml.attributes().value("xlink:href").toString();
        else if (xml.qualifiedName() == u"draw:frame")
            widths << xml.attributes().value("svg:width").toString();
    }
    ASSERT_EQ(hrefs.size(), 2);
    EXPECT_TRUE(zip.value(hrefs[0]) == jpeg);
    EXPECT_TRUE(zip.value(hrefs[1]) == png);
    // 64 and 640 pixels at 96 an inch.
    EXPECT_EQ(widths, (QStringList{"48pt", "480pt"}));
}

// Office suites and file managers tell an OpenDocument file by the mimetype member's bytes at a
// fixed place: it must come first, stored, with no extra field before them. Pictures are already
// compressed and go in stored; the texts are deflated.
TEST_F(RealOffice, OdtPackageStartsWithItsStoredTypeAndDeflatesOnlyTheTexts)
{
    office::WordDocument doc;
    doc.insertAfter(QStringLiteral("Рисунок:"));
    doc.insertParagraphAfter();
    ASSERT_TRUE(doc.addPicture(imageBytes("JPG")));
    const QString path = dir.filePath("layout.odt");
    ASSERT_EQ(office::writeOdt(doc, path), QString());

    const QByteArray type("application/vnd.oasis.opendocument.text");
    const QByteArray bytes = readAll(path);
    // A ZIP member starts with a header of 30 bytes, followed by its name and any extra field. The
    // name "mimetype" takes 8 bytes, so the content starts at byte 38 only if there is no extra
    // field.
    EXPECT_EQ(bytes.mid(30, 8), "mimetype");
    EXPECT_EQ(bytes.mid(38, type.size()), type);

    const std::vector<testsupport::ZipEntry> entries = testsupport::zipEntries(path);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().name, QStringLiteral("mimetype"));
    int pictures = 0;
    for (const testsupport::ZipEntry& e : entries) {
        const bool picture = e.name.startsWith(QStringLiteral("Pictures/"));
        pictures += picture;
        // The equality checks both directions: pictures and the type must be stored, and every
        // other member must not be.
        EXPECT_EQ(e.stored, picture || e.name == u"mimetype") << e.name.toStdString();
    }
    // Without this count the loop would also pass for a package that had lost its picture.
    EXPECT_EQ(pictures, 1);
}

TEST_F(RealOffice, OdtHasItsTitleAnA4PageAndAFontEveryOfficeSuiteKnows)
{
    office::WordDocument doc;
    doc.insertAfter(QStringLiteral("Тема: Алгебра"));
    const office::Delivery d = office::office().deliver(doc, QStringLiteral("Тест Алгебра"));
    ASSERT_EQ(d.kind, office::Delivery::Kind::Saved) << d.error.toStdString();
    const auto zip = testsupport::readZip(d.path);

    const auto listed = manifest(zip.value("META-INF/manifest.xml"));
    // Being in the archive is not enough: office suites go by the manifest, so each member has to
    // be listed there as well.
    for (const char* member : {"content.xml", "styles.xml", "meta.xml"}) {
        EXPECT_TRUE(zip.contains(member)) << member;
        EXPECT_EQ(listed.count(member), 1u) << member;
    }
    const QString meta = QString::fromUtf8(zip.value("meta.xml"));
    EXPECT_TRUE(meta.contains(QStringLiteral("<dc:title>Тест Алгебра</dc:title>"))) << meta.toStdString();

    const QString styles = QString::fromUtf8(zip.value("styles.xml"));
    for (const char* attribute : {"fo:page-width=\"21cm\"", "fo:page-height=\"29.7cm\"", "fo:margin-left=\"2cm\"",
                                  "fo:margin-right=\"2cm\"", "fo:margin-top=\"2cm\"", "fo:margin-bottom=\"2cm\"",
                                  "style:page-layout-name=", "style:font-name=\"Times New Roman\""})
        EXPECT_TRUE(styles.contains(QLatin1String(attribute))) << attribute;

    // Every text names the font by a family an office suite finds, never Qt's alias.
    const OdtText text(zip.value("content.xml"));
    const OdtText::Paragraph* p = text.find(QStringLiteral("Тема: Алгебра"));
    ASSERT_NE(p, nullptr);
    // The text and its span are required first, because the loop below would pass without checking
    // anything if no spans had been read.
    ASSERT_EQ(p->spans.size(), 1u);
    EXPECT_EQ(text.property(p->spans[0].second, "fo:font-family"), QStringLiteral("Times New Roman"));
    for (const OdtText::Paragraph& paragraph : text.paragraphs)
        for (const auto& [spanText, style] : paragraph.spans)
            EXPECT_EQ(text.property(style, "fo:font-family"), QStringLiteral("Times New Roman"))
                << spanText.toStdString();
}

// An embedded HTML document sets its own paragraph spacing; the paragraphs after it must not
// inherit it (the rest of the copy looked double-spaced), and its headings keep their size.
TEST_F(RealOffice, AnEmbeddedHtmlDocumentLeavesTheLookOfWhatFollowsAlone)
{
    QFile html(dir.filePath("part.htm"));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write(QStringLiteral("<html><body><h1>Заголовок</h1><p>Абзац документа</p><h3>Подзаголовок</h3>"
                              "<p>Последний абзац</p></body></html>")
                   .toUtf8());
    html.close();

    office::WordDocument doc;
    doc.insertAfter(QStringLiteral("До документа"));
    doc.insertParagraphAfter();
    // Content means that the document's own text was taken in, which the search for its paragraph
    // below relies on.
    ASSERT_EQ(doc.addEmbedded(html.fileName()), office::WordDocument::Embedded::Content);
    doc.insertParagraphAfter();
    doc.insertAfter(QStringLiteral("После документа"));
    doc.insertParagraphAfter();
    doc.insertAfter(QStringLiteral("Ещё абзац"));
    const QString path = dir.filePath("html.odt");
    ASSERT_EQ(office::writeOdt(doc, path), QString());
    const OdtText text(testsupport::readZip(path).value("content.xml"));

    const OdtText::Paragraph* before = text.find(QStringLiteral("До документа"));
    const OdtText::Paragraph* inside = text.find(QStringLiteral("Абзац документа"));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(inside, nullptr);
    // Makes sure that the embedded document does bring a spacing of its own; otherwise the checks
    // on the following paragraphs would prove nothing.
    EXPECT_FALSE(text.property(inside->style, "fo:margin-bottom").isEmpty()); // the document's own spacing
    for (const char* following : {"После документа", "Ещё абзац"}) {
        const OdtText::Paragraph* p = text.find(QString::fromUtf8(following));
        ASSERT_NE(p, nullptr) << following;
        // The style before the document is the measure: what follows must go back to that very
        // style, not to a new one that happens to look similar.
        EXPECT_EQ(p->style, before->style) << following;
        EXPECT_EQ(text.property(p->style, "fo:margin-top"), QString()) << following;
        EXPECT_EQ(text.property(p->style, "fo:margin-bottom"), QString()) << following;
        ASSERT_EQ(p->spans.size(), 1u);
        EXPECT_EQ(text.property(p->spans[0].second, "fo:font-size"),
                  text.property(before->spans[0].second, "fo:font-size"));
        // The headings in the document are bold, so a weight set here would mean that character
        // formatting had leaked out as well.
        EXPECT_EQ(text.property(p->spans[0].second, "fo:font-weight"), QString()) << following;
    }

    // Returns the font size of the span with exactly this text, so "24pt" gives 24. A heading that
    // is not found, or a size in another unit, gives 0 and fails the lower limits below.
    auto headingSize = [&](const char* heading) {
        for (const OdtText::Paragraph& p : text.paragraphs)
            for (const auto& [spanText, style] : p.spans)
                if (spanText == QString::fromUtf8(heading)) {
                    const QString size = text.property(style, "fo:font-size");
                    return size.endsWith(QStringLiteral("pt")) ? size.chopped(2).toDouble() : 0.0;
                }
        return 0.0;
    };
    EXPECT_GE(headingSize("Заголовок"), 20.0);
    EXPECT_GT(headingSize("Подзаголовок"), 12.0);
    EXPECT_LT(headingSize("Подзаголовок"), headingSize("Заголовок"));
}

TEST_F(RealOffice, SpreadsheetWritesAnXlsxWithTheTextsWidthsAndLandscape)
{
    office::Workbook book;
    book.setText(1, 1, QStringLiteral("Подробные результаты контроля"));
    book.setText(3, 1, QStringLiteral("Группа"));
    book.setText(4, 1, QStringLiteral("ИВТ-31"));
    book.setNumber(4, 2, 66.7);
    book.setTime(4, 3, QTime(10, 0, 5));
    // Cells are given as row and column from 1, and a range as its first and last cell. This one
    // is the single cell of the time; {3, 1, 4, 3} is rows 3 to 4 over columns 1 to 3.
    book.setNumberFormat({4, 3, 4, 3}, QStringLiteral("h:mm:ss"));
    book.setBorders({3, 1, 4, 3});
    // The range begins at row 3, which leaves the long title in row 1 out of the fitting, so that
    // it does not widen the first column.
    book.autoFit({3, 1, 4, 3});
    book.setLandscape();
    book.setFitToPageWidth();
    const office::Delivery d = office::office().deliver(book, QStringLiteral("Результаты"));
    ASSERT_EQ(d.kind, office::Delivery::Kind::Saved) << d.error.toStdString();
    EXPECT_EQ(opener->opened(), QStringList{d.path});

    const auto zip = testsupport::readZip(d.path);
    ASSERT_TRUE(zip.contains("xl/worksheets/sheet1.xml")) << zip.keys().join(',').toStdString();
    // An XLSX file can keep its texts in a shared table, with the sheet holding only their
    // indexes. The texts are therefore looked for here and the numbers in the sheet itself.
    const QString strings = QString::fromUtf8(zip.value("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral("Подробные результаты контроля")));
    EXPECT_TRUE(strings.contains(QStringLiteral("ИВТ-31")));
    const QString sheet = QString::fromUtf8(zip.value("xl/worksheets/sheet1.xml"));
    // The number has to be written in its short form; all the digits of the double would give
    // 66.700000000000003.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>66.7</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("orientation=\"landscape\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("fitToPage=\"1\"")));
    // A height of 0 leaves the number of pages downwards open, so only the width is fitted and a
    // long table is not shrunk onto one page.
    EXPECT_TRUE(sheet.contains(QStringLiteral("fitToHeight=\"0\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\"")));
    EXPECT_TRUE(QString::fromUtf8(zip.value("xl/styles.xml")).contains(QStringLiteral("h:mm:ss")));
    // On A4 (the spreadsheet's paper number 9), and named by its title.
    EXPECT_TRUE(sheet.contains(QStringLiteral("paperSize=\"9\""))) << sheet.toStdString();
    EXPECT_TRUE(
        QString::fromUtf8(zip.value("docProps/core.xml")).contains(QStringLiteral("<dc:title>Результаты</dc:title>")));
}

TEST_F(RealOffice, AFileThatCannotBeWrittenLeavesNothingAndIsReported)
{
    office::Workbook book;
    book.setText(1, 1, QStringLiteral("x"));
    // The writers do not create missing folders; each returns the reason as text, and a successful
    // write returns a null or empty string.
    const QString error = office::writeXlsx(book, dir.filePath("no/such/folder/book.xlsx"));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(office::writeOdt(office::WordDocument(), dir.filePath("no/such/folder/doc.odt")).isEmpty());
}

} // namespace
