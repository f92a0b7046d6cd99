#include "core/guard.h"
#include "core/navigation.h"
#include "prompt_qtest.h"
#include "startupfixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace core;
using testsupport::registerStandIn;
using testsupport::settle;
using testsupport::StandInWindow;

class tst_navigation : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        resetNavigation();
        registerStandIn(WindowId::frmmenu, QStringLiteral("frmmenu"));
        registerStandIn(WindowId::frmAbout, QStringLiteral("frmAbout"));
        registerStandIn(WindowId::Frmpath, QStringLiteral("Frmpath"));
        registerStandIn(WindowId::frmpols, QStringLiteral("frmpols"));
        // created() hands out the counter itself; starting from 0 lets the tests compare absolute
        // counts.
        StandInWindow::created() = 0;
    }
    void cleanup() { resetNavigation(); }

    void switchClosesTheWindowAndOpensTheTarget();
    void windowsOpenMaximizedOrAtDesignSize_data();
    void windowsOpenMaximizedOrAtDesignSize();
    void everyOpeningCreatesANewWindow();
    void aTargetWithoutAWindowChangesNothing();
    void closingTheCurrentWindowEndsTheProgram();
    void endProgramLeavesNoWindow();
    void aWindowThatEndsTheProgramWhileOpening();
    void aWindowThatFailsToOpen();
    void handlersTurnTheEndIntoTheEndOfTheProgram();
    void theEventLoopGoesOnBetweenTwoWindows();
    void theEventLoopEndsWithTheLastWindow();
};

void tst_navigation::switchClosesTheWindowAndOpensTheTarget()
{
    QPointer<QWidget> menu = openFirstWindow(WindowId::frmmenu);
    QVERIFY(menu);
    QCOMPARE(currentWindow(), menu.data());
    QVERIFY(menu->isVisible());

    QPointer<QWidget> about = switchwindow(WindowId::frmAbout);
    QVERIFY(about);
    QCOMPARE(currentWindow(), about.data());
    QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
    QVERIFY(about->isVisible());
    // Before the event loop has run, the old window may be deleted or just hidden; both are
    // accepted here.
    QVERIFY(!menu || !menu->isVisible());
    settle();
    QVERIFY(!menu); // released, with everything it held
    QVERIFY(about);
    QVERIFY(!programEnded());
}

void tst_navigation::windowsOpenMaximizedOrAtDesignSize_data()
{
    QTest::addColumn<WindowId>("target");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("main menu") << WindowId::frmmenu << true;
    QTest::newRow("users") << WindowId::frmpols << true;
    QTest::newRow("about box") << WindowId::frmAbout << false;
    QTest::newRow("paths dialog") << WindowId::Frmpath << false;
}

void tst_navigation::windowsOpenMaximizedOrAtDesignSize()
{
    QFETCH(WindowId, target);
    QFETCH(bool, maximized);
    // No first window is opened here: switchwindow() also has to work when there is nothing to
    // close.
    QWidget* w = switchwindow(target);
    QVERIFY(w);
    QCOMPARE(w->isMaximized(), maximized);
}

void tst_navigation::everyOpeningCreatesANewWindow()
{
    QPointer<QWidget> first = openFirstWindow(WindowId::frmmenu);
    switchwindow(WindowId::frmAbout);
    QPointer<QWidget> second = switchwindow(WindowId::frmmenu);
    // Menu, about box and menu again make 3: going back builds a new menu instead of showing the
    // first one.
    QCOMPARE(StandInWindow::created(), 3);
    settle();
    QVERIFY(!first);
    QVERIFY(second);
    QCOMPARE(currentWindow(), second.data());
}

void tst_navigation::aTargetWithoutAWindowChangesNothing()
{
    QWidget* menu = openFirstWindow(WindowId::frmmenu);
    // init() registers nothing for frmred. The switch has to notice this before it closes the
    // menu, or the user would be left without a window.
    QVERIFY(!windowAvailable(WindowId::frmred));
    QCOMPARE(switchwindow(WindowId::frmred), nullptr);
    QCOMPARE(currentWindow(), menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(StandInWindow::created(), 1);
}

void tst_navigation::closingTheCurrentWindowEndsTheProgram()
{
    QPointer<QWidget> menu = openFirstWindow(WindowId::frmmenu);
    // Qt's default is true; it must be off here, so that navigation and not Qt decides when the
    // program ends.
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    menu->close(); // the close box
    settle();
    QVERIFY(!menu);
    QVERIFY(programEnded());
    QCOMPARE(programExitCode(), 0);
    QCOMPARE(currentWindow(), nullptr);
}

void tst_navigation::endProgramLeavesNoWindow()
{
    QPointer<QWidget> menu = openFirstWindow(WindowId::frmmenu);
    endProgram(3);
    QVERIFY(programEnded());
    QCOMPARE(programExitCode(), 3);
    QCOMPARE(currentWindow(), nullptr);
    QVERIFY(!menu || !menu->isVisible());
    // Nothing further opens once the program has ended.
    QCOMPARE(switchwindow(WindowId::frmAbout), nullptr);
    QCOMPARE(StandInWindow::created(), 1);
    // The first exit code stands: a second call with 5 leaves it at 3.
    endProgram(5);
    QCOMPARE(programExitCode(), 3);
}

void tst_navigation::aWindowThatEndsTheProgramWhileOpening()
{
    // The factory throws instead of returning a window. switchwindow() must absorb the exception,
    // return null and take over its exit code 1.
    registerWindow(WindowId::Frmpath, []() -> QWidget* { throw ProgramEnd{1}; });
    QPointer<QWidget> menu = openFirstWindow(WindowId::frmmenu);
    QCOMPARE(switchwindow(WindowId::Frmpath), nullptr);
    QVERIFY(programEnded());
    QCOMPARE(programExitCode(), 1);
    QCOMPARE(currentWindow(), nullptr);
    QVERIFY(!menu || !menu->isVisible());
}

void tst_navigation::aWindowThatFailsToOpen()
{
    registerWindow(WindowId::frmpols, []() -> QWidget* { throw std::runtime_error("disk gone"); });
    openFirstWindow(WindowId::frmmenu);
    ui::ScopedPrompt prompt;
    // Queued before the switch, because the message appears inside switchwindow(). Its second line
    // is the what() text of the exception.
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Не удалось открыть окно программы.\ndisk gone"));
    QCOMPARE(switchwindow(WindowId::frmpols), nullptr);
    // The main menu window is gone already: with no window left the program ends.
    QVERIFY(programEnded());
    QCOMPARE(currentWindow(), nullptr);
}

void tst_navigation::handlersTurnTheEndIntoTheEndOfTheProgram()
{
    openFirstWindow(WindowId::frmmenu);
    bool after = false;
    // runGuarded() reports false when the handler was left by ProgramEnd; the flag shows that
    // nothing after the throw ran.
    const bool ok = runGuarded([&] {
        throw ProgramEnd{1};
        after = true;
    });
    QVERIFY(!ok);
    QVERIFY(!after);
    QVERIFY(programEnded());
    QCOMPARE(currentWindow(), nullptr);
}

// With the window system's rule the run would end when the old window closes, before the new one
// is shown.
void tst_navigation::theEventLoopGoesOnBetweenTwoWindows()
{
    // Switched on to provoke the early end: Qt's own quit would make exec() return 0 instead of 7.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QString shownAtTheEnd;
    QTimer::singleShot(0, [] {
        openFirstWindow(WindowId::frmmenu);
        switchwindow(WindowId::frmAbout);
    });
    QTimer::singleShot(200, [&] {
        shownAtTheEnd = currentWindow() ? currentWindow()->objectName() : QString();
        QCoreApplication::exit(7);
    });
    // Upper limit for a hanging loop; 99 cannot be mistaken for the expected 7.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 7);
    QCOMPARE(shownAtTheEnd, QStringLiteral("frmAbout"));
    QVERIFY(!programEnded());
}

void tst_navigation::theEventLoopEndsWithTheLastWindow()
{
    QTimer::singleShot(0, [] { openFirstWindow(WindowId::frmmenu); });
    QTimer::singleShot(100, [] {
        // If the window never opened, nothing is closed and the guard timer ends the loop with 99.
        if (currentWindow())
            currentWindow()->close();
    });
    // A local timer is stopped by its destructor, so it cannot fire after this test has returned.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    // 0 is the code of an end by closing the window; 99 would mean the loop outlived its last
    // window.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(programEnded());
    QCOMPARE(currentWindow(), nullptr);
}

QTEST_MAIN(tst_navigation)
#include "tst_navigation.moc"
