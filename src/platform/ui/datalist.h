#pragma once

// The data-bound list: it shows one field (listField) of every row of a data control's record
// set (rowSource) and carries another (boundColumn) as the bound value of each entry. It reloads
// whenever the data control is refreshed. A user's click, a move with the keys and a selection
// from the program (setBoundText) all raise click, as the windows' lists do; a reload does not.

#include "platform/db/value.h"
#include "platform/ui/datacontrol.h"

#include <QListWidget>
#include <QPointer>

namespace ui
{

class DataList : public QListWidget
{
    Q_OBJECT

  public:
    explicit DataList(QWidget* parent = nullptr);

    DataControl* rowSource() const { return rowSource_; }
    void setRowSource(DataControl* source);
    QString listField() const { return listField_; }
    void setListField(const QString& field);
    QString boundColumn() const { return boundColumn_; }
    void setBoundColumn(const QString& field);

    // The bound value of the selected entry; empty (Null) with none selected.
    db::Value boundValue() const;
    QString boundText() const { return boundValue().toText(); }
    // Selects the first entry whose bound value reads as text, raising click when that changed
    // the selection; with none such, no entry is selected. Returns whether one was found.
    bool setBoundText(const QString& text);
    // The shown text of the selected entry; empty with none.
    QString text() const;
    int listCount() const { return count(); }
    db::Value boundValueAt(int index) const;

    // Reads the rows of the row source again (also done on every refresh of the source).
    void reFill();

  signals:
    void click();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<DataControl> rowSource_;
    QString listField_;
    QString boundColumn_;
    QList<db::Value> bound_;
    bool pressed_ = false;
};

} // namespace ui
