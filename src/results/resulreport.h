#pragma once

// The result list on paper ("Печать") and in a spreadsheet ("Копировать в EXCEL"). The printout
// is a table of boxed cells in one of three layouts, chosen by the view the list shows; the
// printed-report conventions here (twips, the fixed-pitch font, boxed cells, table rows, title
// block, page limit) are shared with the statistics printout.

#include "platform/db/value.h"
#include "results/frmresul_text.h"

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

// --- Printed-report conventions ---

constexpr int charWidth = 120; // cw, whatever the font size
constexpr int rowUnit = 228;   // rh; a table row is two of them high

// A boxed cell of `width` characters at the current position: its outline, its text cut to the
// width, and the position moved to its right edge on the same top line.
void boxedCell(office::Printer& printer, int width, const QString& text);
// Back to the left margin, one table row further down.
void endTableRow(office::Printer& printer, int x0, int rowTop);
// The page limit: the report's own, or less where the paper is shorter, so that a row begun
// above the limit always ends on its page.
int tablePageLimit(const office::Printer& printer, int reportLimit);

// --- The result list ---

// One attempt as the list holds it: the texts of its grid row (13 columns, as displayed) and the
// two values of its record that the spreadsheet takes as values rather than texts.
struct ResultRow {
    QStringList cells;
    db::Value timebegin;
    db::Value procent;
};

struct ResultListData {
    ResulView view = ResulView::Big; // the view item that carries the check mark
    QStringList headers;             // the grid's row 0
    std::vector<ResultRow> rows;     // rows 1 to resulcount
};

constexpr int resultX0 = 800;
constexpr int resultY0 = 500;
constexpr int resultPageLimit = 14400;

// Prints the list in the layout of its view; the caller ends the document.
void printResultList(office::Printer& printer, const ResultListData& list);

// The spreadsheet copy: the title, the twelve headers and one row per attempt, bordered,
// left-aligned, fitted and landscape.
office::Workbook resultWorkbook(const ResultListData& list);

// The two commands, through the office in use.
void mnufileprintClick(const ResultListData& list);
void mnufileexcelClick(const ResultListData& list);

class frmresul;
// What the result list holds after its last fill: the view, the grid's texts and, from its
// snapshot, each attempt's start time and percentage.
ResultListData resultListDataOf(const frmresul& window);

} // namespace results
