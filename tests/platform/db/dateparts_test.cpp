// The day and the time of day of a date column compared with literals, as the attempt search
// compares them: in a column whose file keeps every value in the stored form the engine looks
// them up as ranges of the column; in a column of a file made elsewhere it computes them from
// whatever is stored. Both must find exactly the same rows.

#include "platform/db/detail/connection.h"
#include "platform/db/detail/schema.h"
#include "support/dbfixture.h"

#include <algorithm>

using namespace dbtest;

namespace
{

// Rows of both tables: every edge of a day and of the zero day, Null, and times on other days.
const char* const storedRows[] = {
    "(1, '2024-03-05 00:00:00')",
    "(2, '2024-03-05 23:59:59')",
    "(3, '2024-03-06 00:00:00')",
    "(4, '2024-03-04 23:59:59')",
    "(5, NULL)",
    "(6, '1899-12-30 09:00:00')",
    "(7, '2024-03-05 09:00:00')",
    "(8, '1899-12-29 09:00:00')",
    "(9, '1899-12-31 10:30:00')",
    "(10, '1899-12-30 10:30:00')",
};
// What only a file made elsewhere can hold: a regional text and a day number (45356.375 is
// 05.03.2024 9:00), both of 5 March at nine.
const char* const foreignRows[] = {"(11, '05.03.2024 9:00:00')", "(12, 45356.375)"};

QString manyDays(const QString& column, const QString& day)
{
    QStringList terms;
    for (int i = 1; i <= 70; ++i)
        terms << QStringLiteral("datevalue(") + column + QStringLiteral(")=datevalue('") + QString::number(i % 28 + 1) +
                     QStringLiteral(".01.1990')");
    terms << QStringLiteral("datevalue(") + column + QStringLiteral(")=datevalue('") + day + QStringLiteral("')");
    return terms.join(QLatin1String(" or "));
}

QString manyTimes(const QString& column)
{
    QStringList terms;
    for (int i = 0; i < 70; ++i)
        terms << QStringLiteral("timevalue(") + column + QStringLiteral(")=timevalue('") +
                     QString::number(10 + i / 60) + u':' + QString::number(i % 60) + QStringLiteral(":00')");
    return terms.join(QLatin1String(" or "));
}

struct PartCase {
    const char* name;
    QString where;            // with %1 for the column
    QList<int> stored;        // ids found in the stored-form table
    QList<int> foreignExtras; // and those found besides in the table made elsewhere
    bool ranged;              // the stored-form table is searched without computing the part
};

const PartCase partCases[] = {
    {"oneDay", QStringLiteral("datevalue(%1)=datevalue('05.03.2024')"), {1, 2, 7}, {11, 12}, true},
    {"dayWrittenFirst", QStringLiteral("datevalue('05.03.2024')=datevalue(%1)"), {1, 2, 7}, {11, 12}, true},
    {"twoDays",
     QStringLiteral("datevalue(%1)=datevalue('05.03.2024') or datevalue(%1)=datevalue('06.03.2024')"),
     {1, 2, 3, 7},
     {11, 12},
     true},
    {"dayAsDateLiteral", QStringLiteral("datevalue(%1)=#03/05/2024#"), {1, 2, 7}, {11, 12}, true},
    {"dayWithOtherTest", QStringLiteral("datevalue(%1)=datevalue('05.03.2024') and id > 1"), {2, 7}, {11, 12}, true},
    {"notTheDay", QStringLiteral("not (datevalue(%1)=datevalue('05.03.2024'))"), {3, 4, 6, 8, 9, 10}, {}, true},
    {"zeroDay", QStringLiteral("datevalue(%1)=datevalue('30.12.1899')"), {6, 10}, {}, true},
    // A day with a time of day is no day at all: nothing can equal it.
    {"dayAtTenIsNoDay", QStringLiteral("datevalue(%1)=#03/05/2024 10:00#"), {}, {}, false},
    {"moreDaysThanRanges", manyDays(QStringLiteral("%1"), QStringLiteral("05.03.2024")), {1, 2, 7}, {11, 12}, false},
    {"oneTime", QStringLiteral("timevalue(%1)=timevalue('9:00:00')"), {6, 7, 8}, {11, 12}, true},
    {"timeAsText", QStringLiteral("timevalue(%1)='9:00:00'"), {6, 7, 8}, {11, 12}, true},
    {"twoTimes",
     QStringLiteral("timevalue(%1)=timevalue('9:00:00') or timevalue(%1)=timevalue('10:30')"),
     {6, 7, 8, 9, 10},
     {11, 12},
     true},
    {"midnight", QStringLiteral("timevalue(%1)=timevalue('0:00:00')"), {1, 3}, {}, true},
    {"manyTimes",
     manyTimes(QStringLiteral("%1")) + QStringLiteral(" or timevalue(%1)=timevalue('10:30')"),
     {9, 10},
     {},
     true},
    // A time on a day other than the zero day is no time of day: nothing can equal it.
    {"timeOnADayIsNoTime", QStringLiteral("timevalue(%1)=#03/05/2024 09:00#"), {}, {}, false},
};

class DateParts : public EmptyFilesTest, public ::testing::WithParamInterface<PartCase>
{
  protected:
    void SetUp() override
    {
        EmptyFilesTest::SetUp();
        RawFile raw(files.main, false);
        db::TableLayout days{QStringLiteral("stored_days"),
                             {{QStringLiteral("id"), db::FieldType::Long}, {QStringLiteral("d"), db::FieldType::Date}},
                             {{QStringLiteral("d")}}};
        for (const QByteArray& s : db::schema::createStatements(days))
            raw.exec(QString::fromUtf8(s));
        raw.exec(QStringLiteral("CREATE TABLE foreign_days (id INTEGER, d DATETIME)"));
        raw.exec(QStringLiteral("CREATE INDEX ix_foreign_days_d ON foreign_days (d)"));
        for (const char* r : storedRows)
            for (const char* t : {"stored_days", "foreign_days"})
                raw.exec(QStringLiteral("INSERT INTO %1 (id, d) VALUES %2").arg(QLatin1String(t), QLatin1String(r)));
        for (const char* r : foreignRows)
            raw.exec(QStringLiteral("INSERT INTO foreign_days (id, d) VALUES %1").arg(QLatin1String(r)));
    }

    QString statement(const char* table) const
    {
        return QStringLiteral("select id from %1 where %2 order by id")
            .arg(QLatin1String(table), GetParam().where.arg(QStringLiteral("d")));
    }

    QList<int> found(const char* table)
    {
        auto d = openMain(true);
        auto rs = d->openRecordset(statement(table), db::RecordsetType::Snapshot);
        QList<int> ids;
        for (; !rs->eof(); rs->moveNext())
            ids << rs->value(0).toLong();
        return ids;
    }

    QString translated(const char* table)
    {
        db::Connection::Options o;
        o.readOnly = true;
        o.user = core::ownerAccount;
        return db::Connection::open(files.main, o)->translate(statement(table)).sql;
    }
};

} // namespace

TEST_P(DateParts, FindTheSameRowsWhereverTheyAreStored)
{
    const PartCase& c = GetParam();
    EXPECT_EQ(found("stored_days"), c.stored);
    QList<int> foreign = c.stored + c.foreignExtras;
    std::sort(foreign.begin(), foreign.end());
    EXPECT_EQ(found("foreign_days"), foreign);
}

TEST_P(DateParts, AreRangesOfTheColumnOnlyWhereTheFileKeepsTheStoredForm)
{
    const PartCase& c = GetParam();
    const QString stored = translated("stored_days");
    // Ranged, the time of day is computed only for values outside the zero day, after the range.
    const bool ranged =
        !stored.contains(QLatin1String("jet_datevalue")) &&
        stored.count(QLatin1String("jet_timevalue")) == stored.count(QLatin1String(" AND jet_timevalue"));
    EXPECT_EQ(c.ranged, ranged) << stored.toStdString();
    const QString foreign = translated("foreign_days");
    EXPECT_FALSE(foreign.contains(QLatin1String(" 99:99:99'"))) << foreign.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Search, DateParts, ::testing::ValuesIn(partCases),
                         [](const auto& info) { return std::string(info.param.name); });
