/*
 * Copies a database set built once per program into a temporary folder, makes the copy the
 * program's own files and keeps its main and answers databases open while a Bank lives. Ids flow
 * from one helper to the next: a discipline's id goes into test(), a group's into user(), a user's
 * and a test's into an Attempt, and the ids of an attempt and a question into answer(). The
 * question builders put a question together from question(), item(), rightItem() and key() rows.
 * Creating and destroying a Bank both reset program-wide windows and globals, so two Banks must
 * not be alive at once.
 */
#pragma once

// A fresh set of databases for every results test, with helpers that store attempts and their
// answers the way the testing stations record them (nothing of this system writes them), and
// questions with their answer keys in the editor's and the text reader's variants. Header only,
// so that GoogleTest and Qt Test executables of the folder both use it.

#include "app/mkdb/demoattempts.h"
#include "app/mkdb/demobank.h"
#include "core/globals.h"
#include "core/systemfiles.h"
#include "forgetwindows.h"
#include "platform/db/engine.h"
#include "programfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#ifdef RUVIDADI_WINDOW_TESTS
#include "core/navigation.h"

#include <QMainWindow>
#endif

namespace resultstest
{

inline const QString ownerPassword = QStringLiteral("results-owner");

// Made once per test program: the owner account's slow hash is computed once.
inline const core::SystemFiles& pristine()
{
    // The folder is declared before the file set, so it exists when createSystemFiles needs its
    // path, and it stays until the program ends. A Bank works on a copy, so what a test stores
    // does not get back here.
    static QTemporaryDir dir;
    static const core::SystemFiles files = core::createSystemFiles(dir.path(), ownerPassword);
    return files;
}

// The set that `ruvidadi-mkdb --demo` makes: the demonstration bank with the attempts for review.
inline const core::SystemFiles& demoPristine()
{
    static QTemporaryDir dir;
    // Runs on the first request for the demo set only, so a test program that never asks for it
    // pays neither for a second owner account nor for the filling.
    static const core::SystemFiles files = [] {
        const core::SystemFiles f = core::createSystemFiles(dir.path(), ownerPassword);
        demobank::fillDemoBank(f, ownerPassword);
        demobank::addReviewAttempts(f);
        // Leaves no default workspace open from the filling, so the Bank that asked for this set
        // can copy the finished files and then open its own databases.
        db::Engine::instance().defaultWorkspace().close();
        return f;
    }();
    return files;
}

// Chooses the set a Bank copies: pristine() for empty, demoPristine() for demo. An empty set still
// has its files and tables, only without the demonstration bank.
enum class Start { empty, demo };

#ifdef RUVIDADI_WINDOW_TESTS
// Stands in for a window whose own tests are elsewhere.
class StandIn : public QMainWindow
{
  public:
    explicit StandIn(const QString& name) { setObjectName(name); }
};

// The name is captured by value because the factory may run long after this call has returned.
// Each run makes a new window without a parent, and its object name lets a test recognise it.
inline void standIn(core::WindowId id, const QString& name)
{
    core::registerWindow(id, [name] { return new StandIn(name); });
}
#endif

using Column = std::pair<const char*, db::Value>;

// The time is put on the zero day, so 09:30 is stored as zero day plus 09:30 and carries no
// calendar date. The day of an attempt is kept apart, in datebegin.
inline db::Value timeOfDay(int h, int m, int s = 0)
{
    return db::Value::date(db::Value::zeroDay(), QTime(h, m, s));
}

// The defaults agree with each other: 7 right answers of 10 give 70.0 percent, and prerivan 1 is
// the code that statuses() labels as finished. The two ids start at 0 and have to be set from
// user() and test(). The remaining fields are db::Value, so that a test can also store a column
// without a value, as zachet is by default.
struct Attempt {
    qint32 polsovatelid = 0;
    qint32 scenarioid = 0;
    db::Value datebegin = db::Value::date(QDate(2024, 3, 5));
    db::Value timebegin = timeOfDay(9, 0);
    db::Value timeend = timeOfDay(9, 30);
    db::Value nvopr = db::Value(qint32(10));
    db::Value npravil = db::Value(qint32(7));
    db::Value procent = db::Value(70.0);
    db::Value ocenka = db::Value(qint32(4));
    db::Value zachet;
    db::Value scentipcon = db::Value(qint32(0));
    db::Value prerivan = db::Value(qint32(1));
};

// Key variants of the question editor and of the text reader.
enum class KeyVariant { editor, textReader };

class Bank
{
  public:
    explicit Bank(Start start = Start::empty)
    {
        const core::SystemFiles& p = start == Start::demo ? demoPristine() : pristine();
        files_ = testsupport::copyOf(p, dir_.path());

        // State left by an earlier test of the same process is dropped before the new files are
        // installed. Done afterwards, the reset could undo what useAsProgramFiles has just set up.
        testsupport::forgetWindows();
        core::resetGlobals();

        testsupport::useAsProgramFiles(files_, dir_.path(), ownerPassword);
        main_ = db::Engine::instance().defaultWorkspace().openDatabase(files_.main);
        answers_ = db::Engine::instance().defaultWorkspace().openDatabase(files_.answers);
    }
    ~Bank()
    {
        // Windows go first, since they may still use the databases; the database handles follow,
        // and the globals are reset last.
        testsupport::forgetWindows();
        // deleteLater() only posts an event, and between two tests there may be no event loop to
        // deliver it. Sending these events here destroys the windows now, while the databases are
        // still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.reset();
        answers_.reset();
        core::resetGlobals();
    }
    // The object owns a folder on disk and two open databases, and its destructor resets
    // program-wide state, so a copy would take the same set-up down twice.
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    const core::SystemFiles& files() const { return files_; }
    db::Database& main() { return *main_; }
    db::Database& answers() { return *answers_; }

    // Adds one row and, if key names the id column, returns the new row's id. Columns that are not
    // listed keep whatever the table gives them. Column names are read as Latin-1, and the table
    // and key names go into the SQL unquoted, so they must be plain identifiers.
    static qint32 insert(db::Database& d, const QString& table, std::initializer_list<Column> columns,
                         const char* key = nullptr)
    {
        auto rs = d.openRecordset(QStringLiteral("select * from ") + table);
        rs->addNew();
        for (const Column& c : columns)
            rs->setValue(QString::fromLatin1(c.first), c.second);
        rs->update();
        if (!key)
            return 0;
        // The id is read back as the highest value of the key column. That is the new row as long
        // as keys are handed out in ascending order and nothing else adds to the table between
        // update() and this query.
        auto m = d.openRecordset(QStringLiteral("select max(%1) as m from %2").arg(QString::fromLatin1(key), table),
                                 db::RecordsetType::Snapshot);
        return m->value(QStringLiteral("m")).toLong();
    }

    qint32 discipline(const QString& name)
    {
        return insert(*main_, QStringLiteral("disciplini"), {{"disciplina", db::Value(name)}}, "disciplinaid");
    }
    qint32 test(qint32 disciplinaid, const QString& name, std::vector<QString> levels = {})
    {
        // Brings the list to exactly five entries: missing ones become null strings and extra ones
        // are dropped, so lv(0) to lv(4) stay in range. With two levels given, msgzagolovok1 and
        // msgzagolovok2 get texts and the other three an empty db::Value. An empty but non-null
        // string is still stored as a string.
        levels.resize(5);
        auto lv = [&levels](int i) { return levels[size_t(i)].isNull() ? db::Value() : db::Value(levels[size_t(i)]); };
        return insert(*main_, QStringLiteral("scenarii"),
                      {{"scenario", db::Value(name)},
                       {"disciplinaid", db::Value(disciplinaid)},
                       {"tipcon", db::Value(qint32(0))},
                       {"msgzagolovok1", lv(0)},
                       {"msgzagolovok2", lv(1)},
                       {"msgzagolovok3", lv(2)},
                       {"msgzagolovok4", lv(3)},
                       {"msgzagolovok5", lv(4)}},
                      "scenarioid");
    }
    qint32 group(const QString& name)
    {
        return insert(*main_, QStringLiteral("groupi"), {{"groupname", db::Value(name)}}, "groupid");
    }
    qint32 user(qint32 groupid, const QString& family, const db::Value& name = db::Value(),
                const db::Value& otche = db::Value())
    {
        return insert(*main_, QStringLiteral("polsovateli"),
                      {{"groupid", db::Value(groupid)},
                       {"family", db::Value(family)},
                       {"name", name},
                       {"otche", otche},
                       {"parol", db::Value(QStringLiteral("x"))}},
                      "polsovatelid");
    }
    void status(qint32 prerivan, const QString& text)
    {
        insert(*main_, QStringLiteral("prertext"), {{"prerivan", db::Value(prerivan)}, {"text", db::Value(text)}});
    }
    // The four status texts of a testing station.
    void statuses()
    {
        status(0, QStringLiteral("Тестирование не завершено"));
        status(1, QStringLiteral("Тестирование завершено"));
        status(2, QStringLiteral("Прервано по времени"));
        status(3, QStringLiteral("Прервано преподавателем"));
    }
    // Each field goes into the column of the same name, unchecked and without recalculation, so a
    // test that changes npravil must also change procent and ocenka if they are to agree.
    // ncomputer is the same for all attempts made here.
    qint32 attempt(const Attempt& a)
    {
        return insert(*main_, QStringLiteral("oprosi"),
                      {{"polsovatelid", db::Value(a.polsovatelid)},
                       {"scenarioid", db::Value(a.scenarioid)},
                       {"datebegin", a.datebegin},
                       {"timebegin", a.timebegin},
                       {"timeend", a.timeend},
                       {"nvopr", a.nvopr},
                       {"npravil", a.npravil},
                       {"procent", a.procent},
                       {"ocenka", a.ocenka},
                       {"zachet", a.zachet},
                       {"scentipcon", a.scentipcon},
                       {"prerivan", a.prerivan},
                       {"ncomputer", db::Value(QStringLiteral("PC-1"))}},
                      "oprosid");
    }

    qint32 question(qint32 scenarioid, qint32 numvopr, qint32 tipotvet, const QString& text)
    {
        return insert(*main_, QStringLiteral("voprosi"),
                      {{"vopros", db::Value(text)},
                       {"tipotvet", db::Value(tipotvet)},
                       {"heightvopr", db::Value(qint32(1))},
                       {"numvopr", db::Value(numvopr)},
                       {"pometka", db::Value(false)},
                       {"scenarioid", db::Value(scenarioid)},
                       {"tipvopros", db::Value(qint32(0))}},
                      "voprosid");
    }
    qint32 item(qint32 voprosid, const QString& text, qint32 alnum)
    {
        return insert(*main_, QStringLiteral("alotveti"),
                      {{"alotvet", db::Value(text)}, {"voprosid", db::Value(voprosid)}, {"alnum", db::Value(alnum)}},
                      "alotvetid");
    }
    qint32 rightItem(qint32 voprosid, const QString& text, qint32 sonum)
    {
        return insert(*main_, QStringLiteral("sootveti"),
                      {{"sootvet", db::Value(text)}, {"voprosid", db::Value(voprosid)}, {"sonum", db::Value(sonum)}},
                      "sootvetid");
    }
    // One row of the answer key, tying an item to a right-hand item. pornomer is a db::Value
    // because, depending on question type and variant, it holds a position, 0 or no value.
    void key(qint32 voprosid, qint32 alotvetid, qint32 sootvetid, qint32 blok, bool right, const db::Value& pornomer)
    {
        insert(*main_, QStringLiteral("vopr_alotveti"),
               {{"voprosid", db::Value(voprosid)},
                {"alotvetid", db::Value(alotvetid)},
                {"sootvetid", db::Value(sootvetid)},
                {"blok", db::Value(blok)},
                {"pravilnost", db::Value(right)},
                {"pornomer", pornomer}});
    }

    // A right-hand item of a question of another test: the placeholder sootvetid of key rows
    // without a right-hand item of their own.
    qint32 placeholder(qint32 scenarioid)
    {
        // Made on first use and then shared by the whole Bank; scenarioid matters only in that
        // first call, where it must name an existing test whose discipline is reused. The first
        // call also adds a test, a question and a right-hand item, so a test that counts rows of
        // scenarii, voprosi or sootveti must allow for one more in each.
        if (placeholder_ == 0) {
            auto rs = main_->openRecordset(
                QStringLiteral("select disciplinaid from scenarii where scenarioid=%1").arg(scenarioid),
                db::RecordsetType::Snapshot);
            const qint32 other = test(rs->value(0).toLong(), QStringLiteral("Заготовки"));
            placeholder_ = rightItem(question(other, 1, 4, QStringLiteral("чужой")), QStringLiteral("чужой"), 1);
        }
        return placeholder_;
    }

    // Questions of the five types with their keys. choose: the 1-based numbers of the right
    // answers (single, multiple), the accepted answers' count (text), the right-hand place of
    // each left-hand item (matching, 0 for none) or the items in the right order (sequence).
    qint32 choiceQuestion(qint32 scenarioid, qint32 numvopr, qint32 tipotvet, const QStringList& answers,
                          const QList<int>& right, KeyVariant v)
    {
        const qint32 q = question(scenarioid, numvopr, tipotvet, QStringLiteral("Вопрос %1").arg(numvopr));
        const qint32 ph = placeholder(scenarioid);
        // Each answer gets a key row in blok 1, right or wrong. With three answers and right =
        // {2}, pravilnost is false, true, false; pornomer is 1, 2, 3 for the editor and 0, 0, 0
        // for the text reader.
        for (int i = 0; i < answers.size(); ++i) {
            const qint32 a = item(q, answers[i], i + 1);
            key(q, a, ph, 1, right.contains(i + 1),
                v == KeyVariant::editor ? db::Value(qint32(i + 1)) : db::Value(qint32(0)));
        }
        return q;
    }
    qint32 textQuestion(qint32 scenarioid, qint32 numvopr, const QStringList& accepted, KeyVariant v)
    {
        const qint32 q = question(scenarioid, numvopr, 3, QStringLiteral("Вопрос %1").arg(numvopr));
        const qint32 ph = placeholder(scenarioid);
        // Each accepted answer has a blok of its own, counted from 1, and is marked right: two
        // accepted answers give blok 1 and blok 2. The variants differ only in pornomer, which is
        // without a value or 0.
        for (int i = 0; i < accepted.size(); ++i) {
            const qint32 a = item(q, accepted[i], i + 1);
            key(q, a, ph, i + 1, true, v == KeyVariant::editor ? db::Value() : db::Value(qint32(0)));
        }
        return q;
    }
    // Both lists need at least one item, because the first left-hand and the first right-hand item
    // serve as fillers in the key. There is no variant here: the same rows are written in either
    // case.
    qint32 matchingQuestion(qint32 scenarioid, qint32 numvopr, const QStringList& left, const QStringList& rights,
                            const QList<int>& pairs)
    {
        const qint32 q = question(scenarioid, numvopr, 4, QStringLiteral("Вопрос %1").arg(numvopr));
        QList<qint32> l, r;
        for (int i = 0; i < left.size(); ++i)
            l << item(q, left[i], i + 1);
        for (int j = 0; j < rights.size(); ++j)
            r << rightItem(q, rights[j], j + 1);
        // One row for each left-hand item. pairs.value(i) yields 0 when the list is too short, so
        // a missing, zero or too large entry ends in a wrong row against the first right-hand
        // item.
        for (int i = 0; i < left.size(); ++i) {
            const int k = pairs.value(i);
            if (k >= 1 && k <= r.size())
                key(q, l[i], r[k - 1], 1, true, db::Value());
            else
                key(q, l[i], r[0], 1, false, db::Value());
        }
        // Ties each right-hand item to the first left-hand one, so that items nobody is paired
        // with also occur in the key. With two left items, three right items and pairs {2, 0} the
        // key has five rows: 1-2 right, 2-1 wrong, then 1-1, 1-2 and 1-3 wrong. The pair 1-2 is
        // there twice, and only pravilnost tells the rows apart.
        for (int j = 0; j < rights.size(); ++j)
            key(q, l[0], r[j], 1, false, db::Value());
        return q;
    }
    qint32 sequenceQuestion(qint32 scenarioid, qint32 numvopr, const QStringList& items, const QList<int>& order,
                            KeyVariant v)
    {
        const qint32 q = question(scenarioid, numvopr, 5, QStringLiteral("Вопрос %1").arg(numvopr));
        const qint32 ph = placeholder(scenarioid);
        QList<qint32> ids;
        for (int i = 0; i < items.size(); ++i)
            ids << item(q, items[i], i + 1);
        if (v == KeyVariant::editor) {
            // The editor's layout has two groups of rows: first a wrong row with pornomer 1 for
            // each item, then a right row for each place in the order.
            for (qint32 id : ids)
                key(q, id, ph, 1, false, db::Value(qint32(1)));
            // The entries of order must lie between 1 and the number of items, since they are used
            // as an index unchecked. For three items and order {3, 1} this adds item 3 with
            // pornomer 1 and item 1 with pornomer 2, five rows in all.
            for (int p = 0; p < order.size(); ++p)
                key(q, ids[order[p] - 1], ph, 1, true, db::Value(qint32(p + 1)));
        } else {
            // The text reader's layout has a single row for each item. For three items and order
            // {3, 1}, item 1 is right with pornomer 2, item 2 wrong with 0 and item 3 right with
            // 1.
            for (int i = 0; i < ids.size(); ++i) {
                const int p = order.indexOf(i + 1);
                key(q, ids[i], ph, 1, p >= 0, db::Value(qint32(p >= 0 ? p + 1 : 0)));
            }
        }
        return q;
    }

    // One recorded answer: al1..al9 (missing ones Null), the typed text, the result.
    void answer(qint32 oprosid, qint32 voprosid, const QList<int>& al, const db::Value& textotvet, qint32 itog)
    {
        auto rs = answers_->openRecordset(QStringLiteral("select * from otveti"));
        rs->addNew();
        rs->setValue(QStringLiteral("oprosid"), db::Value(oprosid));
        rs->setValue(QStringLiteral("voprosid"), db::Value(voprosid));
        // The table has nine such columns, so further entries of the list are ignored. A list {3,
        // 1} sets al1 to 3 and al2 to 1 and leaves al3 to al9 untouched.
        for (int k = 0; k < al.size() && k < 9; ++k)
            rs->setValue(QStringLiteral("al%1").arg(k + 1), db::Value(qint32(al[k])));
        rs->setValue(QStringLiteral("textotvet"), textotvet);
        rs->setValue(QStringLiteral("itog"), db::Value(itog));
        rs->update();
    }

    // The text is placed straight after "from", so it may be a table name alone or carry a
    // condition, as in "oprosi where prerivan=1".
    int count(db::Database& d, const QString& fromWhere)
    {
        auto rs =
            d.openRecordset(QStringLiteral("select count(*) as n from ") + fromWhere, db::RecordsetType::Snapshot);
        return rs->value(QStringLiteral("n")).toLong();
    }

  private:
    // Declared first and so destroyed last: the folder is removed only after the database handles
    // below are gone.
    QTemporaryDir dir_;
    core::SystemFiles files_;
    std::unique_ptr<db::Database> main_;
    std::unique_ptr<db::Database> answers_;
    // 0 means that placeholder() has not made its item yet.
    qint32 placeholder_ = 0;
};

} // namespace resultstest
