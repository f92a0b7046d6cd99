#pragma once

// "Монитор преподавателя": the attempts under way on the testing stations, one grid row each,
// with the counts and percentages of the answers recorded so far. It only reads, and shows a
// snapshot taken when it opens and at each "Обновить ".

#include "platform/db/engine.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QPushButton;

namespace ui
{
class FlexGrid;
}

namespace results
{

class frmmonit : public QMainWindow
{
    Q_OBJECT

  public:
    explicit frmmonit(QWidget* parent = nullptr);
    ~frmmonit() override;

    // Refills the grid from the databases, yielding to the window system after each row.
    void flxfill();
    bool filling() const { return filling_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void activate();
    void cmdmonitrefreshClick();
    void mnumonitexitClick();
    void closeDatabases();

    bool activated_ = false;
    bool filling_ = false;
    bool closing_ = false;
    db::Workspace* workspace_ = nullptr;
    std::unique_ptr<db::Database> maindb_;
    std::unique_ptr<db::Database> answersdb_;

    ui::FlexGrid* flxmonit = nullptr;
    QPushButton* cmdmonitrefresh = nullptr;
    QAction* mnumonitexit = nullptr;
};

} // namespace results
