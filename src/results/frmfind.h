#pragma once

// "ОПРОСЫ": the attempt search. The user narrows the recorded attempts by up to seven criteria,
// each a list of values chosen from what the database holds; every change rebuilds the attempt
// query (handed to the result list through oprossql) and shows how many attempts it finds.

#include "platform/db/engine.h"
#include "results/querybuilder.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace results
{

class frmfind : public QMainWindow
{
    Q_OBJECT

  public:
    explicit frmfind(QWidget* parent = nullptr);
    ~frmfind() override;

    // Reopens the main database and counts again on the criteria as they stand; runs when the
    // window is shown.
    void activate();

    // The chosen values of criterion k, in list order.
    QStringList criterion(int k) const;
    const QString& countsql() const { return countsql_; }
    // The criterion whose selection panel is open (or was last).
    int panelCriterion() const { return k_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildCriteriaFrame(QWidget* central);
    void buildSelectionFrame(QWidget* central);

    void sqlclear();
    void sqlnew();
    void comparelst();
    void proverkalst();

    void cmdfindClick(int k);
    void cmdselectaddClick();
    void cmdselectaddallClick();
    void cmdselectremoveClick();
    void cmdselectremoveallClick();
    void cmdselectokClick();
    void cmdselectcancelClick();
    void cmdfindshowClick();
    void mnufindexitClick();

    bool activated_ = false;
    int k_ = 0;
    QString countsql_;
    std::unique_ptr<db::Database> maindb_;

    QGroupBox* frafind = nullptr;
    std::array<QPushButton*, criterionCount> cmdfind{};
    std::array<QLabel*, criterionCount> lblfind{};
    std::array<QListWidget*, criterionCount> lstfind{};
    QLineEdit* txtfindcount = nullptr;
    QPushButton* cmdfindshow = nullptr;

    QGroupBox* fraselect = nullptr;
    std::array<QLabel*, 2> lblselect{};
    std::array<QListWidget*, 2> lstselect{};
    QPushButton* cmdselectadd = nullptr;
    QPushButton* cmdselectaddall = nullptr;
    QPushButton* cmdselectremove = nullptr;
    QPushButton* cmdselectremoveall = nullptr;
    QPushButton* cmdselectok = nullptr;
    QPushButton* cmdselectcancel = nullptr;

    QMenu* mnufind = nullptr;
    QAction* mnufindexit = nullptr;
};

} // namespace results
