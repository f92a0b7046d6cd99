// The item difficulty statistics without a window: statement texts, the attempt selection, the
// counting per question number, the percent texts, and the computation on a small bank worked
// out by hand.

#include "results/statistics.h"
#include "support/statsbank.h"

#include <gtest/gtest.h>

#include <random>

using namespace results;

namespace
{

// The counting exactly as the window's algorithm is written: numbering by a search from the first
// question, a stable bubble sort of the pairs, and grouping that opens a record at every change of
// number. The production code must give the same records.
std::vector<ItemStatistics> referenceStatistics(const std::vector<QuestionNumber>& questions,
                                                const std::vector<RecordedResult>& answers)
{
    // The pairs keep the order of the answers until the sort below.
    std::vector<std::pair<qint32, qint32>> pairs; // number, result
    for (const RecordedResult& a : answers) {
        // Zero stays in place when no question has the answer's id, so such answers are gathered
        // in a record numbered 0, together with those of a question that really has the number 0.
        qint32 number = 0;
        for (const QuestionNumber& q : questions)
            if (q.voprosid == a.voprosid) {
                // Stopping at the first hit matters when an id occurs twice: with {4, 10} and {9,
                // 10}, an answer to question 10 counts under 4.
                number = q.numvopr;
                break;
            }
        pairs.emplace_back(number, a.itog);
    }
    const size_t n = pairs.size();
    // After each pass the largest remaining number stands at position k. The strict comparison
    // leaves equal numbers in their order. For no pairs, n - 1 wraps round to the largest size_t,
    // and n > 1 is what keeps the loop from starting.
    for (size_t k = n - 1; k >= 1 && n > 1; --k)
        for (size_t j = 1; j <= k; ++j)
            if (pairs[j - 1].first > pairs[j].first)
                std::swap(pairs[j - 1], pairs[j]);
    std::vector<ItemStatistics> records;
    if (pairs.empty())
        return records;
    // Opening the first record here lets the loop compare with records.back() from the start; the
    // early return for no pairs makes front() valid.
    records.push_back(ItemStatistics{pairs.front().first, 0, 0});
    for (const auto& [number, result] : pairs) {
        // The pairs are sorted, so a change of number means the previous record is complete and
        // the number won't come back.
        if (number != records.back().number)
            records.push_back(ItemStatistics{number, 0, 0});
        // Result 1 is right, 0 and 2 are not right. Other values add to neither counter, yet their
        // record has been opened by then, so a question with nothing but such results appears as
        // {number, 0, 0}.
        if (result == 1)
            ++records.back().right;
        else if (result == 0 || result == 2)
            ++records.back().notright;
    }
    return records;
}

TEST(StatisticsStatements, IdListWritesTheSelectionInItsOrder)
{
    // An empty selection gives "0" rather than an empty text, so the "in (...)" condition built
    // from it still has an element.
    EXPECT_EQ(statIdList({}), QStringLiteral("0"));
    EXPECT_EQ(statIdList({7}), QStringLiteral("7"));
    EXPECT_EQ(statIdList({12, 15, 20}), QStringLiteral("12 , 15 , 20"));
    EXPECT_EQ(statIdList({20, 3}), QStringLiteral("20 , 3"));
}

TEST(StatisticsStatements, Texts)
{
    EXPECT_EQ(statGroupsSql(4), QStringLiteral("select distinct groupi.groupid, groupi.groupname from groupi  , "
                                               "polsovateli  , oprosi    where oprosi.scenarioid=4 and "
                                               "oprosi.polsovatelid=polsovateli.polsovatelid and "
                                               "polsovateli.groupid=groupi.groupid order by groupi.groupname"));
    EXPECT_EQ(statSourceSql(4, 9),
              QStringLiteral("select polsovateli.family, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, "
                             "oprosi.npravil, oprosi.nvopr from oprosi  , polsovateli   where oprosi.scenarioid=4 "
                             "and polsovateli.groupid=9 and oprosi.polsovatelid=polsovateli.polsovatelid order by "
                             "polsovateli.family"));
    EXPECT_EQ(statDestSql({5, 2}),
              QStringLiteral("select polsovateli.family, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, "
                             "oprosi.npravil, oprosi.nvopr from polsovateli  , oprosi   where "
                             "oprosi.polsovatelid=polsovateli.polsovatelid and oprosi.oprosid in (5 , 2 ) order by "
                             "polsovateli.family"));
    EXPECT_EQ(statDestSql({}).contains(QStringLiteral("in (0 )")), true);
    EXPECT_EQ(statQuestionsSql(4), QStringLiteral("select voprosi.numvopr, voprosi.voprosid from voprosi where "
                                                  "voprosi.scenarioid=4 order by voprosi.voprosid"));
}

// add() and remove() report whether they changed the selection: adding 8 again and removing 3 a
// second time both return false and leave the list as it was. Removing from the middle keeps the
// order of the rest.
TEST(AttemptSelectionTest, KeepsEachAttemptOnceInTheOrderAdded)
{
    AttemptSelection s;
    EXPECT_TRUE(s.add(8));
    EXPECT_TRUE(s.add(3));
    EXPECT_FALSE(s.add(8));
    EXPECT_TRUE(s.add(5));
    EXPECT_EQ(s.ids(), (QVector<qint32>{8, 3, 5}));
    EXPECT_TRUE(s.remove(3));
    EXPECT_EQ(s.ids(), (QVector<qint32>{8, 5}));
    EXPECT_FALSE(s.remove(3));
    EXPECT_EQ(s.count(), 2);
    EXPECT_TRUE(s.remove(8));
    EXPECT_TRUE(s.remove(5));
    EXPECT_EQ(s.count(), 0);
}

// Adding all of a group, adding again and removing, in any mix, leave the ids the plain list of
// the window's algorithm leaves: in the order of adding, each once, the rest in order after a
// removal; also when an attempt removed earlier is chosen again, and across the points where the
// selection closes the places of removed ids.
TEST(AttemptSelectionTest, AgreesWithAPlainListThroughAddsAndRemovals)
{
    std::mt19937 gen(1405);
    for (int round = 0; round < 40; ++round) {
        AttemptSelection s;
        QVector<qint32> plain;
        std::uniform_int_distribution<int> idDist(1, round % 2 ? 60 : 600), kind(0, 9), run(1, 150);
        for (int step = 0; step < 400; ++step) {
            const int k = kind(gen);
            if (k < 4) { // "Добавить" or "Добавить все" over a run of ids, some already chosen
                const int first = idDist(gen), n = k == 0 ? run(gen) : 1;
                for (qint32 id = first; id < first + n; ++id) {
                    const bool added = !plain.contains(id);
                    if (added)
                        plain.push_back(id);
                    ASSERT_EQ(s.add(id), added);
                }
            } else if (k < 9 || plain.isEmpty()) { // "Удалить", now and then of an id not chosen
                const qint32 id = plain.isEmpty() || k == 4 ? idDist(gen) : plain[gen() % plain.size()];
                const bool removed = plain.removeOne(id);
                ASSERT_EQ(s.remove(id), removed);
            } else {
                ASSERT_EQ(s.ids(), plain) << "round " << round << " step " << step;
            }
            ASSERT_EQ(s.count(), plain.size());
        }
        EXPECT_EQ(s.ids(), plain);
        for (qint32 id = 0; id <= 700; ++id)
            ASSERT_EQ(s.contains(id), plain.contains(id));
        s.clear();
        EXPECT_EQ(s.count(), 0);
        EXPECT_TRUE(s.ids().isEmpty());
        EXPECT_TRUE(s.add(5));
        EXPECT_EQ(s.ids(), QVector<qint32>{5});
    }
}

// Questions are {number, id}, answers {question id, result} and expected records {number, right,
// not right}.
struct CountingCase {
    const char* name;
    std::vector<QuestionNumber> questions;
    std::vector<RecordedResult> answers;
    std::vector<ItemStatistics> expected;
};

class ItemCounting : public ::testing::TestWithParam<CountingCase>
{
};

// Both the production function and the reference are compared with the hand-written records, so
// the random tests below, which compare the two with each other, rest on a reference checked here.
TEST_P(ItemCounting, GivesOneRecordPerNumberInAscendingOrder)
{
    const CountingCase& c = GetParam();
    EXPECT_EQ(itemStatistics(c.questions, c.answers), c.expected);
    EXPECT_EQ(referenceStatistics(c.questions, c.answers), c.expected);
}

// In "twoQuestionsShareANumber" ids 10 and 11 both have number 2, so their results 1, 1 and 0
// merge into {2, 2, 1}. In "negativeNumberComesFirst" the unknown id 77 falls under 0 and joins
// the answer to question 11, which has that number, giving {0, 2, 0}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemCounting,
    ::testing::Values(
        // Two attempts: one answers questions 3 and 1 right, the other question 3 with result 0.
        CountingCase{"twoAttempts", {{1, 10}, {2, 11}, {3, 12}}, {{10, 1}, {12, 1}, {12, 0}}, {{1, 1, 0}, {3, 1, 1}}},
        CountingCase{"rowsFollowNumbersNotIds",
                     {{5, 10}, {1, 11}, {3, 12}},
                     {{10, 1}, {11, 0}, {12, 2}},
                     {{1, 0, 1}, {3, 0, 1}, {5, 1, 0}}},
        CountingCase{"twoQuestionsShareANumber",
                     {{2, 10}, {2, 11}, {1, 12}},
                     {{10, 1}, {11, 1}, {11, 0}, {12, 1}},
                     {{1, 1, 0}, {2, 2, 1}}},
        CountingCase{"answerToAQuestionNoLongerInTheTestCountsUnderZero",
                     {{1, 10}, {2, 11}},
                     {{10, 1}, {99, 1}, {99, 2}, {11, 0}},
                     {{0, 1, 1}, {1, 1, 0}, {2, 0, 1}}},
        CountingCase{"otherResultsCountNeitherWayButListTheirNumber",
                     {{1, 10}, {2, 11}},
                     {{10, 5}, {10, 1}, {11, 5}, {11, RecordedResult::noResult}, {11, -3}},
                     {{1, 1, 0}, {2, 0, 0}}},
        CountingCase{"firstQuestionWithTheIdDecides", {{4, 10}, {9, 10}}, {{10, 1}}, {{4, 1, 0}}},
        CountingCase{
            "negativeNumberComesFirst", {{-2, 10}, {0, 11}}, {{11, 1}, {10, 0}, {77, 1}}, {{-2, 0, 1}, {0, 2, 0}}},
        CountingCase{"noAnswers", {{1, 10}}, {}, {}}),
    [](const ::testing::TestParamInfo<CountingCase>& info) { return std::string(info.param.name); });

TEST(ItemCountingRandom, AgreesWithTheSortAndGroupingOfTheAlgorithm)
{
    // The fixed seed repeats the same rounds on every run with the same standard library, so the
    // round number in a failure message is enough to find the case again.
    std::mt19937 gen(20241001);
    for (int round = 0; round < 300; ++round) {
        // Twelve questions at most share ten numbers from -1 to 8, so repeated numbers are common,
        // and 0 can be both a real number and the place for unknown ids.
        std::uniform_int_distribution<int> questionCount(0, 12), numberDist(-1, 8), idStep(1, 3), answerCount(0, 60),
            resultDist(0, 5);
        std::vector<QuestionNumber> questions;
        qint32 id = 100;
        const int nq = questionCount(gen);
        for (int i = 0; i < nq; ++i) {
            // Ids normally grow by 1 to 3. The subtraction applies to each fourth question of each
            // seventh round and gives a repeated id when the step drawn was 1.
            id += idStep(gen) - (round % 7 == 0 && i % 4 == 3 ? 1 : 0); // now and then one id twice
            questions.push_back({numberDist(gen), id});
        }
        std::vector<RecordedResult> answers;
        // The range starts below the first possible id, 101, and ends 3 above the last one, so
        // some answers belong to no question. It must be built after the loop, when id has its
        // final value.
        std::uniform_int_distribution<int> answerId(95, id + 3);
        const int na = answerCount(gen);
        // 1 is listed twice to make right answers more frequent. The array has to keep six
        // elements, as resultDist draws indexes from 0 to 5.
        const qint32 results[] = {0, 1, 2, 5, RecordedResult::noResult, 1};
        for (int i = 0; i < na; ++i)
            answers.push_back({answerId(gen), results[resultDist(gen)]});
        // Half of the rounds sort the answers by question id, as the order clause of the answers
        // query does; the other half leave them mixed, so the result can't depend on that order.
        // std::sort may swap answers with equal ids, which doesn't change the counts.
        if (round % 2 == 0)
            std::sort(answers.begin(), answers.end(),
                      [](const RecordedResult& x, const RecordedResult& y) { return x.voprosid < y.voprosid; });
        ASSERT_EQ(itemStatistics(questions, answers), referenceStatistics(questions, answers)) << "round " << round;
    }
}

TEST(ItemCountingRandom, ManyNumbersAreAllKept)
{
    // More distinct numbers than the thousand records a fixed table would hold.
    std::vector<QuestionNumber> questions;
    std::vector<RecordedResult> answers;
    for (qint32 i = 1; i <= 1500; ++i) {
        // Numbers run against the ids: question 1 has number 1500 and question 1500 has number 1.
        // The answers therefore arrive in descending order of number and have to be fully
        // reversed.
        questions.push_back({1501 - i, i});
        answers.push_back({i, i % 3 == 0 ? 1 : 0});
    }
    const auto records = itemStatistics(questions, answers);
    // This must be an ASSERT, because front() and back() below need records to exist.
    ASSERT_EQ(records.size(), 1500u);
    EXPECT_EQ(records.front().number, 1);
    EXPECT_EQ(records.back().number, 1500);
    EXPECT_EQ(records, referenceStatistics(questions, answers));
}

// The counts of one record and the text expected for them; an empty text means that no percentage
// is shown.
struct PercentCase {
    qint32 right, notright;
    const char* text;
};

class StatPercent : public ::testing::TestWithParam<PercentCase>
{
};

TEST_P(StatPercent, IsTheFlooredShareWithItsSign)
{
    const PercentCase& c = GetParam();
    EXPECT_EQ(statPercentText(ItemStatistics{1, c.right, c.notright}), QString::fromUtf8(c.text));
}

// The share is computed in floating point and then cut off, not rounded: 2 of 3 gives 66. That
// also explains 29 of 100 giving 28 and 29 of 50 giving 57, since 0.29 * 100 and 0.58 * 100 come
// out just below 29 and 58 in double. Integer arithmetic would give 29 and 58 and fail here. With
// no counted answers the text is empty and there is nothing to divide by.
INSTANTIATE_TEST_SUITE_P(Cases, StatPercent,
                         ::testing::Values(PercentCase{2, 1, "66 %"}, PercentCase{29, 71, "28 %"},
                                           PercentCase{29, 21, "57 %"}, PercentCase{3, 0, "100 %"},
                                           PercentCase{0, 4, "0 %"}, PercentCase{1, 1, "50 %"}, PercentCase{0, 0, ""}));

TEST(StatisticsGrid, RowCellsAndHeaders)
{
    EXPECT_EQ(statHeaders(), (QStringList{QStringLiteral("п/п"), QStringLiteral("№"), QStringLiteral("Всего"),
                                          QStringLiteral("Прав."), QStringLiteral("% прав.")}));
    // The first argument is the row's position in the grid, separate from the question number. The
    // total is the sum of right and not right, here 1 + 1 = 2.
    const std::array<QString, 5> row = statRow(2, ItemStatistics{3, 1, 1});
    EXPECT_EQ(row, (std::array<QString, 5>{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"),
                                           QStringLiteral("1"), QStringLiteral("50 %")}));
    // A record whose results counted neither way still gets a row, with total 0 and an empty
    // percent cell.
    const std::array<QString, 5> empty = statRow(4, ItemStatistics{7, 0, 0});
    EXPECT_EQ(empty[2], QStringLiteral("0"));
    EXPECT_EQ(empty[4], QString());
}

class StatisticsOnBank : public ::testing::Test
{
  protected:
    // An examinee's attempts at "Механика", whose questions bear the numbers given, beside
    // "Оптика" with a question of its own.
    struct Mechanics {
        qint32 user = 0, test = 0, other = 0, qOther = 0;
        std::vector<qint32> questions, attempts;
    };
    Mechanics mechanics(std::initializer_list<qint32> numbers, int attempts)
    {
        Mechanics m;
        m.user = bank.addUser(bank.addGroup(QStringLiteral("Г-1")), QStringLiteral("Смирнов"));
        m.test = bank.addTest(QStringLiteral("Механика"));
        m.other = bank.addTest(QStringLiteral("Оптика"));
        for (const qint32 n : numbers)
            m.questions.push_back(bank.addQuestion(m.test, n));
        m.qOther = bank.addQuestion(m.other, 1);
        for (int i = 0; i < attempts; ++i)
            m.attempts.push_back(bank.addAttempt(m.user, m.test));
        return m;
    }

    statstest::Bank bank;
};

TEST_F(StatisticsOnBank, SmallFixtureWorkedOutByHand)
{
    const Mechanics b = mechanics({2, 1, 2, 3, 4}, 4);
    const qint32 test = b.test, qOther = b.qOther;
    const qint32 qa = b.questions[0], qb = b.questions[1], qc = b.questions[2], qd = b.questions[3],
                 qe = b.questions[4];
    const qint32 o1 = b.attempts[0], o2 = b.attempts[1], o3 = b.attempts[2], o4 = b.attempts[3];
    using V = db::Value;
    for (auto [q, itog] :
         std::initializer_list<std::pair<qint32, V>>{{qa, V(1)}, {qb, V(1)}, {qc, V(0)}, {qd, V(1)}, {qe, V(5)}})
        bank.addAnswer(o1, q, itog);
    for (auto [q, itog] : std::initializer_list<std::pair<qint32, V>>{{qa, V(2)}, {qb, V(1)}, {qc, V(1)}, {qe, V()}})
        bank.addAnswer(o2, q, itog);
    for (auto [q, itog] : std::initializer_list<std::pair<qint32, V>>{{qa, V(1)}, {qb, V(0)}, {qd, V(0)}})
        bank.addAnswer(o3, q, itog);
    // Not chosen: its answers must not count.
    bank.addAnswer(o4, qa, V(1));
    bank.addAnswer(o4, qb, V(0));
    bank.addAnswer(o4, qOther, V(1));
    // Question 3 deleted after it was answered.
    bank.execute(bank.files().main, QStringLiteral("delete from voprosi where voprosid=%1").arg(qd));

    auto m = bank.main();
    auto a = bank.answers();
    const StatisticsOutcome out = computeStatistics(*m, *a, test, {o3, o1, o2});
    ASSERT_EQ(out.kind, StatisticsOutcome::Kind::done);
    const std::vector<ItemStatistics> expected{{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {4, 0, 0}};
    EXPECT_EQ(out.records, expected);
    std::vector<std::array<QString, 5>> rows;
    for (size_t r = 0; r < out.records.size(); ++r)
        rows.push_back(statRow(int(r) + 1, out.records[r]));
    const std::vector<std::array<QString, 5>> shown{{"1", "0", "2", "1", "50 %"},
                                                    {"2", "1", "3", "2", "66 %"},
                                                    {"3", "2", "5", "3", "60 %"},
                                                    {"4", "4", "0", "0", ""}};
    EXPECT_EQ(rows, shown);
}

// Today's computation as the window's algorithm gives it: one statement over the whole selection
// in the order of the questions' ids, numbered, bubble-sorted and grouped. The reads by parts, and
// the pass over the whole file, must give the same records.
std::vector<ItemStatistics> statisticsInOneRead(db::Database& m, db::Database& a, qint32 test,
                                                const QVector<qint32>& chosen)
{
    std::vector<QuestionNumber> questions;
    for (auto rs = m.openRecordset(statQuestionsSql(test), db::RecordsetType::Snapshot); !rs->eof(); rs->moveNext())
        questions.push_back({rs->value(0).toLong(), rs->value(1).toLong()});
    std::vector<RecordedResult> answers;
    const QString sql = QStringLiteral("select otveti.voprosid, otveti.itog  from otveti  where otveti.oprosid in (") +
                        statIdList(chosen) + QStringLiteral(" ) order by otveti.voprosid");
    for (auto rs = a.openRecordset(sql, db::RecordsetType::Snapshot); !rs->eof(); rs->moveNext())
        answers.push_back(
            {rs->value(0).toLong(), rs->value(1).isNull() ? RecordedResult::noResult : rs->value(1).toLong()});
    return referenceStatistics(questions, answers);
}

// Chosen attempts beyond the first read of 2,000 ids, chosen more than once, ids of no attempt,
// answers repeated, left empty or of questions since deleted: read by parts (most of the bank not
// chosen) and in one pass over the file (most of it chosen), the records are the same as in one
// read of the whole selection.
TEST_F(StatisticsOnBank, ReadsByPartsAndTheWholeFileGiveTheRecordsOfOneRead)
{
    const Mechanics b = mechanics({2, 1, 2, 3}, 3);
    const qint32 user = b.user, test = b.test, qOther = b.qOther;
    const qint32 qa = b.questions[0], qb = b.questions[1], qc = b.questions[2], qd = b.questions[3];
    const qint32 o1 = b.attempts[0], o2 = b.attempts[1], notChosen = b.attempts[2];
    using V = db::Value;
    // Attempts far apart, as in a bank of years, so that they fall into different reads.
    const qint32 late = 2600, later = 4100, notChosenLate = 3000;
    const std::pair<qint32, std::vector<std::pair<qint32, V>>> answers[] = {
        {o1, {{qa, V(1)}, {qb, V(1)}, {qc, V(0)}, {qd, V(1)}, {qd, V(1)}}},
        {o2, {{qa, V(2)}, {qb, V(5)}, {qc, V()}, {qOther, V(1)}}},
        {late, {{qb, V(1)}, {qd, V(0)}, {qa, V(1)}}},
        {later, {{qc, V(0)}, {qa, V(1)}}},
        {notChosen, {{qa, V(0)}, {qb, V(0)}}},
        {notChosenLate, {{qa, V(0)}, {qc, V(1)}}},
    };
    for (const auto& [oprosid, list] : answers)
        for (const auto& [q, itog] : list)
            bank.addAnswer(oprosid, q, itog);
    bank.execute(bank.files().main, QStringLiteral("delete from voprosi where voprosid=%1").arg(qd));

    QVector<qint32> chosen{later, o2, late, o1};
    for (qint32 id = 10; id < 2200; ++id) // ids of no attempt, between the chosen ones
        chosen.push_back(id);
    chosen.push_back(o1); // the window never chooses twice; a caller that does counts it once

    auto m = bank.main();
    auto a = bank.answers();
    const std::vector<ItemStatistics> expected = statisticsInOneRead(*m, *a, test, chosen);
    ASSERT_EQ(expected, (std::vector<ItemStatistics>{{0, 3, 1}, {1, 2, 0}, {2, 3, 3}}));

    ASSERT_TRUE(statReadsWholeFile(chosen.size(), notChosen));
    int pauses = 0;
    StatisticsOutcome out = computeStatistics(*m, *a, test, chosen, [&] { ++pauses; });
    EXPECT_EQ(out.kind, StatisticsOutcome::Kind::done);
    EXPECT_EQ(out.records, expected) << "one pass over the file";

    // An attempt of a high id makes the chosen ones a small part of the bank.
    bank.execute(bank.files().main,
                 QStringLiteral("insert into oprosi(oprosid, polsovatelid, scenarioid, prerivan) values (100000, %1, "
                                "%2, 1)")
                     .arg(user)
                     .arg(test));
    ASSERT_FALSE(statReadsWholeFile(chosen.size(), 100000));
    ASSERT_EQ(statAnswerReads(chosen).size(), 2u);
    pauses = 0;
    out = computeStatistics(*m, *a, test, chosen, [&] { ++pauses; });
    EXPECT_EQ(out.kind, StatisticsOutcome::Kind::done);
    EXPECT_EQ(out.records, expected) << "by parts";
    EXPECT_EQ(pauses, 2); // one after each read
}

TEST(StatisticsStatements, TheAnswersAreReadInAscendingPartsOfTheSelection)
{
    EXPECT_EQ(statAnswerReads({}), (std::vector<QVector<qint32>>{{0}}));
    EXPECT_EQ(statAnswerReads({20, 3, 20, 7}), (std::vector<QVector<qint32>>{{3, 7, 20}}));
    QVector<qint32> many;
    for (qint32 i = 4500; i >= 1; --i)
        many.push_back(i * 3);
    const std::vector<QVector<qint32>> reads = statAnswerReads(many);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].size(), attemptsPerAnswerRead);
    EXPECT_EQ(reads[2].size(), 4500 - 2 * attemptsPerAnswerRead);
    EXPECT_EQ(reads[0].front(), 3);
    EXPECT_EQ(reads[1].front(), 3 * (attemptsPerAnswerRead + 1));
    EXPECT_EQ(reads[2].back(), 13500);
    EXPECT_EQ(statAnswersSql({3, 7}),
              QStringLiteral("select otveti.voprosid, otveti.itog  from otveti  where otveti.oprosid in (3 , 7 )"));
    EXPECT_FALSE(statReadsWholeFile(0, 0));
    EXPECT_TRUE(statReadsWholeFile(1, 3));
    EXPECT_FALSE(statReadsWholeFile(1, 4));
}

// The outcome kind tells the two early ends apart, and records are present just when the
// computation was done.
TEST_F(StatisticsOnBank, EndsEarlyWithoutQuestionsOrWithoutAnswers)
{
    const qint32 user = bank.addUser(bank.addGroup(QStringLiteral("Г-1")), QStringLiteral("Смирнов"));
    const qint32 bare = bank.addTest(QStringLiteral("Без вопросов"));
    const qint32 test = bank.addTest(QStringLiteral("С вопросами"));
    const qint32 q = bank.addQuestion(test, 1);
    const qint32 answered = bank.addAttempt(user, test);
    const qint32 silent = bank.addAttempt(user, test);
    bank.addAnswer(answered, q, db::Value(1));
    auto m = bank.main();
    auto a = bank.answers();

    struct Case {
        const char* name;
        qint32 test;
        QVector<qint32> chosen;
        StatisticsOutcome::Kind kind;
    };
    // The first case passes an attempt that does have an answer, so noQuestions is reported
    // because of the test and not for want of answers. In the last case one silent attempt beside
    // an answered one doesn't stop the computation.
    for (const Case& c : {Case{"testWithoutQuestions", bare, {answered}, StatisticsOutcome::Kind::noQuestions},
                          Case{"nothingChosen", test, {}, StatisticsOutcome::Kind::noAnswers},
                          Case{"chosenAttemptWithoutAnswers", test, {silent}, StatisticsOutcome::Kind::noAnswers},
                          Case{"oneAnswer", test, {silent, answered}, StatisticsOutcome::Kind::done}}) {
        const StatisticsOutcome out = computeStatistics(*m, *a, c.test, c.chosen);
        EXPECT_EQ(out.kind, c.kind) << c.name;
        // Checks both directions: an early end leaves no records behind, and a finished
        // computation has at least one.
        EXPECT_EQ(out.records.empty(), c.kind != StatisticsOutcome::Kind::done) << c.name;
    }
}

} // namespace
