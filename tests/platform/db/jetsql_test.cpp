// The translator on its own: Jet texts translated against a hand-made schema and run on an
// in-memory SQLite database with the translator's functions and collation registered.

#include "platform/db/detail/jetsql.h"
#include "platform/db/detail/jetsql_text.h"
#include "platform/db/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QStringList>
#include <cstring>
#include <map>

// Readable failure messages; internal linkage so that other test files may have their own.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

using db::FieldType;
using db::jetsql::Kind;

// Short names keep the rows of tables() readable. D serves both calendar dates such as datesozd
// and times of day such as timescen, since both are stored as a full date and time.
constexpr FieldType L = FieldType::Long;
constexpr FieldType T = FieldType::Text;
constexpr FieldType M = FieldType::Memo;
constexpr FieldType D = FieldType::Date;
constexpr FieldType B = FieldType::Boolean;
constexpr FieldType F = FieldType::Double;
constexpr FieldType Bin = FieldType::LongBinary;

// One column of the hand-made schema. The name points at a string literal, so nothing owns or
// frees it. The type is used twice: by the translator through TestSchema::columnType() and by the
// CREATE TABLE text through declared().
struct Col {
    const char* name;
    FieldType type;
};

// The order of cols carries meaning: a star expands in this order, several INSERT texts in SetUp()
// give their values by position, and with autoKey set the first entry becomes the primary key.
struct Table {
    const char* name;
    bool autoKey; // the first column is the key
    std::vector<Col> cols;
};

// Both the schema shown to the translator and the SQLite tables made in SetUp() come from this
// list, so the two cannot drift apart. A column added to a table whose rows are inserted by
// position, such as groupi or otveti, needs a value in those INSERT texts too.
const std::vector<Table>& tables()
{
    // Built on the first call and constant from then on, which is why TestSchema::find() may hand
    // out pointers into it without any owner.
    static const std::vector<Table> t{
        {"disciplini", true, {{"disciplinaid", L}, {"disciplina", T}}},
        {"scenarii", true, {{"scenarioid", L},     {"scenario", T},      {"scencomment", M},   {"porvoprosov", L},
                            {"timescen", D},       {"criteria3", L},     {"criteria4", L},     {"criteria5", L},
                            {"criteriazachet", L}, {"datesozd", D},      {"naprav", B},        {"indik", B},
                            {"tipcon", L},         {"numvop", L},        {"numproc", L},       {"tipnum", L},
                            {"limscen", B},        {"limvopr", B},       {"msgcaption", M},    {"msgzagolovok1", T},
                            {"msgzagolovok2", T},  {"msgzagolovok3", T}, {"msgzagolovok4", T}, {"msgzagolovok5", T},
                            {"msgraiting1", M},    {"msgraiting2", M},   {"msgraiting3", M},   {"msgraiting4", M},
                            {"msgraiting5", M},    {"disciplinaid", L},  {"scenauthor", T},    {"prevent2", B}}},
        {"voprosi",
         true,
         {{"voprosid", L},
          {"vopros", M},
          {"tipotvet", L},
          {"heightvopr", L},
          {"timevopr", D},
          {"numvopr", L},
          {"pometka", B},
          {"scenarioid", L},
          {"tipvopros", L},
          {"linkvopros", T}}},
        {"alotveti", true, {{"alotvetid", L}, {"alotvet", T}, {"voprosid", L}, {"alnum", L}}},
        {"sootveti", true, {{"sootvetid", L}, {"sootvet", T}, {"voprosid", L}, {"sonum", L}}},
        {"vopr_alotveti",
         true,
         {{"vopr_alotvetid", L},
          {"voprosid", L},
          {"alotvetid", L},
          {"sootvetid", L},
          {"blok", L},
          {"pravilnost", B},
          {"pornomer", L}}},
        {"groupi", true, {{"groupid", L}, {"groupname", T}}},
        {"polsovateli",
         true,
         {{"polsovatelid", L}, {"groupid", L}, {"family", T}, {"name", T}, {"otche", T}, {"parol", T}}},
        {"prava_scen", false, {{"groupid", L}, {"scenarioid", L}, {"date1", D}, {"date2", D}}},
        {"oprosi",
         true,
         {{"oprosid", L},
          {"polsovatelid", L},
          {"scenarioid", L},
          {"datebegin", D},
          {"timebegin", D},
          {"timeend", D},
          {"nvopr", L},
          {"npravil", L},
          {"procent", F},
          {"ocenka", L},
          {"zachet", T},
          {"scentipcon", L},
          {"prerivan", L},
          {"ncomputer", T}}},
        {"prertext", true, {{"prerivan", L}, {"text", T}}},
        {"otveti", false, {{"oprosid", L}, {"voprosid", L}, {"al1", L}, {"textotvet", T}, {"itog", L}}},
        {"voprpici", false, {{"voprosid", L}, {"voprpic", Bin}}},
    };
    return t;
}

// Answers the translator's questions about names and types from tables(), without touching SQLite.
// It holds no state, so one object per fixture costs nothing and tests cannot influence each other
// through it.
class TestSchema : public db::jetsql::Schema
{
  public:
    // Goes through the list and compares names without regard to case. The result points into the
    // static list and stays valid; it is null for an unknown table, and the three overrides below
    // turn that null into their own kind of "not there".
    const Table* find(const QString& name) const
    {
        for (const Table& t : tables())
            if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    }
    bool hasTable(const QString& table) const override { return find(table) != nullptr; }
    // Names come in the order of the table's definition, which starExpandsInTableOrder relies on.
    // An unknown table gives an empty list, not an error.
    QStringList columns(const QString& table) const override
    {
        QStringList out;
        if (const Table* t = find(table))
            for (const Col& c : t->cols)
                out << QLatin1String(c.name);
        return out;
    }
    // An unknown table and an unknown column of a known table both give nullopt; a caller that has
    // to tell them apart asks hasTable() first. Column names are compared without regard to case,
    // as table names are in find().
    std::optional<FieldType> columnType(const QString& table, const QString& column) const override
    {
        if (const Table* t = find(table))
            for (const Col& c : t->cols)
                if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                    return c.type;
        return std::nullopt;
    }
};

// Gives the type name written into CREATE TABLE. Long has to be exactly INTEGER, because SQLite
// accepts AUTOINCREMENT on an INTEGER PRIMARY KEY and on no other declared type. DATETIME gets
// numeric affinity, yet a text such as '2001-06-05 00:00:00' is not a number and so stays text.
const char* declared(FieldType t)
{
    switch (t) {
    case FieldType::Boolean:
        return "BOOLEAN";
    case FieldType::Long:
        return "INTEGER";
    case FieldType::Double:
        return "DOUBLE";
    case FieldType::Date:
        return "DATETIME";
    case FieldType::Text:
        return "VARCHAR(255)";
    case FieldType::LongBinary:
        return "BLOB";
    case FieldType::Memo:
        return "TEXT";
    }
    // The switch has no default label, so a compiler that checks enumerations can point at a type
    // without a case. Such a value would be declared as TEXT.
    return "TEXT";
}

// An in-memory database of the system's tables with a few rows, for running translations.
class JetSql : public ::testing::Test
{
  protected:
    // Each test gets a new database with the same rows, so tests may delete and insert freely, and
    // the expected results may name fixed keys. The order of steps matters: open, register the
    // functions, make the tables, fill them.
    void SetUp() override
    {
        // A failed ASSERT_ in SetUp() makes GoogleTest skip the test body, so no test runs against
        // a connection that did not open; TearDown() is still called.
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // SQLite keeps functions and collations per connection, not per process, so they are
        // registered again for every new database, and before any translated text can mention
        // them.
        db::jetsql::registerFunctions(db);
        for (const Table& t : tables()) {
            QStringList defs;
            // The key clause goes to column 0 of tables with autoKey alone. For groupi the result
            // is CREATE TABLE "groupi" ("groupid" INTEGER PRIMARY KEY AUTOINCREMENT, "groupname"
            // VARCHAR(255)); for otveti it has no key clause, and its rows keep the order in which
            // they were inserted.
            for (size_t i = 0; i < t.cols.size(); ++i)
                defs << QStringLiteral("\"%1\" %2%3")
                            .arg(QLatin1String(t.cols[i].name), QLatin1String(declared(t.cols[i].type)),
                                 i == 0 && t.autoKey ? QLatin1String(" PRIMARY KEY AUTOINCREMENT") : QLatin1String(""));
            raw(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(QLatin1String(t.name), defs.join(u", ")));
        }
        // Rows inserted in an order that differs from every other ordering, so that key order shows.
        raw("INSERT INTO disciplini VALUES (1, 'Физика'), (2, 'алгебра'), (3, 'Ёлки'), (4, 'Ежи'), (5, 'Жуки')");
        raw("INSERT INTO groupi VALUES (1, 'Б-2'), (2, 'а-1')");
        // The missing names are empty texts, not Null. They therefore show as empty cells in a
        // result, as in "Аксёнов|||2|K2|5", where a Null would show as "~".
        raw("INSERT INTO polsovateli VALUES (1, 1, 'Яковлев', 'Иван', 'Петрович', 'x'), (2, 2, 'Аксёнов', '', '', 'y'),"
            " (3, 1, 'ёжиков', 'Олег', '', 'z')");
        // Columns left out here are Null. Dates are written in the stored form, year first with a
        // time part, and booleans as 1 and 0; the translator has to bring Jet's spellings to these
        // forms before a comparison can match.
        raw("INSERT INTO scenarii (scenarioid, scenario, disciplinaid, datesozd, naprav) VALUES "
            "(1, 'Тест один', 1, '2001-06-05 00:00:00', 1), (2, 'тест два', 1, '1997-12-12 00:00:00', 0)");
        // Questions 2 and 4 share numvopr 1. Sorting on that column alone therefore leaves a tie,
        // and the case tiesInKeyOrder expects the lower key first: 2, 4, 1, 3.
        raw("INSERT INTO voprosi (voprosid, vopros, tipotvet, numvopr, pometka, scenarioid) VALUES "
            "(1, 'В1', 1, 2, 1, 1), (2, 'В2', 1, 1, 0, 1), (3, 'В3', 4, 3, 1, 1), (4, 'В4', 1, 1, 1, 2)");
        // Keys start at 10 here and at 20 in sootveti, so a join that picks the wrong key column
        // gives visibly wrong numbers instead of matching by chance.
        raw("INSERT INTO alotveti VALUES (10, 'ответ а', 1, 1), (11, 'ответ б', 1, 2), (12, 'слева', 3, 1)");
        raw("INSERT INTO sootveti VALUES (20, 'справа', 3, 1), (21, 'ещё', 3, 2)");
        raw("INSERT INTO vopr_alotveti VALUES (1, 1, 10, 20, 1, 0, 1), (2, 1, 11, 20, 1, 1, 2), (3, 3, 12, 21, 1, 1, "
            "1)");
        raw("INSERT INTO prertext VALUES (0, 'Идёт'), (1, 'Завершён')");
        // Written in the order 7, 5, 6, though the key order is 5, 6, 7. A time of day carries the
        // date 1899-12-30, Jet's day zero. timeend is left out and so is Null in all three rows,
        // which the isNull case uses.
        raw("INSERT INTO oprosi (oprosid, polsovatelid, scenarioid, datebegin, timebegin, prerivan, ncomputer) VALUES "
            "(7, 1, 1, '2001-06-05 00:00:00', '1899-12-30 10:15:00', 1, 'K1'), "
            "(5, 2, 1, '2001-06-06 00:00:00', '1899-12-30 09:00:00', 0, 'K2'), "
            "(6, 3, 2, '2001-06-05 00:00:00', '1899-12-30 11:00:00', 0, 'K3')");
        // otveti has no key column, so its natural order is the order of insertion: 7, 7, 5. The
        // case isNotNull expects just that. al1 holds 0 in the second row, which is a value and
        // must not pass for Null.
        raw("INSERT INTO otveti VALUES (7, 1, 1, NULL, 1), (7, 2, 0, NULL, 0), (5, 1, 1, NULL, 1)");
        raw("INSERT INTO prava_scen VALUES (2, 1, '1997-12-12 00:00:00', '1997-12-12 00:00:00'),"
            " (1, 1, '1997-02-23 00:00:00', '2015-12-12 00:00:00')");
    }
    // sqlite3_close() refuses to close while a prepared statement is still open, so whatever a
    // test prepares must be finalized before this point. A null pointer is accepted and does
    // nothing.
    void TearDown() override { sqlite3_close(db); }

    // sqlite3_exec() runs every statement in the text, not just the first.
    // literalsNeverLeakIntoTheText depends on that: a second statement that slipped out of a
    // literal would really run. ASSERT_ needs a function returning void and leaves this function
    // alone, so the caller goes on after a failure.
    void raw(const QString& sql)
    {
        char* msg = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
        ASSERT_EQ(rc, SQLITE_OK) << (msg ? msg : "") << "\n" << sql.toStdString();
    }
    void raw(const char* sql) { raw(QString::fromUtf8(sql)); }

    // Translates without running anything. A refused text leaves as a db::Error, which GoogleTest
    // reports as a failure unless the test catches it.
    db::jetsql::Translation tr(const QString& jet) { return db::jetsql::translate(jet, schema); }

    // Rows as "a|b|c" texts, Null as "~".
    QStringList rows(const QString& sql)
    {
        // The statement is read cell by cell as text, so all comparisons in the tests are between
        // plain strings. Numbers appear as SQLite prints them: 7/2 in Jet gives "3.5" and a count
        // gives "3".
        QStringList out;
        sqlite3_stmt* s = nullptr;
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, u.constData(), static_cast<int>(u.size()), &s, nullptr);
        // ASSERT_ cannot be used in a function that returns a value, so the failure is recorded by
        // hand and an empty list returned. A test that expects no rows still fails here. A failed
        // prepare leaves no statement to finalize.
        if (rc != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql.toStdString();
            return out;
        }
        int step = 0;
        // The last result is kept after the loop because two things end it: SQLITE_DONE after the
        // last row, or an error.
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                // Null is asked for before the text is fetched: sqlite3_column_text() returns a
                // null pointer for it, which would look the same as an empty text once it was a
                // QString.
                if (sqlite3_column_type(s, i) == SQLITE_NULL)
                    cells << QStringLiteral("~");
                else
                    cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
            }
            out << cells.join(u'|');
        }
        // A statement can prepare well and still fail on a row, for instance when a registered
        // function rejects its argument. The rows read until then are returned, but the test is
        // marked as failed.
        if (step != SQLITE_DONE)
            ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql.toStdString();
        // Reached on success and on a failed step alike; an open statement would keep TearDown()
        // from closing the database.
        sqlite3_finalize(s);
        return out;
    }
    QStringList run(const QString& jet) { return rows(tr(jet).sql); }
    // The counterpart of run() for statements that write: it goes through raw(), which checks the
    // result code and throws rows away, where run() collects them.
    void exec(const QString& jet)
    {
        const auto t = tr(jet);
        raw(t.sql);
    }

    TestSchema schema;
    sqlite3* db = nullptr;
};

// Makes a string list from literals in UTF-8, so that an expected value with Cyrillic letters can
// be written in one line.
QStringList list(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out << QString::fromUtf8(s);
    return out;
}

// ---- Queries: the rows a Jet text yields ----

struct QueryCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique within the table and made of letters, digits and underscores.
    const char* name;
    const char* jet;
    std::vector<const char*> expected; // rows as "a|b", in order
};

void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.name;
}

// JetSql already derives from ::testing::Test, so just the parameter interface is added.
// TestWithParam would bring a second Test base and make the fixture ambiguous.
class JetQuery : public JetSql, public ::testing::WithParamInterface<QueryCase>
{
};

// Compares rows in order, so a result with the right rows in the wrong sequence fails as well.
// Many cases have no order by, and for them the order is the very thing checked.
TEST_P(JetQuery, yieldsTheRowsJetGave)
{
    const QueryCase& c = GetParam();
    QStringList expected;
    for (const char* r : c.expected)
        expected << QString::fromUtf8(r);
    // The translation is kept instead of calling run(), so that a failure can show the SQL that
    // produced the rows.
    const auto t = tr(QString::fromUtf8(c.jet));
    EXPECT_EQ(rows(t.sql), expected) << "translated: " << t.sql.toStdString();
}

// Some results are not obvious. In precedenceKept, & binds more loosely than +, so 2 & 3+4 joins 2
// and 7 into "27". True is -1 in Jet but stored as 1, so pometka=-1 must find rows holding 1.
// Dates with dots are day first, so '05.06.2001' is 5 June, while '02/23/97' is 23 February 1997.
// In russianOrderYoAfterYe, Ё is a letter of its own between Е and Ж, giving Ежи, Ёлки, Жуки. A
// select from one table without order by comes in key order.
INSTANTIATE_TEST_SUITE_P(
    Texts, JetQuery,
    ::testing::Values(
        QueryCase{"keyOrderWithoutOrderBy",
                  "select disciplini.disciplina from disciplini",
                  {"Физика", "алгебра", "Ёлки", "Ежи", "Жуки"}},
        QueryCase{
            "russianOrderYoAfterYe",
            "select disciplini.disciplinaid, disciplini.disciplina from disciplini   order by disciplini.disciplina",
            {"2|алгебра", "4|Ежи", "3|Ёлки", "5|Жуки", "1|Физика"}},
        QueryCase{"orderDescending",
                  "select disciplini.disciplina from disciplini order by disciplini.disciplina desc",
                  {"Физика", "Жуки", "Ёлки", "Ежи", "алгебра"}},
        QueryCase{"lowerCaseKeywordsIrregularBlanks",
                  "SeLeCt   disciplini.disciplina\tFROM disciplini  WHERE  disciplini.disciplinaid=3  ",
                  {"Ёлки"}},
        QueryCase{"equalityIgnoresCyrillicCase",
                  "select disciplini.disciplinaid from disciplini where disciplini.disciplina='ФИЗИКА'",
                  {"1"}},
        QueryCase{"equalityYoIsNotYe",
                  "select disciplini.disciplinaid from disciplini where disciplini.disciplina='елки'",
                  {}},
        QueryCase{"notEqualIgnoresCase",
                  "select disciplini.disciplinaid from disciplini where disciplini.disciplina<>'АЛГЕБРА' and "
                  "disciplini.disciplinaid<4",
                  {"1", "3"}},
        QueryCase{
            "columnNamedText", "select prertext.text from prertext  order by prertext.text ", {"Завершён", "Идёт"}},
        QueryCase{
            "commaJoinOfSixTables",
            "select count(*) as oproskol from oprosi  , prertext  , groupi  , polsovateli  , scenarii , disciplini  "
            " where disciplini.disciplinaid=scenarii.disciplinaid and prertext.prerivan=oprosi.prerivan and "
            "oprosi.polsovatelid=polsovateli.polsovatelid and polsovateli.groupid=groupi.groupid and "
            "scenarii.scenarioid=oprosi.scenarioid",
            {"3"}},
        QueryCase{"orderOnColumnNotSelected",
                  "select polsovateli.family from polsovateli order by polsovateli.groupid desc, polsovateli.family",
                  {"Аксёнов", "ёжиков", "Яковлев"}},
        QueryCase{
            "tiesInKeyOrder", "select voprosi.voprosid from voprosi order by voprosi.numvopr", {"2", "4", "1", "3"}},
        QueryCase{"distinctSortedOnItsColumns",
                  "select distinct oprosi.datebegin from oprosi",
                  {"2001-06-05 00:00:00", "2001-06-06 00:00:00"}},
        QueryCase{"distinctOrderDesc",
                  "select distinct oprosi.datebegin from oprosi  order by oprosi.datebegin desc",
                  {"2001-06-06 00:00:00", "2001-06-05 00:00:00"}},
        QueryCase{"distinctInRussianOrder",
                  "select distinct scenarii.scenario from scenarii where scenarii.scenarioid=1 or "
                  "scenarii.scenarioid=2 order by scenarii.scenario",
                  {"тест два", "Тест один"}},
        QueryCase{"countColumnAlias",
                  "select count(voprosi.voprosid) as asallvopros from voprosi   where voprosi.scenarioid=1",
                  {"3"}},
        QueryCase{"booleanTrueMatchesOne",
                  "select count(voprosi.voprosid) as asnvopros from voprosi   where voprosi.scenarioid=1 and "
                  "voprosi.pometka=True",
                  {"2"}},
        QueryCase{"booleanMinusOneMatchesOne",
                  "select voprosi.voprosid from voprosi where voprosi.pometka=-1 and voprosi.scenarioid=1",
                  {"1", "3"}},
        QueryCase{"booleanFalse", "select voprosi.voprosid from voprosi where voprosi.pometka=False", {"2"}},
        QueryCase{"minWithBlankBeforeParenthesis", "select min (sootvetid) as soot from  sootveti  ", {"20"}},
        QueryCase{"firstIsFirstRowInKeyOrder", "select first(sootveti.sootvetid) as firstsoot from sootveti", {"20"}},
        QueryCase{"firstOfEmptyIsNull",
                  "select first(sootveti.sootvetid) as firstsoot from sootveti where sootveti.voprosid=99",
                  {"~"}},
        QueryCase{"correlatedScalarSubquery",
                  "select  polsovateli.family, polsovateli.name, polsovateli.otche,  (select count(voprosi.voprosid)  "
                  "from voprosi  "
                  "where voprosi.pometka=True and voprosi.scenarioid=oprosi.scenarioid)  as vopros , oprosi.ncomputer, "
                  "oprosi.oprosid "
                  "from  polsovateli  , oprosi  where oprosi.prerivan=0 and "
                  "polsovateli.polsovatelid=oprosi.polsovatelid order by polsovateli.family",
                  {"Аксёнов|||2|K2|5", "ёжиков|Олег||1|K3|6"}},
        QueryCase{"unionAllKeepsOrder",
                  "select count(*) from otveti where otveti.itog=1 and otveti.oprosid=7 union all select count(*) from "
                  "otveti where otveti.oprosid=7",
                  {"1", "2"}},
        QueryCase{"unionAllOtherWayRound",
                  "select count(*) from otveti where otveti.oprosid=7 union all select count(*) from otveti where "
                  "otveti.itog=1 and otveti.oprosid=7",
                  {"2", "1"}},
        QueryCase{"unionOrderedByFirstNames",
                  "select groupi.groupname from groupi union all select polsovateli.family from polsovateli where "
                  "polsovateli.groupid=2 "
                  "order by groupname desc",
                  {"Б-2", "Аксёнов", "а-1"}},
        QueryCase{"unionOfRowsKeepsEachPartInKeyOrder",
                  "select groupi.groupname from groupi union all select disciplini.disciplina from disciplini where "
                  "disciplini.disciplinaid>3",
                  {"Б-2", "а-1", "Ежи", "Жуки"}},
        QueryCase{"inListWithBlanks",
                  "select oprosi.oprosid from oprosi   where oprosi.oprosid in (7 , 6 ) order by oprosi.oprosid",
                  {"6", "7"}},
        QueryCase{"longOrChain",
                  "select oprosi.oprosid from oprosi where oprosi.oprosid=5 or oprosi.oprosid=7 or oprosi.oprosid=6",
                  {"5", "6", "7"}},
        QueryCase{
            "dateValueOfRegionalText",
            "select oprosi.oprosid from oprosi where 1=1 and (datevalue(oprosi.datebegin)=datevalue('05.06.2001') or "
            "datevalue(oprosi.datebegin)=datevalue('06.06.2001'))",
            {"5", "6", "7"}},
        QueryCase{"timeValueOfRegionalText",
                  "select oprosi.oprosid from oprosi where (timevalue(oprosi.timebegin)=timevalue('9:00:00'))",
                  {"5"}},
        QueryCase{"dateColumnComparedWithRegionalText",
                  "select scenarii.scenarioid from scenarii where scenarii.datesozd='12.12.1997'",
                  {"2"}},
        QueryCase{"dateColumnComparedWithMonthDayYear",
                  "select prava_scen.groupid from prava_scen where prava_scen.date1='02/23/97 0:00:00'",
                  {"1"}},
        QueryCase{
            "dateBetween",
            "select scenarii.scenarioid from scenarii where scenarii.datesozd between '01.01.2000' and '31.12.2001'",
            {"1"}},
        QueryCase{
            "dateGreaterThan", "select scenarii.scenarioid from scenarii where scenarii.datesozd > '1/1/2000'", {"1"}},
        QueryCase{"dateNotEqual", "select scenarii.scenarioid from scenarii where scenarii.datesozd<>'5.6.01'", {"2"}},
        QueryCase{"dateAtMostAtLeast",
                  "select oprosi.oprosid from oprosi where oprosi.datebegin<='05.06.2001' and "
                  "oprosi.timebegin>='10:15' and oprosi.timebegin<'11:00:00'",
                  {"7"}},
        QueryCase{"dateLiteralOnTheLeft",
                  "select scenarii.scenarioid from scenarii where '12/12/1997 0:00:00' = scenarii.datesozd",
                  {"2"}},
        QueryCase{"dateInList",
                  "select oprosi.oprosid from oprosi where oprosi.datebegin in ('06.06.2001', '1/1/1999')",
                  {"5"}},
        QueryCase{"hashDateLiteral",
                  "select scenarii.scenarioid from scenarii where scenarii.datesozd = #12/12/1997#",
                  {"2"}},
        QueryCase{"selectStar", "select * from sootveti where sootveti.voprosid=3", {"20|справа|3|1", "21|ещё|3|2"}},
        QueryCase{"tableStar",
                  "select alotveti.* from alotveti where alotveti.voprosid=1 order by alotveti.alotvetid",
                  {"10|ответ а|1|1", "11|ответ б|1|2"}},
        QueryCase{"keyRowsOfThreeTables",
                  "select vopr_alotveti.alotvetid, alotveti.alnum, vopr_alotveti.sootvetid, sootveti.sonum from "
                  "vopr_alotveti, alotveti, sootveti "
                  "where alotveti.alotvetid=vopr_alotveti.alotvetid and sootveti.sootvetid=vopr_alotveti.sootvetid and "
                  "vopr_alotveti.voprosid=3 "
                  "and vopr_alotveti.pravilnost=True order by alotveti.alnum",
                  {"12|1|21|2"}},
        QueryCase{
            "joinWithoutOrderInKeyOrder",
            "select  vopr_alotveti.pravilnost, alotveti.alotvetid, alotveti.alotvet from alotveti  , vopr_alotveti   "
            "where vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=1",
            {"0|10|ответ а", "1|11|ответ б"}},
        QueryCase{
            "selectDistinctOfJoin",
            "select distinct sootveti.sootvetid, sootveti.sootvet, sootveti.sonum  from sootveti  , vopr_alotveti   "
            "where vopr_alotveti.sootvetid=sootveti.sootvetid and vopr_alotveti.voprosid=1 order by sootveti.sonum",
            {"20|справа|1"}},
        QueryCase{"bareColumnsOfOneTable",
                  "select scenarioid,scenario ,disciplinaid from scenarii  where scenarii.scenarioid=2",
                  {"2|тест два|1"}},
        QueryCase{"textWithApostropheAndSpecials",
                  "select count(*) from disciplini where disciplini.disciplina='a''b\"c&d#e*f%g'",
                  {"0"}},
        QueryCase{"isNull",
                  "select oprosi.oprosid from oprosi where oprosi.timeend is null and oprosi.prerivan=0",
                  {"5", "6"}},
        QueryCase{"isNotNull",
                  "select otveti.oprosid from otveti where not otveti.al1 is null and otveti.itog is not null",
                  {"7", "7", "5"}},
        QueryCase{"likeWithStar",
                  "select disciplini.disciplinaid from disciplini where disciplini.disciplina like 'е*'",
                  {"4"}},
        QueryCase{"likeWithQuestionMark",
                  "select disciplini.disciplinaid from disciplini where disciplini.disciplina like '?ук?'",
                  {"5"}},
        QueryCase{"notLike",
                  "select disciplini.disciplinaid from disciplini where disciplini.disciplina not like '*и*'",
                  {"2"}},
        QueryCase{"ampersandJoinsText",
                  "select polsovateli.family & ' ' & polsovateli.name as fio from polsovateli where "
                  "polsovateli.polsovatelid=1",
                  {"Яковлев Иван"}},
        QueryCase{"divisionIsFloatingPoint", "select 7/2 as half", {"3.5"}},
        QueryCase{"precedenceKept", "select 2+3*4 as a, (2+3)*4 as b, 10-2-3 as c, 2 & 3+4 as d", {"14|20|5|27"}},
        QueryCase{"doubleNegation", "select 5 - -3 as a, - -3 as b, -(-3) as c", {"8|3|3"}},
        QueryCase{"aliasInOrderBy",
                  "select voprosi.numvopr as n from voprosi where voprosi.scenarioid=1 order by n desc",
                  {"3", "2", "1"}},
        QueryCase{"existsSubquery",
                  "select groupi.groupname from groupi where exists (select * from polsovateli where "
                  "polsovateli.groupid=groupi.groupid and polsovateli.name='')",
                  {"а-1"}},
        QueryCase{"inSubquery",
                  "select scenarii.scenarioid from scenarii where scenarii.scenarioid in (select voprosi.scenarioid "
                  "from voprosi where voprosi.tipotvet=4)",
                  {"1"}},
        QueryCase{"innerJoin",
                  "select polsovateli.family, groupi.groupname from polsovateli inner join groupi on "
                  "polsovateli.groupid=groupi.groupid where groupi.groupid=1",
                  {"Яковлев|Б-2", "ёжиков|Б-2"}},
        QueryCase{"nestedJoins",
                  "select polsovateli.family, oprosi.oprosid from (polsovateli inner join groupi on "
                  "polsovateli.groupid=groupi.groupid) "
                  "inner join oprosi on oprosi.polsovatelid=polsovateli.polsovatelid where groupi.groupname='б-2' "
                  "order by oprosi.oprosid",
                  {"ёжиков|6", "Яковлев|7"}},
        QueryCase{"leftJoinKeepsUnmatched",
                  "select groupi.groupname, polsovateli.family from groupi left join polsovateli on "
                  "polsovateli.groupid=groupi.groupid "
                  "and polsovateli.name='Олег'",
                  {"Б-2|ёжиков", "а-1|~"}},
        QueryCase{"tableAlias",
                  "select p.family from polsovateli as p, groupi g where p.groupid=g.groupid and g.groupname='А-1'",
                  {"Аксёнов"}},
        QueryCase{"topN", "select top 2 voprosi.voprosid from voprosi order by voprosi.voprosid desc", {"4", "3"}},
        QueryCase{"groupByOrdersGroups",
                  "select otveti.oprosid, count(*) as n from otveti group by otveti.oprosid",
                  {"5|1", "7|2"}},
        QueryCase{"textPlusText",
                  "select disciplini.disciplina + '!' as x from disciplini where disciplini.disciplinaid=5",
                  {"Жуки!"}},
        QueryCase{
            "semicolonAtEnd", "select disciplini.disciplinaid from disciplini where disciplini.disciplinaid=2;", {"2"}},
        QueryCase{
            "bracketedNames", "select [disciplini].[disciplina] from [disciplini] where [disciplinaid]=5", {"Жуки"}},
        QueryCase{"doubleQuotedText", "select count(*) from disciplini where disciplini.disciplina=\"жуки\"", {"1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Statements that write: the rows they leave ----

struct WriteCase {
    // Used as the test's name, under the same rule as in QueryCase: unique in its table, and
    // letters, digits and underscores alone.
    const char* name;
    const char* jet;
    const char* check;                 // a plain SQLite query of the result
    std::vector<const char*> expected; // its rows
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the database from JetSql and the case from the parameter interface, like JetQuery. As
// SetUp() runs for each case, a delete in one does not affect the rows another starts from.
class JetWrite : public JetSql, public ::testing::WithParamInterface<WriteCase>
{
};

// Runs the Jet text and then looks at the table with a query that does not pass through the
// translator. A mistake made the same way in writing and in reading could not hide itself.
TEST_P(JetWrite, leavesTheRowsJetLeft)
{
    const WriteCase& c = GetParam();
    exec(QString::fromUtf8(c.jet));
    QStringList expected;
    for (const char* r : c.expected)
        expected << QString::fromUtf8(r);
    // GoogleTest evaluates the streamed message on failure alone, so the second translation costs
    // nothing in a passing test, and it does not run the statement again.
    EXPECT_EQ(rows(QString::fromUtf8(c.check)), expected) << tr(QString::fromUtf8(c.jet)).sql.toStdString();
}

// New keys follow from the rows of SetUp(): disciplini has five, so an insert gets 6. Values are
// brought to the column's stored form: -1 or True becomes 1, '0:30:00' becomes 1899-12-30
// 00:30:00, and the two-digit year in '12/12/97' becomes 1997. In deleteTableStar, the list (1, 5)
// matches the answers (7, 1) and (5, 1), which leaves 7|2. In insertSelect, the two disciplines
// with keys above 3 become groups 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Texts, JetWrite,
    ::testing::Values(
        WriteCase{"insertTextLiteral",
                  "insert into disciplini(disciplina) values ( 'Новая ''кавычка''')",
                  "SELECT disciplina FROM disciplini WHERE disciplinaid = 6",
                  {"Новая 'кавычка'"}},
        WriteCase{"insertLineBreaksAndSpecials",
                  "insert into disciplini(disciplina) values ( 'a\r\nb\"&#*%')",
                  "SELECT disciplina = 'a' || char(13, 10) || 'b\"&#*%' FROM disciplini WHERE disciplinaid = 6",
                  {"1"}},
        WriteCase{"insertNegativeNumbers",
                  "insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, indik, limvopr, "
                  "limscen, criteria3, criteria4, "
                  "criteria5, criteriazachet, tipcon, porvoprosov, tipnum, numproc, numvop, disciplinaid, prevent2) "
                  "values ( 'Т', 'А', '', '05.06.2001', "
                  "'0:30:00', True, False, True, False, -5, 60, -70, 50, 0, 1, 0, 100, 20, 1, False)",
                  "SELECT scenario, datesozd, timescen, naprav, indik, limvopr, limscen, criteria3, criteria5, "
                  "prevent2 FROM scenarii WHERE scenarioid = 3",
                  {"Т|2001-06-05 00:00:00|1899-12-30 00:30:00|1|0|1|0|-5|-70|0"}},
        WriteCase{"updateWithDateAndTime",
                  "update scenarii set scenario='Тест один', scenauthor='', scencomment='', criteria3=1, criteria4=2, "
                  "criteria5=3, criteriazachet=4, "
                  "datesozd='23.02.1997', timescen='1:15', naprav=False, indik=True, limvopr=False, limscen=True, "
                  "tipcon=2, porvoprosov=1, tipnum=1, "
                  "numproc=50, numvop=10, prevent2=True where scenarii.scenarioid=1",
                  "SELECT datesozd, timescen, naprav, indik, prevent2, tipcon FROM scenarii WHERE scenarioid = 1",
                  {"1997-02-23 00:00:00|1899-12-30 01:15:00|0|1|1|2"}},
        WriteCase{"insertAccessRowClosed",
                  "insert into prava_scen ( groupid, scenarioid, date1, date2) values (1 ,2, '12/12/97 0:00:00', "
                  "'12/12/97 0:00:00' )",
                  "SELECT date1, date2 FROM prava_scen WHERE groupid = 1 AND scenarioid = 2",
                  {"1997-12-12 00:00:00|1997-12-12 00:00:00"}},
        WriteCase{"updateAccessRowOpen",
                  "update prava_scen set date1='02/23/97 0:00:00' ,date2='12/12/2015 0:00:00' where scenarioid=1 and "
                  "groupid=2",
                  "SELECT date1, date2 FROM prava_scen WHERE groupid = 2",
                  {"1997-02-23 00:00:00|2015-12-12 00:00:00"}},
        WriteCase{"updateAccessRowRegional",
                  "update prava_scen set date1='05.06.2001 8:30:00', date2='06.06.2001 17:00:00' where scenarioid=1 "
                  "and groupid=2",
                  "SELECT date1, date2 FROM prava_scen WHERE groupid = 2",
                  {"2001-06-05 08:30:00|2001-06-06 17:00:00"}},
        WriteCase{"insertQuestionWithTime",
                  "insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) values "
                  "('Q' , 1 , 5 , 2 ,1, 1, '00:01:00')",
                  "SELECT timevopr, pometka, heightvopr FROM voprosi WHERE voprosid = 5",
                  {"1899-12-30 00:01:00|1|1"}},
        WriteCase{"booleanWrittenAsMinusOneStoredAsOne",
                  "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) values(1 , "
                  "10 ,20 , 1 , -1 ,0)",
                  "SELECT pravilnost FROM vopr_alotveti WHERE vopr_alotvetid = 4",
                  {"1"}},
        WriteCase{"keyRowInsertWithOddBlanks",
                  "insert into vopr_alotveti(voprosid, alotvetid, sootvetid , pravilnost, blok, pornomer) values(3 , "
                  "12 ,21 , 1 , 1 ,2)",
                  "SELECT voprosid, alotvetid, sootvetid, pravilnost, blok, pornomer FROM vopr_alotveti WHERE "
                  "vopr_alotvetid = 4",
                  {"3|12|21|1|1|2"}},
        WriteCase{"deleteTwoBlanks",
                  "delete  from disciplini where disciplini.disciplinaid=2",
                  "SELECT count(*) FROM disciplini",
                  {"4"}},
        WriteCase{"deleteTableStar",
                  "delete otveti.*  from otveti  where otveti.voprosid in (1 , 5 )",
                  "SELECT oprosid, voprosid FROM otveti",
                  {"7|2"}},
        WriteCase{"deleteOrChain",
                  "delete from oprosi where oprosi.oprosid=7 or oprosi.oprosid=5",
                  "SELECT oprosid FROM oprosi",
                  {"6"}},
        WriteCase{"updateTextCaseInsensitiveWhere",
                  "update groupi set groupname='В-3' where groupi.groupname='б-2'",
                  "SELECT groupname FROM groupi ORDER BY groupid",
                  {"В-3", "а-1"}},
        WriteCase{
            "updateUserTexts",
            "update polsovateli set family='О''Нил', name='', otche='', parol='p' where polsovateli.polsovatelid=2",
            "SELECT family, name, parol FROM polsovateli WHERE polsovatelid = 2",
            {"О'Нил||p"}},
        WriteCase{"insertSelect",
                  "insert into groupi (groupname) select disciplini.disciplina from disciplini where "
                  "disciplini.disciplinaid>3",
                  "SELECT groupname FROM groupi WHERE groupid > 2 ORDER BY groupid",
                  {"Ежи", "Жуки"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What the translation tells the engine ----

TEST_F(JetSql, resultNamesAreBareAndTypesDeclared)
{
    // One select with each way a result column gets its name: a plain column loses its table,
    // count(*) has no name and gets Expr1000, and an alias is taken as written.
    const auto t =
        tr(QStringLiteral("select prertext.text, oprosi.datebegin, count(*), oprosi.procent as p, "
                          "min(oprosi.oprosid) as m from oprosi, prertext where prertext.prerivan=oprosi.prerivan"));
    EXPECT_EQ(t.kind, Kind::Select);
    EXPECT_EQ(t.resultNames, list({"text", "datebegin", "Expr1000", "p", "m"}));
    ASSERT_EQ(t.resultTypes.size(), 5u);
    EXPECT_EQ(t.resultTypes[0], T);
    EXPECT_EQ(t.resultTypes[1], D);
    // A count has no source column to take a type from and is reported as Long. Further down,
    // min() takes over the type of the column inside it.
    EXPECT_EQ(t.resultTypes[2], L);
    EXPECT_EQ(t.resultTypes[3], F);
    EXPECT_EQ(t.resultTypes[4], L);
    // Tables are listed in the order of the from clause. prertext comes first in the select list,
    // yet second here.
    EXPECT_EQ(t.tables, list({"oprosi", "prertext"}));
}

TEST_F(JetSql, starExpandsInTableOrder)
{
    const auto t = tr(QStringLiteral("select * from prava_scen"));
    // The order is that of TestSchema::columns(). Names and types run in parallel, so index 2 is
    // date1 in both lists.
    EXPECT_EQ(t.resultNames, list({"groupid", "scenarioid", "date1", "date2"}));
    EXPECT_EQ(t.resultTypes[2], D);
}

TEST_F(JetSql, sameNameTwiceIsQualified)
{
    const auto t = tr(QStringLiteral("select vopr_alotveti.alotvetid, alotveti.alotvetid from vopr_alotveti, alotveti "
                                     "where alotveti.alotvetid=vopr_alotveti.alotvetid"));
    // When two result columns would share a name, both are qualified, not just the second. A
    // reader can then fetch either one by name without depending on its position.
    EXPECT_EQ(t.resultNames, list({"vopr_alotveti.alotvetid", "alotveti.alotvetid"}));
}

TEST_F(JetSql, kindsAndTables)
{
    EXPECT_EQ(tr(QStringLiteral("insert into groupi(groupname) values ('x')")).kind, Kind::Insert);
    EXPECT_EQ(tr(QStringLiteral("update groupi set groupname='x'")).kind, Kind::Update);
    const auto d = tr(QStringLiteral("delete otveti.*  from otveti  where otveti.voprosid in (1 , 2 )"));
    EXPECT_EQ(d.kind, Kind::Delete);
    // The statement names otveti twice, after delete and after from, but the table is listed once.
    EXPECT_EQ(d.tables, list({"otveti"}));
    const auto u = tr(QStringLiteral("select count(*) from otveti union all select count(*) from oprosi"));
    // The tables of all parts of a union are gathered, in the order of the parts.
    EXPECT_EQ(u.tables, list({"otveti", "oprosi"}));
}

struct KeyOrderCase {
    const char* name;
    const char* jet;
    bool keyOrderOnly; // the only ordering is the key order of one table
};

// Needs the database as well as the translation, because the test also runs the texts it cuts out
// of the translated SQL.
class JetKeyOrder : public JetSql, public ::testing::WithParamInterface<KeyOrderCase>
{
};

// Checks the mark that lets a reader remove the added ORDER BY: it must be -1 where another
// ordering or grouping is at work, and otherwise be the exact position at which the clause can be
// cut.
TEST_P(JetKeyOrder, isMarkedWhereItIsTheOnlyOrdering)
{
    const KeyOrderCase& c = GetParam();
    const auto t = tr(QString::fromUtf8(c.jet));
    if (!c.keyOrderOnly) {
        EXPECT_EQ(t.keyOrderAt, -1) << t.sql.toStdString();
        return;
    }
    // Must stop the test when there is no mark: left() with a negative count returns the whole
    // text, and the checks below would then compare and run the wrong thing.
    ASSERT_GE(t.keyOrderAt, 0) << t.sql.toStdString();
    // The text is the same with or without the mark; the mark says where its ORDER BY begins.
    EXPECT_EQ(t.sql, t.sql.left(t.keyOrderAt) + QStringLiteral(" ORDER BY ") + t.keyOrderColumn);
    // The statement without it runs (rows() fails the test when it does not prepare), and so does
    // the statement with the key in front that a reader makes of it.
    rows(t.sql.left(t.keyOrderAt));
    const qsizetype select = QStringLiteral("SELECT ").size();
    // The next line inserts the key straight after these seven characters, so it is valid only if
    // the SQL begins exactly like this. With any other beginning the text would be cut inside a
    // word.
    ASSERT_TRUE(t.sql.startsWith(QStringLiteral("SELECT "))) << t.sql.toStdString();
    // Puts the key column in front of the selected ones and drops the ORDER BY. If keyOrderAt is
    // 40, the middle part starts at 7 and is 40 - 7 = 33 characters long, so SELECT a FROM t ORDER
    // BY k turns into SELECT k, a FROM t.
    rows(t.sql.left(select) + t.keyOrderColumn + QStringLiteral(", ") + t.sql.mid(select, t.keyOrderAt - select));
}

// The marked cases read one table, with or without a where clause. The others must stay unmarked,
// because the order is asked for, or rows are limited, merged, counted, joined or combined. With
// top 1, for example, removing the order could change which row is returned and not just where it
// stands; with distinct, an extra key column would make equal rows differ.
INSTANTIATE_TEST_SUITE_P(
    Statements, JetKeyOrder,
    ::testing::Values(
        KeyOrderCase{"wholeTable", "select * from otveti", true},
        KeyOrderCase{"whereOnAnIndexedColumn", "select * from otveti where oprosid in (1, 2)", true},
        KeyOrderCase{"someColumns", "select otveti.voprosid, otveti.itog from otveti where otveti.oprosid=3", true},
        KeyOrderCase{"orderAskedFor", "select * from otveti order by voprosid", false},
        KeyOrderCase{"top", "select top 1 * from otveti", false},
        KeyOrderCase{"distinct", "select distinct voprosid from otveti", false},
        KeyOrderCase{"aggregate", "select count(*) from otveti", false},
        KeyOrderCase{"grouped", "select oprosid, count(*) from otveti group by oprosid", false},
        KeyOrderCase{"twoTables", "select * from oprosi, otveti where oprosi.oprosid=otveti.oprosid", false},
        KeyOrderCase{"union", "select oprosid from otveti union select oprosid from oprosi", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JetSql, identityAsksForTheLastRowid)
{
    // The texts differ in letter case, blanks and the closing semicolon, and all must be
    // recognised as the same request.
    for (const char* text : {"select @@identity", "SELECT @@IDENTITY;", "select  @@Identity  "}) {
        const auto t = tr(QString::fromLatin1(text));
        EXPECT_EQ(t.kind, Kind::Identity) << text;
        EXPECT_EQ(t.resultNames, list({"Expr1000"}));
        // The row is inserted after the translation and before it runs, so the SQL has to ask for
        // the key when it is executed; a number fixed during translation would be too old. The
        // three rounds create groups 3, 4 and 5.
        raw("INSERT INTO groupi (groupname) VALUES ('идентичность')");
        // SQLite keeps the last row id per connection, so the expected value and the translated
        // query must both use db.
        EXPECT_EQ(rows(t.sql), QStringList{QString::number(sqlite3_last_insert_rowid(db))}) << text;
    }
    // An alias replaces the default name Expr1000, as it does for any other expression.
    EXPECT_EQ(tr(QStringLiteral("select @@identity as newid")).resultNames, list({"newid"}));
}

TEST_F(JetSql, thousandsOfOrsOnOneColumnRunAsOneList)
{
    // The result list deletes every selected attempt with one text; SQLite alone would refuse
    // an expression that deep.
    QString text = QStringLiteral("delete from oprosi where oprosi.oprosid=1");
    // Builds 3000 comparisons joined by or. As a tree, each or adds a level, and SQLite's default
    // limit on expression depth is 1000. The ids that really exist are 5, 6 and 7, so the table
    // must be empty afterwards.
    for (int id = 2; id <= 3000; ++id)
        text += QStringLiteral(" or oprosi.oprosid=") + QString::number(id);
    exec(text);
    EXPECT_EQ(rows(QStringLiteral("SELECT oprosid FROM oprosi")), QStringList());
    // Mixed chains keep their meaning.
    EXPECT_EQ(run(QStringLiteral("select disciplini.disciplinaid from disciplini where disciplini.disciplina='жуки' or "
                                 "disciplini.disciplina='ФИЗИКА' or disciplini.disciplinaid=2")),
              list({"1", "2", "5"}));
    // and binds more tightly than or, so this means id 1, or id 3 with the name 'x'. Discipline 3
    // has another name, which leaves 1. Had the two id tests been merged into one list with and
    // applied to the whole, no row would match.
    EXPECT_EQ(run(QStringLiteral("select disciplini.disciplinaid from disciplini where disciplini.disciplinaid=1 or "
                                 "disciplini.disciplinaid=3 and disciplini.disciplina='x'")),
              list({"1"}));
}

TEST_F(JetSql, deepNestingIsRefusedNotCrashed)
{
    // 5000 parentheses around a single number: correct grammar, but a parser that calls itself for
    // each level needs stack for all of them. The refusal must come as an error the caller can
    // catch.
    const QString deep =
        QStringLiteral("select ") + QString(5000, u'(') + u'1' + QString(5000, u')') + QStringLiteral(" as x");
    try {
        tr(deep);
        ADD_FAILURE() << "translated";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::err::syntaxError);
        // The number is the one used for every syntax error, so the description is checked too:
        // the word in it means nesting and shows that the depth was refused and not something else
        // in the text.
        EXPECT_TRUE(e.description().contains(QStringLiteral("вложенность"))) << e.description().toStdString();
    }
    // The other side of the limit: 50 levels must still translate and run, so the limit cannot be
    // lowered below what this text needs.
    const QString fine =
        QStringLiteral("select ") + QString(50, u'(') + u'1' + QString(50, u')') + QStringLiteral(" as x");
    EXPECT_EQ(rows(tr(fine).sql), list({"1"}));
}

TEST_F(JetSql, literalsNeverLeakIntoTheText)
{
    // Whatever a text literal holds stays a text literal: no comment, no second statement.
    const QString nasty = QStringLiteral("x'); delete from groupi; --");
    // Doubling the apostrophe is how a Jet literal holds one. The text then begins x'' and stays a
    // single literal up to its real end; the translator has to undo the doubling and quote it
    // again for SQLite.
    QString quoted = nasty;
    quoted.replace(u'\'', QStringLiteral("''"));
    // exec() ends in sqlite3_exec(), which would carry out the delete if it came loose from the
    // literal.
    exec(QStringLiteral("insert into groupi(groupname) values ('") + quoted + QStringLiteral("')"));
    // The new group has key 3, since SetUp() makes two. The stored value must equal the original,
    // with one apostrophe, not the doubled form.
    EXPECT_EQ(rows(QStringLiteral("SELECT groupname FROM groupi WHERE groupid = 3")), QStringList{nasty});
    // Two rows from SetUp() and the new one. A count of 0 would mean that the delete inside the
    // literal had run.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM groupi")), QStringList{QStringLiteral("3")});
}

// ---- Refusals ----

struct RefusalCase {
    const char* name;
    const char* jet;
    // The error number is part of what callers see, so each case fixes the exact one. Changing a
    // number in the translator changes the behaviour of code that tells errors apart by it.
    int number;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class JetRefusal : public JetSql, public ::testing::WithParamInterface<RefusalCase>
{
};

// Just translates: a refusal has to come before any SQL reaches the database. An exception of
// another type is not caught here and fails the test through GoogleTest.
TEST_P(JetRefusal, raisesAnEngineError)
{
    const RefusalCase& c = GetParam();
    try {
        const auto t = tr(QString::fromUtf8(c.jet));
        // Reached when nothing was thrown; the SQL in the message shows how the text was
        // understood.
        ADD_FAILURE() << "translated to: " << t.sql.toStdString();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
        EXPECT_FALSE(e.description().isEmpty());
    }
}

// The date cases separate two errors: a word written into a date column is errConversion, while
// the same word compared with one is errTypeMismatch. '31.02.2000' has the form of a date but
// names no real day, so it is refused too. A union takes its names from the first part, which is
// why ordering by family, a name from the second, fails. insertTooFewValues names four columns and
// gives three values. groupid is ambiguous because both groupi and polsovateli have it.
INSTANTIATE_TEST_SUITE_P(
    Texts, JetRefusal,
    ::testing::Values(
        RefusalCase{"empty", "", db::err::syntaxError},
        RefusalCase{"ddl", "create table x (a integer)", db::err::syntaxError},
        RefusalCase{"unterminatedText", "select * from groupi where groupname='abc", db::err::syntaxError},
        RefusalCase{"trailingGarbage", "select * from groupi groupi2 groupi3", db::err::syntaxError},
        RefusalCase{"secondStatement", "select * from groupi; delete from groupi", db::err::syntaxError},
        RefusalCase{"unknownFunction", "select ucase(groupi.groupname) from groupi", db::err::syntaxError},
        RefusalCase{"aliasWithoutAs", "select groupi.groupname g from groupi", db::err::syntaxError},
        RefusalCase{"orderByOrdinal", "select groupi.groupname from groupi order by 1", db::err::syntaxError},
        RefusalCase{"integerDivision", "select 7 \\ 2 as a", db::err::syntaxError},
        RefusalCase{"parameterMark", "select * from groupi where groupid=?", db::err::syntaxError},
        RefusalCase{"bangSeparator", "select groupi!groupname from groupi", db::err::syntaxError},
        RefusalCase{"distinctRow", "select distinctrow groupi.groupname from groupi", db::err::syntaxError},
        RefusalCase{"subqueryInFrom", "select * from (select * from groupi)", db::err::syntaxError},
        RefusalCase{
            "orderInsideUnion",
            "select groupi.groupid from groupi order by groupi.groupid union all select groupi.groupid from groupi",
            db::err::syntaxError},
        RefusalCase{"unionOfDifferentWidths",
                    "select groupi.groupid from groupi union all select groupi.groupid, groupi.groupname from groupi",
                    db::err::syntaxError},
        RefusalCase{"unionOrderedByOtherName",
                    "select groupi.groupname from groupi union all select polsovateli.family from polsovateli "
                    "order by family",
                    db::err::syntaxError},
        RefusalCase{"identityElsewhere", "select @@identity + 1", db::err::syntaxError},
        RefusalCase{"unknownTable", "select * from nosuchtable", db::jetsql::errUnknownTable},
        RefusalCase{"unknownColumn", "select groupi.nosuch from groupi", db::jetsql::errUnknownField},
        RefusalCase{"unknownQualifier", "select voprosi.voprosid from groupi", db::jetsql::errUnknownField},
        RefusalCase{"unknownBareColumn", "select nosuch from groupi", db::jetsql::errUnknownField},
        RefusalCase{"ambiguousBareColumn", "select groupid from groupi, polsovateli", db::jetsql::errAmbiguousField},
        RefusalCase{"insertUnknownColumn", "insert into groupi(nosuch) values (1)", db::jetsql::errUnknownField},
        RefusalCase{"insertTooManyValues", "insert into groupi(groupname) values ('a', 'b')",
                    db::jetsql::errValueCount},
        RefusalCase{"insertTooFewValues",
                    "insert into prava_scen ( groupid, scenarioid, date1, date2) values (1 ,2, '12/12/97' )",
                    db::jetsql::errValueCount},
        RefusalCase{"dateTextThatIsNoDate", "update prava_scen set date1='31.02.2000 0:00:00' where groupid=1",
                    db::jetsql::errConversion},
        RefusalCase{"insertWordIntoDate",
                    "insert into prava_scen ( groupid, scenarioid, date1, date2) values (1 ,2, 'вчера', '' )",
                    db::jetsql::errConversion},
        RefusalCase{"dateComparedWithWord", "select * from scenarii where scenarii.datesozd='вчера'",
                    db::jetsql::errTypeMismatch},
        RefusalCase{"dateValueOfWord", "select * from oprosi where datevalue(oprosi.datebegin)=datevalue('нет')",
                    db::jetsql::errTypeMismatch},
        RefusalCase{"textIntoNumber", "update scenarii set criteria3='много'", db::jetsql::errConversion},
        RefusalCase{"wordIntoBoolean", "update scenarii set naprav='да'", db::jetsql::errConversion},
        RefusalCase{"deleteOtherTableStar", "delete groupi.* from polsovateli", db::jetsql::errUnknownTable},
        RefusalCase{"updateTwoTables", "update groupi, polsovateli set groupname='x'", db::err::syntaxError},
        RefusalCase{"aggregateInWhere", "select * from groupi where count(*)>1", db::err::syntaxError}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Functions, aggregates and the collation on their own ----

TEST_F(JetSql, collationOrdersTheRussianAlphabet)
{
    // This table is not in tables(), so the translator would refuse it; the test uses plain SQLite
    // text with raw() and rows().
    raw("CREATE TABLE w (t TEXT)");
    raw("INSERT INTO w VALUES ('ж'), ('Ё'), ('е'), ('Я'), ('а'), ('Б'), ('z'), ('A'), ('ёж'), ('Ель'), ('1')");
    // Digits come first, then Latin, then Cyrillic letters, with capitals and small letters mixed.
    // Е and Ё are separate: "Ель" follows "е" but still precedes "Ё", because the first letter
    // decides before length does.
    EXPECT_EQ(rows(QStringLiteral("SELECT t FROM w ORDER BY t COLLATE JETRU, rowid")),
              list({"1", "A", "z", "а", "Б", "е", "Ель", "Ё", "ёж", "ж", "Я"}));
    // A COLLATE written after the right operand governs the whole comparison in SQLite. The four
    // answers: case is ignored for Cyrillic, Ё is not equal to Е, case is ignored for Latin, and a
    // text sorts before a longer one that begins with it.
    EXPECT_EQ(rows(QStringLiteral("SELECT 'ЁЖИК' = 'ёжик' COLLATE JETRU, 'Ёж' = 'Еж' COLLATE JETRU, "
                                  "'Abc' = 'aBC' COLLATE JETRU, 'аб' < 'абв' COLLATE JETRU")),
              list({"1|0|1|1"}));
}

struct CollationPair {
    const char* a;
    const char* b;
    int order; // -1: a sorts first, 0: equal, 1: b sorts first
};

void PrintTo(const CollationPair& c, std::ostream* os)
{
    *os << c.a << " vs " << c.b;
}

// Calls the comparison directly, so it needs no database and derives from TestWithParam alone.
class JetCollation : public ::testing::TestWithParam<CollationPair>
{
};

TEST_P(JetCollation, ordersThePairBothWays)
{
    const CollationPair& c = GetParam();
    // The comparison promises a sign, not a size. This reduces any result to -1, 0 or 1: for 5 it
    // is 1 - 0, for -5 it is 0 - 1.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Lengths are in bytes, as SQLite passes them to a collation: "Ё" counts as 2. Some pairs end
    // in the middle of a character, so the comparison must keep to these lengths and not rely on
    // whole letters.
    const int an = static_cast<int>(strlen(c.a));
    const int bn = static_cast<int>(strlen(c.b));
    EXPECT_EQ(sign(db::jetsql::text::compare(c.a, an, c.b, bn)), c.order);
    // The swapped call must give the opposite sign. Sorting and index lookups in SQLite assume
    // this, and a collation that breaks it can lose rows that are there. For equal texts both
    // results are 0.
    EXPECT_EQ(sign(db::jetsql::text::compare(c.b, bn, c.a, an)), -c.order);
}

// Texts that share a beginning and part inside a character's bytes, where byte order and the
// alphabet disagree (Ё is D0 81, before every other capital, and sorts after Е), and malformed bytes.
INSTANTIATE_TEST_SUITE_P(
    Pairs, JetCollation,
    ::testing::Values(CollationPair{"Группа 01", "Группа 02", -1}, CollationPair{"ГРУППА 01", "группа 01", 0},
                      CollationPair{"Группа", "Группа 1", -1}, CollationPair{"Иванов", "Иванова", -1},
                      CollationPair{"Иванов", "иванов", 0}, CollationPair{"ИвАнов", "иваНОВ", 0},
                      CollationPair{"Петров", "Петрова", -1}, CollationPair{"Ель", "Ёж", -1},
                      CollationPair{"Ёж", "Жук", -1}, CollationPair{"Е", "Ё", -1}, CollationPair{"ё", "Ё", 0},
                      CollationPair{"ее", "её", -1}, CollationPair{"её", "еж", -1}, CollationPair{"Ж", "Е", 1},
                      CollationPair{"ё", "ж", -1}, CollationPair{"я", "Ё", 1}, CollationPair{"Фёдоров", "Федоров", 1},
                      CollationPair{"Фёдоров", "Фёдорова", -1}, CollationPair{"Абв", "абг", -1},
                      CollationPair{"z", "а", -1}, CollationPair{"Z", "a", 1}, CollationPair{"a", "B", -1},
                      CollationPair{"", "", 0}, CollationPair{"", "а", -1}, CollationPair{"п", "р", -1},
                      CollationPair{"ю", "я", -1}, CollationPair{"ъ", "ы", -1}, CollationPair{"\xD0", "\xD0\x96", 1},
                      CollationPair{"\xD0\x96", "\xD0\x96\x96", -1}, CollationPair{"а\x96", "а\x95", 1}));

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

void PrintTo(const LikeCase& c, std::ostream* os)
{
    *os << c.text << " like " << c.pattern;
}

// Like JetCollation, this tests a plain function on texts and needs neither the schema nor a
// database.
class JetLike : public ::testing::TestWithParam<LikeCase>
{
};

TEST_P(JetLike, matchesAsJetDid)
{
    const LikeCase& c = GetParam();
    // The text comes first and the pattern second, each with its length in bytes; a ? in the
    // pattern nevertheless stands for one whole letter, which takes two bytes in Cyrillic.
    EXPECT_EQ(db::jetsql::text::like(c.text, static_cast<int>(strlen(c.text)), c.pattern,
                                     static_cast<int>(strlen(c.pattern))),
              c.matches)
        << c.text << " like " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, JetLike,
                         ::testing::Values(LikeCase{"Иванов", "ив*", true}, LikeCase{"Иванов", "*ОВ", true},
                                           LikeCase{"Иванов", "*ан*", true}, LikeCase{"Иванов", "?ванов", true},
                                           LikeCase{"Иванов", "???анов", false}, LikeCase{"Иванов", "Иван", false},
                                           LikeCase{"", "*", true}, LikeCase{"", "?", false},
                                           LikeCase{"a1", "a#", true}, LikeCase{"ab", "a#", false},
                                           LikeCase{"б", "[а-в]", true}, LikeCase{"г", "[а-в]", false},
                                           LikeCase{"г", "[!а-в]", true}, LikeCase{"ёж", "е*", false},
                                           LikeCase{"aXbXc", "a*b*c", true}, LikeCase{"abcbd", "*b?", true},
                                           LikeCase{"x*y", "x[*]y", true}, LikeCase{"x", "[x", false}));

TEST_F(JetSql, dateAndTimeValuesOfStoredAndRegionalTexts)
{
    // The translated SQL calls these functions, here called by name. The date function sets the
    // time to midnight, the time function sets the date to 1899-12-30, and both keep the stored
    // form. That makes two values comparable as texts: '7:05' becomes 1899-12-30 07:05:00. Null
    // stays Null.
    EXPECT_EQ(rows(QStringLiteral("SELECT jet_datevalue('2001-06-05 10:11:12'), jet_timevalue('2001-06-05 10:11:12'), "
                                  "jet_datevalue('05.06.2001 10:11'), jet_timevalue('7:05'), jet_datevalue(NULL)")),
              list({"2001-06-05 00:00:00|1899-12-30 10:11:12|2001-06-05 00:00:00|1899-12-30 07:05:00|~"}));
    sqlite3_stmt* s = nullptr;
    // Driven by hand because rows() would count the expected error as a test failure. Preparing
    // must succeed, as the function exists and its argument is not looked at yet.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT jet_datevalue('нет')", -1, &s, nullptr), SQLITE_OK);
    // The word is rejected when the function is called, so the error shows up at the first step
    // and not as a Null or a false comparison.
    EXPECT_EQ(sqlite3_step(s), SQLITE_ERROR);
    // Needed after a failed step too, or the database could not be closed. It repeats the step's
    // error code, which is not checked here for that reason.
    sqlite3_finalize(s);
}

TEST_F(JetSql, firstAndLastKeepNulls)
{
    // The column has no declared type, so SQLite converts nothing on insert: the values stay a
    // Null, an integer and a text.
    raw("CREATE TABLE k (v)");
    raw("INSERT INTO k VALUES (NULL), (2), ('три')");
    // The first row is Null and must be returned as such. A function that skipped Nulls, as min()
    // and max() do, would give 2 here.
    EXPECT_EQ(rows(QStringLiteral("SELECT jet_first(v), jet_last(v), typeof(jet_first(v)) FROM k")),
              list({"~|три|null"}));
}

// Uses TEST and not the fixture, because both conversions are plain functions that need no
// database.
TEST(JetSqlDates, storedFormBothWays)
{
    // One minute past midnight on Jet's day zero, the form in which a bare time of day is stored.
    // UTC keeps the local time zone and summer time from shifting the value on the way to text and
    // back.
    const QDateTime v(QDate(1899, 12, 30), QTime(0, 1), Qt::UTC);
    EXPECT_EQ(db::jetsql::storedDate(v), QStringLiteral("1899-12-30 00:01:00"));
    EXPECT_EQ(db::jetsql::parseStoredDate(QStringLiteral("1899-12-30 00:01:00")), v);
    // A text without a time part is accepted and read as midnight of that day.
    EXPECT_EQ(db::jetsql::parseStoredDate(QStringLiteral("2015-12-12")),
              QDateTime(QDate(2015, 12, 12), QTime(0, 0), Qt::UTC));
    // Each text misses the stored form in one way: nothing at all, hour 24, 30 February, the
    // regional order with dots, a T between date and time, and seconds of a single digit. Regional
    // spellings are accepted elsewhere, by the date functions, but not by this reader.
    for (const char* bad :
         {"", "2015-12-12 24:00:00", "2015-02-30 00:00:00", "12.12.2015", "2015-12-12T00:00:00", "2015-12-12 00:00:0"})
        EXPECT_FALSE(db::jetsql::parseStoredDate(QString::fromLatin1(bad)).has_value()) << bad;
    // An invalid date-time has no stored form and gives an empty text. parseStoredDate() rejects
    // the empty text in turn, so the two agree on what is not a date.
    EXPECT_TRUE(db::jetsql::storedDate(QDateTime()).isEmpty());
}

TEST_F(JetSql, translationIsQuick)
{
    // Measured here only to catch a translator that went quadratic; the 20 µs target is for an
    // optimised build and is measured by the benchmark.
    const QString text = QStringLiteral(
        "select groupi.groupname, polsovateli.family, polsovateli.name, polsovateli.otche, scenarii.scenario, "
        "oprosi.oprosid, "
        "oprosi.datebegin, oprosi.timebegin, oprosi.timeend, oprosi.nvopr, oprosi.npravil, oprosi.procent, "
        "oprosi.ocenka, "
        "oprosi.zachet, oprosi.scentipcon, prertext.text, scenarii.msgzagolovok1, scenarii.msgzagolovok2, "
        "scenarii.msgzagolovok3, "
        "scenarii.msgzagolovok4, scenarii.msgzagolovok5 from oprosi  , polsovateli  , groupi  ,  prertext  , "
        "disciplini , scenarii "
        " where disciplini.disciplinaid=scenarii.disciplinaid and oprosi.polsovatelid=polsovateli.polsovatelid and "
        "polsovateli.groupid=groupi.groupid and prertext.prerivan=oprosi.prerivan and "
        "scenarii.scenarioid=oprosi.scenarioid "
        "and (datevalue(oprosi.datebegin)=datevalue('05.06.2001') or "
        "datevalue(oprosi.datebegin)=datevalue('06.06.2001'))"
        " order by groupi.groupname ,polsovateli.family ,oprosi.datebegin desc, oprosi.timebegin");
    // The fastest of many rounds: a busy machine (sanitizers, tests in parallel) slows some rounds,
    // never all of them.
    constexpr int rounds = 200;
    // Starts at the largest value so that the first round always replaces it.
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Checks the result inside the timed part, so a translator that returned early with
        // nothing could not pass as a fast one. If it fails, the loop ends at once.
        ASSERT_FALSE(tr(text).sql.isEmpty());
        fastest = std::min(fastest, timer.nsecsElapsed());
    }
    // The bound is 2 ms, a hundred times the 20 µs target, which leaves room for a debug build
    // with sanitizers. At that speed 200 rounds take 0.4 seconds, so the test stays short even
    // close to the limit.
    EXPECT_LT(fastest, 2'000'000) << "ns per translation";
}

} // namespace
