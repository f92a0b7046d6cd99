#include "access/frmpols.h"

#include "access/users.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "platform/db/engine.h"
#include "platform/ui/fonts.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace useraccess
{

namespace
{

// Each entry carries its database id under Qt::UserRole, where selectedId() reads it back. Signals
// are blocked so that filling cannot set off the click handlers; the new items belong to the list.
void fill(QListWidget* list, const std::vector<users::ListEntry>& entries)
{
    const QSignalBlocker quiet(list);
    for (const users::ListEntry& e : entries) {
        auto* it = new QListWidgetItem(e.text, list);
        it->setData(Qt::UserRole, e.id);
    }
}

// Blocked for the same reason: no row change may reach a click handler while the list is being
// emptied.
void clearList(QListWidget* list)
{
    const QSignalBlocker quiet(list);
    list->clear();
}

// Selecting the first entry from the program: the list's Click follows, as after the user's.
template <class Click> void selectFirst(QListWidget* list, Click click)
{
    {
        // With the signal blocked, the handler runs once, through the call below; otherwise it
        // would run for the row change as well. The list has to hold an entry, and both callers
        // return early when there is none.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(0);
    }
    click();
}

// A control's setting in a state; kept leaves it as the previous state set it. The user panel's
// cell is shown or hidden rather than on or off.
enum Cell : quint8 { off, on, kept };

// The buttons of a side that are on; the others are off.
enum Button : int { noButton = 0, Edit = 1, Add = 2, Save = 4, Cancel = 8, Del = 16, keptButtons = -1 };

struct Look {
    frmpols::State state;
    Cell groupList;
    Cell groupBox;
    int groupButtons;
    Cell userPanel;
    Cell userList;
    Cell userBoxes;
    int userButtons;
};

// Columns: Lstgroup, txtgroup, the group buttons on, the user panel, Lstpols, the four user boxes,
// the user buttons on. A group being typed hides the users' side and leaves it as it was, so that
// a cancel with no group to return to finds it hidden still. Without a group no user can be added.
using enum frmpols::State;
// clang-format off
constexpr std::array<Look, 7> looks{{
    {BrowsingUsers,      on,  off, Edit | Add | Del, on,   on,   off,  Edit | Add | Del},
    {BrowsingEmptyGroup, on,  off, Edit | Add | Del, on,   off,  off,  Add},
    {NoGroups,           on,  off, Add,              kept, off,  off,  noButton},
    {AddingGroup,        off, on,  Save | Cancel,    off,  kept, kept, keptButtons},
    {EditingGroup,       off, on,  Save | Cancel,    off,  kept, kept, keptButtons},
    {AddingUser,         off, off, noButton,         on,   off,  on,   Save | Cancel},
    {EditingUser,        off, off, noButton,         on,   off,  on,   Save | Cancel},
}};
// clang-format on

const Look& lookOf(frmpols::State state)
{
    return *std::find_if(looks.begin(), looks.end(), [state](const Look& l) { return l.state == state; });
}

void setCell(QWidget* w, Cell cell)
{
    if (cell != kept)
        w->setEnabled(cell == on);
}

void setButtons(std::initializer_list<std::pair<QPushButton*, Button>> buttons, int enabled)
{
    if (enabled == keptButtons)
        return;
    for (const auto& [button, bit] : buttons)
        button->setEnabled((enabled & bit) != 0);
}

} // namespace

// Builds the controls and connects them but reads no data; the lists stay empty until activate()
// runs at the first show.
frmpols::frmpols(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmpols"));
    setWindowTitle(QStringLiteral("Пользователи"));
    auto* c = new QWidget(this);
    c->setFont(ui::dialogFont());
    setCentralWidget(c);

    lblgrouplst = ui::label(c, "lblgrouplst", "Группы:", 240, 360, 735, 255);
    Lstgroup = ui::place<QListWidget>(c, "Lstgroup", 0, 720, 2295, 3180);
    cmdgroupedit = ui::button(c, "cmdgroupedit", "Редактировать", 2520, 720, 1335, 375);
    cmdgroupadd = ui::button(c, "cmdgroupadd", "Добавить", 2520, 1200, 1335, 375);
    cmdgroupupdate = ui::button(c, "cmdgroupupdate", "Сохранить", 2520, 1680, 1335, 375);
    cmdgroupcancel = ui::button(c, "cmdgroupcancel", "Отменить", 2520, 2160, 1335, 375);
    cmdgroupdel = ui::button(c, "cmdgroupdel", "Удалить", 2520, 2640, 1335, 375);
    lblgrouptxt = ui::label(c, "lblgrouptxt", "Название группы:", 240, 3960, 1815, 255);
    txtgroup = ui::place<QLineEdit>(c, "txtgroup", 240, 4320, 1935, 285);

    lblpols = ui::label(c, "lblpols", "Пользователи:", 4200, 360, 1935, 255);
    Lstpols = ui::place<QListWidget>(c, "Lstpols", 4200, 720, 3015, 3375);
    cmdpolsedit = ui::button(c, "cmdpolsedit", "Редактировать", 7440, 720, 1335, 375);
    cmdpolsadd = ui::button(c, "cmdpolsadd", "Добавить", 7440, 1200, 1335, 375);
    cmdpolsupdate = ui::button(c, "cmdpolsupdate", "Сохранить", 7440, 1680, 1335, 375);
    cmdpolscancel = ui::button(c, "cmdpolscancel", "Отменить", 7440, 2160, 1335, 375);
    cmdpolsdel = ui::button(c, "cmdpolsdel", "Удалить", 7440, 2640, 1335, 375);
    lblfamily = ui::label(c, "lblfamily", "Фамилия:", 2880, 4320, 1455, 255);
    txtfamily = ui::place<QLineEdit>(c, "txtfamily", 4440, 4320, 2775, 285);
    lblname = ui::label(c, "lblname", "Имя:", 2880, 4680, 1335, 255);
    txtname = ui::place<QLineEdit>(c, "txtname", 4440, 4680, 2775, 285);
    lblotche = ui::label(c, "lblotche", "Отчество:", 2880, 5040, 1335, 255);
    txtotche = ui::place<QLineEdit>(c, "txtotche", 4440, 5040, 2775, 285);
    lblparol = ui::label(c, "lblparol", "Пароль:", 2880, 5400, 1335, 255);
    txtparol = ui::place<QLineEdit>(c, "txtparol", 4440, 5400, 2775, 285);
    // One asterisk per character; the box also refuses to copy its text out.
    txtparol->setEchoMode(QLineEdit::Password);
    txtparol->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    mnupols = ui::menuTitle(menuBar(), "mnupols", "Пользователи");
    mnupolsexit = ui::menuItem(mnupols, "mnupolsexit", "Выход в главное меню");

    using core::connectGuarded;
    // A change of the current row stands for a click, so the arrow keys load a group's users too.
    // Row -1 means that nothing is current and is ignored.
    connectGuarded(Lstgroup, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            LstgroupClick();
    });
    connectGuarded(Lstpols, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            LstpolsClick();
    });
    connectGuarded(cmdgroupadd, &QPushButton::clicked, this, &frmpols::cmdgroupaddClick);
    connectGuarded(cmdgroupedit, &QPushButton::clicked, this, &frmpols::cmdgroupeditClick);
    connectGuarded(cmdgroupupdate, &QPushButton::clicked, this, &frmpols::cmdgroupupdateClick);
    connectGuarded(cmdgroupcancel, &QPushButton::clicked, this, &frmpols::cmdgroupcancelClick);
    connectGuarded(cmdgroupdel, &QPushButton::clicked, this, &frmpols::cmdgroupdelClick);
    connectGuarded(cmdpolsadd, &QPushButton::clicked, this, &frmpols::cmdpolsaddClick);
    connectGuarded(cmdpolsedit, &QPushButton::clicked, this, &frmpols::cmdpolseditClick);
    connectGuarded(cmdpolsupdate, &QPushButton::clicked, this, &frmpols::cmdpolsupdateClick);
    connectGuarded(cmdpolscancel, &QPushButton::clicked, this, &frmpols::cmdpolscancelClick);
    connectGuarded(cmdpolsdel, &QPushButton::clicked, this, &frmpols::cmdpolsdelClick);
    connectGuarded(mnupolsexit, &QAction::triggered, this, &frmpols::mnupolsexitClick);
}

frmpols::~frmpols() = default;

void frmpols::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (activated_)
        return;
    // Set before the call, so neither a show event during activation nor one after a failed
    // activation starts it a second time.
    activated_ = true;
    // This is an event handler and not a connected signal, so it does not pass through
    // connectGuarded and needs the guard itself.
    core::runGuarded([this] { activate(); });
}

void frmpols::activate()
{
    // The order matters: dbconnect() comes before the path is taken from the globals, and groupi()
    // reads through the database opened in between.
    core::dbconnect();
    maindb_ = db::Engine::instance().defaultWorkspace().openDatabase(core::globals().dsn);
    groupi();
}

qint32 frmpols::selectedId(const QListWidget* list)
{
    // The current entry is the selected one; during a click it becomes current a moment before
    // it shows as selected, and the click is handled in that moment.
    const QListWidgetItem* it = list->currentItem();
    // 0 stands for "nothing chosen", and the button handlers return or refuse to go on when they
    // get it.
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void frmpols::setState(State state)
{
    const Look& look = lookOf(state);
    setCell(Lstgroup, look.groupList);
    setCell(txtgroup, look.groupBox);
    setButtons({{cmdgroupedit, Edit},
                {cmdgroupadd, Add},
                {cmdgroupupdate, Save},
                {cmdgroupcancel, Cancel},
                {cmdgroupdel, Del}},
               look.groupButtons);
    if (look.userPanel != kept) {
        for (QWidget* w : userPanel())
            w->setVisible(look.userPanel == on);
    }
    setCell(Lstpols, look.userList);
    for (QLineEdit* box : {txtfamily, txtname, txtotche, txtparol})
        setCell(box, look.userBoxes);
    setButtons(
        {{cmdpolsedit, Edit}, {cmdpolsadd, Add}, {cmdpolsupdate, Save}, {cmdpolscancel, Cancel}, {cmdpolsdel, Del}},
        look.userButtons);
    state_ = state;
}

void frmpols::clearUserBoxes()
{
    for (QLineEdit* box : {txtfamily, txtname, txtotche, txtparol})
        box->clear();
}

void frmpols::groupi()
{
    txtgroup->clear();
    clearList(Lstgroup);
    const std::vector<users::ListEntry> groups = users::readGroups(*maindb_);
    if (groups.empty()) {
        clearList(Lstpols);
        clearUserBoxes();
        setState(State::NoGroups);
        return;
    }
    fill(Lstgroup, groups);
    // The group's click loads its users and sets the browsing state.
    selectFirst(Lstgroup, [this] { LstgroupClick(); });
}

void frmpols::polsovateli()
{
    clearUserBoxes();
    clearList(Lstpols);
    const QListWidgetItem* group = Lstgroup->currentItem();
    txtgroup->setText(group ? group->text() : QString());
    txtgroup->setCursorPosition(0); // a long name shows from its start
    const qint32 groupid = selectedId(Lstgroup);

    const std::vector<users::ListEntry> members = users::readUsers(*maindb_, groupid);
    if (members.empty()) {
        setState(State::BrowsingEmptyGroup);
        return;
    }
    setState(State::BrowsingUsers);
    fill(Lstpols, members);
    selectFirst(Lstpols, [this] { LstpolsClick(); });
}

// The single list of controls on the users' side. Hiding and showing both walk through it, so a
// new control belongs here or it stays visible while a group is being typed.
QList<QWidget*> frmpols::userPanel() const
{
    return {lblpols, Lstpols,  cmdpolsedit, cmdpolsadd, cmdpolsupdate, cmdpolscancel, cmdpolsdel, lblfamily,
            lblname, lblotche, lblparol,    txtfamily,  txtname,       txtotche,      txtparol};
}

void frmpols::LstgroupClick()
{
    polsovateli();
}

// Reads the user afresh from the database by id. If no such user is found, the boxes are emptied
// instead of keeping the previous user's values.
void frmpols::LstpolsClick()
{
    const std::optional<users::UserValues> v = users::readUser(*maindb_, selectedId(Lstpols));
    txtfamily->setText(v ? v->family : QString());
    txtname->setText(v ? v->name : QString());
    txtotche->setText(v ? v->otche : QString());
    txtparol->setText(v ? v->parol : QString());
    for (QLineEdit* box : {txtfamily, txtname, txtotche, txtparol})
        box->setCursorPosition(0);
}

void frmpols::cmdgroupaddClick()
{
    txtgroup->clear();
    setState(State::AddingGroup);
    txtgroup->setFocus();
}

void frmpols::cmdgroupeditClick()
{
    if (selectedId(Lstgroup) == 0)
        return;
    setState(State::EditingGroup);
    txtgroup->setFocus();
}

void frmpols::cmdgroupupdateClick()
{
    const QString typed = txtgroup->text();
    const QString refused = state_ == State::EditingGroup ? users::renameGroup(*maindb_, typed, selectedId(Lstgroup))
                                                          : users::addGroup(*maindb_, typed);
    if (!refused.isEmpty()) {
        ui::prompt().message(refused);
        return;
    }
    groupi();
}

// Nothing is written; the reload shows the stored name again and sets every control.
void frmpols::cmdgroupcancelClick()
{
    groupi();
}

void frmpols::cmdgroupdelClick()
{
    const qint32 groupid = selectedId(Lstgroup);
    if (groupid == 0)
        return;
    // A refusal leaves the lists as they are, with the group still selected; the reload follows a
    // successful deletion only.
    const QString refused = users::deleteGroup(*maindb_, groupid);
    if (!refused.isEmpty()) {
        ui::prompt().message(refused);
        return;
    }
    groupi();
}

void frmpols::cmdpolsaddClick()
{
    if (selectedId(Lstgroup) == 0)
        return;
    clearUserBoxes();
    setState(State::AddingUser);
    txtfamily->setFocus();
}

void frmpols::cmdpolseditClick()
{
    if (selectedId(Lstgroup) == 0 || selectedId(Lstpols) == 0)
        return;
    setState(State::EditingUser);
    txtfamily->setFocus();
}

void frmpols::cmdpolsupdateClick()
{
    const qint32 groupid = selectedId(Lstgroup);
    if (groupid == 0)
        return;
    const users::UserValues typed{txtfamily->text(), txtname->text(), txtotche->text(), txtparol->text()};
    std::optional<qint32> user;
    if (state_ == State::EditingUser) {
        user = selectedId(Lstpols);
        if (*user == 0)
            return;
    }
    const QString refused = users::saveUser(*maindb_, typed, user, groupid);
    if (!refused.isEmpty()) {
        ui::prompt().message(refused);
        return;
    }
    groupi();
}

void frmpols::cmdpolscancelClick()
{
    // The typed text is dropped, because the reload clears the boxes and fills them from the
    // database again.
    groupi();
}

void frmpols::cmdpolsdelClick()
{
    const qint32 user = selectedId(Lstpols);
    if (user == 0)
        return;
    users::deleteUser(*maindb_, user);
    // Deleting locks nothing, so reloading the users is enough, and the current group stays
    // selected.
    polsovateli();
}

void frmpols::mnupolsexitClick()
{
    core::switchwindow(core::WindowId::frmmenu);
}

} // namespace useraccess
