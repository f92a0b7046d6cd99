// The main menu window's shell: its menus and their enabling, Activate with and without a current
// test, the changes to other windows, the hosted commands and the end of the program.

#include "frmmenufixture.h"

#include "app/mkdb/demobank.h"
#include "core/frmabout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>

using namespace frmmenutest;

// QObject stands first among the bases because moc requires it. CatalogueFixture is a private base
// and supplies the bank, the scripted prompt and the helpers that open the menu and operate it.
class tst_frmmenu : public QObject, CatalogueFixture
{
    Q_OBJECT

  private:
    // A window in each situation of the enabling table.
    core::frmmenu* situation(const QString& which)
    {
        // The current test is put into the globals before the window opens, because the window
        // takes it from there when it is activated.
        core::Globals& g = core::globals();
        // The name is read from both ends, so "catalogue opened with test" sets the globals here
        // and opens the catalogue below. "activate without test" does not match, since it ends in
        // "without test" and not in "with test".
        if (which.endsWith(QLatin1String("with test"))) {
            g.curdisciplinaid = physics;
            g.curscenarioid = optics;
            g.curscenario = QStringLiteral("Оптика");
        }
        core::frmmenu* w = openMenu();
        if (which.startsWith(QLatin1String("catalogue opened")) || which == QLatin1String("test chosen"))
            choose(w, QStringLiteral("mnuscenselect"));
        // Takes the test the catalogue has selected by itself. That is "Уравнения", the test of
        // the first discipline, and tests that use this situation rely on it.
        if (which == QLatin1String("test chosen"))
            press(w, QStringLiteral("cmdscenselect"));
        return w;
    }

  private slots:
    // startWithCatalogue() has to come first, as the bank is used right after it. The two
    // questions differ in their flag, and the question counts shown for the optics test, 2 and 1,
    // follow from them.
    void init()
    {
        startWithCatalogue();
        bank->addQuestion(optics, true);
        bank->addQuestion(optics, false);
    }
    void cleanup() { finish(); }

    void windowOpensMaximizedWithItsCaption()
    {
        core::frmmenu* w = openMenu();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("ОСНОВНОЕ МЕНЮ"));
        QVERIFY(w->isMaximized());
        QCOMPARE(core::currentWindow(), w);
    }

    void menuCaptionsInOrder()
    {
        core::frmmenu* w = openMenu();
        QStringList titles;
        // actions() returns the menus in the order in which they are shown, so the order is tested
        // along with the captions.
        for (QAction* a : w->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"Тест", "Редактор", "Результаты", "Система", "Сервис", "Рейтинг", "Помощь"}));
        auto* test = child<QMenu>(w, QStringLiteral("mnuscen"));
        QStringList items;
        // A separator is written as a dash so that its place among the items is compared too.
        for (QAction* a : test->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"Выбрать, параметры", "Копировать в WORD", "-", "Экспорт во внешнюю базу данных",
                                     "Импорт из внешней базы данных", "-", "Выход из программы"}));
        QCOMPARE(w->menuItem("mnutoolsconvfrompelk")->text(),
                 QStringLiteral("из специального текстового файла в ВЕЛИНОРА"));
        QCOMPARE(w->menuItem("mnutoolsconvtotxt")->text(), QStringLiteral("из ВЕЛИНОРА в специальный текстовый файл"));
        QCOMPARE(w->menuItem("mnutoolsbdcompact")->text(), QStringLiteral("Сжатие баз данных"));
        QCOMPARE(w->menuItem("mnusysparol")->text(), QStringLiteral("Пароли"));
        for (const QString& name : everyMenuItem)
            QVERIFY2(w->menuItem(name)->isVisible(), qPrintable(name));
    }

    // Every item of the menu bar in each situation: the ones listed are disabled, all others enabled.
    void menuEnabling_data()
    {
        // The table holds an item's own flag and not whether the user can get at it. With no test,
        // mnured is listed but mnuredvopr is not, although withoutTestOnlyTheMenuBarShows() finds
        // the latter out of reach.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("activate without test")
            << "activate without test" << QStringList{"mnuscenexport", "mnured",      "mnuresstat", "mnutoolsconvtotxt",
                                                      "mnuraiting",    "mnuscenword", "mnusysparol"};
        // A current test frees six of the seven items disabled in the row before. mnusysparol
        // stays disabled in all five situations.
        QTest::newRow("activate with test") << "activate with test" << QStringList{"mnusysparol"};
        // The seven items disabled without a test and five more: mnuscenimport, mnures, mnusys,
        // mnutools and mnuhelp.
        QTest::newRow("catalogue opened")
            << "catalogue opened"
            << QStringList{"mnuscenexport", "mnured", "mnuresstat", "mnutoolsconvtotxt", "mnuraiting", "mnuscenword",
                           "mnuscenimport", "mnures", "mnusys",     "mnutools",          "mnuhelp",    "mnusysparol"};
        // Opening the catalogue leaves export, statistics and the writer as they were.
        QTest::newRow("catalogue opened with test")
            << "catalogue opened with test"
            << QStringList{"mnured", "mnuraiting", "mnuscenword", "mnuscenimport", "mnures",
                           "mnusys", "mnutools",   "mnuhelp",     "mnusysparol"};
        // Choosing a test ends the restrictions of the open catalogue, so the result equals that
        // of activating with a test.
        QTest::newRow("test chosen") << "test chosen" << QStringList{"mnusysparol"};
    }
    void menuEnabling()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, disabled);
        // The local variable has the same name as the method and hides it, hence the this->.
        core::frmmenu* w = this->situation(situation);
        QVERIFY(w);
        for (const QString& item : everyMenuItem) {
            // One list serves for both directions: an item that is not listed must be enabled, so
            // an item disabled by mistake is caught as well.
            const bool expected = !disabled.contains(item);
            QVERIFY2(w->menuItem(item)->isEnabled() == expected,
                     qPrintable(item + (expected ? " should be enabled" : " should be disabled")));
        }
    }

    void withoutTestOnlyTheMenuBarShows()
    {
        core::frmmenu* w = openMenu();
        for (const char* f : {"Fradisciplina", "frascenlist", "frascenpar", "frascenraiting"})
            QVERIFY2(!child<QGroupBox>(w, f)->isVisible(), f);
        // Without a current test the main database is not opened at all.
        // databaseThatCannotBeOpenedIsReported() has to set a test for that reason.
        QVERIFY(!w->maindb());
        // What the first start offers.
        for (const char* item : {"mnuscenimport", "mnuresopros", "mnusyspols", "mnutoolsmonit", "mnutoolsconvfrompelk",
                                 "mnutoolsbdcompact", "mnuscenselect", "mnuhelpprog"})
            QVERIFY2(reachable(w, item), item);
        // reachable() is asked here and not isEnabled(), since some of these items are cut off
        // only by the menu above them.
        for (const char* item : {"mnuscenexport", "mnuredvopr", "mnuredparam", "mnuresstat", "mnutoolsconvtotxt",
                                 "mnuraitingshow", "mnuscenword", "mnusysparol"})
            QVERIFY2(!reachable(w, item), item);
    }

    void withCurrentTestItsParametersShowReadOnly()
    {
        core::frmmenu* w = situation(QStringLiteral("activate with test"));
        QVERIFY(!child<QGroupBox>(w, "Fradisciplina")->isVisible());
        QVERIFY(!child<QGroupBox>(w, "frascenlist")->isVisible());
        auto* par = child<QGroupBox>(w, "frascenpar");
        QVERIFY(par->isVisible());
        // The group box is visible but disabled as a whole, and that makes the fields in it
        // read-only.
        QVERIFY(!par->isEnabled());
        QCOMPARE(child<QLineEdit>(w, "txtscenparname")->text(), QStringLiteral("Оптика"));
        QCOMPARE(child<QLineEdit>(w, "txtscenparid")->text(), QString::number(optics));
        // Both questions added in init() count here, and the next label counts just one of them.
        QCOMPARE(child<QLabel>(w, "lblscenparallvopros")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(w, "lblscenparpomvopros")->text(), QStringLiteral("1"));
        QCOMPARE(child<QComboBox>(w, "Cbodisciplina")->currentText(), QStringLiteral("Физика"));
        QCOMPARE(currentTestText(w), QStringLiteral("Оптика"));
        QVERIFY(w->maindb());
        // Rebuilding the lists leaves the current test and discipline as they were.
        QCOMPARE(core::globals().curscenarioid, optics);
        QCOMPARE(core::globals().curdisciplinaid, physics);
        QCOMPARE(core::globals().curscenario, QStringLiteral("Оптика"));
    }

    void returningFromAWorkingWindowShowsTheTestAgain()
    {
        // Without a registered window for frmfind the menu would stay where it is, and there would
        // be nothing to return from.
        standIn(core::WindowId::frmfind, QStringLiteral("frmfind"));
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        QVERIFY(choose(w, QStringLiteral("mnuresopros")));
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmfind"));
        // The search window's way back.
        auto* back = qobject_cast<core::frmmenu*>(core::switchwindow(core::WindowId::frmmenu));
        settle();
        QVERIFY(back);
        QVERIFY(child<QGroupBox>(back, "frascenpar")->isVisible());
        QVERIFY(!child<QGroupBox>(back, "frascenpar")->isEnabled());
        // The new window knows the test only through the globals, which kept it while the search
        // window was open.
        QCOMPARE(child<QLineEdit>(back, "txtscenparname")->text(), QStringLiteral("Уравнения"));
        for (const QString& item : everyMenuItem)
            QCOMPARE(back->menuItem(item)->isEnabled(), item != QLatin1String("mnusysparol"));
    }

    void aboutBoxAndBack()
    {
        core::registerWindow(core::WindowId::frmAbout, [] { return new core::frmAbout; });
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        QVERIFY(choose(w, QStringLiteral("mnuhelpprog")));
        QWidget* about = core::currentWindow();
        QVERIFY(qobject_cast<core::frmAbout*>(about));
        QVERIFY(press(about, QStringLiteral("cmdOK")));
        auto* back = qobject_cast<core::frmmenu*>(core::currentWindow());
        QVERIFY(back);
        // The test chosen before the detour is shown again, and the check below confirms that its
        // editor can still be reached.
        QCOMPARE(child<QLineEdit>(back, "txtscenparname")->text(), QStringLiteral("Уравнения"));
        QVERIFY(reachable(back, QStringLiteral("mnuredvopr")));
    }

    void parameterCombosHoldEachItemOnce()
    {
        standIn(core::WindowId::frmAbout, QStringLiteral("frmAbout"));
        // Set directly and only once. The globals outlast the windows, so each of the three visits
        // opens with the same current test.
        core::globals().curscenarioid = optics;
        core::globals().curdisciplinaid = physics;
        // Each visit builds the window anew and also shows it twice. A combo box filled on every
        // show would then hold "да" and "нет" more than once, which the exact lists below rule
        // out.
        for (int visit = 0; visit < 3; ++visit) {
            core::frmmenu* w = openMenu();
            // Showing the window again (the desktop giving it back) does not add anything.
            w->hide();
            w->showMaximized();
            const QStringList yesNo{"да", "нет"};
            for (const char* c : {"cboscenparindik", "cboscenparnaprav", "cboscenparlimvopr", "cboscenparlimscen"})
                QCOMPARE(comboTexts(child<QComboBox>(w, c)), yesNo);
            QCOMPARE(comboTexts(child<QComboBox>(w, "cboscenpartipcon")),
                     (QStringList{"оценка", "зачет/незачет", "рейтинговый", "рейт.-полож.ответы", "рейт.-квадрат"}));
            QCOMPARE(comboTexts(child<QComboBox>(w, "cboscenparporvopr")),
                     (QStringList{"по возрастанию", "случайный"}));
            QCOMPARE(comboTexts(child<QComboBox>(w, "cboscenparnum")), (QStringList{"числом", "процентом"}));
            // Leaving through the About item makes the next pass open a new menu window and not
            // reuse the current one.
            QVERIFY(choose(w, QStringLiteral("mnuhelpprog")));
            QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmAbout"));
        }
    }

    void activateSetsTheWindowsOwnLettersAndQuote()
    {
        core::frmmenu* w = openMenu();
        QCOMPARE(w->answerletters(), (QStringList{"а", "б", "в", "г", "д", "е"}));
        // Positions count from 1: 1 gives "а" and 6 gives "е". The neighbours 0 and 7 yield an
        // empty text instead of reading outside the list.
        QCOMPARE(w->answerletter(1), QStringLiteral("а"));
        QCOMPARE(w->answerletter(6), QStringLiteral("е"));
        QVERIFY(w->answerletter(0).isEmpty());
        QVERIFY(w->answerletter(7).isEmpty());
        QCOMPARE(w->quote(), QStringLiteral("'"));
        // The program-wide apostrophe belongs to the access window.
        QVERIFY(core::globals().quote.isEmpty());
        QCOMPARE(child<QLineEdit>(w, "txtscenparnumproc")->text(), QStringLiteral("100"));
        QCOMPARE(child<QLineEdit>(w, "txtscenparnumvalue")->text(), QStringLiteral("20"));
        // The text field has the same geometry as the combo box, so one covers the other exactly
        // when they take turns.
        QCOMPARE(child<QLineEdit>(w, "txtdisciplina")->geometry(), child<QComboBox>(w, "Cbodisciplina")->geometry());
    }

    void navigation_data()
    {
        // The window id travels as an int, a type QTest can hold in a column without further
        // registration, and navigation() casts it back. The same rows also serve the test for
        // windows that are not registered.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("targetName");
        using core::WindowId;
        QTest::newRow("О программе") << "mnuhelpprog" << int(WindowId::frmAbout) << "frmAbout";
        QTest::newRow("Разрешения") << "mnuredparam" << int(WindowId::frmprava) << "frmprava";
        QTest::newRow("Вопросы") << "mnuredvopr" << int(WindowId::frmred) << "frmred";
        QTest::newRow("Опросы") << "mnuresopros" << int(WindowId::frmfind) << "frmfind";
        QTest::newRow("Статистика") << "mnuresstat" << int(WindowId::frmstat) << "frmstat";
        QTest::newRow("Пользователи") << "mnusyspols" << int(WindowId::frmpols) << "frmpols";
        QTest::newRow("Мониторинг") << "mnutoolsmonit" << int(WindowId::frmmonit) << "frmmonit";
    }
    void navigation()
    {
        QFETCH(QString, item);
        QFETCH(int, target);
        QFETCH(QString, targetName);
        // Only the target of the current row is registered, so arriving at a wrong window cannot
        // go unnoticed.
        standIn(core::WindowId(target), targetName);
        // A QPointer, because the window is expected to be destroyed by the change and a plain
        // pointer could not show that.
        QPointer<core::frmmenu> w = situation(QStringLiteral("test chosen"));
        QVERIFY(choose(w, item));
        QVERIFY(core::currentWindow());
        QCOMPARE(core::currentWindow()->objectName(), targetName);
        QVERIFY(!w); // the main menu window was closed and released
        // The chosen test has to survive the change, as the window that follows finds it in the
        // globals.
        QCOMPARE(core::globals().curscenarioid, equations);
    }

    void navigationToAWindowNotBuiltDoesNothing_data() { navigation_data(); }
    void navigationToAWindowNotBuiltDoesNothing()
    {
        QFETCH(QString, item);
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        // An edit in progress. Together with the last check it shows that the attempt does not
        // carry the text of the field into the current test name.
        child<QLineEdit>(w, "txtscenparname")->setText(QStringLiteral("не сохранено"));
        QVERIFY(choose(w, item));
        QCOMPARE(core::currentWindow(), w);
        QVERIFY(w->isVisible());
        // The user is not told anything either: the item simply has no effect.
        QVERIFY((*prompt)->messages().isEmpty());
        QCOMPARE(core::globals().curscenario, QStringLiteral("Уравнения"));
    }

    void permissionsPassTheNameOfTheTestShown()
    {
        standIn(core::WindowId::frmprava, QStringLiteral("frmprava"));
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        // "алгебра" sorts before "Физика" whatever the letter case.
        QCOMPARE(core::globals().curscenario, QStringLiteral("Уравнения"));
        // The user chooses another test.
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        // The discipline comes first, because the list offers the tests of the selected discipline
        // only and "Оптика" belongs to physics.
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")));
        QVERIFY(pickTest(w, QStringLiteral("Оптика")));
        QVERIFY(press(w, QStringLiteral("cmdscenselect")));
        QVERIFY(choose(w, QStringLiteral("mnuredparam")));
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmprava"));
        // The permissions window is handed its test through the globals, so the name and the id
        // must both have moved on from "Уравнения".
        QCOMPARE(core::globals().curscenario, QStringLiteral("Оптика"));
        QCOMPARE(core::globals().curscenarioid, optics);
    }

    void passwordsCanNeverBeChosen()
    {
        // Registered on purpose. Without a target the window would stay the same even if the item
        // worked, and the last check would prove nothing.
        standIn(core::WindowId::frmsyspass, QStringLiteral("frmsyspass"));
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        QVERIFY(!choose(w, QStringLiteral("mnusysparol")));
        // Not even by the program.
        w->menuItem(QStringLiteral("mnusysparol"))->trigger();
        // trigger() on a disabled QAction does nothing. Settling first gives a change of window
        // the chance to happen before it is ruled out.
        settle();
        QCOMPARE(core::currentWindow(), w);
    }

    void exitEndsTheProgram()
    {
        // Held by a QPointer so that the last line can tell that the window was destroyed along
        // with the end of the program.
        QPointer<core::frmmenu> w = openMenu();
        QVERIFY(choose(w, QStringLiteral("mnuscenexit")));
        QVERIFY(core::programEnded());
        QCOMPARE(core::programExitCode(), 0);
        QVERIFY(!core::currentWindow());
        QVERIFY(!w);
    }

    void closeBoxEndsTheProgram()
    {
        // A current test is set here, so the main database is open when the close box is used; an
        // earlier test found it open in this situation.
        QPointer<core::frmmenu> w = situation(QStringLiteral("activate with test"));
        QVERIFY(w->close());
        // The window is looked at after settle(), since its deletion may wait for the event loop.
        settle();
        QVERIFY(!w);
        QVERIFY(core::programEnded());
    }

    void hostedCommandsRunInsideTheWindow_data()
    {
        QTest::addColumn<QString>("item");
        // The rows come from the window class itself, so an item added to hostedItems() is tested
        // without a change here.
        for (const QString& item : core::frmmenu::hostedItems())
            QTest::newRow(qPrintable(item)) << item;
    }
    void hostedCommandsRunInsideTheWindow()
    {
        QFETCH(QString, item);
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        int runs = 0;
        core::frmmenu* seen = nullptr;
        bool hadMaindb = false;
        // setCommand() is static, so the command belongs to the class and not to this window. It
        // captures locals by reference and must not run after this function has returned.
        core::frmmenu::setCommand(item, [&](core::frmmenu& menu) {
            ++runs;
            seen = &menu;
            // Recorded while the command runs, because a command may rely on the main database
            // being open at that moment.
            hadMaindb = menu.maindb() != nullptr;
        });
        QVERIFY(choose(w, item));
        QCOMPARE(runs, 1);
        // The command is given the very window it was chosen in, and that window is still current
        // afterwards.
        QCOMPARE(seen, w);
        QVERIFY(hadMaindb);
        QCOMPARE(core::currentWindow(), w);
    }

    void hostedCommandWithoutItsPartDoesNothing()
    {
        // Holds only if commands set by other tests are gone by now, since they are kept by the
        // class.
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        for (const QString& item : core::frmmenu::hostedItems())
            QVERIFY(choose(w, item));
        QCOMPARE(core::currentWindow(), w);
        // Choosing an item without a command counts as a success for choose(), yet it shows
        // nothing and leaves the current test alone.
        QVERIFY((*prompt)->messages().isEmpty());
        QCOMPARE(core::globals().curscenarioid, equations);
    }

    void hostedCommandFailureIsReported()
    {
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        // The error is thrown inside the handler of a menu item. It has to end as the message
        // prepared below, with description, number and source on three lines, and must not pass
        // through Qt's signal code.
        core::frmmenu::setCommand(QStringLiteral("mnuscenimport"), [](core::frmmenu&) {
            throw db::Error(3024, QStringLiteral("Файл не найден"), QStringLiteral("Ruvidadi.Workspace"));
        });
        (*prompt)->answerMessage(ui::Answer::Ok,
                                 QStringLiteral("Описание: Файл не найден\nНомер: 3024\nПричина: Ruvidadi.Workspace"));
        QVERIFY(choose(w, QStringLiteral("mnuscenimport")));
        QCOMPARE(core::currentWindow(), w);
    }

    void compactionCanReleaseTheMainDatabase()
    {
        core::frmmenu* w = situation(QStringLiteral("test chosen"));
        // The command releases the database and opens it again before it returns, so the window is
        // usable for the next item. A failing QVERIFY in the lambda leaves only the lambda: the
        // reopening would be skipped, while the test would go on and be recorded as failed.
        core::frmmenu::setCommand(QStringLiteral("mnutoolsbdcompact"), [](core::frmmenu& menu) {
            menu.releaseMaindb();
            QVERIFY(!menu.maindb());
            menu.reopenMaindb();
        });
        QVERIFY(choose(w, QStringLiteral("mnutoolsbdcompact")));
        QVERIFY(w->maindb());
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        // Filling the list needs a working database, so it shows that the reopened one can really
        // be read. One entry is right, because the catalogue starts with the first discipline and
        // its single test.
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), (QStringList{"Уравнения"}));
    }

    void theDemoBankCanBeBrowsedAndATestChosen()
    {
        // The old bank is destroyed before the new one is built. Assigning the new one directly
        // would construct it while the old one still existed.
        bank.reset(); // the demo bank goes into empty files
        bank = std::make_unique<Bank>();
        demobank::fillDemoBank(bank->files(), ownerPassword);
        core::frmmenu* w = openMenu();
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        QCOMPARE(comboTexts(child<QComboBox>(w, "Cbodisciplina")), (QStringList{"Информатика", "Математика"}));
        // The list belongs to "Информатика", the first discipline. Pressing cmdscenselect below
        // without picking anything therefore takes "Основы информатики".
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")),
                 (QStringList{"Основы информатики", "Системы счисления"}));
        QVERIFY(press(w, QStringLiteral("cmdscenselect")));
        QCOMPARE(core::globals().curscenario, QStringLiteral("Основы информатики"));
        QCOMPARE(child<QLineEdit>(w, "txtscenparauthor")->text(), QStringLiteral("Иванов И. И."));
        // Only required to be above zero, so the demo bank can gain or lose questions without
        // breaking the test.
        QVERIFY(child<QLabel>(w, "lblscenparallvopros")->text().toInt() > 0);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        QCOMPARE(child<QTabWidget>(w, "tabscenraiting")->tabText(0), QStringLiteral("Начальный"));
    }

    void databaseThatCannotBeOpenedIsReported()
    {
        // A current test is needed, otherwise the window would not try to open the database and
        // there would be no failure to report.
        core::globals().curscenarioid = optics;
        core::globals().curdisciplinaid = physics;
        // Derived from the path of the real file, so the folder exists and only the file itself
        // cannot be found.
        core::globals().dsn = bank->files().main + QStringLiteral(".missing");
        (*prompt)->answerMessage(ui::Answer::Ok);
        core::frmmenu* w = openMenu();
        // The failure is reported once and the window still opens, so the user is not left without
        // the menu.
        QVERIFY(w);
        QCOMPARE((*prompt)->messages().size(), 1);
        // Only the opening label is compared, as the rest of the text comes from the database
        // layer.
        QVERIFY((*prompt)->messages().first().text.startsWith(QStringLiteral("Описание: ")));
        QCOMPARE((*prompt)->messages().first().icon, ui::Icon::Critical);
    }
};

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_frmmenu)
#include "tst_frmmenu.moc"
