/*
 * Copies one test from an external file into the main database, in two phases. First the external
 * file and its companion are read whole into memory and the rows are grouped by question id. Then
 * one transaction adds the discipline if needed, the test, and question by question its answers,
 * right-hand items and key rows, while maps from old ids to new ones keep the links intact.
 * Pictures come last, since they need the new id of each question. What could not be matched is
 * counted on the way, and the message function turns these counts into sentences.
 */
#include "interchange/importtest.h"

#include "core/orphans.h"
#include "interchange/dberror.h"
#include "interchange/externaldb.h"
#include "interchange/helpers.h"
#include "platform/db/engine.h"
#include "platform/db/transaction.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>

namespace interchange
{

namespace
{

const QString src = QStringLiteral("Ruvidadi.Import");
constexpr qint32 pictureKind = 2; // tipvopros of a question shown with its picture

using Row = std::vector<db::Value>;

// Rows of one table read whole, with the positions of the columns the import uses.
struct Rows {
    // A row holds its values in the order of the column list given to readAll, not in the table's
    // order. Ask get() only for names from that list: QHash::value gives 0 for an unknown key,
    // which would be the first column.
    std::vector<Row> rows;
    QHash<QString, int> at;
    const db::Value& get(const Row& r, const char* column) const { return r[at.value(QLatin1String(column))]; }
};

// Reads every named column; a column the file lacks fails here, before anything is written.
Rows readAll(db::Database& d, const QString& sql, const QStringList& columns)
{
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
    Rows out;
    std::vector<int> ordinals;
    for (const QString& c : columns) {
        // The columns are checked before the row loop, so a missing one is refused even when the
        // table is empty.
        const int i = rs->fieldIndex(c);
        if (i < 0)
            refuse(3265, QStringLiteral("Во внешней базе данных нет столбца %1 (%2).").arg(c, sql), src);
        // The size before the push is the position the value will have in a row: for voprosid and
        // voprpic that is 0 and 1, wherever they stand in the table.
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
    // The lists hold indexes into rows.rows, not copies, so they are good only beside the Rows
    // they were made from. Rows with voprosid 7, 9, 7 give 7 -> {0, 2} and 9 -> {1}; within a
    // question the order of reading is kept.
    QHash<qint32, std::vector<int>> out;
    for (int i = 0; i < static_cast<int>(rows.rows.size()); ++i)
        out[rows.get(rows.rows[i], "voprosid").toLong()].push_back(i);
    return out;
}

// The order counts: importTest takes the test's name from position 0 and pairs columns with values
// by index. scenarioid and disciplinaid are absent because the new test gets its own.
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

// voprosid and scenarioid are absent because the main database gives new ones; readExternal adds
// voprosid for reading alone.
const QStringList questionColumns{
    QStringLiteral("vopros"),  QStringLiteral("tipotvet"), QStringLiteral("heightvopr"), QStringLiteral("timevopr"),
    QStringLiteral("numvopr"), QStringLiteral("pometka"),  QStringLiteral("tipvopros"),  QStringLiteral("linkvopros")};

// What the external file holds, read before anything is written.
struct External {
    // The three hashes index into answers, items and keys, so those lists must not be reordered
    // once the hashes are filled.
    QString disciplina;
    Row scenario;
    Rows questions, answers, items, keys, pictures;
    QHash<qint32, std::vector<int>> answersOf, itemsOf, keysOf;
    QString companion;
    ImportResult::Companion companionState = ImportResult::Companion::Read;
    QString companionFault;
};

External readExternal(const QString& path)
{
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    External x;
    auto ext = ws.openDatabase(path, false, true);
    {
        const Rows d = readAll(*ext, QStringLiteral("select disciplini.disciplina from disciplini"),
                               {QStringLiteral("disciplina")});
        if (d.rows.empty())
            refuse(db::err::noCurrentRecord,
                   QStringLiteral("Во внешней базе данных %1 нет дисциплины (таблица disciplini пуста).").arg(path),
                   src);
        // The first row counts; further disciplines in the file are ignored, as are further tests
        // below.
        x.disciplina = d.rows.front()[0].toText();
    }
    {
        Rows s = readAll(*ext, QStringLiteral("select scenarii.* from scenarii"), scenarioColumns);
        if (s.rows.empty())
            refuse(db::err::noCurrentRecord,
                   QStringLiteral("Во внешней базе данных %1 нет теста (таблица scenarii пуста).").arg(path), src);
        x.scenario = std::move(s.rows.front());
    }
    QStringList qc = questionColumns;
    // With voprosid in front, the question's columns stand one place further on than in
    // questionColumns, so values are looked up by name and not by index.
    qc.prepend(QStringLiteral("voprosid"));
    x.questions = readAll(*ext, QStringLiteral("select voprosi.* from voprosi"), qc);
    // Sorting by the old id makes the rows go into the main database in that same order, for
    // answers here and for right-hand items below.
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
    x.answersOf = byQuestion(x.answers);
    x.itemsOf = byQuestion(x.items);
    x.keysOf = byQuestion(x.keys);

    // The companion is optional: a file without it, or with one that cannot be read, brings its
    // test without pictures, and the final message says so.
    x.companion = companionPath(path);
    // Checked before opening, so that a companion that is not there is told apart from one that
    // fails to open or read.
    if (!QFileInfo(x.companion).isFile()) {
        x.companionState = ImportResult::Companion::Missing;
        return x;
    }
    try {
        auto pic = ws.openDatabase(x.companion, false, true);
        x.pictures = readAll(*pic, QStringLiteral("select voprpici.voprosid, voprpici.voprpic from voprpici"),
                             {QStringLiteral("voprosid"), QStringLiteral("voprpic")});
        pic->close();
    } catch (const db::Error& e) {
        x.companionState = ImportResult::Companion::Unreadable;
        x.companionFault = e.description();
        // close() can fail after the pictures have been read, so the list is emptied here: the
        // state Unreadable goes with no pictures at all.
        x.pictures = Rows{};
    }
    return x;
}

// Rows of a list that belong to no question of the file: their voprosid is none of the questions'
// ids (an id stored in another form than the question's own, say), so nothing takes them.
int unmatched(const QHash<qint32, std::vector<int>>& byId, const QSet<qint32>& questionIds)
{
    // Counts rows, not ids: with three rows under 7 and two under 9, and 7 the only question, the
    // result is 2.
    int n = 0;
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        if (!questionIds.contains(it.key()))
            n += static_cast<int>(it.value().size());
    }
    return n;
}

db::Recordset& adder(std::unique_ptr<db::Recordset>& rs, db::Database& d, const QString& sql)
{
    // Opens the recordset at its first use and returns the same one afterwards, when `sql` is no
    // longer looked at. A kind of row the test does not have costs no recordset.
    if (!rs)
        rs = d.openRecordset(sql, db::RecordsetType::Dynaset, db::option::seeChanges);
    return *rs;
}

} // namespace

ImportResult importTest(const QString& mainPath, const QString& picturesPath, const QString& path,
                        const std::function<void()>& yield)
{
    const External x = readExternal(path);
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    auto maindb = ws.openDatabase(mainPath);
    auto picturesdb = ws.openDatabase(picturesPath);
    ImportResult result;
    // Position 0 is the column scenario, the first name in scenarioColumns.
    result.scenario = x.scenario[0].toText();
    result.companion = x.companion;
    result.companionState = x.companionState;
    result.companionFault = x.companionFault;
    {
        // These counts come from memory alone and are settled before the transaction starts.
        QSet<qint32> ids;
        for (const Row& q : x.questions.rows)
            ids.insert(x.questions.get(q, "voprosid").toLong());
        result.answersLeftOut = unmatched(x.answersOf, ids);
        result.itemsLeftOut = unmatched(x.itemsOf, ids);
        result.keysLeftOut = unmatched(x.keysOf, ids);
    }
    // Old question id -> the new ids of the questions that carried it.
    QHash<qint32, std::vector<qint32>> newQuestionIds;

    // One transaction over both files, the pictures committed first: a kill between the two
    // commits leaves pictures that no question names (swept by the next spanning write), never a
    // test without its pictures; a failure anywhere takes back both files.
    db::Transaction tx{picturesdb.get(), maindb.get()};
    // The sweep runs inside the transaction, so a failed import takes back its deletions too. It
    // comes before this import's own rows and pictures are added.
    core::sweepOrphanPictures(*maindb, *picturesdb);
    {
        // The right-hand item id for key rows that name none or one that cannot be matched. It is
        // read before this import adds items, so it belongs to an older question, and it stays
        // Null when the table is empty.
        db::Value placeholder;
        {
            auto rs =
                maindb->openRecordset(QStringLiteral("select first(sootveti.sootvetid) as firstsoot from sootveti"),
                                      db::RecordsetType::Snapshot);
            if (!rs->eof())
                placeholder = rs->value(QStringLiteral("firstsoot"));
        }
        {
            // The discipline is matched by name, as its id in the external file means nothing
            // here. The name comes from a file and may hold apostrophes, so it has to go through
            // quotedText.
            auto rs = maindb->openRecordset(QStringLiteral("select disciplini.disciplinaid, disciplini.disciplina from "
                                                           "disciplini where disciplini.disciplina=") +
                                                quotedText(x.disciplina),
                                            db::RecordsetType::Dynaset, db::option::seeChanges);
            if (rs->eof()) {
                rs->addNew();
                rs->setValue(QStringLiteral("disciplina"), db::Value(x.disciplina));
                // The new id is read between addNew and update, while the added row is still the
                // one being edited. The test, the questions and the list rows below get their ids
                // in the same way.
                result.disciplinaid = rs->value(QStringLiteral("disciplinaid")).toLong();
                rs->update();
            } else {
                result.disciplinaid = rs->value(QStringLiteral("disciplinaid")).toLong();
            }
        }
        {
            auto rs = maindb->openRecordset(QStringLiteral("select scenarii.* from scenarii"),
                                            db::RecordsetType::Dynaset, db::option::seeChanges);
            rs->addNew();
            // Index i names the same column in both lists because the row was read with
            // scenarioColumns; reading it with another list would shift the values.
            for (int i = 0; i < static_cast<int>(scenarioColumns.size()); ++i)
                rs->setValue(scenarioColumns[i], x.scenario[i]);
            rs->setValue(QStringLiteral("disciplinaid"), db::Value(result.disciplinaid));
            result.scenarioid = rs->value(QStringLiteral("scenarioid")).toLong();
            rs->update();
        }
        // Declared outside the loop so that one recordset of each kind serves all the questions,
        // and inside this block so that they are released before the commit.
        std::unique_ptr<db::Recordset> questions, answers, items, keys;
        const QString newTest = QString::number(result.scenarioid);
        for (const Row& q : x.questions.rows) {
            // The callback runs while the transaction is open, between two questions. An exception
            // thrown from it ends the import before the commit.
            if (yield)
                yield();
            const qint32 oldId = x.questions.get(q, "voprosid").toLong();
            // Limited to the new test, the recordset starts with no rows instead of the whole
            // question table.
            db::Recordset& qs =
                adder(questions, *maindb,
                      QStringLiteral("select voprosi.* from voprosi where voprosi.scenarioid=") + newTest);
            qs.addNew();
            for (const QString& c : questionColumns)
                qs.setValue(c, q[x.questions.at.value(c)]);
            qs.setValue(QStringLiteral("scenarioid"), db::Value(result.scenarioid));
            const qint32 newId = qs.value(QStringLiteral("voprosid")).toLong();
            qs.update();
            // A list, because the file's voprosid is a plain column and may repeat. If two
            // questions carry 12 and become 501 and 502, both get the answers, key rows and
            // pictures stored under 12.
            newQuestionIds[oldId].push_back(newId);
            ++result.questions;
            // A Null kind is tested first and counts as a question without a picture.
            const db::Value kind = x.questions.get(q, "tipvopros");
            if (!kind.isNull() && kind.toLong() == pictureKind)
                ++result.pictureQuestions;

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
                    // When an old id repeats within the question, both rows are stored, but key
                    // rows will point to the first of them.
                    if (!map.contains(old))
                        map.insert(old, to.value(QLatin1String(id)).toLong());
                    to.update();
                }
            };
            // The maps start empty for each question, so a key row can be linked only to answers
            // and items of its own question, not to those of another one.
            QHash<qint32, qint32> alotvetmap, sootvetmap; // old id -> new id, the first pair counting
            const std::vector<int> answerRows = x.answersOf.value(oldId);
            if (answerRows.empty())
                ++result.withoutAnswers;
            copyList(x.answers, answerRows, answers, QStringLiteral("select * from alotveti"), "alotvet", "alnum",
                     "alotvetid", alotvetmap);
            copyList(x.items, x.itemsOf.value(oldId), items, QStringLiteral("select * from sootveti "), "sootvet",
                     "sonum", "sootvetid", sootvetmap);
            const std::vector<int> keyRows = x.keysOf.value(oldId);
            if (keyRows.empty())
                ++result.withoutKey;
            // Key rows come after both lists, because they can be translated only once the two
            // maps are filled.
            for (int i : keyRows) {
                const Row& k = x.keys.rows[i];
                db::Recordset& rs = adder(keys, *maindb, QStringLiteral("select vopr_alotveti.* from vopr_alotveti"));
                rs.addNew();
                rs.setValue(QStringLiteral("voprosid"), db::Value(newId));
                for (const char* c : {"blok", "pravilnost", "pornomer"})
                    rs.setValue(QLatin1String(c), x.keys.get(k, c));
                const db::Value& a = x.keys.get(k, "alotvetid");
                const db::Value& s = x.keys.get(k, "sootvetid");
                // Both old ids are translated through the maps. With 31 -> 880 noted, alotvetid 31
                // becomes 880, while Null or an unnoted 40 is stored as Null. A sootvetid without
                // a match gets the placeholder instead, which is itself Null in a bank that had no
                // items.
                const auto alot = a.isNull() ? alotvetmap.end() : alotvetmap.find(a.toLong());
                const auto soot = s.isNull() ? sootvetmap.end() : sootvetmap.find(s.toLong());
                rs.setValue(QStringLiteral("alotvetid"), alot == alotvetmap.end() ? db::Value() : db::Value(*alot));
                rs.setValue(QStringLiteral("sootvetid"), soot == sootvetmap.end() ? placeholder : db::Value(*soot));
                rs.update();
            }
        }
    }

    // Placed after the question loop because newQuestionIds must be complete. Without pictures the
    // table is not opened at all.
    if (!x.pictures.rows.empty()) {
        auto rs = picturesdb->openRecordset(QStringLiteral("select * from voprpici"), db::RecordsetType::Dynaset,
                                            db::option::seeChanges);
        for (const Row& p : x.pictures.rows) {
            // A picture whose voprosid matches no question finds an empty list and is passed over.
            // One shared by two questions is stored twice and adds 2 to the count.
            for (qint32 newId : newQuestionIds.value(x.pictures.get(p, "voprosid").toLong())) {
                rs->addNew();
                rs->setValue(QStringLiteral("voprosid"), db::Value(newId));
                rs->setValue(QStringLiteral("voprpic"), x.pictures.get(p, "voprpic"));
                rs->update();
                ++result.pictures;
            }
        }
    }
    {
        // Picture questions that found no picture in the companion (or had no companion to look in).
        QSet<qint32> pictured;
        // The comparison uses the file's old ids on both sides. With picture questions 4, 5 and 6
        // and a companion holding just 4, two are counted as left out.
        for (const Row& p : x.pictures.rows)
            pictured.insert(x.pictures.get(p, "voprosid").toLong());
        for (const Row& q : x.questions.rows) {
            const db::Value kind = x.questions.get(q, "tipvopros");
            if (!kind.isNull() && kind.toLong() == pictureKind &&
                !pictured.contains(x.questions.get(q, "voprosid").toLong()))
                ++result.picturesLeftOut;
        }
    }
    // The recordsets opened above are out of scope by now, and both databases are still open, as
    // the commit needs them. An exception on the way here skips this line and leaves the
    // transaction uncommitted.
    tx.commit();
    picturesdb->close();
    maindb->close();
    return result;
}

// Builds the message from the counts alone, without touching a database. The success line is
// unconditional; each further sentence depends on its own count being above 0.
QString importMessage(const QString& exportpath, const ImportResult& r)
{
    QString text = QStringLiteral("Из ") + exportpath + QStringLiteral(" успешно импортирован тест: ") + r.scenario;
    const QString n = QString::number(r.picturesLeftOut);
    // The companion's state is mentioned only when picture questions lack pictures, so a test
    // without such questions says nothing about a missing companion.
    if (r.picturesLeftOut > 0) {
        switch (r.companionState) {
        case ImportResult::Companion::Missing:
            text += QStringLiteral("\nФайла рисунков ") + r.companion +
                    QStringLiteral(" нет: вопросы с рисунком импортированы без рисунков (") + n + QStringLiteral(").");
            break;
        case ImportResult::Companion::Unreadable:
            text += QStringLiteral("\nФайл рисунков ") + r.companion + QStringLiteral(" не читается (") +
                    r.companionFault + QStringLiteral("): вопросы с рисунком импортированы без рисунков (") + n +
                    QStringLiteral(").");
            break;
        case ImportResult::Companion::Read:
            text += QStringLiteral("\nВ файле рисунков ") + r.companion +
                    QStringLiteral(" нет рисунков части вопросов с рисунком: они импортированы без рисунков (") + n +
                    QStringLiteral(").");
            break;
        }
    }
    // One row left out of any list brings the whole sentence with all three counts: 2, 0 and 1 are
    // reported as such, the zero included.
    if (r.answersLeftOut + r.itemsLeftOut + r.keysLeftOut > 0)
        text += QStringLiteral("\nСтроки, код вопроса которых не совпал ни с одним вопросом файла (например, код "
                               "записан текстом), не импортированы: ответов ") +
                QString::number(r.answersLeftOut) + QStringLiteral(", элементов соответствия ") +
                QString::number(r.itemsLeftOut) + QStringLiteral(", строк ключа ") + QString::number(r.keysLeftOut) +
                QStringLiteral(".");
    // This count and the next are independent: a question with neither answers nor key rows
    // appears in both.
    if (r.withoutAnswers > 0)
        text += QStringLiteral("\nВопросов без ответов: ") + QString::number(r.withoutAnswers) +
                QStringLiteral(" из ") + QString::number(r.questions) + QStringLiteral(".");
    if (r.withoutKey > 0)
        text += QStringLiteral("\nВопросов без ключа ответов: ") + QString::number(r.withoutKey) +
                QStringLiteral(" из ") + QString::number(r.questions) + QStringLiteral(".");
    return text;
}

} // namespace interchange
