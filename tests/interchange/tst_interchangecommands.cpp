// The interchange and maintenance commands as a user meets them in the main menu window: every
// message and file dialog through the scripted prompt.

#include "app/mkdb/demobank.h"
#include "core/frmmenufixture.h"
#include "interchange/commands.h"
#include "interchange/externaldb.h"
#include "platform/ui/textbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <sqlite3.h>

using namespace frmmenutest;

namespace
{

// A change made behind the program's back, as another program would make it.
void rawExec(const QString& path, const char* sql)
{
    // A failed open needs no check of its own: the exec on that handle then fails too, and its
    // result is what decides below.
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path is an error instead of a new empty database.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The program under test may hold a lock on the file at this moment; SQLite retries for up to
    // five seconds before it gives up with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        qFatal("%s failed", sql);
}

} // namespace

// Each test queues its answers on the scripted prompt, picks a menu item of a real main menu
// window, then checks the messages shown, the rows in the databases and the files on disk. The
// bank and the prompt are built anew for every test function and every data row, so a test may
// damage its databases freely.
class tst_interchangecommands : public QObject
{
    Q_OBJECT

  private slots:
    // QtTest calls this before each test function. The order matters: the bank must be filled
    // before a question can be changed, and firstQuestion() looks up the id that the picture is
    // attached to.
    void init()
    {
        bank = std::make_unique<Bank>();
        demobank::fillDemoBank(bank->files(), ownerPassword);
        // The first question carries a picture, so that the companion has something to carry.
        rawExec(bank->files().main, "UPDATE voprosi SET tipvopros = 2 WHERE numvopr = 1");
        bank->addPicture(firstQuestion());
        interchange::registerCommands();
        prompt = std::make_unique<ui::ScopedPrompt>();
    }
    void cleanup()
    {
        // The test object outlives the single test, so both are released here by hand, in the
        // reverse order of init().
        prompt.reset();
        bank.reset();
    }

    // The table names every item the main menu leaves to this layer, each once, and no other.
    void theTableCoversTheMenusHostedItems()
    {
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        QStringList items;
        for (const interchange::MenuCommand& c : interchange::menuCommands()) {
            QVERIFY(c.click);
            QVERIFY2(w->menuItem(QString::fromLatin1(c.item)), c.item);
            items << QString::fromLatin1(c.item);
        }
        QStringList hosted = core::frmmenu::hostedItems();
        // Only the order is levelled out. Comparing sorted lists, not sets, still catches an item
        // that the table names twice.
        items.sort();
        hosted.sort();
        QCOMPARE(items, hosted);
    }

    // One long round trip in which each step feeds the next: the exported database is imported
    // again, and the text file made from the first test is read into the second. The counts at the
    // end hold only if every step before them worked.
    void aNewUserExportsImportsConvertsAndCompactsAndFindsEverythingAgain()
    {
        const QString folder = QFileInfo(bank->files().main).absolutePath();
        const QString exported = folder + QStringLiteral("/Обмен/информатика.mdb");
        // The scripted dialogs only hand back a path, so the folder has to exist before the export
        // writes into it.
        QDir().mkpath(folder + QStringLiteral("/Обмен"));
        const QString text = folder + QStringLiteral("/Обмен/информатика.txt");
        const core::Globals& g = core::globals();

        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        // The imported copy bears the same title as the test it came from, so only the id can show
        // that the import left the current test alone.
        const qint32 original = g.curscenarioid;

        (*prompt)->answerSaveFile(exported).answerMessage(
            ui::Answer::Ok, QStringLiteral("Тест:Основы информатики успешно экспортирован в ") + exported +
                                QStringLiteral(" и в ") + interchange::companionPath(exported));
        // Answers are queued before the item is chosen, because the command asks for them while
        // choose() is still running.
        QVERIFY(choose(w, QStringLiteral("mnuscenexport")));

        (*prompt)->answerOpenFile(exported).answerMessage(
            ui::Answer::Ok,
            QStringLiteral("Из ") + exported + QStringLiteral(" успешно импортирован тест: Основы информатики"));
        QVERIFY(choose(w, QStringLiteral("mnuscenimport")));
        QCOMPARE(g.curscenarioid, original);
        QCOMPARE(g.curscenario, QStringLiteral("Основы информатики"));

        (*prompt)->answerSaveFile(text).answerMessage(
            ui::Answer::Ok, QStringLiteral("Тест успешно конвертирован в файл ") + text + QStringLiteral("."));
        QVERIFY(choose(w, QStringLiteral("mnutoolsconvtotxt")));

        // The reader adds questions to the current test, so the other test is made current first;
        // the five converted questions must land there.
        w = chosen(QStringLiteral("Системы счисления"));
        QVERIFY(w);
        (*prompt)->answerOpenFile(text).answerMessage(ui::Answer::Ok, QStringLiteral("Конвертировано 5 вопросов."));
        QVERIFY(choose(w, QStringLiteral("mnutoolsconvfrompelk")));

        (*prompt)->answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, QStringLiteral("mnutoolsbdcompact")));
        // The prompt has collected the messages of the earlier commands as well, so the
        // compaction's own is the last one.
        QVERIFY((*prompt)->messageTexts().last().startsWith(QStringLiteral("Базы данных: ") + g.dsn));
        QVERIFY(w->maindb()); // the window has its database open again
        QVERIFY(QFile::exists(folder + QStringLiteral("/ZEDO32_backup.mdb")));

        // The program started again finds it all in place.
        core::resetNavigation();
        settle();
        const core::SystemFiles f = bank->files();
        // The reset takes the configured paths with it, so they are set again from the bank before
        // the window opens, as a start of the program would need them.
        core::resetGlobals();
        core::globals().dsn = f.main;
        core::globals().dsn1 = f.answers;
        core::globals().dsn2 = f.pictures;
        core::globals().pathpicture = folder;
        core::globals().dbstarted = 1;
        w = openMenu();
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        // The title appears twice: once for the original and once for its import.
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")),
                 (QStringList{"Основы информатики", "Основы информатики", "Системы счисления"}));
        // The join goes by title and so counts both copies: 5 original questions and 5 imported
        // ones make 10.
        QCOMPARE(bank->countMain(QStringLiteral("voprosi v, scenarii s where v.scenarioid=s.scenarioid and "
                                                "s.scenario='Основы информатики'")),
                 10);
        QCOMPARE(bank->countMain(QStringLiteral("voprosi v, scenarii s where v.scenarioid=s.scenarioid and "
                                                "s.scenario='Системы счисления'")),
                 5);
        // One picture was added in init() and one came with the import. The text file brought
        // none, or there would be three.
        QCOMPARE(bank->countPictures(QStringLiteral("voprpici")), 2);
        // Neither import nor conversion nor compaction may touch recorded answers, so the demo
        // bank's 17 remain.
        QCOMPARE(bank->countAnswers(QStringLiteral("otveti")), 17);
        QVERIFY(pickTest(w, QStringLiteral("Системы счисления")));
        QCOMPARE(child<QLabel>(w, "lblscenparallvopros")->text(), QStringLiteral("5"));
    }

    void aCancelledDialogEndsTheCommandWithoutAWord()
    {
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        const int tests = bank->countMain(QStringLiteral("scenarii"));
        // File names only, which is enough to notice an export or a text file created in spite of
        // the cancelled dialog.
        const QStringList before = QDir(QFileInfo(bank->files().main).absolutePath()).entryList(QDir::Files);
        // Each command is paired with the kind of dialog it opens: those that write a file ask for
        // a save path, those that read one ask for an existing file.
        const struct {
            const char* item;
            ui::FileDialog kind;
        } cases[] = {{"mnuscenexport", ui::FileDialog::Save},
                     {"mnuscenimport", ui::FileDialog::Open},
                     {"mnutoolsconvtotxt", ui::FileDialog::Save},
                     {"mnutoolsconvfrompelk", ui::FileDialog::Open}};
        for (const auto& c : cases) {
            (*prompt)->cancelFileDialog(c.kind);
            QVERIFY(choose(w, QString::fromLatin1(c.item)));
        }
        QVERIFY((*prompt)->messages().isEmpty());
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), tests);
        QCOMPARE(QDir(QFileInfo(bank->files().main).absolutePath()).entryList(QDir::Files), before);
    }

    void theSystemsOwnDatabaseIsNoExportTarget()
    {
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        const QString dsn2 = bank->files().pictures;
        // Compared byte by byte afterwards, since a refused export must not have altered even a
        // header of the pictures database.
        const QByteArray before = bytes(dsn2);
        (*prompt)->answerSaveFile(dsn2).answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, QStringLiteral("mnuscenexport")));
        QVERIFY((*prompt)->messageTexts().value(0).contains(QStringLiteral("база данных самой системы")));
        QCOMPARE(bytes(dsn2), before);
    }

    // Four files, each named in two ways, give eight rows, with names such as "main" and "main
    // through ..".
    void theSystemsOwnFilesAreNoTextFileTarget_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("roundabout"); // named through "sub/.." instead of directly
        for (const char* which : {"main", "answers", "pictures", "workgroup"})
            for (bool roundabout : {false, true})
                QTest::addRow("%s%s", which, roundabout ? " through .." : "")
                    << QString::fromLatin1(which) << roundabout;
    }
    void theSystemsOwnFilesAreNoTextFileTarget()
    {
        QFETCH(QString, which);
        QFETCH(bool, roundabout);
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        const core::SystemFiles f = bank->files();
        const QString own = which == u"main"       ? f.main
                            : which == u"answers"  ? f.answers
                            : which == u"pictures" ? f.pictures
                                                   : f.workgroup;
        const QFileInfo fi(own);
        // The folder must really exist, or the file system could not resolve "sub/.." on the way
        // to the file.
        QDir().mkpath(fi.absolutePath() + QStringLiteral("/sub"));
        // For a file D/x.mdb the roundabout form is D/sub/../x.mdb: the same file under a
        // different string, so comparing the paths as text would miss it.
        const QString chosenPath = roundabout ? fi.absolutePath() + QStringLiteral("/sub/../") + fi.fileName() : own;
        const QByteArray before = bytes(own);
        // bytes() returns an empty array for a file it cannot read, and two empty arrays would
        // make the comparison below pass without proving anything.
        QVERIFY(!before.isEmpty());
        (*prompt)->answerSaveFile(chosenPath).answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, QStringLiteral("mnutoolsconvtotxt")));
        const QString text = (*prompt)->messageTexts().value(0);
        QVERIFY2(text.contains(QStringLiteral("файл самой системы")), qPrintable(text));
        QCOMPARE(bytes(own), before);
        QVERIFY(w->maindb());
    }

    void theSystemsOwnDatabaseIsNoImportSource()
    {
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        const int tests = bank->countMain(QStringLiteral("scenarii"));
        (*prompt)
            ->answerOpenFile(bank->files().main)
            .answerMessage(ui::Answer::Ok,
                           QStringLiteral("Файл ") + bank->files().main +
                               QStringLiteral(" — это база данных самой системы, а не внешняя база данных теста. "
                                              "Импорт не выполнен."));
        QVERIFY(choose(w, QStringLiteral("mnuscenimport")));
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), tests);
    }

    void aTestThatIsGoneIsNotExported()
    {
        core::frmmenu* w = chosen(QStringLiteral("Системы счисления"));
        QVERIFY(w);
        // The row goes while the window still has test 2 as its current one, so the command starts
        // with an id that no longer leads anywhere.
        rawExec(bank->files().main, "DELETE FROM scenarii WHERE scenarioid = 2");
        const QString target = QFileInfo(bank->files().main).absolutePath() + QStringLiteral("/gone.mdb");
        (*prompt)->answerSaveFile(target).answerMessage(
            ui::Answer::Ok,
            QStringLiteral("Теста, выбранного в каталоге (код 2), больше нет в базе данных. Команда не выполнена."));
        QVERIFY(choose(w, QStringLiteral("mnuscenexport")));
        // The refusal must come before anything is created at the chosen path.
        QVERIFY(!QFile::exists(target));
    }

    void theReaderWantsACurrentTest()
    {
        // Opened without chosen(), so that no test is current and the id stays 0.
        core::frmmenu* w = openMenu();
        QVERIFY(w);
        QCOMPARE(core::globals().curscenarioid, 0);
        // The item can be chosen even now; it is the command itself that refuses, and it does so
        // before any file dialog, for which no answer is queued here.
        QVERIFY(reachable(w, QStringLiteral("mnutoolsconvfrompelk")));
        const int questions = bank->countMain(QStringLiteral("voprosi"));
        (*prompt)->answerMessage(ui::Answer::Ok, QStringLiteral("Тест не выбран. Выберите тест в каталоге («Выбрать, "
                                                                "параметры»), затем повторите команду."));
        QVERIFY(choose(w, QStringLiteral("mnutoolsconvfrompelk")));
        QCOMPARE(bank->countMain(QStringLiteral("voprosi")), questions);
    }

    void aFileThatIsNoExternalDatabaseIsReportedAsTheDatabaseSaid()
    {
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        const QString notes = QFileInfo(bank->files().main).absolutePath() + QStringLiteral("/notes.mdb");
        {
            // The inner block closes the file, so that its bytes are on disk before the import
            // opens it.
            QFile f(notes);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("не база данных");
        }
        (*prompt)->answerOpenFile(notes).answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, QStringLiteral("mnuscenimport")));
        const QString text = (*prompt)->messageTexts().value(0);
        const QStringList lines = text.split(u'\n');
        QVERIFY2(lines.size() == 3 && lines[0].startsWith(QStringLiteral("Описание:")) &&
                     lines[1].startsWith(QStringLiteral("Номер: 3")) && lines[2].startsWith(QStringLiteral("Причина:")),
                 qPrintable(text));
    }

    // The station here is the sqlite3 shell, which keeps its connection to the answers database
    // open across the compaction and writes through it afterwards. The test is skipped where that
    // program is not installed.
    void compactionWithATestCurrentAndTheAnswersHeldByAStation()
    {
        const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite.isEmpty())
            QSKIP("no sqlite3 program to hold the file");
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w && w->maindb());
        QProcess station;
        station.start(sqlite, {bank->files().answers});
        QVERIFY(station.waitForStarted());
        // SQLite does not touch the file until a statement needs it. The query makes the station
        // read it, and the reply tells the test that this has happened.
        station.write("SELECT 'ready', count(*) FROM otveti;\n");
        QVERIFY(station.waitForReadyRead(10000));
        (*prompt)->answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, QStringLiteral("mnutoolsbdcompact")));
        const QString text = (*prompt)->messageTexts().value(0);
        QVERIFY2(text.startsWith(QStringLiteral("Базы данных: ")), qPrintable(text));
        QVERIFY(w->maindb());
        // The station goes on writing into the configured file.
        station.write("INSERT INTO otveti (oprosid, voprosid, itog) VALUES (1, 1, 1);\n.quit\n");
        // End of input lets the shell finish, after it has carried out the insert.
        station.closeWriteChannel();
        QVERIFY(station.waitForFinished(10000));
        sqlite3* raw = nullptr;
        QCOMPARE(
            sqlite3_open_v2(QFile::encodeName(bank->files().answers).constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(raw, "SELECT count(*) FROM otveti", -1, &count, nullptr);
        QCOMPARE(sqlite3_step(count), SQLITE_ROW);
        // The 17 answers of the demo bank and the one the station inserted. A compaction that put
        // another file in place of the one the station held open would leave 17 here.
        QCOMPARE(sqlite3_column_int(count, 0), 18);
        // The statement goes first: sqlite3_close refuses a connection that still has an
        // unfinalized one.
        sqlite3_finalize(count);
        sqlite3_close(raw);
    }

    void aCompactionThatFailsNamesTheFileAndWhatWasDone()
    {
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w && w->maindb());
        // A folder where the answers database's backup would go.
        const QString backup = bank->files().answers.left(bank->files().answers.size() - 4) + "_backup.mdb";
        // The folder inside keeps the obstacle from being empty, so it can be neither removed as
        // an empty folder nor replaced by a rename.
        QVERIFY(QDir().mkpath(backup + QStringLiteral("/inside")));
        (*prompt)->answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, QStringLiteral("mnutoolsbdcompact")));
        const QStringList lines = (*prompt)->messageTexts().value(0).split(u'\n');
        // One line for the main database, which was done before the failure, one for the answers
        // database, and three for the error, the first of them naming the backup path.
        QVERIFY2(lines.size() == 5, qPrintable(lines.join(u'|')));
        QVERIFY2(
            lines[0].startsWith(QStringLiteral("База данных ") + bank->files().main + QStringLiteral(" успешно сжата")),
            qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("База данных ") + bank->files().answers + QStringLiteral(" не сжата."));
        QVERIFY2(lines[2].startsWith(QStringLiteral("Описание:")) && lines[2].contains(backup), qPrintable(lines[2]));
        QVERIFY(w->maindb());
        QVERIFY(QFileInfo::exists(bank->files().answers));
        // The failed compaction must leave no working copy beside the database, which itself stays
        // in place.
        QVERIFY(!QFileInfo::exists(bank->files().answers.left(bank->files().answers.size() - 4) + "_c.mdb"));
        QVERIFY(QDir(backup).removeRecursively());
    }

    void compactionLeavesTheRatingCaptionsAsTheyWere()
    {
        core::frmmenu* w = chosen(QStringLiteral("Основы информатики"));
        QVERIFY(w);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        auto* frame = child<QGroupBox>(w, "frascenraiting");
        QVERIFY(frame->isVisible());
        // Typed but not yet recorded when the databases are compacted.
        child<ui::TextBox>(w, "rtbscenmsgraiting")->setPlainText(QStringLiteral("Итог после сжатия"));
        (*prompt)->answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, QStringLiteral("mnutoolsbdcompact")));
        QVERIFY2((*prompt)->messageTexts().value(0).startsWith(QStringLiteral("Базы данных: ")),
                 qPrintable((*prompt)->messageTexts().value(0)));
        // The compaction closes and reopens the window's database; neither the visible frame nor
        // the unsaved text may be reset by that.
        QVERIFY(frame->isVisible());
        QCOMPARE(child<ui::TextBox>(w, "rtbscenmsgraiting")->toPlainText(), QStringLiteral("Итог после сжатия"));
        // Recording now also proves that the reopened database takes writes, and the value is then
        // read back through the bank.
        QVERIFY(press(w, QStringLiteral("cmdscenraitingrec")));
        QCOMPARE(bank->value(QStringLiteral("select msgcaption from scenarii where scenario='Основы информатики'"),
                             QStringLiteral("msgcaption"))
                     .toText(),
                 QStringLiteral("Итог после сжатия"));
    }

  private:
    std::unique_ptr<Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;

    qint32 firstQuestion() const
    {
        return bank->value(QStringLiteral("select voprosid from voprosi where numvopr=1"), QStringLiteral("voprosid"))
            .toLong();
    }
    // A missing or unreadable file gives the same empty result as an empty one, so a caller that
    // compares two readings should first make sure there was something to read.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The main menu window with `test` chosen through the catalogue.
    core::frmmenu* chosen(const QString& test)
    {
        core::frmmenu* w = openMenu();
        if (!w || !choose(w, QStringLiteral("mnuscenselect")))
            return nullptr;
        // The window may already show the wanted test, and then there is nothing to pick in the
        // list.
        if (currentTestText(w) != test && !pickTest(w, test))
            return nullptr;
        if (!press(w, QStringLiteral("cmdscenselect")))
            return nullptr;
        // A null return from any step makes the caller's QVERIFY stop the test there. The check
        // goes by title, so it cannot tell two tests of the same name apart.
        return core::globals().curscenario == test ? w : nullptr;
    }
};

QTEST_MAIN(tst_interchangecommands)
#include "tst_interchangecommands.moc"
