/*
 * Opens a database and a record set on it, and moves that set on behalf of the bar's buttons and
 * of calling code. The setters only note what is wanted; refresh() does the opening, so it has to
 * run before anything that calls recordset(). Moves made here end in reposition(), and a refresh
 * that gets as far as the record set ends in refreshed(), whether or not that set opened. At the
 * end stands the reader that bound controls use to copy the rows out.
 */
#include "platform/ui/datacontrol.h"

#include "platform/ui/detail/rowreader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <stdexcept>

namespace ui
{

DataControl::DataControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto button = [this, layout](const char* text, void (DataControl::*slot)()) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(text));
        b->setAutoRaise(false);
        connect(b, &QToolButton::clicked, this, [this, slot] {
            // A failing move of the bar (a row deleted under it) leaves the control where it was.
            try {
                // Without a record set a click does nothing, as recordset() would throw
                // std::logic_error, which the handler below does not catch.
                if (hasRecordset())
                    (this->*slot)();
            } catch (const db::Error&) {
            }
        });
        layout->addWidget(b);
    };
    button("|<", &DataControl::moveFirst);
    button("<", &DataControl::movePrevious);
    caption_ = new QLabel(this);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Sunken);
    caption_->setIndent(4);
    layout->addWidget(caption_, 1);
    button(">", &DataControl::moveNext);
    button(">|", &DataControl::moveLast);
}

DataControl::~DataControl()
{
    closeAll();
}

void DataControl::setDatabaseName(const QString& path)
{
    // Only a real change asks for a new connection; setting the same path again lets the next
    // refresh() keep the open database.
    if (path != databaseName_)
        reopen_ = true;
    databaseName_ = path;
}

void DataControl::setReadOnly(bool on)
{
    if (on != readOnly_)
        reopen_ = true;
    readOnly_ = on;
}

void DataControl::setExclusive(bool on)
{
    if (on != exclusive_)
        reopen_ = true;
    exclusive_ = on;
}

QString DataControl::caption() const
{
    return caption_->text();
}

void DataControl::setCaption(const QString& caption)
{
    caption_->setText(caption);
}

void DataControl::closeAll()
{
    // The record set goes before the database it was opened on.
    recordset_.reset();
    database_.reset();
}

void DataControl::shareDatabase(db::Database* database)
{
    recordset_.reset();
    shared_ = database;
    // With nullptr this makes the next refresh() open the control's own database again. With a
    // shared one, the control's own stays open until that refresh() drops it.
    reopen_ = true;
}

void DataControl::refresh()
{
    recordset_.reset();
    if (shared_) {
        database_.reset();
    } else if (reopen_ || !database_ || !database_->isOpen()) {
        database_.reset();
        database_ = db::Engine::instance().defaultWorkspace().openDatabase(databaseName_, exclusive_, readOnly_);
        // Cleared only after a successful opening, so a failed one is tried again by the next
        // refresh().
        reopen_ = false;
    }
    if (!recordSource_.trimmed().isEmpty()) {
        try {
            recordset_ = (shared_ ? shared_ : database_.get())->openRecordset(recordSource_, type_, options_);
        } catch (...) {
            // The old record set is already gone, so the bound controls are told to reload and
            // show nothing before the failure goes on to the caller.
            emit refreshed();
            throw;
        }
    }
    emit refreshed();
}

db::Recordset& DataControl::recordset() const
{
    if (!recordset_)
        throw std::logic_error("the data control has no record set; refresh it first");
    return *recordset_;
}

db::Database& DataControl::database() const
{
    if (shared_)
        return *shared_;
    if (!database_)
        throw std::logic_error("the data control has no database; refresh it first");
    return *database_;
}

// The signal follows only a move that did not throw, so listeners hear of no failed move.
void DataControl::moveAndTell(void (db::Recordset::*move)())
{
    (recordset().*move)();
    emit reposition();
}

void DataControl::moveFirst()
{
    moveAndTell(&db::Recordset::moveFirst);
}

void DataControl::moveLast()
{
    moveAndTell(&db::Recordset::moveLast);
}

void DataControl::moveNext()
{
    db::Recordset& rs = recordset();
    // An empty set has no row to step back to, so the move ends here without a signal.
    if (rs.recordCount() == 0 && rs.eof())
        return;
    rs.moveNext();
    // Stepping off the last of 5 rows reaches the end of the set, and moveLast() returns to row 5;
    // reposition() is still emitted.
    if (rs.eof())
        rs.moveLast();
    emit reposition();
}

void DataControl::movePrevious()
{
    db::Recordset& rs = recordset();
    if (rs.recordCount() == 0 && rs.bof())
        return;
    rs.movePrevious();
    if (rs.bof())
        rs.moveFirst();
    emit reposition();
}

void DataControl::setBookmark(const QByteArray& bookmark)
{
    recordset().setBookmark(bookmark);
    emit reposition();
}

db::Value DataControl::addRecord(const QList<QPair<QString, db::Value>>& values, const QString& idField)
{
    db::Recordset& rs = recordset();
    rs.addNew();
    try {
        for (const auto& [field, value] : values)
            rs.setValue(field, value);
        rs.update();
    } catch (...) {
        // Nothing half-added stays pending on the set; the failure is the caller's to report.
        try {
            rs.cancelUpdate();
        } catch (const db::Error&) {
        }
        throw;
    }
    rs.moveLast();
    // The value is copied before the signals, since a slot may move the record set off the new
    // row.
    const db::Value id = rs.value(idField);
    emit changed();
    emit reposition();
    return id;
}

} // namespace ui

namespace ui::detail
{

QList<QList<db::Value>> readAllRows(db::Recordset& rs, const QStringList& fields, QList<QByteArray>* bookmarks)
{
    QByteArray back;
    // A bookmark is taken only on a real row; a set standing before the first or past the last one
    // has no place to return to.
    if (!rs.eof() && !rs.bof())
        back = rs.bookmark();
    QList<int> ordinals;
    if (fields.isEmpty()) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            ordinals.append(i);
    } else {
        for (const QString& f : fields) {
            // Names become ordinals once, before the set is moved, so an unknown field throws with
            // the set still on its row.
            const int i = rs.fieldIndex(f);
            if (i < 0)
                throw db::Error(3265, QStringLiteral("Элемент '%1' не найден в этой коллекции.").arg(f),
                                QStringLiteral("Ruvidadi.DataControl"));
            ordinals.append(i);
        }
    }
    QList<QList<db::Value>> rows;
    if (!(rs.eof() && rs.bof())) {
        rs.moveFirst();
        while (!rs.eof()) {
            QList<db::Value> row;
            row.reserve(ordinals.size());
            for (int i : ordinals)
                row.append(rs.value(i));
            rows.append(row);
            // Appended in step with the rows: bookmark i belongs to row i when the caller's list
            // came in empty.
            if (bookmarks)
                bookmarks->append(rs.bookmark());
            rs.moveNext();
        }
    }
    if (!back.isEmpty())
        rs.setBookmark(back);
    else if (!rows.isEmpty())
        rs.moveFirst();
    return rows;
}

} // namespace ui::detail
