/*
 * Mirrors a data control's record set in a table and keeps both on the same record. reload() fills
 * fields_, bookmarks_ and values_ along with the cells, so a column number indexes fields_ and a
 * row number indexes the other two; followSource() then looks up the record set's bookmark among
 * those read. In the other direction, a picked row goes through userMovedTo() and an edited cell
 * through writeCell(), both acting on the record set directly. While loading_ is set, the table's
 * own change signals trigger neither.
 */
#include "platform/ui/datagrid.h"

#include "platform/db/engine.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/detail/rowreader.h"
#include "platform/ui/prompt.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace ui
{

namespace
{
// Twips are twentieths of a point, so 1200 is 60 points.
constexpr int defaultColWidthTwips = 1200;
}

DataGrid::DataGrid(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    verticalHeader()->setFixedWidth(twipsToPixels(240));
    setReadOnly(false);
    // Moving between cells of one row keeps the record, so only a change of row counts; row is -1
    // when the current cell is cleared.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!loading_ && row != previousRow && row >= 0)
            userMovedTo(row);
    });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_)
            writeCell(item);
    });
}

void DataGrid::setDataSource(DataControl* source)
{
    // Dropping the old connections first also keeps a source that is set twice from triggering two
    // reloads per signal.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) {
        connect(source, &DataControl::refreshed, this, &DataGrid::reload);
        connect(source, &DataControl::changed, this, &DataGrid::reload);
        connect(source, &DataControl::reposition, this, &DataGrid::followSource);
    }
    reload();
}

void DataGrid::reload()
{
    // Held until the table is complete: clearing and filling it raise the same signals as a user's
    // move or edit, which would move the record set or write cells back to it.
    loading_ = true;
    clear();
    setRowCount(0);
    setColumnCount(0);
    fields_.clear();
    bookmarks_.clear();
    values_.clear();
    if (source_ && source_->hasRecordset()) {
        db::Recordset& rs = source_->recordset();
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields_.append(rs.fieldName(i));
        // Reads every field in record set order, so values_[r][c] belongs to fields_[c], and
        // bookmarks_ gets one entry per row in the same order.
        values_ = detail::readAllRows(rs, {}, &bookmarks_);
        setColumnCount(fields_.size());
        setHorizontalHeaderLabels(fields_);
        setRowCount(values_.size());
        for (int r = 0; r < values_.size(); ++r) {
            for (int c = 0; c < fields_.size(); ++c) {
                auto* it = new QTableWidgetItem(values_[r][c].toText());
                setItem(r, c, it);
            }
        }
        // Widths are kept by column number, not by field, and outlive the reload.
        for (int c = 0; c < fields_.size(); ++c)
            setColumnWidth(c, twipsToPixels(colWidths_.value(c, defaultColWidthTwips)));
    }
    setReadOnly(readOnly_);
    loading_ = false;
    // The refill left no current row, so finding the record here raises rowColChange even when it
    // has the same row number as before.
    followSource();
}

void DataGrid::followSource()
{
    // Stays -1 with no current record, or when its bookmark was not among those read, as for a
    // record added since the last reload; the grid then has no current row.
    int target = -1;
    if (source_ && source_->hasRecordset() && !bookmarks_.isEmpty()) {
        db::Recordset& rs = source_->recordset();
        if (!rs.eof() && !rs.bof())
            target = bookmarks_.indexOf(rs.bookmark());
    }
    const int before = currentRow();
    loading_ = true;
    // Keeps the user's column; currentColumn() is -1 when there was no current cell, hence the
    // floor of 0.
    if (target >= 0)
        setCurrentCell(target, qMax(0, currentColumn()),
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        setCurrentCell(-1, -1, QItemSelectionModel::Clear);
    loading_ = false;
    if (currentRow() != before)
        emit rowColChange();
}

void DataGrid::userMovedTo(int row)
{
    if (!source_ || !source_->hasRecordset() || row < 0 || row >= bookmarks_.size())
        return;
    try {
        source_->recordset().setBookmark(bookmarks_[row]);
    } catch (const db::Error& e) {
        // The record went away under the grid (deleted by someone else); the user is told, and
        // the grid keeps showing what it read.
        prompt().message(e.description(), Buttons::Ok, Icon::Warning);
        return;
    }
    emit rowColChange();
}

QString DataGrid::columnField(int col) const
{
    return col >= 0 && col < fields_.size() ? fields_[col] : QString();
}

// Ignores case, and the first match wins. The -1 for an unknown field can go straight into
// cellValue(), which answers Null for it.
int DataGrid::fieldColumn(const QString& field) const
{
    for (int c = 0; c < fields_.size(); ++c)
        if (fields_[c].compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DataGrid::columnCaption(int col) const
{
    const QTableWidgetItem* h = horizontalHeaderItem(col);
    return h ? h->text() : QString();
}

void DataGrid::setColumnCaption(int col, const QString& caption)
{
    if (col < 0 || col >= columnCount())
        return;
    setHorizontalHeaderItem(col, new QTableWidgetItem(caption));
}

bool DataGrid::setFieldCaption(const QString& field, const QString& caption)
{
    const int col = fieldColumn(field);
    if (col < 0)
        return false;
    setColumnCaption(col, caption);
    return true;
}

int DataGrid::colWidth(int col) const
{
    return colWidths_.value(col, defaultColWidthTwips);
}

void DataGrid::setColWidth(int col, int twips)
{
    // Stored even when the column does not exist yet, so a width set before the first reload is
    // applied by it. A negative width becomes 0.
    colWidths_[col] = qMax(0, twips);
    if (col >= 0 && col < columnCount())
        setColumnWidth(col, twipsToPixels(colWidths_[col]));
}

int DataGrid::row() const
{
    return currentRow();
}

void DataGrid::setRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The signal handler is silenced and userMovedTo() called directly, so the record set is moved
    // even if this row was already current, for example after code moved the record set by itself.
    loading_ = true;
    setCurrentCell(row, qMax(0, currentColumn()), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    loading_ = false;
    userMovedTo(row);
}

QByteArray DataGrid::bookmark() const
{
    return rowBookmark(currentRow());
}

QByteArray DataGrid::rowBookmark(int row) const
{
    return row >= 0 && row < bookmarks_.size() ? bookmarks_[row] : QByteArray();
}

QString DataGrid::cellText(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

db::Value DataGrid::cellValue(int row, int col) const
{
    if (row < 0 || row >= values_.size() || col < 0 || col >= fields_.size())
        return db::Value();
    return values_[row][col];
}

db::Value DataGrid::value(const QString& field) const
{
    return cellValue(currentRow(), fieldColumn(field));
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row());
    // The selection model lists rows in the order of its selection ranges, not from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<QByteArray> DataGrid::selBookmarks() const
{
    QList<QByteArray> out;
    for (int r : selectedRows())
        out.append(rowBookmark(r));
    return out;
}

void DataGrid::setReadOnly(bool on)
{
    readOnly_ = on;
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

// Runs after the user changed a cell's text. values_ takes a new value only once the update went
// through, so the closing setText() serves both outcomes: the value read back on success, the old
// one after a refusal.
void DataGrid::writeCell(QTableWidgetItem* item)
{
    const int r = item->row(), c = item->column();
    if (readOnly_ || !source_ || !source_->hasRecordset() || r >= values_.size() || c >= fields_.size())
        return;
    db::Recordset& rs = source_->recordset();
    const QString typed = item->text();
    try {
        // The record set may stand on another record, so it is placed on the edited row before
        // edit().
        rs.setBookmark(bookmarks_[r]);
        rs.edit();
        try {
            // A cell emptied by the user is stored as Null, not as an empty text.
            rs.setValue(fields_[c], typed.isEmpty() ? db::Value() : db::Value(typed));
            rs.update();
        } catch (...) {
            // Ends the pending edit; an error from the cancelling itself is dropped so that the
            // original one reaches the message below.
            try {
                rs.cancelUpdate();
            } catch (const db::Error&) {
            }
            throw;
        }
        values_[r][c] = rs.value(c);
    } catch (const db::Error& e) {
        prompt().message(e.description(), Buttons::Ok, Icon::Warning);
    }
    // Without the guard, setText() would raise itemChanged and start writeCell() again.
    loading_ = true;
    item->setText(values_[r][c].toText());
    loading_ = false;
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so that click handlers see the selection as the release left it.
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit click();
}

} // namespace ui
