// Typed values: what each kind converts to, with Null apart from 0 and from the empty text.

#include "platform/db/value.h"

#include <gtest/gtest.h>

using db::DataType;
using db::Value;

namespace
{

// One value together with the type it must report and the result of each conversion, so a kind of
// value is covered by adding a row.
struct ConversionCase {
    const char* name;
    Value value;
    DataType type;
    qint32 asLong;
    double asDouble;
    bool asBool;
    const char* asText;
};

class Conversions : public ::testing::TestWithParam<ConversionCase>
{
};

// Dates convert to days counted from 30 December 1899: 16 September 2024 is day 45551, and noon
// adds half a day, giving 45551.5.
const QDateTime noon(QDate(2024, 9, 16), QTime(12, 0), Qt::UTC);

} // namespace

// Null converts to 0, false and the empty text just as other values do, so isNull and the type are
// what tell it apart.
TEST_P(Conversions, GiveWhatTheRuntimeGave)
{
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.type(), c.type);
    EXPECT_EQ(c.value.isNull(), c.type == DataType::Null);
    EXPECT_EQ(c.value.toLong(), c.asLong);
    EXPECT_DOUBLE_EQ(c.value.toDouble(), c.asDouble);
    EXPECT_EQ(c.value.toBool(), c.asBool);
    EXPECT_EQ(c.value.toText().toStdString(), std::string(c.asText));
}

// Halves round to the even neighbour: 12.5 gives 12, 13.5 gives 14, and noon's 45551.5 gives
// 45552. True counts as -1. Numbers print with a decimal comma, but text is read with either a
// comma or a point. A date at midnight prints without its time, and a time on day zero prints
// without its date.
INSTANTIATE_TEST_SUITE_P(
    Value, Conversions,
    ::testing::Values(
        ConversionCase{"null", Value(), DataType::Null, 0, 0.0, false, ""},
        ConversionCase{"zero", Value(0), DataType::Long, 0, 0.0, false, "0"},
        ConversionCase{"emptyText", Value(QStringLiteral("")), DataType::Text, 0, 0.0, false, ""},
        ConversionCase{"negativeLong", Value(-12), DataType::Long, -12, -12.0, true, "-12"},
        ConversionCase{"double", Value(12.5), DataType::Double, 12, 12.5, true, "12,5"},
        ConversionCase{"halfRoundsToEven", Value(13.5), DataType::Double, 14, 13.5, true, "13,5"},
        ConversionCase{"true", Value(true), DataType::Boolean, -1, -1.0, true, "True"},
        ConversionCase{"false", Value(false), DataType::Boolean, 0, 0.0, false, "False"},
        ConversionCase{"textWithComma", Value(QStringLiteral("2,75")), DataType::Text, 3, 2.75, true, "2,75"},
        ConversionCase{"textWithPoint", Value(QStringLiteral("2.25")), DataType::Text, 2, 2.25, true, "2.25"},
        ConversionCase{"textNoNumber", Value(QStringLiteral("abc")), DataType::Text, 0, 0.0, false, "abc"},
        ConversionCase{"textTrue", Value(QStringLiteral("True")), DataType::Text, 0, 0.0, true, "True"},
        ConversionCase{"dateAtNoon", Value(noon), DataType::Date, 45552, 45551.5, true, "16.09.2024 12:00:00"},
        ConversionCase{"dateAlone", Value::date(QDate(2024, 9, 16)), DataType::Date, 45551, 45551.0, true,
                       "16.09.2024"},
        ConversionCase{"timeAlone", Value::date(Value::zeroDay(), QTime(18, 0)), DataType::Date, 1, 0.75, true,
                       "18:00:00"},
        ConversionCase{"binary", Value(QByteArray("ab")), DataType::Binary, 0, 0.0, false, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// Equality compares the kind as well as the content: 0 and false convert to the same number and
// are still unequal.
TEST(Value, NullZeroAndEmptyTextAreThreeDifferentValues)
{
    EXPECT_FALSE(Value() == Value(0));
    EXPECT_FALSE(Value() == Value(QStringLiteral("")));
    EXPECT_FALSE(Value(0) == Value(QStringLiteral("")));
    EXPECT_FALSE(Value(0) == Value(false));
    // A plain string literal has to make a text value; a pointer would otherwise convert to a
    // Boolean.
    EXPECT_TRUE(Value(QStringLiteral("")) == Value(""));
}

TEST(Value, DatesAreNaiveWhateverZoneTheyCameIn)
{
    // The clock fields must be kept and merely relabelled as UTC; converting by the machine's
    // offset would move 2:30 to another hour.
    const QDateTime local(QDate(2024, 3, 31), QTime(2, 30), Qt::LocalTime);
    const Value v(local);
    EXPECT_EQ(v.toDate().timeSpec(), Qt::UTC);
    EXPECT_EQ(v.toDate().date(), QDate(2024, 3, 31));
    EXPECT_EQ(v.toDate().time(), QTime(2, 30));
    EXPECT_EQ(Value::date(QDate(1997, 2, 23)).toDate().time(), QTime(0, 0));
}

TEST(Value, TextAndNumbersReadAsDates)
{
    EXPECT_EQ(Value(QStringLiteral("16.09.2024 10:05:00")).toDate(),
              QDateTime(QDate(2024, 9, 16), QTime(10, 5), Qt::UTC));
    // With slashes the month comes first, and the two-digit year 97 is read as 1997.
    EXPECT_EQ(Value(QStringLiteral("02/23/97 0:00:00")).toDate(), QDateTime(QDate(1997, 2, 23), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Value(45551.75).toDate(), QDateTime(QDate(2024, 9, 16), QTime(18, 0), Qt::UTC));
    // Below zero the whole part counts days backwards while the fraction still runs forwards from
    // midnight: -1 is 29 December 1899 and .25 is 6:00 on that day.
    EXPECT_EQ(Value(-1.25).toDate(), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    EXPECT_FALSE(Value(QStringLiteral("вчера")).toDate().isValid());
    EXPECT_FALSE(Value().toDate().isValid());
}
