/*
 * Copies one test from an external database into the main one under newly given ids, then its
 * pictures into a separate database. readExternal loads the file into memory and groups answers,
 * items and keys by question; importTest then writes discipline, test and questions in one
 * transaction. Because the ids change, each question builds old-to-new maps through which its key
 * rows are translated, and newQuestionIds outlives the commit so that the pictures find their
 * questions. When storing the pictures fails, the committed test is deleted again.
 */
#include "interchange/importtest.h"

#include "interchange/dberror.h"
#include "interchange/externaldb.h"
#include "interchange/helpers.h"
#include "platform/db/engine.h"

#include <QFileInfo>
#include <QHash>
#include <vector>

namespace interchange
{

namespace
{

const QString src = QStringLiteral("Ruvidadi.Import");

using Row = std::vector<db::Value>;

// Rows of one table read whole, with the positions of the columns the import uses.
struct Rows {
    // Values stand in the order of the column names asked for, not in the order of the table.
    std::vector<Row> rows;
    // Column name to position within a Row.
    QHash<QString, int> at;
    // The column must be one of those given to readAll: QHash::value answers 0 for an unknown
    // name, which would quietly yield the first column.
    const db::Value& get(const Row& r, const char* column) const { return r[at.value(QLatin1String(column))]; }
};

// Reads every named column; a column the file lacks fails here, before anything is written.
Rows readAll(db::Database& d, const QString& sql, const QStringList& columns)
{
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
    Rows out;
    // Positions in the recordset, one per requested column. They are settled before the first row
    // is read, so a missing column is noticed even when the table is empty.
    std::vector<int> ordinals;
    for (const QString& c : columns) {
        const int i = rs->fieldIndex(c);
        if (i < 0)
            refuse(3265, QStringLiteral("Во внешней базе данных нет столбца %1 (%2).").arg(c, sql), src);
        // The size before the push is the position the column gets in a Row: for voprosid and
        // voprpic that is 0 and 1, wherever the recordset has them.
        out.at.insert(c, static_cast<int>(ordinals.size()));
        ordinals.push_back(i);
    }
    for (; !rs->eof(); rs->moveNext()) {
        Row r;
        r.reserve(ordinals.size());
        for (int i : ordinals)
            r.push_back(rs->value(i));
        out.rows.push_back(std::move(r));
    }
    return out;
}

// Rows grouped by the question they belong to, the ids turned into whole numbers first.
QHash<qint32, std::vector<int>> byQuestion(const Rows& rows)
{
    // Holds indexes into rows.rows, not copies, and keeps them ascending, so the order of the
    // query survives within each question. Rows with voprosid 7, 9, 7 give 7 -> {0, 2} and 9 ->
    // {1}.
    QHash<qint32, std::vector<int>> out;
    for (int i = 0; i < static_cast<int>(rows.rows.size()); ++i)
        out[rows.get(rows.rows[i], "voprosid").toLong()].push_back(i);
    return out;
}

// Read from the external file and written to the new test by the same index. The test's name has
// to stay first, since importTest takes result.scenario from position 0. The discipline id is left
// out because the main database has its own.
const QStringList scenarioColumns{
    QStringLiteral("scenario"),      QStringLiteral("scencomment"),    QStringLiteral("porvoprosov"),
    QStringLiteral("timescen"),      QStringLiteral("criteria3"),      QStringLiteral("criteria4"),
    QStringLiteral("criteria5"),     QStringLiteral("criteriazachet"), QStringLiteral("datesozd"),
    QStringLiteral("naprav"),        QStringLiteral("indik"),          QStringLiteral("tipcon"),
    QStringLiteral("numvop"),        QStringLiteral("numproc"),        QStringLiteral("tipnum"),
    QStringLiteral("limscen"),       QStringLiteral("limvopr"),        QStringLiteral("msgcaption"),
    QStringLiteral("msgzagolovok1"), QStringLiteral("msgzagolovok2"),  QStringLiteral("msgzagolovok3"),
    QStringLiteral("msgzagolovok4"), QStringLiteral("msgzagolovok5"),  QStringLiteral("msgraiting1"),
    QStringLiteral("msgraiting2"),   QStringLiteral("msgraiting3"),    QStringLiteral("msgraiting4"),
    QStringLiteral("msgraiting5"),   QStringLiteral("scenauthor"),     QStringLiteral("prevent2")};

// Columns carried over unchanged. voprosid and scenarioid are absent on purpose: the first is
// given by the main database, the second is set to the new test.
const QStringList questionColumns{
    QStringLiteral("vopros"),  QStringLiteral("tipotvet"), QStringLiteral("heightvopr"), QStringLiteral("timevopr"),
    QStringLiteral("numvopr"), QStringLiteral("pometka"),  QStringLiteral("tipvopros"),  QStringLiteral("linkvopros")};

// What the external file holds, read before anything is written.
struct External {
    QString disciplina;
    // In the order of scenarioColumns.
    Row scenario;
    Rows questions, answers, items, keys, pictures;
    // Indexes into answers, items and keys, which therefore must not be reordered or shortened
    // once these are filled.
    QHash<qint32, std::vector<int>> answersOf, itemsOf, keysOf;
};

External readExternal(const QString& path)
{
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    External x;
    auto ext = ws.openDatabase(path, false, true);
    {
        // Only the first row counts; further disciplines in the file are ignored, as are further
        // tests below.
        const Rows d = readAll(*ext, QStringLiteral("select disciplini.disciplina from disciplini"),
                               {QStringLiteral("disciplina")});
        if (d.rows.empty())
            refuse(db::err::noCurrentRecord,
                   QStringLiteral("Во внешней базе данных %1 нет дисциплины (таблица disciplini пуста).").arg(path),
                   src);
        x.disciplina = d.rows.front()[0].toText();
    }
    {
        Rows s = readAll(*ext, QStringLiteral("select scenarii.* from scenarii"), scenarioColumns);
        if (s.rows.empty())
            refuse(db::err::noCurrentRecord,
                   QStringLiteral("Во внешней базе данных %1 нет теста (таблица scenarii пуста).").arg(path), src);
        x.scenario = std::move(s.rows.front());
    }
    // The old id is needed to find a question's answers, keys and pictures, but is not copied.
    // Putting it in front shifts the other columns by one, so question values are looked up by
    // name and not by their index in questionColumns.
    QStringList qc = questionColumns;
    qc.prepend(QStringLiteral("voprosid"));
    x.questions = readAll(*ext, QStringLiteral("select voprosi.* from voprosi"), qc);
    x.answers = readAll(
        *ext, QStringLiteral("select alotveti.* from alotveti order by alotveti.alotvetid"),
        {QStringLiteral("alotvetid"), QStringLiteral("voprosid"), QStringLiteral("alotvet"), QStringLiteral("alnum")});
    x.items = readAll(
        *ext, QStringLiteral("select sootveti.* from sootveti order by sootveti.sootvetid"),
        {QStringLiteral("sootvetid"), QStringLiteral("voprosid"), QStringLiteral("sootvet"), QStringLiteral("sonum")});
    x.keys = readAll(*ext, QStringLiteral("select vopr_alotveti.* from vopr_alotveti"),
                     {QStringLiteral("voprosid"), QStringLiteral("alotvetid"), QStringLiteral("sootvetid"),
                      QStringLiteral("blok"), QStringLiteral("pravilnost"), QStringLiteral("pornomer")});
    ext->close();
    // The grouping works on the rows in memory, so the file can be closed before it.
    x.answersOf = byQuestion(x.answers);
    x.itemsOf = byQuestion(x.items);
    x.keysOf = byQuestion(x.keys);

    // The companion is optional: a file without it brings its test without pictures.
    const QString companion = companionPath(path);
    if (QFileInfo(companion).isFile()) {
        auto pic = ws.openDatabase(companion, false, true);
        x.pictures = readAll(*pic, QStringLiteral("select voprpici.voprosid, voprpici.voprpic from voprpici"),
                             {QStringLiteral("voprosid"), QStringLiteral("voprpic")});
        pic->close();
    }
    return x;
}

// Opens the recordset at the first row to be added and hands back the same one afterwards. The
// statement matters only on that first call, so one pointer must always go with one statement. A
// test without matching items never opens sootveti for adding.
db::Recordset& adder(std::unique_ptr<db::Recordset>& rs, db::Database& d, const QString& sql)
{
    if (!rs)
        rs = d.openRecordset(sql, db::RecordsetType::Dynaset, db::option::seeChanges);
    return *rs;
}

} // namespace

ImportResult importTest(const QString& mainPath, const QString& picturesPath, const QString& path,
                        const std::function<void()>& yield)
{
    // Comes before the main database is opened, so a file that lacks a table or column leaves
    // nothing to undo.
    const External x = readExternal(path);
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    auto maindb = ws.openDatabase(mainPath);
    ImportResult result;
    result.scenario = x.scenario[0].toText();
    // Old question id -> the new ids of the questions that carried it.
    QHash<qint32, std::vector<qint32>> newQuestionIds;
    // Remembers whether the discipline is this import's own, for the removal after a picture
    // failure.
    bool addedDiscipline = false;

    maindb->beginTrans();
    {
        // Stands in for the right-hand item in key rows that have none of their own. It is fetched
        // before this import adds items, so it refers to one that was already in the main
        // database.
        db::Value placeholder;
        {
            auto rs =
                maindb->openRecordset(QStringLiteral("select first(sootveti.sootvetid) as firstsoot from sootveti"),
                                      db::RecordsetType::Snapshot);
            if (!rs->eof())
                placeholder = rs->value(QStringLiteral("firstsoot"));
        }
        {
            // Looked up by name, because the id in the external file means nothing here.
            auto rs = maindb->openRecordset(QStringLiteral("select disciplini.disciplinaid, disciplini.disciplina from "
                                                           "disciplini where disciplini.disciplina=") +
                                                quotedText(x.disciplina),
                                            db::RecordsetType::Dynaset, db::option::seeChanges);
            if (rs->eof()) {
                rs->addNew();
                rs->setValue(QStringLiteral("disciplina"), db::Value(x.disciplina));
                // The id is read between addNew and update, while the recordset still stands on
                // the row being added. The test, the questions and the list items below do the
                // same.
                result.disciplinaid = rs->value(QStringLiteral("disciplinaid")).toLong();
                rs->update();
                addedDiscipline = true;
            } else {
                result.disciplinaid = rs->value(QStringLiteral("disciplinaid")).toLong();
            }
        }
        {
            auto rs = maindb->openRecordset(QStringLiteral("select scenarii.* from scenarii"),
                                            db::RecordsetType::Dynaset, db::option::seeChanges);
            rs->addNew();
            for (int i = 0; i < static_cast<int>(scenarioColumns.size()); ++i)
                rs->setValue(scenarioColumns[i], x.scenario[i]);
            rs->setValue(QStringLiteral("disciplinaid"), db::Value(result.disciplinaid));
            result.scenarioid = rs->value(QStringLiteral("scenarioid")).toLong();
            rs->update();
        }
        // Declared outside the loop so that each table is opened at most once for the whole test.
        std::unique_ptr<db::Recordset> questions, answers, items, keys;
        const QString newTest = QString::number(result.scenarioid);
        for (const Row& q : x.questions.rows) {
            if (yield)
                yield();
            const qint32 oldId = x.questions.get(q, "voprosid").toLong();
            db::Recordset& qs =
                adder(questions, *maindb,
                      QStringLiteral("select voprosi.* from voprosi where voprosi.scenarioid=") + newTest);
            qs.addNew();
            for (const QString& c : questionColumns)
                qs.setValue(c, q[x.questions.at.value(c)]);
            qs.setValue(QStringLiteral("scenarioid"), db::Value(result.scenarioid));
            const qint32 newId = qs.value(QStringLiteral("voprosid")).toLong();
            qs.update();
            // A list, because nothing here stops two rows of the file from carrying the same
            // voprosid; each becomes a question of its own, and both receive the answers, keys and
            // pictures of that id.
            newQuestionIds[oldId].push_back(newId);
            ++result.questions;

            // Answers and right-hand items in ascending order of their old ids, each pair of ids noted.
            auto copyList = [&](const Rows& list, const std::vector<int>& rows, std::unique_ptr<db::Recordset>& rs,
                                const QString& sql, const char* text, const char* number, const char* id,
                                QHash<qint32, qint32>& map) {
                for (int i : rows) {
                    const Row& row = list.rows[i];
                    db::Recordset& to = adder(rs, *maindb, sql);
                    to.addNew();
                    to.setValue(QStringLiteral("voprosid"), db::Value(newId));
                    to.setValue(QLatin1String(text), list.get(row, text));
                    to.setValue(QLatin1String(number), list.get(row, number));
                    const qint32 old = list.get(row, id).toLong();
                    // Rows sharing an old id are all stored, but keys follow the first. If two
                    // answers carry 5 and become 40 and 41, a key naming 5 is written with 40.
                    if (!map.contains(old))
                        map.insert(old, to.value(QLatin1String(id)).toLong());
                    to.update();
                }
            };
            // Fresh for each question, so a key that names an answer belonging to another question
            // finds no match.
            QHash<qint32, qint32> alotvetmap, sootvetmap; // old id -> new id, the first pair counting
            copyList(x.answers, x.answersOf.value(oldId), answers, QStringLiteral("select * from alotveti"), "alotvet",
                     "alnum", "alotvetid", alotvetmap);
            copyList(x.items, x.itemsOf.value(oldId), items, QStringLiteral("select * from sootveti "), "sootvet",
                     "sonum", "sootvetid", sootvetmap);
            // value() gives an empty list for a question without keys, and the loop is skipped.
            for (int i : x.keysOf.value(oldId)) {
                const Row& k = x.keys.rows[i];
                db::Recordset& rs = adder(keys, *maindb, QStringLiteral("select vopr_alotveti.* from vopr_alotveti"));
                rs.addNew();
                rs.setValue(QStringLiteral("voprosid"), db::Value(newId));
                for (const char* c : {"blok", "pravilnost", "pornomer"})
                    rs.setValue(QLatin1String(c), x.keys.get(k, c));
                const db::Value& a = x.keys.get(k, "alotvetid");
                const db::Value& s = x.keys.get(k, "sootvetid");
                // Null is sorted out before the lookup, so it is treated as an id without a match.
                // The two sides then differ: an unmatched answer is stored as an empty value, an
                // unmatched item as the placeholder. With 12 -> 57 in sootvetmap, a key naming 12
                // gets 57 and one naming 13 gets the placeholder.
                const auto alot = a.isNull() ? alotvetmap.end() : alotvetmap.find(a.toLong());
                const auto soot = s.isNull() ? sootvetmap.end() : sootvetmap.find(s.toLong());
                rs.setValue(QStringLiteral("alotvetid"), alot == alotvetmap.end() ? db::Value() : db::Value(*alot));
                rs.setValue(QStringLiteral("sootvetid"), soot == sootvetmap.end() ? placeholder : db::Value(*soot));
                rs.update();
            }
        }
    }
    maindb->commitTrans();

    // Covers both a missing companion and one without rows; the pictures database is then not
    // opened at all.
    if (x.pictures.rows.empty()) {
        maindb->close();
        return result;
    }
    try {
        auto picturesdb = ws.openDatabase(picturesPath);
        picturesdb->beginTrans();
        {
            auto rs = picturesdb->openRecordset(QStringLiteral("select * from voprpici"), db::RecordsetType::Dynaset,
                                                db::option::seeChanges);
            for (const Row& p : x.pictures.rows) {
                // One stored picture per new question, so result.pictures can exceed the rows in
                // the companion. A picture whose old id belongs to no imported question is passed
                // over.
                for (qint32 newId : newQuestionIds.value(x.pictures.get(p, "voprosid").toLong())) {
                    rs->addNew();
                    rs->setValue(QStringLiteral("voprosid"), db::Value(newId));
                    rs->setValue(QStringLiteral("voprpic"), x.pictures.get(p, "voprpic"));
                    rs->update();
                    ++result.pictures;
                }
            }
        }
        picturesdb->commitTrans();
        picturesdb->close();
    } catch (const db::Error& e) {
        // The test goes again with everything that depends on it, so that no half test stays.
        const db::Error failure = e;
        // The main transaction is already committed, so a rollback could no longer take the test
        // back; it has to be deleted.
        maindb->execute(QStringLiteral("delete from scenarii where scenarioid=") + QString::number(result.scenarioid));
        // A discipline that was found rather than added may hold other tests and stays.
        if (addedDiscipline)
            maindb->execute(QStringLiteral("delete from disciplini where disciplinaid=") +
                            QString::number(result.disciplinaid));
        maindb->close();
        // Raised only after the clean-up, so the caller sees the picture error and not a result.
        throw failure;
    }
    maindb->close();
    return result;
}

} // namespace interchange
