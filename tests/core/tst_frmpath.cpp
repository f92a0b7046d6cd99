#include "core/frmpath.h"
#include "core/globals.h"
#include "core/navigation.h"
#include "prompt_qtest.h"
#include "startupfixture.h"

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

// Differs from what the dialog writes in key order and in the extra COLOR line, so a rewritten
// file can't be mistaken for an untouched one. PATHPICTURE is the value the text box starts with,
// here "/old".
const QByteArray usualIni("PASSWORDBASE=QlUo:^BVbG=TJ0\r\nCOLOR=blue\r\nDSN=/old/zedo32.mdb\r\nDSN1=/old/otveti.mdb\r\n"
                          "DSN2=/old/voprpici.mdb\r\nSYSTEMDATABASE=/old/zelmar32.mdw\r\nPATHPICTURE=/old\r\n");

// The name of the ini file occurs twice in the text, so it has to be passed exactly as pf.ini()
// gives it.
QString writtenMessage(const QString& ini)
{
    return QStringLiteral("Введенная информация записана в файл ") + ini +
           QStringLiteral(". Для проверки правильности запустите программу еще раз. При необходимости файл ") + ini +
           QStringLiteral(" можно отредактировать вручную.");
}

// Builds the complete file expected after "OK": six lines in this fixed order, with any other key,
// such as COLOR, dropped. The folder must already be in Windows-1251 bytes. It is joined with "/"
// whatever it ends in, so "/data/" gives DSN=/data//zedo32.mdb and an empty folder gives
// DSN=/zedo32.mdb. The PASSWORDBASE line is there even when its value is empty.
QByteArray expectedIni(const QByteArray& folder, const QByteArray& passwordbase)
{
    return "DSN=" + folder + "/zedo32.mdb\r\nDSN1=" + folder + "/otveti.mdb\r\nDSN2=" + folder +
           "/voprpici.mdb\r\nPATHPICTURE=" + folder + "\r\nSYSTEMDATABASE=" + folder +
           "/zelmar32.mdw\r\nPASSWORDBASE=" + passwordbase + "\r\n";
}

} // namespace

class tst_frmpath : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test and each data row, so the dialog is registered by the
    // time a test asks navigation to open it.
    void init()
    {
        registerWindow(WindowId::Frmpath, [] { return new Frmpath; });
    }

    void showsItsControls();
    void loadShowsTheConfiguredFolder();
    void aMissingConfigurationEndsTheProgramBeforeTheDialogOpens();
    void okWritesTheSixLines_data();
    void okWritesTheSixLines();
    void browseTakesTheFolderOfTheChosenFile_data();
    void browseTakesTheFolderOfTheChosenFile();
    void browseCancelledKeepsTheText();
    void browseWithoutAFolderOrAFileName_data();
    void browseWithoutAFolderOrAFileName();
    void closingWritesNothing_data();
    void closingWritesNothing();
    void okAfterTheConfigurationWasRemoved();
    void okThatCannotWriteKeepsTheFileAndTheDialog();
    void aPathWithAControlCharacterIsRefused_data();
    void aPathWithAControlCharacterIsRefused();
};

// Widgets are found by object name, here and in the other tests, so those names are part of what
// the dialog must keep.
void tst_frmpath::showsItsControls()
{
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QWidget* w = openFirstWindow(WindowId::Frmpath);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Параметры"));
    QVERIFY(!w->isMaximized());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Lblpath"))->text(),
             QStringLiteral("Каталог с файлами баз данных и файлами документов \"сложных\" вопросов: "));
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("Cmdpathedit"))->text(), QStringLiteral("Обзор ..."));
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("CmdpathOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("Cmdpathclose"))->text(), QStringLiteral("Закрыть"));
    QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->isReadOnly());
}

// DSN points to /x while the box must show the PATHPICTURE value, which proves which key the
// dialog loads. The four bytes after the slash are the four letters of "Базы".
void tst_frmpath::loadShowsTheConfiguredFolder()
{
    ProgramFolder pf;
    // The file is in the Windows Cyrillic code page; the value is taken with its spaces.
    QVERIFY(pf.writeIni("DSN=/x/zedo32.mdb\r\nPATHPICTURE= /\xc1\xe0\xe7\xfb \r\n"));
    QWidget* w = openFirstWindow(WindowId::Frmpath);
    QVERIFY(w);
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->text(), QStringLiteral(" /Базы "));
    QVERIFY(!programEnded());
}

void tst_frmpath::aMissingConfigurationEndsTheProgramBeforeTheDialogOpens()
{
    ProgramFolder pf;
    ui::ScopedPrompt prompt;
    // Queued before the window is opened, because the message comes up during the opening itself.
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Отсутствует файл ") + pf.ini());
    QCOMPARE(openFirstWindow(WindowId::Frmpath), nullptr);
    QVERIFY(programEnded());
    QCOMPARE(currentWindow(), nullptr);
    // The failed start must not leave a new ini behind.
    QVERIFY(!QFile::exists(pf.ini()));
}

// Each row holds the file before, the text typed into the box and the exact file afterwards.
void tst_frmpath::okWritesTheSixLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("a folder") << usualIni << QStringLiteral("/data/bank")
                              << expectedIni("/data/bank", "QlUo:^BVbG=TJ0");
    // The final separator is not trimmed: PATHPICTURE stays "/data/" and the database paths get a
    // double slash.
    QTest::newRow("typed with a final separator")
        << usualIni << QStringLiteral("/data/") << expectedIni("/data/", "QlUo:^BVbG=TJ0");
    // An empty box is accepted too. PATHPICTURE is then written without a value.
    QTest::newRow("empty") << usualIni << QString() << expectedIni("", "QlUo:^BVbG=TJ0");
    QTest::newRow("spaces kept as typed")
        << usualIni << QStringLiteral(" /my bank ") << expectedIni(" /my bank ", "QlUo:^BVbG=TJ0");
    QTest::newRow("cyrillic folder") << usualIni << QStringLiteral("/Базы")
                                     << expectedIni("/\xc1\xe0\xe7\xfb", "QlUo:^BVbG=TJ0");
    // The password line is carried over from the old file. With none there, it is still written,
    // with nothing after the equals sign.
    QTest::newRow("no password before") << QByteArray("DSN=/old/zedo32.mdb\r\n") << QStringLiteral("/d")
                                        << expectedIni("/d", "");
    // An empty ini is not a missing one: the dialog opens and "OK" writes all six lines.
    QTest::newRow("empty file before") << QByteArray() << QStringLiteral("/d") << expectedIni("/d", "");
}

void tst_frmpath::okWritesTheSixLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, folder);
    QFETCH(QByteArray, after);

    ProgramFolder pf;
    QVERIFY(pf.writeIni(before));
    QPointer<QWidget> w = openFirstWindow(WindowId::Frmpath);
    QVERIFY(w);
    w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->setText(folder);

    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok, writtenMessage(pf.ini()));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdpathOK")), Qt::LeftButton);

    QCOMPARE(pf.readIni(), after);
    QCOMPARE(QFile::permissions(pf.ini()) & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());
    // The dialog closes, and with it, the only window, the program.
    settle();
    QVERIFY(!w);
    QVERIFY(programEnded());
    QCOMPARE(programExitCode(), 0);
    // It never connects.
    QCOMPARE(globals().dbstarted, 0);
    QVERIFY(globals().dsn.isEmpty());
}

// The folder is what stands before the last separator, be it a slash or a backslash. For
// "/zedo32.mdb" that separator is the first character, so the folder is empty, and this counts as
// a valid choice. The name of the file plays no part, as readme.txt shows.
void tst_frmpath::browseTakesTheFolderOfTheChosenFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("folder");
    QTest::newRow("a file in a folder") << QStringLiteral("/data/bank/ZEDO32.MDB") << QStringLiteral("/data/bank");
    QTest::newRow("a file at the root") << QStringLiteral("/zedo32.mdb") << QString();
    QTest::newRow("any file") << QStringLiteral("/data/readme.txt") << QStringLiteral("/data");
    QTest::newRow("a path written on Windows")
        << QStringLiteral("D:\\bases\\zedo32.mdb") << QStringLiteral("D:\\bases");
}

void tst_frmpath::browseTakesTheFolderOfTheChosenFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, folder);
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QWidget* w = openFirstWindow(WindowId::Frmpath);
    ui::ScopedPrompt prompt;
    prompt->answerOpenFile(chosen);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Cmdpathedit")), Qt::LeftButton);
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->text(), folder);
    QCOMPARE(prompt->fileDialogs().size(), 1);
    // The file dialog is asked for with no filter and no title.
    QVERIFY(prompt->fileDialogs().first().request.filter.isEmpty());
    QVERIFY(prompt->fileDialogs().first().request.title.isEmpty());
    QCOMPARE(pf.readIni(), usualIni); // nothing written before "OK"
}

// Cancelling is told apart from a choice that yields an empty path: it leaves the typed text alone
// and shows no message, whereas the empty path is reported as an error.
void tst_frmpath::browseCancelledKeepsTheText()
{
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QWidget* w = openFirstWindow(WindowId::Frmpath);
    auto* txt = w->findChild<QLineEdit*>(QStringLiteral("Txtpath"));
    txt->setText(QStringLiteral("/typed"));
    ui::ScopedPrompt prompt;
    prompt->cancelFileDialog(ui::FileDialog::Open);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Cmdpathedit")), Qt::LeftButton);
    QCOMPARE(txt->text(), QStringLiteral("/typed"));
    QVERIFY(prompt->messages().isEmpty());
}

// A choice needs both a separator and a name after it. "zedo32.mdb" lacks the first, "/data/" the
// second and the empty string both.
void tst_frmpath::browseWithoutAFolderOrAFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("no folder") << QStringLiteral("zedo32.mdb");
    QTest::newRow("no file name") << QStringLiteral("/data/");
    QTest::newRow("nothing") << QString();
}

void tst_frmpath::browseWithoutAFolderOrAFileName()
{
    QFETCH(QString, chosen);
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QWidget* w = openFirstWindow(WindowId::Frmpath);
    auto* txt = w->findChild<QLineEdit*>(QStringLiteral("Txtpath"));
    ui::ScopedPrompt prompt;
    prompt->answerOpenFile(chosen).answerMessage(ui::Answer::Ok,
                                                 QStringLiteral("Неизвестная ошибка открытия каталога"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Cmdpathedit")), Qt::LeftButton);
    // The text loaded from PATHPICTURE must survive the failed choice.
    QCOMPARE(txt->text(), QStringLiteral("/old"));
    QVERIFY(!programEnded());
}

// Both ways out are covered, the dialog's own button and the window's close box.
void tst_frmpath::closingWritesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Закрыть") << false;
    QTest::newRow("close box") << true;
}

void tst_frmpath::closingWritesNothing()
{
    QFETCH(bool, closeBox);
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QPointer<QWidget> w = openFirstWindow(WindowId::Frmpath);
    w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->setText(QStringLiteral("/elsewhere"));
    if (closeBox)
        w->close();
    else
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Cmdpathclose")), Qt::LeftButton);
    settle();
    QVERIFY(!w);
    QVERIFY(programEnded());
    QCOMPARE(pf.readIni(), usualIni);
}

void tst_frmpath::okAfterTheConfigurationWasRemoved()
{
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QPointer<QWidget> w = openFirstWindow(WindowId::Frmpath);
    // The file disappears after the dialog has read it, so "OK" has to look for it again. It must
    // then end the program with the same message as at the start, and not create the file anew.
    QVERIFY(QFile::remove(pf.ini()));
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Отсутствует файл ") + pf.ini());
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdpathOK")), Qt::LeftButton);
    QVERIFY(programEnded());
    QCOMPARE(currentWindow(), nullptr);
    QVERIFY(!QFile::exists(pf.ini()));
}

void tst_frmpath::okThatCannotWriteKeepsTheFileAndTheDialog()
{
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QPointer<QWidget> w = openFirstWindow(WindowId::Frmpath);
    w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->setText(QStringLiteral("/数据"));
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdpathOK")), Qt::LeftButton);
    QCOMPARE(prompt->messages().size(), 1);
    QVERIFY(prompt->messages().first().text.contains(QStringLiteral("Windows-1251")));
    QCOMPARE(pf.readIni(), usualIni);
    settle();
    QVERIFY(w);
    QCOMPARE(currentWindow(), w.data());
    QVERIFY(!programEnded());
}

// A line break in the path would start a new line in the ini: the first row would slip in its own
// SYSTEMDATABASE. The other rows cover a break at the very end, which must not be trimmed away,
// and control characters below the space, at 0x7f and in the range after it.
void tst_frmpath::aPathWithAControlCharacterIsRefused_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("pasted line with another key") << QStringLiteral("/data\r\nSYSTEMDATABASE=/other/zelmar32.mdw");
    QTest::newRow("line feed at the end") << QStringLiteral("/data\n");
    QTest::newRow("carriage return alone") << QStringLiteral("/da\rta");
    QTest::newRow("tab") << QStringLiteral("/my\tbank");
    QTest::newRow("start of heading") << QStringLiteral("/data\x01");
    QTest::newRow("delete") << QStringLiteral("/data\x7f");
    // U+0085 is a control character too, yet lies above 0x7f, so a check of the low range alone
    // would let it through.
    QTest::newRow("next line of the upper half") << QStringLiteral("/data\u0085x");
}

void tst_frmpath::aPathWithAControlCharacterIsRefused()
{
    QFETCH(QString, folder);
    ProgramFolder pf;
    QVERIFY(pf.writeIni(usualIni));
    QPointer<QWidget> w = openFirstWindow(WindowId::Frmpath);
    w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->setText(folder);
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok,
                          QStringLiteral("Файл ") + pf.ini() +
                              QStringLiteral(" не записан: путь содержит управляющий символ (перевод строки, "
                                             "табуляцию или другой), которого в пути быть не может. Введите путь "
                                             "без него."));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdpathOK")), Qt::LeftButton);
    QCOMPARE(prompt->messages().size(), 1);
    QCOMPARE(prompt->messages().first().icon, ui::Icon::Critical);
    QCOMPARE(pf.readIni(), usualIni); // nothing written
    settle();
    QVERIFY(w); // the dialog stays for the path to be mended
    QVERIFY(!programEnded());
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->text(), folder);
}

QTEST_MAIN(tst_frmpath)
#include "tst_frmpath.moc"
