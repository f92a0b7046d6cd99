/*
 * Fills a list from two fields of a data control's record set: one is shown, the other kept in
 * bound_ under the same index as its entry. reFill() rebuilds both together, and the bound value
 * getters rely on that match, so entries must not be added, removed or sorted apart from it. The
 * mouse, key and setBoundText() paths each decide for themselves when to raise click.
 */
#include "platform/ui/datalist.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/detail/rowreader.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui
{

DataList::DataList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DataList::setRowSource(DataControl* source)
{
    if (rowSource_)
        disconnect(rowSource_, nullptr, this, nullptr);
    rowSource_ = source;
    // Only refreshed is followed; rows added through the control appear after its next refresh or
    // a direct reFill().
    if (source)
        connect(source, &DataControl::refreshed, this, &DataList::reFill);
    reFill();
}

void DataList::setListField(const QString& field)
{
    listField_ = field;
    reFill();
}

void DataList::setBoundColumn(const QString& field)
{
    boundColumn_ = field;
    reFill();
}

void DataList::reFill()
{
    // Keeps the list's signals quiet while it is emptied and filled. The old selection is not
    // restored.
    const QSignalBlocker quiet(this);
    QListWidget::clear();
    bound_.clear();
    if (!rowSource_ || !rowSource_->hasRecordset() || listField_.isEmpty())
        return;
    // Without a bound column the shown field doubles as the bound value; r[0] and r[1] below
    // follow the order of the names.
    const QString boundField = boundColumn_.isEmpty() ? listField_ : boundColumn_;
    const QList<QList<db::Value>> rows = detail::readAllRows(rowSource_->recordset(), {listField_, boundField});
    for (const QList<db::Value>& r : rows) {
        addItem(r[0].toText());
        bound_.append(r[1]);
    }
}

db::Value DataList::boundValueAt(int index) const
{
    return index >= 0 && index < bound_.size() ? bound_[index] : db::Value();
}

db::Value DataList::boundValue() const
{
    const QList<QListWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? db::Value() : boundValueAt(row(sel.first()));
}

bool DataList::setBoundText(const QString& text)
{
    const QListWidgetItem* before = selectedItems().isEmpty() ? nullptr : selectedItems().first();
    int found = -1;
    for (int i = 0; i < bound_.size() && found < 0; ++i) {
        // Null never matches, not even an empty text. With bound values 4, 7, 7 the text "7"
        // selects index 1.
        if (!bound_[i].isNull() && bound_[i].toText() == text)
            found = i;
    }
    {
        // Blocks signals only for this scope, as click below would be swallowed too.
        const QSignalBlocker quiet(this);
        if (found >= 0) {
            setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
        } else {
            clearSelection();
            setCurrentRow(-1, QItemSelectionModel::Clear);
        }
    }
    if (found >= 0 && item(found) != before)
        emit click();
    return found >= 0;
}

QString DataList::text() const
{
    const QList<QListWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text();
}

void DataList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    // Remembers that the press hit an entry; a press on empty space raises no click on release.
    pressed_ = event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr;
}

void DataList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (pressed_ && event->button() == Qt::LeftButton) {
        pressed_ = false;
        emit click();
    }
}

void DataList::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Keys that leave the current row where it was, such as Up on the first entry, raise nothing.
    if (currentRow() != before && currentRow() >= 0)
        emit click();
}

} // namespace ui
