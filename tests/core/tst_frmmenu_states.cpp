// The enabling of the main menu window in every situation a user can bring it to: which frames and
// boxes show, which commands can be used and which menu items are enabled. The window is driven
// there as a user would; the expected table is the one of the catalogue's rules, odd cells included.

#include "frmmenufixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <map>

using namespace frmmenutest;

namespace
{

// Shown or hidden in each situation.
const QStringList placed{"Fradisciplina", "Cbodisciplina",    "txtdisciplina", "frascenlist",
                         "frascenpar",    "lblscenparstatus", "frascenraiting"};
// Usable or not, wherever they show; the code box and "Лимиты  на вопросы" are never usable.
const QStringList commands{"Fradisciplina", "cmddiscadd",    "cmddiscedit",   "cmddiscupdate",
                           "cmddiscdelete", "cmddisccancel", "lstscenlist",   "cmdscenselect",
                           "cmdscenadd",    "cmdscenedit",   "cmdscenupdate", "cmdscencancel",
                           "cmdscendelete", "frascenpar",    "txtscenparid",  "cboscenparlimvopr"};

// The base for the catalogue rows of the table, which add the test frame where a test is selected.
// The row for editing a discipline does not start from it, because there the text box takes the
// place of the list of disciplines.
const QStringList catalogueShown{"Fradisciplina", "Cbodisciplina", "frascenlist"};
// The frame stands among the commands because in Qt a child of a disabled widget is itself
// disabled: its buttons can be usable only while the frame is.
const QStringList discCommands{"Fradisciplina", "cmddiscadd", "cmddiscedit", "cmddiscdelete"};
// Used whole where the discipline has tests. Without tests only cmdscenadd remains, and the table
// row names it by itself.
const QStringList testCommands{"lstscenlist", "cmdscenselect", "cmdscenadd", "cmdscenedit", "cmdscendelete"};

// The catalogue takes away what works on the current test or leaves it; export, statistics and the
// writer keep what they had when it was opened.
const QStringList catalogueMenuOff{"mnuscenimport", "mnured",     "mnures",      "mnusys",     "mnutools",
                                   "mnuhelp",       "mnuraiting", "mnuscenword", "mnusysparol"};
// Added at run time by enablingFollowsTheSituation to catalogue rows whose withTest is false. The
// "menu bar only" row is no catalogue row, so it spells these three names out itself.
const QStringList noTestMenuOff{"mnuscenexport", "mnuresstat", "mnutoolsconvtotxt"};

// One row of expectations. A name left out is a claim too: it must be hidden, disabled or, for
// menuOff, enabled. In "test shown", for example, frascenpar is in shown but not in usable, so the
// frame has to be visible and disabled.
struct Enabling {
    QStringList shown;   // of `placed`
    QStringList usable;  // of `commands`, among those shown
    QStringList menuOff; // of everyMenuItem; a catalogue row adds noTestMenuOff when opened without a test
};

// The table is built on the first call and returned by reference afterwards, so iterators taken
// from separate calls, as with find and end in the test, belong to the same map.
const std::map<QString, Enabling>& enablingTable()
{
    // The keys are states, not situations: "test chosen" and "rating captions hidden" both lead to
    // "test shown". A key must match the second argument of row() to the letter.
    static const std::map<QString, Enabling> table{
        {"menu bar only",
         {{},
          {},
          {"mnuscenexport", "mnured", "mnuresstat", "mnutoolsconvtotxt", "mnuraiting", "mnuscenword", "mnusysparol"}}},
        {"test shown", {{"frascenpar"}, {}, {"mnusysparol"}}},
        {"test shown, not listed", {{}, {}, {"mnusysparol"}}},
        {"rating captions", {{"frascenpar", "frascenraiting"}, {}, {"mnusysparol"}}},
        {"browsing", {catalogueShown + QStringList{"frascenpar"}, discCommands + testCommands, catalogueMenuOff}},
        {"browsing, no test selected", {catalogueShown, discCommands + testCommands, catalogueMenuOff}},
        {"discipline without tests", {catalogueShown, discCommands + QStringList{"cmdscenadd"}, catalogueMenuOff}},
        // The discipline commands stay; they ask for a discipline when chosen.
        {"no discipline selected", {catalogueShown, discCommands, catalogueMenuOff}},
        {"no discipline", {catalogueShown, {"Fradisciplina", "cmddiscadd"}, catalogueMenuOff}},
        {"editing a discipline",
         {{"Fradisciplina", "txtdisciplina"}, {"Fradisciplina", "cmddiscupdate", "cmddisccancel"}, catalogueMenuOff}},
        {"editing a test",
         {catalogueShown + QStringList{"frascenpar", "lblscenparstatus"},
          {"cmdscenupdate", "cmdscencancel", "frascenpar"},
          catalogueMenuOff}},
    };
    return table;
}

} // namespace

// For each data row Qt Test runs init, then the test, which lets bringTo drive a new window and
// compares it with the table, then cleanup. QObject has to stay the first base, as moc requires.
class tst_frmmenu_states : public QObject, CatalogueFixture
{
    Q_OBJECT

  private:
    // Writes the ids without checking that they exist, which is what lets the steps use ids that
    // match nothing. The steps call it before the window is opened, so that the window finds the
    // ids already set.
    void makeCurrent(qint32 disciplinaid, qint32 scenarioid)
    {
        core::globals().curdisciplinaid = disciplinaid;
        core::globals().curscenarioid = scenarioid;
    }
    // Starts from the menu window and opens the catalogue by its menu item. Null means that either
    // step failed, so callers test the result before pressing anything.
    core::frmmenu* catalogue()
    {
        core::frmmenu* w = openMenu();
        return w && choose(w, QStringLiteral("mnuscenselect")) ? w : nullptr;
    }
    // Returns true only so that it can stand in a chain of && between two presses. setText emits
    // textChanged but not textEdited, unlike real typing.
    static bool typeName(core::frmmenu* w, const QString& name)
    {
        child<QLineEdit>(w, QStringLiteral("txtdisciplina"))->setText(name);
        return true;
    }

    // Each situation as the user brings the window to it; null when a step could not be taken.
    core::frmmenu* bringTo(const QString& situation)
    {
        using Steps = std::function<core::frmmenu*()>;
        // Building the map only stores the lambdas; no step runs until the chosen one is called.
        // They capture by reference, which holds because that call is made before bringTo returns.
        const std::map<QString, Steps> steps{
            {"opened without a test", [&] { return openMenu(); }},
            {"opened with a test",
             [&] {
                 makeCurrent(physics, optics);
                 return openMenu();
             }},
            {"opened with a test no longer listed",
             [&] {
                 // The discipline is a real one and only the test id matches nothing. The test
                 // frame is then expected to stay hidden, while the menu is the same as with a
                 // listed test.
                 makeCurrent(physics, 999999);
                 return openMenu();
             }},
            {"test chosen",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmdscenselect") ? w : nullptr;
             }},
            {"rating captions shown",
             [&] {
                 makeCurrent(physics, optics);
                 core::frmmenu* w = openMenu();
                 return w && choose(w, "mnuraitingshow") ? w : nullptr;
             }},
            {"rating captions hidden",
             [&] {
                 makeCurrent(physics, optics);
                 core::frmmenu* w = openMenu();
                 return w && choose(w, "mnuraitingshow") && choose(w, "mnuraitinghide") ? w : nullptr;
             }},
            {"catalogue opened over the rating captions",
             [&] {
                 makeCurrent(physics, optics);
                 core::frmmenu* w = openMenu();
                 return w && choose(w, "mnuraitingshow") && choose(w, "mnuscenselect") ? w : nullptr;
             }},
            {"catalogue opened", [&] { return catalogue(); }},
            {"catalogue opened with a test",
             [&] {
                 makeCurrent(physics, optics);
                 return catalogue();
             }},
            {"catalogue opened again after a choice",
             [&] {
                 core::frmmenu* w = catalogue();
                 // No test is current at the first opening, but the choice makes one current
                 // before the second, which is why this row has withTest set to true.
                 return w && press(w, "cmdscenselect") && choose(w, "mnuscenselect") ? w : nullptr;
             }},
            {"catalogue opened with a test no longer listed",
             [&] {
                 makeCurrent(physics, 999999);
                 return catalogue();
             }},
            {"catalogue opened with a discipline no longer listed",
             [&] {
                 // With the discipline unknown too, the expected state loses every test command,
                 // even cmdscenadd. With only the test unknown they all stay usable.
                 makeCurrent(999999, 999999);
                 return catalogue();
             }},
            {"catalogue opened without disciplines",
             [&] {
                 // The rows must go before the window is opened, so that the catalogue meets an
                 // empty table. This also removes the discipline that init added.
                 bank->main()->execute(QStringLiteral("delete from disciplini"));
                 return catalogue();
             }},
            {"first discipline add cancelled",
             [&] {
                 bank->main()->execute(QStringLiteral("delete from disciplini"));
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmddiscadd") && press(w, "cmddisccancel") ? w : nullptr;
             }},
            {"discipline without tests picked",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && pick(w, "Cbodisciplina", "Химия") ? w : nullptr;
             }},
            {"discipline being added",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmddiscadd") ? w : nullptr;
             }},
            {"discipline being edited",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmddiscedit") ? w : nullptr;
             }},
            {"discipline added",
             [&] {
                 core::frmmenu* w = catalogue();
                 // The name has to be typed between the two presses, while the text box is open.
                 // The expected state afterwards is "browsing", not "discipline without tests".
                 return w && press(w, "cmddiscadd") && typeName(w, "Астрономия") && press(w, "cmddiscupdate") ? w
                                                                                                              : nullptr;
             }},
            {"discipline edit cancelled",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmddiscedit") && press(w, "cmddisccancel") ? w : nullptr;
             }},
            {"discipline add cancelled on a discipline without tests",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && pick(w, "Cbodisciplina", "Химия") && press(w, "cmddiscadd") && press(w, "cmddisccancel")
                            ? w
                            : nullptr;
             }},
            {"discipline deleted",
             [&] {
                 core::frmmenu* w = catalogue();
                 (*prompt)->answerMessage(ui::Answer::Ok);
                 // The answer is handed over before the press, so that it is ready when the
                 // deletion asks for confirmation.
                 return w && press(w, "cmddiscdelete") ? w : nullptr;
             }},
            {"test being added",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmdscenadd") ? w : nullptr;
             }},
            {"test being edited",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmdscenedit") ? w : nullptr;
             }},
            {"test being added to a discipline without tests",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && pick(w, "Cbodisciplina", "Химия") && press(w, "cmdscenadd") ? w : nullptr;
             }},
            {"test added",
             [&] {
                 core::frmmenu* w = catalogue();
                 // The null pointer is cast because a lambda without a declared return type needs
                 // the same type in all its returns; a bare nullptr would clash with the frmmenu
                 // pointer below.
                 if (!w || !press(w, "cmdscenadd"))
                     return static_cast<core::frmmenu*>(nullptr);
                 child<QLineEdit>(w, "txtscenparname")->setText(QStringLiteral("Алгоритмы"));
                 return press(w, "cmdscenupdate") ? w : nullptr;
             }},
            {"test edit saved",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmdscenedit") && press(w, "cmdscenupdate") ? w : nullptr;
             }},
            {"test edit cancelled",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmdscenedit") && press(w, "cmdscencancel") ? w : nullptr;
             }},
            {"test add cancelled in a discipline without tests",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && pick(w, "Cbodisciplina", "Химия") && press(w, "cmdscenadd") && press(w, "cmdscencancel")
                            ? w
                            : nullptr;
             }},
            {"last test of a discipline deleted",
             [&] {
                 core::frmmenu* w = catalogue();
                 (*prompt)->answerMessage(ui::Answer::Ok);
                 // The expected state, "discipline without tests", holds only while the discipline
                 // the catalogue opens on has a single test. Another test added to it in the
                 // fixture would change what this row reaches.
                 return w && press(w, "cmdscendelete") ? w : nullptr;
             }},
            {"catalogue opened again while a test is edited",
             [&] {
                 core::frmmenu* w = catalogue();
                 // The edit is neither saved nor cancelled first. Plain "browsing" is expected, so
                 // lblscenparstatus must be hidden again and the update and cancel buttons must
                 // not remain usable.
                 return w && press(w, "cmdscenedit") && choose(w, "mnuscenselect") ? w : nullptr;
             }},
            {"catalogue opened again while a discipline is added",
             [&] {
                 core::frmmenu* w = catalogue();
                 return w && press(w, "cmddiscadd") && choose(w, "mnuscenselect") ? w : nullptr;
             }},
        };
        const auto found = steps.find(situation);
        // An unknown name ends the whole run instead of returning null, which would look like a
        // step that could not be taken.
        if (found == steps.end())
            qFatal("no steps for %s", qPrintable(situation));
        return found->second();
    }

  private slots:
    void init()
    {
        // Comes first, because the next line already works on the bank. Running before each row,
        // it gives every situation its own start, whatever the row before deleted or added.
        startWithCatalogue();
        bank->addDiscipline(QStringLiteral("Химия")); // a discipline without tests
    }
    // Qt Test calls this after a failed row too, so it has to cope with a window left in the
    // middle of an edit.
    void cleanup() { finish(); }

    void enablingFollowsTheSituation_data()
    {
        // The column names and types must agree with the QFETCH lines of the test.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("state");
        // Whether a test was current when the catalogue was opened (catalogue rows only).
        QTest::addColumn<bool>("withTest");
        // The situation serves both as the row's tag, by which it can be run alone, and as the key
        // for bringTo, so renaming one means changing both places.
        auto row = [](const char* situation, const char* state, bool withTest = false) {
            QTest::newRow(situation) << QString::fromUtf8(situation) << QString::fromUtf8(state) << withTest;
        };
        row("opened without a test", "menu bar only");
        row("opened with a test", "test shown");
        row("opened with a test no longer listed", "test shown, not listed");
        row("test chosen", "test shown");
        row("rating captions shown", "rating captions");
        row("rating captions hidden", "test shown");
        row("catalogue opened over the rating captions", "browsing", true);
        row("catalogue opened", "browsing");
        row("catalogue opened with a test", "browsing", true);
        row("catalogue opened again after a choice", "browsing", true);
        // What counts for withTest is that a test id was set, not that it is listed: export and
        // statistics are expected to stay enabled here.
        row("catalogue opened with a test no longer listed", "browsing, no test selected", true);
        row("catalogue opened with a discipline no longer listed", "no discipline selected", true);
        row("catalogue opened without disciplines", "no discipline");
        row("first discipline add cancelled", "no discipline");
        row("discipline without tests picked", "discipline without tests");
        row("discipline being added", "editing a discipline");
        row("discipline being edited", "editing a discipline");
        row("discipline added", "browsing");
        row("discipline edit cancelled", "browsing");
        row("discipline add cancelled on a discipline without tests", "discipline without tests");
        row("discipline deleted", "browsing");
        row("test being added", "editing a test");
        row("test being edited", "editing a test");
        row("test being added to a discipline without tests", "editing a test");
        row("test added", "browsing");
        row("test edit saved", "browsing");
        row("test edit cancelled", "browsing");
        row("test add cancelled in a discipline without tests", "discipline without tests");
        row("last test of a discipline deleted", "discipline without tests");
        row("catalogue opened again while a test is edited", "browsing");
        row("catalogue opened again while a discipline is added", "browsing");
    }
    void enablingFollowsTheSituation()
    {
        QFETCH(QString, situation);
        QFETCH(QString, state);
        QFETCH(bool, withTest);
        const auto found = enablingTable().find(state);
        QVERIFY2(found != enablingTable().end(), qPrintable(state));
        // A copy, because menuOff may be extended below and the table is shared by all rows.
        Enabling expected = found->second;
        // mnuscenimport marks a catalogue row, being in catalogueMenuOff and in no other row's
        // list; without it there the addition would never happen. "catalogue opened" thus expects
        // 9 + 3 = 12 items off, "catalogue opened with a test" only 9.
        if (expected.menuOff.contains(QLatin1String("mnuscenimport")) && !withTest)
            expected.menuOff += noTestMenuOff;

        core::frmmenu* w = bringTo(situation);
        QVERIFY(w);
        // The steps must end in the same window they began with, not in another one opened on top
        // or instead of it.
        QCOMPARE(core::currentWindow(), w);
        // isVisible is true only when all the parents show as well, so a box inside a hidden frame
        // counts as hidden.
        for (const QString& name : placed) {
            const bool shown = expected.shown.contains(name);
            QVERIFY2(child<QWidget>(w, name)->isVisible() == shown,
                     qPrintable(name + (shown ? " should show" : " should be hidden")));
        }
        for (const QString& name : commands) {
            // A hidden command is skipped, since a user cannot reach it. An entry in usable that
            // does not show is therefore never checked.
            const QWidget* c = child<QWidget>(w, name);
            if (!c->isVisible())
                continue;
            const bool on = expected.usable.contains(name);
            QVERIFY2(c->isEnabled() == on, qPrintable(name + (on ? " should be enabled" : " should be disabled")));
        }
        // Items are expected to be enabled unless listed, so a new name in everyMenuItem has to be
        // added to menuOff for each state that disables it.
        for (const QString& name : everyMenuItem) {
            const bool on = !expected.menuOff.contains(name);
            QVERIFY2(w->menuItem(name)->isEnabled() == on,
                     qPrintable(name + (on ? " should be enabled" : " should be disabled")));
        }
    }
};

// The class is declared in a source file, so the moc output has to be included at the end, after
// the class definition it refers to.
QTEST_MAIN(tst_frmmenu_states)
#include "tst_frmmenu_states.moc"
