/*
 * Every row is written through addRow(), which hands back the new row's id, and these ids link the
 * calls: a discipline's id goes into addTest(), a test's into addQuestion(), a question's into
 * addPicture(). addQuestion() stores the question, then its items, and the key rows last, because
 * they refer to the ids of both. The engine is one object shared by the whole process, and each
 * new Bank points it to its own workgroup file, so tests should keep one Bank at a time.
 */
#pragma once

// A bank for the tests of printouts and copies: fresh system files per test (copied from one set
// made per test program, since the owner account's slow hash is made once), the engine set up on
// them, and builders of tests, questions with their answer keys in the editor's and in the text
// reader's variant, pictures and attempts. Nothing here needs a window or a test framework.

#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "programfiles.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace officetest
{

inline const QString ownerPassword = QStringLiteral("owner-pw-office");

// Both objects are made on the first call and live until the program ends. The folder is declared
// first, so it exists before the files are created in it and is removed only after `files` is
// gone.
inline const core::SystemFiles& pristine()
{
    static QTemporaryDir dir;
    static const core::SystemFiles files = core::createSystemFiles(dir.path(), ownerPassword);
    return files;
}

// The two writers store the same key differently: for choices the reader leaves pornomer at 0
// where the editor numbers the items, and for a sequence the reader writes one row for each item
// where the editor writes two sets.
enum class Variant { editor, reader };

// One question as an author would enter it. right: single and multiple, the 1-based numbers of
// the right answers; matching, for each left-hand item the 1-based right-hand item (0: none);
// sequence, the right order as 1-based item numbers.
struct QuestionRows {
    // Types 1 and 2 are choices, 3 is a typed answer, 4 matching and 5 a sequence. Any other
    // number is stored without key rows.
    int tipotvet = 1;
    QString vopros = QStringLiteral("Вопрос");
    QStringList items;
    QStringList rightItems;
    QList<int> right;
    int tipvopros = 0;
    // Left null it is stored as an empty database value; an empty but non-null string is stored as
    // a string.
    QString linkvopros;
    Variant variant = Variant::editor;
};

class Bank
{
  public:
    Bank()
    {
        const core::SystemFiles& p = pristine();
        files_ = testsupport::copyOf(p, dir_.path());
        db::Engine& e = db::Engine::instance();
        // The workgroup file and the account have to be set before the first database is opened,
        // which happens a few lines below.
        e.setSystemDB(files_.workgroup);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(ownerPassword);
        main_ = open(files_.main);
        // The placeholder right-hand item of keys without one belongs to another question.
        const qint32 otherTest = addTest(addDiscipline(QStringLiteral("Другая")), QStringLiteral("Другой"));
        // The foreign question gives the placeholder an owner, so a copy that looked up right-hand
        // items by question would not find it under the question being tested.
        const qint32 other = addQuestionRow(otherTest, 1, 4, QStringLiteral("другой"), 0, {});
        placeholder_ = addRow(QStringLiteral("sootveti"), QStringLiteral("sootvetid"),
                              {{"sootvet", QStringLiteral("заглушка")}, {"voprosid", other}, {"sonum", 1}});
    }
    // Closes the main database while its folder still exists; dir_ deletes the files afterwards.
    ~Bank() { main_.reset(); }
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    const core::SystemFiles& files() const { return files_; }
    QString folder() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    db::Database& maindb() { return *main_; }

    static std::unique_ptr<db::Database> open(const QString& path, bool readOnly = false)
    {
        return db::Engine::instance().defaultWorkspace().openDatabase(path, false, readOnly);
    }

    using Fields = QList<QPair<const char*, db::Value>>;

    // Writes to the main database unless another one is passed. With an empty key name nothing is
    // looked up and the result is 0.
    qint32 addRow(const QString& table, const QString& key, const Fields& fields, db::Database* d = nullptr)
    {
        db::Database& target = d ? *d : *main_;
        auto rs = target.openRecordset(QStringLiteral("select * from ") + table);
        rs->addNew();
        for (const auto& [name, v] : fields)
            rs->setValue(QString::fromLatin1(name), v);
        rs->update();
        rs->close();
        if (key.isEmpty())
            return 0;
        // Takes the highest key as that of the new row, which holds as long as keys grow and
        // nobody else adds rows to the table in between.
        auto last = target.openRecordset(QStringLiteral("select max(%1) as m from %2").arg(key, table),
                                         db::RecordsetType::Snapshot);
        return last->value(QStringLiteral("m")).toLong();
    }

    qint32 addDiscipline(const QString& name)
    {
        return addRow(QStringLiteral("disciplini"), QStringLiteral("disciplinaid"), {{"disciplina", name}});
    }

    qint32 addTest(qint32 disciplinaid, const QString& name, const db::Value& author = QStringLiteral("Автор"),
                   const db::Value& datesozd = db::Value::date(QDate(2023, 9, 1)))
    {
        return addRow(QStringLiteral("scenarii"), QStringLiteral("scenarioid"),
                      {{"scenario", name},
                       {"scenauthor", author},
                       {"datesozd", datesozd},
                       {"disciplinaid", disciplinaid},
                       {"tipcon", 0}});
    }

    // Number, answer type and kind are database values and not ints, so that a test can store them
    // empty.
    qint32 addQuestionRow(qint32 scenarioid, const db::Value& numvopr, const db::Value& tipotvet, const QString& vopros,
                          const db::Value& tipvopros, const QString& link)
    {
        return addRow(QStringLiteral("voprosi"), QStringLiteral("voprosid"),
                      {{"vopros", vopros},
                       {"tipotvet", tipotvet},
                       {"heightvopr", 1},
                       {"numvopr", numvopr},
                       {"pometka", false},
                       {"scenarioid", scenarioid},
                       {"tipvopros", tipvopros},
                       {"linkvopros", link.isNull() ? db::Value() : db::Value(link)}});
    }

    qint32 addItem(qint32 voprosid, const QString& text, int alnum)
    {
        return addRow(QStringLiteral("alotveti"), QStringLiteral("alotvetid"),
                      {{"alotvet", text}, {"voprosid", voprosid}, {"alnum", alnum}});
    }

    qint32 addRightItem(qint32 voprosid, const QString& text, int sonum)
    {
        return addRow(QStringLiteral("sootveti"), QStringLiteral("sootvetid"),
                      {{"sootvet", text}, {"voprosid", voprosid}, {"sonum", sonum}});
    }

    void addKey(qint32 voprosid, qint32 alotvetid, qint32 sootvetid, bool right, int blok, int pornomer)
    {
        addRow(QStringLiteral("vopr_alotveti"), {},
               {{"voprosid", voprosid},
                {"alotvetid", alotvetid},
                {"sootvetid", sootvetid},
                {"blok", blok},
                {"pravilnost", right},
                {"pornomer", pornomer}});
    }

    // The question with its items and key, as the editor or the text reader stores it.
    qint32 addQuestion(qint32 scenarioid, int numvopr, const QuestionRows& q)
    {
        const qint32 id = addQuestionRow(scenarioid, numvopr, q.tipotvet, q.vopros, q.tipvopros, q.linkvopros);
        const bool reader = q.variant == Variant::reader;
        // Position i holds the id of the item numbered i + 1, which is how the 1-based numbers in
        // `right` are turned into ids below.
        QList<qint32> items;
        for (int i = 0; i < q.items.size(); ++i)
            items << addItem(id, q.items[i], i + 1);
        QList<qint32> rights;
        for (int j = 0; j < q.rightItems.size(); ++j)
            rights << addRightItem(id, q.rightItems[j], j + 1);
        switch (q.tipotvet) {
        case 1:
        case 2:
            // With right = {1, 3} and three items the rows are marked true, false, true; pornomer
            // is 1, 2, 3 from the editor and 0 throughout from the reader.
            for (int i = 0; i < items.size(); ++i)
                addKey(id, items[i], placeholder_, q.right.contains(i + 1), 1, reader ? 0 : i + 1);
            break;
        case 3:
            // Each accepted text is a right answer in a block of its own, numbered from 1.
            for (int i = 0; i < items.size(); ++i)
                addKey(id, items[i], placeholder_, true, i + 1, 0);
            break;
        case 4:
            // With right = {2, 0, 1} item 1 goes to the second right-hand item and item 3 to the
            // first, both marked right. Item 2 gets a row marked wrong on the first right-hand
            // item. A list shorter than the items counts as 0 for the rest.
            for (int i = 0; i < items.size(); ++i) {
                const int k = q.right.value(i);
                if (k > 0)
                    addKey(id, items[i], rights[k - 1], true, 1, 0);
                else
                    addKey(id, items[i], rights.value(0, placeholder_), false, 1, 0);
            }
            // One more row marked wrong for each right-hand item, tied to the first left-hand one,
            // so that even an item nobody is paired with occurs in the key.
            for (qint32 r : rights)
                addKey(id, items.value(0), r, false, 1, 0);
            break;
        case 5:
            if (reader) {
                // One row for each item, with its place in the right order: {3, 1, 2} gives items
                // 1, 2, 3 the places 2, 3, 1. An item missing from the order is marked wrong and
                // gets place 1.
                for (int i = 0; i < items.size(); ++i) {
                    const qsizetype p = q.right.indexOf(i + 1);
                    addKey(id, items[i], placeholder_, p >= 0, 1, p >= 0 ? int(p) + 1 : 1);
                }
            } else {
                // First a row marked wrong for every item, then the right order in rows of its
                // own: {3, 1, 2} makes six rows, the last three for items 3, 1, 2 at places 1, 2,
                // 3. An empty order leaves only the first set.
                for (qint32 item : items)
                    addKey(id, item, placeholder_, false, 1, 1);
                for (int p = 0; p < q.right.size(); ++p)
                    addKey(id, items[q.right[p] - 1], placeholder_, true, 1, p + 1);
            }
            break;
        default:
            break;
        }
        return id;
    }

    // Pictures are kept in a separate database, which is opened for this one row and closed again
    // on return.
    void addPicture(qint32 voprosid, const QByteArray& bytes)
    {
        auto d = open(files_.pictures);
        addRow(QStringLiteral("voprpici"), {}, {{"voprosid", voprosid}, {"voprpic", bytes}}, d.get());
    }

  private:
    // Declared first and therefore destroyed last, after the database that lies in it.
    QTemporaryDir dir_;
    core::SystemFiles files_;
    std::unique_ptr<db::Database> main_;
    qint32 placeholder_ = 0;
};

} // namespace officetest
