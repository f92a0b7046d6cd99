#include "results/frmresul.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "platform/ui/busy.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/placement.h"
#include "results/resulreport.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace results
{

namespace
{

QAction* checkable(QAction* a, bool checked)
{
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

} // namespace

frmresul::frmresul(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmresul"));
    setWindowTitle(QStringLiteral("РЕЗУЛЬТАТЫ"));
    auto* central = new QWidget(this);
    central->setFont(ui::dialogFont());
    setCentralWidget(central);
    fraresul = ui::frame(central, "fraresul", 0, 0, 9495, 6210);
    flxresul = ui::place<ui::FlexGrid>(fraresul, "flxresul", 0, 120, 9495, 5415);
    flxresul->setCols(resulColumns);
    flxresul->setRows(1);
    Cmdappbegin = ui::button(fraresul, "Cmdappbegin", "Апелляция", 120, 5640, 1335, 375);
    cmdresuldel = ui::button(fraresul, "cmdresuldel", "Удалить", 5280, 5640, 1455, 375);

    mnufile = ui::menuTitle(menuBar(), "mnufile", "Результат");
    mnufilefind = ui::menuItem(mnufile, "mnufilefind", "Новый поиск");
    mnufileexcel = ui::menuItem(mnufile, "mnufileexcel", "Копировать в EXCEL");
    mnufileprint = ui::menuItem(mnufile, "mnufileprint", "Печать");
    mnufileexit = ui::menuItem(mnufile, "mnufileexit", "Выход в основное меню");
    mnuview = ui::menuTitle(menuBar(), "mnuview", "Вид");
    mnuviewsmall = checkable(ui::menuItem(mnuview, "mnuviewsmall", "краткий"), false);
    mnuviewlarge = checkable(ui::menuItem(mnuview, "mnuviewlarge", "средний"), false);
    mnuviewbig = checkable(ui::menuItem(mnuview, "mnuviewbig", "полный"), true);
    mnuorder = ui::menuTitle(menuBar(), "mnuorder", "Порядок");
    mnuordergroup = checkable(ui::menuItem(mnuorder, "mnuordergroup", "По группе"), true);
    mnuorderfamily = checkable(ui::menuItem(mnuorder, "mnuorderfamily", "По фамилии"), true);
    mnuorderdate = checkable(ui::menuItem(mnuorder, "mnuorderdate", "По дате"), true);

    core::connectGuarded(Cmdappbegin, &QPushButton::clicked, this, &frmresul::CmdappbeginClick);
    core::connectGuarded(cmdresuldel, &QPushButton::clicked, this, &frmresul::cmdresuldelClick);
    core::connectGuarded(mnufilefind, &QAction::triggered, this, &frmresul::mnufilefindClick);
    core::connectGuarded(mnufileexit, &QAction::triggered, this, &frmresul::mnufileexitClick);
    core::connectGuarded(mnufileexcel, &QAction::triggered, this, &frmresul::mnufileexcelClick);
    core::connectGuarded(mnufileprint, &QAction::triggered, this, &frmresul::mnufileprintClick);
    for (QAction* a : {mnuordergroup, mnuorderfamily, mnuorderdate})
        core::connectGuarded(a, &QAction::triggered, this, [this, a] { orderClick(a); });
    core::connectGuarded(mnuviewsmall, &QAction::triggered, this,
                         [this] { viewClick(mnuviewsmall, ResulView::Small); });
    core::connectGuarded(mnuviewlarge, &QAction::triggered, this,
                         [this] { viewClick(mnuviewlarge, ResulView::Large); });
    core::connectGuarded(mnuviewbig, &QAction::triggered, this, [this] { viewClick(mnuviewbig, ResulView::Big); });
}

// Members go in reverse order of declaration: the snapshot first, then the answers database, then
// the main database the snapshot was opened on. Reordering the fields in the header would change
// that.
frmresul::~frmresul() = default;

QAction* frmresul::menuItem(const QString& name) const
{
    // Searches all descendants by object name and gives null when none matches.
    return findChild<QAction*>(name);
}

QString frmresul::cell(int row, int col) const
{
    return flxresul->textMatrix(row, col);
}

void frmresul::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (!visible || activated_ || !isVisible())
        return;
    activated_ = true;
    // Activated once the show has put the window on the screen, not in its show event, when
    // nothing of it could be painted yet: a long fill paints the window while it reads.
    core::runGuarded([this] { activate(); });
}

void frmresul::closeEvent(QCloseEvent* event)
{
    // The window goes once the work under way is done: it holds the sets the work fills.
    if (busy_) {
        closeAsked_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void frmresul::whileBusy(const std::function<void()>& work)
{
    const QScopedValueRollback<bool> busy(busy_, true);
    struct CloseWhenAsked {
        frmresul* w;
        ~CloseWhenAsked()
        {
            if (std::exchange(w->closeAsked_, false))
                QMetaObject::invokeMethod(
                    w, [w = w] { w->close(); }, Qt::QueuedConnection);
        }
    } closeWhenAsked{this};
    // A snapshot of a million attempts takes seconds: the window goes on painting meanwhile,
    // and what the user clicks or types waits until the work is done.
    const ui::Busy pointer(ui::Busy::Engine::Pausing);
    work();
}

void frmresul::activate()
{
    // The old snapshot is dropped before the database it came from, then both databases are opened
    // afresh. This keeps a repeated call to activate() in order.
    rsresul_.reset();
    maindb_.reset();
    answersdb_.reset();
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    maindb_ = ws.openDatabase(core::globals().dsn);
    answersdb_ = ws.openDatabase(core::globals().dsn1);
    sqlclear();
    sqlorder();
    fillflx();
}

void frmresul::sqlclear()
{
    // Starts again from the bare search query. Without this step each reordering would append a
    // second "order by" to the text left by the last one.
    resulsql_ = core::globals().oprossql;
}

void frmresul::sqlorder()
{
    // Appends to the text, so it must follow sqlclear() exactly once, and the search query itself
    // must not already end in an ordering clause.
    resulsql_ += orderClause(mnuordergroup->isChecked(), mnuorderfamily->isChecked(), mnuorderdate->isChecked());
}

void frmresul::fillflx()
{
    listed_.clear();
    order_.reset();
    columns_.reset();
    rsresul_.reset();
    dropFirstRows();
    flxresul->clear();
    flxresul->setCols(resulColumns);
    flxresul->setRows(1);
    // Captioned before the read: a read that fails leaves the list empty under its captions.
    for (int c = 0; c < resulColumns; ++c)
        flxresul->setTextMatrix(0, c, resulHeaders()[size_t(c)]);
    resulcount_ = 0;
    // The set is read in the database's key order and ordered here: SQLite's sort of whole rows
    // under the collation took most of the time of a large list, and a change of order is then a
    // sort of the keys alone. While the snapshot is read, the grid paints from the first rows
    // alone, never from a set being read.
    const QString unordered = core::globals().oprossql;
    const QString keys = listKeysQuery(unordered);
    whileBusy([this, &unordered, &keys] {
        if (keys.isEmpty()) {
            rsresul_ = maindb_->openRecordset(unordered, db::RecordsetType::Snapshot);
            if (!rsresul_->eof()) {
                rsresul_->moveLast();
                order_ = std::make_unique<const ResulOrder>(*rsresul_);
            }
            return;
        }
        // A million attempts take seconds to read whole, their keys a fraction of it: the keys
        // come first, then the rows the grid shows first, and the list is shown in its order
        // while the rest is read. One moment of the file for all three reads, so the rows are
        // the attempts the keys were read of, in the same places.
        const db::ReadTogether together(*maindb_);
        {
            const auto rs = maindb_->openRecordset(keys, db::RecordsetType::ForwardOnly);
            auto order = std::make_unique<const ResulOrder>(ResulOrder::OfKeys{}, *rs);
            if (order->size() > 0)
                order_ = std::move(order);
        }
        if (!order_)
            return;
        resulcount_ = order_->size();
        listed_ = order_->rows(mnuordergroup->isChecked(), mnuorderfamily->isChecked(), mnuorderdate->isChecked());
        try {
            showFirstRows(unordered);
            rsresul_ = maindb_->openRecordset(unordered, db::RecordsetType::Snapshot);
        } catch (...) {
            // As a read that fails before anything is shown: the captions alone.
            dropFirstRows();
            flxresul->setRows(1);
            listed_.clear();
            order_.reset();
            resulcount_ = 0;
            throw;
        }
        if (!rsresul_->eof()) {
            // Left after its last row, as a walk of every row leaves it.
            rsresul_->moveLast();
            rsresul_->moveNext();
        }
        // One moment of the file gives both reads the same rows; should the engine ever read
        // them apart, the order is made again from the rows themselves.
        if (rsresul_->recordCount() != resulcount_) {
            listed_.clear();
            order_ = rsresul_->eof() && rsresul_->bof() ? nullptr : std::make_unique<const ResulOrder>(*rsresul_);
        }
    });
    dropFirstRows();
    flxresul->setRedraw(false);
    resulcount_ = 0;
    if (order_) {
        resulcount_ = rsresul_->recordCount();
        columns_ = std::make_unique<const ResulColumns>(*rsresul_);
    }
    // The source is given while the grid holds the header row alone, so the rows added next
    // take their texts from it and no empty text is made for each of their cells.
    arrange(listed_.empty());
    if (order_ && flxresul->rows() != resulcount_ + 1)
        flxresul->setRows(resulcount_ + 1);
    flxresul->setRedraw(true);
    resulview();
}

void frmresul::showFirstRows(const QString& unordered)
{
    // The rows a grid of the screen's height can show, read by their ids; what lies below them
    // is not painted before the whole list is read, as the user's scrolling waits till then.
    const int shown = std::min<int>(resulcount_, firstRowsRead);
    std::vector<qint32> ids;
    ids.reserve(size_t(shown));
    for (int i = 0; i < shown; ++i)
        ids.push_back(order_->id(listed_[size_t(i)]));
    firstRows_ = maindb_->openRecordset(listRowsQuery(unordered, ids), db::RecordsetType::Snapshot);
    firstColumns_ = std::make_unique<const ResulColumns>(*firstRows_);
    for (int p = 0; !firstRows_->eof(); firstRows_->moveNext(), ++p)
        firstAt_.insert(firstRows_->value(QStringLiteral("oprosid")).toLong(), p);
    flxresul->setRedraw(false);
    flxresul->setCellSource(1, [this](int row, int col) { return firstRowCell(row, col); });
    flxresul->setRows(resulcount_ + 1);
    flxresul->setRow(0);
    resulview();
    flxresul->setRedraw(true);
    ui::Busy::yield();
}

void frmresul::dropFirstRows()
{
    firstRows_.reset();
    firstColumns_.reset();
    firstAt_.clear();
}

QString frmresul::firstRowCell(int row, int col) const
{
    if (row < 1 || row > std::min<int>(resulcount_, firstRowsRead))
        return {};
    const auto at = firstAt_.constFind(order_->id(listed_[size_t(row - 1)]));
    if (at == firstAt_.cend())
        return {};
    firstRows_->setAbsolutePosition(*at);
    return firstColumns_->cell(*firstRows_, row, col);
}

void frmresul::arrange(bool reorder)
{
    textsRow_ = 0;
    if (order_) {
        if (reorder)
            listed_ = order_->rows(mnuordergroup->isChecked(), mnuorderfamily->isChecked(), mnuorderdate->isChecked());
        // Grid row i shows the attempt listed i-th, its texts made when they are read or shown: a
        // list of a million attempts is shown without writing 13 million cells first.
        flxresul->setCellSource(1, [this](int row, int col) { return attemptCell(row, col); });
    }
    // Until the user picks a row the header row is current, so "Апелляция" and "Удалить" have
    // nothing to act on.
    flxresul->setRow(0);
}

template <typename Read> auto frmresul::atAttempt(int row, Read read) const
{
    if (row < 1 || row > resulcount_)
        throw std::out_of_range("no attempt in that row of the list");
    // The commands walk rsresul themselves: reading an attempt leaves its current row as it was.
    db::Recordset& rs = *rsresul_;
    const int at = rs.absolutePosition();
    const bool atEnd = at < 0 && rs.eof();
    rs.setAbsolutePosition(listed_[size_t(row - 1)]);
    auto value = read(rs);
    if (at >= 0) {
        rs.setAbsolutePosition(at);
    } else if (atEnd) {
        rs.moveLast();
        rs.moveNext();
    } else {
        rs.moveFirst();
        rs.movePrevious();
    }
    return value;
}

QString frmresul::attemptCell(int row, int col) const
{
    if (row != textsRow_) {
        texts_ = atAttempt(row, [&](const db::Recordset& rs) { return columns_->texts(rs, row); });
        textsRow_ = row;
    }
    return texts_[size_t(col)];
}

db::Value frmresul::attemptValue(int row, const QString& field) const
{
    return atAttempt(row, [&](const db::Recordset& rs) { return rs.value(field); });
}

int frmresul::shownWidth(int col, int designWidth) const
{
    // Zero marks a column hidden by the view. Returning early keeps the header measurement below
    // from making it visible.
    if (designWidth == 0)
        return 0;
    // The widths were chosen for narrower letters than Linux has: a shown column grows to its
    // header and to the widest text its cells can hold rather than cut them.
    static const std::array<const char*, resulColumns> widest{
        "", "", "", "", "", "00.00.0000", "00:00:00", "00:00:00", "", "", "100,0", "", ""};
    // An empty sample means the column is sized by its header and design width alone. Column 0
    // takes the largest row number instead, for example "250" for 250 attempts.
    QString sample = QString::fromLatin1(widest[size_t(col)]);
    if (col == 0)
        sample = QString::number(resulcount_);
    return std::max(
        {designWidth, ui::cellWidthFor(*flxresul, resulHeaders()[size_t(col)]), ui::cellWidthFor(*flxresul, sample)});
}

void frmresul::resulview()
{
    const std::array<int, resulColumns> w = viewWidths(view_);
    for (int c = 0; c < resulColumns; ++c)
        flxresul->setColWidth(c, shownWidth(c, w[size_t(c)]));
}

void frmresul::CmdappbeginClick()
{
    // Any failure on the way leaves the window as it was, without a message.
    const int row = flxresul->row();
    // Row 0 is the header, so valid rows are 1 to resulcount_. With an empty list no row passes.
    if (row < 1 || row > resulcount_)
        return;
    const std::optional<qint32> id = idFromCell(flxresul->textMatrix(row, resulIdColumn));
    if (!id)
        return;
    // The id travels to the appeal window through the globals, so it is stored before the switch.
    core::globals().curoprosid = *id;
    core::switchwindow(core::WindowId::frmapp);
}

void frmresul::cmdresuldelClick()
{
    int a = flxresul->row();
    int b = flxresul->rowSel();
    if (a == 0 || b == 0)
        return;
    if (b < a)
        std::swap(a, b);
    if (b > resulcount_)
        return;
    QStringList ids;
    for (int r = a; r <= b; ++r)
        ids << flxresul->textMatrix(r, resulIdColumn);
    const std::optional<DeleteStatements> d = deletionStatements(ids);
    if (!d)
        return;
    AttemptDeletionResult r;
    whileBusy([this, &d, &r] { r = deleteAttempts(*maindb_, *answersdb_, *d); });
    if (r.outcome != AttemptDeletion::Done) {
        // Either nothing was deleted, or the attempts went and their answers' commit failed: the
        // user has to know. The rows stay listed, so "Удалить" on them again finishes the work
        // once the database takes it.
        core::showDatabaseFailure(db::Error(r.failure.number, r.failure.description, r.failure.source));
        return;
    }
    try {
        fillflx();
    } catch (const db::Error&) {
    }
}

void frmresul::mnufilefindClick()
{
    core::switchwindow(core::WindowId::frmfind);
}

void frmresul::mnufileexitClick()
{
    core::switchwindow(core::WindowId::frmmenu);
}

void frmresul::orderClick(QAction*)
{
    // The item's tick was reversed by the menu itself. The attempts the last fill read are put in
    // the new order without reading them again, since on a large list that read takes seconds;
    // once a station has recorded or finished an attempt since, the list is read again, so that
    // the new order shows it.
    sqlclear();
    sqlorder();
    if (!rsresul_ || rsresul_->changedSinceRead()) {
        fillflx();
        return;
    }
    flxresul->setRedraw(false);
    arrange(true);
    flxresul->setRedraw(true);
}

void frmresul::viewClick(QAction* item, ResulView view)
{
    // The menu has already toggled the clicked item, so choosing the current view again would
    // untick it. Setting all three restores exactly one tick, and setChecked() does not emit
    // triggered, so this handler is not entered again.
    for (QAction* a : {mnuviewsmall, mnuviewlarge, mnuviewbig})
        a->setChecked(a == item);
    view_ = view;
    resulview();
}

// A printout or a copy of a million attempts takes a minute: the window goes on painting under
// the busy pointer meanwhile (the rows are read from the snapshot, which painting reads too and
// leaves where it was).
void frmresul::mnufileprintClick()
{
    whileBusy([this] { results::mnufileprintClick(resultListDataOf(*this)); });
}

void frmresul::mnufileexcelClick()
{
    whileBusy([this] { results::mnufileexcelClick(resultListDataOf(*this)); });
}

} // namespace results
