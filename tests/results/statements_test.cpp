// The search, ordering and deletion texts run on the engine against attempts stored as the
// testing stations store them.

#include "results/frmresul_text.h"
#include "results/querybuilder.h"
#include "support/resultsbank.h"

#include <gtest/gtest.h>

using namespace results;
using db::Value;
using resultstest::Attempt;
using resultstest::timeOfDay;

namespace
{

// Each test gets its own bank with seven stored attempts, so the deletion test can't disturb the
// others. SetUp fills the bank through add(), and the tests then run the generated SQL through
// count() and listed(). The expected counts and orders below are worked out from these rows, so
// changing one row or adding another changes many of them.
class Statements : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The status texts come first because an attempt refers to its status by number, and the
        // searches find an attempt by way of that text.
        bank.statuses();
        const qint32 phys = bank.discipline(QStringLiteral("Физика"));
        const qint32 hist = bank.discipline(QStringLiteral("История д'Арк"));
        tMech = bank.test(phys, QStringLiteral("Механика"));
        tOpt = bank.test(phys, QStringLiteral("Оптика"));
        tHist = bank.test(hist, QStringLiteral("Средние века"));
        const qint32 g1 = bank.group(QStringLiteral("ФИ-21"));
        const qint32 g2 = bank.group(QStringLiteral("O'Neil"));
        // Ivanov and Petrov share one group while О'Брайен is alone in the other, so grouping and
        // sorting by family give different orders. The apostrophes in the discipline, group and
        // family names check that the generated SQL quotes them.
        uIvanov = bank.user(g1, QStringLiteral("Иванов"), Value("Иван"), Value("Иванович"));
        uPetrov = bank.user(g1, QStringLiteral("Петров"));
        uObrien = bank.user(g2, QStringLiteral("О'Брайен"), Value("Шон"));
        // Attempts: (user, test, day, start, status).
        add(uIvanov, tMech, QDate(2024, 3, 5), timeOfDay(9, 0), 1);      // a
        add(uPetrov, tMech, QDate(2024, 3, 5), timeOfDay(8, 30), 2);     // b
        add(uIvanov, tOpt, QDate(2024, 3, 6), timeOfDay(9, 10), 1);      // c
        add(uObrien, tHist, QDate(2024, 2, 28), timeOfDay(14, 30), 3);   // d
        add(uObrien, tMech, QDate(2024, 3, 6), timeOfDay(10, 15, 5), 0); // e
        add(uPetrov, tHist, QDate(2024, 3, 6), Value(), 1);              // f: no start time
        // An attempt whose status text is missing is never found.
        add(uPetrov, tMech, QDate(2024, 3, 6), timeOfDay(11, 0), 7);
    }

    // Stores one attempt and appends its id to ids, so the order of the calls in SetUp fixes what
    // ids[0] to ids[6] mean. A null start stands for an attempt without a start time, such as f.
    qint32 add(qint32 user, qint32 test, QDate day, const Value& start, qint32 status)
    {
        Attempt a;
        a.polsovatelid = user;
        a.scenarioid = test;
        a.datebegin = Value::date(day);
        a.timebegin = start;
        a.prerivan = Value(status);
        const qint32 id = bank.attempt(a);
        ids.push_back(id);
        return id;
    }

    // Runs the counting statement, which returns its total as a single row in the column oproskol.
    int count(const CriterionLists& lists)
    {
        auto rs = bank.main().openRecordset(buildSearch(lists).countsql, db::RecordsetType::Snapshot);
        return rs->value(QStringLiteral("oproskol")).toLong();
    }

    // Returns the attempt ids in the order the engine delivers them. The order clause is simply
    // appended to the list statement; with an empty one the sequence is not fixed, and just the
    // number of ids may be relied on.
    std::vector<qint32> listed(const CriterionLists& lists, const QString& order)
    {
        auto rs = bank.main().openRecordset(buildSearch(lists).oprossql + order, db::RecordsetType::Snapshot);
        std::vector<qint32> out;
        for (; !rs->eof(); rs->moveNext())
            out.push_back(rs->value(QStringLiteral("oprosid")).toLong());
        return out;
    }

    resultstest::Bank bank;
    qint32 tMech = 0, tOpt = 0, tHist = 0, uIvanov = 0, uPetrov = 0, uObrien = 0;
    // Ids in order of creation: a to f at 0 to 5, and the attempt with the unknown status 7 at 6.
    std::vector<qint32> ids;
};

// One search with up to two criteria. k1 and k2 are indexes into CriterionLists, with -1 for an
// unused slot, and v1 and v2 hold the values picked for them. Values of one criterion are
// alternatives, while two criteria must both hold.
struct CountCase {
    const char* name;
    int k1;
    QStringList v1;
    int k2;
    QStringList v2;
    int count;
};

// Takes the stored attempts from Statements and adds the parameter through WithParamInterface,
// because Statements already derives from ::testing::Test and TestWithParam would bring in a
// second copy of it.
class SearchCount : public Statements, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(SearchCount, CountsTheMatchingAttempts)
{
    const CountCase& c = GetParam();
    CriterionLists lists;
    // A negative index must be skipped before the cast to size_t, which would turn -1 into a huge
    // index.
    if (c.k1 >= 0)
        lists[size_t(c.k1)] = c.v1;
    if (c.k2 >= 0)
        lists[size_t(c.k2)] = c.v2;
    EXPECT_EQ(count(lists), c.count);
    // The count and the list come from separate statements, so both are held to the same number;
    // otherwise the total shown could disagree with the rows listed.
    EXPECT_EQ(int(listed(lists, QString()).size()), c.count);
}

// The numbers follow from the rows in SetUp. "all" gives 6 of the 7 attempts, since the one with
// status 7 has no text. "dateAndStatus" starts from c, e and f on 06.03.2024 and keeps c and f,
// whose status is 1. "timeAndTest" matches a and c by time, and the test then leaves c. Times are
// written without a leading zero in the hour.
INSTANTIATE_TEST_SUITE_P(
    Criteria, SearchCount,
    ::testing::Values(CountCase{"all", -1, {}, -1, {}, 6}, CountCase{"discipline", 0, {"Физика"}, -1, {}, 4},
                      CountCase{"disciplineWithApostrophe", 0, {"История д'Арк"}, -1, {}, 2},
                      CountCase{"twoDisciplines", 0, {"Физика", "История д'Арк"}, -1, {}, 6},
                      CountCase{"test", 1, {"Механика"}, -1, {}, 3},
                      CountCase{"testOutsideChosenDiscipline", 0, {"История д'Арк"}, 1, {"Механика"}, 0},
                      CountCase{"groupWithApostrophe", 2, {"O'Neil"}, -1, {}, 2},
                      CountCase{"groupAndFamily", 2, {"ФИ-21"}, 3, {"Петров"}, 2},
                      CountCase{"familyWithApostrophe", 3, {"О'Брайен"}, -1, {}, 2},
                      CountCase{"oneDate", 4, {"05.03.2024"}, -1, {}, 2},
                      CountCase{"twoDates", 4, {"05.03.2024", "28.02.2024"}, -1, {}, 3},
                      CountCase{"dateAndStatus", 4, {"06.03.2024"}, 6, {"Тестирование завершено"}, 2},
                      CountCase{"oneTime", 5, {"9:00:00"}, -1, {}, 1},
                      CountCase{"timeWithSeconds", 5, {"10:15:05", "14:30:00"}, -1, {}, 2},
                      CountCase{"timeAndTest", 5, {"9:10:00", "9:00:00"}, 1, {"Оптика"}, 1},
                      CountCase{"status", 6, {"Прервано по времени", "Прервано преподавателем"}, -1, {}, 2},
                      CountCase{"nothingMatches", 3, {"Нет такого"}, -1, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Statements, SourceQueriesRunAndNarrow)
{
    // Collects the first column of each row as text, in the order of the query, so the comparisons
    // below check the sorting as well as the contents.
    auto firstColumn = [this](const QString& sql) {
        auto rs = bank.main().openRecordset(sql, db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toText();
        return out;
    };
    // The second argument narrows the tests to the chosen disciplines: "Средние века" belongs to
    // history and is left out.
    EXPECT_EQ(firstColumn(sourceQuery(1, {QStringLiteral("Физика")}, {})),
              (QStringList{QStringLiteral("Механика"), QStringLiteral("Оптика")}));
    // The third argument narrows the families to the chosen groups, so О'Брайен from the other
    // group is missing.
    EXPECT_EQ(firstColumn(sourceQuery(3, {}, {QStringLiteral("ФИ-21")})),
              (QStringList{QStringLiteral("Иванов"), QStringLiteral("Петров")}));
    // Dates come newest first and once each, although three of the found attempts fall on
    // 06.03.2024 and two on 05.03.2024.
    EXPECT_EQ(firstColumn(sourceQuery(4, {}, {})),
              (QStringList{QStringLiteral("06.03.2024"), QStringLiteral("05.03.2024"), QStringLiteral("28.02.2024")}));
    EXPECT_EQ(firstColumn(sourceQuery(6, {}, {})).size(), 4);
}

// Ordering keys in the table of the result list; the start time is always the last key.
TEST_F(Statements, EveryOrderingSortsAsItsKeysSay)
{
    // With no criterion picked the six findable attempts are listed; the seventh has no status
    // text and appears in none of the orders.
    const CriterionLists none;
    const qint32 a = ids[0], b = ids[1], c = ids[2], d = ids[3], e = ids[4], f = ids[5];
    // Groups: "O'Neil" < "ФИ-21"; families: "Иванов" < "О'Брайен" < "Петров" (Cyrillic О after И).
    EXPECT_EQ(listed(none, orderClause(true, true, true)), (std::vector<qint32>{e, d, c, a, f, b}));
    // The flags stand for group, family and date. With the group alone, the start time decides
    // inside it: e at 10:15:05 before d at 14:30, then f, b, a, c. A missing start time sorts
    // before the others, which puts f ahead of b at 8:30.
    EXPECT_EQ(listed(none, orderClause(true, false, false)), (std::vector<qint32>{e, d, f, b, a, c}));
    EXPECT_EQ(listed(none, orderClause(true, true, false)), (std::vector<qint32>{e, d, a, c, f, b}));
    EXPECT_EQ(listed(none, orderClause(false, true, true)), (std::vector<qint32>{c, a, e, d, f, b}));
    // The date key runs from newest to oldest while the time inside a day still ascends: f, c, e
    // on 6 March, b, a on 5 March, then d on 28 February.
    EXPECT_EQ(listed(none, orderClause(false, false, true)), (std::vector<qint32>{f, c, e, b, a, d}));
    EXPECT_EQ(listed(none, orderClause(false, true, false)), (std::vector<qint32>{a, c, e, d, f, b}));
    EXPECT_EQ(listed(none, orderClause(false, false, false)), (std::vector<qint32>{f, b, a, c, e, d}));
}

TEST_F(Statements, DeletionRemovesTheAttemptsAndTheirAnswersOnly)
{
    // One answer per attempt, the seventh included, so the answers table starts with as many rows
    // as there are attempts.
    for (qint32 id : ids)
        bank.answer(id, 1, {1}, Value(), 1);
    // The ids are passed as text, and the result must be tested before it is dereferenced. It
    // carries two statements because attempts and answers are reached through separate
    // connections, and each has to run on its own.
    const auto d = deletionStatements({QString::number(ids[1]), QString::number(ids[2])});
    ASSERT_TRUE(d);
    bank.main().execute(d->main, db::option::seeChanges);
    bank.answers().execute(d->answers, db::option::seeChanges);
    // Seven rows minus the two deleted leaves five in either table. The totals alone would not
    // show which rows went, so the next check looks for the two ids themselves.
    EXPECT_EQ(bank.count(bank.main(), QStringLiteral("oprosi")), int(ids.size()) - 2);
    EXPECT_EQ(bank.count(bank.answers(), QStringLiteral("otveti")), int(ids.size()) - 2);
    EXPECT_EQ(bank.count(bank.main(), QStringLiteral("oprosi where oprosid=%1 or oprosid=%2").arg(ids[1]).arg(ids[2])),
              0);
}

} // namespace
