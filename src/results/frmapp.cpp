/*
 * Shows one attempt's answers in a grid and, for the current row, the question with its
 * alternatives and right answer. The first show event runs activate, which opens the databases,
 * reads the appeal and fills the grid; a click on the grid then only changes approw_ and calls
 * appvopros to redraw the labels. Grid row i always stands for appanswers_[i - 1], and the report
 * commands depend on that pairing too. maindb_ stays open after loading because each question's
 * key is read when its row is shown, printed or copied.
 */
#include "results/frmapp.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "platform/ui/disabledwhile.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/placement.h"
#include "results/appealreport.h"
#include "results/rightanswer.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace results
{

namespace
{

// Word wrap makes a label's height follow from its width, which fitHeight relies on. Plain text
// keeps a stored "<b>" visible as typed.
QLabel* wrapping(QLabel* l)
{
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// An empty field counts as 0: a missing question number shows as 0 in the grid, and a missing
// answer type falls to the default case in appvopros.
qint32 longOf(const db::Value& v)
{
    return v.isNull() ? 0 : v.toLong();
}

} // namespace

frmapp::frmapp(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmapp"));
    setWindowTitle(QStringLiteral("АПЕЛЛЯЦИЯ"));
    auto* central = new QWidget(this);
    central->setFont(ui::dialogFont());
    setCentralWidget(central);
    // The alternatives list is as wide as the question and starts 600 twips further right, so
    // the frame reaches past the design's 9495 twips to hold it whole instead of cutting its
    // lines at the edge.
    constexpr int frameWidth = 3240 + 6735 + 120;
    // The frame starts 360 twips above the window's top edge, so the header label at 360 inside it
    // lands exactly at the top: -360 + 360 = 0.
    fraapp = ui::frame(central, "fraapp", 0, -360, frameWidth, 6015);
    fraapp->setFlat(true);
    lblappname = wrapping(ui::label(fraapp, "lblappname", "", 120, 360, 9255, 1095));
    lblappname->setFrameStyle(QFrame::Box | QFrame::Plain);
    flxapp = ui::place<ui::FlexGrid>(fraapp, "flxapp", 120, 1440, 2415, 4455);
    flxapp->setSelectionMode(ui::FlexGrid::SelectionMode::ByRow);
    lblappvopros = wrapping(ui::label(fraapp, "lblappvopros", "", 2640, 1440, 6735, 195));
    lblappalotvet = wrapping(ui::label(fraapp, "lblappalotvet", "", 3240, 2760, 2895, 195));
    lblappsootvet = wrapping(ui::label(fraapp, "lblappsootvet", "", 6480, 2760, 2895, 195));
    lblappotvet = wrapping(ui::label(fraapp, "lblappotvet", "", 3240, 5160, 3135, 195));
    cmdappnext = ui::button(fraapp, "cmdappnext", "Другая апелляция", 3240, 5520, 1815, 375);

    mnuapp = ui::menuTitle(menuBar(), "mnuapp", "Апелляция");
    mnuappnewpar = ui::menuItem(mnuapp, "mnuappnewpar", "Новый поиск");
    mnuappword = ui::menuItem(mnuapp, "mnuappword", "Копировать в WORD");
    mnuappprint = ui::menuItem(mnuapp, "mnuappprint", "Печать");
    mnuappexit = ui::menuItem(mnuapp, "mnuappexit", "Выход в основное меню");

    core::connectGuarded(flxapp, &ui::FlexGrid::click, this, &frmapp::flxappClick);
    core::connectGuarded(cmdappnext, &QPushButton::clicked, this, &frmapp::cmdappnextClick);
    core::connectGuarded(mnuappnewpar, &QAction::triggered, this, &frmapp::mnuappnewparClick);
    core::connectGuarded(mnuappexit, &QAction::triggered, this, &frmapp::mnuappexitClick);
    core::connectGuarded(mnuappword, &QAction::triggered, this, &frmapp::mnuappwordClick);
    core::connectGuarded(mnuappprint, &QAction::triggered, this, &frmapp::mnuappprintClick);
}

frmapp::~frmapp() = default;

// Makes the answer cell of the last listed row current after a report. Both indexes are checked
// first, so an empty or unfilled grid is left as it is. approw_ does not change, so the question
// on show stays.
void frmapp::leaveAnswerColumnCurrent()
{
    if (flxapp->cols() > 2)
        flxapp->setCol(2);
    if (appcount() > 0 && flxapp->rows() > appcount())
        flxapp->setRow(appcount());
}

// Finds the action by its object name at any depth below the window; null when there is none.
QAction* frmapp::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

QString frmapp::header() const
{
    return lblappname->text();
}

void frmapp::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (activated_)
        return;
    // Set before the load, so that a show event arriving during it, or a later one after a failed
    // load, does not start it again.
    activated_ = true;
    core::runGuarded([this] { activate(); });
}

void frmapp::activate()
{
    answerletters_ = {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"),
                      QStringLiteral("г"), QStringLiteral("д"), QStringLiteral("е")};
    // Old connections are dropped before new ones are opened. If opening the main database throws,
    // maindb_ stays null and the print and copy commands do nothing.
    maindb_.reset();
    answersdb_.reset();
    picturesdb_.reset();
    const core::Globals& g = core::globals();
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    maindb_ = ws.openDatabase(g.dsn);
    answersdb_ = ws.openDatabase(g.dsn1, false, true);
    picturesdb_ = ws.openDatabase(g.dsn2, false, true);
    fraapp->show();

    const Appeal a = readAppeal(*maindb_, *answersdb_, g.curoprosid);
    lblappname->setText(a.header);
    apptipcon_ = a.apptipcon;
    appanswers_ = a.appanswers;

    flxapp->setRedraw(false);
    flxapp->clear();
    flxapp->setCols(4);
    // One row more than there are answers, for the headings; with no answers just the heading row
    // remains.
    flxapp->setRows(appcount() + 1);
    flxapp->setColWidth(0, 500);
    flxapp->setColWidth(1, 500);
    flxapp->setColWidth(2, 1000);
    flxapp->setTextMatrix(0, 0, QStringLiteral("п/п"));
    flxapp->setTextMatrix(0, 1, QStringLiteral("№"));
    flxapp->setTextMatrix(0, 2, QStringLiteral("Ответ:"));
    flxapp->setTextMatrix(0, 3, QStringLiteral("Статус"));
    for (int i = 1; i <= appcount(); ++i) {
        const AppAnswer& r = appanswers_[size_t(i - 1)];
        flxapp->setTextMatrix(i, 0, QString::number(i));
        flxapp->setTextMatrix(i, 1, QString::number(longOf(r[appcol::numvopr])));
        flxapp->setTextMatrix(i, 2, givenAnswerText(r));
        flxapp->setTextMatrix(i, 3, QString::number(longOf(r[appcol::itog])));
    }
    flxapp->setRedraw(true);
    // The first answer is selected even when the list is empty; appvopros checks the range itself.
    approw_ = 1;
    appvopros();
}

// The label's width must be final before this call, as the height is computed from it. The minimum
// of 195 twips is 13 pixels at 96 dpi and applies to empty labels.
void frmapp::fitHeight(QLabel* label) const
{
    const int minimum = ui::twipsToPixels(195);
    label->resize(label->width(), qMax(minimum, label->heightForWidth(label->width())));
}

void frmapp::appvopros()
{
    if (approw_ < 1 || approw_ > appcount()) {
        // No listed answer: nothing to show, and the window stays usable.
        for (QLabel* l : {lblappvopros, lblappalotvet, lblappsootvet, lblappotvet})
            l->clear();
        lblappalotvet->hide();
        lblappsootvet->hide();
        appvoprosid_ = 0;
        return;
    }
    // Moves the grid's current cell to the row on show, which matters after loading, when no click
    // has chosen it.
    flxapp->setCol(1);
    flxapp->setRow(approw_);
    const AppAnswer& r = appanswers_[size_t(approw_ - 1)];
    const QString vopros = r[appcol::vopros].toText();
    const qint32 tipotvet = longOf(r[appcol::tipotvet]);
    appvoprosid_ = longOf(r[appcol::voprosid]);

    const QuestionKey key = readQuestionKey(*maindb_, appvoprosid_, tipotvet, AnswerOrder::byPosition);
    QString alternatives;
    switch (tipotvet) {
    case 1:
    case 2:
    case 5:
        alternatives = numberedList(key.items);
        // The width is set again each time because a type 4 question shown before may have
        // narrowed this label.
        lblappalotvet->resize(lblappvopros->width(), lblappalotvet->height());
        lblappalotvet->show();
        lblappsootvet->hide();
        break;
    case 3:
        lblappalotvet->hide();
        lblappsootvet->hide();
        break;
    case 4:
        alternatives = numberedList(key.items);
        // Half the question's width less 600 twips leaves room for the second list. At 96 dpi a
        // question 449 pixels wide is 6735 twips, so 3367 - 600 = 2767 twips, or 184 pixels;
        // starting at 216 the list ends at 400, before the second one at 432.
        lblappalotvet->resize(ui::twipsToPixels(ui::pixelsToTwips(lblappvopros->width()) / 2 - 600),
                              lblappalotvet->height());
        lblappalotvet->show();
        lblappsootvet->setText(letteredList(key.rightItems));
        lblappsootvet->show();
        break;
    default:
        // No lists to show: none of the previous question's items may stay in sight.
        lblappalotvet->hide();
        lblappsootvet->hide();
        lblappsootvet->clear();
        break;
    }
    lblappalotvet->setText(alternatives);
    lblappvopros->setText(vopros);
    lblappotvet->setText(rightAnswerCaption + rightAnswerText(key));
    // Heights are fitted after the texts and widths are set, and before the lists are moved, since
    // their top depends on the question's height.
    fitHeight(lblappvopros);
    fitHeight(lblappalotvet);
    fitHeight(lblappsootvet);
    fitHeight(lblappotvet);
    // At 96 dpi a one-line question at y 96 with the minimum height of 13 puts the lists at 96 +
    // 13 + 7 = 116.
    const int top = lblappvopros->y() + lblappvopros->height() + ui::twipsToPixels(100);
    lblappalotvet->move(lblappalotvet->x(), top);
    lblappsootvet->move(lblappsootvet->x(), top);
}

void frmapp::flxappClick()
{
    approw_ = flxapp->row();
    appvopros();
}

void frmapp::cmdappnextClick()
{
    core::switchwindow(core::WindowId::frmresul);
}

void frmapp::mnuappnewparClick()
{
    core::switchwindow(core::WindowId::frmfind);
}

void frmapp::mnuappexitClick()
{
    core::switchwindow(core::WindowId::frmmenu);
}

void frmapp::mnuappprintClick()
{
    if (!maindb_)
        return;
    // The qualified name is needed: inside the class the plain name means this method, which hides
    // the free function.
    results::mnuappprintClick(*maindb_, appealDataOf(*this));
    leaveAnswerColumnCurrent();
}

void frmapp::mnuappwordClick()
{
    if (!maindb_)
        return;
    // Lives until the method returns. The callback below processes events in the middle of the
    // copy, when a click could otherwise start another command or leave the window while its
    // databases are in use.
    const ui::DisabledWhile busy(*this);
    results::mnuappwordClick(*maindb_, picturesdb_.get(), core::globals().pathpicture, appealDataOf(*this),
                             [] { QCoreApplication::processEvents(); });
    leaveAnswerColumnCurrent();
}

} // namespace results
