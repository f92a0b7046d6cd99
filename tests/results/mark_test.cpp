/*
 * Checks the text shown for an attempt's result, which depends first on the control type and then
 * on the mark, the pass text or the level names. Each case supplies the first three values, and
 * the test adds the same five level names to all of them. Missing values and numbers outside the
 * known range have cases of their own, since they must give an empty text or the bare number.
 */
#include "results/mark.h"

#include <gtest/gtest.h>

using namespace results;
using db::Value;

namespace
{

// The inputs are Values rather than integers so that a case can leave any of them Null.
struct MarkCase {
    const char* name;
    Value scentipcon;
    Value ocenka;
    Value zachet;
    QString text;
};

class Mark : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(Mark, Text)
{
    const MarkCase& c = GetParam();
    // Level names are counted from 1, so level 2 picks the second entry. The fifth is Null to
    // cover a level that exists but has no name.
    MarkInput in{c.scentipcon,
                 c.ocenka,
                 c.zachet,
                 {Value("Уровень 1"), Value("Уровень 2"), Value("Уровень 3"), Value("Уровень 4"), Value()}};
    EXPECT_EQ(markText(in), c.text);
}

// Type 0 or Null puts a word after marks 2 to 5 and shows other marks as the bare number. Type 1
// shows zachet and ignores the mark, so a mark of 5 with незачет gives незачет. Types 2 and 3 use
// the mark as a level: 2 gives the second name, while 0 and 6 fall outside the five and give
// nothing. The remaining types, 4, 7 and -1 here, work like type 0 but write mark 3 as удовлет.
// instead of удовл., so the two word lists cannot be merged.
INSTANTIATE_TEST_SUITE_P(
    EveryControlType, Mark,
    ::testing::Values(
        MarkCase{"mark2", Value(qint32(0)), Value(qint32(2)), Value(), QStringLiteral("2 неудов.")},
        MarkCase{"mark3", Value(qint32(0)), Value(qint32(3)), Value(), QStringLiteral("3 удовл.")},
        MarkCase{"mark4", Value(qint32(0)), Value(qint32(4)), Value(), QStringLiteral("4 хорошо")},
        MarkCase{"mark5", Value(qint32(0)), Value(qint32(5)), Value(), QStringLiteral("5 отлично")},
        MarkCase{"mark1Alone", Value(qint32(0)), Value(qint32(1)), Value(), QStringLiteral("1")},
        MarkCase{"mark7Alone", Value(qint32(0)), Value(qint32(7)), Value(), QStringLiteral("7")},
        MarkCase{"markEmpty", Value(qint32(0)), Value(), Value("зачет"), QString()},
        MarkCase{"nullTypeIsMark", Value(), Value(qint32(3)), Value(), QStringLiteral("3 удовл.")},
        MarkCase{"passfailShowsZachet", Value(qint32(1)), Value(qint32(5)), Value("незачет"),
                 QStringLiteral("незачет")},
        MarkCase{"passfailEmptyZachet", Value(qint32(1)), Value(qint32(5)), Value(), QString()},
        MarkCase{"ratingLevel2", Value(qint32(2)), Value(qint32(2)), Value(), QStringLiteral("Уровень 2")},
        MarkCase{"ratingLevel0Empty", Value(qint32(2)), Value(qint32(0)), Value(), QString()},
        MarkCase{"ratingLevel6Empty", Value(qint32(2)), Value(qint32(6)), Value(), QString()},
        MarkCase{"ratingUnnamedLevel", Value(qint32(2)), Value(qint32(5)), Value(), QString()},
        MarkCase{"ratingRightLevel4", Value(qint32(3)), Value(qint32(4)), Value(), QStringLiteral("Уровень 4")},
        MarkCase{"ratingRightEmpty", Value(qint32(3)), Value(), Value(), QString()},
        MarkCase{"square3", Value(qint32(4)), Value(qint32(3)), Value(), QStringLiteral("3 удовлет.")},
        MarkCase{"square2", Value(qint32(4)), Value(qint32(2)), Value(), QStringLiteral("2 неудов.")},
        MarkCase{"square5", Value(qint32(4)), Value(qint32(5)), Value(), QStringLiteral("5 отлично")},
        MarkCase{"square1Alone", Value(qint32(4)), Value(qint32(1)), Value(), QStringLiteral("1")},
        MarkCase{"type7LikeSquare", Value(qint32(7)), Value(qint32(3)), Value(), QStringLiteral("3 удовлет.")},
        MarkCase{"typeNegativeLikeSquare", Value(qint32(-1)), Value(qint32(4)), Value(), QStringLiteral("4 хорошо")},
        MarkCase{"squareEmpty", Value(qint32(4)), Value(), Value(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
