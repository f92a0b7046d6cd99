// The statistics window's shell: its layout, Activate, the attempt selection and its menu.

#include "results/frmstat.h"

#include "core/catalogue.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "platform/ui/busy.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datalist.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/fonts.h"
#include "platform/ui/placement.h"
#include "results/statreport.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <map>

namespace results
{

namespace
{

// Captions of the attempt grids' columns, by field name.
const std::pair<const char*, const char*> attemptCaptions[] = {{"family", "Фамилия"}, {"oprosid", "Код"},
                                                               {"datebegin", "Дата"}, {"timebegin", "Время"},
                                                               {"npravil", "Прав."},  {"nvopr", "Всего"}};

QLabel* viewLabel(QWidget* parent, const char* name, int left, int top, int width)
{
    // The label starts without text and one line high; the callers below give only its place and
    // width.
    QLabel* l = ui::label(parent, name, "", left, top, width, 195);
    // Stored texts, shown as stored: a question about markup keeps its tags.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

frmstat::frmstat(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmstat"));
    setWindowTitle(QStringLiteral("СТАТИСТИКА ТРУДНОСТИ ЗАДАНИЙ"));

    QMenu* mnustat = ui::menuTitle(menuBar(), "mnustat", "Статистика");
    QAction* mnustatprint = ui::menuItem(mnustat, "mnustatprint", "Печать");
    QAction* mnustatexcel = ui::menuItem(mnustat, "mnustatexcel", "Копировать в Excel");
    QAction* mnustatexit = ui::menuItem(mnustat, "mnustatexit", "Выход в основное меню");
    core::connectGuarded(mnustatprint, &QAction::triggered, this, &frmstat::mnustatprintClick);
    core::connectGuarded(mnustatexcel, &QAction::triggered, this, &frmstat::mnustatexcelClick);
    core::connectGuarded(mnustatexit, &QAction::triggered, this, &frmstat::mnustatexitClick);

    auto* central = new QWidget(this);
    central->setFont(ui::dialogFont());
    setCentralWidget(central);
    buildLayout(central);
}

frmstat::~frmstat()
{
    // Runs before the base class deletes the child widgets, so both databases are closed from here
    // first. The data controls were given the database name, not these objects.
    answersdb_.reset();
    maindb_.reset();
}

void frmstat::buildLayout(QWidget* central)
{
    lblstatcaption = ui::label(central, "lblstatcaption", "Тема:", 120, 0, 495, 255);
    // A copy of the font is changed and then set back; the label's own font cannot be edited in
    // place.
    QFont captionFont = lblstatcaption->font();
    captionFont.setFamily(ui::dialogFamily());
    captionFont.setPointSizeF(8.25);
    captionFont.setUnderline(true);
    lblstatcaption->setFont(captionFont);
    lblstattema = ui::label(central, "lblstattema", "", 720, 0, 8655, 255);
    lblstattema->setTextFormat(Qt::PlainText);

    frastatselect = ui::frame(central, "frastatselect", 0, 360, 9495, 5775);
    // The three data controls take no room and are hidden below. They serve only as record
    // sources: one for the group list, one for the attempts on offer and one for the attempts
    // chosen.
    datstatgroup = ui::place<ui::DataControl>(frastatselect, "datstatgroup", 0, 0, 0, 0);
    datstatsource = ui::place<ui::DataControl>(frastatselect, "datstatsource", 0, 0, 0, 0);
    datstatdest = ui::place<ui::DataControl>(frastatselect, "datstatdest", 0, 0, 0, 0);
    dblstatgroup = ui::place<ui::DataList>(frastatselect, "dblstatgroup", 120, 240, 1335, 2205);
    dbgstatsource = ui::place<ui::DataGrid>(frastatselect, "dbgstatsource", 1560, 240, 7815, 2775);
    cmdstatadd = ui::button(frastatselect, "cmdstatadd", "Добавить", 120, 2640, 1095, 375);
    cmdstataddall = ui::button(frastatselect, "cmdstataddall", "Добавить все", 120, 3120, 1335, 375);
    dbgstatdest = ui::place<ui::DataGrid>(frastatselect, "dbgstatdest", 1560, 3120, 7815, 2535);
    cmdstatdel = ui::button(frastatselect, "cmdstatdel", "Удалить", 240, 4080, 1095, 375);
    cmdstatbegin = ui::button(frastatselect, "cmdstatbegin", "Статистика", 240, 5280, 1095, 375);

    // Placed at the same corner as the selection frame and created after it, so Qt stacks it on
    // top. The window switches between choosing and results by showing or hiding this frame.
    frastatres = ui::frame(central, "frastatres", 0, 360, 9495, 6135);
    flxstat = ui::place<ui::FlexGrid>(frastatres, "flxstat", 120, 240, 2775, 5535);
    lblstatvopros = viewLabel(frastatres, "lblstatvopros", 3000, 360, 6495);
    lblstatalotvet = viewLabel(frastatres, "lblstatalotvet", 3000, 1560, 3015);
    lblstatsootvet = viewLabel(frastatres, "lblstatsootvet", 6240, 1560, 3135);
    lblstatotvet = viewLabel(frastatres, "lblstatotvet", 3120, 5160, 3135);
    cmdstatresexit = ui::button(frastatres, "cmdstatresexit", "Другая статистика", 3120, 5400, 1695, 375);
    // It covers the selection frame while shown, so it paints its own background.
    frastatres->setAutoFillBackground(true);
    frastatres->hide();

    // The list shows groupname but its bound value is groupid. activate() and dblstatgroupClick()
    // take the group number from that bound value, so the column set here must stay numeric.
    dblstatgroup->setRowSource(datstatgroup);
    dblstatgroup->setListField(QStringLiteral("groupname"));
    dblstatgroup->setBoundColumn(QStringLiteral("groupid"));
    // Read-only: a row deleted or edited in a grid would change the attempt rows themselves (and
    // orphan their answers) instead of the selection.
    for (ui::DataGrid* g : {dbgstatsource, dbgstatdest})
        g->setReadOnly(true);
    // Each grid follows its own data control, so giving the control a new query and refreshing it
    // is how the code changes what the grid lists.
    dbgstatsource->setDataSource(datstatsource);
    dbgstatdest->setDataSource(datstatdest);
    for (ui::DataControl* d : {datstatgroup, datstatsource, datstatdest})
        d->hide();
    // The result grid is picked from by whole rows, whichever cell is clicked.
    flxstat->setSelectionMode(ui::FlexGrid::SelectionMode::ByRow);

    // Signals are connected last, when all the widgets that the handlers use have been created and
    // bound.
    core::connectGuarded(dblstatgroup, &ui::DataList::click, this, &frmstat::dblstatgroupClick);
    core::connectGuarded(flxstat, &ui::FlexGrid::click, this, &frmstat::flxstatClick);
    core::connectGuarded(cmdstatadd, &QPushButton::clicked, this, &frmstat::cmdstataddClick);
    core::connectGuarded(cmdstataddall, &QPushButton::clicked, this, &frmstat::cmdstataddallClick);
    core::connectGuarded(cmdstatdel, &QPushButton::clicked, this, &frmstat::cmdstatdelClick);
    core::connectGuarded(cmdstatbegin, &QPushButton::clicked, this, &frmstat::cmdstatbeginClick);
    core::connectGuarded(cmdstatresexit, &QPushButton::clicked, this, &frmstat::cmdstatresexitClick);
}

void frmstat::mnustatprintClick()
{
    results::mnustatprintClick(statisticsDataOf(*this));
}

void frmstat::mnustatexcelClick()
{
    results::mnustatexcelClick(statisticsDataOf(*this));
}

QAction* frmstat::menuItem(const QString& name) const
{
    // Looks through all descendants by object name; the result is null if no action has that name.
    return findChild<QAction*>(name);
}

QString frmstat::statcaption() const
{
    return lblstatcaption->text();
}

QString frmstat::stattema() const
{
    return lblstattema->text();
}

void frmstat::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (!visible || activated_ || !isVisible())
        return;
    activated_ = true;
    // Activated once the show has put the window on the screen, not in its show event, when
    // nothing of it could be painted yet: a long fill paints the window while it reads.
    core::runGuarded([this] { activate(); });
}

void frmstat::activate()
{
    const core::Globals& g = core::globals();
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    maindb_ = ws.openDatabase(g.dsn, false, true);
    answersdb_ = ws.openDatabase(g.dsn1, false, true);
    statopros_.clear();
    for (ui::DataControl* d : {datstatgroup, datstatsource, datstatdest}) {
        d->setDatabaseName(g.dsn);
        d->setOptions(db::option::seeChanges);
    }
    statscenid_ = g.curscenarioid;
    // The lists and grids paint from copies of the rows they were given, never from their data
    // controls' connections, so the engine may let the window paint inside a long read.
    const ui::Busy busy(ui::Busy::Engine::Pausing);
    // The name of the test the computation counts, so that the heading and the numbers agree.
    lblstattema->setText(core::catalogue::scenarioName(*maindb_, statscenid_).value_or(QString()));

    datstatgroup->setRecordSource(statGroupsSql(statscenid_));
    datstatgroup->refresh();
    if (dblstatgroup->listCount() > 0) {
        const db::Value first = dblstatgroup->boundValueAt(0);
        dblstatgroup->setBoundText(first.toText());
        statgroupid_ = first.toLong();
        showGroupAttempts();
    } else {
        dbgcaption();
    }
}

void frmstat::showGroupAttempts()
{
    const ui::Busy busy(ui::Busy::Engine::Pausing);
    datstatsource->setRecordSource(statSourceSql(statscenid_, statgroupid_));
    datstatsource->refresh();
    dbgcaption();
}

void frmstat::dblstatgroupClick()
{
    const db::Value bound = dblstatgroup->boundValue();
    // Without a selected group the current attempts stay listed and statgroupid_ keeps its value.
    if (bound.isNull())
        return;
    statgroupid_ = bound.toLong();
    showGroupAttempts();
}

void frmstat::cmdstataddClick()
{
    if (dbgstatsource->isEmpty())
        return;
    // The lower grid is queried again only when add() returns true, so a click that changes
    // nothing costs no query.
    if (statopros_.add(dbgstatsource->value(QStringLiteral("oprosid")).toLong()))
        statdest();
}

void frmstat::cmdstataddallClick()
{
    if (dbgstatsource->isEmpty())
        return;
    const ui::Busy busy;
    const int column = dbgstatsource->fieldColumn(QStringLiteral("oprosid"));
    for (int r = 0; r < dbgstatsource->rows(); ++r)
        statopros_.add(dbgstatsource->cellValue(r, column).toLong());
    // Read from the cells, so the source's current row stays where the user left it.
    statdest();
}

void frmstat::cmdstatdelClick()
{
    if (dbgstatdest->isEmpty())
        return;
    // Takes the attempt out of the selection list only; its stored row is not deleted and it can
    // be added again from the upper grid.
    statopros_.remove(dbgstatdest->value(QStringLiteral("oprosid")).toLong());
    statdest();
}

void frmstat::statdest()
{
    const ui::Busy busy(ui::Busy::Engine::Pausing);
    datstatdest->setRecordSource(statDestSql(statopros_.ids()));
    datstatdest->refresh();
    dbgcaptiondest();
}

namespace
{

// A grid without a record set has no columns to caption; it is left as it is.
void captionAttemptGrid(ui::DataGrid* grid)
{
    // Captions are matched by field name and not by position, so the column order of the query may
    // change freely. The names are plain Latin text, while the captions are Cyrillic and must be
    // decoded as UTF-8.
    for (const auto& [field, caption] : attemptCaptions)
        grid->setFieldCaption(QString::fromLatin1(field), QString::fromUtf8(caption));
}

} // namespace

void frmstat::dbgcaption()
{
    captionAttemptGrid(dbgstatsource);
}

void frmstat::dbgcaptiondest()
{
    captionAttemptGrid(dbgstatdest);
}

void frmstat::mnustatexitClick()
{
    // Only asks for the switch: the databases, the selection and activated_ are left as they are.
    core::switchwindow(core::WindowId::frmmenu);
}

} // namespace results
