#include "access/frmprava.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "platform/db/engine.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datalist.h"
#include "platform/ui/fonts.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace useraccess
{

namespace
{

// Changes only the WindowText role in a copy of the label's palette, so its other colours stay as
// they were.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The buttons that are on; the others are off.
enum Button : int { noButton = 0, Edit = 1, Save = 2, Cancel = 4, Open = 8, Close = 16 };

struct Look {
    frmprava::State state;
    bool groupList;
    bool boxes; // the four date and time boxes
    int buttons;
};

// Without a group the list stays on, empty, and no command has a row to act on.
using enum frmprava::State;
constexpr std::array<Look, 3> looks{{
    {Showing, true, false, Edit | Open | Close},
    {Editing, false, true, Save | Cancel},
    {NoGroups, true, false, noButton},
}};

const Look& lookOf(frmprava::State state)
{
    return *std::find_if(looks.begin(), looks.end(), [state](const Look& l) { return l.state == state; });
}

} // namespace

// Only builds the widgets and connects them. No query runs here; the database is first touched
// from showEvent.
frmprava::frmprava(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmprava"));
    setWindowTitle(QStringLiteral("Разрешения на тесты"));
    auto* c = new QWidget(this);
    c->setFont(ui::dialogFont());
    setCentralWidget(c);

    fraprava = ui::frame(c, "fraprava", 0, 0, 9375, 6015);
    QWidget* f = fraprava;
    lblpravascen = ui::label(f, "lblpravascen", "Название сценария:", 120, 360, 1575, 255);
    txtpravascen = ui::place<QLineEdit>(f, "txtpravascen", 1800, 240, 7455, 285);
    // It names the current test; typing into it would change nothing.
    txtpravascen->setReadOnly(true);
    dblprava = ui::place<ui::DataList>(f, "dblprava", 120, 720, 3135, 4350);
    lblpravaind = ui::label(f, "lblpravaind", "", 3600, 720, 1575, 255);
    lblpravadate1 = ui::label(f, "lblpravadate1", "Дата:", 3600, 1080, 735, 255);
    lblpravatime1 = ui::label(f, "lblpravatime1", "Время:", 4920, 1080, 615, 255);
    lblpravas = ui::label(f, "lblpravas", "с", 3360, 1440, 135, 255);
    lblpravas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mebpravadate1 = ui::place<QLineEdit>(f, "mebpravadate1", 3600, 1320, 1095, 285);
    mebpravatime1 = ui::place<QLineEdit>(f, "mebpravatime1", 4920, 1320, 1095, 285);
    lblpravadate2 = ui::label(f, "lblpravadate2", "Дата:", 3600, 1680, 615, 255);
    lblpravatime2 = ui::label(f, "lblpravatime2", "Время:", 4920, 1680, 615, 255);
    lblpravapo = ui::label(f, "lblpravapo", "по", 3240, 2040, 255, 255);
    lblpravapo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mebpravadate2 = ui::place<QLineEdit>(f, "mebpravadate2", 3600, 1920, 1095, 285);
    mebpravatime2 = ui::place<QLineEdit>(f, "mebpravatime2", 4920, 1920, 1095, 285);
    cmdpravaedit = ui::button(f, "cmdpravaedit", "Редактировать", 3600, 2400, 1455, 375);
    cmdpravaupdate = ui::button(f, "cmdpravaupdate", "Сохранить", 3600, 2880, 1455, 375);
    cmdpravacancel = ui::button(f, "cmdpravacancel", "Отменить", 3600, 3360, 1455, 375);
    cmdpravaopen = ui::button(f, "cmdpravaopen", "Разрешить немедленно", 3600, 3960, 1455, 495);
    cmdpravaclose = ui::button(f, "cmdpravaclose", "Запретить немедленно", 3600, 4560, 1455, 495);
    ui::growToText(cmdpravaopen);
    ui::growToText(cmdpravaclose);
    // The two data sources only feed the list and read the shown row; their move bars would let
    // the user step through rows the window does not show.
    datdate = ui::place<ui::DataControl>(f, "datdate", 5280, 3360, 2655, 375);
    datprava = ui::place<ui::DataControl>(f, "datprava", 5280, 3960, 2655, 375);
    datdate->setVisible(false);
    datprava->setVisible(false);

    mnuprava = ui::menuTitle(menuBar(), "mnuprava", "Разрешения");
    mnupravaexit = ui::menuItem(mnuprava, "mnupravaexit", "Выход в основное меню");

    using core::connectGuarded;
    connectGuarded(dblprava, &ui::DataList::click, this, &frmprava::dblpravaClick);
    connectGuarded(cmdpravaedit, &QPushButton::clicked, this, &frmprava::cmdpravaeditClick);
    connectGuarded(cmdpravaupdate, &QPushButton::clicked, this, &frmprava::cmdpravaupdateClick);
    connectGuarded(cmdpravacancel, &QPushButton::clicked, this, &frmprava::cmdpravacancelClick);
    connectGuarded(cmdpravaopen, &QPushButton::clicked, this, &frmprava::cmdpravaopenClick);
    connectGuarded(cmdpravaclose, &QPushButton::clicked, this, &frmprava::cmdpravacloseClick);
    connectGuarded(mnupravaexit, &QAction::triggered, this, &frmprava::mnupravaexitClick);
}

// Defined here and not in the header, because destroying the unique_ptr needs the complete
// db::Database, which the header only declares.
frmprava::~frmprava() = default;

void frmprava::showEvent(QShowEvent* event)
{
    // Qt can deliver more than one show event to the same window, for instance when it is hidden
    // and shown again, so the flag lets activation run only once. It is set before the call, so an
    // activation that fails is not repeated by a later show.
    QMainWindow::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    core::runGuarded([this] { activate(); });
}

void frmprava::activate()
{
    core::Globals& g = core::globals();
    maindb_ = db::Engine::instance().defaultWorkspace().openDatabase(g.dsn);
    g.quote = QStringLiteral("'");
    txtpravascen->setText(g.curscenario);
    txtpravascen->setCursorPosition(0); // a long name shows from its start
    setState(State::Showing);
    for (ui::DataControl* dat : {datprava, datdate}) {
        dat->setDatabaseName(g.dsn);
        dat->setOptions(db::option::seeChanges);
    }
    datprava->setRecordSource(prava::groupsSql());
    dblprava->setRowSource(datprava);
    dblprava->setListField(QStringLiteral("groupname"));
    dblprava->setBoundColumn(QStringLiteral("groupid"));
    datprava->refresh();
    if (dblprava->listCount() == 0) {
        // Without a group there is no row to show or write: the commands have nothing to act on.
        setState(State::NoGroups);
        showNothing();
        return;
    }
    dblprava->setBoundText(dblprava->boundValueAt(0).toText());
    pravashow();
}

qint32 frmprava::selectedGroup() const
{
    // The bound value is the groupid of the chosen line. A null value becomes 0, which the callers
    // test before they build any statement.
    const db::Value v = dblprava->boundValue();
    return v.isNull() ? 0 : v.toLong();
}

void frmprava::showNothing()
{
    // Clears the kept interval together with the boxes and the label, so nothing of an earlier
    // group stays on screen.
    shown_ = {};
    for (QLineEdit* box : {mebpravadate1, mebpravatime1, mebpravadate2, mebpravatime2})
        box->clear();
    lblpravaind->clear();
}

void frmprava::pravashow()
{
    const qint32 g = selectedGroup();
    if (g == 0) {
        showNothing();
        return;
    }
    // The row is identified by the test and the group together; changing either one means another
    // row.
    const qint32 t = core::globals().curscenarioid;
    datdate->setRecordSource(prava::accessRowSql(t, g));
    datdate->refresh();
    // A pair without a row gets one whose two moments are equal, so it starts closed. The later
    // commands only run updates, which need this row to exist. The second refresh is needed
    // because the result was read before the insert. Note that insertClosedSql takes the group
    // first and the test second, unlike the other statements.
    if (datdate->recordset().eof()) {
        maindb_->execute(prava::insertClosedSql(g, t, core::globals().quote), db::option::seeChanges);
        datdate->refresh();
    }
    db::Recordset& rs = datdate->recordset();
    rs.moveFirst();
    // An empty column becomes an invalid moment, which leaves its two boxes blank and makes the
    // interval count as closed.
    shown_ = prava::fromRow(rs.value(QStringLiteral("date1")), rs.value(QStringLiteral("date2")));
    mebpravadate1->setText(prava::dayText(shown_.date1));
    mebpravatime1->setText(prava::timeText(shown_.date1));
    mebpravadate2->setText(prava::dayText(shown_.date2));
    mebpravatime2->setText(prava::timeText(shown_.date2));

    // The label is worked out once per call and does not follow the clock; it stays as it is until
    // the row is shown again.
    if (prava::isOpenAt(shown_, core::opendbnow())) {
        lblpravaind->setText(prava::openText);
        setTextColour(lblpravaind, QColor(0, 255, 0));
    } else {
        lblpravaind->setText(prava::closedText);
        setTextColour(lblpravaind, QColor(255, 0, 0));
    }
}

void frmprava::setState(State state)
{
    const Look& look = lookOf(state);
    dblprava->setEnabled(look.groupList);
    for (QLineEdit* box : {mebpravadate1, mebpravatime1, mebpravadate2, mebpravatime2})
        box->setEnabled(look.boxes);
    const std::initializer_list<std::pair<QPushButton*, Button>> buttons{{cmdpravaedit, Edit},
                                                                         {cmdpravaupdate, Save},
                                                                         {cmdpravacancel, Cancel},
                                                                         {cmdpravaopen, Open},
                                                                         {cmdpravaclose, Close}};
    for (const auto& [button, bit] : buttons)
        button->setEnabled((look.buttons & bit) != 0);
}

void frmprava::dblpravaClick()
{
    pravashow();
}

// Shared by the two immediate commands, which differ only in the statement builder they pass. The
// builder must take the test before the group; both are qint32, so the compiler would not notice a
// swap.
void frmprava::storeNow(QString (*statement)(qint32 scenarioid, qint32 groupid, const QString& quote))
{
    const qint32 g = selectedGroup();
    if (g == 0)
        return;
    maindb_->execute(statement(core::globals().curscenarioid, g, core::globals().quote), db::option::seeChanges);
    // Reading the row back makes the boxes and the label show what the database now holds.
    pravashow();
}

void frmprava::cmdpravacloseClick()
{
    // Both moments become closedMoment, and an interval of no length contains no present moment.
    storeNow(&prava::closeNowSql);
}

void frmprava::cmdpravaopenClick()
{
    storeNow(&prava::openNowSql);
}

void frmprava::cmdpravaeditClick()
{
    if (selectedGroup() == 0)
        return;
    setState(State::Editing);
    mebpravadate1->setFocus();
}

void frmprava::cmdpravacancelClick()
{
    setState(State::Showing);
    pravashow();
}

void frmprava::cmdpravaupdateClick()
{
    const qint32 g = selectedGroup();
    if (g == 0)
        return;
    const prava::TypedMoment opening = prava::typedMoment(mebpravadate1->text(), mebpravatime1->text());
    const prava::TypedMoment closing = prava::typedMoment(mebpravadate2->text(), mebpravatime2->text());
    for (const prava::TypedMoment& m : {opening, closing}) {
        if (!m.text) {
            ui::prompt().message(m.problem);
            return;
        }
    }
    maindb_->execute(
        prava::saveSql(*opening.text, *closing.text, core::globals().curscenarioid, g, core::globals().quote),
        db::option::seeChanges);
    setState(State::Showing);
    pravashow();
}

void frmprava::mnupravaexitClick()
{
    core::switchwindow(core::WindowId::frmmenu);
}

} // namespace useraccess
