#include "core/frmsyspass.h"
#include "core/globals.h"
#include "core/navigation.h"
#include "core/scrambler.h"
#include "prompt_qtest.h"
#include "startupfixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace core;
using testsupport::ProgramFolder;
using testsupport::settle;

namespace
{

const QString activatedText = QStringLiteral(
    "Для изменения пароля проверьте взаимооднозначность шифрования. Установите свойство PASSWORDBASE файла "
    "zmconf10.ini равным значению текстового окна: Зашифрованный пароль. Это будет соответствовать паролю в окне: "
    "Нешифрованный пароль.");

// A thin handle on the open window. It does not own the widget, and it looks the boxes up by
// object name on every call, so it must not be used after the window is closed.
struct Window {
    QWidget* w = nullptr;
    QLineEdit* plain() const { return w->findChild<QLineEdit*>(QStringLiteral("txtpassbasedecr")); }
    QLineEdit* scrambled() const { return w->findChild<QLineEdit*>(QStringLiteral("txtpassbaseencr")); }
    void encrypt() const
    {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdpassbaseencr")), Qt::LeftButton);
    }
    void decrypt() const
    {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdpassbasedecr")), Qt::LeftButton);
    }
};

} // namespace

class tst_frmsyspass : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        registerWindow(WindowId::frmsyspass, [] { return new frmsyspass; });
        testsupport::registerStandIn(WindowId::frmmenu, QStringLiteral("frmmenu"));
    }

    void showsTheOwnerPasswordInBothForms();
    void scramblesAndUnscramblesOnRequest_data();
    void scramblesAndUnscramblesOnRequest();
    void refusesTextItCannotConvert_data();
    void refusesTextItCannotConvert();
    void exitReturnsToTheMainMenu();
};

void tst_frmsyspass::showsTheOwnerPasswordInBothForms()
{
    ProgramFolder pf;
    globals().passseedstring = scramblerconst::seedText; // as dbconnect leaves it
    globals().ownerpassword = QStringLiteral("demo-owner");
    Window win{switchwindow(WindowId::frmsyspass)};
    QVERIFY(win.w);
    QVERIFY(win.w->isMaximized());
    QCOMPARE(win.w->windowTitle(), QStringLiteral("Системные пароли"));
    QCOMPARE(win.w->findChild<QGroupBox*>(QStringLiteral("frapassbase"))->title(),
             QStringLiteral("Пароль владельца базы данных njudbxnguzt"));
    QCOMPARE(win.plain()->text(), QStringLiteral("demo-owner"));
    QCOMPARE(win.plain()->echoMode(), QLineEdit::Password); // never in clear on the screen
    QCOMPARE(win.scrambled()->text(), QStringLiteral("QlUo:^BVbG=TJ0"));
    QCOMPARE(win.w->findChild<QLabel*>(QStringLiteral("lblpassbasetext"))->text(), activatedText);
    // It writes nothing and changes no program-wide state.
    QCOMPARE(globals().ownerpassword, QStringLiteral("demo-owner"));
    QVERIFY(globals().passwork.isEmpty());
    // The program folder must stay empty: showing the password leaves no file behind.
    QVERIFY(QDir(pf.path()).entryList(QDir::Files).isEmpty());
}

// The scrambled text is longer than the plain one, at six bits a character: 10 bytes give 14
// characters, 6 give 8 and 1 gives 2. Empty text stays empty.
void tst_frmsyspass::scramblesAndUnscramblesOnRequest_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("scrambled");
    QTest::newRow("latin") << QStringLiteral("demo-owner") << QStringLiteral("QlUo:^BVbG=TJ0");
    QTest::newRow("cyrillic") << QStringLiteral("Пароль") << QStringLiteral(":ihE;X18");
    QTest::newRow("one letter") << QStringLiteral("a") << QStringLiteral("T`");
    QTest::newRow("empty") << QString() << QString();
}

void tst_frmsyspass::scramblesAndUnscramblesOnRequest()
{
    QFETCH(QString, plain);
    QFETCH(QString, scrambled);
    ProgramFolder pf;
    globals().passseedstring = scramblerconst::seedText;
    // This value occurs in none of the rows, so a button that stored its result in globals() would
    // be noticed at the end.
    globals().ownerpassword = QStringLiteral("x");
    Window win{switchwindow(WindowId::frmsyspass)};

    win.plain()->setText(plain);
    win.encrypt();
    QCOMPARE(win.scrambled()->text(), scrambled);
    win.decrypt();
    QCOMPARE(win.plain()->text(), plain);

    // The other way round, from the scrambled box alone.
    win.plain()->setText(QStringLiteral("something else"));
    // After "encrypt" the plain box still holds the right text, so the first "decrypt" would pass
    // even if it did nothing. Overwriting the plain box first makes this second pass a real proof.
    win.scrambled()->setText(scrambled);
    win.decrypt();
    QCOMPARE(win.plain()->text(), plain);
    QCOMPARE(globals().ownerpassword, QStringLiteral("x"));
}

// The flag picks both the box that gets the text and the button pressed. "QlUo:" has an impossible
// length because five characters carry 30 bits, which is three bytes and a remainder of six bits.
void tst_frmsyspass::refusesTextItCannotConvert_data()
{
    QTest::addColumn<bool>("scrambledBox");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain outside the code page") << false << QStringLiteral("密码");
    QTest::newRow("scrambled with a space") << true << QStringLiteral("Ql o");
    QTest::newRow("scrambled with a letter above the range") << true << QStringLiteral("Qlzo");
    QTest::newRow("scrambled of an impossible length") << true << QStringLiteral("QlUo:");
    QTest::newRow("scrambled with a cyrillic letter") << true << QStringLiteral("QlЖo");
}

void tst_frmsyspass::refusesTextItCannotConvert()
{
    QFETCH(bool, scrambledBox);
    QFETCH(QString, text);
    ProgramFolder pf;
    globals().passseedstring = scramblerconst::seedText;
    globals().ownerpassword = QStringLiteral("demo-owner");
    Window win{switchwindow(WindowId::frmsyspass)};
    (scrambledBox ? win.scrambled() : win.plain())->setText(text);
    // Taken after the bad text is set, so the comparison below demands that the refused text stays
    // for correction and that the other box keeps its old content.
    const QString plainBefore = win.plain()->text();
    const QString scrambledBefore = win.scrambled()->text();

    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok);
    scrambledBox ? win.decrypt() : win.encrypt();
    // Exactly one message, so the refusal is neither silent nor reported twice.
    QCOMPARE(prompt->messages().size(), 1);
    QCOMPARE(win.plain()->text(), plainBefore);
    QCOMPARE(win.scrambled()->text(), scrambledBefore);
}

void tst_frmsyspass::exitReturnsToTheMainMenu()
{
    ProgramFolder pf;
    QPointer<QWidget> w = switchwindow(WindowId::frmsyspass);
    auto* exit = w->findChild<QAction*>(QStringLiteral("mnusyspassexit"));
    QVERIFY(exit);
    QCOMPARE(exit->text(), QStringLiteral("Выход в основное меню"));
    exit->trigger();
    QCOMPARE(currentWindow()->objectName(), QStringLiteral("frmmenu"));
    settle();
    QVERIFY(!w);
    QVERIFY(!programEnded());
}

QTEST_MAIN(tst_frmsyspass)
#include "tst_frmsyspass.moc"
