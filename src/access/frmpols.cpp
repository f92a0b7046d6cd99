/*
 * Runs the window in which groups and their users are listed, added, renamed and deleted. Data
 * flows one way: the first show opens the database, groupi() loads the groups and selects the
 * first, which loads its users through polsovateli(), which selects the first user and fills the
 * boxes. An add or edit button locks the lists and records a mode that the matching save button
 * reads. A successful save, or a cancel, returns through groupi(), which reloads and unlocks
 * everything. maindb_ has to be open before any of this runs.
 */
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

// The flags follow the buttons from top to bottom. Two patterns recur: edit, add and delete while
// browsing, save and cancel while typing.
void frmpols::setGroupButtons(bool edit, bool add, bool update, bool cancel, bool del)
{
    cmdgroupedit->setEnabled(edit);
    cmdgroupadd->setEnabled(add);
    cmdgroupupdate->setEnabled(update);
    cmdgroupcancel->setEnabled(cancel);
    cmdgroupdel->setEnabled(del);
}

void frmpols::setUserButtons(bool edit, bool add, bool update, bool cancel, bool del)
{
    cmdpolsedit->setEnabled(edit);
    cmdpolsadd->setEnabled(add);
    cmdpolsupdate->setEnabled(update);
    cmdpolscancel->setEnabled(cancel);
    cmdpolsdel->setEnabled(del);
}

void frmpols::setUserBoxes(bool enabled)
{
    for (QLineEdit* box : {txtfamily, txtname, txtotche, txtparol})
        box->setEnabled(enabled);
}

void frmpols::clearUserBoxes()
{
    for (QLineEdit* box : {txtfamily, txtname, txtotche, txtparol})
        box->clear();
}

// Reloads the window from the database and ends any adding or editing. The earlier selection is
// not kept: the first group becomes current, whichever was chosen before.
void frmpols::groupi()
{
    txtgroup->clear();
    // The name can be typed only after the add or edit button has enabled the box again.
    txtgroup->setEnabled(false);
    clearList(Lstgroup);
    const std::vector<users::ListEntry> groups = users::readGroups(*maindb_);
    Lstgroup->setEnabled(true);
    if (groups.empty()) {
        // With no groups there is nothing to edit or delete, so adding one is the single action
        // left.
        setGroupButtons(false, true, false, false, false);
        userPanelWithoutGroup();
        return;
    }
    fill(Lstgroup, groups);
    // Loads the users of the first group as well, by way of LstgroupClick() and polsovateli().
    selectFirst(Lstgroup, [this] { LstgroupClick(); });
    setGroupButtons(true, true, false, false, true);
}

// Without a group nobody can be added: the users' side shows nothing and offers nothing.
void frmpols::userPanelWithoutGroup()
{
    clearList(Lstpols);
    clearUserBoxes();
    setUserBoxes(false);
    Lstpols->setEnabled(false);
    setUserButtons(false, false, false, false, false);
}

// Shows the current group: its name in the box, its users in the list and the first user's values
// in the fields. It also makes the users' side visible again after polsvisiblefalse() has hidden
// it.
void frmpols::polsovateli()
{
    clearUserBoxes();
    setUserBoxes(false);
    clearList(Lstpols);
    for (QWidget* w : userPanel())
        w->setVisible(true);

    const QListWidgetItem* group = Lstgroup->currentItem();
    txtgroup->setText(group ? group->text() : QString());
    txtgroup->setCursorPosition(0); // a long name shows from its start
    // Becomes 0 if no group is current.
    const qint32 groupid = selectedId(Lstgroup);

    const std::vector<users::ListEntry> members = users::readUsers(*maindb_, groupid);
    // Lifts the lock that adding or editing a user puts on the list; it is taken back just below
    // if the group has no users.
    Lstpols->setEnabled(true);
    if (members.empty()) {
        // An empty group still accepts new users, so adding stays possible while the empty list is
        // disabled.
        setUserButtons(false, true, false, false, false);
        Lstpols->setEnabled(false);
        return;
    }
    setUserButtons(true, true, false, false, true);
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

void frmpols::polsvisiblefalse()
{
    for (QWidget* w : userPanel())
        w->setVisible(false);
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

// Starts typing a new group: the list is locked, the users' side hidden, and just save and cancel
// remain. Nothing is stored until cmdgroupupdateClick(), which tells by groupMode_ that this is an
// addition.
void frmpols::cmdgroupaddClick()
{
    Lstgroup->setEnabled(false);
    polsvisiblefalse();
    txtgroup->clear();
    txtgroup->setEnabled(true);
    groupMode_ = Mode::adding;
    setGroupButtons(false, false, true, true, false);
    txtgroup->setFocus();
}

// The box keeps the name polsovateli() put there, so typing starts from the present one. The
// locked list keeps the same group current until the save, which takes its id from there.
void frmpols::cmdgroupeditClick()
{
    if (selectedId(Lstgroup) == 0)
        return;
    Lstgroup->setEnabled(false);
    polsvisiblefalse();
    txtgroup->setEnabled(true);
    groupMode_ = Mode::editing;
    setGroupButtons(false, false, true, true, false);
    txtgroup->setFocus();
}

void frmpols::cmdgroupupdateClick()
{
    const QString typed = txtgroup->text();
    // An empty string means the change was accepted; any other text is the reason for refusing it.
    const QString refused = groupMode_ == Mode::editing ? users::renameGroup(*maindb_, typed, selectedId(Lstgroup))
                                                        : users::addGroup(*maindb_, typed);
    if (!refused.isEmpty()) {
        // The window stays in typing mode with the text still in the box, so the user can correct
        // it and save again.
        ui::prompt().message(refused);
        return;
    }
    groupi();
}

void frmpols::cmdgroupcancelClick()
{
    const QListWidgetItem* group = Lstgroup->currentItem();
    txtgroup->setText(group ? group->text() : QString());
    const bool any = Lstgroup->count() > 0;
    setGroupButtons(any, true, false, false, any);
    Lstgroup->setEnabled(true);
    txtgroup->setEnabled(false);
    // The reload goes on to select the first group, even if another one was current when the
    // typing began.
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

// A user needs a group to belong to, hence the check. Both lists and all group buttons are locked,
// so the group cannot change between here and the save.
void frmpols::cmdpolsaddClick()
{
    if (selectedId(Lstgroup) == 0)
        return;
    Lstgroup->setEnabled(false);
    Lstpols->setEnabled(false);
    setGroupButtons(false, false, false, false, false);
    txtgroup->setEnabled(false);
    userMode_ = Mode::adding;
    setUserButtons(false, false, true, true, false);
    clearUserBoxes();
    setUserBoxes(true);
    txtfamily->setFocus();
}

// Like adding, except that the boxes are not cleared: they already hold the values LstpolsClick()
// loaded for the current user.
void frmpols::cmdpolseditClick()
{
    if (selectedId(Lstgroup) == 0 || selectedId(Lstpols) == 0)
        return;
    Lstgroup->setEnabled(false);
    Lstpols->setEnabled(false);
    setGroupButtons(false, false, false, false, false);
    txtgroup->setEnabled(false);
    userMode_ = Mode::editing;
    setUserButtons(false, false, true, true, false);
    setUserBoxes(true);
    txtfamily->setFocus();
}

void frmpols::cmdpolsupdateClick()
{
    const qint32 groupid = selectedId(Lstgroup);
    if (groupid == 0)
        return;
    const users::UserValues typed{txtfamily->text(), txtname->text(), txtotche->text(), txtparol->text()};
    // Left without a value it tells saveUser() to add a user; with an id, that user is changed.
    std::optional<qint32> user;
    if (userMode_ == Mode::editing) {
        user = selectedId(Lstpols);
        if (*user == 0)
            return;
    }
    const QString refused = users::saveUser(*maindb_, typed, user, groupid);
    if (!refused.isEmpty()) {
        ui::prompt().message(refused);
        return;
    }
    // A reload of the users alone would leave the group list and its buttons locked; groupi()
    // unlocks them, and in doing so goes back to the first group.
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
