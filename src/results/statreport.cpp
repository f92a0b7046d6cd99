/*
 * Lays out the difficulty statistics for the printer and for a spreadsheet. statisticsDataOf
 * copies the window's labels and grid into a StatisticsData, and both outputs work from that copy
 * alone, taking grid row 0 as headers and the records from row 1. The two commands pass the result
 * to the office in use.
 */
#include "results/statreport.h"

#include "platform/office/office.h"
#include "results/frmstat.h"
#include "results/resulreport.h"

namespace results
{

namespace
{

constexpr int widths[5] = {3, 8, 8, 8, 9};

void heading(office::Printer& p, const StatisticsData& s, bool continuation)
{
    p.setCurrentY(statY0);
    p.setCurrentX(statX0);
    p.printLine(s.caption + u' ' + s.tema);
    p.printLine();
    p.setCurrentX(statX0);
    p.printLine(QStringLiteral("Статистика 'трудности'") +
                (continuation ? QStringLiteral(" заданий (продолжение)") : QStringLiteral(" заданий")));
    p.printLine();
    p.setCurrentX(statX0);
}

} // namespace

void printStatistics(office::Printer& p, const StatisticsData& s)
{
    p.setFontName(QStringLiteral("Courier new cyr"));
    p.setFontSize(10);
    const int limit = tablePageLimit(p, statPageLimit);
    heading(p, s, false);
    // Starts at three characters and grows with the longest row number, so row 1000 gets four
    // characters instead of being cut by boxedCell. Row 0 is skipped, being the header.
    int numberWidth = widths[0];
    for (size_t i = 1; i < s.grid.size(); ++i)
        numberWidth = qMax(numberWidth, int(s.grid[i].value(0).size()));
    for (const QStringList& row : s.grid) {
        // Tested before a row begins, never within one. A new page repeats the heading but not
        // grid row 0 with the column headers.
        if (p.currentY() > limit) {
            p.newPage();
            heading(p, s, true);
        }
        const int top = p.currentY();
        for (int c = 0; c < 5; ++c)
            boxedCell(p, c == 0 ? numberWidth : widths[c], row.value(c));
        endTableRow(p, statX0, top);
    }
}

office::Workbook statisticsWorkbook(const StatisticsData& s)
{
    office::Workbook book;
    book.setText(1, 1, QStringLiteral("Статистика трудности заданий"));
    book.setText(2, 1, s.caption + s.tema);
    static const QStringList headers{"№ п/п", "№ вопроса", "Всего", "Прав.", "% прав."};
    for (int c = 0; c < headers.size(); ++c)
        book.setText(4, c + 1, headers[c]);
    // Without records r stays at 4, so borders and fitting cover the header row alone; record i
    // lands in row 4 + i.
    int r = 4;
    for (size_t i = 1; i < s.grid.size(); ++i) {
        ++r;
        book.setNumber(r, 1, double(i));
        for (int c = 1; c <= 4; ++c)
            book.setText(r, c + 1, s.grid[i].value(c));
    }
    book.setBorders({4, 1, r, 5});
    book.autoFit({4, 1, r, 5}, statisticsPadding);
    book.setAlignment({4, 1, r, 5}, office::HAlign::Right);
    return book;
}

void mnustatprintClick(const StatisticsData& stats)
{
    auto printer = office::office().printer(QStringLiteral("Статистика трудности заданий"));
    printStatistics(*printer, stats);
    printer->endDoc();
}

void mnustatexcelClick(const StatisticsData& stats)
{
    office::office().deliver(statisticsWorkbook(stats), QStringLiteral("Статистика трудности заданий"));
}

StatisticsData statisticsDataOf(const frmstat& w)
{
    StatisticsData s;
    s.caption = w.statcaption();
    s.tema = w.stattema();
    // Before the first computation that found answers the grid is not yet the statistics table.
    if (w.statcount() > 0) {
        // Inclusive, since row 0 holds the headers: a statcount of 12 gives 13 rows.
        for (int r = 0; r <= w.statcount(); ++r) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << w.statCell(r, c);
            s.grid.push_back(row);
        }
    }
    return s;
}

} // namespace results
