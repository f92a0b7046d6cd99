/*
 * Checks the text document, the workbook and the linked-document helpers in namespace office
 * through their public calls. Text and pictures go into a WordDocument and are read back as a list
 * of paragraphs, while cells and ranges go into a Workbook and are read back cell by cell.
 * Embedding and link tests first write real files into a temporary folder, then compare both the
 * reported outcome and the paragraphs left behind. Each test builds its own objects and folder, so
 * none depends on the order of the others.
 */
#include "platform/codepage.h"
#include "platform/office/documentparts.h"
#include "platform/office/worddocument.h"
#include "platform/office/workbook.h"
#include "testpicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace
{

using testsupport::pngBytes;

TEST(WordDocument, ParagraphMarksSplitTheTextAndAFinalMarkAddsNoParagraph)
{
    office::WordDocument doc;
    // Even an untouched document has one paragraph, an empty one, so the list is not empty here.
    EXPECT_EQ(doc.texts(), QStringList{QString()});
    doc.insertAfter(QStringLiteral("Тема: "));
    doc.insertAfter(QStringLiteral("Алгебра"));
    doc.insertParagraphAfter();
    doc.insertParagraphAfter();
    // The two marks above end "Тема: Алгебра" and then an empty paragraph. The line feeds in this
    // text are not paragraph marks: they stay inside the third paragraph.
    doc.insertAfter(QStringLiteral("\n1. a\n2. b"));
    EXPECT_EQ(doc.texts(), (QStringList{"Тема: Алгебра", "", "\n1. a\n2. b"}));
    doc.insertParagraphAfter();
    EXPECT_EQ(doc.texts(), (QStringList{"Тема: Алгебра", "", "\n1. a\n2. b"}));
}

TEST(WordDocument, PicturesKeepTheirBytesAndOthersAreRefused)
{
    office::WordDocument doc;
    const QByteArray png = pngBytes();
    EXPECT_TRUE(doc.addPicture(png));
    EXPECT_FALSE(doc.addPicture(QByteArray("not a picture")));
    EXPECT_FALSE(doc.addPicture(QByteArray()));
    ASSERT_EQ(doc.pictures().size(), 1u);
    EXPECT_EQ(doc.pictures()[0], png);
    // A picture takes up one U+FFFC character in the paragraph's text. Having just one of them
    // after three calls shows that the refused pictures left nothing behind.
    EXPECT_EQ(doc.texts(), QStringList{QString(QChar(0xFFFC))});
}

struct EmbedCase {
    const char* name;
    QString file;
    QByteArray bytes; // empty: no file
    office::WordDocument::Embedded result;
    QString text; // of the paragraph afterwards
};

class WordDocumentEmbed : public testing::TestWithParam<EmbedCase>
{
};

TEST_P(WordDocumentEmbed, InsertsWhatCanBeRead)
{
    const EmbedCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.file);
    // The test is for null, not for length: QByteArray() makes no file, while a non-null array of
    // zero length would create an empty one. The inner scope matters too, since leaving it closes
    // the file and flushes the bytes before addEmbedded reads them.
    if (!c.bytes.isNull()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    office::WordDocument doc;
    EXPECT_EQ(doc.addEmbedded(path), c.result);
    // value(0) yields an empty string when the list has no entries, so a wrong result fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(doc.texts().value(0), c.text);
}

// The first member of a case becomes part of the test's name, so it must be unique and hold only
// letters and digits. Content cases expect the text itself, with "\r\n" kept, an upper-case
// extension accepted and HTML tags dropped. Named leaves a line about the file instead, and
// Missing leaves the paragraph empty.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WordDocumentEmbed,
    testing::Values(EmbedCase{"Utf8Text", "a.txt", QStringLiteral("Текст\r\nвторой").toUtf8(),
                              office::WordDocument::Embedded::Content, "Текст\r\nвторой"},
                    EmbedCase{"Cp1251Text", "b.TXT", platform::toCp1251(u"Кириллица"),
                              office::WordDocument::Embedded::Content, "Кириллица"},
                    EmbedCase{"Html", "c.htm", QByteArray("<p>Жирный <b>текст</b></p>"),
                              office::WordDocument::Embedded::Content, "Жирный текст"},
                    EmbedCase{"Picture", "d.png", pngBytes(), office::WordDocument::Embedded::Content,
                              QString(QChar(0xFFFC))},
                    EmbedCase{"OtherKindIsNamed", "e.doc", QByteArray("\xD0\xCF\x11\xE0 binary"),
                              office::WordDocument::Embedded::Named, office::namedDocumentLine("e.doc")},
                    EmbedCase{"MissingFile", "f.txt", QByteArray(), office::WordDocument::Embedded::Missing, ""}),
    [](const testing::TestParamInfo<EmbedCase>& info) { return std::string(info.param.name); });

TEST(WordDocument, AFolderIsNoDocument)
{
    QTemporaryDir dir;
    office::WordDocument doc;
    // The path exists, yet a folder gives the same answer as a file that is not there.
    EXPECT_EQ(doc.addEmbedded(dir.path()), office::WordDocument::Embedded::Missing);
}

TEST(Workbook, CellsKeepTheirKindAndShowTheirText)
{
    office::Workbook book;
    book.setNumber(4, 1, 12.2);
    book.setText(4, 2, QStringLiteral("ИВТ-1"));
    book.setTime(4, 6, QTime(9, 5, 7));
    book.setTime(5, 6, QTime());
    EXPECT_EQ(book.cell(4, 1).kind, office::Cell::Kind::Number);
    EXPECT_EQ(book.displayText(4, 1), QStringLiteral("12.2"));
    EXPECT_EQ(book.displayText(4, 2), QStringLiteral("ИВТ-1"));
    EXPECT_EQ(book.cell(4, 6).kind, office::Cell::Kind::Time);
    // A time is stored as a fraction of a day: 9:05:07 is 32707 seconds, and 32707 / 86400 is
    // about 0.3786.
    EXPECT_DOUBLE_EQ(book.cell(4, 6).number, (9 * 3600 + 5 * 60 + 7) / 86400.0);
    EXPECT_EQ(book.displayText(4, 6), QStringLiteral("9:05:07"));
    EXPECT_EQ(book.cell(5, 6).kind, office::Cell::Kind::Empty); // no time, no value
    // The null time set in row 5 left no cell, so row 4 remains the last one.
    EXPECT_EQ(book.lastRow(), 4);
    EXPECT_EQ(book.lastColumn(), 6);
}

TEST(Workbook, RangesCarryBordersAlignmentAndFormatOnEveryCellAndNoFurther)
{
    office::Workbook book;
    // A range is first row, first column, last row, last column, counted from 1 with both ends
    // included. This one covers rows 3 to 5 of columns 1 and 2, and the loops below go one row and
    // one column past it.
    book.setBorders({3, 1, 5, 2});
    book.setAlignment({3, 1, 5, 2}, office::HAlign::Left);
    book.setNumberFormat({4, 2, 5, 2}, QStringLiteral("h:mm:ss"));
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 3; ++c) {
            const bool inside = r >= 3 && r <= 5 && c <= 2;
            EXPECT_EQ(book.bordered(r, c), inside) << r << "," << c;
            EXPECT_EQ(book.alignment(r, c), inside ? office::HAlign::Left : office::HAlign::General);
            EXPECT_EQ(book.numberFormat(r, c), (r >= 4 && r <= 5 && c == 2) ? "h:mm:ss" : "");
        }
    }
}

// Later ranges stand over earlier ones where they overlap, corners may come in any order, a
// range counts in the sheet's extent without a value in it, and an emptied cell leaves it.
TEST(Workbook, OverlappingRangesAndTheSheetsExtent)
{
    office::Workbook book;
    book.setAlignment({1, 1, 4, 3}, office::HAlign::Left);
    // With its corners swapped this covers rows 2 to 4 of columns 2 and 3. Cell (4, 1) lies
    // outside it and so keeps Left.
    book.setAlignment({4, 3, 2, 2}, office::HAlign::Right);
    book.setNumberFormat({1, 1, 2, 1}, QStringLiteral("0.0"));
    // An empty format is also a later range: it takes "0.0" away from (2, 1) and leaves it on (1,
    // 1).
    book.setNumberFormat({2, 1, 2, 1}, QString());
    EXPECT_EQ(book.alignment(1, 1), office::HAlign::Left);
    EXPECT_EQ(book.alignment(3, 2), office::HAlign::Right);
    EXPECT_EQ(book.alignment(4, 3), office::HAlign::Right);
    EXPECT_EQ(book.alignment(4, 1), office::HAlign::Left);
    EXPECT_EQ(book.numberFormat(1, 1), QStringLiteral("0.0"));
    EXPECT_EQ(book.numberFormat(2, 1), QString());
    EXPECT_EQ(book.lastRow(), 4);
    EXPECT_EQ(book.lastColumn(), 3);

    office::Workbook values;
    values.setText(7, 2, QStringLiteral("x"));
    values.setNumber(3, 9, 1);
    EXPECT_EQ(values.lastRow(), 7);
    EXPECT_EQ(values.lastColumn(), 9);
    values.setEmpty(7, 2);
    values.setEmpty(50, 50); // nothing there
    EXPECT_EQ(values.cell(7, 2).kind, office::Cell::Kind::Empty);
    // Only (3, 9) still holds a value, so the last row falls from 7 to 3 while the last column
    // stays 9.
    EXPECT_EQ(values.lastRow(), 3);
    EXPECT_EQ(values.lastColumn(), 9);
    values.setText(3, 9, QStringLiteral("y")); // a value set again takes the cell's place
    EXPECT_EQ(values.displayText(3, 9), QStringLiteral("y"));
}

TEST(Workbook, AutoFitTakesTheWidestTextOfTheRangeInEachColumn)
{
    office::Workbook book;
    book.setText(1, 1, QStringLiteral("Подробные результаты контроля")); // outside the range
    book.setText(3, 1, QStringLiteral("№"));
    book.setNumber(4, 1, 1000);
    book.setText(3, 2, QStringLiteral("Группа"));
    book.setText(4, 2, QStringLiteral("Длинное название группы"));
    book.autoFit({3, 1, 4, 3});
    // This has to be an ASSERT, because dereferencing an empty optional below would be undefined
    // behaviour.
    ASSERT_TRUE(book.columnWidth(1).has_value());
    EXPECT_DOUBLE_EQ(*book.columnWidth(1), office::Workbook::widthFor(QStringLiteral("1000")));
    EXPECT_DOUBLE_EQ(*book.columnWidth(2), office::Workbook::widthFor(QStringLiteral("Длинное название группы")));
    EXPECT_FALSE(book.columnWidth(3).has_value()); // nothing in it
    // The second argument is added to the width of the widest text. It does not give a width to
    // column 3, which has no text to measure.
    book.autoFit({3, 1, 4, 3}, 1.5);
    EXPECT_DOUBLE_EQ(*book.columnWidth(1), office::Workbook::widthFor(QStringLiteral("1000")) + 1.5);
    EXPECT_FALSE(book.columnWidth(3).has_value());
    EXPECT_GT(office::Workbook::widthFor(QStringLiteral("Длинное название группы")),
              office::Workbook::widthFor(QStringLiteral("Группа")));
    EXPECT_GE(office::Workbook::widthFor(QStringLiteral("1000")), 4.0);
}

} // namespace

namespace
{

struct LinkCase {
    const char* name;
    QString link;
    // The temporary folder's path is known only at run time, so the test puts it in place of
    // FOLDER.
    QString resolved; // with FOLDER for the folder
    bool inside;
};

class LinkedDocument : public testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkedDocument, IsResolvedAndJudgedAgainstTheFolder)
{
    const LinkCase& c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.filePath("bank");
    // The folder "sub" really exists, so "sub/.." can be followed on disk. No doc.txt is created,
    // so liesInside has to judge paths of files that do not exist.
    QDir().mkpath(folder + "/sub");
    const QString resolved = office::resolveLink(folder, c.link);
    EXPECT_EQ(resolved, QString(c.resolved).replace("FOLDER", folder));
    EXPECT_EQ(office::liesInside(resolved, folder), c.inside);
}

// resolveLink turns backslashes into slashes and puts the folder before relative links, but keeps
// ".." as written. Judging is left to liesInside: "FOLDER/../other.txt" begins with the folder's
// path and still counts as outside, while "FOLDER/sub/../doc.txt" comes back in.
INSTANTIATE_TEST_SUITE_P(Links, LinkedDocument,
                         testing::Values(LinkCase{"Relative", "doc.txt", "FOLDER/doc.txt", true},
                                         LinkCase{"RelativeWithBackslashes", "sub\\doc.txt", "FOLDER/sub/doc.txt",
                                                  true},
                                         LinkCase{"WholePathAsItIs", "/etc/passwd", "/etc/passwd", false},
                                         LinkCase{"WindowsDrivePathAsItIs", "C:\\docs\\a.doc", "C:/docs/a.doc", false},
                                         LinkCase{"UpAndOutOfTheFolder", "..\\other.txt", "FOLDER/../other.txt", false},
                                         LinkCase{"UpAndBackIn", "sub\\..\\doc.txt", "FOLDER/sub/../doc.txt", true}),
                         [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(LinkedDocument, ALinkInsideThatLeadsOutsideIsOutside)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("bank");
    QDir().mkpath(folder);
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    // The link's own path is inside the folder and only its target is outside, so comparing path
    // text would give the wrong answer; the link has to be followed.
    ASSERT_TRUE(QFile::link(secret.fileName(), folder + "/innocent.txt"));
    EXPECT_FALSE(office::liesInside(office::resolveLink(folder, "innocent.txt"), folder));
    // A folder whose name only begins like the bank's is another folder.
    EXPECT_FALSE(office::liesInside(dir.filePath("bank2/doc.txt"), folder));
}

TEST(LinkedDocument, InsertsTheLinkLineAndTheContentOrWhyNot)
{
    QTemporaryDir dir;
    QFile doc(dir.filePath("doc.txt"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("content");
    // Closing flushes the content to disk, so that it can be read back through the path below.
    doc.close();
    office::WordDocument d;
    office::insertLinkedDocument(d, dir.path(), "doc.txt");
    office::insertLinkedDocument(d, dir.path(), "gone.txt");
    office::insertStoredPicture(d, QByteArray("junk"), 17);
    const QString gone = dir.path() + "/gone.txt";
    // Each linked document gives two paragraphs, its resolved path in brackets and then its
    // content or the missing line. The unreadable picture gives one that carries its number, 17,
    // which makes five in all.
    EXPECT_EQ(d.texts(), (QStringList{"(" + doc.fileName() + ")", "content", "(" + gone + ")",
                                      office::missingDocumentLine(gone), office::unreadablePictureLine(17)}));
}

} // namespace
