/*
 * Reads the lists and the answer key of one question from the main database and turns them into
 * display text. readQuestionKey picks a reader by answer type; each reader fetches its selects
 * whole through readAll and fills the QuestionKey fields of that type. The text writers below work
 * on that data alone, without the database. For choices and matching, the numbers in the key are
 * places in the lists of the same key, so lists and answer agree when both come from one
 * QuestionKey.
 */
#include "results/rightanswer.h"

#include "platform/db/engine.h"

#include <memory>

namespace results
{

namespace
{

// The alphabet without "ё", which never labels a list.
const QString letters = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя");

// A snapshot read whole, as every display of a question reads its lists.
std::vector<std::vector<db::Value>> readAll(db::Database& maindb, const QString& sql)
{
    auto rs = maindb.openRecordset(sql, db::RecordsetType::Snapshot);
    std::vector<std::vector<db::Value>> rows;
    if (!rs->eof()) {
        // The trip to the last row and back makes the set run to its end before recordCount is
        // asked, and puts getRows on the first row again. An empty set skips both moves and gives
        // an empty vector.
        rs->moveLast();
        rs->moveFirst();
        rows = rs->getRows(rs->recordCount());
    }
    rs->close();
    return rows;
}

// The list number (1-based) of the first listed id equal to `id`; 0 when none is.
int placeOf(const QList<qint32>& ids, qint32 id)
{
    const qsizetype i = ids.indexOf(id);
    return i < 0 ? 0 : int(i) + 1;
}

QString idText(int voprosid)
{
    return QString::number(voprosid);
}

// Items and marks are filled in one pass, so that rightNumbers fits items even when no order is
// asked for. Rows marked false, true, true give rightNumbers 2 and 3.
void readChoices(db::Database& maindb, int voprosid, AnswerOrder order, QuestionKey& key)
{
    QString sql =
        QStringLiteral("select  vopr_alotveti.pravilnost, alotveti.alotvetid, alotveti.alotvet from alotveti  "
                       ", vopr_alotveti   where vopr_alotveti.alotvetid=alotveti.alotvetid and "
                       "vopr_alotveti.voprosid=") +
        idText(voprosid);
    if (order == AnswerOrder::byPosition)
        sql += QStringLiteral(" order by alotveti.alnum");
    int n = 0;
    for (const auto& row : readAll(maindb, sql)) {
        ++n;
        key.items << row[2].toText();
        if (row[0].toBool())
            key.rightNumbers << n;
    }
}

void readTextAnswer(db::Database& maindb, int voprosid, AnswerOrder order, QuestionKey& key)
{
    QString sql = QStringLiteral("select  alotveti.alotvet from alotveti  , vopr_alotveti   where "
                                 "vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=") +
                  idText(voprosid) + QStringLiteral(" and vopr_alotveti.pravilnost=True");
    if (order == AnswerOrder::byPosition)
        sql += QStringLiteral(" order by alotveti.alnum");
    for (const auto& row : readAll(maindb, sql))
        key.acceptedAnswers << row[0].toText();
}

// Both lists must be read before the pairs, whose ids are translated into places in them. With
// left ids 7, 9 and right ids 4, 5, 6 the key row (9, 6) becomes the pair (2, 3), which
// rightAnswerText writes as "2в".
void readMatching(db::Database& maindb, int voprosid, QuestionKey& key)
{
    QList<qint32> leftIds;
    // An item can occur in several key rows, and distinct brings it down to one entry. alnum is
    // selected although no code reads it, because a distinct select sorts by columns it selects.
    for (const auto& row : readAll(maindb, QStringLiteral("select distinct alotveti.alotvetid, alotveti.alotvet, "
                                                          "alotveti.alnum from alotveti  , vopr_alotveti   where "
                                                          "vopr_alotveti.alotvetid=alotveti.alotvetid and "
                                                          "vopr_alotveti.voprosid=") +
                                               idText(voprosid) + QStringLiteral(" order by alotveti.alnum"))) {
        leftIds << row[0].toLong();
        key.items << row[1].toText();
    }
    QList<qint32> rightIds;
    for (const auto& row : readAll(maindb, QStringLiteral("select distinct sootveti.sootvetid, sootveti.sootvet, "
                                                          "sootveti.sonum  from sootveti  , vopr_alotveti   where "
                                                          "vopr_alotveti.sootvetid=sootveti.sootvetid and "
                                                          "vopr_alotveti.voprosid=") +
                                               idText(voprosid) + QStringLiteral(" order by sootveti.sonum"))) {
        rightIds << row[0].toLong();
        key.rightItems << row[1].toText();
    }
    // A pair naming an item that is not listed (a key row whose item is gone, or a null id) is
    // kept with 0 in its place, so that it is shown as unknown rather than as another item.
    for (const auto& row :
         readAll(maindb, QStringLiteral("select vopr_alotveti.alotvetid, vopr_alotveti.sootvetid from vopr_alotveti   "
                                        "where vopr_alotveti.voprosid=") +
                             idText(voprosid) +
                             QStringLiteral(" and vopr_alotveti.pravilnost=True order by vopr_alotveti.alotvetid"))) {
        const int left = row[0].isNull() ? 0 : placeOf(leftIds, row[0].toLong());
        const int right = row[1].isNull() ? 0 : placeOf(rightIds, row[1].toLong());
        key.pairs << qMakePair(left, right);
    }
}

// The items come straight from alotveti by question, so one without a key row is listed too. The
// key is sorted by pornomer but stores alnum: items with alnum 3, 1, 2 at pornomer 1, 2, 3 give
// the sequence 3, 1, 2.
void readSequence(db::Database& maindb, int voprosid, QuestionKey& key)
{
    for (const auto& row : readAll(maindb, QStringLiteral("select  alotveti.alotvet from alotveti   where "
                                                          "alotveti.voprosid=") +
                                               idText(voprosid) + QStringLiteral(" order by alotveti.alnum")))
        key.items << row[0].toText();
    for (const auto& row : readAll(
             maindb, QStringLiteral("select  vopr_alotveti.pornomer, alotveti.alotvetid, alotveti.alnum from alotveti  "
                                    ", vopr_alotveti   where vopr_alotveti.alotvetid=alotveti.alotvetid and "
                                    "vopr_alotveti.voprosid=") +
                         idText(voprosid) +
                         QStringLiteral(" and vopr_alotveti.pravilnost=True order by vopr_alotveti.pornomer")))
        key.sequence << row[2].toLong();
}

} // namespace

QString answerLetter(int position)
{
    if (position < 1)
        return QStringLiteral("?");
    // letters holds 32 letters: position 3 gives "в", 32 gives "я", and 33 falls through to the
    // plain number "33".
    if (position <= letters.size())
        return letters.mid(position - 1, 1);
    return QString::number(position);
}

QString itemNumber(int position)
{
    return position < 1 ? QStringLiteral("?") : QString::number(position);
}

// The order reaches types 1 to 3; matching and sequence lists have their own fixed sort. The type
// is stored before the switch, since rightAnswerText chooses its form by key.tipotvet.
QuestionKey readQuestionKey(db::Database& maindb, int voprosid, int tipotvet, AnswerOrder order)
{
    QuestionKey key;
    key.tipotvet = tipotvet;
    switch (tipotvet) {
    case 1:
    case 2:
        readChoices(maindb, voprosid, order, key);
        break;
    case 3:
        readTextAnswer(maindb, voprosid, order, key);
        break;
    case 4:
        readMatching(maindb, voprosid, key);
        break;
    case 5:
        readSequence(maindb, voprosid, key);
        break;
    default:
        break;
    }
    return key;
}

QString numberedList(const QStringList& items, const QString& lineBreak)
{
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i)
        text += lineBreak + QString::number(i + 1) + QStringLiteral(". ") + items[i];
    return text;
}

// Takes its letters from answerLetter, as rightAnswerText does, so the letter in a matching answer
// names the entry shown under it.
QString letteredList(const QStringList& items, const QString& lineBreak)
{
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i)
        text += lineBreak + answerLetter(int(i) + 1) + QStringLiteral(") ") + items[i];
    return text;
}

QString rightAnswerText(const QuestionKey& key)
{
    const QString sep = QStringLiteral(", ");
    QString text;
    switch (key.tipotvet) {
    case 1:
        // last() must not be called on an empty list, so a question with no marked answer leaves
        // the text empty.
        if (!key.rightNumbers.isEmpty())
            text = QString::number(key.rightNumbers.last());
        break;
    case 2:
        for (int n : key.rightNumbers)
            text += QString::number(n) + sep;
        break;
    case 3:
        for (const QString& a : key.acceptedAnswers)
            text += a + sep;
        break;
    // A pair with an unlisted left item, such as (0, 2), comes out as "?б, ".
    case 4:
        for (const auto& [left, right] : key.pairs)
            text += itemNumber(left) + answerLetter(right) + sep;
        break;
    case 5:
        for (int alnum : key.sequence)
            text += QString::number(alnum) + sep;
        break;
    default:
        break;
    }
    return text;
}

} // namespace results
