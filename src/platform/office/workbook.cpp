/*
 * Keeps a sheet in memory as rows of cells that grow on demand, with formats, borders and
 * alignments held apart as lists of ranges. Setters store values or append ranges, and lookups by
 * row and column combine them when asked. Rows and columns count from 1 while the vectors count
 * from 0, so each access to a cell subtracts one. Column widths are estimated from the text of the
 * cells present when autoFit runs, so it belongs after the cells are filled.
 */
#include "platform/office/workbook.h"

#include <algorithm>
#include <cmath>

namespace office
{

template <class F> void Workbook::forEach(const CellRange& range, F&& f)
{
    for (int r = qMin(range.row1, range.row2); r <= qMax(range.row1, range.row2); ++r)
        for (int c = qMin(range.column1, range.column2); c <= qMax(range.column1, range.column2); ++c)
            f(r, c);
}

namespace
{

// Orders the corners so that row2 and column2 are the far edge, which lastRow and lastColumn rely
// on: rows 5 to 2 and columns 3 to 1 become 2 to 5 and 1 to 3.
CellRange normalised(const CellRange& r)
{
    return CellRange{qMin(r.row1, r.row2), qMin(r.column1, r.column2), qMax(r.row1, r.row2),
                     qMax(r.column1, r.column2)};
}

} // namespace

void Workbook::setNumber(int row, int column, double value)
{
    put(row, column, Cell{Cell::Kind::Number, value, {}});
}

void Workbook::setText(int row, int column, const QString& text)
{
    put(row, column, Cell{Cell::Kind::Text, 0, text});
}

// A time is stored as a fraction of a day, so 06:00 is 21600000 / 86400000 = 0.25. An invalid time
// clears the cell instead of leaving its old value.
void Workbook::setTime(int row, int column, QTime time)
{
    if (!time.isValid()) {
        setEmpty(row, column);
        return;
    }
    put(row, column, Cell{Cell::Kind::Time, time.msecsSinceStartOfDay() / 86400000.0, {}});
}

// Clears only what exists and never grows the storage; formats, borders and alignment of the cell
// stay.
void Workbook::setEmpty(int row, int column)
{
    if (row < 1 || column < 1 || size_t(row) > rows_.size())
        return;
    std::vector<Cell>& cells = rows_[size_t(row - 1)];
    if (size_t(column) <= cells.size())
        cells[size_t(column - 1)] = Cell{};
}

// Each row is only as long as its furthest written cell, so rows differ in length and readers must
// check the bounds. Positions below 1 are ignored.
void Workbook::put(int row, int column, Cell cell)
{
    if (row < 1 || column < 1)
        return;
    if (rows_.size() < size_t(row))
        rows_.resize(size_t(row));
    std::vector<Cell>& cells = rows_[size_t(row - 1)];
    if (cells.size() < size_t(column))
        cells.resize(size_t(column));
    cells[size_t(column - 1)] = std::move(cell);
}

void Workbook::setNumberFormat(const CellRange& range, const QString& format)
{
    numberFormats_.emplace_back(normalised(range), format);
}

void Workbook::setBorders(const CellRange& range)
{
    borders_.push_back(normalised(range));
}

void Workbook::setAlignment(const CellRange& range, HAlign align)
{
    alignments_.emplace_back(normalised(range), align);
}

// Columns without any text in the range keep the width they had. The text measured is that of
// displayText, which takes no account of number formats.
void Workbook::autoFit(const CellRange& range, double padding)
{
    std::map<int, double> widest;
    forEach(range, [&](int r, int c) {
        const QString text = displayText(r, c);
        if (!text.isEmpty())
            widest[c] = qMax(widest[c], widthFor(text));
    });
    for (const auto& [c, w] : widest)
        widths_[c] = w + padding;
}

Cell Workbook::cell(int row, int column) const
{
    if (row < 1 || column < 1 || size_t(row) > rows_.size())
        return Cell{};
    const std::vector<Cell>& cells = rows_[size_t(row - 1)];
    return size_t(column) <= cells.size() ? cells[size_t(column - 1)] : Cell{};
}

// Searched from the newest range back, so where ranges overlap the one set last wins.
QString Workbook::numberFormat(int row, int column) const
{
    for (auto it = numberFormats_.rbegin(); it != numberFormats_.rend(); ++it)
        if (it->first.contains(row, column))
            return it->second;
    return {};
}

bool Workbook::bordered(int row, int column) const
{
    return std::any_of(borders_.begin(), borders_.end(), [&](const CellRange& r) { return r.contains(row, column); });
}

HAlign Workbook::alignment(int row, int column) const
{
    for (auto it = alignments_.rbegin(); it != alignments_.rend(); ++it)
        if (it->first.contains(row, column))
            return it->second;
    return HAlign::General;
}

std::optional<double> Workbook::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    if (it == widths_.end())
        return std::nullopt;
    return it->second;
}

// The last row holding a value or covered by a format, border or alignment, so an empty but
// bordered row still counts. An empty workbook gives 0.
int Workbook::lastRow() const
{
    int last = 0;
    for (size_t r = rows_.size(); r > 0 && last == 0; --r)
        if (std::any_of(rows_[r - 1].begin(), rows_[r - 1].end(),
                        [](const Cell& c) { return c.kind != Cell::Kind::Empty; }))
            last = int(r);
    for (const auto& [range, format] : numberFormats_)
        last = qMax(last, range.row2);
    for (const CellRange& range : borders_)
        last = qMax(last, range.row2);
    for (const auto& [range, align] : alignments_)
        last = qMax(last, range.row2);
    return last;
}

int Workbook::lastColumn() const
{
    int last = 0;
    // Only columns beyond the furthest found so far are examined: with last at 4, a row of six
    // cells is checked at 6 and 5 only.
    for (const std::vector<Cell>& cells : rows_)
        for (size_t c = cells.size(); c > size_t(last); --c)
            if (cells[c - 1].kind != Cell::Kind::Empty) {
                last = int(c);
                break;
            }
    for (const auto& [range, format] : numberFormats_)
        last = qMax(last, range.column2);
    for (const CellRange& range : borders_)
        last = qMax(last, range.column2);
    for (const auto& [range, align] : alignments_)
        last = qMax(last, range.column2);
    return last;
}

QString Workbook::displayText(int row, int column) const
{
    const Cell c = cell(row, column);
    switch (c.kind) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Text:
        return c.text;
    case Cell::Kind::Number:
        // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 shows as 0.3.
        return QString::number(c.number, 'g', 15);
    case Cell::Kind::Time: {
        // Rounding to whole milliseconds undoes the error of the stored fraction, and the
        // remainder wraps a full day to midnight: 1.0 shows as 0:00:00.
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(std::llround(c.number * 86400000.0)) % 86400000);
        return t.toString(QStringLiteral("H:mm:ss"));
    }
    }
    return {};
}

double Workbook::widthFor(const QString& text)
{
    // In units of the default font's digit: capitals a little wider, blanks and stops narrower,
    // and a character's room for the cell's margins.
    double w = 0;
    for (QChar ch : text) {
        // Capitals are tested first because they are letters too. Digits fall through to the last
        // branch and count as one unit.
        if (ch.isUpper())
            w += 1.2;
        else if (ch.isLetter())
            w += ch.unicode() >= 0x400 ? 1.0 : 0.9;
        else if (ch == u' ' || ch == u'.' || ch == u',' || ch == u':' || ch == u';')
            w += 0.5;
        else
            w += 1.0;
    }
    // Rounds up to the next quarter so the text is not cut short: "Total" is 1.2 + 4 * 0.9 = 4.8,
    // with the margin 5.8, giving 6.0.
    return std::ceil((w + 1.0) * 4) / 4;
}

} // namespace office
