#pragma once

// "АПЕЛЛЯЦИЯ": one recorded attempt for an appeal. A header with the test, the examinee, the
// times, the counts, the status and the mark; the listed answers (every one under the rating
// scheme, otherwise those not answered right) with the answer given; and the question of the
// answer chosen in the grid with its alternatives and its right answer.

#include "platform/db/engine.h"
#include "results/frmapp_answers.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace ui
{
class FlexGrid;
}

namespace results
{

class frmapp : public QMainWindow
{
    Q_OBJECT

  public:
    explicit frmapp(QWidget* parent = nullptr);
    ~frmapp() override;

    // What the window shows once activated. The printed report ("mnuappprint") and the
    // word-processor copy ("mnuappword") read the header, the grid and the listed answers.
    QString header() const; // lblappname
    const ui::FlexGrid& grid() const { return *flxapp; }
    const std::vector<AppAnswer>& appanswers() const { return appanswers_; }
    int appcount() const { return int(appanswers_.size()); }
    qint32 apptipcon() const { return apptipcon_; }
    const QStringList& answerletters() const { return answerletters_; }
    int approw() const { return approw_; }
    qint32 appvoprosid() const { return appvoprosid_; }
    QAction* menuItem(const QString& name) const;

    // Reads the attempt curoprosid and fills the window; runs when the window is shown.
    void activate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fitHeight(QLabel* label) const;
    // Shows the question of grid row approw() (1-based) with its right answer.
    void appvopros();
    void flxappClick();
    void cmdappnextClick();
    void mnuappnewparClick();
    void mnuappexitClick();
    void mnuappprintClick();
    void mnuappwordClick();
    // The report and the copy walk the grid's "Ответ:" column and leave its last listed row current;
    // the question shown in the labels stays.
    void leaveAnswerColumnCurrent();

    bool activated_ = false;
    QStringList answerletters_;
    qint32 apptipcon_ = 0;
    std::vector<AppAnswer> appanswers_;
    int approw_ = 0;
    qint32 appvoprosid_ = 0;
    std::unique_ptr<db::Database> maindb_;
    std::unique_ptr<db::Database> answersdb_;
    std::unique_ptr<db::Database> picturesdb_;

    QGroupBox* fraapp = nullptr;
    QLabel* lblappname = nullptr;
    ui::FlexGrid* flxapp = nullptr;
    QLabel* lblappvopros = nullptr;
    QLabel* lblappalotvet = nullptr;
    QLabel* lblappsootvet = nullptr;
    QLabel* lblappotvet = nullptr;
    QPushButton* cmdappnext = nullptr;
    QMenu* mnuapp = nullptr;
    QAction* mnuappnewpar = nullptr;
    QAction* mnuappword = nullptr;
    QAction* mnuappprint = nullptr;
    QAction* mnuappexit = nullptr;
};

} // namespace results
