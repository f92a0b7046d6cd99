#include "core/frmabout.h"
#include "core/navigation.h"
#include "startupfixture.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace core;
using testsupport::settle;

class tst_frmabout : public QObject
{
    Q_OBJECT

  private slots:
    // QTest calls this before each test function and again before each data row, so the three ways
    // back do not influence each other.
    void init()
    {
        resetNavigation();
        testsupport::registerStandIn(WindowId::frmmenu, QStringLiteral("frmmenu"));
        registerWindow(WindowId::frmAbout, [] { return new frmAbout; });
        // The counter is a static that outlives a single test. It starts from zero here so that a
        // later count covers the current test alone.
        testsupport::StandInWindow::created() = 0;
    }
    void cleanup() { resetNavigation(); }

    void showsTitleVersionAndDescription();
    void isAFixedDialogAtDesignSize();
    void returnsToTheMainMenu_data();
    void returnsToTheMainMenu();
    void theCloseBoxEndsTheProgram();
};

void tst_frmabout::showsTitleVersionAndDescription()
{
    QWidget* w = switchwindow(WindowId::frmAbout);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("About Ruvidadi"));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Ruvidadi"));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 1.45.0"));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
             QStringLiteral("Модуль администрирования программы Велинора"));
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    auto* grey = w->findChild<QFrame*>(QStringLiteral("Line1_1"));
    auto* white = w->findChild<QFrame*>(QStringLiteral("Line1_0"));
    // Both are checked before use, as findChild() returns null when the name is not found.
    QVERIFY(grey && white);
    QCOMPARE(grey->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(white->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(white->height(), 2);
    QVERIFY(white->y() > grey->y());
}

void tst_frmabout::isAFixedDialogAtDesignSize()
{
    QWidget* w = switchwindow(WindowId::frmAbout);
    QVERIFY(!w->isMaximized());
    // Equal minimum and maximum sizes leave the user nothing to resize.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
}

void tst_frmabout::returnsToTheMainMenu_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << QStringLiteral("click");
    QTest::newRow("Enter") << QStringLiteral("enter");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

void tst_frmabout::returnsToTheMainMenu()
{
    QFETCH(QString, how);
    // A QPointer turns null when its widget is deleted, which lets the test see below that the
    // window was destroyed and not merely hidden.
    QPointer<QWidget> about = switchwindow(WindowId::frmAbout);
    QVERIFY(about);
    about->activateWindow();
    if (how == u"click")
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    else
        QTest::keyClick(about.data(), how == u"enter" ? Qt::Key_Return : Qt::Key_Escape);
    // The menu has to be current at once, before settle(); the old window is expected to be gone
    // only after it.
    QVERIFY(currentWindow());
    QCOMPARE(currentWindow()->objectName(), QStringLiteral("frmmenu"));
    settle();
    QVERIFY(!about);
    QVERIFY(!programEnded());
}

void tst_frmabout::theCloseBoxEndsTheProgram()
{
    QPointer<QWidget> about = switchwindow(WindowId::frmAbout);
    about->close();
    settle();
    QVERIFY(!about);
    QVERIFY(programEnded());
    QCOMPARE(currentWindow(), nullptr);
    // No menu was created on the way out, so closing does not take the same path as Escape.
    QCOMPARE(testsupport::StandInWindow::created(), 0);
}

QTEST_MAIN(tst_frmabout)
#include "tst_frmabout.moc"
