// The statistics question view's texts for every answer type, in both answer-key layouts.

#include "results/statisticsview.h"
#include "support/statsbank.h"

#include <gtest/gtest.h>

#include <functional>

using namespace results;
using statstest::KeyVariant;

namespace
{

using Lists = StatQuestionView::Lists;

// One row of the table of cases. The name becomes the end of the test's own name, so it has to be
// unique and made of letters, digits and underscores. The expected texts are UTF-8 literals that
// the test body converts before comparing.
struct ViewCase {
    const char* name;
    KeyVariant variant;
    // Adds the question with number 1 to the test.
    std::function<void(const statstest::Bank&, qint32 test, KeyVariant)> arrange;
    const char* alotvet;
    const char* sootvet;
    const char* otvet;
    Lists lists;
};

class StatQuestionViewTest : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(StatQuestionViewTest, ShowsListsAndRightAnswer)
{
    const ViewCase& c = GetParam();
    statstest::Bank bank;
    const qint32 test = bank.addTest(QStringLiteral("Тест"));
    // The arranging function has to store its question under number 1 in this test, because that
    // is the number the view is asked for below.
    c.arrange(bank, test, c.variant);
    auto m = bank.main();
    const StatQuestionView v = statQuestionView(*m, test, 1);
    EXPECT_TRUE(v.found);
    EXPECT_FALSE(v.vopros.isEmpty());
    EXPECT_EQ(v.alotvet, QString::fromUtf8(c.alotvet));
    EXPECT_EQ(v.sootvet, QString::fromUtf8(c.sootvet));
    EXPECT_EQ(v.otvet, QString::fromUtf8(c.otvet));
    EXPECT_EQ(v.lists, c.lists);
}

// Two items carry the right flag, yet the expected text for this type is "3" alone, the last
// flagged one, with no comma after it.
void single(const statstest::Bank& b, qint32 t, KeyVariant v)
{
    b.addChoiceQuestion(t, 1, 1, {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")}, {false, true, true},
                        v);
}
// With no flag set, the expected text stops after the colon and the space.
void singleWithoutRight(const statstest::Bank& b, qint32 t, KeyVariant v)
{
    b.addChoiceQuestion(t, 1, 1, {QStringLiteral("А"), QStringLiteral("Б")}, {false, false}, v);
}
// Flags on items 1 and 3 give "1, 3, ": every number in this type is followed by a comma and a
// space, the last one too.
void multiple(const statstest::Bank& b, qint32 t, KeyVariant v)
{
    b.addChoiceQuestion(t, 1, 2, {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")}, {true, false, true},
                        v);
}
// The accepted answers are stored as items of the question, but the expected item text is empty.
// They appear in the right answer instead.
void text(const statstest::Bank& b, qint32 t, KeyVariant v)
{
    b.addTextQuestion(t, 1, {QStringLiteral("да"), QStringLiteral("yes")}, v);
}
// Pairs {3, 1} join x to r and y to p. Right-hand items are lettered, so the expected answer is
// "1в, 2а, ". The variant is ignored because both layouts store the same matching rows.
void matching(const statstest::Bank& b, qint32 t, KeyVariant)
{
    b.addMatchingQuestion(t, 1, {QStringLiteral("x"), QStringLiteral("y")},
                          {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")}, {3, 1});
}
// Reaches the far end of the letters: pairs {7, 8, 0} give "1ж, 2з, ", and z, which has no pair,
// is left out of the answer.
void matchingEight(const statstest::Bank& b, qint32 t, KeyVariant)
{
    QStringList right;
    for (int j = 1; j <= 8; ++j)
        right << QStringLiteral("r%1").arg(j);
    b.addMatchingQuestion(t, 1, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, right, {7, 8, 0});
}
// The order lists item numbers by position, so {3, 1, 2} means c, a, b and is expected to read "3,
// 1, 2, ".
void sequence(const statstest::Bank& b, qint32 t, KeyVariant v)
{
    b.addSequenceQuestion(t, 1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {3, 1, 2}, v);
}
// Item 1 gets position 3 and nothing gets position 2. The expected "2, 1, " shows that the view
// closes such a gap.
void sequenceRepeated(const statstest::Bank& b, qint32 t, KeyVariant v)
{
    // Item 2 named twice: it keeps its first position, item 3 has none.
    b.addSequenceQuestion(t, 1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {2, 2, 1}, v);
}
void unknownType(const statstest::Bank& b, qint32 t, KeyVariant)
{
    // Type 7 lies outside the five types the helpers build. The item and its right flag are stored
    // all the same, so the empty texts expected here come from the type and not from missing rows.
    const qint32 q = b.addQuestion(t, 1, 7);
    b.addKey(q, b.addItem(q, 1, QStringLiteral("А")), b.placeholder(), 1, true, db::Value(qint32(1)));
}

// Each item starts with a line feed and then a carriage return, in that order, and the texts are
// compared whole.
const char* abc = "\n\r1. А\n\r2. Б\n\r3. В";
// The letters run from а to з without ё, so the seventh is ж and the eighth is з.
const char* matchingEightRight = "\n\rа) r1\n\rб) r2\n\rв) r3\n\rг) r4\n\rд) r5\n\rе) r6\n\rж) r7\n\rз) r8";

// Where the key rows differ by variant, both variants are listed with the same expected texts. For
// example, the choice questions carry order numbers 1, 2, 3 in one layout and 0 in the other, and
// the view has to read the same from both.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatQuestionViewTest,
    ::testing::Values(
        ViewCase{"singleEditor", KeyVariant::editor, single, abc, "", "Правильный ответ: 3", Lists::choices},
        ViewCase{"singleTextReader", KeyVariant::textReader, single, abc, "", "Правильный ответ: 3", Lists::choices},
        ViewCase{"singleWithoutRightAnswer", KeyVariant::editor, singleWithoutRight, "\n\r1. А\n\r2. Б", "",
                 "Правильный ответ: ", Lists::choices},
        ViewCase{"multipleEditor", KeyVariant::editor, multiple, abc, "", "Правильный ответ: 1, 3, ", Lists::choices},
        ViewCase{"multipleTextReader", KeyVariant::textReader, multiple, abc, "", "Правильный ответ: 1, 3, ",
                 Lists::choices},
        ViewCase{"textEditor", KeyVariant::editor, text, "", "", "Правильный ответ: да, yes, ", Lists::none},
        ViewCase{"textTextReader", KeyVariant::textReader, text, "", "", "Правильный ответ: да, yes, ", Lists::none},
        ViewCase{"matching", KeyVariant::editor, matching, "\n\r1. x\n\r2. y", "\n\rа) p\n\rб) q\n\rв) r",
                 "Правильный ответ: 1в, 2а, ", Lists::matching},
        ViewCase{"matchingWithEightRightItems", KeyVariant::textReader, matchingEight, "\n\r1. x\n\r2. y\n\r3. z",
                 matchingEightRight, "Правильный ответ: 1ж, 2з, ", Lists::matching},
        ViewCase{"sequenceEditor", KeyVariant::editor, sequence, "\n\r1. a\n\r2. b\n\r3. c", "",
                 "Правильный ответ: 3, 1, 2, ", Lists::choices},
        ViewCase{"sequenceTextReader", KeyVariant::textReader, sequence, "\n\r1. a\n\r2. b\n\r3. c", "",
                 "Правильный ответ: 3, 1, 2, ", Lists::choices},
        ViewCase{"sequenceTextReaderRepeated", KeyVariant::textReader, sequenceRepeated, "\n\r1. a\n\r2. b\n\r3. c", "",
                 "Правильный ответ: 2, 1, ", Lists::choices},
        ViewCase{"unknownAnswerType", KeyVariant::editor, unknownType, "", "", "Правильный ответ: ", Lists::unchanged}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(StatQuestionViewEdge, NumberWithoutQuestionGivesAnEmptyView)
{
    statstest::Bank bank;
    const qint32 test = bank.addTest(QStringLiteral("Тест"));
    const qint32 other = bank.addTest(QStringLiteral("Другой"));
    // Number 2 exists, but in the other test, so a lookup by number alone would find it and fail
    // the checks below.
    bank.addChoiceQuestion(other, 2, 1, {QStringLiteral("А")}, {true}, KeyVariant::editor);
    auto m = bank.main();
    // Number 0 belongs to no question at all. In both cases the answer keeps its opening words,
    // and the lists are none, not unchanged as for an unknown type.
    for (const qint32 number : {0, 2}) {
        const StatQuestionView v = statQuestionView(*m, test, number);
        EXPECT_FALSE(v.found) << number;
        EXPECT_EQ(v.vopros, QString());
        EXPECT_EQ(v.alotvet, QString());
        EXPECT_EQ(v.otvet, QStringLiteral("Правильный ответ: "));
        EXPECT_EQ(v.lists, Lists::none);
    }
}

TEST(StatQuestionViewEdge, TwoQuestionsWithOneNumberShowTheFirst)
{
    statstest::Bank bank;
    const qint32 test = bank.addTest(QStringLiteral("Тест"));
    bank.addChoiceQuestion(test, 4, 1, {QStringLiteral("А"), QStringLiteral("Б")}, {true, false}, KeyVariant::editor);
    // This question differs from the first in its items and in which answer is right, so the two
    // checks below show that both the list and the key come from the first.
    bank.addChoiceQuestion(test, 4, 1, {QStringLiteral("В"), QStringLiteral("Г")}, {false, true}, KeyVariant::editor);
    auto m = bank.main();
    const StatQuestionView v = statQuestionView(*m, test, 4);
    EXPECT_EQ(v.alotvet, QStringLiteral("\n\r1. А\n\r2. Б"));
    EXPECT_EQ(v.otvet, QStringLiteral("Правильный ответ: 1"));
    // The statement is compared character for character, including the three spaces before
    // "where".
    EXPECT_EQ(statQuestionSql(3, 4), QStringLiteral("select voprosi.voprosid, voprosi.vopros, voprosi.tipotvet from "
                                                    "voprosi   where voprosi.scenarioid=3 and voprosi.numvopr=4"));
}

} // namespace
