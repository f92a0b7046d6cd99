/*
 * Turns the bytes of a text file into questions of an existing test. The bytes are decoded and
 * parsed in full first; the questions are then stored in batches, each batch in a transaction that
 * the storing of single questions relies on. A question's row goes in first, since its id is
 * needed by the rows for answers, items and key. If a batch fails, the part before the failing
 * question is stored again and reading ends there. The result carries the count, the line and the
 * fault from which the message is made.
 */
#include "interchange/textreader.h"

#include "interchange/dberror.h"
#include "interchange/helpers.h"
#include "interchange/testtext.h"
#include "platform/codepage.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace interchange
{

namespace
{

// QString::number writes plain digits without group separators whatever the locale, so the text
// can go straight into a statement.
QString num(qint64 v)
{
    return QString::number(v);
}

// The id the database gave the row just inserted through this connection.
qint32 lastId(db::Database& d)
{
    // Has to run directly after the insert it asks about, because the next insert through this
    // connection replaces the value.
    auto rs = d.openRecordset(QStringLiteral("select @@identity"), db::RecordsetType::Snapshot);
    return rs->value(0).toLong();
}

QString sqlValue(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("Null") : num(v.toLong());
}

// Makes many separate inserts and opens no transaction, so the caller must hold one for the
// question to be stored whole. `right` (types 1 and 2) and `match` (type 4) need an entry for each
// answer.
void storeQuestion(db::Database& d, qint32 scenarioid, const TextQuestion& q)
{
    // The new question's id, kept as text because it goes into each of the statements that follow.
    const QString V = [&] {
        d.execute(QStringLiteral("insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, "
                                 "timevopr) values (") +
                      quotedText(q.text) + QStringLiteral(" , ") + num(q.type) + QStringLiteral(" , ") + num(q.number) +
                      QStringLiteral(" , ") + num(scenarioid) + QStringLiteral(" ,1, 1, ") +
                      quotedText(QStringLiteral("00:01:00")) + QStringLiteral(")"),
                  db::option::seeChanges);
        return num(lastId(d));
    }();
    // With no right-hand item anywhere in the bank there is no placeholder; the rows keep Null.
    const QString P = [&] {
        // Read before this question's own items are added. min() over an empty table gives Null,
        // which sqlValue writes as the word Null. Matching questions do not use this value; they
        // name their own items.
        auto rs = d.openRecordset(QStringLiteral("select min(sootvetid) as soot from  sootveti"),
                                  db::RecordsetType::Snapshot, db::option::seeChanges);
        return sqlValue(rs->eof() ? db::Value() : rs->value(QStringLiteral("soot")));
    }();
    auto addAnswer = [&](int k, const QString& text) {
        d.execute(QStringLiteral("insert into alotveti(voprosid, alnum, alotvet) values (") + V +
                      QStringLiteral(" , ") + num(k) + QStringLiteral(" , ") + quotedText(text) + QStringLiteral(") "),
                  db::option::seeChanges);
        return num(lastId(d));
    };
    auto addItem = [&](int j, const QString& text) {
        d.execute(QStringLiteral("insert into sootveti(voprosid, sonum, sootvet) values (") + V +
                      QStringLiteral(" , ") + num(j) + QStringLiteral(" , ") + quotedText(text) + QStringLiteral(") "),
                  db::option::seeChanges);
        return num(lastId(d));
    };
    // `right` as the statement carries it: True or False for single and multiple, 1 for an
    // accepted text answer.
    auto keyRow = [&](const QString& A, int blok, const QString& right) {
        d.execute(QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, "
                                 "pravilnost,pornomer) values(") +
                      V + QStringLiteral(" , ") + A + QStringLiteral(" ,") + P + QStringLiteral(" , ") + num(blok) +
                      QStringLiteral(" , ") + right + QStringLiteral(" ,") + num(0) + QStringLiteral(")"),
                  db::option::seeChanges);
    };
    const int n = static_cast<int>(q.answers.size());
    switch (q.type) {
    case 1:
    case 2:
        // Single and multiple choice are stored alike, with all answers in blok 1. With `right`
        // holding false, true, answer 1 gets False and answer 2 gets True. Numbers stored in alnum
        // start at 1, list indexes at 0.
        for (int k = 1; k <= n; ++k)
            keyRow(addAnswer(k, q.answers[k - 1]), 1,
                   q.right[k - 1] ? QStringLiteral("True") : QStringLiteral("False"));
        break;
    case 3:
        // Each accepted answer gets a blok of its own: three answers give blok 1, 2 and 3, each
        // marked right.
        for (int k = 1; k <= n; ++k)
            keyRow(addAnswer(k, q.answers[k - 1]), k, num(1));
        break;
    case 4: {
        // Both lists are stored before any key row, because a row may pair the first left-hand
        // item with the last right-hand one and needs both ids.
        QStringList A, S;
        for (int k = 1; k <= n; ++k)
            A << addAnswer(k, q.answers[k - 1]);
        for (int j = 1; j <= q.rightItems.size(); ++j)
            S << addItem(j, q.rightItems[j - 1]);
        // Without right-hand items a left-hand item's row names none (Null), never a missing one.
        const QString none = S.isEmpty() ? QStringLiteral("Null") : S[0];
        // `flag` is the text between the item and blok: " , 1 ," or " , 0 ," for a left-hand
        // item's row, " , 0 , " for a right-hand item's.
        auto matchRow = [&](const QString& a, const QString& s, const QString& flag) {
            d.execute(QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, pravilnost, blok) "
                                     "values(") +
                          V + QStringLiteral(" , ") + a + QStringLiteral(" ,") + s + flag + num(1) +
                          QStringLiteral(")"),
                      db::option::seeChanges);
        };
        // One row per left-hand item, then one per right-hand item. With two left items, three
        // right ones and `match` holding 2, 0, the first loop pairs A[0] with S[1] as right and
        // A[1] with S[0] as wrong; the second adds three wrong rows with A[0], making five.
        for (int k = 1; k <= n; ++k) {
            const int m = q.match[k - 1];
            if (m >= 1 && m <= S.size())
                matchRow(A[k - 1], S[m - 1], QStringLiteral(" , 1 ,"));
            else
                matchRow(A[k - 1], none, QStringLiteral(" , 0 ,"));
        }
        for (const QString& s : S)
            matchRow(A.isEmpty() ? QStringLiteral("Null") : A[0], s, QStringLiteral(" , 0 , "));
        break;
    }
    case 5:
        for (int k = 1; k <= n; ++k) {
            const QString A = addAnswer(k, q.answers[k - 1]);
            // Finds the first key position that names item k. For an order of 3, 1, 2, item 1 gets
            // position 2, item 2 gets 3 and item 3 gets 1. An item the key does not name keeps 0
            // and is stored with pravilnost 0 and pornomer 1.
            int position = 0;
            for (int p = 0; p < static_cast<int>(q.order.size()); ++p)
                if (q.order[p] == k) {
                    position = p + 1;
                    break;
                }
            d.execute(QStringLiteral("insert into vopr_alotveti(voprosid, alotvetid, sootvetid , pravilnost, blok, "
                                     "pornomer) values(") +
                          V + QStringLiteral(" , ") + A + QStringLiteral(" ,") + P + QStringLiteral(" , ") +
                          num(position ? 1 : 0) + QStringLiteral(" , ") + num(1) + QStringLiteral(" ,") +
                          num(position ? position : 1) + QStringLiteral(")"),
                      db::option::seeChanges);
        }
        break;
    }
}

} // namespace

TextReadResult readTestText(db::Database& maindb, qint32 scenarioid, const QByteArray& bytes)
{
    TextReadResult r;
    // Both signs are taken from the raw bytes, since decoding as Windows-1251 would turn the three
    // bytes of a UTF-8 number sign into three separate characters. They serve the message and do
    // not change how the file is read.
    r.noCrLineEnds = !bytes.contains('\r') && bytes.contains('\n');
    r.utf8NumberSign = bytes.contains("\xE2\x84\x96");
    const TextParse parse =
        parseTestText(platform::splitLines(platform::fromCp1251(bytes), platform::LineEnds::CrLfOrCr));
    // Questions go in by batches, one transaction each, since a commit costs as much as the rows
    // of a question; when a question fails, the batch is undone and the questions before it in
    // the batch go in again, so that each question is stored whole or not at all.
    const std::vector<TextQuestion>& qs = parse.questions;
    constexpr size_t batch = 100;
    // `failed` is the caller's variable, so it keeps its value when an exception leaves the
    // lambda: the index of the question that failed, or `to` when all were stored and the commit
    // failed.
    auto storeRange = [&](size_t from, size_t to, size_t& failed) {
        db::Transaction tx{maindb};
        for (failed = from; failed < to; ++failed)
            storeQuestion(maindb, scenarioid, qs[failed]);
        tx.commit();
    };
    // With 250 questions the ranges are 0 to 99, 100 to 199 and 200 to 249.
    for (size_t from = 0; from < qs.size(); from += batch) {
        const size_t to = std::min(qs.size(), from + batch);
        size_t failed = from;
        try {
            storeRange(from, to, failed);
            r.stored += static_cast<int>(to - from);
            continue;
        } catch (const db::Error& e) {
            // After a failed commit `failed` equals `to`, which may lie past the last question, so
            // the index is held to the batch's last one.
            r.stopLine = qs[std::min(failed, to - 1)].keyLine;
            r.fault = databaseErrorText(e.info());
        }
        // Copied because the second run overwrites `failed`. If question 137 of the batch from 100
        // fails, 100 to 136 go in again, 37 are added to the count and the key line of 137 is
        // reported.
        const size_t before = failed;
        try {
            storeRange(from, before, failed);
            r.stored += static_cast<int>(before - from);
            if (before == to) { // the commit failed, and went through the second time
                r.stopLine = 0;
                r.fault.clear();
                continue;
            }
        } catch (const db::Error& e) {
            r.stopLine = qs[failed].keyLine;
            r.fault = databaseErrorText(e.info());
        }
        // Later batches are not tried, and the database fault is reported even if the parser also
        // stopped further on.
        return r;
    }
    r.stopLine = parse.errorLine;
    r.fault = parse.error;
    return r;
}

QString readerMessage(const TextReadResult& r)
{
    QString text = QStringLiteral("Конвертировано ") + QString::number(r.stored) + QStringLiteral(" вопросов.");
    // A known stopping point comes before the guesses about line ends and encoding, which are
    // offered only when nothing was stored. A full stop is added unless the fault ends with one or
    // spans several lines.
    if (r.stopLine > 0)
        text += QStringLiteral("\nЧтение остановлено на строке ") + QString::number(r.stopLine) + QStringLiteral(": ") +
                r.fault + (r.fault.endsWith(u'.') || r.fault.contains(u'\n') ? QString() : QStringLiteral("."));
    else if (r.stored == 0 && r.noCrLineEnds)
        text += QStringLiteral("\nВ файле нет концов строк CR: строки разделены одним символом LF, и весь файл "
                               "читается как одна строка. Сохраните его с концами строк CR LF.");
    else if (r.stored == 0 && r.utf8NumberSign)
        text += QStringLiteral("\nФайл, по-видимому, записан в кодировке UTF-8; знак «№» в нём не читается. "
                               "Сохраните файл в кодировке Windows-1251.");
    return text;
}

} // namespace interchange
