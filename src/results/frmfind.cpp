/*
 * Builds the attempt search window and drives its two frames, which cover the same rectangle and
 * are shown in turn. The criteria frame keeps one list of chosen values per criterion; its buttons
 * open the selection frame, where values move between an available list and a chosen one. OK
 * copies the chosen list back to its criterion, and both OK and cancel end in sqlnew, which reads
 * the criterion lists, builds the statements and shows the count. The list widgets themselves hold
 * the criteria, and k_ tells which of them the open panel belongs to.
 */
#include "results/frmfind.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "platform/ui/fonts.h"
#include "platform/ui/placement.h"

#include <QAction>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace results
{

namespace
{

// Sizes and places here are in twips, 1440 to the inch. Both frames take this one size, when built
// and again in activate.
constexpr int frameWidth = 9495;
constexpr int frameHeight = 6255;

struct Place {
    int left, top, width, height;
};

// Index k means the same criterion in the three place tables, in criteria() and in the widget
// arrays, so an entry moved in one must move in all. For k = 2 the button stands at 120, 1920, its
// caption beside it at 720, 2040 and its list below at 120, 2400.
constexpr std::array<Place, criterionCount> buttonPlaces{{{120, 240, 495, 375},
                                                          {3720, 240, 495, 375},
                                                          {120, 1920, 495, 375},
                                                          {3720, 1800, 495, 375},
                                                          {120, 3240, 495, 375},
                                                          {1920, 3240, 495, 375},
                                                          {3720, 3240, 495, 375}}};
// Only left and top are used for captions, so the zero widths and heights have no effect.
constexpr std::array<Place, criterionCount> labelPlaces{{{720, 360, 0, 0},
                                                         {4320, 360, 0, 0},
                                                         {720, 2040, 0, 0},
                                                         {4320, 1920, 0, 0},
                                                         {720, 3360, 0, 0},
                                                         {2520, 3360, 0, 0},
                                                         {4320, 3360, 0, 0}}};
constexpr std::array<Place, criterionCount> listPlaces{{{120, 720, 3255, 1035},
                                                        {3720, 720, 5655, 1035},
                                                        {120, 2400, 1815, 645},
                                                        {3720, 2280, 3135, 840},
                                                        {120, 3720, 1575, 645},
                                                        {1920, 3720, 1695, 645},
                                                        {3720, 3720, 3135, 645}}};

// The picture of the criterion buttons: a pair of binoculars, 16 by 16.
QIcon binoculars()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(40, 40, 40));
    // The half-pixel offsets centre the one-pixel pen on whole pixels, which keeps the straight
    // edges sharp under antialiasing.
    g.drawRect(QRectF(3.5, 2.5, 3, 6));
    g.drawRect(QRectF(9.5, 2.5, 3, 6));
    g.drawRect(QRectF(6.5, 5.5, 3, 2));
    g.setBrush(QColor(90, 140, 200));
    // The lenses come last because they overlap the lower ends of the barrels.
    g.drawEllipse(QRectF(0.5, 7.5, 7, 7));
    g.drawEllipse(QRectF(8.5, 7.5, 7, 7));
    return QIcon(p);
}

// The texts are copied out, so a caller may clear the list afterwards and still use the result.
QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

frmfind::frmfind(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmfind"));
    setWindowTitle(QStringLiteral("ОПРОСЫ"));
    auto* central = new QWidget(this);
    central->setFont(ui::dialogFont());
    setCentralWidget(central);
    buildCriteriaFrame(central);
    buildSelectionFrame(central);

    mnufind = ui::menuTitle(menuBar(), "mnufind", "Поиск");
    mnufindexit = ui::menuItem(mnufind, "mnufindexit", "Выход в основное меню");

    // The lambda takes k by value, since the loop variable is gone by the time a button is
    // clicked.
    for (int k = 0; k < criterionCount; ++k)
        core::connectGuarded(cmdfind[size_t(k)], &QPushButton::clicked, this, [this, k] { cmdfindClick(k); });
    core::connectGuarded(cmdselectadd, &QPushButton::clicked, this, &frmfind::cmdselectaddClick);
    core::connectGuarded(cmdselectaddall, &QPushButton::clicked, this, &frmfind::cmdselectaddallClick);
    core::connectGuarded(cmdselectremove, &QPushButton::clicked, this, &frmfind::cmdselectremoveClick);
    core::connectGuarded(cmdselectremoveall, &QPushButton::clicked, this, &frmfind::cmdselectremoveallClick);
    core::connectGuarded(cmdselectok, &QPushButton::clicked, this, &frmfind::cmdselectokClick);
    core::connectGuarded(cmdselectcancel, &QPushButton::clicked, this, &frmfind::cmdselectcancelClick);
    core::connectGuarded(cmdfindshow, &QPushButton::clicked, this, &frmfind::cmdfindshowClick);
    core::connectGuarded(mnufindexit, &QAction::triggered, this, &frmfind::mnufindexitClick);
}

frmfind::~frmfind() = default;

void frmfind::buildCriteriaFrame(QWidget* central)
{
    frafind = ui::frame(central, "frafind", 0, 0, frameWidth, frameHeight);
    const QIcon icon = binoculars();
    for (int k = 0; k < criterionCount; ++k) {
        const size_t i = size_t(k);
        const Place& b = buttonPlaces[i];
        cmdfind[i] = ui::place<QPushButton>(frafind, ui::indexedName("cmdfind", k), b.left, b.top, b.width, b.height);
        cmdfind[i]->setIcon(icon);
        cmdfind[i]->setIconSize(QSize(16, 16));
        const Place& l = labelPlaces[i];
        lblfind[i] = ui::caption(frafind, ui::indexedName("lblfind", k), criteria()[i].label, l.left, l.top);
        const Place& s = listPlaces[i];
        lstfind[i] = ui::place<QListWidget>(frafind, ui::indexedName("lstfind", k), s.left, s.top, s.width, s.height);
        // The selection in these lists is not read anywhere here: a criterion is the whole content
        // of its list, not the highlighted row.
        lstfind[i]->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    txtfindcount = ui::place<QLineEdit>(frafind, "txtfindcount", 120, 5280, 3255, 285);
    txtfindcount->setEnabled(false);
    cmdfindshow = ui::button(frafind, "cmdfindshow", "Показать", 120, 5760, 3255, 375);
}

void frmfind::buildSelectionFrame(QWidget* central)
{
    fraselect = ui::frame(central, "fraselect", 0, 0, frameWidth, frameHeight);
    // Both captions stay empty until cmdfindClick sets the texts of the criterion being chosen.
    lblselect[0] = ui::label(fraselect, "lblselect_0", "", 120, 240, 2175, 255);
    lstselect[0] = ui::place<QListWidget>(fraselect, "lstselect_0", 120, 480, 9255, 2595);
    lblselect[1] = ui::label(fraselect, "lblselect_1", "", 1800, 3240, 2175, 255);
    lstselect[1] = ui::place<QListWidget>(fraselect, "lstselect_1", 1800, 3480, 7575, 2595);
    // Several rows can be marked at once, and the add and remove handlers move all marked rows in
    // one pass.
    for (QListWidget* l : lstselect)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdselectadd = ui::button(fraselect, "cmdselectadd", ">", 600, 3120, 615, 375);
    cmdselectaddall = ui::button(fraselect, "cmdselectaddall", ">>", 600, 3600, 615, 375);
    cmdselectremove = ui::button(fraselect, "cmdselectremove", "<", 600, 4200, 615, 375);
    cmdselectremoveall = ui::button(fraselect, "cmdselectremoveall", "<<", 600, 4680, 615, 375);
    cmdselectok = ui::button(fraselect, "cmdselectok", "OK", 240, 5160, 1335, 375);
    cmdselectcancel = ui::button(fraselect, "cmdselectcancel", "Отменить", 240, 5640, 1335, 375);
    // This frame lies over the criteria frame, so it has to start hidden.
    fraselect->hide();
}

void frmfind::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event at every showing, but only the first one activates the window. The
    // flag is set before activate runs, so a failed activation is not repeated by a later show
    // event.
    if (activated_)
        return;
    activated_ = true;
    core::runGuarded([this] { activate(); });
}

void frmfind::activate()
{
    core::dbconnect();
    // The database of an earlier activation is closed before it is opened again.
    maindb_.reset();
    maindb_ = db::Engine::instance().defaultWorkspace().openDatabase(core::globals().dsn);
    frafind->setGeometry(ui::fromTwips(0, 0, frameWidth, frameHeight));
    fraselect->setGeometry(ui::fromTwips(0, 0, frameWidth, frameHeight));
    frafind->show();
    fraselect->hide();
    sqlnew();
}

// An index out of range gives an empty list, the same result as a criterion with nothing chosen.
QStringList frmfind::criterion(int k) const
{
    if (k < 0 || k >= criterionCount)
        return {};
    return texts(lstfind[size_t(k)]);
}

// Puts both statements back to their base form, without criteria. The attempt query lives in the
// globals, where other windows can read it.
void frmfind::sqlclear()
{
    countsql_ = countBase();
    core::globals().oprossql = oprosBase();
}

// Rebuilds both statements from all the criterion lists, then runs only the counting one. Without
// an open database the statements are still renewed, but the shown count stays as it was.
void frmfind::sqlnew()
{
    sqlclear();
    CriterionLists lists;
    for (int k = 0; k < criterionCount; ++k)
        lists[size_t(k)] = criterion(k);
    const SearchTexts t = buildSearch(lists);
    countsql_ = t.countsql;
    core::globals().oprossql = t.oprossql;
    if (!maindb_)
        return;
    auto rs = maindb_->openRecordset(countsql_, db::RecordsetType::Snapshot);
    rs->moveFirst();
    // The count is read by column name, so the counting statement must keep the alias oproskol.
    txtfindcount->setText(QStringLiteral("Найдено ") + QString::number(rs->value(QStringLiteral("oproskol")).toLong()) +
                          QStringLiteral(" опросов."));
    rs->close();
}

// Rebuilds the available list from what removeChosen leaves of it, so a value already chosen is
// not offered a second time. The chosen list must be filled before this runs.
void frmfind::comparelst()
{
    QStringList available = texts(lstselect[0]);
    removeChosen(available, texts(lstselect[1]));
    lstselect[0]->clear();
    lstselect[0]->addItems(available);
}

// The buttons follow whether a list has rows, not whether any are marked; adding or removing with
// no row marked simply moves nothing. Every handler that moves rows calls this last.
void frmfind::proverkalst()
{
    const bool any = lstselect[0]->count() > 0;
    const bool chosen = lstselect[1]->count() > 0;
    cmdselectadd->setEnabled(any);
    cmdselectaddall->setEnabled(any);
    cmdselectremove->setEnabled(chosen);
    cmdselectremoveall->setEnabled(chosen);
}

void frmfind::cmdfindClick(int k)
{
    if (k < 0 || k >= criterionCount)
        return;
    frafind->hide();
    fraselect->show();
    // Remembered for cmdselectokClick, which writes the chosen values back to this criterion's
    // list.
    k_ = k;
    // The values chosen for criteria 0 and 2 go into the query whichever criterion is opened, so
    // the offered values are read afresh at each click.
    auto rs = maindb_->openRecordset(sourceQuery(k, criterion(0), criterion(2)), db::RecordsetType::Snapshot);
    lblselect[0]->setText(criteria()[size_t(k)].availableLabel);
    lblselect[1]->setText(criteria()[size_t(k)].chosenLabel);
    lstselect[0]->clear();
    // An empty value is not offered: it would match nothing, and an empty text is no date or
    // time for the engine to compare.
    for (; !rs->eof(); rs->moveNext()) {
        const db::Value v = rs->value(0);
        if (!v.isNull())
            lstselect[0]->addItem(v.toText());
    }
    rs->close();
    lstselect[1]->clear();
    // Starts from the values chosen earlier, so the panel edits the criterion instead of beginning
    // anew. comparelst needs them here, and proverkalst needs both lists final.
    lstselect[1]->addItems(criterion(k));
    comparelst();
    proverkalst();
}

void frmfind::cmdselectaddClick()
{
    // Goes from the bottom up because taking a row shifts those below it. With rows 1 and 3
    // marked, row 3 goes first and row 1 keeps its index; the chosen list receives 3, then 1.
    for (int i = lstselect[0]->count() - 1; i >= 0; --i) {
        if (lstselect[0]->item(i)->isSelected()) {
            lstselect[1]->addItem(lstselect[0]->item(i)->text());
            // takeItem hands the item over to the caller, so it must be deleted here.
            delete lstselect[0]->takeItem(i);
        }
    }
    proverkalst();
}

// Moves the whole list in its shown order, unlike the bottom-up pass for marked rows.
void frmfind::cmdselectaddallClick()
{
    lstselect[1]->addItems(texts(lstselect[0]));
    lstselect[0]->clear();
    proverkalst();
}

// Mirrors cmdselectaddClick. Returned values are appended at the end of the available list, not
// put back at their former place.
void frmfind::cmdselectremoveClick()
{
    for (int i = lstselect[1]->count() - 1; i >= 0; --i) {
        if (lstselect[1]->item(i)->isSelected()) {
            lstselect[0]->addItem(lstselect[1]->item(i)->text());
            delete lstselect[1]->takeItem(i);
        }
    }
    proverkalst();
}

void frmfind::cmdselectremoveallClick()
{
    lstselect[0]->addItems(texts(lstselect[1]));
    lstselect[1]->clear();
    proverkalst();
}

void frmfind::cmdselectokClick()
{
    QListWidget* target = lstfind[size_t(k_)];
    target->clear();
    // Copying bottom up reverses the order: chosen A, B, C is stored as C, B, A. Rows marked
    // together and added to an empty chosen list arrived reversed, so for them this restores the
    // order in which they were offered.
    for (int i = lstselect[1]->count() - 1; i >= 0; --i)
        target->addItem(lstselect[1]->item(i)->text());
    // The panel closes even when the count fails, so the criteria stay in reach.
    frafind->show();
    fraselect->hide();
    // Must follow the refill above, because sqlnew reads the criteria from these lists.
    sqlnew();
}

// The criterion's list has not been touched while the panel was open, so dropping the changes
// takes no undo; the panel lists are refilled at the next opening.
void frmfind::cmdselectcancelClick()
{
    frafind->show();
    fraselect->hide();
    sqlnew();
}

// Nothing needs passing on: sqlnew has already left the current attempt query in the globals.
void frmfind::cmdfindshowClick()
{
    core::switchwindow(core::WindowId::frmresul);
}

void frmfind::mnufindexitClick()
{
    core::switchwindow(core::WindowId::frmmenu);
}

} // namespace results
