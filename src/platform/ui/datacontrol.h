#pragma once

// The data control the windows were written against: it names a database and a record source
// (a statement text or a table name), opens both on the engine's default workspace at refresh(),
// and hands its record set to the code and to the controls bound to it (DataList, DataGrid).
// Shown, it is a small bar with the four move buttons around its caption.
//
// Bound controls follow the record set through the control's signals: move through the control
// (moveFirst(), setBookmark(), ...) rather than through recordset() directly when a bound grid is
// to show the move, and refresh() after a new record source.

#include "platform/db/engine.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <memory>

class QLabel;

namespace ui
{

class DataControl : public QWidget
{
    Q_OBJECT

  public:
    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& path);
    // A statement text in the Jet dialect, or the name of a table.
    QString recordSource() const { return recordSource_; }
    void setRecordSource(const QString& source) { recordSource_ = source; }
    db::RecordsetType recordsetType() const { return type_; }
    void setRecordsetType(db::RecordsetType type) { type_ = type; }
    int options() const { return options_; } // db::option::seeChanges and the like
    void setOptions(int options) { options_ = options; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    bool exclusive() const { return exclusive_; }
    void setExclusive(bool on);
    QString caption() const;
    void setCaption(const QString& caption);

    // Works on a database the caller holds open instead of opening its own (nullptr: its own
    // again), as when a window hands the control a record set of its own database: what is added
    // through the control then runs inside that database's transaction. The caller keeps the
    // database open for as long as the control uses it.
    void shareDatabase(db::Database* database);

    // Opens the database when it is not open yet (or its name or mode changed) and the record
    // set of the record source anew, on its first row; then the bound controls reload. An empty
    // record source leaves the control without a record set (bound controls show nothing).
    // Engine failures are raised as db::Error; the previous record set is gone by then.
    void refresh();
    bool hasRecordset() const { return recordset_ != nullptr; }
    // The open record set; std::logic_error before a successful refresh().
    db::Recordset& recordset() const;
    db::Database& database() const;

    // Moves that the bound controls follow. Past the last row moveNext() stays on the last one,
    // before the first movePrevious() on the first, as the control's buttons do.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void setBookmark(const QByteArray& bookmark);

    // Adds one record through the record set with the given field values and reads back the
    // value of idField (the autonumber the database gave it) from the record just added, which
    // is the last one of the set. The record set stays on it.
    db::Value addRecord(const QList<QPair<QString, db::Value>>& values, const QString& idField);

  signals:
    // A new record set (or none): bound controls reload their rows.
    void refreshed();
    // The current record moved through the control.
    void reposition();
    // Rows were added or changed through the control.
    void changed();

  private:
    void closeAll();
    void moveAndTell(void (db::Recordset::*move)());

    QString databaseName_;
    QString recordSource_;
    db::RecordsetType type_ = db::RecordsetType::Dynaset;
    int options_ = 0;
    bool readOnly_ = false;
    bool exclusive_ = false;
    bool reopen_ = true;
    std::unique_ptr<db::Database> database_;
    db::Database* shared_ = nullptr;
    std::unique_ptr<db::Recordset> recordset_;
    QLabel* caption_;
};

} // namespace ui
