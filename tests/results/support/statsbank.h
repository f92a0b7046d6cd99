/*
 * Gives each test its own copy of the databases and installs it as the program's files, but holds
 * no database open: each helper opens the file it needs by path and lets it go on return. Ids
 * returned by addGroup, addUser, addTest and addQuestion are passed on to addAttempt and
 * addAnswer, which record a test run in the main and the answers database. The builders for whole
 * questions combine addQuestion, addItem, addRightItem and addKey. Windows, globals and the
 * default workspace are shared by the whole program and reset at both ends of a Bank's life, so
 * only one Bank may exist at a time.
 */
#pragma once

// A fresh set of databases for every test of the statistics and the monitor (copied from one
// set made per test program, since the owner account's slow hash is made once), a clean
// program-wide state, and helpers that add rows the way the question editor, the text reader and
// the testing stations write them. Free of any test framework, so that GoogleTest and Qt Test
// files of this folder can both use it.

#include "app/mkdb/demobank.h"
#include "core/globals.h"
#include "core/systemfiles.h"
#include "forgetwindows.h"
#include "platform/db/engine.h"
#include "programfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace statstest
{

inline const QString ownerPassword = QStringLiteral("stats-owner-1");

// Returns one of two sets, each built at most once. The empty set is made on any first call,
// because the demo set starts from its files; the demo set is made only when it is asked for.
inline const core::SystemFiles& pristine(bool demo)
{
    static QTemporaryDir emptyDir, demoDir;
    static const core::SystemFiles empty = core::createSystemFiles(emptyDir.path(), ownerPassword);
    if (!demo)
        return empty;
    // The demo set copies three database files of the empty set but keeps pointing at that set's
    // workgroup file. The owner account is therefore not created again, and the same password
    // opens both sets.
    static const core::SystemFiles withDemo = [] {
        const core::SystemFiles f = core::systemFilesIn(demoDir.path());
        QFile::copy(empty.main, f.main);
        QFile::copy(empty.answers, f.answers);
        QFile::copy(empty.pictures, f.pictures);
        core::SystemFiles out = f;
        out.workgroup = empty.workgroup;
        demobank::fillDemoBank(out, ownerPassword);
        return out;
    }();
    return withDemo;
}

using Column = std::pair<const char*, db::Value>;

// The answer-key layouts in use: as the question editor stores them, and as the text reader does.
enum class KeyVariant { editor, textReader };

class Bank
{
  public:
    explicit Bank(bool demo = false)
    {
        const core::SystemFiles& p = pristine(demo);
        files_ = testsupport::copyOf(p, dir_.path());

        // Clears what an earlier test, or the filling of the demo set, left in the process. All
        // three steps come before useAsProgramFiles, so that they cannot undo what it sets up.
        testsupport::forgetWindows();
        core::resetGlobals();
        db::Engine::instance().defaultWorkspace().close();

        testsupport::useAsProgramFiles(files_, dir_.path(), ownerPassword);
    }
    ~Bank()
    {
        // Windows are dropped first because they may still use databases of the workspace closed
        // below.
        testsupport::forgetWindows();
        // Destroys windows waiting for deleteLater() at once; without a running event loop they
        // would live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetGlobals();
        db::Engine::instance().defaultWorkspace().close();
    }
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    const core::SystemFiles& files() const { return files_; }
    QString dir() const { return dir_.path(); }

    // Opened anew on the default workspace for each use, so that a window closing that workspace
    // leaves the fixture working.
    std::unique_ptr<db::Database> main() const { return open(files_.main); }
    std::unique_ptr<db::Database> answers() const { return open(files_.answers); }

    // Adds a row to the database at path and returns its id, or 0 if key is null. The id is the
    // highest key after update(), which is the new row as long as keys ascend and nobody else adds
    // to the table in between. The method is const, like the helpers built on it, because it
    // changes files and not the object.
    qint32 insert(const QString& path, const char* table, const char* key, std::initializer_list<Column> values) const
    {
        // The handle is declared before the recordsets, so it is destroyed after them when the
        // method returns.
        auto d = open(path);
        auto rs = d->openRecordset(QStringLiteral("select * from ") + QString::fromLatin1(table));
        rs->addNew();
        for (const Column& c : values)
            rs->setValue(QString::fromLatin1(c.first), c.second);
        rs->update();
        if (!key)
            return 0;
        auto m = d->openRecordset(
            QStringLiteral("select max(%1) as m from %2").arg(QString::fromLatin1(key), QString::fromLatin1(table)),
            db::RecordsetType::Snapshot);
        return m->value(QStringLiteral("m")).toLong();
    }
    // The temporary handle lives until the end of the statement, so the database stays open while
    // the SQL runs.
    void execute(const QString& path, const QString& sql) const { open(path)->execute(sql); }

    qint32 addDiscipline(const QString& name = QStringLiteral("Физика")) const
    {
        return insert(files_.main, "disciplini", "disciplinaid", {{"disciplina", db::Value(name)}});
    }
    qint32 addTest(const QString& name, qint32 disciplinaid = 0) const
    {
        // Without a discipline each call makes a new one, so two tests added this way belong to
        // two disciplines of the same name. Pass an id to put them into one.
        if (disciplinaid == 0)
            disciplinaid = addDiscipline();
        return insert(files_.main, "scenarii", "scenarioid",
                      {{"scenario", db::Value(name)},
                       {"disciplinaid", db::Value(disciplinaid)},
                       {"tipcon", db::Value(qint32(0))}});
    }
    qint32 addGroup(const QString& name) const
    {
        return insert(files_.main, "groupi", "groupid", {{"groupname", db::Value(name)}});
    }
    // name and otche are db::Value, so that a user without a first name or patronymic can be
    // stored by passing db::Value().
    qint32 addUser(qint32 groupid, const QString& family, const db::Value& name = db::Value("Иван"),
                   const db::Value& otche = db::Value("Олегович")) const
    {
        return insert(files_.main, "polsovateli", "polsovatelid",
                      {{"groupid", db::Value(groupid)},
                       {"family", db::Value(family)},
                       {"name", name},
                       {"otche", otche},
                       {"parol", db::Value("1")}});
    }
    // Questions are marked in pometka unless the caller says otherwise. numvopr is stored as
    // given, so keeping the numbers within a test distinct is up to the caller.
    qint32 addQuestion(qint32 scenarioid, qint32 numvopr, qint32 tipotvet = 1, bool marked = true,
                       const QString& text = QStringLiteral("Вопрос")) const
    {
        return insert(files_.main, "voprosi", "voprosid",
                      {{"vopros", db::Value(text)},
                       {"tipotvet", db::Value(tipotvet)},
                       {"heightvopr", db::Value(qint32(1))},
                       {"numvopr", db::Value(numvopr)},
                       {"pometka", db::Value(marked)},
                       {"scenarioid", db::Value(scenarioid)},
                       {"tipvopros", db::Value(qint32(0))}});
    }
    qint32 addItem(qint32 voprosid, qint32 alnum, const QString& text) const
    {
        return insert(files_.main, "alotveti", "alotvetid",
                      {{"alotvet", db::Value(text)}, {"voprosid", db::Value(voprosid)}, {"alnum", db::Value(alnum)}});
    }
    qint32 addRightItem(qint32 voprosid, qint32 sonum, const QString& text) const
    {
        return insert(files_.main, "sootveti", "sootvetid",
                      {{"sootvet", db::Value(text)}, {"voprosid", db::Value(voprosid)}, {"sonum", db::Value(sonum)}});
    }
    // Unlike the other add helpers for questions this one returns nothing, since no later row
    // refers to a key row.
    void addKey(qint32 voprosid, qint32 alotvetid, qint32 sootvetid, qint32 blok, bool pravilnost,
                const db::Value& pornomer) const
    {
        insert(files_.main, "vopr_alotveti", nullptr,
               {{"voprosid", db::Value(voprosid)},
                {"alotvetid", db::Value(alotvetid)},
                {"sootvetid", db::Value(sootvetid)},
                {"blok", db::Value(blok)},
                {"pravilnost", db::Value(pravilnost)},
                {"pornomer", pornomer}});
    }

    // An attempt as a testing station records it.
    qint32 addAttempt(qint32 polsovatelid, qint32 scenarioid, qint32 prerivan = 1,
                      const db::Value& ncomputer = db::Value("СТАНЦИЯ-1"), QDate day = QDate(2024, 10, 1),
                      QTime begin = QTime(9, 0)) const
    {
        // Only part of the columns is filled: timeend, procent, ocenka and zachet are not set
        // here. The counts are fixed at 3 right of 5, whatever addAnswer stores for the attempt.
        return insert(files_.main, "oprosi", "oprosid",
                      {{"polsovatelid", db::Value(polsovatelid)},
                       {"scenarioid", db::Value(scenarioid)},
                       {"datebegin", db::Value::date(day)},
                       {"timebegin", db::Value::date(db::Value::zeroDay(), begin)},
                       {"nvopr", db::Value(qint32(5))},
                       {"npravil", db::Value(qint32(3))},
                       {"prerivan", db::Value(prerivan)},
                       {"ncomputer", ncomputer}});
    }
    // Stores only the two ids and the result, without the chosen items or a typed text. itog is a
    // db::Value so that a test can also leave the result without a value.
    void addAnswer(qint32 oprosid, qint32 voprosid, const db::Value& itog) const
    {
        insert(files_.answers, "otveti", nullptr,
               {{"oprosid", db::Value(oprosid)}, {"voprosid", db::Value(voprosid)}, {"itog", itog}});
    }

    // The smallest sootvetid of the whole table, which the key rows without a right-hand item carry;
    // one right-hand item of an unrelated question makes sure there is one.
    qint32 placeholder() const
    {
        // The first call adds a discipline, a test, an unmarked question and one right-hand item;
        // later calls return the same id. Tests that count rows of these tables have to allow for
        // them.
        if (placeholder_ == 0) {
            const qint32 test = addTest(QStringLiteral("Заглушка"));
            placeholder_ = addRightItem(addQuestion(test, 1, 4, false), 1, QStringLiteral("заглушка"));
        }
        return placeholder_;
    }

    // A `single` or `multiple` question: items in alnum order, `right` their right flags.
    qint32 addChoiceQuestion(qint32 scen, qint32 number, qint32 type, const QStringList& items,
                             const std::vector<bool>& right, KeyVariant v) const
    {
        // Fetched before the question is added, so the rows of the placeholder's own test come
        // earlier in the tables than those of this question.
        const qint32 p = placeholder();
        const qint32 q = addQuestion(scen, number, type, true, QStringLiteral("Выбор %1").arg(number));
        // right is indexed unchecked and needs a flag for each item. With items A, B, C and flags
        // true, false, true there are three rows in blok 1, with pornomer 1, 2, 3 for the editor
        // and 0 throughout for the text reader.
        for (int i = 0; i < items.size(); ++i) {
            const qint32 a = addItem(q, i + 1, items[i]);
            addKey(q, a, p, 1, right[static_cast<size_t>(i)],
                   v == KeyVariant::editor ? db::Value(qint32(i + 1)) : db::Value(qint32(0)));
        }
        return q;
    }
    // A `textanswer` question with its accepted answers.
    qint32 addTextQuestion(qint32 scen, qint32 number, const QStringList& accepted, KeyVariant v) const
    {
        const qint32 p = placeholder();
        const qint32 q = addQuestion(scen, number, 3, true, QStringLiteral("Текст %1").arg(number));
        // Here blok counts the accepted answers: the first is in blok 1, the second in blok 2, and
        // all of them are right.
        for (int i = 0; i < accepted.size(); ++i) {
            const qint32 a = addItem(q, i + 1, accepted[i]);
            addKey(q, a, p, i + 1, true, v == KeyVariant::editor ? db::Value() : db::Value(qint32(0)));
        }
        return q;
    }
    // A `matching` question; pairs[k] is the sonum (from 1) of left item k's right-hand item, 0 for
    // none. Both writers store the same rows.
    qint32 addMatchingQuestion(qint32 scen, qint32 number, const QStringList& left, const QStringList& rightItems,
                               const std::vector<int>& pairs) const
    {
        // Needs at least one item on each side and an entry in pairs for each left item, none
        // greater than the number of right-hand items; nothing below checks this.
        const qint32 q = addQuestion(scen, number, 4, true, QStringLiteral("Соответствие %1").arg(number));
        std::vector<qint32> a, s;
        for (int i = 0; i < left.size(); ++i)
            a.push_back(addItem(q, i + 1, left[i]));
        for (int j = 0; j < rightItems.size(); ++j)
            s.push_back(addRightItem(q, j + 1, rightItems[j]));
        // A left item without a partner still gets a row, a wrong one against the first right-hand
        // item, so each left item is present in the key.
        for (size_t k = 0; k < a.size(); ++k) {
            const int m = pairs[k];
            if (m >= 1)
                addKey(q, a[k], s[static_cast<size_t>(m - 1)], 1, true, db::Value());
            else
                addKey(q, a[k], s.front(), 1, false, db::Value());
        }
        // Adds a wrong row for each right-hand item against the first left one, so that unpaired
        // right-hand items are in the key too. Two items on each side with pairs {2, 1} give four
        // rows: 1-2 and 2-1 right, then 1-1 and 1-2 wrong. A pair can thus appear both as right
        // and as wrong.
        for (const qint32 sid : s)
            addKey(q, a.front(), sid, 1, false, db::Value());
        return q;
    }
    // A `sequence` question; order[p] is the alnum (from 1) of the item at position p + 1.
    qint32 addSequenceQuestion(qint32 scen, qint32 number, const QStringList& items, const std::vector<int>& order,
                               KeyVariant v) const
    {
        const qint32 p = placeholder();
        const qint32 q = addQuestion(scen, number, 5, true, QStringLiteral("Порядок %1").arg(number));
        std::vector<qint32> a;
        for (int i = 0; i < items.size(); ++i)
            a.push_back(addItem(q, i + 1, items[i]));
        if (v == KeyVariant::editor) {
            // The editor writes a wrong row with pornomer 1 for each item before the right rows,
            // so an item that belongs to the order has two rows.
            for (const qint32 id : a)
                addKey(q, id, p, 1, false, db::Value(qint32(1)));
            // For items A, B, C and order {2, 3} this adds B with pornomer 1 and C with pornomer
            // 2, after the three wrong rows. Each entry must lie between 1 and the number of
            // items, as it is used as an index.
            for (size_t pos = 0; pos < order.size(); ++pos)
                addKey(q, a[static_cast<size_t>(order[pos] - 1)], p, 1, true, db::Value(qint32(pos + 1)));
        } else {
            for (size_t k = 0; k < a.size(); ++k) {
                qint32 position = 0;
                // Looks for the place of item k + 1 in the order and stops at the first hit, so an
                // entry given twice counts at its earlier place. position stays 0 if the item is
                // not in the order.
                for (size_t pos = 0; pos < order.size() && position == 0; ++pos)
                    if (order[pos] == int(k) + 1)
                        position = qint32(pos + 1);
                // One row for each item. For items A, B, C and order {2, 3}: A is wrong with
                // pornomer 1, B right with 1 and C right with 2. Since a wrong row can carry 1 as
                // well, only pravilnost shows that an item belongs to the order.
                addKey(q, a[k], p, 1, position != 0, db::Value(position != 0 ? position : qint32(1)));
            }
        }
        return q;
    }

  private:
    // Asks the engine for the default workspace on each call instead of keeping a reference, and
    // hands the open database to the caller, who closes it by letting the pointer go.
    static std::unique_ptr<db::Database> open(const QString& path)
    {
        return db::Engine::instance().defaultWorkspace().openDatabase(path);
    }

    // The first member, so it is destroyed last and its folder outlives the other members.
    QTemporaryDir dir_;
    core::SystemFiles files_;
    // Mutable because the const question builders create the placeholder on first use; 0 stands
    // for not made yet.
    mutable qint32 placeholder_ = 0;
};

} // namespace statstest
