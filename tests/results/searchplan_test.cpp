// How SQLite runs the attempt search: whatever the user picks attempts by, the count and the list
// start from what was picked and read only the attempts that match, never every attempt of the
// file (a million of them take a tenth of a second to read through). The plan depends on the
// statement and the indexes alone, so an empty set of files shows it.

#include "platform/db/detail/connection.h"
#include "platform/db/detail/jetsql.h"
#include "results/frmresul_text.h"
#include "results/querybuilder.h"
#include "support/resultsbank.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace results;

namespace
{

struct PlanCase {
    const char* name;
    int criterion; // -1: every criterion at once
};

const PlanCase planCases[] = {
    {"disciplines", 0}, {"tests", 1}, {"groups", 2},   {"families", 3},
    {"dates", 4},       {"times", 5}, {"statuses", 6}, {"everyCriterion", -1},
};

CriterionLists twoValues(int criterion)
{
    const std::array<QStringList, criterionCount> values{{
        {QStringLiteral("Физика"), QStringLiteral("История д'Арк")},
        {QStringLiteral("Механика"), QStringLiteral("Оптика")},
        {QStringLiteral("ФИ-21"), QStringLiteral("O'Neil")},
        {QStringLiteral("Иванов"), QStringLiteral("О'Брайен")},
        {QStringLiteral("05.03.2024"), QStringLiteral("06.03.2024")},
        {QStringLiteral("9:00:00"), QStringLiteral("10:30:00")},
        {QStringLiteral("Прервано по времени"), QStringLiteral("Прервано преподавателем")},
    }};
    CriterionLists lists;
    for (int k = 0; k < criterionCount; ++k)
        if (criterion < 0 || criterion == k)
            lists[static_cast<size_t>(k)] = values[static_cast<size_t>(k)];
    return lists;
}

// The steps of SQLite's plan for a statement as the engine translates it.
QStringList planOf(const QString& path, const QString& jetSql)
{
    db::Connection::Options o;
    o.readOnly = true;
    o.user = core::ownerAccount;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + db::Connection::open(path, o)->translate(jetSql).sql.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::jetsql::registerFunctions(db);
    QStringList steps;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.constData();
    while (st && sqlite3_step(st) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return steps;
}

class SearchPlan : public ::testing::TestWithParam<PlanCase>
{
};

} // namespace

TEST_P(SearchPlan, ReadsOnlyTheAttemptsThatMatch)
{
    const SearchTexts t = buildSearch(twoValues(GetParam().criterion));
    for (const QString& statement : {t.countsql, t.oprossql + orderClause(true, true, true)}) {
        const QStringList steps = planOf(resultstest::pristine().main, statement);
        ASSERT_FALSE(steps.isEmpty());
        for (const QString& step : steps)
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN oprosi"))) << steps.join(u'\n').toStdString();
    }
}

// With nothing picked, the list reads every attempt: in one pass over the table, whichever order
// the user ticked, not through an index that gives some order but looks each row up at random.
TEST(WholeList, ReadsTheAttemptsInOnePassInEveryOrder)
{
    for (int order = 0; order < 8; ++order) {
        const QString statement = oprosBase() + orderClause(order & 1, order & 2, order & 4);
        const QStringList steps = planOf(resultstest::pristine().main, statement);
        EXPECT_TRUE(steps.contains(QLatin1String("SCAN oprosi"))) << statement.toStdString() << '\n'
                                                                  << steps.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EachCriterion, SearchPlan, ::testing::ValuesIn(planCases),
                         [](const auto& info) { return std::string(info.param.name); });
