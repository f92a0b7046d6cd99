// The users window as a user meets it: groups and members listed in Russian name order, groups
// and examinees added, renamed and deleted through the buttons, refusals with their messages and
// nothing written, and the window always coming back to its first group.

#include "access/frmpols.h"
#include "core/frmmenufixture.h"
#include "support/windowinput.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>

using namespace frmmenutest;
using accesstest::act;
using accesstest::clickEntry;
using accesstest::enabledOf;
using accesstest::hiddenOf;
using accesstest::sorted;
using accesstest::type;

namespace
{

// Takes the name as plain char data so that the tests can write it without a QString wrapper;
// object names here are ASCII, which is what fromLatin1 needs.
QListWidget* list(QWidget* w, const char* name)
{
    return child<QListWidget>(w, QString::fromLatin1(name));
}

QLineEdit* box(QWidget* w, const char* name)
{
    return child<QLineEdit>(w, QString::fromLatin1(name));
}

// A list can have a current entry that is not selected, and that counts as nothing here. An empty
// result therefore means either no current entry or one that is not highlighted.
QString selectedText(QWidget* w, const char* listName)
{
    const QListWidgetItem* it = list(w, listName)->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

// The enabled ones among the five buttons of a side, by caption.
QStringList enabledButtons(QWidget* w, const char* side)
{
    // The result follows the fixed order edit, add, update, cancel, del, not the layout of the
    // window, so an expected list must be written in that order too. Only the enabled flag is
    // read: a button in a hidden panel is still reported if it was left enabled.
    QStringList out;
    for (const char* b : {"edit", "add", "update", "cancel", "del"}) {
        // The name is joined from the two parts, so side "group" with "edit" gives cmdgroupedit
        // and side "pols" with "del" gives cmdpolsdel.
        auto* button = child<QPushButton>(w, QStringLiteral("cmd%1%2").arg(QLatin1String(side), QLatin1String(b)));
        if (button->isEnabled())
            out << button->text();
    }
    return out;
}

// Captions in the order enabledButtons() returns them: edit, add, del here, and update, cancel in
// the list below. The two sets share no button, so one comparison tells browsing from typing.
const QStringList browsingButtons{"Редактировать", "Добавить", "Удалить"};
const QStringList savingButtons{"Сохранить", "Отменить"};

// Every control the window names, and which of them the user can use in each state.
const QStringList labels{"lblgrouplst", "lblgrouptxt", "lblpols", "lblfamily", "lblname", "lblotche", "lblparol"};
// Built from labels, which must stay declared above it: constants of one source file are
// initialised from top to bottom. The last name, mnupolsexit, is a menu action and not a widget;
// enabledOf() looks for an action first, and hiddenOf() passes over it.
const QStringList controls =
    labels + QStringList{"Lstgroup",      "cmdgroupedit",  "cmdgroupadd", "cmdgroupupdate", "cmdgroupcancel",
                         "cmdgroupdel",   "txtgroup",      "Lstpols",     "cmdpolsedit",    "cmdpolsadd",
                         "cmdpolsupdate", "cmdpolscancel", "cmdpolsdel",  "txtfamily",      "txtname",
                         "txtotche",      "txtparol",      "mnupolsexit"};
// The 15 controls that disappear while a group name is being typed. Each is named, the labels
// included, because hiddenOf() asks every control for its own hidden flag.
const QStringList userPanel{"lblpols",       "Lstpols",    "cmdpolsedit", "cmdpolsadd", "cmdpolsupdate",
                            "cmdpolscancel", "cmdpolsdel", "lblfamily",   "lblname",    "lblotche",
                            "lblparol",      "txtfamily",  "txtname",     "txtotche",   "txtparol"};
// This set and the three after it are building blocks that the state rows add together, such as
// groupsBrowsed + usersBrowsed. Their order does not matter, since both sides are sorted before
// they are compared.
const QStringList groupsBrowsed{"Lstgroup", "cmdgroupedit", "cmdgroupadd", "cmdgroupdel"};
const QStringList groupTyped{"txtgroup", "cmdgroupupdate", "cmdgroupcancel"};
const QStringList usersBrowsed{"Lstpols", "cmdpolsedit", "cmdpolsadd", "cmdpolsdel"};
const QStringList userTyped{"txtfamily", "txtname", "txtotche", "txtparol", "cmdpolsupdate", "cmdpolscancel"};

} // namespace

// Each test fills a fresh bank first and opens the window afterwards, then acts through the
// window's controls and compares both what it shows and what the database holds. The helpers stand
// outside the private slots section, since Qt Test takes its tests from there.
class tst_frmpols : public QObject
{
    Q_OBJECT

    std::unique_ptr<Bank> bank;

    void exec(const QString& sql) { bank->main()->execute(sql); }
    // The call is qualified because the plain name would find this member again. The id comes back
    // as the greatest groupid in the table, which is the row just inserted as long as new ids
    // grow.
    qint32 addGroup(const QString& name) { return accesstest::addGroup(*bank, name); }
    // Stores a member directly, without the window's own checks. The values are put between the
    // quotes unchanged, so they must contain no apostrophe; texts that have one are typed through
    // the window instead. Left-out arguments become empty texts, not nulls, and otche is always
    // empty.
    void addUser(qint32 groupid, const QString& family, const QString& name = {}, const QString& parol = {})
    {
        // The id is filled in first, and then the three texts in a single call, so a percent sign
        // inside one text is not taken for the place of another.
        exec(QStringLiteral("insert into polsovateli(groupid, family, name, otche, parol) values (%1, '%2', '%3', '', "
                            "'%4')")
                 .arg(groupid)
                 .arg(family, name, parol));
    }
    QWidget* open()
    {
        QWidget* w = core::switchwindow(core::WindowId::frmpols);
        settle();
        return w;
    }
    // Ordered by id, that is by order of adding, while the window lists by name. A renamed group
    // keeps its place here, which shows that its row was changed and not replaced.
    QStringList storedGroups() const
    {
        return bank->texts(QStringLiteral("select groupname from groupi order by groupid"),
                           QStringLiteral("groupname"));
    }

  private slots:
    // Qt Test runs this before each test and before each data row, so rows cannot affect one
    // another through the bank. The window class is registered under the same id that open() asks
    // for.
    void init()
    {
        bank = std::make_unique<Bank>();
        core::registerWindow(core::WindowId::frmpols, [] { return new useraccess::frmpols; });
    }
    // Also runs after a failed test. Dropping the bank here means that the next init() builds its
    // bank with no other alive; the assignment alone would build the new one before destroying the
    // old.
    void cleanup() { bank.reset(); }

    void opensOnTheFirstGroupAndItsFirstUser()
    {
        // The names are chosen so that order by character code gives the exact reverse of the
        // expected list: Ё comes before Б there, and both before the small а. Adding Б-2 first
        // also rules out order of insertion.
        const qint32 b = addGroup(QStringLiteral("Б-2"));
        const qint32 a = addGroup(QStringLiteral("а-1"));
        addGroup(QStringLiteral("Ё-3"));
        // Петров is stored before Иванов, so the expected order can only come from sorting. Чужой
        // belongs to the other group and must not appear until that group is clicked.
        addUser(a, QStringLiteral("Петров"));
        addUser(a, QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("секрет"));
        addUser(b, QStringLiteral("Чужой"));

        QWidget* w = open();
        QCOMPARE(w->objectName(), QStringLiteral("frmpols"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Пользователи"));
        QCOMPARE(listTexts(list(w, "Lstgroup")), (QStringList{"а-1", "Б-2", "Ё-3"}));
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("а-1"));
        QCOMPARE(box(w, "txtgroup")->text(), QStringLiteral("а-1"));
        QVERIFY(!box(w, "txtgroup")->isEnabled());
        QCOMPARE(listTexts(list(w, "Lstpols")), (QStringList{"Иванов", "Петров"}));
        QCOMPARE(box(w, "txtfamily")->text(), QStringLiteral("Иванов"));
        QCOMPARE(box(w, "txtname")->text(), QStringLiteral("Иван"));
        // text() gives the real password even in a masked box; only displayText(), checked below,
        // gives what is on the screen.
        QCOMPARE(box(w, "txtparol")->text(), QStringLiteral("секрет"));
        QCOMPARE(box(w, "txtparol")->echoMode(), QLineEdit::Password);
        // One mask character for each of the six letters of "секрет".
        QCOMPARE(box(w, "txtparol")->displayText().size(), 6);
        QVERIFY(!box(w, "txtparol")->displayText().contains(QStringLiteral("секрет")));
        for (const char* b : {"txtfamily", "txtname", "txtotche", "txtparol"})
            QVERIFY2(!box(w, b)->isEnabled(), b);
        QCOMPARE(enabledButtons(w, "group"), browsingButtons);
        QCOMPARE(enabledButtons(w, "pols"), browsingButtons);

        // Петров has no password, so this click also shows that the box is emptied and does not
        // keep the password of the user shown before.
        QVERIFY(clickEntry(w, "Lstpols", QStringLiteral("Петров")));
        QCOMPARE(box(w, "txtfamily")->text(), QStringLiteral("Петров"));
        QCOMPARE(box(w, "txtparol")->text(), QString());
        QVERIFY(clickEntry(w, "Lstgroup", QStringLiteral("Б-2")));
        QCOMPARE(listTexts(list(w, "Lstpols")), QStringList{"Чужой"});
        QCOMPARE(box(w, "txtgroup")->text(), QStringLiteral("Б-2"));
    }

    // The apostrophes in the typed name must reach the database unchanged, through whatever SQL
    // the window builds from it.
    void aGroupIsAddedAsTyped()
    {
        addGroup(QStringLiteral("Ю"));
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdgroupadd")));
        // The group list stays in view but locked, while the user side is taken off the screen
        // altogether.
        QVERIFY(!list(w, "Lstgroup")->isEnabled());
        QVERIFY(!list(w, "Lstpols")->isVisible());
        QVERIFY(!box(w, "txtfamily")->isVisible());
        QCOMPARE(box(w, "txtgroup")->text(), QString());
        QCOMPARE(enabledButtons(w, "group"), savingButtons);
        type(w, "txtgroup", QStringLiteral("Группа 'А'"));
        QVERIFY(press(w, QStringLiteral("cmdgroupupdate")));
        // The same two groups in two orders: by id the new one is last, by name it is first, since
        // Г precedes Ю.
        QCOMPARE(storedGroups(), (QStringList{"Ю", "Группа 'А'"}));
        QCOMPARE(listTexts(list(w, "Lstgroup")), (QStringList{"Группа 'А'", "Ю"}));
        // The new group is also the first by name, so this agrees with the window's return to its
        // first group; aGroupIsRenamed() covers a saved group that is not the first.
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("Группа 'А'"));
        QVERIFY(list(w, "Lstpols")->isVisible());
        QCOMPARE(enabledButtons(w, "group"), browsingButtons);
        // The new group has no users yet, so there is nothing to edit or delete.
        QCOMPARE(enabledButtons(w, "pols"), QStringList{"Добавить"});
    }

    // The rows assume the two groups the test adds, "Группа 1" and "Вторая". The editing column
    // chooses between renaming "Группа 1" and adding a new group.
    void refusedGroupNamesWriteNothing_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral("Группа уже существует. Введите другое название.");
        const QString bad = QStringLiteral("Некорректные данные. Повторите ввод");
        QTest::newRow("a new group under a taken name") << false << "Группа 1" << taken;
        QTest::newRow("a new group differing in case only") << false << "гРУППА 1" << taken;
        // Saving an unchanged name is refused as well: the group being edited is not exempt from
        // the check for taken names.
        QTest::newRow("a group under its own name") << true << "Группа 1" << taken;
        QTest::newRow("a group under another's name in capitals") << true << "ВТОРАЯ" << taken;
        QTest::newRow("a new group of blanks") << false << "   " << bad;
        QTest::newRow("a group renamed to nothing") << true << "" << bad;
    }

    void refusedGroupNamesWriteNothing()
    {
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        addGroup(QStringLiteral("Группа 1"));
        addGroup(QStringLiteral("Вторая"));
        QWidget* w = open();
        // "Вторая" was added second but comes first by name, so the editing rows have to click
        // "Группа 1" before they press the button.
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("Вторая"));
        if (editing) {
            QVERIFY(clickEntry(w, "Lstgroup", QStringLiteral("Группа 1")));
            QVERIFY(press(w, QStringLiteral("cmdgroupedit")));
            QCOMPARE(box(w, "txtgroup")->text(), QStringLiteral("Группа 1"));
        } else {
            QVERIFY(press(w, QStringLiteral("cmdgroupadd")));
        }
        type(w, "txtgroup", typed);
        // Set up before the press, because the message comes up while the press is being handled.
        // The answer is tied to the expected text.
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok, message);
        QVERIFY(press(w, QStringLiteral("cmdgroupupdate")));
        QCOMPARE(prompt->messages().size(), 1);
        QCOMPARE(prompt->messages().first().buttons, ui::Buttons::Ok);
        // Both names in their old order: no row added, and neither name changed.
        QCOMPARE(storedGroups(), (QStringList{"Группа 1", "Вторая"}));
        // Still adding or editing, with what was typed.
        QCOMPARE(enabledButtons(w, "group"), savingButtons);
        QVERIFY(box(w, "txtgroup")->isEnabled());
        // The box keeps the text exactly as typed, so the row of three blanks still shows three
        // blanks after the refusal.
        QCOMPARE(box(w, "txtgroup")->text(), typed);

        QVERIFY(press(w, QStringLiteral("cmdgroupcancel")));
        // Cancelling goes to the first group by name, even in the rows where "Группа 1" was the
        // one being edited.
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("Вторая"));
        QCOMPARE(enabledButtons(w, "group"), browsingButtons);
    }

    void aGroupIsRenamed()
    {
        addGroup(QStringLiteral("А"));
        addGroup(QStringLiteral("Б"));
        QWidget* w = open();
        QVERIFY(clickEntry(w, "Lstgroup", QStringLiteral("Б")));
        QVERIFY(press(w, QStringLiteral("cmdgroupedit")));
        type(w, "txtgroup", QStringLiteral("Я'сли"));
        QVERIFY(press(w, QStringLiteral("cmdgroupupdate")));
        // Still two rows, with the new name in the second place by id: the existing row was
        // updated.
        QCOMPARE(storedGroups(), (QStringList{"А", "Я'сли"}));
        // The selection goes back to А and does not follow the group just renamed.
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("А"));
    }

    void aUserIsStoredTrimmedAndTheWindowReturnsToTheFirstGroup()
    {
        addGroup(QStringLiteral("А"));
        addGroup(QStringLiteral("Б"));
        // The user goes into the third group, so that the return to the first one can be told
        // apart from staying where the user was added.
        const qint32 third = addGroup(QStringLiteral("В"));
        QWidget* w = open();
        QVERIFY(clickEntry(w, "Lstgroup", QStringLiteral("В")));
        QVERIFY(press(w, QStringLiteral("cmdpolsadd")));
        QVERIFY(!list(w, "Lstgroup")->isEnabled());
        QVERIFY(!list(w, "Lstpols")->isEnabled());
        // While a user is being typed the group side is locked completely but not hidden, unlike
        // the user side during work on a group.
        QCOMPARE(enabledButtons(w, "group"), QStringList());
        QCOMPARE(enabledButtons(w, "pols"), savingButtons);
        type(w, "txtfamily", QStringLiteral("  Иванов  "));
        QVERIFY(press(w, QStringLiteral("cmdpolsupdate")));

        // The total is checked first, so that together with the exact match below it shows the one
        // row is the right one and there is no second.
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli")), 1);
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli where groupid=%1 and family='Иванов' and name='' and "
                                                "otche='' and parol=''")
                                     .arg(third)),
                 1);
        // Empty texts, not empty values: the testing station compares the password as stored.
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli where name is null or otche is null or parol is null")),
                 0);
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("А"));
        // Empty because А has no users; the new one is seen only after В is clicked again.
        QCOMPARE(listTexts(list(w, "Lstpols")), QStringList());
        QVERIFY(clickEntry(w, "Lstgroup", QStringLiteral("В")));
        QCOMPARE(listTexts(list(w, "Lstpols")), QStringList{"Иванов"});
    }

    // Four blanks count as no name, in line with the trimming done on saving. A name typed in the
    // other box does not make up for it.
    void aBlankFamilyNameIsRefused()
    {
        const qint32 g = addGroup(QStringLiteral("А"));
        addUser(g, QStringLiteral("Петров"));
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdpolsadd")));
        type(w, "txtfamily", QStringLiteral("    "));
        type(w, "txtname", QStringLiteral("Имя"));
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Некорректные данные. Повторите ввод"));
        QVERIFY(press(w, QStringLiteral("cmdpolsupdate")));
        // The one row is Петров from the setup; a second would mean the refused user had been
        // written.
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli")), 1);
        QCOMPARE(enabledButtons(w, "pols"), savingButtons);
        QCOMPARE(box(w, "txtname")->text(), QStringLiteral("Имя"));

        QVERIFY(press(w, QStringLiteral("cmdpolscancel")));
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli")), 1);
        // Cancelling replaces the typed blanks with the stored data of the group's first user.
        QCOMPARE(box(w, "txtfamily")->text(), QStringLiteral("Петров"));
        QCOMPARE(enabledButtons(w, "pols"), browsingButtons);
    }

    void aUserIsEditedWithAPassword()
    {
        const qint32 g = addGroup(QStringLiteral("А"));
        addUser(g, QStringLiteral("Петров"), QStringLiteral("Пётр"));
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdpolsedit")));
        QCOMPARE(box(w, "txtname")->text(), QStringLiteral("Пётр"));
        type(w, "txtotche", QStringLiteral(" Петрович "));
        // The password is trimmed like the names: " p@ss'1 " is stored as "p@ss'1", with the
        // apostrophe kept.
        type(w, "txtparol", QStringLiteral(" p@ss'1 "));
        QVERIFY(press(w, QStringLiteral("cmdpolsupdate")));
        // Joining the four columns into one text checks them together and shows at once if two
        // values were swapped. A list of one entry also means that the edit added no row.
        QCOMPARE(bank->texts(QStringLiteral("select family & '|' & name & '|' & otche & '|' & parol as v from "
                                            "polsovateli"),
                             QStringLiteral("v")),
                 QStringList{"Петров|Пётр|Петрович|p@ss'1"});
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli")), 1);
    }

    void deletingTheOnlyUserLeavesTheGroupSelected()
    {
        addGroup(QStringLiteral("А"));
        const qint32 b = addGroup(QStringLiteral("Б"));
        addUser(b, QStringLiteral("Один"));
        QWidget* w = open();
        QVERIFY(clickEntry(w, "Lstgroup", QStringLiteral("Б")));
        QVERIFY(press(w, QStringLiteral("cmdpolsdel")));
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli")), 0);
        // Unlike saving or cancelling, deleting a user keeps the current group: Б stays selected
        // although А comes first.
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("Б"));
        QCOMPARE(listTexts(list(w, "Lstpols")), QStringList());
        // An empty user list is disabled, and the boxes must not go on showing the deleted user.
        QVERIFY(!list(w, "Lstpols")->isEnabled());
        QCOMPARE(enabledButtons(w, "pols"), QStringList{"Добавить"});
        QCOMPARE(box(w, "txtfamily")->text(), QString());
    }

    void aGroupWithUsersIsNotDeleted()
    {
        const qint32 g = addGroup(QStringLiteral("А"));
        addUser(g, QStringLiteral("Петров"));
        // An access row for the group, there to show that a refused deletion leaves this table
        // alone too, and not just the group and its users.
        exec(QStringLiteral("insert into prava_scen(groupid, scenarioid) values (%1, 1)").arg(g));
        QWidget* w = open();
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok,
                              QStringLiteral("В группе есть пользователи. Удалите их, чтобы удалить группу."));
        QVERIFY(press(w, QStringLiteral("cmdgroupdel")));
        QCOMPARE(storedGroups(), QStringList{"А"});
        QCOMPARE(bank->countMain(QStringLiteral("polsovateli")), 1);
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen")), 1);
        QCOMPARE(listTexts(list(w, "Lstpols")), QStringList{"Петров"});
    }

    void anEmptyGroupGoesWithItsAccessRows()
    {
        const qint32 a = addGroup(QStringLiteral("А"));
        const qint32 b = addGroup(QStringLiteral("Б"));
        addUser(b, QStringLiteral("Петров"));
        // Two rows for А and one for Б: both of the first must go with the group, and the other
        // must survive, which a deletion without a condition on the group would not allow.
        for (qint32 g : {a, a, b})
            exec(QStringLiteral("insert into prava_scen(groupid, scenarioid) values (%1, 1)").arg(g));
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdgroupdel")));
        QCOMPARE(storedGroups(), QStringList{"Б"});
        QCOMPARE(bank->texts(QStringLiteral("select groupid from prava_scen"), QStringLiteral("groupid")),
                 QStringList{QString::number(b)});
        // With А gone, Б is the first group, so it is selected and its users are listed.
        QCOMPARE(selectedText(w, "Lstgroup"), QStringLiteral("Б"));
        QCOMPARE(listTexts(list(w, "Lstpols")), QStringList{"Петров"});
    }

    void withoutGroupsNoUserCanBeAdded()
    {
        const qint32 g = addGroup(QStringLiteral("Последняя"));
        Q_UNUSED(g);
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdgroupdel")));
        QCOMPARE(bank->countMain(QStringLiteral("groupi")), 0);
        QCOMPARE(listTexts(list(w, "Lstgroup")), QStringList());
        QCOMPARE(enabledButtons(w, "group"), QStringList{"Добавить"});
        // With no group there is nothing for a user to belong to, so even adding is off, unlike in
        // a group that is merely empty.
        QCOMPARE(enabledButtons(w, "pols"), QStringList());
        QVERIFY(!list(w, "Lstpols")->isEnabled());
        // A disabled button cannot be pressed, and press() reports that by returning false.
        QVERIFY(!press(w, QStringLiteral("cmdpolsadd")));

        // A first group can be added, and then its first member.
        QVERIFY(press(w, QStringLiteral("cmdgroupadd")));
        type(w, "txtgroup", QStringLiteral("Новая"));
        QVERIFY(press(w, QStringLiteral("cmdgroupupdate")));
        QVERIFY(press(w, QStringLiteral("cmdpolsadd")));
        type(w, "txtfamily", QStringLiteral("Первый"));
        QVERIFY(press(w, QStringLiteral("cmdpolsupdate")));
        // The only group is also the first one, so the new user is visible straight after saving,
        // without another click.
        QCOMPARE(listTexts(list(w, "Lstpols")), QStringList{"Первый"});
    }

    void anEmptyBankOpensWithAddOnly()
    {
        QWidget* w = open();
        QCOMPARE(enabledButtons(w, "group"), QStringList{"Добавить"});
        QCOMPARE(enabledButtons(w, "pols"), QStringList());
    }

    // Which controls each state offers, including the ones a state leaves as the previous one set
    // them: a hidden user panel keeps its buttons as they were, and with no group to return to after
    // a cancel it stays hidden.
    void everyControlFollowsTheState_data()
    {
        // The bank column is a word that the test turns into rows, because Qt Test calls a data
        // function before init() has made a bank. Steps are written in the form act() reads, and
        // an empty message means that none may appear.
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("hidden");
        const QString taken = QStringLiteral("Группа уже существует. Введите другое название.");
        const QString bad = QStringLiteral("Некорректные данные. Повторите ввод");
        const QStringList none;
        // Lstgroup stays enabled even with no groups in it. The user list behaves differently: it
        // is disabled when empty, which is why the next set leaves out Lstpols.
        const QStringList addGroupOnly{"Lstgroup", "cmdgroupadd"};
        const QStringList addUserOnly{"cmdpolsadd"};

        QTest::newRow("browsing a group with users")
            << "two groups" << none << "" << groupsBrowsed + usersBrowsed << none;
        QTest::newRow("browsing a group without users")
            << "two groups" << QStringList{"Lstgroup=Б"} << "" << groupsBrowsed + addUserOnly << none;
        // Group А has two users. The second press works without a click in between, because the
        // remaining user is selected after the first deletion.
        QTest::newRow("browsing after the group's last user was deleted")
            << "two groups" << QStringList{"cmdpolsdel", "cmdpolsdel"} << "" << groupsBrowsed + addUserOnly << none;
        QTest::newRow("browsing after a user's cancel") << "two groups" << QStringList{"cmdpolsedit", "cmdpolscancel"}
                                                        << "" << groupsBrowsed + usersBrowsed << none;
        // Starts from Б, which has no users, yet ends with the full set of user buttons, since the
        // cancel leads back to А.
        QTest::newRow("browsing the first group after a group's cancel")
            << "two groups" << QStringList{"Lstgroup=Б", "cmdgroupedit", "cmdgroupcancel"} << ""
            << groupsBrowsed + usersBrowsed << none;
        QTest::newRow("no groups at opening") << "no groups" << none << "" << addGroupOnly << none;
        QTest::newRow("no groups after the last was deleted")
            << "one empty group" << QStringList{"cmdgroupdel"} << "" << addGroupOnly << none;
        // The same enabled controls as in the two rows above, but the user panel is still hidden:
        // only the hidden column tells these states apart.
        QTest::newRow("no groups after the first group was cancelled")
            << "no groups" << QStringList{"cmdgroupadd", "cmdgroupcancel"} << "" << addGroupOnly << userPanel;
        // usersBrowsed is expected although the panel is hidden, since enabledOf() reads the
        // enabled flag and not visibility.
        QTest::newRow("adding a group") << "two groups" << QStringList{"cmdgroupadd"} << "" << groupTyped + usersBrowsed
                                        << userPanel;
        QTest::newRow("adding a group from one without users")
            << "two groups" << QStringList{"Lstgroup=Б", "cmdgroupadd"} << "" << groupTyped + addUserOnly << userPanel;
        QTest::newRow("editing a group") << "two groups" << QStringList{"cmdgroupedit"} << ""
                                         << groupTyped + usersBrowsed << userPanel;
        // act() splits the second step at ":=" into the box txtgroup and the text Б, the name of
        // the other group, so the save is refused and the typing state stays.
        QTest::newRow("editing a group after a taken name")
            << "two groups" << QStringList{"cmdgroupedit", "txtgroup:=Б", "cmdgroupupdate"} << taken
            << groupTyped + usersBrowsed << userPanel;
        QTest::newRow("adding a user") << "two groups" << QStringList{"cmdpolsadd"} << "" << userTyped << none;
        QTest::newRow("adding a user to a group without users")
            << "two groups" << QStringList{"Lstgroup=Б", "cmdpolsadd"} << "" << userTyped << none;
        QTest::newRow("editing a user") << "two groups" << QStringList{"cmdpolsedit"} << "" << userTyped << none;
        // The text after ":=" is a single blank, enough to count as typed but blank to the
        // window's check.
        QTest::newRow("editing a user after a blank family name")
            << "two groups" << QStringList{"cmdpolsedit", "txtfamily:= ", "cmdpolsupdate"} << bad << userTyped << none;
    }

    void everyControlFollowsTheState()
    {
        // Inside this test the name bank means the row's word and hides the member of the same
        // name; addGroup() and addUser() still use the member.
        QFETCH(QString, bank);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, hidden);
        // The word "no groups" matches neither branch, which leaves the bank as init() made it.
        if (bank == QLatin1String("one empty group")) {
            addGroup(QStringLiteral("А"));
        } else if (bank == QLatin1String("two groups")) {
            const qint32 a = addGroup(QStringLiteral("А"));
            addGroup(QStringLiteral("Б"));
            addUser(a, QStringLiteral("Иванов"));
            addUser(a, QStringLiteral("Петров"));
        }
        QWidget* w = open();
        // Set up in the rows without a message as well, so that the count below can show that none
        // appeared.
        ui::ScopedPrompt prompt;
        if (!message.isEmpty())
            prompt->answerMessage(ui::Answer::Ok, message);
        // A step that could not be taken fails the row under the step's own text, before any state
        // is compared.
        for (const QString& step : steps)
            QVERIFY2(act(w, step), qPrintable(step));
        QCOMPARE(prompt->messages().size(), message.isEmpty() ? 0 : 1);
        // The labels and the exit item are expected enabled in every state, so they are added here
        // once and not in each row. Sorting matches the name order in which enabledOf() returns
        // its result.
        QCOMPARE(enabledOf(w, controls), sorted(enabled + labels + QStringList{"mnupolsexit"}));
        QCOMPARE(hiddenOf(w, controls), sorted(hidden));
    }

    void reachedFromTheMainMenuAndLeftBackToIt()
    {
        addGroup(QStringLiteral("А"));
        core::frmmenu* menu = openMenu();
        QVERIFY(choose(menu, QStringLiteral("mnusyspols")));
        QWidget* w = core::currentWindow();
        QCOMPARE(w->objectName(), QStringLiteral("frmpols"));
        auto* exit = w->findChild<QAction*>(QStringLiteral("mnupolsexit"));
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("Выход в главное меню"));
        // After this the test asks for the current window anew and does not touch w or exit again.
        exit->trigger();
        settle();
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmmenu"));
    }

    // Every control shows whole at the window's usual size; the picture is kept for a look.
    void nothingIsCutOff()
    {
        // Long texts in the group, family and password fields, so that the window is measured with
        // full boxes.
        const qint32 g = addGroup(QStringLiteral("Группа с длинным названием 2026"));
        addUser(g, QStringLiteral("Константинопольский"), QStringLiteral("Ярослав"), QStringLiteral("пароль"));
        QWidget* w = open();
        w->resize(1024, 700);
        // The labels and buttons have their final widths only once the window is shown and laid
        // out, so the measuring has to wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Each run overwrites the same picture in the temporary folder, and a failure to write it
        // fails the test.
        QVERIFY(w->grab().save(QDir::temp().filePath(QStringLiteral("frmpols.png"))));
        accesstest::verifyNothingCutOff(w);
    }
};

// Supplies main() with an application object and runs the private slots. The include after it is
// needed because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_frmpols)
#include "tst_frmpols.moc"
