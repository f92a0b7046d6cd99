#pragma once

// The data-bound grid: one column per field of a data control's record set (captioned with the
// field name until given another caption), one row per record, reloaded on every refresh of the
// data control. Its current row is the data control's current record: picking a row moves the
// record set there, and a move through the data control moves the grid. Rows can be selected
// several at once (click, shift-click, ctrl-click). Values show in their default text form.
//
// Unless read-only, an edited cell is written to its record through the record set at once; a
// value the database refuses puts the old text back and tells the user through the prompt.
// The grid never adds or deletes records.

#include "platform/db/value.h"
#include "platform/ui/datacontrol.h"

#include <QPointer>
#include <QTableWidget>

namespace ui
{

class DataGrid : public QTableWidget
{
    Q_OBJECT

  public:
    explicit DataGrid(QWidget* parent = nullptr);

    DataControl* dataSource() const { return source_; }
    void setDataSource(DataControl* source);

    // Columns (fields) and their captions; captions reset to the field names on every reload.
    int colCount() const { return columnCount(); }
    QString columnField(int col) const;
    int fieldColumn(const QString& field) const; // -1 without such a column
    QString columnCaption(int col) const;
    void setColumnCaption(int col, const QString& caption);
    // Sets the caption of the column showing `field`; false without such a column.
    bool setFieldCaption(const QString& field, const QString& caption);
    int colWidth(int col) const; // twips
    void setColWidth(int col, int twips);

    // Records shown; 0 for an empty set or without a record set.
    int rows() const { return rowCount(); }
    bool isEmpty() const { return rowCount() == 0; }
    // The current row, 0-based; -1 with none (an empty grid).
    int row() const;
    // Makes `row` current and moves the data control's record set there.
    void setRow(int row);
    QByteArray bookmark() const; // of the current row; empty with none
    QByteArray rowBookmark(int row) const;
    QString cellText(int row, int col) const;
    db::Value cellValue(int row, int col) const;
    // The value of `field` in the current row (Null with no current row or no such column).
    db::Value value(const QString& field) const;

    // The selected rows, in ascending order, and their bookmarks in the same order.
    QList<int> selectedRows() const;
    QList<QByteArray> selBookmarks() const;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);

    // Reads the record set again (also done on every refresh of the data control).
    void reload();

  signals:
    void click();
    // The current row changed through the user or through the data control.
    void rowColChange();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void followSource();
    void userMovedTo(int row);
    void writeCell(QTableWidgetItem* item);

    QPointer<DataControl> source_;
    QStringList fields_;
    QList<QByteArray> bookmarks_;
    QList<QList<db::Value>> values_;
    QHash<int, int> colWidths_;
    bool readOnly_ = false;
    bool loading_ = false;
};

} // namespace ui
