#pragma once

// "СТАТИСТИКА ТРУДНОСТИ ЗАДАНИЙ": item difficulty statistics of the current test over attempts the
// user gathers, group by group, into the attempt selection; then one row per question number with
// the count of answers, of right answers and their share, and the question of the chosen row with
// its answers and its right answer. It writes nothing to any database.

#include "platform/db/engine.h"
#include "results/statistics.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ui
{
class FlexGrid;
class DataControl;
class DataList;
class DataGrid;
} // namespace ui

namespace results
{

class frmstat : public QMainWindow
{
    Q_OBJECT

  public:
    // The first show activates the window once it is on the screen: the databases open and the
    // lists fill before the show returns.
    void setVisible(bool visible) override;
    explicit frmstat(QWidget* parent = nullptr);
    ~frmstat() override;

    // What the printout ("mnustatprint") and the spreadsheet copy ("mnustatexcel") read: the two heading labels
    // ("Тема:" and the test's name), the number of records of the last computation that found answers (0 before the
    // first), and the statistics grid, cell by cell (row 0 the headers, rows 1 to statcount() the records; before the
    // first computation the grid keeps its empty two-by-two design shape).
    QString statcaption() const;
    QString stattema() const;
    qint32 statcount() const { return static_cast<qint32>(statrec_.size()); }
    int statGridRows() const;
    int statGridCols() const;
    QString statCell(int row, int column) const;

    QAction* menuItem(const QString& name) const;
    const AttemptSelection& selection() const { return statopros_; }
    qint32 statrow() const { return statrow_; }

  protected:
  private:
    void buildLayout(QWidget* central);
    void activate();

    // Attempt selection.
    void dblstatgroupClick();
    void cmdstataddClick();
    void cmdstataddallClick();
    void cmdstatdelClick();
    void statdest();
    void dbgcaption();
    void dbgcaptiondest();
    void showGroupAttempts();

    // Statistics and question view.
    void cmdstatbeginClick();
    void cmdstatresexitClick();
    void flxstatClick();
    void fillStatGrid();
    void fitViewBesideGrid();
    void statvopros();
    void keepRightAnswerBelowLists();
    void mnustatexitClick();
    void mnustatprintClick();
    void mnustatexcelClick();

    bool activated_ = false;
    std::unique_ptr<db::Database> maindb_;
    std::unique_ptr<db::Database> answersdb_;
    qint32 statscenid_ = 0;
    qint32 statgroupid_ = 0;
    AttemptSelection statopros_;
    std::vector<ItemStatistics> statrec_;
    qint32 statrow_ = 0;

    QLabel* lblstatcaption = nullptr;
    QLabel* lblstattema = nullptr;
    QGroupBox* frastatselect = nullptr;
    ui::DataList* dblstatgroup = nullptr;
    ui::DataGrid* dbgstatsource = nullptr;
    ui::DataGrid* dbgstatdest = nullptr;
    ui::DataControl* datstatgroup = nullptr;
    ui::DataControl* datstatsource = nullptr;
    ui::DataControl* datstatdest = nullptr;
    QPushButton* cmdstatadd = nullptr;
    QPushButton* cmdstataddall = nullptr;
    QPushButton* cmdstatdel = nullptr;
    QPushButton* cmdstatbegin = nullptr;

    QGroupBox* frastatres = nullptr;
    ui::FlexGrid* flxstat = nullptr;
    QLabel* lblstatvopros = nullptr;
    QLabel* lblstatalotvet = nullptr;
    QLabel* lblstatsootvet = nullptr;
    QLabel* lblstatotvet = nullptr;
    QPushButton* cmdstatresexit = nullptr;
};

} // namespace results
