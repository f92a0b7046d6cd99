/*
 * Turns the editor's view of disciplines, tests and rating texts into SQL and back. On the way in,
 * readScenarioInput checks the text and list positions of a form and yields ScenarioValues, which
 * the insert and update builders write out as a statement for execute. On the way out,
 * readScenario hands over raw column values, and small converters turn them into box texts and
 * list indexes, with null given a fixed meaning. The builders only return text, apart from the
 * functions that run it. Callers supply the quote character, and it must be the one the engine
 * accepts around text.
 */
#include "core/catalogue.h"

#include "platform/db/engine.h"
#include "platform/regional.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace core::catalogue
{

namespace
{

// QString::number ignores the locale, so no group separators can slip into a statement.
QString num(qint32 v)
{
    return QString::number(v);
}

QString boolSql(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Ids 3 and 7 give "3 , 7". An empty vector gives empty text, which cannot stand inside in ( ), so
// both callers turn that case away first.
QString idList(const QVector<qint32>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint32 id : ids)
        parts << num(id);
    return parts.join(QStringLiteral(" , "));
}

// The time goes in as typed; a box left empty stores no time rather than a text the date column
// cannot take.
QString timeSql(const QString& time, const QString& quote)
{
    return time.isEmpty() ? QStringLiteral("Null") : textLiteral(time, quote);
}

QString wholeNumberMessage(const QString& caption)
{
    return QStringLiteral("В поле «%1» должно стоять целое число.").arg(caption);
}

QString noEntryMessage(const QString& caption)
{
    return QStringLiteral("В поле «%1» не выбрано значение.").arg(caption);
}

// The column name must be the alias given in the statement, as in countAllSql and countMarkedSql.
// A result without rows counts as 0.
int singleCount(db::Database& maindb, const QString& sql, const QString& column)
{
    auto rs = maindb.openRecordset(sql, db::RecordsetType::Snapshot, db::option::seeChanges);
    const int n = rs->eof() ? 0 : rs->value(column).toLong();
    rs->close();
    return n;
}

// The order is relied on by index: 0 is the caption, 1 to 5 are the headings and 6 to 10 the
// texts. readRating and writeRating reckon with these offsets, so a new column may not be put in
// between.
const char* const raitingColumns[] = {"msgcaption",    "msgzagolovok1", "msgzagolovok2", "msgzagolovok3",
                                      "msgzagolovok4", "msgzagolovok5", "msgraiting1",   "msgraiting2",
                                      "msgraiting3",   "msgraiting4",   "msgraiting5"};

} // namespace

QString tooLongMessage(const QString& caption)
{
    return QStringLiteral("Текст в поле «%1» длиннее %2 символов.").arg(caption).arg(textColumnLimit);
}

// Keeps the order of the query, so sorting is up to the statement's order by. The whole list is
// copied out before the recordset is closed, and the result does not depend on the database
// afterwards.
std::vector<ListItem> readList(db::Database& maindb, const QString& sql, const QString& idColumn,
                               const QString& textColumn)
{
    std::vector<ListItem> items;
    auto rs = maindb.openRecordset(sql, db::RecordsetType::Snapshot, db::option::seeChanges);
    while (!rs->eof()) {
        items.push_back(ListItem{rs->value(textColumn).toText(), rs->value(idColumn).toLong()});
        rs->moveNext();
    }
    rs->close();
    return items;
}

QString textLiteral(const QString& text, const QString& quote)
{
    QString doubled = text;
    // Doubling the quote keeps it part of the text and stops it from ending the literal. With an
    // apostrophe as the quote, it's becomes 'it''s'. Names, authors, comments and typed times all
    // pass through here before they enter a statement.
    doubled.replace(quote, quote + quote);
    return quote + doubled + quote;
}

// An empty result means the name is acceptable; otherwise it is the message to show. A name of
// exactly textColumnLimit characters still passes.
QString disciplineNameProblem(const QString& name)
{
    if (name.size() > textColumnLimit)
        return QStringLiteral("Название дисциплины длиннее %1 символов.").arg(textColumnLimit);
    return {};
}

QString disciplinesSql()
{
    return QStringLiteral(
        "select disciplini.disciplinaid, disciplini.disciplina from disciplini   order by disciplini.disciplina");
}

QString disciplineUpdateSql(const QString& name, qint32 disciplinaid, const QString& quote)
{
    return QStringLiteral("update disciplini set disciplina=") + textLiteral(name, quote) +
           QStringLiteral(" where disciplini.disciplinaid=") + num(disciplinaid);
}

QString disciplineInsertSql(const QString& name, const QString& quote)
{
    return QStringLiteral("insert into disciplini(disciplina) values ") + QStringLiteral("( ") +
           textLiteral(name, quote) + QStringLiteral(")");
}

QString disciplineDeleteSql(qint32 disciplinaid)
{
    return QStringLiteral("delete  from disciplini where disciplini.disciplinaid=") + num(disciplinaid);
}

QString scenListSql(qint32 disciplinaid)
{
    return QStringLiteral(
               "select scenarii.scenarioid, scenarii.scenario from scenarii   where scenarii.disciplinaid=") +
           num(disciplinaid) + QStringLiteral(" order by scenarii.scenario");
}

// readScenario fetches these columns by name, so one it needs must be listed here.
QString scenParSql(qint32 scenarioid)
{
    return QStringLiteral(
               "select scenarii.scenarioid, scenarii.scenario, scenarii.scenauthor, scenarii.scencomment, "
               "scenarii.limscen, scenarii.timescen, scenarii.porvoprosov, scenarii.tipcon, scenarii.numvop, "
               "scenarii.numproc, scenarii.tipnum, scenarii.criteria3, scenarii.criteria4, scenarii.criteria5, "
               "scenarii.criteriazachet, scenarii.datesozd, scenarii.naprav, scenarii.indik, scenarii.limvopr, "
               "scenarii.prevent2 from scenarii   where scenarii.scenarioid=") +
           num(scenarioid);
}

QString countAllSql(qint32 scenarioid)
{
    return QStringLiteral("select count(voprosi.voprosid) as asallvopros from voprosi   where voprosi.scenarioid=") +
           num(scenarioid);
}

// Counts only the questions whose pometka is set; the alias differs from the one in countAllSql,
// and countMarkedQuestions reads it by that name.
QString countMarkedSql(qint32 scenarioid)
{
    return QStringLiteral("select count(voprosi.voprosid) as asnvopros from voprosi   where voprosi.scenarioid=") +
           num(scenarioid) + QStringLiteral(" and voprosi.pometka=") + QStringLiteral("True");
}

QString questionIdsSql(qint32 scenarioid)
{
    return QStringLiteral("select voprosi.voprosid from voprosi where voprosi.scenarioid=") + num(scenarioid);
}

QString scenDeleteSql(qint32 scenarioid)
{
    return QStringLiteral("delete from scenarii where scenarii.scenarioid=") + num(scenarioid);
}

QString otvetiDeleteSql(const QVector<qint32>& voprosids)
{
    // With no ids there is nothing to delete and the list in ( ) would not be valid SQL. The
    // caller has to treat the empty text as nothing to run, as deleteScenario does.
    if (voprosids.isEmpty())
        return {};
    return QStringLiteral("delete otveti.*  from otveti  ") + QStringLiteral("where otveti.voprosid in (") +
           idList(voprosids) + QStringLiteral(" )");
}

QString voprpiciDeleteSql(const QVector<qint32>& voprosids)
{
    // Same rule as for the answers: empty ids give empty text that must not be executed.
    if (voprosids.isEmpty())
        return {};
    return QStringLiteral("delete voprpici.*  from voprpici  ") + QStringLiteral("where voprpici.voprosid in (") +
           idList(voprosids) + QStringLiteral(" )");
}

QString raitingSql(qint32 scenarioid)
{
    QStringList cols;
    for (const char* c : raitingColumns)
        cols << QStringLiteral("scenarii.") + QLatin1String(c);
    return QStringLiteral("select ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(" from scenarii where scenarii.scenarioid=") + num(scenarioid);
}

// The date travels as quoted text in the regional form, not as a number or a date literal, so the
// engine has to read dates in that same form to store the same day.
QString dateSql(const QDate& d, const QString& quote)
{
    return quote + regional::formatDate(d) + quote;
}

// Leaves disciplinaid and the rating texts alone: saving a test's parameters neither moves it to
// another discipline nor touches what writeRating stored.
QString scenUpdateSql(const ScenarioValues& v, qint32 scenarioid, const QString& quote)
{
    const QStringList assignments{
        QStringLiteral("scenario=") + textLiteral(v.scenario, quote),
        QStringLiteral("scenauthor=") + textLiteral(v.scenauthor, quote),
        QStringLiteral("scencomment=") + textLiteral(v.scencomment, quote),
        QStringLiteral("criteria3=") + num(v.criteria3),
        QStringLiteral("criteria4=") + num(v.criteria4),
        QStringLiteral("criteria5=") + num(v.criteria5),
        QStringLiteral("criteriazachet=") + num(v.criteriazachet),
        QStringLiteral("datesozd=") + dateSql(v.datesozd, quote),
        QStringLiteral("timescen=") + timeSql(v.timescen, quote),
        QStringLiteral("naprav=") + boolSql(v.naprav),
        QStringLiteral("indik=") + boolSql(v.indik),
        QStringLiteral("limvopr=") + boolSql(v.limvopr),
        QStringLiteral("limscen=") + boolSql(v.limscen),
        QStringLiteral("tipcon=") + num(v.tipcon),
        QStringLiteral("porvoprosov=") + num(v.porvoprosov),
        QStringLiteral("tipnum=") + num(v.tipnum),
        QStringLiteral("numproc=") + num(v.numproc),
        QStringLiteral("numvop=") + num(v.numvop),
        QStringLiteral("prevent2=") + boolSql(v.prevent2),
    };
    return QStringLiteral("update scenarii set ") + assignments.join(QStringLiteral(", ")) +
           QStringLiteral(" where scenarii.scenarioid=") + num(scenarioid);
}

QString scenInsertSql(const ScenarioValues& v, qint32 disciplinaid, const QString& quote)
{
    // These 20 values answer by position to the column list in the statement below. The order
    // differs from that in scenUpdateSql, so lines cannot be copied across without checking.
    const QStringList values{
        textLiteral(v.scenario, quote),
        textLiteral(v.scenauthor, quote),
        textLiteral(v.scencomment, quote),
        dateSql(v.datesozd, quote),
        timeSql(v.timescen, quote),
        boolSql(v.naprav),
        boolSql(v.indik),
        boolSql(v.limvopr),
        boolSql(v.limscen),
        num(v.criteria3),
        num(v.criteria4),
        num(v.criteria5),
        num(v.criteriazachet),
        num(v.tipcon),
        num(v.porvoprosov),
        num(v.tipnum),
        num(v.numproc),
        num(v.numvop),
        num(disciplinaid),
        boolSql(v.prevent2),
    };
    return QStringLiteral("insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, "
                          "indik, limvopr, limscen, criteria3, criteria4, criteria5, criteriazachet, tipcon, "
                          "porvoprosov, tipnum, numproc, numvop, disciplinaid, prevent2) values ") +
           QStringLiteral("( ") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

std::optional<qint32> wholeNumber(const QString& text)
{
    const auto parsed = regional::parseNumber(text.trimmed());
    // Infinity and NaN are turned away here, since rounding and the final cast have no meaning for
    // them.
    if (!parsed || !std::isfinite(*parsed))
        return std::nullopt;
    const double x = *parsed;
    double r = std::floor(x);
    const double fraction = x - r;
    // After floor the fraction lies in 0 to 1 for negative input too. For -2.5, floor gives -3 and
    // the fraction is 0.5; -3 is odd, so one is added and the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    // Checked after rounding and before the cast, because converting an out-of-range double to an
    // integer is undefined. 2147483647.4 still fits, while 2147483647.5 rounds up to 2147483648
    // and is refused.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

// Checks the form field by field and stops at the first problem, so the order of the blocks
// decides which message the user sees. The result holds either complete values or a message, never
// a half-filled set.
ReadResult readScenarioInput(const ScenarioInput& in)
{
    ScenarioValues v;
    auto fail = [](const QString& message) { return ReadResult{std::nullopt, message}; };

    if (in.name.size() > textColumnLimit)
        return fail(tooLongMessage(QStringLiteral("Название")));
    if (in.author.size() > textColumnLimit)
        return fail(tooLongMessage(QStringLiteral("Авторы")));
    v.scenario = in.name;
    v.scenauthor = in.author;
    v.scencomment = in.comment;

    const auto date = regional::parseTypedDateTime(in.date.trimmed());
    if (!date)
        return fail(QStringLiteral("В поле «Дата создания» должна стоять дата."));
    // Only the day is kept; a time typed along with it is dropped.
    v.datesozd = date->date();

    struct Whole {
        // Text and target are references, into the input and into v, so that one loop can read and
        // fill several fields. The tables must therefore not outlive this call.
        const QString& text;
        qint32& target;
        const char* caption;
    };
    const Whole thresholds[] = {{in.crit3, v.criteria3, "3, %"},
                                {in.crit4, v.criteria4, "4, %"},
                                {in.crit5, v.criteria5, "5, %"},
                                {in.critzachet, v.criteriazachet, "Зачет, %"}};
    for (const Whole& w : thresholds) {
        const auto n = wholeNumber(w.text);
        if (!n)
            return fail(wholeNumberMessage(QString::fromUtf8(w.caption)));
        w.target = *n;
    }

    struct YesNo {
        int index;
        bool& target;
        const char* caption;
    };
    const YesNo yesNo[] = {{in.naprav, v.naprav, "Возвращение"},
                           {in.indik, v.indik, "Индикация"},
                           {in.limvopr, v.limvopr, "Лимиты  на вопросы"},
                           {in.limscen, v.limscen, "Лимит на  тест"}};
    for (const YesNo& y : yesNo) {
        // Position 0 in these lists is yes and 1 is no; anything else, such as the -1 of a list
        // without a selection, counts as not filled in. yesNoIndex makes the same assignment in
        // the other direction.
        if (y.index != 0 && y.index != 1)
            return fail(noEntryMessage(QString::fromUtf8(y.caption)));
        y.target = y.index == 0;
    }

    // The time is optional, and an empty box passes. A filled one only has to be readable as a
    // time: the parsed value is thrown away and the typed text is kept, because timeSql sends the
    // text itself.
    if (!in.time.isEmpty() && !regional::parseDateTime(in.time.trimmed()))
        return fail(QStringLiteral("В поле «Время на тест» должно стоять время."));
    v.timescen = in.time;

    struct Entry {
        int index;
        int count;
        qint32& target;
        const char* caption;
    };
    // The second number is how many entries the list has, so tipcon accepts 0 to 4 and the other
    // two 0 or 1. The position itself is what gets stored; reordering a list would change the
    // meaning of rows already saved.
    const Entry entries[] = {{in.tipcon, 5, v.tipcon, "Контроль"},
                             {in.porvoprosov, 2, v.porvoprosov, "Порядок"},
                             {in.tipnum, 2, v.tipnum, "Как предъявлять"}};
    for (const Entry& e : entries) {
        if (e.index < 0 || e.index >= e.count)
            return fail(noEntryMessage(QString::fromUtf8(e.caption)));
        e.target = e.index;
    }

    // The same rounding and range rules as for the thresholds, but checked last, after the lists.
    const Whole counts[] = {{in.numproc, v.numproc, "Процент"}, {in.numvop, v.numvop, "Число"}};
    for (const Whole& w : counts) {
        const auto n = wholeNumber(w.text);
        if (!n)
            return fail(wholeNumberMessage(QString::fromUtf8(w.caption)));
        w.target = *n;
    }

    v.prevent2 = in.prevent2;
    return ReadResult{v, {}};
}

std::vector<ListItem> readDisciplines(db::Database& maindb)
{
    return readList(maindb, disciplinesSql(), QStringLiteral("disciplinaid"), QStringLiteral("disciplina"));
}

std::vector<ListItem> readScenarioList(db::Database& maindb, qint32 disciplinaid)
{
    return readList(maindb, scenListSql(disciplinaid), QStringLiteral("scenarioid"), QStringLiteral("scenario"));
}

// Gives nothing when the test no longer exists. Otherwise the values are handed over as read,
// nulls included, and it is left to numberText, dateText, timeText, yesNoIndex and comboIndex to
// decide what a null looks like.
std::optional<ScenarioRow> readScenario(db::Database& maindb, qint32 scenarioid)
{
    auto rs = maindb.openRecordset(scenParSql(scenarioid), db::RecordsetType::Snapshot, db::option::seeChanges);
    if (rs->eof())
        return std::nullopt;
    rs->moveFirst();
    auto f = [&rs](const char* name) { return rs->value(QString::fromLatin1(name)); };
    // Filled by position, so this order must follow the fields of ScenarioRow. Every entry comes
    // from the same lambda and has the same type, so the compiler would hardly notice two of them
    // swapped.
    ScenarioRow row{f("scenarioid"), f("scenario"),    f("scenauthor"), f("scencomment"), f("limscen"),
                    f("timescen"),   f("porvoprosov"), f("tipcon"),     f("numvop"),      f("numproc"),
                    f("tipnum"),     f("criteria3"),   f("criteria4"),  f("criteria5"),   f("criteriazachet"),
                    f("datesozd"),   f("naprav"),      f("indik"),      f("limvopr"),     f("prevent2")};
    rs->close();
    return row;
}

// An empty optional means there is no such test, which keeps that case apart from a test whose
// name is empty.
std::optional<QString> scenarioName(db::Database& maindb, qint32 scenarioid)
{
    auto rs = maindb.openRecordset(QStringLiteral("select scenarii.scenario from scenarii where scenarii.scenarioid=") +
                                       QString::number(scenarioid),
                                   db::RecordsetType::Snapshot);
    if (rs->eof())
        return std::nullopt;
    return rs->value(0).toText();
}

int countQuestions(db::Database& maindb, qint32 scenarioid)
{
    return singleCount(maindb, countAllSql(scenarioid), QStringLiteral("asallvopros"));
}

int countMarkedQuestions(db::Database& maindb, qint32 scenarioid)
{
    return singleCount(maindb, countMarkedSql(scenarioid), QStringLiteral("asnvopros"));
}

// Null becomes an empty box and not a zero, so a number never entered stays distinguishable from
// one that is 0.
QString numberText(const db::Value& v)
{
    return v.isNull() ? QString() : v.toText();
}

QString dateText(const db::Value& v)
{
    if (v.isNull())
        return {};
    return regional::formatDateTime(v.toDate());
}

QString timeText(const db::Value& v)
{
    if (v.isNull())
        return {};
    // Takes only the time part, since a time column also carries a date that means nothing to the
    // user.
    return regional::formatTime(v.toDate().time());
}

int yesNoIndex(const db::Value& v)
{
    // True gives 0, false and null give 1, so a value never set is shown as no.
    return !v.isNull() && v.toBool() ? 0 : 1;
}

// Turns a stored number into a list position, with -1 for no selection. With a count of 5, a
// stored 4 gives 4 and a stored 5 gives -1; null gives 0 or -1 as emptyIsZero says. A -1 left as
// it is will be refused by readScenarioInput on saving, so the user has to choose.
int comboIndex(const db::Value& v, int count, bool emptyIsZero)
{
    if (v.isNull())
        return emptyIsZero ? 0 : -1;
    const qint32 i = v.toLong();
    return i >= 0 && i < count ? i : -1;
}

void insertDiscipline(db::Database& maindb, const QString& name, const QString& quote)
{
    maindb.execute(disciplineInsertSql(name, quote), db::option::seeChanges);
}

void updateDiscipline(db::Database& maindb, const QString& name, qint32 disciplinaid, const QString& quote)
{
    maindb.execute(disciplineUpdateSql(name, disciplinaid, quote), db::option::seeChanges);
}

void deleteDiscipline(db::Database& maindb, qint32 disciplinaid)
{
    maindb.execute(disciplineDeleteSql(disciplinaid), db::option::seeChanges);
}

void insertScenario(db::Database& maindb, const ScenarioValues& v, qint32 disciplinaid, const QString& quote)
{
    maindb.execute(scenInsertSql(v, disciplinaid, quote), db::option::seeChanges);
}

void updateScenario(db::Database& maindb, const ScenarioValues& v, qint32 scenarioid, const QString& quote)
{
    maindb.execute(scenUpdateSql(v, scenarioid, quote), db::option::seeChanges);
}

// The result is a copy, usable after the questions themselves are gone; deleteScenario depends on
// that.
QVector<qint32> questionIds(db::Database& maindb, qint32 scenarioid)
{
    QVector<qint32> ids;
    auto rs = maindb.openRecordset(questionIdsSql(scenarioid), db::RecordsetType::Snapshot, db::option::seeChanges);
    while (!rs->eof()) {
        ids.push_back(rs->value(QStringLiteral("voprosid")).toLong());
        rs->moveNext();
    }
    rs->close();
    return ids;
}

void deleteScenario(db::Database& maindb, db::Database& answersdb, db::Database& picturesdb, qint32 scenarioid)
{
    // The ids must be read before the row goes: the main database removes the questions with it.
    const QVector<qint32> ids = questionIds(maindb, scenarioid);
    // Both statements are built from the ids in advance. The answers and pictures lie in databases
    // of their own, where removing the test from the main one does not reach, and voprosid is the
    // only link to them.
    const QString otveti = otvetiDeleteSql(ids);
    const QString voprpici = voprpiciDeleteSql(ids);
    // The main database goes first: if it refuses the delete with an error, the answers and
    // pictures have not been touched.
    maindb.execute(scenDeleteSql(scenarioid), db::option::seeChanges);
    // A test without questions has no rows to clear, and both statements are then empty texts.
    if (!ids.isEmpty()) {
        answersdb.execute(otveti, db::option::seeChanges);
        picturesdb.execute(voprpici, db::option::seeChanges);
    }
}

// Expects a recordset standing on a row that has the columns of raitingSql; it neither moves nor
// closes it.
RatingTexts readRating(const db::Recordset& rs)
{
    RatingTexts t;
    auto text = [&rs](int i) { return rs.value(QString::fromLatin1(raitingColumns[i])).toText(); };
    t.caption = text(0);
    // Level i takes its heading from index 1 + i and its text from 6 + i: for i = 2 these are
    // msgzagolovok3 and msgraiting3.
    for (int i = 0; i < 5; ++i) {
        t.zagolovok[i] = text(1 + i);
        t.raiting[i] = text(6 + i);
    }
    return t;
}

// Reports the first heading that is over the limit, by its tab number counted from 1, so index 2
// is named as tab 3. Empty text means no problem was found; call it before writeRating, which does
// no checking.
QString ratingProblem(const RatingTexts& texts)
{
    for (int i = 0; i < 5; ++i) {
        if (texts.zagolovok[i].size() > textColumnLimit)
            return tooLongMessage(QStringLiteral("Закладка %1:").arg(i + 1));
    }
    return {};
}

void writeRating(db::Recordset& rs, const RatingTexts& texts)
{
    // The current row must be put into edit mode before any value is set, and nothing is stored
    // until update(). The recordset therefore has to be an updatable one standing on the test's
    // row, unlike the snapshots used for reading above.
    rs.edit();
    rs.setValue(QString::fromLatin1(raitingColumns[0]), db::Value(texts.caption));
    for (int i = 0; i < 5; ++i) {
        rs.setValue(QString::fromLatin1(raitingColumns[1 + i]), db::Value(texts.zagolovok[i]));
        rs.setValue(QString::fromLatin1(raitingColumns[6 + i]), db::Value(texts.raiting[i]));
    }
    rs.update();
}

} // namespace core::catalogue
