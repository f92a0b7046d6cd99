#pragma once

// The appeal view apart from its window: the statements it runs for one attempt, the header
// text, the table of listed answers matched to the test's questions, and how a recorded answer
// is written.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace db
{
class Database;
}

namespace results
{

// Columns of a listed answer (appanswers).
namespace appcol
{
constexpr int al1 = 0; // al1..al9 at 0..8
constexpr int textotvet = 9;
constexpr int voprosid = 10;
constexpr int numvopr = 11;
constexpr int tipotvet = 12;
constexpr int vopros = 13;
constexpr int itog = 14;
constexpr int tipvopros = 15;
constexpr int linkvopros = 16;
constexpr int count = 17;
} // namespace appcol

using AppAnswer = std::array<db::Value, appcol::count>;

QString appHeaderSql(qint32 oprosid);
// The questions of the attempt's test as they are now: voprosid, numvopr, tipotvet, vopros,
// tipvopros, linkvopros.
QString appQuestionsSql(qint32 oprosid);
// Every recorded answer under the rating scheme (2), otherwise those not answered right.
QString appAnswersSql(qint32 oprosid, qint32 apptipcon);

// The values of the header query's first row, by column name.
struct AppHeaderRow {
    db::Value scenario, family, name, otche, groupname, datebegin, timebegin, timeend, text, procent, ocenka, npravil,
        nvopr;
};
// Five lines joined by CR LF; an empty value adds nothing.
QString appHeaderText(const AppHeaderRow& row);

// Rows of the answers query (al1..al9, textotvet, itog, voprosid) matched to rows of the
// questions query, then ordered by question number, stably, an empty number counting as 0. An
// answer to a question no longer in the test keeps its question columns empty.
std::vector<AppAnswer> buildAppAnswers(const std::vector<std::vector<db::Value>>& answers,
                                       const std::vector<std::vector<db::Value>>& questions);

struct Appeal {
    bool found = false; // the header query found the attempt
    QString header;     // lblappname
    qint32 apptipcon = 0;
    std::vector<AppAnswer> appanswers;
};
// Reads one attempt for the appeal: the header and control type from the main database, the
// test's questions in one query and the listed answers from the answers database in another,
// matched in memory.
Appeal readAppeal(db::Database& maindb, db::Database& answersdb, qint32 oprosid);

// The given-answer text of a listed answer by its answer type; a matching answer names its
// right-hand items by answerLetter (rightanswer.h).
QString givenAnswerText(const AppAnswer& answer);

} // namespace results
