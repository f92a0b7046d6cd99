/*
 * Checks the printer's text layout and page handling through a RecordingPrinter, which writes what
 * it is told to print into a Printout instead of putting it on paper. Calls move a current
 * position; the tests read that position from the printer and the finished texts, boxes and pages
 * from the shared record. Positions are in twips, and a new page or a new line depends on where
 * earlier calls left the position. The office test reaches a printer and a document through
 * office::office() while a recording office is installed.
 */
#include "platform/office/office.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace
{

using office::Orientation;
using office::PrintedText;
using office::Printout;
using office::RecordingOffice;
using office::RecordingPrinter;

// The printer and the test share the record. It must be declared before the printer, because
// members are initialized in that order and the printer's initializer uses it.
struct Fixture {
    std::shared_ptr<Printout> record = std::make_shared<Printout>();
    // 40 characters of 120 twips at 10 points, 20 lines of 227 twips.
    RecordingPrinter printer{record, QSize(4800, 227 * 20)};
};

// Flattens the record to "text@x,y" so that a whole printout compares in one step; the page and
// the font are left out and need checks of their own.
QStringList texts(const Printout& p)
{
    QStringList out;
    for (const PrintedText& t : p.texts)
        out << QStringLiteral("%1@%2,%3").arg(t.text).arg(t.x).arg(t.y);
    return out;
}

TEST(RecordingPrinter, MeasuresLikeTheFixedPitchFont)
{
    Fixture f;
    f.printer.setFontSize(10);
    EXPECT_EQ(f.printer.textWidth(QStringLiteral("abc")), 360);
    EXPECT_EQ(f.printer.lineHeight(), 227);
    f.printer.setFontSize(9);
    // Widths and heights scale with the font size: a character is 120 * 9 / 10 = 108 twips wide,
    // so three take 324, and 227 * 9 / 10 = 204.3 becomes 204.
    EXPECT_EQ(f.printer.textWidth(QStringLiteral("abc")), 324);
    EXPECT_EQ(f.printer.lineHeight(), 204);
}

TEST(Printer, PrintWithoutLineEndGoesOnAndALineEndReturnsToTheLeftEdge)
{
    Fixture f;
    f.printer.print(QStringLiteral("ab"));
    // Two characters of 120 twips; the next text on the line starts there.
    EXPECT_EQ(f.printer.currentX(), 240);
    EXPECT_EQ(f.printer.currentY(), 0);
    f.printer.printLine(QStringLiteral("cd"));
    EXPECT_EQ(f.printer.currentX(), 0);
    EXPECT_EQ(f.printer.currentY(), 227);
    f.printer.printLine();
    EXPECT_EQ(f.printer.currentY(), 454);
    f.printer.setCurrentX(1000);
    f.printer.setCurrentY(50);
    f.printer.print(QStringLiteral("e"));
    EXPECT_EQ(texts(*f.record), (QStringList{"ab@0,0", "cd@240,0", "e@1000,50"}));
}

struct LayoutCase {
    const char* name;
    QString text;
    int startX;
    QStringList printed; // text@x,y
    int endX;
    int endY;
};

class PrinterLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(PrinterLayout, LinesAndWrapping)
{
    const LayoutCase& c = GetParam();
    Fixture f;
    f.printer.setCurrentX(c.startX);
    // Has to be measured before printing, since the wrap depends on the current X. "aaaa bbbb"
    // would fit on one line from the left edge but takes two from 4200. Measuring must not move
    // the position either, or the recorded places would be off.
    const int height = f.printer.textHeight(c.text);
    f.printer.print(c.text);
    EXPECT_EQ(texts(*f.record), c.printed);
    EXPECT_EQ(f.printer.currentX(), c.endX);
    EXPECT_EQ(f.printer.currentY(), c.endY);
    // The measure counts the lines the print used, the first one included.
    EXPECT_EQ(height, c.endY + 227);
}

const QString fortyA = QString(40, u'a');

// A line holds 4800 / 120 = 40 characters. Thirty letters, a blank and twenty more make 51, so the
// line breaks at the blank, which is not printed. Fifty letters without a blank are cut into 40
// and 10, ending at 10 * 120 = 1200. From 4200 just 600 twips are left, room for "aaaa" but not
// for the next word. An empty line, as before a leading line feed, moves the position but records
// no text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterLayout,
    testing::Values(
        LayoutCase{"LineFeedStartsANewLineAtTheLeftEdge", "\nab\ncd", 600, {"ab@0,227", "cd@0,454"}, 240, 454},
        LayoutCase{"CarriageReturnLineFeedIsOneLineEnd", "ab\r\ncd", 0, {"ab@0,0", "cd@0,227"}, 240, 227},
        LayoutCase{"ExactlyTheWidthStaysOnOneLine", fortyA, 0, {fortyA + "@0,0"}, 4800, 0},
        LayoutCase{"LongerThanTheWidthWrapsAtABlank",
                   QString(30, u'a') + " " + QString(20, u'b'),
                   0,
                   {QString(30, u'a') + "@0,0", QString(20, u'b') + "@0,227"},
                   2400,
                   227},
        LayoutCase{"AWordLongerThanTheWidthIsCut",
                   QString(50, u'c'),
                   0,
                   {QString(40, u'c') + "@0,0", QString(10, u'c') + "@0,227"},
                   1200,
                   227},
        LayoutCase{"WrapsWithWhatIsLeftOfTheLine", "aaaa bbbb", 4200, {"aaaa@4200,0", "bbbb@0,227"}, 480, 227},
        LayoutCase{"NothingFitsAtTheRightEdgeSoTheTextStartsBelow", "ab", 4800, {"ab@0,227"}, 240, 227}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(Printer, EmptyTextIsOneLineHigh)
{
    Fixture f;
    EXPECT_EQ(f.printer.textHeight(QString()), 227);
    EXPECT_EQ(f.printer.textHeight(QStringLiteral("a\nb\nc")), 3 * 227);
}

TEST(Printer, BoxesAreRecordedWithTheirPageAndNewPageStartsAtTheTop)
{
    Fixture f;
    // The arguments are two corners, not a corner and a size, and the position ends at the second
    // one.
    f.printer.box(800, 500, 1280, 956);
    EXPECT_EQ(f.printer.currentX(), 1280);
    EXPECT_EQ(f.printer.currentY(), 956);
    f.printer.newPage();
    EXPECT_EQ(f.printer.currentX(), 0);
    EXPECT_EQ(f.printer.currentY(), 0);
    EXPECT_EQ(f.printer.pageNumber(), 2);
    f.printer.box(10, 20, 30, 40);
    ASSERT_EQ(f.record->boxes.size(), 2u);
    EXPECT_EQ(f.record->boxes[0].page, 1);
    EXPECT_EQ(f.record->boxes[0].box, QRect(QPoint(800, 500), QPoint(1280, 956)));
    EXPECT_EQ(f.record->boxes[1].page, 2);
    EXPECT_EQ(f.record->pages, 2);
}

TEST(Printer, OrientationTurnsThePrintableAreaAndAppliesToThePageItBegins)
{
    Fixture f;
    EXPECT_EQ(f.printer.printableWidth(), 4800);
    // Set before anything is printed on the page, so it holds for page one; the second call
    // follows newPage() for the same reason.
    f.printer.setOrientation(Orientation::Landscape);
    EXPECT_EQ(f.printer.printableWidth(), 227 * 20);
    EXPECT_EQ(f.printer.printableHeight(), 4800);
    f.printer.print(QStringLiteral("x"));
    f.printer.newPage();
    f.printer.setOrientation(Orientation::Portrait);
    f.printer.print(QStringLiteral("y"));
    EXPECT_EQ(f.record->pageOrientations, (std::vector<Orientation>{Orientation::Landscape, Orientation::Portrait}));
}

TEST(Printer, EndsTheDocumentOnce)
{
    Fixture f;
    EXPECT_EQ(f.printer.endDoc().kind, office::Delivery::Kind::Printed);
    EXPECT_TRUE(f.record->ended);
    // A document can be ended once; a second call reports failure.
    EXPECT_EQ(f.printer.endDoc().kind, office::Delivery::Kind::Failed);
}

TEST(RecordingOffice, KeepsEveryPrintoutAndDocumentForTheTest)
{
    // While this is in scope, office::office() gives the recording office.
    office::ScopedRecordingOffice rec;
    {
        // The printer goes out of scope before the checks, so the office must keep the printout
        // itself.
        auto p = office::office().printer(QStringLiteral("Результаты"));
        p->setFontName(QStringLiteral("Courier new cyr"));
        p->printLine(QStringLiteral("строка"));
        p->endDoc();
    }
    office::WordDocument doc;
    doc.insertAfter(QStringLiteral("текст"));
    office::office().deliver(doc, QStringLiteral("Копия"));
    ASSERT_EQ(rec->printouts.size(), 1u);
    EXPECT_EQ(rec->printouts[0]->title, QStringLiteral("Результаты"));
    EXPECT_EQ(rec->printouts[0]->texts.at(0).fontName, QStringLiteral("Courier new cyr"));
    ASSERT_EQ(rec->documents.size(), 1u);
    EXPECT_EQ(rec->documents[0].second.texts(), QStringList{"текст"});
    EXPECT_EQ(RecordingOffice::a4Area(), QSize(11186, 16118));
}

} // namespace

namespace
{

TEST(Printer, ALineBelowThePaperGoesOnTheNextPage)
{
    Fixture f; // 20 lines to a page
    // The last of the 20 lines starts at 227 * 19 = 4313. The next would start at 4540, which is
    // the height of the area, so it moves to the top of page 2, and its line end leaves Y at 227.
    f.printer.setCurrentY(227 * 19);
    f.printer.printLine(QStringLiteral("last\nfirst"));
    ASSERT_EQ(f.record->texts.size(), 2u);
    EXPECT_EQ(f.record->texts[0].page, 1);
    EXPECT_EQ(f.record->texts[0].y, 227 * 19);
    EXPECT_EQ(f.record->texts[1].page, 2);
    EXPECT_EQ(f.record->texts[1].y, 0);
    EXPECT_EQ(f.printer.currentY(), 227);
}

} // namespace
