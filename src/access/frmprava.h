#pragma once

// "Разрешения на тесты": for the current test and the group chosen in the list, the interval of
// date and time in which the group may take the test on a testing station, with a label telling
// whether that interval holds the present moment.

#include "access/prava.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace db
{
class Database;
}
namespace ui
{
class DataControl;
class DataList;
} // namespace ui

namespace useraccess
{

class frmprava : public QMainWindow
{
    Q_OBJECT

  public:
    // What the user is doing; each state sets every control, through one table in the source.
    enum class State {
        Showing,  // the chosen group's interval, read from the database
        Editing,  // the interval being typed
        NoGroups, // nothing to show or write
    };

    explicit frmprava(QWidget* parent = nullptr);
    ~frmprava() override;

    void activate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void pravashow();
    // The group chosen in the list; 0 with none.
    qint32 selectedGroup() const;
    void setState(State state);
    void showNothing();
    // Writes the fixed moments of "allow" or "refuse at once" for the chosen group and shows them.
    void storeNow(QString (*statement)(qint32 scenarioid, qint32 groupid, const QString& quote));

    void dblpravaClick();
    void cmdpravaeditClick();
    void cmdpravaupdateClick();
    void cmdpravacancelClick();
    void cmdpravaopenClick();
    void cmdpravacloseClick();
    void mnupravaexitClick();

    std::unique_ptr<db::Database> maindb_;
    prava::AccessWindow shown_;
    bool activated_ = false;

    QGroupBox* fraprava = nullptr;
    QLabel* lblpravascen = nullptr;
    QLineEdit* txtpravascen = nullptr;
    ui::DataList* dblprava = nullptr;
    QLabel* lblpravaind = nullptr;
    QLabel* lblpravadate1 = nullptr;
    QLabel* lblpravatime1 = nullptr;
    QLabel* lblpravas = nullptr;
    QLineEdit* mebpravadate1 = nullptr;
    QLineEdit* mebpravatime1 = nullptr;
    QLabel* lblpravadate2 = nullptr;
    QLabel* lblpravatime2 = nullptr;
    QLabel* lblpravapo = nullptr;
    QLineEdit* mebpravadate2 = nullptr;
    QLineEdit* mebpravatime2 = nullptr;
    QPushButton* cmdpravaedit = nullptr;
    QPushButton* cmdpravaupdate = nullptr;
    QPushButton* cmdpravacancel = nullptr;
    QPushButton* cmdpravaopen = nullptr;
    QPushButton* cmdpravaclose = nullptr;
    ui::DataControl* datdate = nullptr;
    ui::DataControl* datprava = nullptr;
    QMenu* mnuprava = nullptr;
    QAction* mnupravaexit = nullptr;
};

} // namespace useraccess
