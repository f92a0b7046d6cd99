// The access window's rules without the window: the statement texts, the minute-boundary rule of
// the availability label, the typed moments a save writes, and the fixed moments as the engine
// stores them.

#include "access/prava.h"
#include "platform/db/support/dbfixture.h"

#include <gtest/gtest.h>

using namespace useraccess::prava;
using dbtest::RawFile;

namespace
{

// Fixed to UTC, so that neither the machine's time zone nor a daylight-saving change can shift a
// case.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

// Whole strings are compared, so even the runs of blanks count. The ids 4 and 9 differ, so a
// swapped pair shows: insertClosedSql takes the group first, the other functions the scenario
// first.
TEST(AccessStatements, AreTheSystemsTexts)
{
    const QString q = QStringLiteral("'");
    EXPECT_EQ(groupsSql(), "select groupi.groupid, groupi.groupname from groupi   order by groupi.groupname");
    EXPECT_EQ(accessRowSql(4, 9), "select prava_scen.date1, prava_scen.date2 from prava_scen   where "
                                  "prava_scen.scenarioid=4 and prava_scen.groupid=9");
    // Closed is stored as two equal moments, which leave no time between them.
    EXPECT_EQ(insertClosedSql(9, 4, q), "insert into prava_scen ( groupid, scenarioid, date1, date2) values (9 ,4, "
                                        "'12/12/97 0:00:00', '12/12/97 0:00:00' )");
    EXPECT_EQ(closeNowSql(4, 9, q), "update prava_scen set date1='12/12/97 0:00:00' ,date2='12/12/97 0:00:00' where "
                                    "scenarioid=4 and groupid=9");
    EXPECT_EQ(openNowSql(4, 9, q), "update prava_scen set date1='02/23/97 0:00:00' ,date2='12/12/2099 0:00:00' where "
                                   "scenarioid=4 and groupid=9");
    EXPECT_EQ(saveSql("01.09.2026 8:00", "30.06.2027 18:00:00", 4, 9, q),
              "update prava_scen set date1='01.09.2026 8:00', date2='30.06.2027 18:00:00' where scenarioid=4 and "
              "groupid=9");
}

struct OpenCase {
    const char* what;
    QDateTime date1, date2, now;
    bool open;
};

class Availability : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(Availability, FollowsTheMinuteBoundaries)
{
    const OpenCase& c = GetParam();
    EXPECT_EQ(isOpenAt({c.date1, c.date2}, c.now), c.open) << c.what;
}

// The cases agree with dropping the seconds and asking for date1 < now < date2, both strict. An
// opening at 10:00:59 is therefore open at 10:01:00, one second later, while one at 10:00:00 is
// still closed at 10:00:59. Two moments within one minute leave no minute between them, and a
// missing opening moment means closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Availability,
    ::testing::Values(
        OpenCase{"still closed within the opening minute", at(2026, 5, 4, 10), at(2026, 5, 4, 12),
                 at(2026, 5, 4, 10, 0, 59), false},
        OpenCase{"open from the next minute", at(2026, 5, 4, 10), at(2026, 5, 4, 12), at(2026, 5, 4, 10, 1), true},
        OpenCase{"open up to the minute before closing", at(2026, 5, 4, 10), at(2026, 5, 4, 12),
                 at(2026, 5, 4, 11, 59, 59), true},
        OpenCase{"closed at the closing moment", at(2026, 5, 4, 10), at(2026, 5, 4, 12), at(2026, 5, 4, 12), false},
        OpenCase{"an opening late in its minute still waits for the next", at(2026, 5, 4, 10, 0, 59),
                 at(2026, 5, 4, 12), at(2026, 5, 4, 10, 1), true},
        OpenCase{"both moments in one minute never open", at(2026, 5, 4, 10, 0, 5), at(2026, 5, 4, 10, 0, 50),
                 at(2026, 5, 4, 10, 0, 30), false},
        OpenCase{"the closed pair", at(1997, 12, 12), at(1997, 12, 12), at(2026, 5, 4), false},
        OpenCase{"allowed at once", at(1997, 2, 23), at(2099, 12, 12), at(2026, 5, 4), true},
        OpenCase{"after the old closing day", at(1997, 2, 23), at(2015, 12, 12), at(2026, 5, 4), false},
        OpenCase{"before 1899 the minutes still count down", at(1890, 1, 1, 0, 0, 30), at(1890, 1, 1, 0, 2),
                 at(1890, 1, 1, 0, 1, 0), true},
        OpenCase{"no opening moment", QDateTime(), at(2099, 1, 1), at(2026, 5, 4), false}));

// The hour has no leading zero, but minutes, seconds, day and month are padded. Midnight is
// written out as 0:00:00, while a missing moment gives an empty day.
TEST(AccessMoments, ShowAsDayAndTimeOfDay)
{
    EXPECT_EQ(dayText(at(1997, 12, 12)), "12.12.1997");
    EXPECT_EQ(timeText(at(1997, 12, 12)), "0:00:00");
    EXPECT_EQ(timeText(at(2026, 1, 2, 9, 5, 7)), "9:05:07");
    EXPECT_EQ(dayText(QDateTime()), "");
}

struct TypedCase {
    const char* what;
    const char* day;
    const char* time;
    const char* written; // empty: refused
    // Compared only for a refused case, and only as the beginning of the message.
    const char* problemStart;
};

class Typed : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(Typed, MomentsAreCheckedBeforeTheyAreWritten)
{
    const TypedCase& c = GetParam();
    const TypedMoment m = typedMoment(QString::fromUtf8(c.day), QString::fromUtf8(c.time));
    if (*c.written) {
        // ASSERT rather than EXPECT, because the next line dereferences m.text and must not run
        // when it is empty.
        ASSERT_TRUE(m.text) << c.what << ": " << m.problem.toStdString();
        EXPECT_EQ(*m.text, QString::fromUtf8(c.written)) << c.what;
    } else {
        EXPECT_FALSE(m.text) << c.what;
        EXPECT_TRUE(m.problem.startsWith(QString::fromUtf8(c.problemStart)))
            << c.what << ": " << m.problem.toStdString();
    }
}

// An accepted day comes out with two-digit day and month and a full year, so 1.9.26 becomes
// 01.09.2026; the time only loses its outer blanks, and 8:00 gains no seconds. Slashes are read
// day first and not swapped: 09/30/2026 is refused, as there is no month 30. The apostrophe
// matters because saveSql puts the text between quotes, where it would end the literal early.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typed,
    ::testing::Values(TypedCase{"short date and time", "01.09.2026", "8:00", "01.09.2026 8:00", ""},
                      TypedCase{"two-digit year and blanks", " 1.9.26 ", " 8:00:30 ", "01.09.2026 8:00:30", ""},
                      TypedCase{"slashes, day first", "01/09/2026", "8:00", "01.09.2026 8:00", ""},
                      TypedCase{"dashes, two-digit year", "1-9-26", "8:00", "01.09.2026 8:00", ""},
                      TypedCase{"no such day", "31.02.2026", "8:00", "", "«31.02.2026» не является датой"},
                      TypedCase{"no such day with slashes", "31/02/2026", "8:00", "", "«31/02/2026» не является датой"},
                      TypedCase{"month first", "09/30/2026", "8:00", "", "«09/30/2026» не является датой"},
                      TypedCase{"letters for a day", "завтра", "8:00", "", "«завтра» не является датой"},
                      TypedCase{"a time in the day box", "8:00", "8:00", "", "«8:00» не является датой"},
                      TypedCase{"no such time", "01.09.2026", "25:00", "", "«25:00» не является временем суток"},
                      TypedCase{"a date in the time box", "01.09.2026", "01.09.2026", "",
                                "«01.09.2026» не является временем суток"},
                      TypedCase{"an empty time box", "01.09.2026", "", "", "«» не является временем суток"},
                      TypedCase{"an apostrophe", "01.09.2026", "8:00'", "", "«8:00'» не является временем суток"}));

class StoredMoments : public dbtest::EmptyFilesTest
{
};

// The engine reads the fixed texts as the moments they stand for.
TEST_F(StoredMoments, FixedTextsAreReadAsTheirMoments)
{
    auto maindb = openMain();
    // The first group of the empty file is expected to get id 1, which the statements below use.
    // Scenario 7 gets no row of its own.
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('Г')"));
    maindb->execute(insertClosedSql(1, 7, QStringLiteral("'")));
    // RawFile shows the stored text itself, so a misread date cannot be hidden by the engine
    // converting it back.
    EXPECT_EQ(RawFile(files.main).rows("SELECT date1, date2 FROM prava_scen"),
              (QList<QStringList>{{"1997-12-12 00:00:00", "1997-12-12 00:00:00"}}));
    maindb->execute(openNowSql(7, 1, QStringLiteral("'")));
    EXPECT_EQ(RawFile(files.main).rows("SELECT date1, date2 FROM prava_scen"),
              (QList<QStringList>{{"1997-02-23 00:00:00", "2099-12-12 00:00:00"}}));
    // Typed with slashes but written with dots, and stored as 1 September, not 9 January; the
    // fixed texts put the month first, as 02/23/97 shows.
    const TypedMoment from = typedMoment(QStringLiteral("01/09/2026"), QStringLiteral("8:00"));
    const TypedMoment until = typedMoment(QStringLiteral("30.06.2027"), QStringLiteral("18:30:15"));
    maindb->execute(saveSql(*from.text, *until.text, 7, 1, QStringLiteral("'")));
    EXPECT_EQ(RawFile(files.main).rows("SELECT date1, date2 FROM prava_scen"),
              (QList<QStringList>{{"2026-09-01 08:00:00", "2027-06-30 18:30:15"}}));
    auto rs = maindb->openRecordset(accessRowSql(7, 1), db::RecordsetType::Snapshot);
    const AccessWindow w = fromRow(rs->value(0), rs->value(1));
    // QDateTime compares instants, so where local time differs from UTC these checks also hold
    // fromRow to UTC.
    EXPECT_EQ(w.date1, at(2026, 9, 1, 8));
    EXPECT_EQ(w.date2, at(2027, 6, 30, 18, 30, 15));
}
