#pragma once

// "РЕЗУЛЬТАТЫ": the attempts the search found, one grid row each, in the chosen order and view.
// From here attempts are deleted with their answers, one is handed to the appeal view, and the
// printout and the spreadsheet copy read what the last fill left.

#include "platform/db/engine.h"
#include "results/frmresul_text.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;

namespace ui
{
class FlexGrid;
}

namespace results
{

class frmresul : public QMainWindow
{
    Q_OBJECT

  public:
    // The first show activates the window once it is on the screen: the databases open and the
    // lists fill before the show returns.
    void setVisible(bool visible) override;
    explicit frmresul(QWidget* parent = nullptr);
    ~frmresul() override;

    // What the printout and the spreadsheet copy read, as the last fill left it: the grid (row 0
    // the headers, rows 1 to resulcount() the attempts), the snapshot of the same attempts and
    // the view whose columns are shown. The snapshot holds the attempts as the database returns them and
    // the list orders them in memory, so a value of the attempt of grid row `row` (1 to
    // resulcount()) is read through attemptValue(), which leaves the snapshot's current row as
    // it was.
    QString cell(int row, int col) const;
    db::Value attemptValue(int row, const QString& field) const;
    int resulcount() const { return resulcount_; }
    db::Recordset* rsresul() const { return rsresul_.get(); }
    const QString& resulsql() const { return resulsql_; }
    ResulView view() const { return view_; }
    QAction* menuItem(const QString& name) const;

    // Opens the databases and fills the list; runs when the window is shown.
    void activate();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void sqlclear();
    void sqlorder();
    void fillflx();
    void whileBusy(const std::function<void()>& work);
    void arrange(bool reorder);
    void showFirstRows(const QString& unordered);
    QString firstRowCell(int row, int col) const;
    void dropFirstRows();
    void resulview();
    int shownWidth(int col, int designWidth) const;
    QString attemptCell(int row, int col) const;
    template <typename Read> auto atAttempt(int row, Read read) const;

    void CmdappbeginClick();
    void cmdresuldelClick();
    void mnufilefindClick();
    void mnufileexitClick();
    void orderClick(QAction* item);
    void viewClick(QAction* item, ResulView view);
    void mnufileprintClick();
    void mnufileexcelClick();

    bool activated_ = false;
    bool busy_ = false;
    bool closeAsked_ = false; // while busy
    QString resulsql_;
    int resulcount_ = 0;
    ResulView view_ = ResulView::Big;
    std::unique_ptr<db::Database> maindb_;
    std::unique_ptr<db::Database> answersdb_;
    std::unique_ptr<db::Recordset> rsresul_;
    std::unique_ptr<const ResulColumns> columns_; // of rsresul_
    std::unique_ptr<const ResulOrder> order_;     // of rsresul_
    std::vector<int> listed_;                     // the position in rsresul_ of each grid row from 1 on
    // While the rest of the list is read: the rows shown first, and the place of each attempt in
    // them by its id.
    static constexpr int firstRowsRead = 256;
    std::unique_ptr<db::Recordset> firstRows_;
    std::unique_ptr<const ResulColumns> firstColumns_;
    QHash<qint32, int> firstAt_;
    // The texts of the grid row read last: the printout and the copy read a row's cells one after
    // the other, and painting does too.
    mutable int textsRow_ = 0;
    mutable std::array<QString, resulColumns> texts_;

    QGroupBox* fraresul = nullptr;
    ui::FlexGrid* flxresul = nullptr;
    QPushButton* Cmdappbegin = nullptr;
    QPushButton* cmdresuldel = nullptr;
    QMenu* mnufile = nullptr;
    QAction* mnufilefind = nullptr;
    QAction* mnufileexcel = nullptr;
    QAction* mnufileprint = nullptr;
    QAction* mnufileexit = nullptr;
    QMenu* mnuview = nullptr;
    QAction* mnuviewsmall = nullptr;
    QAction* mnuviewlarge = nullptr;
    QAction* mnuviewbig = nullptr;
    QMenu* mnuorder = nullptr;
    QAction* mnuordergroup = nullptr;
    QAction* mnuorderfamily = nullptr;
    QAction* mnuorderdate = nullptr;
};

} // namespace results
