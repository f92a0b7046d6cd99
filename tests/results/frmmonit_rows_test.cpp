// The monitor's rows without its window: percentages, the short name, the nine cells, and the
// two reads on a small bank.

#include "results/frmmonit_rows.h"
#include "support/statsbank.h"

#include <gtest/gtest.h>

using namespace results;

namespace
{

// The input x is a fraction, not a percentage: 0.8 stands for 80,0.
struct PercentCase {
    const char* name;
    double x;
    const char* text;
};

class MonitorPercent : public ::testing::TestWithParam<PercentCase>
{
};

TEST_P(MonitorPercent, RoundsTenthsHalfToEvenWithTheDecimalComma)
{
    EXPECT_EQ(monitorPercent(GetParam().x), QString::fromUtf8(GetParam().text));
}

// The ties use sixteenths because binary floating point holds them exactly: 1/16 is 6.25 % and
// goes down to the even 6,2, while 3/16 is 18.75 % and goes up to the even 18,8. A value that
// rounds to zero loses its minus sign, so -1/3000 shows 0,0. Nothing is clamped: 25/20 gives 125,0
// and -3/20 gives -15,0. One decimal is kept even for whole values.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorPercent,
    ::testing::Values(PercentCase{"fourFifths", 4.0 / 5, "80,0"}, PercentCase{"oneFifth", 4.0 / 20, "20,0"},
                      PercentCase{"tieRoundsDown", 1.0 / 16, "6,2"}, PercentCase{"tieRoundsUp", 3.0 / 16, "18,8"},
                      PercentCase{"twoThirds", 2.0 / 3, "66,7"}, PercentCase{"zero", 0.0, "0,0"},
                      PercentCase{"whole", 1.0, "100,0"}, PercentCase{"aboveWhole", 25.0 / 20, "125,0"},
                      PercentCase{"negative", -3.0 / 20, "-15,0"}, PercentCase{"smallNegative", -1.0 / 3000, "0,0"},
                      PercentCase{"negativeTenths", -1.0 / 16, "-6,2"}, PercentCase{"small", 1.0 / 300, "0,3"}),
    [](const ::testing::TestParamInfo<PercentCase>& info) { return std::string(info.param.name); });

// The strings are UTF-8 literals, which the test converts with fromUtf8 before the call and the
// comparison.
struct NameCase {
    const char* name;
    const char *family, *first, *otche, *shown;
};

class MonitorShortName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(MonitorShortName, FollowsTheMonitorsRule)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(monitorShortName(QString::fromUtf8(c.family), QString::fromUtf8(c.first), QString::fromUtf8(c.otche)),
              QString::fromUtf8(c.shown));
}

// The patronymic's initial appears only together with the first name's: without a first name the
// family name stands alone. An empty family name still leaves the space before the initials.
INSTANTIATE_TEST_SUITE_P(Cases, MonitorShortName,
                         ::testing::Values(NameCase{"full", "Петров", "Иван", "Олегович", "Петров И.О."},
                                           NameCase{"noPatronymic", "Петров", "Иван", "", "Петров И."},
                                           NameCase{"noFirstName", "Петров", "", "Олегович", "Петров"},
                                           NameCase{"familyAlone", "Петров", "", "", "Петров"},
                                           NameCase{"noFamily", "", "Иван", "Олегович", " И.О."}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// The inputs are the number of marked questions q, right answers r and given answers a; the
// strings are the three percentage cells expected from them.
struct RowCase {
    const char* name;
    qint32 q, r, a;
    const char *current, *minimum, *maximum;
};

class MonitorRowCells : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(MonitorRowCells, ShowCountsAndPercentages)
{
    const RowCase& c = GetParam();
    // The fields are family, first name, patronymic, marked questions, workstation and attempt id.
    // Right and given answers are not part of the attempt; they are passed to monitorRow
    // separately.
    const MonitorAttempt attempt{
        QStringLiteral("Петров"), QStringLiteral("Иван"), QString(), c.q, QStringLiteral("К-7"), 31};
    const std::array<QString, 9> row = monitorRow(3, attempt, c.r, c.a);
    // Cell order: row number, workstation, short name, current percentage, right, given, marked,
    // minimum, maximum.
    const std::array<QString, 9> expected{
        QStringLiteral("3"),          QStringLiteral("К-7"),        QStringLiteral("Петров И."),
        QString::fromUtf8(c.current), QString::number(c.r),         QString::number(c.a),
        QString::number(c.q),         QString::fromUtf8(c.minimum), QString::fromUtf8(c.maximum)};
    EXPECT_EQ(row, expected);
}

// Current is r/a, minimum is r/q, and maximum is (q-(a-r))/q, as if all remaining questions were
// answered right. With q=20, r=4 and a=5 that gives 80,0, 20,0 and 19/20 = 95,0. Without answers
// the current cell is a plain 0, not 0,0. Without marked questions minimum and maximum are empty,
// which avoids dividing by zero. Answers beyond the marked count can push the limits outside 0 to
// 100: q=2, r=0, a=3 gives -50,0.
INSTANTIATE_TEST_SUITE_P(Cases, MonitorRowCells,
                         ::testing::Values(RowCase{"underWay", 20, 4, 5, "80,0", "20,0", "95,0"},
                                           RowCase{"noAnswersYet", 20, 0, 0, "0", "0,0", "100,0"},
                                           RowCase{"tie", 20, 1, 16, "6,2", "5,0", "25,0"},
                                           RowCase{"moreRightThanMarked", 2, 3, 3, "100,0", "150,0", "100,0"},
                                           RowCase{"moreAnswersThanMarkedAndRight", 2, 0, 3, "0,0", "0,0", "-50,0"},
                                           RowCase{"noMarkedQuestions", 0, 1, 2, "50,0", "", ""},
                                           RowCase{"noMarkedQuestionsNoAnswers", 0, 0, 0, "0", "", ""}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(MonitorRowCellsExtra, MissingWorkstationIsEmpty)
{
    const MonitorAttempt attempt{QStringLiteral("Петров"), QString(), QString(), 5, QString(), 31};
    const auto row = monitorRow(1, attempt, 0, 0);
    EXPECT_EQ(row[1], QString());
    EXPECT_EQ(row[2], QStringLiteral("Петров"));
    // One header for each of the nine cells; the two must stay equal in number and order.
    EXPECT_EQ(monitorHeaders().size(), 9);
    EXPECT_EQ(monitorHeaders().at(3), QStringLiteral("% тек."));
}

TEST(MonitorStatements, Texts)
{
    EXPECT_EQ(
        monitorAttemptsSql(),
        QStringLiteral("select  polsovateli.family, polsovateli.name, polsovateli.otche,  (select "
                       "count(voprosi.voprosid)  from voprosi  where voprosi.pometka=True and "
                       "voprosi.scenarioid=oprosi.scenarioid)  as vopros , oprosi.ncomputer, oprosi.oprosid from  "
                       "polsovateli  , oprosi  where oprosi.prerivan=0 and "
                       "polsovateli.polsovatelid=oprosi.polsovatelid order by polsovateli.family"));
    // The right answers are counted first, then all answers. It has to be union all: a plain union
    // would merge two equal counts, such as 3 and 3, into one row.
    EXPECT_EQ(monitorCountsSql(17), QStringLiteral("select count(*) from otveti where otveti.itog=1 and "
                                                   "otveti.oprosid=17 union all select count(*) from otveti where "
                                                   "otveti.oprosid=17"));
}

// Each test gets a newly built bank, so the rows added in one are not seen by another.
class MonitorOnBank : public ::testing::Test
{
  protected:
    statstest::Bank bank;
};

// Covers what the select has to leave out or sort: a finished attempt, unmarked questions, a test
// with no marked questions, and users added in the reverse of alphabetical order.
TEST_F(MonitorOnBank, ReadsAttemptsUnderWayByFamilyWithTheirCounts)
{
    const qint32 g = bank.addGroup(QStringLiteral("Г-1"));
    // Null first name but a patronymic, for the short name checked further down.
    const qint32 zaitsev = bank.addUser(g, QStringLiteral("Зайцев"), db::Value(), db::Value("Петрович"));
    const qint32 antonov = bank.addUser(g, QStringLiteral("Антонов"));
    const qint32 test = bank.addTest(QStringLiteral("Механика"));
    const qint32 bare = bank.addTest(QStringLiteral("Без отметок"));
    const qint32 q1 = bank.addQuestion(test, 1, 1, true);
    const qint32 q2 = bank.addQuestion(test, 2, 1, true);
    // Not marked, so it must not enter the count of questions: this test has three questions but
    // the monitor shows 2.
    bank.addQuestion(test, 3, 1, false);
    bank.addQuestion(bare, 1, 1, false);
    const qint32 running = bank.addAttempt(zaitsev, test, 0, db::Value());
    // Status 1 keeps this attempt off the monitor, although the same user has another one under
    // way.
    const qint32 finished = bank.addAttempt(antonov, test, 1);
    const qint32 runningBare = bank.addAttempt(antonov, bare, 0, db::Value("К-2"));
    bank.addAnswer(running, q1, db::Value(1));
    // Only an itog of 1 is right, so 0 and 5 add to the given answers alone. The second question
    // is answered twice and both rows count, giving 1 right of 3.
    bank.addAnswer(running, q2, db::Value(0));
    bank.addAnswer(running, q2, db::Value(5));
    // Belongs to the finished attempt; it would raise the counts of the running one if the id were
    // not in both halves of the statement.
    bank.addAnswer(finished, q1, db::Value(1));

    auto m = bank.main();
    const std::vector<MonitorAttempt> attempts = readMonitorAttempts(*m);
    // Stops here on a wrong count, because both elements are indexed next.
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0].family, QStringLiteral("Антонов"));
    EXPECT_EQ(attempts[0].oprosid, runningBare);
    EXPECT_EQ(attempts[0].vopros, 0);
    EXPECT_EQ(attempts[0].ncomputer, QStringLiteral("К-2"));
    EXPECT_EQ(attempts[1].family, QStringLiteral("Зайцев"));
    EXPECT_EQ(attempts[1].name, QString()); // a Null first name reads as empty
    EXPECT_EQ(attempts[1].vopros, 2);
    EXPECT_EQ(attempts[1].ncomputer, QString());
    EXPECT_EQ(monitorShortName(attempts[1].family, attempts[1].name, attempts[1].otche), QStringLiteral("Зайцев"));

    auto a = bank.answers();
    const MonitorCounts c = readMonitorCounts(*a, running);
    EXPECT_EQ(c.right, 1);
    EXPECT_EQ(c.answers, 3);
    // An attempt with no answers must read as two zeros, not as a failed read.
    const MonitorCounts none = readMonitorCounts(*a, runningBare);
    EXPECT_EQ(none.right, 0);
    EXPECT_EQ(none.answers, 0);
}

} // namespace
