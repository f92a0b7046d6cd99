// The attempts the database tool adds for review: enough variety for a real list, and each one
// as a testing station would have recorded it.

#include "support/resultsbank.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// GoogleTest builds a new fixture object for each test, so each test reads its own bank opened in
// the demo state. The helpers only read it.
class DemoAttempts : public ::testing::Test
{
  protected:
    resultstest::Bank bank{resultstest::Start::demo};

    db::Value scalar(db::Database& d, const QString& sql)
    {
        // The SQL may return several rows, but only the first column of the first row is used.
        auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
        return rs->eof() ? db::Value() : rs->value(0);
    }
    // Values are compared as text and duplicates collapse, so the size of the set is the number of
    // different values even if the query repeats some.
    std::set<QString> distinct(const QString& sql)
    {
        auto rs = bank.main().openRecordset(sql, db::RecordsetType::Snapshot);
        std::set<QString> out;
        for (; !rs->eof(); rs->moveNext())
            out.insert(rs->value(0).toText());
        return out;
    }
};

TEST_F(DemoAttempts, SpreadOverGroupsDaysStatusesAndControlTypes)
{
    EXPECT_GE(bank.count(bank.main(), QStringLiteral("oprosi")), 36);
    // The join runs from attempts through their users to the groups, so a group whose users have
    // no attempts does not count towards the four.
    EXPECT_GE(distinct(QStringLiteral("select distinct groupi.groupname from oprosi, polsovateli, groupi where "
                                      "oprosi.polsovatelid=polsovateli.polsovatelid and "
                                      "polsovateli.groupid=groupi.groupid"))
                  .size(),
              4u);
    EXPECT_GE(distinct(QStringLiteral("select distinct datebegin from oprosi")).size(), 6u);
    // An exact set, not a minimum: each status from 0 to 3 must occur and no other value may.
    EXPECT_EQ(distinct(QStringLiteral("select distinct prerivan from oprosi")),
              (std::set<QString>{"0", "1", "2", "3"}));
    EXPECT_EQ(distinct(QStringLiteral("select distinct scentipcon from oprosi")), (std::set<QString>{"0", "1", "2"}));
    // A family name with an apostrophe, for the search's quoting.
    EXPECT_EQ(bank.count(bank.main(), QStringLiteral("polsovateli where family='О''Коннор'")), 1);
}

TEST_F(DemoAttempts, EachAgreesWithItsRecordedAnswers)
{
    auto a = bank.main().openRecordset(
        QStringLiteral("select oprosid, npravil, nvopr, prerivan, procent, ocenka, zachet, scentipcon, timeend from "
                       "oprosi"),
        db::RecordsetType::Snapshot);
    for (; !a->eof(); a->moveNext()) {
        const qint32 id = a->value(0).toLong();
        // Attempts and answers are in separate databases, so one query cannot join them; the
        // answers are counted again for each attempt id.
        const qint32 right =
            scalar(bank.answers(), QStringLiteral("select count(*) from otveti where itog=1 and oprosid=%1").arg(id))
                .toLong();
        const qint32 answered =
            scalar(bank.answers(), QStringLiteral("select count(*) from otveti where oprosid=%1").arg(id)).toLong();
        // Status 0 is an attempt still under way. It has no right count and no end time yet, and
        // must have fewer answers than questions. It skips the checks below, which need final
        // totals.
        if (a->value(QStringLiteral("prerivan")).toLong() == 0) {
            EXPECT_TRUE(a->value(QStringLiteral("npravil")).isNull()) << id;
            EXPECT_TRUE(a->value(QStringLiteral("timeend")).isNull()) << id;
            EXPECT_LT(answered, a->value(QStringLiteral("nvopr")).toLong()) << id;
            continue;
        }
        EXPECT_EQ(a->value(QStringLiteral("npravil")).toLong(), right) << id;
        EXPECT_EQ(a->value(QStringLiteral("nvopr")).toLong(), answered) << id;
        // Three right out of four must be stored as 75. The 100.0 keeps the division in floating
        // point. A finished attempt without answers would give 0/0, a NaN, and fail here.
        EXPECT_DOUBLE_EQ(a->value(QStringLiteral("procent")).toDouble(), right * 100.0 / answered) << id;
        // Control type 1 records its result as text in zachet; the other types must have a value
        // in ocenka.
        if (a->value(QStringLiteral("scentipcon")).toLong() == 1)
            EXPECT_FALSE(a->value(QStringLiteral("zachet")).toText().isEmpty()) << id;
        else
            EXPECT_FALSE(a->value(QStringLiteral("ocenka")).isNull()) << id;
    }
}

} // namespace
