/*
 * Checks the regional functions that turn dates, times, numbers and day serials into text and
 * back. Nearly all cases are rows of tables: a struct holds one row, an empty fixture class
 * carries it, a TEST_P body runs the check, and INSTANTIATE_TEST_SUITE_P supplies the rows and
 * names them. The helpers at and timeOnly build the expected moments in UTC, and an invalid
 * QDateTime in a row means that the text must be refused. Plain TEST bodies cover single pieces
 * and round trips. The tests share no mutable state, so their order does not matter.
 */
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A date that does not exist, such as at(2000, 2, 31), gives an invalid QDateTime. In a ReadCase
// that means refusal, so a mistyped date in a row turns the check around instead of failing to
// build.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A time without a date is a moment on the zero day: timeOnly(13, 45) is 30.12.1899 13:45 UTC. The
// day comes from the code under test, and dateAndTimePieces compares it with a literal date.
QDateTime timeOnly(int h, int mi, int s = 0)
{
    return QDateTime(regional::zeroDay(), QTime(h, mi, s), Qt::UTC);
}

// Used by both date suites. The name becomes part of the test's name, so it must be unique within
// its table and hold only letters, digits and underscores, as GoogleTest requires.
struct ReadCase {
    const char* name;
    const char* text;
    QDateTime expected; // invalid: the text is no date
};

class ReadDateTime : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadDateTime, readsAsTheRuntimeDoes)
{
    const ReadCase& c = GetParam();
    // Some rows hold Cyrillic words, so the bytes are decoded as UTF-8.
    const auto got = regional::parseDateTime(QString::fromUtf8(c.text));
    if (!c.expected.isValid()) {
        // The streamed message is evaluated only when the check fails, that is when got holds a
        // value, so an empty result is not dereferenced here.
        EXPECT_FALSE(got.has_value()) << c.text << " read as " << got->toString(Qt::ISODate).toStdString();
        return;
    }
    // ASSERT leaves the test at this point, since the lines below dereference got.
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(got->date(), c.expected.date()) << c.text;
    EXPECT_EQ(got->time(), c.expected.time()) << c.text;
    EXPECT_EQ(got->timeSpec(), Qt::UTC) << "dates are naive values kept in UTC";
}

// With points the day comes first, with slashes the month: 2/3/2004 is 3 February. If that order
// gives an impossible month, the two are swapped: 02.23.1997 and 23/02/97 both become 23 February
// 1997, while 13/13/2000 fails either way. Two-digit years split at 30, so 29 is 2029 and 30 is
// 1930. A time needs at least hour and minutes, and a blank between it and the date.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDateTime,
    ::testing::Values(ReadCase{"shortDate", "23.02.1997", at(1997, 2, 23)},
                      ReadCase{"shortDateOneDigitParts", "3.2.1997", at(1997, 2, 3)},
                      ReadCase{"twoDigitYearLastCentury", "3.2.97", at(1997, 2, 3)},
                      ReadCase{"twoDigitYearPivot30", "1.1.30", at(1930, 1, 1)},
                      ReadCase{"twoDigitYearPivot29", "1.1.29", at(2029, 1, 1)},
                      ReadCase{"twoDigitYear00", "01.01.00", at(2000, 1, 1)},
                      ReadCase{"dateWithTime", "12.12.2015 10:05:07", at(2015, 12, 12, 10, 5, 7)},
                      ReadCase{"dateWithShortTime", "12.12.2015 9:05", at(2015, 12, 12, 9, 5)},
                      ReadCase{"dateWithTwoBlanks", "12.12.2015  0:00:00", at(2015, 12, 12)},
                      ReadCase{"surroundingBlanks", "  05.06.2001 ", at(2001, 6, 5)},
                      ReadCase{"dottedMonthOutOfRangeSwaps", "02.23.1997", at(1997, 2, 23)},
                      ReadCase{"timeAloneOnZeroDay", "0:01:00", timeOnly(0, 1)},
                      ReadCase{"timeWithoutSeconds", "13:45", timeOnly(13, 45)},
                      ReadCase{"timeLeadingZero", "09:05:03", timeOnly(9, 5, 3)},
                      ReadCase{"monthDayYearClosed", "12/12/97 0:00:00", at(1997, 12, 12)},
                      ReadCase{"monthFirstLenientOpenFrom", "02/23/97 0:00:00", at(1997, 2, 23)},
                      ReadCase{"monthDayFourDigitYear", "12/12/2015 0:00:00", at(2015, 12, 12)},
                      ReadCase{"monthDayPlainOrder", "2/3/2004", at(2004, 2, 3)},
                      ReadCase{"statementSlashesStayMonthFirst", "01/09/2026", at(2026, 1, 9)},
                      ReadCase{"dayFirstWhenMonthImpossible", "23/02/97", at(1997, 2, 23)},
                      ReadCase{"monthDayWithTime", "7/4/1999 23:59:59", at(1999, 7, 4, 23, 59, 59)},
                      ReadCase{"isoForm", "1997-12-12 00:00:00", at(1997, 12, 12)},
                      ReadCase{"zeroDayItself", "30.12.1899", at(1899, 12, 30)}, ReadCase{"empty", "", QDateTime()},
                      ReadCase{"blanks", "   ", QDateTime()}, ReadCase{"word", "вчера", QDateTime()},
                      ReadCase{"number", "5", QDateTime()}, ReadCase{"noSuchDay", "31.02.2000", QDateTime()},
                      ReadCase{"neitherOrderValid", "13/13/2000", QDateTime()},
                      ReadCase{"hourTooLarge", "24:00", QDateTime()}, ReadCase{"minuteTooLarge", "10:60", QDateTime()},
                      ReadCase{"threeDigitYear", "1.1.199", QDateTime()},
                      ReadCase{"trailingText", "12.12.2015 абв", QDateTime()},
                      ReadCase{"timeWithoutBlank", "12.12.201510:00", QDateTime()},
                      ReadCase{"missingYear", "12.12", QDateTime()}, ReadCase{"hourOnly", "10:", QDateTime()}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadTypedDateTime : public ::testing::TestWithParam<ReadCase>
{
};

// Unlike parseDateTime, points, slashes and dashes are all day first here and nothing is swapped.
// 01/09/2026 is 1 September, where parseDateTime gives 9 January, and 12/31/2026 is refused
// because there is no month 31.
TEST_P(ReadTypedDateTime, readsDayFirstAsARussianWorkstationDoes)
{
    const ReadCase& c = GetParam();
    const auto got = regional::parseTypedDateTime(QString::fromUtf8(c.text));
    if (!c.expected.isValid()) {
        EXPECT_FALSE(got.has_value()) << c.text << " read as " << got->toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.expected) << c.text << " read as " << got->toString(Qt::ISODate).toStdString();
    // QDateTime equality compares moments, not how they are kept, so the UTC spec needs its own
    // check.
    EXPECT_EQ(got->timeSpec(), Qt::UTC);
}

// A leading four-digit year makes 2026-09-01 year first, although 1-9-2026 with the same dashes is
// day first. Both separators must be the same, so 01/09.2026 is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadTypedDateTime,
    ::testing::Values(
        ReadCase{"points", "01.09.2026", at(2026, 9, 1)}, ReadCase{"slashes", "01/09/2026", at(2026, 9, 1)},
        ReadCase{"dashes", "1-9-2026", at(2026, 9, 1)}, ReadCase{"slashesTwoDigitYear", "1/9/26", at(2026, 9, 1)},
        ReadCase{"dashesTwoDigitYearLastCentury", "23-02-97", at(1997, 2, 23)},
        ReadCase{"pointsTwoDigitYearPivot", "1.1.30", at(1930, 1, 1)},
        ReadCase{"isoForm", "2026-09-01", at(2026, 9, 1)},
        ReadCase{"withTime", "01/09/2026 8:30", at(2026, 9, 1, 8, 30)},
        ReadCase{"withTimeAndSeconds", " 1-9-2026  23:59:59 ", at(2026, 9, 1, 23, 59, 59)},
        ReadCase{"noSuchDaySlashes", "31/02/2026", QDateTime()}, ReadCase{"noSuchDayDashes", "30-2-2026", QDateTime()},
        ReadCase{"monthFirstIsNotSwapped", "12/31/2026", QDateTime()},
        ReadCase{"monthFirstWithPointsIsNotSwapped", "02.23.1997", QDateTime()},
        ReadCase{"mixedSeparators", "01/09.2026", QDateTime()}, ReadCase{"threeDigitYear", "1/9/202", QDateTime()},
        ReadCase{"timeAloneOnZeroDay", "8:30", timeOnly(8, 30)}, ReadCase{"empty", "", QDateTime()},
        ReadCase{"word", "завтра", QDateTime()}, ReadCase{"trailingText", "01/09/2026 утром", QDateTime()},
        ReadCase{"timeWithoutBlank", "01/09/20268:30", QDateTime()}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    QDateTime value;
    const char* expected;
};

class FormatDateTime : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatDateTime, showsDateTimeOrBoth)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(regional::formatDateTime(c.value).toStdString(), c.expected);
}

// Midnight drops the time and the zero day drops the date. When both hold, the zero day wins:
// timeOnly(0, 0) shows as 0:00:00, not as 30.12.1899.
INSTANTIATE_TEST_SUITE_P(Values, FormatDateTime,
                         ::testing::Values(FormatCase{"dateOnlyAtMidnight", at(1997, 12, 12), "12.12.1997"},
                                           FormatCase{"timeOnlyOnZeroDay", timeOnly(0, 1), "0:01:00"},
                                           FormatCase{"afternoonOnZeroDay", timeOnly(14, 5, 9), "14:05:09"},
                                           FormatCase{"zeroDayMidnightShowsAsTime", timeOnly(0, 0), "0:00:00"},
                                           FormatCase{"both", at(2015, 2, 3, 9, 8, 7), "03.02.2015 9:08:07"},
                                           FormatCase{"invalidIsEmpty", QDateTime(), ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Regional, dateAndTimePieces)
{
    EXPECT_EQ(regional::formatDate(QDate(2001, 6, 5)), QStringLiteral("05.06.2001"));
    EXPECT_EQ(regional::formatTime(QTime(0, 0)), QStringLiteral("0:00:00"));
    EXPECT_EQ(regional::formatTime(QTime(23, 59, 1)), QStringLiteral("23:59:01"));
    EXPECT_EQ(regional::formatTime(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
    EXPECT_EQ(regional::formatTime(QTime(10, 0, 59)), QStringLiteral("10:00:59"));
    // A default QTime is null, unlike QTime(0, 0), which is a real midnight and shows as 0:00:00.
    EXPECT_EQ(regional::formatTime(QTime()), QString());
    // formatDate writes the zero day like other dates; leaving it out is done by formatDateTime.
    EXPECT_EQ(regional::formatDate(QDate(1899, 12, 30)), QStringLiteral("30.12.1899"));
    // The year is padded to four digits, as day and month are to two; the hour in formatTime is
    // not padded.
    EXPECT_EQ(regional::formatDate(QDate(987, 1, 31)), QStringLiteral("31.01.0987"));
    EXPECT_EQ(regional::formatDate(QDate(9999, 12, 31)), QStringLiteral("31.12.9999"));
    EXPECT_EQ(regional::formatDate(QDate()), QString());
    EXPECT_EQ(regional::zeroDay(), QDate(1899, 12, 30));
}

TEST(Regional, monthDayYearWritesWhatItReadsBack)
{
    const QDateTime v = at(1997, 2, 23, 7, 3, 0);
    EXPECT_EQ(regional::formatMonthDayYear(v), QStringLiteral("2/23/1997 7:03:00"));
    // An optional without a value compares unequal to v, so a text that cannot be read fails the
    // check without being dereferenced.
    EXPECT_EQ(regional::parseDateTime(regional::formatMonthDayYear(v)), v);
}

TEST(Regional, shownValuesReadBackUnchanged)
{
    // The values cover the three shapes formatDateTime writes: date alone, time alone and both.
    // Years are written with four digits, so the split at 30 plays no part.
    for (const QDateTime& v : {at(1997, 12, 12), timeOnly(0, 1), at(2015, 2, 3, 9, 8, 7), at(2029, 12, 31, 23, 59, 59)})
        EXPECT_EQ(regional::parseDateTime(regional::formatDateTime(v)), v) << regional::formatDateTime(v).toStdString();
}

// The text works in both directions: it is the expected output of formatNumber and then the input
// of parseNumber.
struct NumberCase {
    const char* name;
    double value;
    const char* text;
};

class FormatNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(FormatNumber, decimalCommaAndBack)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(regional::formatNumber(c.value).toStdString(), c.text);
    const auto back = regional::parseNumber(QString::fromUtf8(c.text));
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*back, c.value);
}

// The long values need more than the six digits of default formatting, which would turn
// 123456789012 into 1.23457e+11. Thousands are not grouped, in keeping with parseNumber refusing
// "1 000".
INSTANTIATE_TEST_SUITE_P(Numbers, FormatNumber,
                         ::testing::Values(NumberCase{"whole", 12, "12"}, NumberCase{"zero", 0, "0"},
                                           NumberCase{"negativeWhole", -7, "-7"}, NumberCase{"fraction", 12.5, "12,5"},
                                           NumberCase{"negativeFraction", -0.25, "-0,25"},
                                           NumberCase{"percent", 66.6666666666667, "66,6666666666667"},
                                           NumberCase{"large", 123456789012, "123456789012"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Regional, parseNumberTakesCommaOrPointOnly)
{
    // The fallback differs from the expected number, so an empty result fails the comparison; that
    // is why the -40 line uses 0 instead of -1.
    EXPECT_DOUBLE_EQ(regional::parseNumber(QStringLiteral("3.5")).value_or(-1), 3.5);
    EXPECT_DOUBLE_EQ(regional::parseNumber(QStringLiteral(" 3,5 ")).value_or(-1), 3.5);
    EXPECT_DOUBLE_EQ(regional::parseNumber(QStringLiteral("-40")).value_or(0), -40);
    EXPECT_FALSE(regional::parseNumber(QString()).has_value());
    EXPECT_FALSE(regional::parseNumber(QStringLiteral("1,2,3")).has_value());
    EXPECT_FALSE(regional::parseNumber(QStringLiteral("12abc")).has_value());
    EXPECT_FALSE(regional::parseNumber(QStringLiteral("1 000")).has_value());
    EXPECT_FALSE(regional::parseNumber(QStringLiteral("-")).has_value());
}

struct ValCase {
    const char* name;
    const char* text;
    double expected;
};

class Val : public ::testing::TestWithParam<ValCase>
{
};

// val has no way to report failure: it reads as far as the text makes sense and gives 0 when no
// number starts it, where parseNumber refuses the whole text.
TEST_P(Val, readsTheLeadingNumber)
{
    const ValCase& c = GetParam();
    const double got = regional::val(QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(got, c.expected) << c.text;
}

// Blanks and line breaks are skipped even between digits, so " 1 2 3" is 123. Only a point is
// decimal, so "3,75" stops at 3. The exponent letter may be e or d, and 2d3 is 2 * 1000; without
// digits after it, it is ignored. Hex of four digits is taken as signed 16-bit: &HFFFF is 65535 -
// 65536 = -1. Octal &O17 is 8 + 7 = 15.
INSTANTIATE_TEST_SUITE_P(Texts, Val,
                         ::testing::Values(ValCase{"empty", "", 0}, ValCase{"digits", "42", 42},
                                           ValCase{"trailingLetters", "12abc", 12}, ValCase{"letters", "abc", 0},
                                           ValCase{"pointIsDecimal", "3.75", 3.75}, ValCase{"commaStops", "3,75", 3},
                                           ValCase{"blanksInside", " 1 2 3", 123}, ValCase{"negative", "-5", -5},
                                           ValCase{"plus", "+5", 5}, ValCase{"doubleSign", "--5", 0},
                                           ValCase{"exponent", "1.5e2", 150}, ValCase{"exponentD", "2d3", 2000},
                                           ValCase{"bareExponent", "7e", 7}, ValCase{"hex", "&HFF", 255},
                                           ValCase{"hexSixteenBit", "&HFFFF", -1}, ValCase{"octal", "&O17", 15},
                                           ValCase{"leadingPoint", ".5", 0.5},
                                           ValCase{"secondPointStops", "1.2.3", 1.2},
                                           ValCase{"lineBreaks", "1\r\n2", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SerialCase {
    const char* name;
    double serial;
    QDate date;
    QTime time;
};

class DaySerial : public ::testing::TestWithParam<SerialCase>
{
};

// Day numbers count from the zero day; before it the fraction still runs forward in the day.
TEST_P(DaySerial, convertsBothWays)
{
    const SerialCase& c = GetParam();
    const QDateTime dt(c.date, c.time, Qt::UTC);
    EXPECT_EQ(regional::dateFromSerial(c.serial), dt);
    EXPECT_DOUBLE_EQ(regional::dateToSerial(dt), c.serial);
}

// For -1.25 the whole part -1 gives 29 December and the fraction 0.25 gives 6:00 on that day;
// plain subtraction would give 28 December 18:00. The fractions are quarters and halves, which a
// double holds exactly.
INSTANTIATE_TEST_SUITE_P(Days, DaySerial,
                         ::testing::Values(SerialCase{"zeroDay", 0.0, QDate(1899, 12, 30), QTime(0, 0)},
                                           SerialCase{"noonNextDay", 1.5, QDate(1899, 12, 31), QTime(12, 0)},
                                           SerialCase{"beforeZeroDay", -1.25, QDate(1899, 12, 29), QTime(6, 0)},
                                           SerialCase{"modernDate", 45537.75, QDate(2024, 9, 2), QTime(18, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// dateFromSerial reports failure by an invalid QDateTime, not by an empty optional as the parsers
// do. The serial 1e9 lies some 2.7 million years after the zero day. NaN is tried separately
// because it compares false with any limit.
TEST(Regional, daySerialOutOfRangeIsNoDate)
{
    EXPECT_FALSE(regional::dateFromSerial(1e9).isValid());
    EXPECT_FALSE(regional::dateFromSerial(std::nan("")).isValid());
}

} // namespace
