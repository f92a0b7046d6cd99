#pragma once

// Shared by the main menu window tests: a fresh set of databases for every test (copied from one
// set made per test program, since the owner account's slow hash is made once), a clean
// program-wide state, scripted prompts, and small helpers to arrange rows and to act as a user.

#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "platform/ui/scriptedprompt.h"
#include "programfiles.h"
#include "prompt_qtest.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace frmmenutest
{

// The same password makes the pristine set and is handed to useAsProgramFiles for the copies, so
// the two uses must stay in step.
inline const QString ownerPassword = QStringLiteral("owner-pw-1");

// Every title and item of the menu bar.
inline const QStringList everyMenuItem{"mnuscen",
                                       "mnuscenselect",
                                       "mnuscenword",
                                       "mnuscenexport",
                                       "mnuscenimport",
                                       "mnuscenexit",
                                       "mnured",
                                       "mnuredparam",
                                       "mnuredvopr",
                                       "mnures",
                                       "mnuresopros",
                                       "mnuresstat",
                                       "mnusys",
                                       "mnusyspols",
                                       "mnusysparol",
                                       "mnutools",
                                       "mnutoolsmonit",
                                       "mnutoolsconv",
                                       "mnutoolsconvfrompelk",
                                       "mnutoolsconvtotxt",
                                       "mnutoolsbd",
                                       "mnutoolsbdcompact",
                                       "mnuraiting",
                                       "mnuraitingshow",
                                       "mnuraitinghide",
                                       "mnuhelp",
                                       "mnuhelpprog"};

// The set every test copies; the workgroup file is shared, the three databases are copied.
inline const core::SystemFiles& pristine()
{
    // Both statics are built on the first call and kept until the program ends. The directory
    // comes first because the files are created inside it.
    static QTemporaryDir dir;
    static const core::SystemFiles files = core::createSystemFiles(dir.path(), ownerPassword);
    return files;
}

// Stands in for a window whose own tests are elsewhere.
class StandIn : public QMainWindow
{
  public:
    explicit StandIn(const QString& name) { setObjectName(name); }
};

inline void standIn(core::WindowId id, const QString& name)
{
    // The name is captured by value because the factory runs later, when the caller's string may
    // be gone. Each call makes a new window.
    core::registerWindow(id, [name] { return new StandIn(name); });
}

// Every window but the main menu starts without a factory, as in a program whose later parts are
// not built.
inline void forgetTargets()
{
    using core::WindowId;
    for (WindowId id : {WindowId::Frmpath, WindowId::frmAbout, WindowId::frmsyspass, WindowId::frmprava,
                        WindowId::frmred, WindowId::frmfind, WindowId::frmstat, WindowId::frmpols, WindowId::frmmonit,
                        WindowId::frmresul, WindowId::frmapp})
        core::registerWindow(id, {});
}

using windowtest::child;
using windowtest::choose;
using windowtest::reachable;
using windowtest::settle;
using windowtest::usable;

// Holds the databases of one test and resets the program-wide state on both sides of it. The
// helpers open a database for one task and close it on return, so the fixture keeps no connection
// open while the window works.
class Bank
{
  public:
    Bank()
    {
        const core::SystemFiles& p = pristine();
        files_ = testsupport::copyOf(p, dir_.path());

        // The state is reset here as well as in the destructor, so a test starts the same way even
        // after code that ran without a Bank.
        core::resetNavigation();
        core::resetGlobals();
        core::frmmenu::clearCommands();
        forgetTargets();
        core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });

        testsupport::useAsProgramFiles(files_, dir_.path(), ownerPassword);
    }
    // Navigation is reset first and settle then carries out the pending deletions, so windows
    // released that way go while the globals, the commands and the database files still exist. The
    // directory itself is removed after this body, when dir_ is destroyed.
    ~Bank()
    {
        core::resetNavigation();
        settle();
        core::resetGlobals();
        core::frmmenu::clearCommands();
        // An empty function drops any clock the test has set, which would otherwise carry over
        // into the next test.
        core::setClock({});
    }
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    const core::SystemFiles& files() const { return files_; }

    static std::unique_ptr<db::Database> open(const QString& path)
    {
        return db::Engine::instance().defaultWorkspace().openDatabase(path);
    }
    std::unique_ptr<db::Database> main() const { return open(files_.main); }

    // The argument is pasted in after "from", so it is a table name with an optional condition,
    // such as "voprosi where scenarioid=3".
    static int count(const QString& path, const QString& fromWhere)
    {
        auto d = open(path);
        auto rs =
            d->openRecordset(QStringLiteral("select count(*) as n from ") + fromWhere, db::RecordsetType::Snapshot);
        // An aggregate without grouping gives one row even when nothing matches, so no eof check
        // is needed.
        return rs->value(QStringLiteral("n")).toLong();
    }
    int countMain(const QString& fromWhere) const { return count(files_.main, fromWhere); }
    int countAnswers(const QString& fromWhere) const { return count(files_.answers, fromWhere); }
    int countPictures(const QString& fromWhere) const { return count(files_.pictures, fromWhere); }

    // The first row of a statement on the main database.
    db::Value value(const QString& sql, const QString& column) const
    {
        auto d = main();
        auto rs = d->openRecordset(sql, db::RecordsetType::Snapshot);
        // With no matching row the result is a default-made Value instead of a failure, so a test
        // that expects a row has to check what it got.
        return rs->eof() ? db::Value() : rs->value(column);
    }
    // One column of all the rows, in the order the statement gives. Add an "order by" when the
    // test compares the whole list.
    QStringList texts(const QString& sql, const QString& column) const
    {
        auto d = main();
        auto rs = d->openRecordset(sql, db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(column).toText();
        return out;
    }

    // The new row's key is not set here. It is read back through lastId once update has stored the
    // row.
    qint32 addDiscipline(const QString& name) const
    {
        auto d = main();
        auto rs = d->openRecordset(QStringLiteral("select disciplinaid, disciplina from disciplini"));
        rs->addNew();
        rs->setValue(QStringLiteral("disciplina"), db::Value(name));
        rs->update();
        return lastId(*d, QStringLiteral("disciplini"), QStringLiteral("disciplinaid"));
    }

    // A test with ordinary parameters; `more` sets other columns of the new row.
    qint32 addTest(qint32 disciplinaid, const QString& name, const std::function<void(db::Recordset&)>& more = {}) const
    {
        auto d = main();
        auto rs = d->openRecordset(QStringLiteral("select * from scenarii"));
        rs->addNew();
        // Shortens the list of defaults below. They include a bare time of 1:30, stored on the
        // zero day, and rising criteria of 60, 75 and 90 with criteriazachet at 65 between the
        // first two.
        auto set = [&rs](const char* column, const db::Value& v) { rs->setValue(QString::fromLatin1(column), v); };
        set("scenario", db::Value(name));
        set("scenauthor", db::Value(QStringLiteral("Автор")));
        set("scencomment", db::Value(QStringLiteral("Комментарий")));
        set("porvoprosov", db::Value(qint32(1)));
        set("timescen", db::Value::date(db::Value::zeroDay(), QTime(1, 30)));
        set("criteria3", db::Value(qint32(60)));
        set("criteria4", db::Value(qint32(75)));
        set("criteria5", db::Value(qint32(90)));
        set("criteriazachet", db::Value(qint32(65)));
        set("datesozd", db::Value::date(QDate(2023, 9, 1)));
        set("naprav", db::Value(true));
        set("indik", db::Value(true));
        set("tipcon", db::Value(qint32(0)));
        set("numvop", db::Value(qint32(15)));
        set("numproc", db::Value(qint32(80)));
        set("tipnum", db::Value(qint32(1)));
        set("limscen", db::Value(true));
        set("limvopr", db::Value(false));
        set("disciplinaid", db::Value(disciplinaid));
        set("prevent2", db::Value(false));
        // Runs after the defaults and before update, so it can replace any of them: a test that
        // needs limvopr true sets it here and keeps the rest. It must not call update itself.
        if (more)
            more(*rs);
        rs->update();
        return lastId(*d, QStringLiteral("scenarii"), QStringLiteral("scenarioid"));
    }

    // numvopr is 1 for every question made here, so several questions of one test share that
    // number and are told apart by the returned id.
    qint32 addQuestion(qint32 scenarioid, bool marked = false) const
    {
        auto d = main();
        auto rs = d->openRecordset(QStringLiteral("select * from voprosi"));
        rs->addNew();
        rs->setValue(QStringLiteral("vopros"), db::Value(QStringLiteral("Вопрос")));
        rs->setValue(QStringLiteral("tipotvet"), db::Value(qint32(1)));
        rs->setValue(QStringLiteral("numvopr"), db::Value(qint32(1)));
        rs->setValue(QStringLiteral("pometka"), db::Value(marked));
        rs->setValue(QStringLiteral("scenarioid"), db::Value(scenarioid));
        rs->setValue(QStringLiteral("tipvopros"), db::Value(qint32(0)));
        rs->update();
        return lastId(*d, QStringLiteral("voprosi"), QStringLiteral("voprosid"));
    }

    // An attempt of the test, as a testing station records it; its id.
    qint32 addAttempt(qint32 scenarioid) const
    {
        auto d = main();
        auto rs = d->openRecordset(QStringLiteral("select * from oprosi"));
        rs->addNew();
        rs->setValue(QStringLiteral("scenarioid"), db::Value(scenarioid));
        rs->setValue(QStringLiteral("polsovatelid"), db::Value(qint32(1)));
        rs->setValue(QStringLiteral("prerivan"), db::Value(qint32(1)));
        rs->update();
        return lastId(*d, QStringLiteral("oprosi"), QStringLiteral("oprosid"));
    }

    // Joins an attempt from addAttempt to a question from addQuestion. Those rows are in the main
    // database and this one goes to the answers file, so countAnswers is the helper that sees it.
    void addAnswer(qint32 oprosid, qint32 voprosid) const
    {
        auto d = open(files_.answers);
        auto rs = d->openRecordset(QStringLiteral("select * from otveti"));
        rs->addNew();
        rs->setValue(QStringLiteral("oprosid"), db::Value(oprosid));
        rs->setValue(QStringLiteral("voprosid"), db::Value(voprosid));
        rs->setValue(QStringLiteral("itog"), db::Value(qint32(1)));
        rs->update();
    }

    // Stores a picture row for a question in the pictures file, where countPictures finds it.
    void addPicture(qint32 voprosid) const
    {
        auto d = open(files_.pictures);
        auto rs = d->openRecordset(QStringLiteral("select * from voprpici"));
        rs->addNew();
        rs->setValue(QStringLiteral("voprosid"), db::Value(voprosid));
        // The six bytes are only the beginning of the eight-byte PNG signature. That is enough for
        // a row to exist and be counted, but it does not decode as an image.
        rs->setValue(QStringLiteral("voprpic"), db::Value(QByteArray("\x89PNG\r\n", 6)));
        rs->update();
    }

  private:
    // Takes the highest key as that of the row just added, which holds while keys grow and nobody
    // else writes to this test's copy. It is called only after an insert, so the table is not
    // empty and max has a value. For addDiscipline the statement is "select max(disciplinaid) as m
    // from disciplini".
    static qint32 lastId(db::Database& d, const QString& table, const QString& key)
    {
        auto rs =
            d.openRecordset(QStringLiteral("select max(%1) as m from %2").arg(key, table), db::RecordsetType::Snapshot);
        return rs->value(QStringLiteral("m")).toLong();
    }

    // Removes the directory and the copies in it when the Bank is destroyed.
    QTemporaryDir dir_;
    core::SystemFiles files_;
};

// A fresh bank and scripted prompts for each test, with the catalogue the shell and enabling
// tests start from: "Физика" with "Механика" and "Оптика", "алгебра" with "Уравнения".
struct CatalogueFixture {
    std::unique_ptr<Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;
    qint32 physics = 0, algebra = 0;
    qint32 mechanics = 0, optics = 0, equations = 0;

    void startWithCatalogue()
    {
        bank = std::make_unique<Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        physics = bank->addDiscipline(QStringLiteral("Физика"));
        algebra = bank->addDiscipline(QStringLiteral("алгебра"));
        mechanics = bank->addTest(physics, QStringLiteral("Механика"));
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        equations = bank->addTest(algebra, QStringLiteral("Уравнения"));
    }
    void finish()
    {
        prompt.reset();
        bank.reset();
    }
};

// Acting as a user: only what is shown and enabled can be used.

inline core::frmmenu* openMenu()
{
    // The cast gives null if the window switched to is not the main menu, so a test can check the
    // result.
    auto* w = qobject_cast<core::frmmenu*>(core::switchwindow(core::WindowId::frmmenu));
    settle();
    return w;
}

// A press, and the windows it replaced let go.
inline bool press(const QWidget* w, const QString& buttonName)
{
    if (!windowtest::press(w, buttonName))
        return false;
    settle();
    return true;
}

// The user picks an entry: the combo or list takes it as its selection.
inline bool pick(const QWidget* w, const QString& comboName, const QString& text)
{
    auto* c = child<QComboBox>(w, comboName);
    // The match is exact and case-sensitive, and the first entry wins when texts repeat. A missing
    // text gives -1, which has to be refused below because setCurrentIndex(-1) would clear the
    // selection.
    const int i = c->findText(text);
    if (!usable(c) || i < 0)
        return false;
    // Sends currentIndexChanged only if the entry was not current already, and never sends
    // activated, which Qt keeps for real user input.
    c->setCurrentIndex(i);
    return true;
}

// Selects in lstscenlist by the full text. Of two tests with the same name the first in the list
// is taken, so tests that must be told apart need different names.
inline bool pickTest(const QWidget* w, const QString& text)
{
    auto* l = child<QListWidget>(w, QStringLiteral("lstscenlist"));
    const auto found = l->findItems(text, Qt::MatchExactly);
    if (!usable(l) || found.isEmpty())
        return false;
    l->setCurrentItem(found.first());
    return true;
}

inline QStringList comboTexts(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

inline QStringList listTexts(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// An empty string means that no item is current, or that the current item has no text.
inline QString currentTestText(const QWidget* w)
{
    auto* l = child<QListWidget>(w, QStringLiteral("lstscenlist"));
    return l->currentItem() ? l->currentItem()->text() : QString();
}

} // namespace frmmenutest
