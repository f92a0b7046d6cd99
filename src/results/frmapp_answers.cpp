/*
 * Reads one attempt and shapes it for the appeal window. readAppeal runs the header query first,
 * because the scheme number found there decides which answers the next query lists;
 * buildAppAnswers then joins answers and questions in memory, as they come from two separate
 * databases. The SQL builders and the row code share the column order, so a column added or moved
 * in a select must be followed where its position is used. givenAnswerText works later, on one
 * joined row.
 */
#include "results/frmapp_answers.h"

#include "platform/db/engine.h"
#include "results/rightanswer.h"

namespace results
{

namespace
{

qint32 longOf(const db::Value& v)
{
    return v.isNull() ? 0 : v.toLong();
}

} // namespace

// The joins are inner ones: an attempt without a matching user, group, test or prerivan row yields
// no record, and readAppeal then leaves found unset.
QString appHeaderSql(qint32 oprosid)
{
    return QStringLiteral("select oprosi.scentipcon, scenarii.scenario, polsovateli.family, polsovateli.name, "
                          "polsovateli.otche, groupi.groupname, oprosi.datebegin, oprosi.timebegin, oprosi.timeend, "
                          "prertext.text, oprosi.procent, oprosi.ocenka, oprosi.npravil, oprosi.nvopr from oprosi  , "
                          "scenarii  , polsovateli  , groupi  ,  prertext   where "
                          "polsovateli.polsovatelid=oprosi.polsovatelid and polsovateli.groupid=groupi.groupid and "
                          "oprosi.scenarioid=scenarii.scenarioid and oprosi.prerivan=prertext.prerivan and "
                          "oprosi.oprosid=") +
           QString::number(oprosid);
}

// Selects all questions of the attempt's test, not just the answered ones; buildAppAnswers picks
// out those it needs.
QString appQuestionsSql(qint32 oprosid)
{
    return QStringLiteral("select  voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, "
                          "voprosi.tipvopros, voprosi.linkvopros from voprosi, oprosi where "
                          "oprosi.scenarioid=voprosi.scenarioid and oprosi.oprosid=") +
           QString::number(oprosid) + QStringLiteral(" order by voprosi.voprosid");
}

QString appAnswersSql(qint32 oprosid, qint32 apptipcon)
{
    QString s = QStringLiteral("select  otveti.al1, otveti.al2, otveti.al3, otveti.al4, otveti.al5, otveti.al6, "
                               "otveti.al7, otveti.al8, otveti.al9, otveti.textotvet, otveti.itog, otveti.voprosid "
                               "from otveti where otveti.oprosid=") +
                QString::number(oprosid);
    // Scheme 2 lists every answer; any other value keeps those with itog 0 or 2. Both orders are
    // by voprosid, which the later sort relies on for equal numbers.
    if (apptipcon == 2)
        return s + QStringLiteral(" order by otveti.voprosid");
    return s + QStringLiteral(" and ( otveti.itog=") + QString::number(0) + QStringLiteral(" or otveti.itog=") +
           QString::number(2) + QStringLiteral(" ) order by otveti.voprosid");
}

QString appHeaderText(const AppHeaderRow& r)
{
    auto t = [](const db::Value& v) { return v.toText(); };
    // A time of day stored with a day still shows as a time of day.
    auto timeOf = [](const db::Value& v) {
        // An empty or invalid time leaves just its caption in the header line.
        if (v.isNull() || !v.toDate().isValid())
            return QString();
        return db::Value::date(db::Value::zeroDay(), v.toDate().time()).toText();
    };
    const QString crlf = QStringLiteral("\r\n");
    // Five lines joined by CR LF, with none after the last.
    return QStringLiteral("Тест: ") + t(r.scenario) + crlf + QStringLiteral("Испытуемый: ") + t(r.family) +
           QLatin1Char(' ') + t(r.name) + QLatin1Char(' ') + t(r.otche) + QStringLiteral("  группа: ") +
           t(r.groupname) + crlf + QStringLiteral("Дата: ") + t(r.datebegin) + QStringLiteral(" Время начала: ") +
           timeOf(r.timebegin) + QStringLiteral(" Время окончания: ") + timeOf(r.timeend) + crlf +
           QStringLiteral("Всего вопросов: ") + t(r.nvopr) + QStringLiteral(" Правильных ответов: ") + t(r.npravil) +
           QStringLiteral(" (") + t(r.procent) + QStringLiteral(" %)") + crlf + QStringLiteral("Статус: ") + t(r.text) +
           QStringLiteral("   Оценка: ") + t(r.ocenka);
}

// Joins each answer to its question by voprosid and sorts the result by question number. Every
// answer gives one row, even when no question matches.
std::vector<AppAnswer> buildAppAnswers(const std::vector<std::vector<db::Value>>& answers,
                                       const std::vector<std::vector<db::Value>>& questions)
{
    std::vector<AppAnswer> rows;
    rows.reserve(answers.size());
    for (const std::vector<db::Value>& a : answers) {
        AppAnswer row{};
        // The first ten columns, al1 to al9 and textotvet, keep their positions; itog and
        // voprosid, at 10 and 11 in the query, go to their named places below. A shorter record
        // fills what it has.
        for (int k = 0; k < 10 && k < static_cast<int>(a.size()); ++k)
            row[static_cast<size_t>(k)] = a[static_cast<size_t>(k)];
        if (a.size() > 11) {
            row[appcol::itog] = a[10];
            row[appcol::voprosid] = a[11];
        }
        const db::Value& id = row[appcol::voprosid];
        if (!id.isNull()) {
            // Takes the first question with the same id. Without a match the question columns stay
            // as they were initialised, and longOf reads an empty number or type as 0.
            for (const std::vector<db::Value>& q : questions) {
                if (q.size() >= 6 && !q[0].isNull() && q[0].toLong() == id.toLong()) {
                    row[appcol::numvopr] = q[1];
                    row[appcol::tipotvet] = q[2];
                    row[appcol::vopros] = q[3];
                    row[appcol::tipvopros] = q[4];
                    row[appcol::linkvopros] = q[5];
                    break;
                }
            }
        }
        rows.push_back(std::move(row));
    }
    // Equal numbers keep the order of the query (ascending voprosid): only a strictly greater
    // number moves down.
    for (size_t g = rows.size(); g-- > 1;) {
        // Each pass carries the largest remaining number to position g: 3, 1, 2 becomes 1, 3, 2
        // and then 1, 2, 3. Rows without a number count as 0 and come first. With fewer than two
        // rows the outer loop does not run.
        for (size_t h = 1; h <= g; ++h) {
            if (longOf(rows[h - 1][appcol::numvopr]) > longOf(rows[h][appcol::numvopr]))
                std::swap(rows[h - 1], rows[h]);
        }
    }
    return rows;
}

// Turns al1 to al9 or the typed text into the answer as the grid shows it; what an al column means
// depends on the answer type. The lists of types 2, 4 and 5 keep the ", " after their last entry.
QString givenAnswerText(const AppAnswer& a)
{
    // Takes k from 1 to 9 and needs al1 to al9 to be neighbouring columns; an empty one reads as
    // 0.
    auto al = [&a](int k) { return longOf(a[static_cast<size_t>(appcol::al1 + k - 1)]); };
    QString s;
    switch (longOf(a[appcol::tipotvet])) {
    case 1:
        for (int k = 1; k <= 9; ++k) {
            // Single choice: the first marked alternative ends the search.
            if (al(k) == 1)
                return QString::number(k);
        }
        return {};
    case 2:
        for (int k = 1; k <= 9; ++k) {
            // With al2 and al5 set to 1 the text is "2, 5, ".
            if (al(k) == 1)
                s += QString::number(k) + QStringLiteral(", ");
        }
        return s;
    case 3:
        return a[appcol::textotvet].toText();
    case 4:
        for (int k = 1; k <= 9; ++k) {
            // Here the column number is the left item and its value selects the letter of the
            // right one: al1 = 2 gives "1" and the letter for 2. Items with 0 are skipped.
            if (al(k) != 0)
                s += QString::number(k) + answerLetter(al(k)) + QStringLiteral(", ");
        }
        return s;
    case 5:
        for (int k = 1; k <= 9; ++k) {
            // The value itself is the alternative and the column is its place in the sequence, so
            // al1 = 3 and al2 = 1 give "3, 1, ".
            if (al(k) != 0)
                s += QString::number(al(k)) + QStringLiteral(", ");
        }
        return s;
    default:
        return {};
    }
}

// When no header row is found, the questions and answers are still queried, with apptipcon at its
// initial value.
Appeal readAppeal(db::Database& maindb, db::Database& answersdb, qint32 oprosid)
{
    Appeal a;
    {
        auto rs = maindb.openRecordset(appHeaderSql(oprosid), db::RecordsetType::Snapshot);
        if (!rs->eof()) {
            auto v = [&rs](const char* name) { return rs->value(QString::fromLatin1(name)); };
            a.found = true;
            // The values are passed by position, so their order has to follow the fields of
            // AppHeaderRow, not the order of the select.
            a.header = appHeaderText({v("scenario"), v("family"), v("name"), v("otche"), v("groupname"), v("datebegin"),
                                      v("timebegin"), v("timeend"), v("text"), v("procent"), v("ocenka"), v("npravil"),
                                      v("nvopr")});
            a.apptipcon = longOf(v("scentipcon"));
        }
    }
    auto all = [](db::Recordset& rs) {
        std::vector<std::vector<db::Value>> rows;
        while (!rs.eof()) {
            auto block = rs.getRows(100000);
            // An empty block ends the loop even if eof() is not yet reported, which would
            // otherwise repeat forever.
            if (block.empty())
                break;
            rows.insert(rows.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
        }
        return rows;
    };
    auto qs = maindb.openRecordset(appQuestionsSql(oprosid), db::RecordsetType::Snapshot);
    const auto questions = all(*qs);
    auto as = answersdb.openRecordset(appAnswersSql(oprosid, a.apptipcon), db::RecordsetType::Snapshot);
    a.appanswers = buildAppAnswers(all(*as), questions);
    return a;
}

} // namespace results
