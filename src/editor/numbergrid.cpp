/*
 * Keeps one row of centred, read-only cells inside a table widget, with the headers hidden and a
 * contiguous selection. setCols comes first: it creates the items that the text and colour setters
 * write to without checking. Widths are held in twips beside the pixel widths Qt uses, so what was
 * set reads back unrounded.
 */
#include "editor/numbergrid.h"

#include "platform/ui/twips.h"

#include <QHeaderView>

namespace editor
{

NumberGrid::NumberGrid(QWidget* parent) : QTableWidget(parent)
{
    setRowCount(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    // The anchor of a selection is where the mouse went down; the current cell is where it ends.
    connect(this, &QTableWidget::cellPressed, this, [this](int, int column) {
        if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
            anchor_ = column;
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { emit clicked(); });
}

void NumberGrid::setCols(int n)
{
    setColumnCount(n);
    setRowCount(1);
    widths_.resize(n);
    verticalHeader()->setDefaultSectionSize(height());
    for (int c = 0; c < n; ++c) {
        // Cells that are already there keep their text and colour; a column that is new gets an
        // empty item.
        if (!item(0, c)) {
            auto* it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignCenter);
            setItem(0, c, it);
        }
    }
    anchor_ = n > 0 ? qBound(0, anchor_, n - 1) : -1;
}

void NumberGrid::setColWidthTwips(int col, int twips)
{
    widths_.resize(columnCount());
    widths_[col] = twips;
    setColumnWidth(col, ui::twipsToPixels(twips));
}

int NumberGrid::colWidthTwips(int col) const
{
    return col < widths_.size() ? widths_[col] : ui::pixelsToTwips(columnWidth(col));
}

void NumberGrid::setCellText(int col, const QString& text)
{
    item(0, col)->setText(text);
}

QString NumberGrid::cellText(int col) const
{
    return item(0, col) ? item(0, col)->text() : QString();
}

void NumberGrid::setCellForeColor(int col, const QColor& color)
{
    item(0, col)->setForeground(color);
}

QColor NumberGrid::cellForeColor(int col) const
{
    const QTableWidgetItem* it = item(0, col);
    if (!it || it->foreground().style() == Qt::NoBrush)
        return QColor(Qt::black);
    return it->foreground().color();
}

int NumberGrid::col() const
{
    // With cells but no current one, Qt's -1 becomes 0.
    return columnCount() ? qMax(0, currentColumn()) : -1;
}

int NumberGrid::colSel() const
{
    if (!columnCount())
        return -1;
    const auto ranges = selectedRanges();
    if (ranges.isEmpty())
        return col();
    const QTableWidgetSelectionRange& r = ranges.first();
    // With columns 2 to 5 selected, a current column of 2 gives 5 and a current column of 5 gives
    // 2.
    return r.leftColumn() == col() ? r.rightColumn() : r.leftColumn();
}

void NumberGrid::setCol(int c)
{
    if (c < 0 || c >= columnCount())
        return;
    setCurrentCell(0, c, QItemSelectionModel::ClearAndSelect);
    anchor_ = c;
}

void NumberGrid::selectRange(int from, int to)
{
    // The current cell is set first, since this call clears the old selection; the range is then
    // added without moving it. From 5 to 2 gives col() 5 and colSel() 2.
    setCurrentCell(0, from, QItemSelectionModel::ClearAndSelect);
    setRangeSelected(QTableWidgetSelectionRange(0, qMin(from, to), 0, qMax(from, to)), true);
    anchor_ = to;
}

} // namespace editor
