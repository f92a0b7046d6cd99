// The result list printout in its three layouts and its spreadsheet copy, read from the recording
// printer and the workbook.

#include "platform/office/office.h"
#include "platform/support/ziparchive.h"
#include "results/frmresul_text.h"
#include "results/resulreport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

using office::PrintedBox;
using office::PrintedText;
using results::ResultListData;
using results::ResultRow;
using results::ResulView;

// The thirteen grid columns by index, the same order as ResultRow::cells. The tests below use 4
// (code), 6 (start), 7 (duration) and 12 (status); the code appears neither on paper nor in the
// workbook.
const QStringList gridHeaders{"№",     "Группа", "Фамилия", "Название теста", "Код опроса", "Дата", "Время", "Длит.",
                              "Всего", "Верно",  " % ",     "Оценка",         "Статус"};

// Fills one attempt whose cells follow gridHeaders. The start time and the percent are there
// twice, as text in cells and as values: the workbook tests depend on the values, so changing the
// text alone would not change those workbook cells.
ResultRow row(int n, const QString& group = QStringLiteral("ИВТ-31"), const QString& test = QStringLiteral("Алгебра"))
{
    ResultRow r;
    r.cells = QStringList{QString::number(n),
                          group,
                          QStringLiteral("Иванов И.И."),
                          test,
                          QString::number(100 + n),
                          "01.02.2024",
                          "9:05:00",
                          "0:20:00",
                          "10",
                          "8",
                          "80",
                          "4 хорошо",
                          "Завершен"};
    r.timebegin = db::Value::date(db::Value::zeroDay(), QTime(9, 5));
    r.procent = 80.0;
    return r;
}

// Rows are numbered from 1 and differ only in number and code. With rows = 0 the list has its
// headers and nothing else.
ResultListData list(ResulView view, int rows)
{
    ResultListData d;
    d.view = view;
    d.headers = gridHeaders;
    for (int i = 1; i <= rows; ++i)
        d.rows.push_back(row(i));
    return d;
}

std::shared_ptr<office::Printout> print(const ResultListData& d, QSize area = office::RecordingOffice::a4Area())
{
    // The recording office has to be in place, with its paper size set, before the print call, as
    // it takes the place of a real printer for this scope. The printout is shared, so it outlives
    // the scope; at(0) throws if nothing was printed.
    office::ScopedRecordingOffice rec;
    rec->setPortraitArea(area);
    results::mnufileprintClick(d);
    return rec->printouts.at(0);
}

// The boxes of one table row (by its top on a page), left to right.
std::vector<QRect> rowBoxes(const office::Printout& p, int page, int top)
{
    // Keeps the order in which the boxes were recorded and does no sorting, so left to right holds
    // as long as a row is drawn that way. The top must match exactly.
    std::vector<QRect> out;
    for (const PrintedBox& b : p.boxes)
        if (b.page == page && b.box.top() == top)
            out.push_back(b.box);
    return out;
}

// Collects texts whose y is exact, in recorded order. A row's texts stand 114 below its top, so
// callers pass top + 114.
QStringList textsAt(const office::Printout& p, int page, int y)
{
    QStringList out;
    for (const PrintedText& t : p.texts)
        if (t.page == page && t.y == y)
            out << t.text;
    return out;
}

// What one view should look like on paper. Positions are in printer units, of which a character
// takes 120, and x0 is the left edge of the table and the title.
struct LayoutCase {
    const char* name;
    ResulView view;
    QString title;
    double fontSize;
    office::Orientation orientation;
    int x0;
    std::vector<int> widths; // characters, signature included
    QStringList headerTexts;
};

class ResultPrintLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// Prints two attempts in each layout and follows the page from top to bottom: the title at y =
// 500, then a header row and two rows of boxes, each row 456 high.
TEST_P(ResultPrintLayout, TitleBoxesAndTexts)
{
    const LayoutCase& c = GetParam();
    const auto p = print(list(c.view, 2));
    EXPECT_TRUE(p->ended);
    EXPECT_EQ(p->pages, 1);
    EXPECT_EQ(p->pageOrientations.at(0), c.orientation);
    ASSERT_FALSE(p->texts.empty());
    const PrintedText& title = p->texts.front();
    EXPECT_EQ(title.text, c.title);
    EXPECT_EQ(title.x, c.x0);
    EXPECT_EQ(title.y, 500);
    for (const PrintedText& t : p->texts) {
        EXPECT_EQ(t.fontSize, c.fontSize) << t.text.toStdString();
        EXPECT_EQ(t.fontName, QStringLiteral("Courier new cyr"));
    }
    // The title line and an empty line of the layout's font above the table.
    const int lineHeight = int(std::lround(c.fontSize * 20 * 1.1328));
    // For 10 points the line is 10 * 20 * 1.1328 = 226.56, rounded to 227, and the table starts at
    // 500 + 454 = 954. For 9 points it is 204 and 908. Other tests here use these results as plain
    // numbers.
    const int top = 500 + 2 * lineHeight;
    for (int r = 0; r < 3; ++r) {
        const int rowTop = top + r * 456;
        const auto boxes = rowBoxes(*p, 1, rowTop);
        ASSERT_EQ(boxes.size(), c.widths.size()) << "row " << r;
        int x = c.x0;
        for (size_t k = 0; k < boxes.size(); ++k) {
            // A box is one character wider than its text: the 3 characters of the first column at
            // x0 = 800 reach from 800 to 1280. Neighbours share an edge. The QRect is built from
            // two corners, so right() and bottom() return those coordinates exactly.
            EXPECT_EQ(boxes[k], QRect(QPoint(x, rowTop), QPoint(x + (c.widths[k] + 1) * 120, rowTop + 456)))
                << "row " << r << " cell " << k;
            x += (c.widths[k] + 1) * 120;
        }
    }
    EXPECT_EQ(textsAt(*p, 1, top + 114), c.headerTexts);
    // The first cell's text stands half a character in and half a row unit down.
    const auto first =
        std::find_if(p->texts.begin(), p->texts.end(), [&](const PrintedText& t) { return t.y == top + 114; });
    // Stops the test here when no text stands in the header row, since the next line dereferences
    // the iterator.
    ASSERT_NE(first, p->texts.end());
    EXPECT_EQ(first->x, c.x0 + 60);
    for (const PrintedBox& b : p->boxes)
        EXPECT_LE(b.box.right(), c.orientation == office::Orientation::Portrait ? 11186 : 16118);
}

// Counting the extra character per column, Short takes 86 * 120 = 10320 and ends at 11120, and
// Full takes 121 * 120 = 14520 and ends at 15320. Medium takes 10920 and would pass 11186 from x0
// = 800, so it starts at 266 and ends exactly on the limit.
INSTANTIATE_TEST_SUITE_P(Views, ResultPrintLayout,
                         ::testing::Values(LayoutCase{"Short",
                                                      ResulView::Small,
                                                      "Результаты контроля",
                                                      10,
                                                      office::Orientation::Portrait,
                                                      800,
                                                      {3, 8, 18, 27, 8, 6, 9},
                                                      {"№", "Группа", "Фамилия", "Название теста", "Дата", "Оценка",
                                                       "Подпись"}},
                                           LayoutCase{"Medium",
                                                      ResulView::Large,
                                                      "Краткие результаты контроля",
                                                      10,
                                                      office::Orientation::Portrait,
                                                      11186 - 91 * 120, // moved left to stay on A4
                                                      {3, 8, 17, 25, 8, 5, 5, 5, 6},
                                                      {"№", "Группа", "Фамилия", "Название теста", "Дата", "Всего",
                                                       "Верно", " % ", "Оценка"}},
                                           LayoutCase{"Full",
                                                      ResulView::Big,
                                                      "Подробные результаты контроля",
                                                      9,
                                                      office::Orientation::Landscape,
                                                      800,
                                                      {3, 8, 18, 32, 8, 5, 5, 5, 5, 5, 9, 6},
                                                      {"№", "Группа", "Фамилия", "Название теста", "Дата", "Время",
                                                       "Длит.", "Всего", "Верно", " % ", "Оценка", "Статус"}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Texts are cut by character count without an ellipsis: eight for the group, 27 for the test, six
// for the grade. The row number is the exception, as its column grows instead of cutting 1000 to
// three digits.
TEST(ResultPrint, TextsAreCutToTheirBoxDatesPrintWithTwoDigitYearsAndRowNumbersWhole)
{
    ResultListData d = list(ResulView::Small, 0);
    ResultRow r =
        row(1000, QStringLiteral("Очень длинная группа"), QStringLiteral("Название теста длиннее двадцати семи букв"));
    d.rows.push_back(r);
    const auto p = print(d);
    // 954 is the top of the table in the 10 point layouts, and the header row adds 456.
    const int top = 954 + 456;
    const QStringList texts = textsAt(*p, 1, top + 114);
    EXPECT_EQ(texts,
              (QStringList{"1000", "Очень дл", "Иванов И.И.", "Название теста длиннее двад", "01.02.24", "4 хоро"}));
    // The number column holds four characters; the signature box of the row is empty.
    const auto boxes = rowBoxes(*p, 1, top);
    ASSERT_EQ(boxes.size(), 7u);
    // Four digits and the extra character make 5 * 120; for numbers up to three digits the column
    // is 4 * 120.
    EXPECT_EQ(boxes[0].right() - boxes[0].left(), 5 * 120);
    EXPECT_EQ(boxes[6].right() - boxes[6].left(), 10 * 120);
}

// The text printed inside a box, empty when nothing stands there.
QString textInBox(const office::Printout& p, int page, const QRect& box)
{
    // Finds a text by its fixed offset from the box corner, 60 to the right and 114 down. If those
    // offsets change in the printout, this finds nothing and returns an empty text, which the
    // cases expecting "" would accept.
    for (const PrintedText& t : p.texts)
        if (t.page == page && t.x == box.left() + 60 && t.y == box.top() + 114)
            return t.text;
    return {};
}

// The two values go through the grid's own formatting first; start and duration are what should be
// left of those texts on paper.
struct TimeCase {
    const char* name;
    db::Value timebegin;
    db::Value timeend;
    const char* start;    // as printed
    const char* duration; // as printed
};

class ResultPrintTimes : public ::testing::TestWithParam<TimeCase>
{
};

// The grid shows times as "H:mm:ss"; the boxes of the full layout hold five characters.
TEST_P(ResultPrintTimes, TimesAreCutAtTheirLastWholeUnit)
{
    const TimeCase& c = GetParam();
    ResultListData d = list(ResulView::Big, 1);
    // Only the texts are replaced, while the row's timebegin stays 9:05. The expected starts
    // differ from that, so the printout has to take the time from the cell.
    d.rows[0].cells[6] = results::timeCell(c.timebegin);
    d.rows[0].cells[7] = results::durationCell(c.timebegin, c.timeend);
    const auto p = print(d);
    // The full layout is set in 9 points, so its title block is two lines of 204, followed by the
    // header row.
    const int top = 500 + 2 * 204 + 456;
    const auto boxes = rowBoxes(*p, 1, top);
    ASSERT_EQ(boxes.size(), 12u);
    // Printed columns after the fourth are one index lower than the grid's, because the code
    // column is left out: cells 6 and 7 land in boxes 5 and 6.
    EXPECT_EQ(textInBox(*p, 1, boxes[5]), QString::fromUtf8(c.start));
    EXPECT_EQ(textInBox(*p, 1, boxes[6]), QString::fromUtf8(c.duration));
}

db::Value timeOfDay(int h, int m, int s)
{
    return db::Value::date(db::Value::zeroDay(), QTime(h, m, s));
}

// Five characters of "9:30:15" would leave "9:30:", so the text goes back to the last whole unit,
// "9:30"; "10:15:30" fits as "10:15". Seconds are dropped without rounding: 0:12:30 prints as
// "0:12" and 59 seconds as "0:00".
INSTANTIATE_TEST_SUITE_P(
    Cells, ResultPrintTimes,
    ::testing::Values(TimeCase{"OneDigitHour", timeOfDay(9, 30, 15), timeOfDay(9, 42, 45), "9:30", "0:12"},
                      TimeCase{"TwoDigitHour", timeOfDay(10, 15, 30), timeOfDay(10, 20, 0), "10:15", "0:04"},
                      TimeCase{"DurationOverTenHours", timeOfDay(8, 0, 0), timeOfDay(19, 2, 3), "8:00", "11:02"},
                      TimeCase{"Midnight", timeOfDay(0, 0, 0), timeOfDay(0, 0, 59), "0:00", "0:00"},
                      TimeCase{"PastMidnight", timeOfDay(23, 59, 0), timeOfDay(0, 1, 0), "23:59", "0:02"},
                      TimeCase{"NoEnd", timeOfDay(9, 5, 0), db::Value(), "9:05", ""},
                      TimeCase{"NoStart", db::Value(), timeOfDay(9, 5, 0), "", ""}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

TEST(ResultPrint, NoAttemptsIsTheTitleAndTheHeaderRow)
{
    const auto p = print(list(ResulView::Large, 0));
    // Nine boxes are one header row of the medium layout; the title has no box.
    EXPECT_EQ(p->boxes.size(), 9u);
    EXPECT_EQ(p->pages, 1);
}

TEST(ResultPrint, ARowWhoseTopIsAtTheLimitStaysAndTheNextBeginsAPageWithoutTitle)
{
    // A paper whose limit (its height less a row) is the top of the eleventh row.
    const int limitRowTop = 954 + 10 * 456;
    // The header's top is 954 and attempt n has its top at 954 + n * 456, so attempt 10 stands
    // exactly at the limit of 5514 and still belongs to page 1. Attempt 11 opens page 2 at 500,
    // with its text at 614.
    const auto p = print(list(ResulView::Small, 15), QSize(11186, limitRowTop + 456));
    EXPECT_EQ(p->pages, 2);
    EXPECT_EQ(rowBoxes(*p, 1, limitRowTop).size(), 7u);
    EXPECT_EQ(rowBoxes(*p, 2, 500).size(), 7u);
    // value(0) gives an empty text when page 2 has none there, so the check fails instead of
    // reading past the end of the list.
    EXPECT_EQ(textsAt(*p, 2, 614).value(0), QStringLiteral("11"));
    for (const PrintedText& t : p->texts)
        EXPECT_FALSE(t.page == 2 && t.text == QStringLiteral("Результаты контроля"));
}

struct PagingCase {
    const char* name;
    ResulView view;
    int rows;
};

class ResultPrintPaging : public ::testing::TestWithParam<PagingCase>
{
};

// Checks whole long printouts by their totals: more than one page, no box below the paper, and no
// row lost or repeated at a page break.
TEST_P(ResultPrintPaging, LongListsBreakIntoPagesAndNothingPassesThePaper)
{
    const PagingCase& c = GetParam();
    const auto p = print(list(c.view, c.rows));
    const QSize a4 = office::RecordingOffice::a4Area();
    // The area is given for portrait, so in landscape its width is the height available.
    const int height = c.view == ResulView::Big ? a4.width() : a4.height();
    EXPECT_GT(p->pages, 1);
    int rowsSeen = 0;
    for (const PrintedBox& b : p->boxes) {
        EXPECT_LE(b.box.bottom(), height) << "page " << b.page;
        // Counts rows by their leftmost box, taking the first box printed as the measure of the
        // left edge. This works because the table keeps the same left edge on all pages.
        if (b.box.left() == p->boxes.front().box.left())
            ++rowsSeen;
    }
    EXPECT_EQ(rowsSeen, c.rows + 1); // the header row only once
    // Every page after the first starts at the top margin.
    for (int page = 2; page <= p->pages; ++page)
        EXPECT_FALSE(rowBoxes(*p, page, 500).empty()) << page;
    // The orientation is recorded per page, so a page started after a break has to repeat that of
    // the first.
    EXPECT_TRUE(std::all_of(p->pageOrientations.begin(), p->pageOrientations.end(), [&](office::Orientation o) {
        return o == (c.view == ResulView::Big ? office::Orientation::Landscape : office::Orientation::Portrait);
    }));
}

// 70 attempts and the header need 71 * 456 = 32376 units of height, which forces a page break in
// each layout.
INSTANTIATE_TEST_SUITE_P(Views, ResultPrintPaging,
                         ::testing::Values(PagingCase{"Short", ResulView::Small, 70},
                                           PagingCase{"Medium", ResulView::Large, 70},
                                           PagingCase{"FullLandscape", ResulView::Big, 70}),
                         [](const ::testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST(ResultSpreadsheet, CellsOfEveryColumn)
{
    // The small view is chosen on purpose to show that the workbook ignores it: the sheet has the
    // detailed title and all twelve columns. List row i is sheet row i + 4, after the title, an
    // empty row and the headers.
    ResultListData d = list(ResulView::Small, 3);
    d.rows[1].procent = 12.25;
    d.rows[1].cells[12] = QStringLiteral("Прер");
    d.rows[1].cells[7] = QString(); // under way
    d.rows[2].procent = 12.75;
    // Clears the value but leaves the text "9:05:00" in cells, so the empty time cell expected
    // below shows that the sheet reads the value.
    d.rows[2].timebegin = db::Value();
    d.rows[2].cells[12] = QString();
    const office::Workbook b = results::resultWorkbook(d);
    EXPECT_EQ(b.displayText(1, 1), QStringLiteral("Подробные результаты контроля"));
    EXPECT_EQ(b.cell(2, 1).kind, office::Cell::Kind::Empty);
    QStringList headers;
    for (int c = 1; c <= 12; ++c)
        headers << b.displayText(3, c);
    EXPECT_EQ(headers, (QStringList{"№", "Группа", "Фамилия", "Название теста", "Дата", "Время", "Длит.", "Всего",
                                    "Верно", " % ", "Оценка", "Статус"}));
    QStringList first;
    for (int c = 1; c <= 12; ++c)
        first << b.displayText(4, c);
    // The status is cut to five characters and always gets a dot: "Завершен" becomes "Завер.",
    // "Прер" becomes "Прер." and an empty status becomes a lone ".".
    EXPECT_EQ(first, (QStringList{"1", "ИВТ-31", "Иванов И.И.", "Алгебра", "01.02.2024", "9:05:00", "0:20:00", "10",
                                  "8", "80", "4 хорошо", "Завер."}));
    // The row number and the percent are numbers and the start is a time, so they can be
    // calculated with. The count of questions stays text although it looks like a number.
    EXPECT_EQ(b.cell(4, 1).kind, office::Cell::Kind::Number);
    EXPECT_EQ(b.cell(4, 6).kind, office::Cell::Kind::Time);
    EXPECT_EQ(b.cell(4, 8).kind, office::Cell::Kind::Text);
    EXPECT_EQ(b.cell(4, 10).kind, office::Cell::Kind::Number);
    // The percent is rounded to one decimal with halves to even, as in the grid, and comes from
    // procent: the cell text of these rows still says 80.
    EXPECT_DOUBLE_EQ(b.cell(5, 10).number, 12.2);
    EXPECT_DOUBLE_EQ(b.cell(6, 10).number, 12.8);
    EXPECT_EQ(b.displayText(5, 12), QStringLiteral("Прер."));
    EXPECT_EQ(b.cell(5, 7).kind, office::Cell::Kind::Empty);
    EXPECT_EQ(b.cell(6, 6).kind, office::Cell::Kind::Empty); // no start time
    EXPECT_EQ(b.displayText(6, 12), QStringLiteral("."));
    d.rows[0].procent = db::Value();
    // A null percent gives a text cell with an empty text, unlike a missing start or duration,
    // whose cell is of kind Empty.
    EXPECT_EQ(results::resultWorkbook(d).cell(4, 10), (office::Cell{office::Cell::Kind::Text, 0, QString()}));
}

TEST(ResultSpreadsheet, BordersFormatAlignmentWidthsAndOrientation)
{
    const ResultListData d = list(ResulView::Big, 2);
    const office::Workbook b = results::resultWorkbook(d);
    // Runs one row and one column past the table, which is rows 3 to 5 and columns 1 to 12, so
    // that formatting spilling over an edge is noticed too.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 13; ++c) {
            const bool table = r >= 3 && r <= 5 && c <= 12;
            EXPECT_EQ(b.bordered(r, c), table) << r << "," << c;
            EXPECT_EQ(b.alignment(r, c), table ? office::HAlign::Left : office::HAlign::General) << r << "," << c;
            // Only the start times in column 6 carry a number format; the header above them and
            // the duration in column 7 have none.
            EXPECT_EQ(b.numberFormat(r, c), (r >= 4 && r <= 5 && c == 6) ? QStringLiteral("h:mm:ss") : QString());
        }
    }
    EXPECT_TRUE(b.landscape());
    EXPECT_TRUE(b.fitToPageWidth()); // twelve columns on the width of one page
    // The title is outside the fitted range; the widest text of each column decides its width.
    EXPECT_DOUBLE_EQ(*b.columnWidth(1), office::Workbook::widthFor(QStringLiteral("1")));
    // Here the header is wider than the test's name "Алгебра", while in column 11 the grade "4
    // хорошо" is wider than its header.
    EXPECT_DOUBLE_EQ(*b.columnWidth(4), office::Workbook::widthFor(QStringLiteral("Название теста")));
    EXPECT_DOUBLE_EQ(*b.columnWidth(11), office::Workbook::widthFor(QStringLiteral("4 хорошо")));
}

// As the spreadsheet reads the file: A4 landscape, scaled to one page wide and as many pages down as
// the list needs, and the title in the file's properties.
TEST(ResultSpreadsheet, TheFileIsOnA4FitToOnePageWideAndTitled)
{
    // Deletes the folder and the file when the test ends, so the file has to be read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.xlsx");
    // writeXlsx returns an error text, and an empty one means the file was written. Without the
    // file the checks below have nothing to read.
    ASSERT_EQ(office::writeXlsx(results::resultWorkbook(list(ResulView::Big, 2)), path,
                                QStringLiteral("Результаты контроля")),
              QString());
    const auto zip = testsupport::readZip(path);
    const QString sheet = QString::fromUtf8(zip.value("xl/worksheets/sheet1.xml"));
    const QRegularExpression pageSetup(QStringLiteral("<pageSetup ([^>]*)/>"));
    // When the element is missing this is an empty text. The check for an absent fitToWidth would
    // then pass by itself, and the checks for attributes that must be present are what fail.
    const QString setup = pageSetup.match(sheet).captured(1);
    EXPECT_TRUE(setup.contains(QStringLiteral("paperSize=\"9\""))) << setup.toStdString();
    EXPECT_TRUE(setup.contains(QStringLiteral("orientation=\"landscape\""))) << setup.toStdString();
    EXPECT_FALSE(setup.contains(QStringLiteral("fitToWidth=\""))) << "1, the default, or another width";
    EXPECT_TRUE(setup.contains(QStringLiteral("fitToHeight=\"0\""))) << setup.toStdString();
    // Spreadsheet programs follow the fit settings of pageSetup only when fitToPage is on, so the
    // attributes above would have no effect without this element.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<sheetPr[^>]*>\\s*<pageSetUpPr fitToPage=\"1\"/>"))))
        << sheet.left(400).toStdString();
    EXPECT_TRUE(QString::fromUtf8(zip.value("docProps/core.xml"))
                    .contains(QStringLiteral("<dc:title>Результаты контроля</dc:title>")));
}

TEST(ResultSpreadsheet, AnEmptyListIsTheTitleAndTheHeaders)
{
    office::ScopedRecordingOffice rec;
    // Goes through the menu action instead of resultWorkbook, so the recording office must already
    // be in place to receive the book.
    results::mnufileexcelClick(list(ResulView::Big, 0));
    ASSERT_EQ(rec->workbooks.size(), 1u);
    // Refers into the recorder's list and is valid while rec lives. Each entry pairs the title
    // passed along with its workbook, and that title differs from the heading in the sheet's first
    // cell.
    const office::Workbook& b = rec->workbooks[0].second;
    EXPECT_EQ(rec->workbooks[0].first, QStringLiteral("Результаты контроля"));
    // The header row is the last row used, and the borders end with it.
    EXPECT_EQ(b.lastRow(), 3);
    EXPECT_TRUE(b.bordered(3, 12));
    EXPECT_FALSE(b.bordered(4, 1));
}

} // namespace
