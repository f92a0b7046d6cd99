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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray imageBytes(const char* format, QColor colour = Qt::darkGreen)
{
    // A picture with detail, so that a format that re-encodes it could not give the same bytes.
    QImage image(64, 48, QImage::Format_RGB32);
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

// The members a manifest lists, with their media types.
std::map<QString, QString> manifest(const QByteArray& xml)
{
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
    EXPECT_GT(p->lineHeight(), 200);
    EXPECT_LT(p->lineHeight(), 260);
    EXPECT_GT(p->printableHeight(), 15000); // A4 portrait
    p->printLine(QStringLiteral("Результаты контроля"));
    p->box(800, 500, 1280, 956);
    p->newPage();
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
    const QByteArray bytes = imageBytes(GetParam().format);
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
    EXPECT_TRUE(zip.value(pictures[0]) == bytes) << "the picture's bytes changed";
    EXPECT_EQ(manifest(zip.value("META-INF/manifest.xml"))[pictures[0]], GetParam().mediaType);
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

TEST_F(RealOffice, SpreadsheetWritesAnXlsxWithTheTextsWidthsAndLandscape)
{
    office::Workbook book;
    book.setText(1, 1, QStringLiteral("Подробные результаты контроля"));
    book.setText(3, 1, QStringLiteral("Группа"));
    book.setText(4, 1, QStringLiteral("ИВТ-31"));
    book.setNumber(4, 2, 66.7);
    book.setTime(4, 3, QTime(10, 0, 5));
    book.setNumberFormat({4, 3, 4, 3}, QStringLiteral("h:mm:ss"));
    book.setBorders({3, 1, 4, 3});
    book.autoFit({3, 1, 4, 3});
    book.setLandscape();
    book.setFitToPageWidth();
    const office::Delivery d = office::office().deliver(book, QStringLiteral("Результаты"));
    ASSERT_EQ(d.kind, office::Delivery::Kind::Saved) << d.error.toStdString();
    EXPECT_EQ(opener->opened(), QStringList{d.path});

    const auto zip = testsupport::readZip(d.path);
    ASSERT_TRUE(zip.contains("xl/worksheets/sheet1.xml")) << zip.keys().join(',').toStdString();
    const QString strings = QString::fromUtf8(zip.value("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral("Подробные результаты контроля")));
    EXPECT_TRUE(strings.contains(QStringLiteral("ИВТ-31")));
    const QString sheet = QString::fromUtf8(zip.value("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>66.7</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("orientation=\"landscape\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("fitToPage=\"1\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("fitToHeight=\"0\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\"")));
    EXPECT_TRUE(QString::fromUtf8(zip.value("xl/styles.xml")).contains(QStringLiteral("h:mm:ss")));
}

TEST_F(RealOffice, AFileThatCannotBeWrittenLeavesNothingAndIsReported)
{
    office::Workbook book;
    book.setText(1, 1, QStringLiteral("x"));
    const QString error = office::writeXlsx(book, dir.filePath("no/such/folder/book.xlsx"));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(office::writeOdt(office::WordDocument(), dir.filePath("no/such/folder/doc.odt")).isEmpty());
}

} // namespace
