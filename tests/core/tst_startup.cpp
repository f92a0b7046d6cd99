#include "app/mkdb/demobank.h"
#include "core/clsvelrconf.h"
#include "core/config.h"
#include "core/frmmenu.h"
#include "core/frmpath.h"
#include "core/globals.h"
#include "core/navigation.h"
#include "core/scrambler.h"
#include "core/startup.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "prompt_qtest.h"
#include "startupfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace core;
using testsupport::ProgramFolder;
using testsupport::StandInWindow;

// QTest keeps data columns as QVariant, so the enum must be known to the meta-type system before
// addColumn() and QFETCH use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(core::ConfiguredFile)

namespace
{

// The four files as the file tool creates them, empty: the start-up check looks at names only.
struct Files {
    // Creates the folder first, then the files in it. Rows of the data tables name files relative
    // to this folder.
    explicit Files(const ProgramFolder& pf) : dir(pf.filePath(QStringLiteral("bank")))
    {
        QDir().mkpath(dir);
        // Where file names are case-sensitive, the three spellings of zedo32.mdb are three files.
        // A configured name can then match one exactly, or match several by ignoring case and none
        // exactly.
        for (const char* name :
             {"ZEDO32.MDB", "OTVETI.MDB", "VOPRPICI.MDB", "ZELMAR32.MDW", "zedo32.mdb", "Zedo32.Mdb", "other.mdb"})
            ProgramFolder::write(in(QString::fromLatin1(name)), QByteArray());
        // Folders that bear the expected file names, to show that the check wants a file and not
        // just an existing path.
        QDir(dir).mkpath(QStringLiteral("sub/ZEDO32.MDB"));
        QDir(dir).mkpath(QStringLiteral("sub/ZELMAR32.MDW"));
    }
    // An empty name stays empty instead of becoming the folder with a slash, so a row can stand
    // for a setting without a value.
    QString in(const QString& name) const { return name.isEmpty() ? QString() : dir + u'/' + name; }
    QString dir;
};

// Builds the configuration text through Clsvelrconf itself, so the keys and their order are those
// the program writes. The password is passed in its scrambled form.
QByteArray iniOf(const QString& dsn, const QString& dsn1, const QString& dsn2, const QString& systemdatabase,
                 const QString& pathpicture = {}, const QString& passwordbase = {})
{
    // The path is never opened: the object is filled by its setters and only lines() is read.
    Clsvelrconf conf(QStringLiteral("unused"));
    conf.setDsn(dsn);
    conf.setDsn1(dsn1);
    conf.setDsn2(dsn2);
    conf.setPathpicture(pathpicture);
    conf.setSystemdatabase(systemdatabase);
    conf.setPasswordbase(passwordbase);
    QByteArray bytes;
    for (const QString& line : conf.lines())
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

// Neither init() nor cleanup() resets navigation or the globals, so a test that starts the program
// twice has to do that itself.
class tst_startup : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        db::Engine::instance().reset();
        testsupport::registerStandIn(WindowId::frmmenu, QStringLiteral("frmmenu"));
        testsupport::registerStandIn(WindowId::Frmpath, QStringLiteral("Frmpath"));
        StandInWindow::created() = 0;
        // An empty function brings back the system clock.
        setClock({});
    }
    void cleanup()
    {
        // QTest runs cleanup() after a failed test too, so a fake clock or an engine account does
        // not leak into the next one.
        db::Engine::instance().reset();
        setClock({});
    }

    void aMissingConfigurationEndsTheProgramWithoutAWindow();
    void theFourFilesAreCheckedInOrder_data();
    void theFourFilesAreCheckedInOrder();
    void startOpensTheWindowTheChecksChoose_data();
    void startOpensTheWindowTheChecksChoose();
    void connectionCopiesThePathsExactly();
    void connectionGivesTheEngineTheOwnerAccount_data();
    void connectionGivesTheEngineTheOwnerAccount();
    void connectionRunsOncePerRun();
    void connectionWithoutConfigurationEndsTheProgram();
    void theClockIsReadToTheSecond();
    void theDemoConfigurationOpensTheMainMenuOnItsBank();
    void anotherOwnerPasswordIsRefusedByTheEngine();
    void thePathsDialogsConfigurationStartsTheProgramOnItsBank();
};

void tst_startup::aMissingConfigurationEndsTheProgramWithoutAWindow()
{
    ProgramFolder pf;
    ui::ScopedPrompt prompt;
    // The expected text contains the full path of the configuration file, so the message must name
    // the file that was looked for.
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Отсутствует файл ") + pf.ini());
    // false tells the caller that there is no window and no event loop should be started.
    QVERIFY(!core::main());
    QVERIFY(programEnded());
    QCOMPARE(programExitCode(), 1);
    QCOMPARE(currentWindow(), nullptr);
    QCOMPARE(StandInWindow::created(), 0);
    // The start ended before the connection, so the flag is still 0.
    QCOMPARE(globals().dbstarted, 0);
    QCOMPARE(prompt->messages().size(), 1);
    QCOMPARE(prompt->messages().first().buttons, ui::Buttons::Ok);
    QVERIFY(QDir(pf.path()).entryList(QDir::Files).isEmpty()); // nothing written
}

// Each row changes one or more of the four settings and names the first one that must be reported,
// in the order dsn, dsn1, dsn2, systemdatabase.
void tst_startup::theFourFilesAreCheckedInOrder_data()
{
    QTest::addColumn<QString>("dsn");
    QTest::addColumn<QString>("dsn1");
    QTest::addColumn<QString>("dsn2");
    QTest::addColumn<QString>("systemdatabase");
    QTest::addColumn<ConfiguredFile>("firstFailing");

    const QString m = QStringLiteral("ZEDO32.MDB"), a = QStringLiteral("OTVETI.MDB"),
                  p = QStringLiteral("VOPRPICI.MDB"), w = QStringLiteral("ZELMAR32.MDW");
    QTest::newRow("all four") << m << a << p << w << ConfiguredFile::none;
    QTest::newRow("name in lower case on disk") << QStringLiteral("zedo32.mdb") << a << p << w << ConfiguredFile::none;
    QTest::newRow("name in mixed case on disk") << QStringLiteral("Zedo32.Mdb") << a << p << w << ConfiguredFile::none;
    QTest::newRow("configured in lower case, upper case on disk")
        << m << QStringLiteral("otveti.mdb") << QStringLiteral("Voprpici.mdb") << QStringLiteral("zelmar32.mdw")
        << ConfiguredFile::none;
    // zEDO32.MDB matches three files when case is ignored and none exactly. The choice would be
    // arbitrary, so the setting counts as failing.
    QTest::newRow("two names differing only in case, neither exact")
        << QStringLiteral("zEDO32.MDB") << a << p << w << ConfiguredFile::dsn;
    QTest::newRow("main database missing") << QStringLiteral("gone/ZEDO32.MDB") << a << p << w << ConfiguredFile::dsn;
    // other.mdb exists in the folder; the row fails because the file name itself must be the
    // expected one.
    QTest::newRow("main database of another name") << QStringLiteral("other.mdb") << a << p << w << ConfiguredFile::dsn;
    QTest::newRow("main database is a folder of that name")
        << QStringLiteral("sub/ZEDO32.MDB") << a << p << w << ConfiguredFile::dsn;
    QTest::newRow("answers database empty") << m << QString() << p << w << ConfiguredFile::dsn1;
    // Three settings are wrong at once, and only the first in order, dsn1, is reported.
    QTest::newRow("answers, pictures and workgroup wrong")
        << m << QStringLiteral("other.mdb") << QStringLiteral("other.mdb") << QStringLiteral("other.mdb")
        << ConfiguredFile::dsn1;
    // The file exists but bears the name of the main database, so existence alone does not satisfy
    // the check for dsn2.
    QTest::newRow("pictures database named as the main one") << m << a << m << w << ConfiguredFile::dsn2;
    QTest::newRow("workgroup file is a folder of that name")
        << m << a << p << QStringLiteral("sub/ZELMAR32.MDW") << ConfiguredFile::systemdatabase;
}

void tst_startup::theFourFilesAreCheckedInOrder()
{
    QFETCH(QString, dsn);
    QFETCH(QString, dsn1);
    QFETCH(QString, dsn2);
    QFETCH(QString, systemdatabase);
    QFETCH(ConfiguredFile, firstFailing);
    ProgramFolder pf;
    Files files(pf);
    // Filled by setters and never saved: the check works on the values in memory.
    Clsvelrconf conf(pf.ini());
    conf.setDsn(files.in(dsn));
    conf.setDsn1(files.in(dsn1));
    conf.setDsn2(files.in(dsn2));
    conf.setSystemdatabase(files.in(systemdatabase));
    QCOMPARE(firstFailingFile(conf), firstFailing);
}

void tst_startup::startOpensTheWindowTheChecksChoose_data()
{
    QTest::addColumn<QByteArray>("iniLines"); // %1 stands for the folder of the four files
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("connected");

    QTest::newRow("all four there")
        << QByteArray(
               "DSN=%1/ZEDO32.MDB\r\nDSN1=%1/OTVETI.MDB\r\nDSN2=%1/VOPRPICI.MDB\r\nSYSTEMDATABASE=%1/ZELMAR32.MDW\r\n")
        << QStringLiteral("frmmenu") << true;
    // Keys are matched without regard to case, blanks around a key are dropped and unknown keys
    // are ignored. The main database is the lower-case file on disk.
    QTest::newRow("keys in lower case, any order, other keys")
        << QByteArray("x=1\r\nsystemdatabase=%1/ZELMAR32.MDW\r\n dsn2 =%1/VOPRPICI.MDB\r\nDsn1=%1/OTVETI.MDB\r\n"
                      "dsn=%1/zedo32.mdb\r\n")
        << QStringLiteral("frmmenu") << true;
    QTest::newRow("no line for the answers database")
        << QByteArray("DSN=%1/ZEDO32.MDB\r\nDSN2=%1/VOPRPICI.MDB\r\nSYSTEMDATABASE=%1/ZELMAR32.MDW\r\n")
        << QStringLiteral("Frmpath") << false;
    // Blanks after the equals sign belong to the value, so this path starts with a space and names
    // no file.
    QTest::newRow("a space after the equals sign")
        << QByteArray("DSN= %1/ZEDO32.MDB\r\nDSN1=%1/OTVETI.MDB\r\nDSN2=%1/VOPRPICI.MDB\r\n"
                      "SYSTEMDATABASE=%1/ZELMAR32.MDW\r\n")
        << QStringLiteral("Frmpath") << false;
    // The backslash path is not translated: it names no file here, and the user gets the paths
    // dialog.
    QTest::newRow("a file written on Windows")
        << QByteArray("DSN=C:\\VELINORA\\ZEDO32.MDB\r\nDSN1=%1/OTVETI.MDB\r\nDSN2=%1/VOPRPICI.MDB\r\n"
                      "SYSTEMDATABASE=%1/ZELMAR32.MDW\r\n")
        << QStringLiteral("Frmpath") << false;
    // An empty file differs from a missing one: it leads to the paths dialog, while a missing one
    // ends the program.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Frmpath") << false;
}

void tst_startup::startOpensTheWindowTheChecksChoose()
{
    QFETCH(QByteArray, iniLines);
    QFETCH(QString, window);
    QFETCH(bool, connected);
    ProgramFolder pf;
    Files files(pf);
    QVERIFY(pf.writeIni(QString::fromUtf8(iniLines).replace(QStringLiteral("%1"), files.dir).toUtf8()));

    // Nothing is queued, so any message that appears fails the test.
    ui::ScopedPrompt prompt; // no message in either case
    QVERIFY(core::main());
    QVERIFY(!programEnded());
    QVERIFY(currentWindow());
    QCOMPARE(currentWindow()->objectName(), window);
    QCOMPARE(StandInWindow::created(), 1);
    QCOMPARE(globals().dbstarted, connected ? 1 : 0);
    // The engine gets its account only on the way to the main menu; with the paths dialog open it
    // stays without one.
    QCOMPARE(db::Engine::instance().defaultUser(), connected ? core::ownerAccount : QString());
}

void tst_startup::connectionCopiesThePathsExactly()
{
    ProgramFolder pf;
    // Only the first equals sign splits a line, so /a=b/ survives, and blanks around a value are
    // kept. The byte 0xC1 is not valid UTF-8 before a slash; in Windows-1251 it is the letter Б,
    // which the comparison below expects.
    QVERIFY(pf.writeIni("DSN= /m m/ZEDO32.MDB \r\nDSN1=/a=b/otveti.mdb\r\nDSN2=/\xc1/voprpici.mdb\r\n"
                        "PATHPICTURE= /docs \r\nSYSTEMDATABASE=/w/zelmar32.mdw\r\nPASSWORDBASE=\r\n"));
    // None of these paths has to exist: dbconnect() copies them, and looking for the files is left
    // to the start-up check.
    dbconnect();
    QCOMPARE(globals().dsn, QStringLiteral(" /m m/ZEDO32.MDB "));
    QCOMPARE(globals().dsn1, QStringLiteral("/a=b/otveti.mdb"));
    QCOMPARE(globals().dsn2, QStringLiteral("/Б/voprpici.mdb"));
    QCOMPARE(globals().pathpicture, QStringLiteral(" /docs "));
    QCOMPARE(db::Engine::instance().systemDB(), QStringLiteral("/w/zelmar32.mdw"));
}

// An empty value and a missing line must both give an empty password and not stop the connection.
void tst_startup::connectionGivesTheEngineTheOwnerAccount_data()
{
    QTest::addColumn<QByteArray>("passwordLine");
    QTest::addColumn<QString>("ownerpassword");
    QTest::newRow("scrambled password") << QByteArray("PASSWORDBASE=QlUo:^BVbG=TJ0\r\n")
                                        << QStringLiteral("demo-owner");
    QTest::newRow("cyrillic password") << QByteArray("PASSWORDBASE=:ihE;X18\r\n") << QStringLiteral("Пароль");
    QTest::newRow("empty value") << QByteArray("PASSWORDBASE=\r\n") << QString();
    QTest::newRow("no line") << QByteArray() << QString();
}

void tst_startup::connectionGivesTheEngineTheOwnerAccount()
{
    QFETCH(QByteArray, passwordLine);
    QFETCH(QString, ownerpassword);
    ProgramFolder pf;
    // The three database paths are left out on purpose of the row: dbconnect() still succeeds, as
    // it needs only the file itself.
    QVERIFY(pf.writeIni("SYSTEMDATABASE=/w/ZELMAR32.MDW\r\n" + passwordLine));
    dbconnect();
    QCOMPARE(globals().dbstarted, 1);
    QCOMPARE(globals().ownerpassword, ownerpassword);
    QCOMPARE(globals().passseedstring, QByteArray(scramblerconst::seedText));
    QVERIFY(globals().passwork.isEmpty()); // the plain password is kept in one place only
    // Spelled out instead of using core::ownerAccount, so a changed constant fails here.
    QCOMPARE(db::Engine::instance().defaultUser(), QStringLiteral("njudbxnguzt"));
    QCOMPARE(db::Engine::instance().systemDB(), QStringLiteral("/w/ZELMAR32.MDW"));
}

// Connects three times, with a changed and then a removed configuration in between. The values of
// the first call must survive both.
void tst_startup::connectionRunsOncePerRun()
{
    ProgramFolder pf;
    QVERIFY(pf.writeIni(iniOf(QStringLiteral("/1/ZEDO32.MDB"), QStringLiteral("/1/OTVETI.MDB"),
                              QStringLiteral("/1/VOPRPICI.MDB"), QStringLiteral("/1/ZELMAR32.MDW"),
                              QStringLiteral("/1"), QStringLiteral("T`"))));
    dbconnect();
    // Every value differs from the first file, so a second reading would show in at least one
    // comparison below.
    QVERIFY(pf.writeIni(iniOf(QStringLiteral("/2/ZEDO32.MDB"), QStringLiteral("/2/OTVETI.MDB"),
                              QStringLiteral("/2/VOPRPICI.MDB"), QStringLiteral("/2/ZELMAR32.MDW"),
                              QStringLiteral("/2"), QStringLiteral("QlUo:^BVbG=TJ0"))));
    dbconnect();
    QVERIFY(QFile::remove(pf.ini()));
    ui::ScopedPrompt prompt; // not read again: no message about the missing file
    dbconnect();
    QCOMPARE(globals().dsn, QStringLiteral("/1/ZEDO32.MDB"));
    QCOMPARE(globals().dsn1, QStringLiteral("/1/OTVETI.MDB"));
    QCOMPARE(globals().dsn2, QStringLiteral("/1/VOPRPICI.MDB"));
    QCOMPARE(globals().pathpicture, QStringLiteral("/1"));
    // This is the password of the first file; the second file's value would have given demo-owner,
    // as in the table of the account test.
    QCOMPARE(globals().ownerpassword, QStringLiteral("a"));
    QCOMPARE(db::Engine::instance().systemDB(), QStringLiteral("/1/ZELMAR32.MDW"));
    QVERIFY(!programEnded());
}

void tst_startup::connectionWithoutConfigurationEndsTheProgram()
{
    ProgramFolder pf;
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Отсутствует файл ") + pf.ini());
    bool raised = false;
    // dbconnect() is called without main() or a handler guard around it, so ProgramEnd arrives
    // here and has to be caught by the test.
    try {
        dbconnect();
    } catch (const ProgramEnd&) {
        raised = true;
    }
    QVERIFY(raised);
    // The exception leaves dbconnect() before the flag and the workgroup file are set, so no
    // half-made connection remains.
    QCOMPARE(globals().dbstarted, 0);
    QVERIFY(db::Engine::instance().systemDB().isEmpty());
}

void tst_startup::theClockIsReadToTheSecond()
{
    // The 450 milliseconds must be gone from the result: 14:07:09.450 is read as 14:07:09.
    setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 450)); });
    const QDateTime now = opendbnow();
    QCOMPARE(now.date(), QDate(2024, 3, 5));
    QCOMPARE(now.time(), QTime(14, 7, 9));
    // The wall-clock time is only labelled UTC, not converted: 14:07 stays 14:07 in any time zone.
    QCOMPARE(now.timeSpec(), Qt::UTC);

    setClock({});
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime system = opendbnow();
    // Date and time are put into a local QDateTime first. Comparing the UTC-labelled value
    // directly would be off by the zone offset, 10800 seconds at UTC+3. Two seconds allow for the
    // dropped fraction and the time between the two readings.
    QVERIFY(qAbs(QDateTime(system.date(), system.time()).secsTo(before)) <= 2);
}

void tst_startup::theDemoConfigurationOpensTheMainMenuOnItsBank()
{
    ProgramFolder pf;
    const QString bank = pf.filePath(QStringLiteral("demo"));
    QVERIFY(QDir().mkpath(bank));
    // The same owner password goes into the workgroup file here and into the configuration below;
    // the start only yields a usable account if both agree.
    const core::SystemFiles files = core::createSystemFiles(bank, QStringLiteral("demo-owner"));
    writeDemoConfig(pf.ini(), bank, QStringLiteral("demo-owner"));

    registerWindow(WindowId::frmmenu, [] { return new frmmenu; });
    ui::ScopedPrompt prompt;
    QVERIFY(core::main());
    QVERIFY(currentWindow());
    QCOMPARE(currentWindow()->windowTitle(), QStringLiteral("ОСНОВНОЕ МЕНЮ"));
    QVERIFY(currentWindow()->isMaximized());
    QCOMPARE(globals().dsn, files.main);
    QCOMPARE(globals().dsn1, files.answers);
    QCOMPARE(globals().dsn2, files.pictures);
    QCOMPARE(globals().pathpicture, bank);
    // The unscrambled password is the one the workgroup file knows.
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(globals().dsn);
    // Opening the database is what proves the password; dbconnect() alone does not compare it with
    // the workgroup file.
    QVERIFY(maindb && maindb->isOpen());
    maindb->close();
    // Done by the test itself, while the program folder still exists.
    resetNavigation();
}

void tst_startup::anotherOwnerPasswordIsRefusedByTheEngine()
{
    ProgramFolder pf;
    const QString bank = pf.filePath(QStringLiteral("demo"));
    QVERIFY(QDir().mkpath(bank));
    core::createSystemFiles(bank, QStringLiteral("demo-owner"));
    // Differs from the real password in the case of the last letter only, so the comparison must
    // be case-sensitive.
    writeDemoConfig(pf.ini(), bank, QStringLiteral("demo-owneR"));
    dbconnect();
    // Stays 0 if openDatabase() does not throw, and the comparison at the end then fails.
    int number = 0;
    try {
        db::Engine::instance().defaultWorkspace().openDatabase(globals().dsn);
    } catch (const db::Error& e) {
        number = e.number();
    }
    QCOMPARE(number, db::err::notValidAccount);
}

// Goes through two program starts in one process: the first repairs the configuration in the paths
// dialog and ends the program, the second opens the main menu on the chosen bank.
void tst_startup::thePathsDialogsConfigurationStartsTheProgramOnItsBank()
{
    // The bank as the file tool makes it, its names in upper case; the configuration still names
    // the folder the bank was in before.
    ProgramFolder pf;
    const QString bank = pf.filePath(QStringLiteral("demo"));
    QVERIFY(QDir().mkpath(bank));
    const core::SystemFiles files = core::createSystemFiles(bank, QStringLiteral("demo-owner"));
    demobank::fillDemoBank(files, QStringLiteral("demo-owner"));
    // The folder "moved" is never created, so the file check fails and the first start opens the
    // paths dialog.
    writeDemoConfig(pf.ini(), pf.filePath(QStringLiteral("moved")), QStringLiteral("demo-owner"));
    registerWindow(WindowId::frmmenu, [] { return new frmmenu; });
    registerWindow(WindowId::Frmpath, [] { return new Frmpath; });

    {
        // The block ends the life of this prompt before the second start installs its own.
        ui::ScopedPrompt prompt;
        QVERIFY(core::main());
        QWidget* dialog = currentWindow();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("Frmpath"));
        // Queued before the click, because the file dialog is asked for inside the click handler.
        prompt->answerOpenFile(files.main);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Cmdpathedit")), Qt::LeftButton);
        // The user picks the main database file, but the box shows the folder that holds it.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("Txtpath"))->text(), bank);
        prompt->answerMessage(ui::Answer::Ok);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CmdpathOK")), Qt::LeftButton);
        // Lets the pending close and delete events run before the end is checked.
        testsupport::settle();
        QVERIFY(programEnded());
    }
    // A fresh object reads the file again, so the comparison is about what was written to disk.
    Clsvelrconf written(pf.ini());
    written.readfromfile();
    QCOMPARE(written.dsn(), bank + QStringLiteral("/zedo32.mdb"));
    // Holds where file names are case-sensitive. The next start therefore depends on the search
    // that ignores case.
    QVERIFY(!QFile::exists(written.dsn())); // only the upper-case name is on disk

    // The next start.
    resetNavigation();
    // Navigation, globals and engine all keep state from the first start. An ended program opens
    // no further window, and a connection already made would not be made again.
    resetGlobals();
    db::Engine::instance().reset();
    registerWindow(WindowId::frmmenu, [] { return new frmmenu; });
    // No answers are queued, so a database error shown by the guard would fail the test.
    ui::ScopedPrompt prompt;
    QVERIFY(core::main());
    auto* menu = qobject_cast<frmmenu*>(currentWindow());
    QVERIFY(menu);
    QCOMPARE(menu->windowTitle(), QStringLiteral("ОСНОВНОЕ МЕНЮ"));
    QVERIFY(menu->menuItem(QStringLiteral("mnuscenselect"))->isEnabled());
    // trigger() runs the handler as a click on the menu item would, without opening the menu.
    menu->menuItem(QStringLiteral("mnuscenselect"))->trigger();
    testsupport::settle();
    QVERIFY(prompt->messages().isEmpty()); // no database error
    auto* disciplines = menu->findChild<QComboBox*>(QStringLiteral("Cbodisciplina"));
    QVERIFY(disciplines->isVisible());
    // The filled demo bank has two disciplines, expected in alphabetical order.
    QCOMPARE(disciplines->count(), 2);
    QCOMPARE(disciplines->itemText(0), QStringLiteral("Информатика"));
    QCOMPARE(disciplines->itemText(1), QStringLiteral("Математика"));
    auto* tests = menu->findChild<QListWidget*>(QStringLiteral("lstscenlist"));
    // Looks for one test by its exact title, so the list may hold others as well.
    QVERIFY(!tests->findItems(QStringLiteral("Основы информатики"), Qt::MatchExactly).isEmpty());
    resetNavigation();
    testsupport::settle();
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
