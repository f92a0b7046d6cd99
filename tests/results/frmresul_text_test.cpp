/*
 * Checks the functions that turn database values into the cell texts of the result list and those
 * that put together its SQL texts. Most formatting rules are tables of cases: a struct holds the
 * input and the expected text, a parameterized fixture hands it to one test body, and the case's
 * name becomes the end of the test's name. The remaining tests call the functions directly for
 * dates, column widths, headers, deletion, ids and the list queries. Statements are compared as
 * text and not run, so blanks and the order of conditions count.
 */
#include "results/frmresul_text.h"
#include "results/querybuilder.h"

#include <gtest/gtest.h>

using namespace results;
using db::Value;

namespace
{

// Puts the time on the zero day, so the value carries a time of day without a calendar date. The
// case timesWithDays covers values that do have one.
Value timeOfDay(int h, int m, int s)
{
    return Value::date(Value::zeroDay(), QTime(h, m, s));
}

// The flags g, f and d go to orderClause in this order and switch on sorting by group name, by
// family and by date.
struct OrderCase {
    const char* name;
    bool g, f, d;
    QString clause;
};

class Order : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(Order, Clause)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(orderClause(c.g, c.f, c.d), c.clause);
}

// Three flags give 2 * 2 * 2 = 8 cases, all listed. The start time is the last key in each, and
// the date, when ticked, sorts descending. The comparison is exact to the blank: clauses with the
// group begin with one blank, those without it with two.
INSTANTIATE_TEST_SUITE_P(
    EveryTick, Order,
    ::testing::Values(
        OrderCase{"gfd", true, true, true,
                  " order by groupi.groupname ,polsovateli.family ,oprosi.datebegin desc, oprosi.timebegin"},
        OrderCase{"gf", true, true, false, " order by groupi.groupname ,polsovateli.family, oprosi.timebegin"},
        OrderCase{"gd", true, false, true, " order by groupi.groupname ,oprosi.datebegin desc, oprosi.timebegin"},
        OrderCase{"g", true, false, false, " order by groupi.groupname, oprosi.timebegin"},
        OrderCase{"fd", false, true, true, "  order by polsovateli.family  ,oprosi.datebegin desc, oprosi.timebegin"},
        OrderCase{"f", false, true, false, "  order by polsovateli.family, oprosi.timebegin"},
        OrderCase{"d", false, false, true, "  order by oprosi.datebegin desc, oprosi.timebegin"},
        OrderCase{"none", false, false, false, "  order by oprosi.timebegin"}),
    [](const auto& info) { return std::string(info.param.name); });

// A part of the name may be null, Value(), or an empty string, Value(""). Both have to give the
// same text, so the table has cases for each.
struct NameCase {
    const char* name;
    Value family, first, otche;
    QString text;
};

class ShortName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ShortName, Initials)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(shortName(c.family, c.first, c.otche), c.text);
}

// The blank after the family name belongs to the first name's initial. Without a first name the
// patronymic's initial therefore follows directly, as in "ФамилияО.", and with neither part the
// family name stands alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortName,
    ::testing::Values(NameCase{"full", Value("Фамилия"), Value("Имя"), Value("Отчество"), "Фамилия И.О."},
                      NameCase{"noPatronymic", Value("Фамилия"), Value("Имя"), Value(), "Фамилия И."},
                      NameCase{"emptyPatronymic", Value("Фамилия"), Value("Имя"), Value(""), "Фамилия И."},
                      NameCase{"noName", Value("Фамилия"), Value(), Value("Отчество"), "ФамилияО."},
                      NameCase{"neither", Value("Фамилия"), Value(), Value(), "Фамилия"},
                      NameCase{"emptyName", Value("Фамилия"), Value(""), Value("Отчество"), "ФамилияО."}),
    [](const auto& info) { return std::string(info.param.name); });

struct PercentCase {
    const char* name;
    Value procent;
    QString text;
};

class Percent : public ::testing::TestWithParam<PercentCase>
{
};

// A value exactly between two tenths goes to the even digit: 12.25 lies between 12.2 and 12.3 and
// gives "12,2", 12.75 gives "12,8". Both are exact in binary, so they are true halves and not
// rounding noise.
TEST_P(Percent, OneDecimalHalvesToEven)
{
    const PercentCase& c = GetParam();
    EXPECT_EQ(percentCell(c.procent), c.text);
}

// Other rules in the table: the decimal sign is a comma, a zero decimal is dropped (50.0 gives
// "50"), null gives an empty text, -0.04 rounds to "0" without a minus, and a very large value
// changes to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Cases, Percent,
    ::testing::Values(PercentCase{"whole", Value(50.0), "50"}, PercentCase{"roundsUp", Value(66.666), "66,7"},
                      PercentCase{"halfDownToEven", Value(12.25), "12,2"},
                      PercentCase{"halfUpToEven", Value(12.75), "12,8"}, PercentCase{"null", Value(), ""},
                      PercentCase{"zero", Value(0.0), "0"}, PercentCase{"hundred", Value(100.0), "100"},
                      PercentCase{"long", Value(qint32(75)), "75"}, PercentCase{"tenthOnly", Value(0.06), "0,1"},
                      PercentCase{"negative", Value(-0.5), "-0,5"}, PercentCase{"negativeWhole", Value(-20.0), "-20"},
                      PercentCase{"negativeToZero", Value(-0.04), "0"},
                      PercentCase{"huge", Value(1e12), "1000000000000"},
                      PercentCase{"beyondTheDigits", Value(1.5e300), "1,5E+300"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DurationCase {
    const char* name;
    Value begin, end;
    QString time, duration;
};

class Duration : public ::testing::TestWithParam<DurationCase>
{
};

// The start is also checked by itself, because timeCell needs no end: an attempt under way shows
// its start and an empty duration.
TEST_P(Duration, TimeAndDurationCells)
{
    const DurationCase& c = GetParam();
    EXPECT_EQ(timeCell(c.begin), c.time);
    EXPECT_EQ(durationCell(c.begin, c.end), c.duration);
}

// An end earlier than the start is taken as the next day: from 23:50:00 there are 10 minutes to
// midnight, and 20:05 more give "0:30:05". Equal times give "0:00:00" and not an empty cell. Hours
// have no leading zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Duration,
    ::testing::Values(DurationCase{"ordinary", timeOfDay(9, 5, 0), timeOfDay(9, 47, 30), "9:05:00", "0:42:30"},
                      DurationCase{"underWay", timeOfDay(10, 0, 0), Value(), "10:00:00", ""},
                      DurationCase{"noStart", Value(), timeOfDay(10, 0, 0), "", ""},
                      DurationCase{"pastMidnight", timeOfDay(23, 50, 0), timeOfDay(0, 20, 5), "23:50:00", "0:30:05"},
                      DurationCase{"zero", timeOfDay(12, 0, 0), timeOfDay(12, 0, 0), "12:00:00", "0:00:00"},
                      DurationCase{"hours", timeOfDay(8, 0, 0), timeOfDay(11, 2, 3), "8:00:00", "3:02:03"},
                      DurationCase{"timesWithDays", Value::date(QDate(2024, 3, 5), QTime(9, 0)),
                                   Value::date(QDate(2024, 3, 5), QTime(9, 30)), "9:00:00", "0:30:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A time of midnight is left out, so a value with a date alone shows no "00:00:00". Null gives an
// empty text.
TEST(DateCell, ShortDateAndTimeOnlyWhenNotMidnight)
{
    EXPECT_EQ(dateCell(Value::date(QDate(2024, 3, 5))), QStringLiteral("05.03.2024"));
    EXPECT_EQ(dateCell(Value::date(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("05.03.2024 14:07:09"));
    EXPECT_EQ(dateCell(Value()), QString());
}

TEST(Views, WidthsOfEveryView)
{
    using W = std::array<int, resulColumns>;
    // The parentheses around W{...} keep the preprocessor from splitting the list at its commas.
    // Large adds columns 8 to 10 to Small, and Big adds 6, 7 and 12 to Large; column 4, the
    // attempt's code, has width 0 in all three.
    EXPECT_EQ(viewWidths(ResulView::Small), (W{405, 1005, 1680, 3000, 0, 765, 0, 0, 0, 0, 0, 990, 0}));
    EXPECT_EQ(viewWidths(ResulView::Large), (W{405, 1005, 1680, 3000, 0, 765, 0, 0, 555, 570, 420, 990, 0}));
    EXPECT_EQ(viewWidths(ResulView::Big), (W{405, 1005, 1680, 3000, 0, 765, 765, 735, 555, 570, 420, 990, 1200}));
}

TEST(Headers, ThirteenWithBlanksAroundThePercent)
{
    EXPECT_EQ(resulHeaders()[4], QStringLiteral("Код опроса"));
    EXPECT_EQ(resulHeaders()[10], QStringLiteral(" % "));
    EXPECT_EQ(resulHeaders()[12], QStringLiteral("Статус"));
}

// The same ids go into both statements, in the order given, one condition per id joined by "or". A
// single id has no "or".
TEST(Deletion, OneStatementPerDatabaseInRowOrder)
{
    const auto d = deletionStatements({QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("4")});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->main, QStringLiteral("delete from oprosi where oprosi.oprosid=17 or oprosi.oprosid=18 or "
                                      "oprosi.oprosid=4"));
    EXPECT_EQ(d->answers, QStringLiteral("delete from otveti where otveti.oprosid=17 or otveti.oprosid=18 or "
                                         "otveti.oprosid=4"));
    const auto one = deletionStatements({QStringLiteral("5")});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->main, QStringLiteral("delete from oprosi where oprosi.oprosid=5"));
}

TEST(Deletion, NoStatementForAnIdThatIsNoWholeNumber)
{
    // Each bad id comes after the valid "3", so one bad id is enough to refuse the whole call. The
    // ids become part of the statement's text, where "1 or 1=1" would match every row; 99999999999
    // is a number but exceeds the 32-bit range.
    for (const char* bad : {"", "1 or 1=1", "12.5", "abc", "99999999999", "1;delete from oprosi"})
        EXPECT_FALSE(deletionStatements({QStringLiteral("3"), QString::fromLatin1(bad)})) << bad;
    // No ids means no condition to write, so the result is no statement rather than a delete
    // without a where clause.
    EXPECT_FALSE(deletionStatements({}));
}

// The id comes back as an optional, and a negative number is accepted. A decimal comma or an empty
// cell gives no value, which differs from the id 0.
TEST(IdFromCell, WholeNumbersOnly)
{
    EXPECT_EQ(idFromCell(QStringLiteral("42")), 42);
    EXPECT_EQ(idFromCell(QStringLiteral("-3")), -3);
    EXPECT_FALSE(idFromCell(QStringLiteral("4,2")));
    EXPECT_FALSE(idFromCell(QString()));
}

} // namespace

// The list read in two steps: the keys statement has the search's own tables and conditions, and
// a statement of any other form is read in one step.
TEST(ListQueries, KeysKeepTheSearchsConditionsAndOtherStatementsReadInOneStep)
{
    // Adds a condition in the form of a group search, so that the checks below can see it carried
    // over.
    const QString search = oprosBase() + QStringLiteral(" and (groupi.groupname='А-1' or groupi.groupname='Б-2')");
    const QString keys = listKeysQuery(search);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_TRUE(keys.startsWith(QStringLiteral("select oprosi.oprosid, polsovateli.polsovatelid, groupi.groupname, "
                                               "polsovateli.family, oprosi.datebegin, oprosi.timebegin from oprosi ")));
    // From "from oprosi " to the end the keys statement must equal the search; only the selected
    // columns differ.
    EXPECT_TRUE(keys.endsWith(search.mid(search.indexOf(QStringLiteral("from oprosi ")))));
    // An empty text is the sign for reading in one step. Even the search itself is refused once an
    // order clause is attached to it.
    for (const QString& other :
         {QStringLiteral("select * from oprosi"), search + orderClause(true, true, true),
          QStringLiteral(
              "select oprosi.oprosid from oprosi, polsovateli where oprosi.polsovatelid=polsovateli.polsovatelid")})
        EXPECT_TRUE(listKeysQuery(other).isEmpty()) << other.toStdString();
    // The row query appends the ids to the search's conditions as one more "and", in the order
    // passed and without sorting them.
    EXPECT_EQ(listRowsQuery(search, {17, 5, 40}), search + QStringLiteral(" and oprosi.oprosid in (17,5,40)"));
}
