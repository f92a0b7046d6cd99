// The question editor's enabling by state: each row drives the real window through the commands a
// user gives and compares every switched control and menu item with what the state allows.

#include "support/frmredfixture.h"

#include <QMap>
#include <QSet>

using namespace frmredtest;

namespace
{

// The test loops over this list and not over the expected set, so a control that a state switches
// has to be named here as well as in the set. A name put only into the set is not compared with
// the window.
const QStringList widgets = {"fraredvopr",         "fraredtip4otvet", "fraredtip5otvet", "cboredvoprtip",
                             "cboredoletip",       "txtredvoprnum",   "chkredvoprmetka", "cmdredvoprfirst",
                             "cmdredvoprprevious", "cmdredvoprnext",  "cmdredvoprlast",  "flxredvoprnum"};
// Menu items are found through menuItem() and controls through child(), hence a second list. Both
// are checked against one set, so a name must not mean a control in one list and an item in the
// other.
const QStringList items = {"mnuredvoprosadd",    "mnuredvoprosedit",    "mnuredvoprosdelete",   "mnuredvoprosupdate",
                           "mnuredvoproscancel", "mnuredvoprosolelink", "mnuredvoprospaste",    "mnuredvoprmemadd",
                           "mnuredvoprmemdel",   "mnuredvoprmemclear",  "mnuredservicenumvopr", "mnuredexit"};

// Enabled in every state: the number grid, memory and paste, renumbering and the exit.
const QStringList always = {"flxredvoprnum",      "mnuredvoprospaste",    "mnuredvoprmemadd", "mnuredvoprmemdel",
                            "mnuredvoprmemclear", "mnuredservicenumvopr", "mnuredexit"};
// Shares no name with editingControls: browsing questions enables this group, adding and editing
// enable the other one, and browsing an empty test enables neither.
const QStringList browseButtons = {"cmdredvoprfirst", "cmdredvoprprevious", "cmdredvoprnext", "cmdredvoprlast"};
// Adding and editing enable the same seven controls, so the enabling cannot tell these two states
// apart; the comparison of mode() at the end of the test does.
const QStringList editingControls = {"fraredvopr",   "fraredtip4otvet", "fraredtip5otvet", "cboredvoprtip",
                                     "cboredoletip", "txtredvoprnum",   "chkredvoprmetka"};

// What each state enables; everything else of `widgets` and `items` is disabled.
QSet<QString> enabledIn(const QString& state)
{
    // A copy: appending to it detaches it from the shared list and leaves the constant as it is
    // for the next row.
    QStringList on = always;
    if (state == QLatin1String("browsing"))
        on << browseButtons << QStringList{"mnuredvoprosadd", "mnuredvoprosedit", "mnuredvoprosdelete"};
    else if (state == QLatin1String("browsing an empty test"))
        on << QStringLiteral("mnuredvoprosadd"); // nothing to browse, edit or delete
    else if (state == QLatin1String("adding") || state == QLatin1String("editing"))
        on << editingControls << QStringList{"mnuredvoprosupdate", "mnuredvoproscancel", "mnuredvoprosolelink"};
    else
        qFatal("no state %s", qPrintable(state));
    return QSet<QString>(on.begin(), on.end());
}

// Both browsing states give one mode, since an empty test differs in its enabling and not in its
// mode. A misspelt state would fall through to browsing here, but enabledIn() runs earlier in the
// test and stops on it.
frmred::Mode modeOf(const QString& state)
{
    if (state == QLatin1String("adding"))
        return frmred::Mode::adding;
    if (state == QLatin1String("editing"))
        return frmred::Mode::editing;
    return frmred::Mode::browsing;
}

// One user step; false when the window did not let the user take it.
bool step(frmred* w, const QString& s)
{
    if (s == QLatin1String("add"))
        return choose(w, "mnuredvoprosadd");
    if (s == QLatin1String("edit"))
        return choose(w, "mnuredvoprosedit");
    if (s == QLatin1String("cancel"))
        return choose(w, "mnuredvoproscancel");
    if (s == QLatin1String("delete"))
        return choose(w, "mnuredvoprosdelete");
    if (s == QLatin1String("paste"))
        return choose(w, "mnuredvoprospaste");
    if (s == QLatin1String("paste without the pictures file")) {
        // This step does not put the path back, so a step following it in the same row would meet
        // the missing file too.
        core::globals().dsn2 = QStringLiteral("/nonexistent/folder/pictures.mdb");
        // The answer has to be prepared before the command, because the message comes up while
        // choose() is still running.
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok);
        // Exactly one message is required, so a paste that went through silently fails the step,
        // as does one that complained twice.
        return choose(w, "mnuredvoprospaste") && prompt->messages().size() == 1;
    }
    if (s == QLatin1String("forget all"))
        return choose(w, "mnuredvoprmemclear");
    if (s == QLatin1String("save")) {
        // If the box does not take the text, the step ends here and the save command is not given.
        if (!type(w, "rtbredvopros", QStringLiteral("Текст")))
            return false;
        return choose(w, "mnuredvoprosupdate");
    }
    if (s == QLatin1String("refused save")) {
        // A word where a number belongs makes the window refuse the save. True from this step
        // means that the command could be given; the refusal itself shows in the row's state,
        // which stays "adding" or "editing".
        if (!type(w, "txtredvoprnum", QStringLiteral("два")))
            return false;
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok);
        return choose(w, "mnuredvoprosupdate");
    }
    if (s == QLatin1String("renumber")) {
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok);
        return choose(w, "mnuredservicenumvopr");
    }
    if (s == QLatin1String("memorise first")) {
        // The command works on the grid's selection, so the cell is selected first, also while a
        // question is being added or edited.
        selectCells(w, 0, 0);
        return choose(w, "mnuredvoprmemadd");
    }
    if (s == QLatin1String("forget first")) {
        selectCells(w, 0, 0);
        return choose(w, "mnuredvoprmemdel");
    }
    if (s == QLatin1String("click first cell")) {
        clickCell(w, 0);
        // Reports true whatever the click did; a click that ended the add or the edit shows in the
        // comparison after the steps.
        return true;
    }
    if (s == QLatin1String("last")) {
        return press(w, "cmdredvoprlast");
    }
    // Aborts the whole executable, so a mistyped step cannot pass for one the window refused. It
    // does not return, which is why no value follows.
    qFatal("no step %s", qPrintable(s));
}

} // namespace

class tst_frmred_states : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this after each data row, also after one that failed halfway, so the next row
    // does not meet the window of the row before.
    void cleanup() { closeEditor(); }

    void controlsFollowTheState_data();
    void controlsFollowTheState();
};

void tst_frmred_states::controlsFollowTheState_data()
{
    // The names and types of these columns must match the QFETCH lines of the test, which look
    // them up by name at run time.
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("state");

    // No steps: this row checks what opening the window sets by itself.
    QTest::newRow("opened on questions") << 3 << QStringList{} << "browsing";
    QTest::newRow("opened on an empty test") << 0 << QStringList{} << "browsing an empty test";
    QTest::newRow("browsing to the last") << 3 << QStringList{"last"} << "browsing";
    QTest::newRow("adding") << 3 << QStringList{"add"} << "adding";
    QTest::newRow("adding to an empty test") << 0 << QStringList{"add"} << "adding";
    QTest::newRow("editing") << 3 << QStringList{"edit"} << "editing";
    QTest::newRow("add cancelled") << 3 << QStringList{"add", "cancel"} << "browsing";
    // Cancelling must return to the browsing state that fits the number of questions: with none,
    // only the add item comes back, unlike the row above.
    QTest::newRow("add to an empty test cancelled") << 0 << QStringList{"add", "cancel"} << "browsing an empty test";
    QTest::newRow("edit cancelled") << 3 << QStringList{"edit", "cancel"} << "browsing";
    QTest::newRow("add saved") << 3 << QStringList{"add", "save"} << "browsing";
    // Starts with 0 questions and ends with 1, so the save has to switch on the browse buttons,
    // edit and delete, which were off when the window opened.
    QTest::newRow("first question saved") << 0 << QStringList{"add", "save"} << "browsing";
    QTest::newRow("edit saved") << 1 << QStringList{"edit", "save"} << "browsing";
    QTest::newRow("add refused") << 3 << QStringList{"add", "refused save"} << "adding";
    QTest::newRow("edit refused") << 3 << QStringList{"edit", "refused save"} << "editing";
    QTest::newRow("one of three deleted") << 3 << QStringList{"delete"} << "browsing";
    // The way back: 1 question less 1 leaves an empty test, and the browse buttons go off again.
    QTest::newRow("the only question deleted") << 1 << QStringList{"delete"} << "browsing an empty test";
    // The grid shows the clicked question without leaving the add or the edit.
    QTest::newRow("grid clicked while adding") << 3 << QStringList{"add", "click first cell"} << "adding";
    QTest::newRow("grid clicked while editing") << 3 << QStringList{"edit", "click first cell"} << "editing";
    QTest::newRow("renumbered while editing") << 3 << QStringList{"edit", "renumber"} << "editing";
    QTest::newRow("renumbered while adding") << 3 << QStringList{"add", "renumber"} << "adding";
    QTest::newRow("memorised while editing") << 3 << QStringList{"edit", "memorise first"} << "editing";
    QTest::newRow("forgotten while adding") << 3 << QStringList{"memorise first", "add", "forget first"} << "adding";
    QTest::newRow("memory cleared while adding") << 3 << QStringList{"memorise first", "add", "forget all"} << "adding";
    QTest::newRow("pasted while browsing") << 3 << QStringList{"memorise first", "paste"} << "browsing";
    // The paste rebuilds the grid, and a grid with cells sets the browsing state: what was being
    // added or edited is dropped.
    QTest::newRow("pasted while adding") << 3 << QStringList{"memorise first", "add", "paste"} << "browsing";
    QTest::newRow("pasted while editing") << 3 << QStringList{"memorise first", "edit", "paste"} << "browsing";
    // A paste that fails before it copies anything gives the window back as it was.
    QTest::newRow("paste failed") << 3 << QStringList{"memorise first", "paste without the pictures file"}
                                  << "browsing";
    // Nothing was memorised, so there is nothing to paste and the add goes on, whereas the rows
    // above that paste a memorised question end in browsing.
    QTest::newRow("nothing pasted while adding to an empty test") << 0 << QStringList{"add", "paste"} << "adding";
    QTest::newRow("nothing pasted into an empty test") << 0 << QStringList{"paste"} << "browsing an empty test";
}

void tst_frmred_states::controlsFollowTheState()
{
    QFETCH(int, questions);
    QFETCH(QStringList, steps);
    QFETCH(QString, state);
    Bank bank;
    const qint32 scen = bank.addTest();
    // With 0 questions the loop does not run and the test stays empty. The bank is filled before
    // the window opens, because some rows take no step after that.
    for (int n = 1; n <= questions; ++n)
        bank.addQuestion(scen, n, QStringLiteral("Вопрос %1").arg(n));
    frmred* w = openEditor(scen);
    QVERIFY(w);
    // The step's name is the failure message, and a step that was not allowed ends the row before
    // the later ones run.
    for (const QString& s : steps)
        QVERIFY2(step(w, s), qPrintable(s));

    const QSet<QString> on = enabledIn(state);
    // Compared both ways: a control that is enabled without being expected fails as well.
    // isEnabled() is also false for a control inside a disabled frame, so this is what the user
    // meets.
    for (const QString& name : widgets)
        QVERIFY2(child<QWidget>(w, name)->isEnabled() == on.contains(name), qPrintable(name));
    for (const QString& name : items)
        QVERIFY2(w->menuItem(name)->isEnabled() == on.contains(name), qPrintable(name));
    // The menus and the browse strip themselves are switched only while a paste runs.
    QVERIFY(w->menuWidget()->isEnabled());
    QVERIFY(child<QWidget>(w, "fraredcommand")->isEnabled());
    QCOMPARE(w->mode(), modeOf(state));
}

QTEST_MAIN(tst_frmred_states)
#include "tst_frmred_states.moc"
