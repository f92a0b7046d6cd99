#pragma once

// The item difficulty statistics on paper ("Печать") and in a spreadsheet ("Копировать в Excel"),
// from what the statistics window shows: its two heading labels and its grid.

#include <QString>
#include <QStringList>
#include <vector>

namespace office
{
class Printer;
class Workbook;
} // namespace office

namespace results
{

struct StatisticsData {
    QString caption = QStringLiteral("Тема:"); // lblstatcaption
    QString tema;                              // lblstattema, the test's name
    // The grid's rows 0 (headers) to statcount, five texts each; empty before any computation.
    std::vector<QStringList> grid;
};

constexpr int statX0 = 2000;
constexpr int statY0 = 540;
constexpr int statPageLimit = 15400;

// Prints the heading and the table, the heading again on every further page; before any
// computation the heading alone. The caller ends the document.
void printStatistics(office::Printer& printer, const StatisticsData& stats);

// The title, the caption line, the five headers and one row per record, bordered, fitted and
// right-aligned; before any computation the heading rows alone.
office::Workbook statisticsWorkbook(const StatisticsData& stats);
// Characters added to each fitted column of the sheet: in a column exactly as wide as its texts
// the right-aligned ones touch its borders.
constexpr double statisticsPadding = 2;

void mnustatprintClick(const StatisticsData& stats);
void mnustatexcelClick(const StatisticsData& stats);

class frmstat;
// What the statistics window shows: its labels, and its grid once a computation found answers.
StatisticsData statisticsDataOf(const frmstat& window);

} // namespace results
