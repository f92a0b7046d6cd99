#pragma once

// The catalogue of disciplines and tests without any window: the statement texts the main menu
// window runs, the reading of the rows it shows and the checking of the parameter boxes before a
// save. The testing stations read the same rows, so the statement texts and stored forms stay
// exactly as the catalogue has always written them.

#include "platform/db/value.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

namespace db
{
class Database;
class Recordset;
} // namespace db

namespace core::catalogue
{

// Longest text a Text 255 column takes.
inline constexpr int textColumnLimit = 255;

// A text between two `quote` characters, every `quote` inside it doubled, so that no name can
// change the meaning of the statement it is put into.
QString textLiteral(const QString& text, const QString& quote);

// One entry of the discipline combo or the test list: its text and its id as item data.
struct ListItem {
    QString text;
    qint32 id = 0;
};

// "Текст в поле «…» длиннее 255 символов.": a text longer than a text column takes.
QString tooLongMessage(const QString& caption);
// The rows of a query as list entries: the text and the id of each, in the query's order.
std::vector<ListItem> readList(db::Database& maindb, const QString& sql, const QString& idColumn,
                               const QString& textColumn);

// Disciplines. The name is taken as typed; the problem is the message for a name the column
// would not take, empty when it fits.
QString disciplineNameProblem(const QString& name);
QString disciplinesSql();
QString disciplineUpdateSql(const QString& name, qint32 disciplinaid, const QString& quote);
QString disciplineInsertSql(const QString& name, const QString& quote);
QString disciplineDeleteSql(qint32 disciplinaid);

// Tests.
QString scenListSql(qint32 disciplinaid);
QString scenParSql(qint32 scenarioid);
QString countAllSql(qint32 scenarioid);
QString countMarkedSql(qint32 scenarioid);
QString questionIdsSql(qint32 scenarioid);
QString scenDeleteSql(qint32 scenarioid);
// Empty when there are no ids: then nothing is to be deleted in the other two files.
QString otvetiDeleteSql(const QVector<qint32>& voprosids);
QString voprpiciDeleteSql(const QVector<qint32>& voprosids);
QString raitingSql(qint32 scenarioid);

// The parameter values of one test as a save writes them.
struct ScenarioValues {
    QString scenario;
    QString scenauthor;
    QString scencomment;
    QDate datesozd;
    qint32 criteria3 = 0;
    qint32 criteria4 = 0;
    qint32 criteria5 = 0;
    qint32 criteriazachet = 0;
    bool naprav = false;
    bool indik = false;
    bool limvopr = false;
    bool limscen = false;
    QString timescen; // as typed; empty writes no time at all
    qint32 tipcon = 0;
    qint32 porvoprosov = 0;
    qint32 tipnum = 0;
    qint32 numproc = 0;
    qint32 numvop = 0;
    bool prevent2 = false;
};

// The date as the statement carries it: quoted, in the short date form.
QString dateSql(const QDate& d, const QString& quote);
QString scenUpdateSql(const ScenarioValues& v, qint32 scenarioid, const QString& quote);
QString scenInsertSql(const ScenarioValues& v, qint32 disciplinaid, const QString& quote);

// The parameter boxes as the user left them; combo entries by their selected index (-1: none).
struct ScenarioInput {
    QString name;
    QString author;
    QString comment;
    QString date;
    QString crit3;
    QString crit4;
    QString crit5;
    QString critzachet;
    int naprav = -1; // 0 "да", 1 "нет"
    int indik = -1;
    int limvopr = -1;
    int limscen = -1;
    QString time;
    int tipcon = -1;
    int porvoprosov = -1;
    int tipnum = -1;
    QString numproc;
    QString numvop;
    bool prevent2 = false;
};

// Either the values to write or the message that tells the user which box cannot be saved.
struct ReadResult {
    std::optional<ScenarioValues> values;
    QString message;
};
ReadResult readScenarioInput(const ScenarioInput& in);

// A whole number as the boxes hold it: a fraction rounds to the nearest whole number, a half to
// the even neighbour; nothing for text that is no number or lies outside 32 bits.
std::optional<qint32> wholeNumber(const QString& text);

// Rows as the catalogue reads them.
std::vector<ListItem> readDisciplines(db::Database& maindb);
std::vector<ListItem> readScenarioList(db::Database& maindb, qint32 disciplinaid);

struct ScenarioRow {
    db::Value scenarioid, scenario, scenauthor, scencomment, limscen, timescen, porvoprosov, tipcon, numvop, numproc,
        tipnum, criteria3, criteria4, criteria5, criteriazachet, datesozd, naprav, indik, limvopr, prevent2;
};
std::optional<ScenarioRow> readScenario(db::Database& maindb, qint32 scenarioid);
// The name of the test, nothing when there is no such test.
std::optional<QString> scenarioName(db::Database& maindb, qint32 scenarioid);
int countQuestions(db::Database& maindb, qint32 scenarioid);
int countMarkedQuestions(db::Database& maindb, qint32 scenarioid);

// How stored values show in the parameter boxes.
QString numberText(const db::Value& v); // empty for an empty column
QString dateText(const db::Value& v);   // short date, a time of day other than midnight after it
QString timeText(const db::Value& v);   // the time of day only, long time form
int yesNoIndex(const db::Value& v);     // 0 "да" for true, 1 "нет" for false or empty
// The combo entry of a stored index; -1 (no entry) for a value the combo does not hold.
int comboIndex(const db::Value& v, int count, bool emptyIsZero);

// Writing.
void insertDiscipline(db::Database& maindb, const QString& name, const QString& quote);
void updateDiscipline(db::Database& maindb, const QString& name, qint32 disciplinaid, const QString& quote);
void deleteDiscipline(db::Database& maindb, qint32 disciplinaid);
void insertScenario(db::Database& maindb, const ScenarioValues& v, qint32 disciplinaid, const QString& quote);
void updateScenario(db::Database& maindb, const ScenarioValues& v, qint32 scenarioid, const QString& quote);

// Removes a test from all three files: its row in the main database (which takes its questions
// and attempts with it), then the recorded answers and the pictures of its questions.
QVector<qint32> questionIds(db::Database& maindb, qint32 scenarioid);
void deleteScenario(db::Database& maindb, db::Database& answersdb, db::Database& picturesdb, qint32 scenarioid);

// The eleven rating texts of a test.
struct RatingTexts {
    QString caption;
    std::array<QString, 5> zagolovok; // short names of levels 1..5
    std::array<QString, 5> raiting;   // texts of levels 1..5
};
RatingTexts readRating(const db::Recordset& rs);
// The message for texts a write would not take (a short name longer than its column); empty when
// they all fit.
QString ratingProblem(const RatingTexts& texts);
void writeRating(db::Recordset& rs, const RatingTexts& texts);

} // namespace core::catalogue
