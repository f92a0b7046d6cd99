// The discipline frame of the main menu window: the combo in Russian name order, add, edit, save,
// cancel and delete, and the state with no discipline at all.

#include "frmmenufixture.h"

#include <QGroupBox>
#include <QLineEdit>

using namespace frmmenutest;

namespace
{

// The deletion tests queue their answer together with this text. The adjacent literals join into
// one string, so the spaces at the ends of the pieces are part of the wording.
const QString discDeleteQuestion = QStringLiteral(
    "ВНИМАНИЕ! Будут удалены все тесты, входящие в эту дисциплину, а также все опросы, проведенные по этим "
    "тестам. Вы уверены?");

} // namespace

// Every test starts from the same small bank, works the window through its named controls, and
// compares up to three views of the result: the widgets, the ids in core::globals(), and the rows
// read back from the database. A change to the frame has to keep the three in step.
class tst_frmmenu_disciplines : public QObject
{
    Q_OBJECT

  private:
    // Both objects are made in init() and released in cleanup(), so rows added or deleted by one
    // test do not reach the next.
    std::unique_ptr<Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;
    // Ids handed out by the bank in init(). Tests compare against these and not against literal
    // numbers.
    qint32 physics = 0, biology = 0, algebra = 0;
    qint32 mechanics = 0, optics = 0, cells = 0;

    // Opens the menu window and goes to the catalogue through its menu command. The result is null
    // when either step fails. Globals and rows that the window has to find on opening must be set
    // before this call.
    core::frmmenu* catalogue()
    {
        core::frmmenu* w = openMenu();
        if (!w || !choose(w, QStringLiteral("mnuscenselect")))
            return nullptr;
        return w;
    }
    // Reads the table itself, sorted by id and not by name. For the rows of init() the result is
    // "Физика", "биология", "Алгебра", which differs from the order in the combo, so a stored list
    // cannot be confused with a shown one.
    QStringList storedDisciplines() const
    {
        return bank->texts(QStringLiteral("select disciplina from disciplini order by disciplinaid"),
                           QStringLiteral("disciplina"));
    }
    static QComboBox* combo(const QWidget* w) { return child<QComboBox>(w, QStringLiteral("Cbodisciplina")); }
    static QLineEdit* nameBox(const QWidget* w) { return child<QLineEdit>(w, QStringLiteral("txtdisciplina")); }

    // Frame in browsing: the combo shown, the three commands available, save and cancel not.
    static void verifyBrowsing(const QWidget* w)
    {
        // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
        // caller goes on with the next line.
        QVERIFY(combo(w)->isVisible());
        QVERIFY(!nameBox(w)->isVisible());
        QVERIFY(usable(child<QPushButton>(w, "cmddiscadd")));
        QVERIFY(usable(child<QPushButton>(w, "cmddiscedit")));
        QVERIFY(usable(child<QPushButton>(w, "cmddiscdelete")));
        QVERIFY(!usable(child<QPushButton>(w, "cmddiscupdate")));
        QVERIFY(!usable(child<QPushButton>(w, "cmddisccancel")));
    }

  private slots:
    // Qt Test runs this before each test function, and for the data-driven ones before each data
    // row.
    void init()
    {
        bank = std::make_unique<Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        // The disciplines are added out of name order on purpose for the checks: "Алгебра" gets in
        // last but has to be shown first, so a list left in id order would fail.
        physics = bank->addDiscipline(QStringLiteral("Физика"));
        // The small first letter matters. By character codes "биология" would come after "Физика",
        // because small Cyrillic letters follow the capitals; the expected order puts it before,
        // so the sorting must disregard case.
        biology = bank->addDiscipline(QStringLiteral("биология"));
        // This discipline gets no tests. As it is first by name, opening the catalogue without a
        // current test shows an empty test list.
        algebra = bank->addDiscipline(QStringLiteral("Алгебра"));
        mechanics = bank->addTest(physics, QStringLiteral("Механика"));
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        cells = bank->addTest(biology, QStringLiteral("Клетка"));
    }
    void cleanup()
    {
        // Released in the reverse of the order in which init() made them.
        prompt.reset();
        bank.reset();
    }

    void comboListsDisciplinesInRussianOrder()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(w);
        QCOMPARE(comboTexts(combo(w)), (QStringList{"Алгебра", "биология", "Физика"}));
        // Each combo item carries its discipline id as data. Index 1 is the second by name, while
        // biology was also the second added, so the text check above is what proves the order.
        QCOMPARE(combo(w)->itemData(1).toInt(), biology);
        // No current test: the first discipline and its (empty) test list.
        QCOMPARE(combo(w)->currentIndex(), 0);
        // With no current discipline in the globals, opening the catalogue writes the id of the
        // first one there.
        QCOMPARE(core::globals().curdisciplinaid, algebra);
        verifyBrowsing(w);
        QVERIFY(!child<QComboBox>(w, "Cbodisciplina")->isEditable());
    }

    void pickingADisciplineListsItsTests()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        QCOMPARE(core::globals().curdisciplinaid, physics);
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), (QStringList{"Механика", "Оптика"}));
        // Picking a discipline already moves curscenarioid to the first test of its list, while
        // the name in curscenario stays empty. The two globals are therefore not set together.
        QCOMPARE(core::globals().curscenarioid, mechanics);
        QCOMPARE(core::globals().curscenario, QString());
    }

    // An apostrophe ends a text literal in SQL, so a name pasted unescaped into a statement would
    // break it. The test follows such a name through insert, reading back, display and update.
    void nameWithApostropheIsStoredAndShownAsTyped()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(press(w, QStringLiteral("cmddiscadd")));
        nameBox(w)->setText(QStringLiteral("Д'Артаньян"));
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        QVERIFY(storedDisciplines().contains(QStringLiteral("Д'Артаньян")));
        QVERIFY(comboTexts(combo(w)).contains(QStringLiteral("Д'Артаньян")));
        // Three disciplines from init() and the added one. After the edit below the count is still
        // 4, which shows that saving an edit updates the row and does not insert another.
        QCOMPARE(bank->countMain(QStringLiteral("disciplini")), 4);

        // And edited again, with two of them.
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Д'Артаньян")));
        QVERIFY(press(w, QStringLiteral("cmddiscedit")));
        QCOMPARE(nameBox(w)->text(), QStringLiteral("Д'Артаньян"));
        // Two apostrophes in a row at the start reveal a layer that halves doubled quotes: it
        // would give back one there instead of two.
        nameBox(w)->setText(QStringLiteral("''Д'Артаньян'"));
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        QVERIFY(storedDisciplines().contains(QStringLiteral("''Д'Артаньян'")));
        QVERIFY(comboTexts(combo(w)).contains(QStringLiteral("''Д'Артаньян'")));
        QCOMPARE(bank->countMain(QStringLiteral("disciplini")), 4);
    }

    void addingMakesTheFirstInNameOrderCurrent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("current");
        // Here the new name lands second: with case disregarded, "Ал" comes before "аэ". So
        // "Алгебра" is current after the save and not the discipline just added.
        QTest::newRow("sorts first") << "аэродинамика" << QStringList{"Алгебра", "аэродинамика", "биология", "Физика"}
                                     << "Алгебра";
        // "Ав" comes before "Ал", so this is the row in which the added discipline itself becomes
        // current.
        QTest::newRow("sorts before all")
            << "Авиация" << QStringList{"Авиация", "Алгебра", "биология", "Физика"} << "Авиация";
        QTest::newRow("sorts last") << "Язык" << QStringList{"Алгебра", "биология", "Физика", "Язык"} << "Алгебра";
    }
    void addingMakesTheFirstInNameOrderCurrent()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, order);
        QFETCH(QString, current);
        core::frmmenu* w = catalogue();
        // Starting from "Физика" gives the save a selection to move. Had "Алгебра" been current
        // already, two of the three rows would pass even if the selection were left alone.
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        QVERIFY(press(w, QStringLiteral("cmddiscadd")));
        // While a name is being entered, the text box takes the place of the combo, both test
        // frames are hidden and the three discipline commands are off, so no other discipline can
        // be chosen midway.
        QVERIFY(nameBox(w)->isVisible());
        QVERIFY(nameBox(w)->text().isEmpty());
        QVERIFY(!combo(w)->isVisible());
        QVERIFY(!child<QGroupBox>(w, "frascenlist")->isVisible());
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(!usable(child<QPushButton>(w, "cmddiscadd")));
        QVERIFY(!usable(child<QPushButton>(w, "cmddiscedit")));
        QVERIFY(!usable(child<QPushButton>(w, "cmddiscdelete")));
        nameBox(w)->setText(name);
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        QCOMPARE(comboTexts(combo(w)), order);
        QCOMPARE(combo(w)->currentText(), current);
        // The id of a discipline added through the window is not known to the test, so the global
        // is compared with the data of the current combo item.
        QCOMPARE(core::globals().curdisciplinaid, combo(w)->currentData().toInt());
        QVERIFY(child<QGroupBox>(w, "frascenlist")->isVisible());
        verifyBrowsing(w);
    }

    void editingRenamesAndTheFirstBecomesCurrent()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        QVERIFY(press(w, QStringLiteral("cmddiscedit")));
        QCOMPARE(nameBox(w)->text(), QStringLiteral("Физика"));
        nameBox(w)->setText(QStringLiteral("Астрономия"));
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        // "Ас" falls between "Ал" and "б", so the renamed discipline moves from the last place to
        // the second. The current one becomes "Алгебра", although another was edited.
        QCOMPARE(comboTexts(combo(w)), (QStringList{"Алгебра", "Астрономия", "биология"}));
        // The row is looked up by its old id: a rename must keep the id, since the tests refer to
        // their discipline by it.
        QCOMPARE(bank->value(QStringLiteral("select disciplina from disciplini where disciplinaid=%1").arg(physics),
                             QStringLiteral("disciplina"))
                     .toText(),
                 QStringLiteral("Астрономия"));
        QCOMPARE(combo(w)->currentText(), QStringLiteral("Алгебра"));
        QCOMPARE(core::globals().curdisciplinaid, algebra);
        // The tests stay with the renamed discipline.
        QCOMPARE(bank->countMain(QStringLiteral("scenarii where disciplinaid=%1").arg(physics)), 2);
    }

    void nameIsNotTrimmed()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(press(w, QStringLiteral("cmddiscadd")));
        // Two spaces on each side have to survive both in the table and in the combo.
        nameBox(w)->setText(QStringLiteral("  Химия  "));
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        QVERIFY(storedDisciplines().contains(QStringLiteral("  Химия  ")));
        QVERIFY(comboTexts(combo(w)).contains(QStringLiteral("  Химия  ")));
    }

    void emptyNameIsWrittenAsEmptyText()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(press(w, QStringLiteral("cmddiscadd")));
        // Saved without typing: an empty name is accepted and no message is expected.
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        QCOMPARE(storedDisciplines().size(), 4);
        QVERIFY(storedDisciplines().contains(QString()));
        // The empty text sorts before the other names, so it takes index 0.
        QCOMPARE(combo(w)->itemText(0), QString());
    }

    void nameTooLongIsRefusedAndNothingIsWritten()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(press(w, QStringLiteral("cmddiscadd")));
        // One character more than the 255 that the message allows.
        nameBox(w)->setText(QString(256, QChar(u'ж')));
        (*prompt)->answerMessage(ui::Answer::Ok, QStringLiteral("Название дисциплины длиннее 255 символов."));
        // The answer is queued before the press, because the message comes up while the save is
        // being handled. A refused save leaves the frame in adding mode.
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        QCOMPARE(bank->countMain(QStringLiteral("disciplini")), 3);
        // Still adding, with the text kept for correction.
        QVERIFY(nameBox(w)->isVisible());
        QCOMPARE(nameBox(w)->text().size(), 256);
        QVERIFY(usable(child<QPushButton>(w, "cmddiscupdate")));
    }

    // Add and edit share one cancel command, so both rows expect exactly the same result.
    void cancelWritesNothingAndKeepsTheDiscipline_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("after add") << "cmddiscadd";
        QTest::newRow("after edit") << "cmddiscedit";
    }
    void cancelWritesNothingAndKeepsTheDiscipline()
    {
        QFETCH(QString, command);
        core::frmmenu* w = catalogue();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        // "Оптика" is the second test of its discipline. Choosing it first makes the reset
        // visible: after the cancel the discipline is still "Физика", but the test has gone back
        // to "Механика".
        QVERIFY(pickTest(w, QStringLiteral("Оптика")));
        QCOMPARE(core::globals().curscenarioid, optics);
        QVERIFY(press(w, command));
        nameBox(w)->setText(QStringLiteral("Химия"));
        QVERIFY(press(w, QStringLiteral("cmddisccancel")));
        // The stored names are in id order, and neither the typed "Химия" nor a changed name is
        // among them.
        QCOMPARE(storedDisciplines(), (QStringList{"Физика", "биология", "Алгебра"}));
        QCOMPARE(combo(w)->currentText(), QStringLiteral("Физика"));
        QCOMPARE(core::globals().curdisciplinaid, physics);
        // The test list is rebuilt with its first test current.
        QCOMPARE(currentTestText(w), QStringLiteral("Механика"));
        QCOMPARE(core::globals().curscenarioid, mechanics);
        verifyBrowsing(w);
        QVERIFY(child<QGroupBox>(w, "frascenlist")->isVisible());
        QVERIFY(child<QGroupBox>(w, "frascenpar")->isVisible());
    }

    void deleteAnsweredCancelChangesNothing()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        (*prompt)->answerMessage(ui::Answer::Cancel, discDeleteQuestion);
        QVERIFY(press(w, QStringLiteral("cmddiscdelete")));
        // Exactly one question is asked, with OK and Cancel and no icon. Both the table counts and
        // the selection must be as before the press.
        QCOMPARE((*prompt)->messages().size(), 1);
        QCOMPARE((*prompt)->messages().first().buttons, ui::Buttons::OkCancel);
        QCOMPARE((*prompt)->messages().first().icon, ui::Icon::None);
        QCOMPARE(bank->countMain(QStringLiteral("disciplini")), 3);
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), 3);
        QCOMPARE(combo(w)->currentText(), QStringLiteral("Физика"));
        QCOMPARE(core::globals().curdisciplinaid, physics);
    }

    void deleteRemovesTheDisciplineWithItsTestsFromTheMainDatabase()
    {
        // Two questions belong to physics tests and one to the biology test, so each table below
        // has something to lose and something to keep.
        const qint32 q1 = bank->addQuestion(mechanics);
        const qint32 q2 = bank->addQuestion(optics);
        const qint32 q3 = bank->addQuestion(cells);
        // addAttempt() returns the id of the new attempt, which the answer then refers to.
        bank->addAnswer(bank->addAttempt(mechanics), q1);
        bank->addAnswer(bank->addAttempt(cells), q3);
        bank->addPicture(q2);

        core::frmmenu* w = catalogue();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        (*prompt)->answerMessage(ui::Answer::Ok, discDeleteQuestion);
        QVERIFY(press(w, QStringLiteral("cmddiscdelete")));

        QCOMPARE(storedDisciplines(), (QStringList{"биология", "Алгебра"}));
        // What is left after "Физика" goes: of three tests one, of three questions one, of two
        // attempts one.
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), 1);
        QCOMPARE(bank->countMain(QStringLiteral("voprosi")), 1);
        QCOMPARE(bank->countMain(QStringLiteral("oprosi")), 1);
        // The other two files keep what they held.
        QCOMPARE(bank->countAnswers(QStringLiteral("otveti")), 2);
        // The one picture belongs to q2, whose question has just been deleted with its test.
        // Deleting a discipline thus leaves rows in the answers and pictures files whose question
        // no longer exists, unlike deleting a single test.
        QCOMPARE(bank->countPictures(QStringLiteral("voprpici")), 1);
        QCOMPARE(comboTexts(combo(w)), (QStringList{"Алгебра", "биология"}));
        QCOMPARE(combo(w)->currentText(), QStringLiteral("Алгебра"));
        QCOMPARE(core::globals().curdisciplinaid, algebra);
    }

    // A discipline whose test has many attempts is deleted with the window served under the busy
    // pointer (a zero timer fires inside the deletion).
    void deleteOfALargeDisciplineKeepsTheWindowServed()
    {
        for (int i = 0; i < 300; ++i)
            bank->addAttempt(mechanics);
        core::frmmenu* w = catalogue();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        (*prompt)->answerMessage(ui::Answer::Ok, discDeleteQuestion);
        // Started right before the press and stopped right after it, so that what is measured
        // falls within the deletion and not in opening the window.
        windowtest::Pauses pauses;
        pauses.start();
        QVERIFY(press(w, QStringLiteral("cmddiscdelete")));
        pauses.stop();
        QVERIFY(pauses.servedUnderTheBusyPointer());
        QCOMPARE(bank->countMain(QStringLiteral("oprosi where scenarioid=%1").arg(mechanics)), 0);
        // findText() returns -1 when no item has the text.
        QCOMPARE(combo(w)->findText(QStringLiteral("Физика")), -1);
    }

    void withoutAnyDisciplineOnlyAddingIsPossible()
    {
        core::frmmenu* w = catalogue();
        // The disciplines are deleted one by one through the window, each with its own queued
        // answer, so the empty state is reached the way a user would reach it.
        for (const char* name : {"Алгебра", "биология", "Физика"}) {
            QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QString::fromUtf8(name)));
            (*prompt)->answerMessage(ui::Answer::Ok, discDeleteQuestion);
            QVERIFY(press(w, QStringLiteral("cmddiscdelete")));
        }
        QCOMPARE(bank->countMain(QStringLiteral("disciplini")), 0);
        QCOMPARE(combo(w)->count(), 0);
        // The tests of the last deleted discipline are not shown any more.
        QCOMPARE(child<QListWidget>(w, "lstscenlist")->count(), 0);
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(usable(child<QPushButton>(w, "cmddiscadd")));
        // Without a discipline there is nothing for the test commands to work on either, so adding
        // a test is off as well. The button name is passed as the message, which tells a failure
        // in the loop apart.
        for (const char* b :
             {"cmddiscedit", "cmddiscdelete", "cmdscenadd", "cmdscenselect", "cmdscenedit", "cmdscendelete"})
            QVERIFY2(!usable(child<QPushButton>(w, b)), b);

        // A cancelled first add returns to that state.
        QVERIFY(press(w, QStringLiteral("cmddiscadd")));
        // A cancel has no earlier discipline to return to here, so it must not switch the edit and
        // delete commands back on.
        QVERIFY(press(w, QStringLiteral("cmddisccancel")));
        QVERIFY(!usable(child<QPushButton>(w, "cmddiscedit")));
        QVERIFY(!usable(child<QPushButton>(w, "cmdscenadd")));

        QVERIFY(press(w, QStringLiteral("cmddiscadd")));
        nameBox(w)->setText(QStringLiteral("Химия"));
        QVERIFY(press(w, QStringLiteral("cmddiscupdate")));
        // The first added discipline is shown and made current at once. It has no tests yet, which
        // is why a test can be added but not chosen.
        QCOMPARE(comboTexts(combo(w)), QStringList{"Химия"});
        QCOMPARE(combo(w)->currentIndex(), 0);
        verifyBrowsing(w);
        QVERIFY(usable(child<QPushButton>(w, "cmdscenadd")));
        QVERIFY(!usable(child<QPushButton>(w, "cmdscenselect")));
    }

    void reopeningSelectsTheCurrentDiscipline()
    {
        core::Globals& g = core::globals();
        // Set before the window opens, as the catalogue takes its starting selection from these
        // two globals. Biology is second by name, so showing it cannot be the fallback to the
        // first discipline.
        g.curscenarioid = cells;
        g.curdisciplinaid = biology;
        core::frmmenu* w = catalogue();
        QCOMPARE(combo(w)->currentText(), QStringLiteral("биология"));
        QCOMPARE(currentTestText(w), QStringLiteral("Клетка"));
        QVERIFY(!usable(child<QPushButton>(w, "cmddiscupdate")));
        QVERIFY(!usable(child<QPushButton>(w, "cmddisccancel")));
        QVERIFY(!usable(child<QPushButton>(w, "cmdscenupdate")));
        QVERIFY(!usable(child<QPushButton>(w, "cmdscencancel")));
        // In browsing the parameter frame is visible but disabled: it shows the test without
        // letting it be changed.
        QVERIFY(child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isEnabled());
    }

    void reopeningWhenTheCurrentDisciplineIsGoneSelectsNone()
    {
        core::Globals& g = core::globals();
        g.curscenarioid = cells;
        g.curdisciplinaid = biology;
        // Deleted directly in the database, so that the globals still name a discipline that the
        // window cannot find.
        bank->main()->execute(QStringLiteral("delete from disciplini where disciplinaid=%1").arg(biology));
        core::frmmenu* w = catalogue();
        QCOMPARE(comboTexts(combo(w)), (QStringList{"Алгебра", "Физика"}));
        // A discipline id that is set but not found leaves the combo without a selection. That
        // differs from having no current discipline at all, where the first one is taken.
        QCOMPARE(combo(w)->currentIndex(), -1);
        QCOMPARE(child<QListWidget>(w, "lstscenlist")->count(), 0);
        // No test can be added to a discipline that is not chosen.
        QVERIFY(!usable(child<QPushButton>(w, "cmdscenadd")));
        (*prompt)->answerMessage(ui::Answer::Ok, QStringLiteral("Выберите дисциплину."));
        // With nothing selected the delete command is still available, but it answers with a
        // request to choose a discipline, not with the deletion question, and both rows stay.
        QVERIFY(press(w, QStringLiteral("cmddiscdelete")));
        QCOMPARE(bank->countMain(QStringLiteral("disciplini")), 2);
        // Picking a discipline leads out of the state without a selection and fills the test list
        // again.
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), (QStringList{"Механика", "Оптика"}));
    }

    void reopeningTheCatalogueDropsAnUnsavedEdit()
    {
        core::frmmenu* w = catalogue();
        QVERIFY(press(w, QStringLiteral("cmddiscedit")));
        nameBox(w)->setText(QStringLiteral("не сохранять"));
        // Choosing the catalogue again in the middle of an edit works like a cancel: the frame
        // returns to browsing and the typed name is not written.
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        verifyBrowsing(w);
        QCOMPARE(storedDisciplines(), (QStringList{"Физика", "биология", "Алгебра"}));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// here, after the class.
QTEST_MAIN(tst_frmmenu_disciplines)
#include "tst_frmmenu_disciplines.moc"
