// The statistics printout with its heading repeated on continuation pages, and the spreadsheet
// copy, from the window's labels and grid.

#include "platform/office/office.h"
#include "platform/support/ziparchive.h"
#include "results/statreport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

namespace
{

using office::PrintedText;
using results::StatisticsData;

// Builds the window's data by hand with the header in grid[0] and record r in grid[r]; record 2,
// for instance, is "2", "4", "4", "3", "75 %". With zero records the grid stays empty, without
// even a header row, which is the state before any computation.
StatisticsData stats(int records)
{
    StatisticsData s;
    s.tema = QStringLiteral("Алгебра");
    if (records == 0)
        return s;
    s.grid.push_back({"п/п", "№", "Всего", "Прав.", "% прав."});
    for (int r = 1; r <= records; ++r)
        s.grid.push_back({QString::number(r), QString::number(r * 2), "4", "3", "75 %"});
    return s;
}

// Runs the print command against a recording office and hands back the first printout. The
// recorder has to exist before the click and is gone on return, so the shared pointer is what
// keeps the printout alive for the caller. Checking the title here covers every print test.
std::shared_ptr<office::Printout> print(const StatisticsData& s)
{
    office::ScopedRecordingOffice rec;
    results::mnustatprintClick(s);
    EXPECT_EQ(rec->printouts.at(0)->title, QStringLiteral("Статистика трудности заданий"));
    return rec->printouts.at(0);
}

// Keeps the order in which the texts were printed, so tests can compare by position: the two
// heading lines come first, then the cells row by row. Pages count from 1.
QStringList pageTexts(const office::Printout& p, int page)
{
    QStringList out;
    for (const PrintedText& t : p.texts)
        if (t.page == page)
            out << t.text;
    return out;
}

TEST(StatisticsPrint, HeadingAndTable)
{
    const auto p = print(stats(2));
    EXPECT_TRUE(p->ended);
    EXPECT_EQ(p->pages, 1);
    ASSERT_GE(p->texts.size(), 2u);
    EXPECT_EQ(p->texts[0].text, QStringLiteral("Тема: Алгебра"));
    EXPECT_EQ(QPoint(p->texts[0].x, p->texts[0].y), QPoint(2000, 540));
    EXPECT_EQ(p->texts[1].text, QStringLiteral("Статистика 'трудности' заданий"));
    EXPECT_EQ(QPoint(p->texts[1].x, p->texts[1].y), QPoint(2000, 540 + 2 * 227));
    EXPECT_EQ(pageTexts(*p, 1).mid(2), (QStringList{"п/п", "№", "Всего", "Прав.", "% прав.", "1", "2", "4", "3", "75 %",
                                                    "2", "4", "4", "3", "75 %"}));
    // Five boxes a row, 3, 8, 8, 8 and 9 characters wide, from the left margin of 2000.
    const int top = 540 + 4 * 227;
    // Each column takes 120 twips a character and 120 more: 3 characters give 480 (2000 to 2480),
    // 8 give 1080, 9 give 1200.
    const std::vector<int> edges{2000, 2480, 3560, 4640, 5720, 6920};
    ASSERT_EQ(p->boxes.size(), 15u);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            const QRect& b = p->boxes[size_t(r * 5 + c)].box;
            // QRect built from two points includes both corners, so neighbouring boxes share an
            // edge coordinate: one box's right is the next one's left.
            EXPECT_EQ(b, QRect(QPoint(edges[c], top + r * 456), QPoint(edges[c + 1], top + r * 456 + 456)))
                << r << "," << c;
        }
    }
    for (const PrintedText& t : p->texts)
        EXPECT_EQ(t.fontSize, 10.0);
}

// 80 records and the header make 81 rows, enough to spill over at least two page breaks.
TEST(StatisticsPrint, ContinuationPagesRepeatTheHeadingButNotTheHeaderRow)
{
    const auto p = print(stats(80));
    EXPECT_GE(p->pages, 3);
    for (int page = 2; page <= p->pages; ++page) {
        const QStringList t = pageTexts(*p, page);
        ASSERT_GE(t.size(), 3);
        EXPECT_EQ(t[0], QStringLiteral("Тема: Алгебра"));
        EXPECT_EQ(t[1], QStringLiteral("Статистика 'трудности' заданий (продолжение)"));
        // The list is searched for a whole cell equal to the header's first text, so its absence
        // shows that the header row was not printed again.
        EXPECT_FALSE(t.contains(QStringLiteral("п/п")));
    }
    // A row begins a new page only when its top would lie below 15400 twips.
    int lastTopOnPage1 = 0;
    for (const auto& b : p->boxes)
        if (b.page == 1)
            lastTopOnPage1 = qMax(lastTopOnPage1, b.box.top());
    EXPECT_LE(lastTopOnPage1, 15400);
    // The other half of the page rule: one more row would have begun too low, so the page is also
    // filled. With the table top at 1448 and rows of 456, the last row on page 1 begins at 1448 +
    // 30 * 456 = 15128, and the next would begin at 15584.
    EXPECT_GT(lastTopOnPage1 + 456, 15400);
    int rows = 0;
    // Only the first box of a row starts at the left margin, so counting those counts rows; the
    // sum shows that no row is lost or doubled at a page break.
    for (const auto& b : p->boxes)
        rows += b.box.left() == 2000;
    EXPECT_EQ(rows, 81);
}

TEST(StatisticsPrint, BeforeAnyComputationTheHeadingAlone)
{
    const auto p = print(stats(0));
    EXPECT_EQ(pageTexts(*p, 1), (QStringList{"Тема: Алгебра", "Статистика 'трудности' заданий"}));
    EXPECT_TRUE(p->boxes.empty());
    EXPECT_TRUE(p->ended);
}

// The first column is sized for three characters, so a fourth digit is the case where the number
// could come out cut.
TEST(StatisticsPrint, FourDigitRowNumbersArePrintedWhole)
{
    StatisticsData s = stats(1);
    s.grid[1][0] = QStringLiteral("1000");
    const auto p = print(s);
    EXPECT_TRUE(pageTexts(*p, 1).contains(QStringLiteral("1000")));
}

TEST(StatisticsSpreadsheet, CellsBordersAndAlignment)
{
    office::ScopedRecordingOffice rec;
    results::mnustatexcelClick(stats(2));
    ASSERT_EQ(rec->workbooks.size(), 1u);
    const office::Workbook& b = rec->workbooks[0].second;
    EXPECT_EQ(b.displayText(1, 1), QStringLiteral("Статистика трудности заданий"));
    EXPECT_EQ(b.displayText(2, 1), QStringLiteral("Тема:Алгебра"));
    EXPECT_EQ(b.cell(3, 1).kind, office::Cell::Kind::Empty);
    QStringList rows;
    for (int r = 4; r <= 6; ++r) {
        QStringList cells;
        for (int c = 1; c <= 5; ++c)
            cells << b.displayText(r, c);
        rows << cells.join('|');
    }
    // The sheet has its own wording for the first two headings, "№ п/п" and "№ вопроса", where the
    // grid says "п/п" and "№".
    EXPECT_EQ(rows, (QStringList{"№ п/п|№ вопроса|Всего|Прав.|% прав.", "1|2|4|3|75 %", "2|4|4|3|75 %"}));
    // Grid cells are all strings: "1" must become a number in the sheet, while "75 %" stays text.
    EXPECT_EQ(b.cell(5, 1).kind, office::Cell::Kind::Number);
    EXPECT_EQ(b.cell(5, 5).kind, office::Cell::Kind::Text);
    // The loop goes one row and one column beyond the table, so a border or alignment that spills
    // over is caught as well.
    for (int r = 1; r <= 7; ++r) {
        for (int c = 1; c <= 6; ++c) {
            const bool table = r >= 4 && r <= 6 && c <= 5;
            EXPECT_EQ(b.bordered(r, c), table) << r << "," << c;
            EXPECT_EQ(b.alignment(r, c), table ? office::HAlign::Right : office::HAlign::General);
            EXPECT_TRUE(b.numberFormat(r, c).isEmpty());
        }
    }
    EXPECT_FALSE(b.landscape());
    // Each column a little wider than its widest text, so right-aligned texts keep off the borders.
    EXPECT_GT(results::statisticsPadding, 0);
    // In columns 2 and 5 the heading is the widest text, wider than values such as "4" or "75 %",
    // so it decides the width.
    EXPECT_DOUBLE_EQ(*b.columnWidth(2),
                     office::Workbook::widthFor(QStringLiteral("№ вопроса")) + results::statisticsPadding);
    EXPECT_DOUBLE_EQ(*b.columnWidth(5),
                     office::Workbook::widthFor(QStringLiteral("% прав.")) + results::statisticsPadding);
}

TEST(StatisticsSpreadsheet, TheFileHasPaddedColumnsA4AndItsTitle)
{
    // The directory is deleted with its contents when this object goes out of scope, so the file
    // is written and read back within the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("stat.xlsx");
    const office::Workbook book = results::statisticsWorkbook(stats(2));
    ASSERT_EQ(office::writeXlsx(book, path, QStringLiteral("Статистика трудности заданий")), QString());
    const auto zip = testsupport::readZip(path);
    const QString sheet = QString::fromUtf8(zip.value("xl/worksheets/sheet1.xml"));
    // The back-reference \1 accepts only entries whose min and max are the same column, so five
    // matches mean that each column has a width entry of its own.
    const QRegularExpression column(QStringLiteral("<col min=\"(\\d+)\" max=\"\\1\" width=\"([0-9.]+)\""));
    std::map<int, double> widths;
    for (const auto& m : column.globalMatch(sheet))
        widths[m.captured(1).toInt()] = m.captured(2).toDouble();
    ASSERT_EQ(widths.size(), 5u) << sheet.toStdString();
    // The file's widths hold the spreadsheet's own cell margin besides the padding.
    EXPECT_GE(widths[2], office::Workbook::widthFor(QStringLiteral("№ вопроса")) + results::statisticsPadding);
    EXPECT_GE(widths[5], office::Workbook::widthFor(QStringLiteral("% прав.")) + results::statisticsPadding);
    EXPECT_TRUE(sheet.contains(QStringLiteral("paperSize=\"9\""))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("landscape")));
    EXPECT_TRUE(QString::fromUtf8(zip.value("docProps/core.xml"))
                    .contains(QStringLiteral("<dc:title>Статистика трудности заданий</dc:title>")));
}

// Unlike the printout, which leaves the table out when the grid is empty, the sheet still gets its
// bordered header in row 4.
TEST(StatisticsSpreadsheet, NothingComputedIsTheHeadingRowsAlone)
{
    const office::Workbook b = results::statisticsWorkbook(stats(0));
    EXPECT_EQ(b.lastRow(), 4);
    EXPECT_TRUE(b.bordered(4, 5));
    EXPECT_EQ(b.alignment(4, 1), office::HAlign::Right);
    EXPECT_EQ(b.displayText(4, 1), QStringLiteral("№ п/п"));
}

} // namespace
