#include "platform/office/workbook.h"

#include <cmath>

namespace office
{

template <class F> void Workbook::forEach(const CellRange& range, F&& f)
{
    for (int r = qMin(range.row1, range.row2); r <= qMax(range.row1, range.row2); ++r)
        for (int c = qMin(range.column1, range.column2); c <= qMax(range.column1, range.column2); ++c)
            f(r, c);
}

void Workbook::setNumber(int row, int column, double value)
{
    cells_[{row, column}] = Cell{Cell::Kind::Number, value, {}};
}

void Workbook::setText(int row, int column, const QString& text)
{
    cells_[{row, column}] = Cell{Cell::Kind::Text, 0, text};
}

void Workbook::setTime(int row, int column, QTime time)
{
    if (!time.isValid()) {
        setEmpty(row, column);
        return;
    }
    cells_[{row, column}] = Cell{Cell::Kind::Time, time.msecsSinceStartOfDay() / 86400000.0, {}};
}

void Workbook::setEmpty(int row, int column)
{
    cells_.erase({row, column});
}

void Workbook::setNumberFormat(const CellRange& range, const QString& format)
{
    forEach(range, [&](int r, int c) { style(r, c).numberFormat = format; });
}

void Workbook::setBorders(const CellRange& range)
{
    forEach(range, [&](int r, int c) { style(r, c).bordered = true; });
}

void Workbook::setAlignment(const CellRange& range, HAlign align)
{
    forEach(range, [&](int r, int c) { style(r, c).align = align; });
}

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
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? Cell{} : it->second;
}

QString Workbook::numberFormat(int row, int column) const
{
    const auto it = styles_.find({row, column});
    return it == styles_.end() ? QString() : it->second.numberFormat;
}

bool Workbook::bordered(int row, int column) const
{
    const auto it = styles_.find({row, column});
    return it != styles_.end() && it->second.bordered;
}

HAlign Workbook::alignment(int row, int column) const
{
    const auto it = styles_.find({row, column});
    return it == styles_.end() ? HAlign::General : it->second.align;
}

std::optional<double> Workbook::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    if (it == widths_.end())
        return std::nullopt;
    return it->second;
}

int Workbook::lastRow() const
{
    int last = 0;
    for (const auto& [k, v] : cells_)
        last = qMax(last, k.first);
    for (const auto& [k, v] : styles_)
        last = qMax(last, k.first);
    return last;
}

int Workbook::lastColumn() const
{
    int last = 0;
    for (const auto& [k, v] : cells_)
        last = qMax(last, k.second);
    for (const auto& [k, v] : styles_)
        last = qMax(last, k.second);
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
        return QString::number(c.number, 'g', 15);
    case Cell::Kind::Time: {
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
        if (ch.isUpper())
            w += 1.2;
        else if (ch.isLetter())
            w += ch.unicode() >= 0x400 ? 1.0 : 0.9;
        else if (ch == u' ' || ch == u'.' || ch == u',' || ch == u':' || ch == u';')
            w += 0.5;
        else
            w += 1.0;
    }
    return std::ceil((w + 1.0) * 4) / 4;
}

} // namespace office
