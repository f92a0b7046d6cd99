#include "platform/ui/datagrid.h"

#include "platform/db/engine.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/detail/rowreader.h"
#include "platform/ui/prompt.h"
#include "platform/ui/twips.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <functional>

namespace ui
{

namespace
{
constexpr int defaultColWidthTwips = 1200;
}

namespace detail
{

// What the grid read at its last reload. Texts are made on request only, and an edit goes to the
// grid's writer, which alone knows the record set; while read-only nothing is editable, so the
// program setting a cell can neither reach the database nor show a text that is not stored.
class DataGridModel : public QAbstractTableModel
{
  public:
    using Writer = std::function<bool(int row, int col, const QString& typed)>;

    DataGridModel(QObject* parent, Writer writer) : QAbstractTableModel(parent), writer_(std::move(writer)) {}

    QStringList fields;
    QList<QByteArray> bookmarks;
    QList<QList<db::Value>> values;

    void load(QStringList newFields, QList<QList<db::Value>> newValues, QList<QByteArray> newBookmarks)
    {
        beginResetModel();
        fields = std::move(newFields);
        captions_ = fields;
        values = std::move(newValues);
        bookmarks = std::move(newBookmarks);
        endResetModel();
    }

    bool hasCell(int row, int col) const { return row >= 0 && row < values.size() && col >= 0 && col < fields.size(); }

    QString caption(int col) const { return col >= 0 && col < captions_.size() ? captions_[col] : QString(); }
    void setCaption(int col, const QString& caption)
    {
        if (col < 0 || col >= captions_.size())
            return;
        captions_[col] = caption;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }

    void setStored(int row, int col, const db::Value& value)
    {
        values[row][col] = value;
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }

    void setEditable(bool on) { editable_ = on; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : values.size(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : fields.size(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !hasCell(index.row(), index.column()))
            return {};
        return values[index.row()][index.column()].toText();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return caption(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (editable_ && index.isValid())
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!editable_ || role != Qt::EditRole || !hasCell(index.row(), index.column()))
            return false;
        return writer_(index.row(), index.column(), value.toString());
    }

  private:
    Writer writer_;
    QStringList captions_;
    bool editable_ = true;
};

} // namespace detail

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new detail::DataGridModel(this, [this](int row, int col, const QString& typed) {
          return writeCell(row, col, typed);
      }))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    verticalHeader()->setFixedWidth(twipsToPixels(240));
    setReadOnly(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!loading_ && current.isValid())
                    userMovedTo(current.row());
            });
}

int DataGrid::colCount() const
{
    return model_->columnCount();
}

int DataGrid::rows() const
{
    return model_->rowCount();
}

void DataGrid::setCurrentCell(int row, int col, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(model_->index(row, col), command);
}

void DataGrid::setDataSource(DataControl* source)
{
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
    {
        const QScopedValueRollback loading(loading_, true);
        QStringList fields;
        QList<QByteArray> bookmarks;
        QList<QList<db::Value>> values;
        if (source_ && source_->hasRecordset()) {
            db::Recordset& rs = source_->recordset();
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields.append(rs.fieldName(i));
            values = detail::readAllRows(rs, {}, &bookmarks);
        }
        model_->load(std::move(fields), std::move(values), std::move(bookmarks));
        for (int c = 0; c < model_->columnCount(); ++c)
            setColumnWidth(c, twipsToPixels(colWidths_.value(c, defaultColWidthTwips)));
    }
    followSource();
}

void DataGrid::followSource()
{
    int target = -1;
    if (source_ && source_->hasRecordset() && !model_->bookmarks.isEmpty()) {
        db::Recordset& rs = source_->recordset();
        if (!rs.eof() && !rs.bof())
            target = model_->bookmarks.indexOf(rs.bookmark());
    }
    const int before = currentRow();
    loading_ = true;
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
    if (!source_ || !source_->hasRecordset() || row < 0 || row >= model_->bookmarks.size())
        return;
    try {
        source_->recordset().setBookmark(model_->bookmarks[row]);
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
    return col >= 0 && col < model_->fields.size() ? model_->fields[col] : QString();
}

int DataGrid::fieldColumn(const QString& field) const
{
    for (int c = 0; c < model_->fields.size(); ++c)
        if (model_->fields[c].compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DataGrid::columnCaption(int col) const
{
    return model_->caption(col);
}

void DataGrid::setColumnCaption(int col, const QString& caption)
{
    model_->setCaption(col, caption);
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
    colWidths_[col] = qMax(0, twips);
    if (col >= 0 && col < colCount())
        setColumnWidth(col, twipsToPixels(colWidths_[col]));
}

int DataGrid::row() const
{
    return currentRow();
}

void DataGrid::setRow(int row)
{
    if (row < 0 || row >= rows())
        return;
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
    return row >= 0 && row < model_->bookmarks.size() ? model_->bookmarks[row] : QByteArray();
}

QString DataGrid::cellText(int row, int col) const
{
    return model_->hasCell(row, col) ? model_->values[row][col].toText() : QString();
}

db::Value DataGrid::cellValue(int row, int col) const
{
    if (!model_->hasCell(row, col))
        return db::Value();
    return model_->values[row][col];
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
    model_->setEditable(!on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

bool DataGrid::writeCell(int r, int c, const QString& typed)
{
    if (!source_ || !source_->hasRecordset() || !model_->hasCell(r, c))
        return false;
    db::Recordset& rs = source_->recordset();
    bool written = false;
    try {
        rs.setBookmark(model_->bookmarks[r]);
        rs.edit();
        try {
            rs.setValue(model_->fields[c], typed.isEmpty() ? db::Value() : db::Value(typed));
            rs.update();
        } catch (...) {
            try {
                rs.cancelUpdate();
            } catch (const db::Error&) {
            }
            throw;
        }
        written = true;
    } catch (const db::Error& e) {
        prompt().message(e.description(), Buttons::Ok, Icon::Warning);
    }
    // What the database holds now, also after a refusal: the view shows the stored text again.
    model_->setStored(r, c, written ? rs.value(c) : model_->values[r][c]);
    return written;
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit click();
}

} // namespace ui
