// A new user's first visit to both windows, on a demonstration bank made by the database tool and
// started the way the program starts (velrconf.ini beside the program, the owner password
// unscrambled from it): choose the test, allow a group at once, then add a group and an examinee
// with a password, leave, and find them again.

#include "access/frmpols.h"
#include "access/frmprava.h"
#include "core/frmmenufixture.h"
#include "core/startup.h"
#include "core/startupfixture.h"
#include "platform/ui/datalist.h"
#include "support/windowinput.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>

using namespace frmmenutest;
using accesstest::clickEntry;
using accesstest::type;

// Walks one user's first session from end to end, with no fixture beneath it: the database tool
// makes the bank, core::main starts the program on it, and the steps go through the real menu. The
// path crosses the menu, the access window and the users window, then returns to both, so what was
// saved must be read back from the files. Steps build on earlier ones and cannot be reordered.
// Window pointers are fetched again after each change of window.
class tst_newuser : public QObject
{
    Q_OBJECT

  private slots:
    // One long function on purpose of the flow: the second half has nothing to find unless the
    // first half saved it.
    void firstVisitOnTheDemoBank()
    {
        // Declared first so that it goes out of scope last, after the other locals that use its
        // folder and its settings file.
        testsupport::ProgramFolder program;
        QVERIFY(program.isValid());
        QProcess mkdb;
        // The folder macro must expand to a string literal, because it is joined with the
        // program's name at compile time.
        mkdb.start(QStringLiteral(RUVIDADI_BIN_DIR "/ruvidadi-mkdb"),
                   {QStringLiteral("--owner-password"), QStringLiteral("demo-owner"), QStringLiteral("--demo"),
                    QStringLiteral("--config"), program.ini(), program.filePath(QStringLiteral("data"))});
        // False if the tool could not start or did not end within 60 seconds. Ending is not
        // success, so the exit code is checked as well.
        QVERIFY(mkdb.waitForFinished(60000));
        QCOMPARE(mkdb.exitCode(), 0);

        // The three windows must be registered before core::main, which shows the menu, and before
        // the menu leads to the other two.
        core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });
        core::registerWindow(core::WindowId::frmpols, [] { return new useraccess::frmpols; });
        core::registerWindow(core::WindowId::frmprava, [] { return new useraccess::frmprava; });
        QVERIFY(core::main());
        settle();
        // Gives null if another window came up, for example when the start did not reach the menu.
        auto* menu = qobject_cast<core::frmmenu*>(core::currentWindow());
        QVERIFY(menu);

        // Choose the demonstration test and open "Разрешения".
        QVERIFY(choose(menu, QStringLiteral("mnuscenselect")));
        // A test has to be chosen before the access window is opened, as that window works on the
        // chosen one.
        QVERIFY(press(menu, QStringLiteral("cmdscenselect")));
        QVERIFY(choose(menu, QStringLiteral("mnuredparam")));
        QWidget* prava = core::currentWindow();
        QCOMPARE(prava->objectName(), QStringLiteral("frmprava"));
        QVERIFY(QTest::qWaitForWindowExposed(prava));
        QCOMPARE(child<QLineEdit>(prava, QStringLiteral("txtpravascen"))->text(), QStringLiteral("Основы информатики"));
        auto* dblprava = child<ui::DataList>(prava, QStringLiteral("dblprava"));
        auto* lblpravaind = child<QLabel>(prava, QStringLiteral("lblpravaind"));
        QCOMPARE(dblprava->text(), QStringLiteral("ИВТ-11"));

        // The group that the demo keeps closed, allowed at once.
        QVERIFY(clickEntry(dblprava, QStringLiteral("ИВТ-12")));
        // Checked before the press, so the change to available is known to come from the button.
        QCOMPARE(lblpravaind->text(), QStringLiteral("сейчас недоступен"));
        QVERIFY(press(prava, QStringLiteral("cmdpravaopen")));
        QCOMPARE(lblpravaind->text(), QStringLiteral("сейчас доступен"));
        QCOMPARE(lblpravaind->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        QVERIFY(prava->grab().save(QDir::temp().filePath(QStringLiteral("newuser-frmprava.png"))));
        child<QAction>(prava, QStringLiteral("mnupravaexit"))->trigger();
        settle();

        // "Пользователи": a new group and an examinee with a password.
        menu = qobject_cast<core::frmmenu*>(core::currentWindow());
        QVERIFY(menu);
        QVERIFY(choose(menu, QStringLiteral("mnusyspols")));
        QWidget* pols = core::currentWindow();
        QVERIFY(QTest::qWaitForWindowExposed(pols));
        QCOMPARE(listTexts(child<QListWidget>(pols, QStringLiteral("Lstgroup"))),
                 (QStringList{"ИВТ-11", "ИВТ-12", "ПМ-21", "ПМ-22", "ЭК-31"}));
        QVERIFY(press(pols, QStringLiteral("cmdgroupadd")));
        type(pols, "txtgroup", QStringLiteral("ПИ-21"));
        QVERIFY(press(pols, QStringLiteral("cmdgroupupdate")));
        // The new group must be selected first, as the examinee added next belongs to the selected
        // group.
        QVERIFY(clickEntry(child<QListWidget>(pols, QStringLiteral("Lstgroup")), QStringLiteral("ПИ-21")));
        QVERIFY(press(pols, QStringLiteral("cmdpolsadd")));
        type(pols, "txtfamily", QStringLiteral("Новикова"));
        type(pols, "txtname", QStringLiteral("Анна"));
        type(pols, "txtotche", QStringLiteral("Сергеевна"));
        type(pols, "txtparol", QStringLiteral("zx-81"));
        QVERIFY(press(pols, QStringLiteral("cmdpolsupdate")));
        child<QAction>(pols, QStringLiteral("mnupolsexit"))->trigger();
        settle();

        // Back again: both are there, the password kept as typed and shown masked.
        menu = qobject_cast<core::frmmenu*>(core::currentWindow());
        QVERIFY(choose(menu, QStringLiteral("mnusyspols")));
        pols = core::currentWindow();
        QVERIFY(QTest::qWaitForWindowExposed(pols));
        QVERIFY(clickEntry(child<QListWidget>(pols, QStringLiteral("Lstgroup")), QStringLiteral("ПИ-21")));
        // Exactly one name: the examinee went to the new group and to no demonstration group's
        // list shown here by mistake.
        QCOMPARE(listTexts(child<QListWidget>(pols, QStringLiteral("Lstpols"))), QStringList{"Новикова"});
        QCOMPARE(child<QLineEdit>(pols, QStringLiteral("txtname"))->text(), QStringLiteral("Анна"));
        auto* txtparol = child<QLineEdit>(pols, QStringLiteral("txtparol"));
        QCOMPARE(txtparol->text(), QStringLiteral("zx-81"));
        // displayText() is what is painted while text() is the real value: five characters give
        // five asterisks.
        QCOMPARE(txtparol->displayText(), QStringLiteral("*****"));
        QVERIFY(pols->grab().save(QDir::temp().filePath(QStringLiteral("newuser-frmpols.png"))));

        // And the access row stayed open for the group allowed earlier.
        child<QAction>(pols, QStringLiteral("mnupolsexit"))->trigger();
        settle();
        menu = qobject_cast<core::frmmenu*>(core::currentWindow());
        QVERIFY(choose(menu, QStringLiteral("mnuscenselect")));
        QVERIFY(press(menu, QStringLiteral("cmdscenselect")));
        QVERIFY(choose(menu, QStringLiteral("mnuredparam")));
        prava = core::currentWindow();
        // Clicking the group shows its row again; the far closing day proves that the interval
        // itself was kept, not just the label.
        QVERIFY(clickEntry(child<ui::DataList>(prava, QStringLiteral("dblprava")), QStringLiteral("ИВТ-12")));
        QCOMPARE(child<QLabel>(prava, QStringLiteral("lblpravaind"))->text(), QStringLiteral("сейчас доступен"));
        QCOMPARE(child<QLineEdit>(prava, QStringLiteral("mebpravadate2"))->text(), QStringLiteral("12.12.2099"));
        // Windows are put away while program, and with it the bank's folder, still exists.
        core::resetNavigation();
        settle();
    }
};

QTEST_MAIN(tst_newuser)
#include "tst_newuser.moc"
