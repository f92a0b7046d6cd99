/*
 * Checks the text and row logic behind a report on one attempt, using values built in memory
 * instead of a database. Answer rows are matched to question rows by question id and sorted by
 * question number, and each resulting row can then be turned into the text of the given answer.
 * The header text and the SQL statements are compared character by character, so spacing and line
 * ends count. The row builders here follow the column order of the select lists, and both must
 * change together.
 */
#include "results/frmapp_answers.h"

#include <gtest/gtest.h>

using namespace results;
using db::Value;

namespace
{

// Builds one answer row from the chosen values, the free text and the answer type; columns not
// given stay Null.
AppAnswer answerOf(qint32 tipotvet, std::vector<Value> al, Value textotvet = Value())
{
    AppAnswer a{};
    // The values go to columns 0 to 8, the nine answer fields. Extra values are dropped so that
    // they cannot run into the text column that follows.
    for (size_t k = 0; k < al.size() && k < 9; ++k)
        a[k] = al[k];
    a[appcol::textotvet] = textotvet;
    a[appcol::tipotvet] = Value(tipotvet);
    return a;
}

// One case: al holds the leading answer fields, and a shorter list leaves the rest Null. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct GivenCase {
    const char* name;
    qint32 tipotvet;
    std::vector<Value> al;
    Value textotvet;
    QString text;
};

class Given : public ::testing::TestWithParam<GivenCase>
{
};

TEST_P(Given, Text)
{
    const GivenCase& c = GetParam();
    EXPECT_EQ(givenAnswerText(answerOf(c.tipotvet, c.al, c.textotvet)), c.text);
}

// A stored zero, as distinct from a Null Value(); the cases use both, and both mean that nothing
// was chosen.
const Value z(qint32(0));
Value L(qint32 v)
{
    return Value(v);
}

// Type 1 gives the position of the first field equal to 1, so 0,1,0,1 gives 2. Type 2 lists all
// such positions and ignores 2 and -1. Type 3 gives the text alone. Type 4 pairs each position
// with the letter its value selects: 2 in the first field gives 1б, a zero is skipped and a
// negative value shows a question mark. Type 5 lists the nonzero values in field order. Types 2, 4
// and 5 keep the separator after the last item. Types 0 and 6 give nothing, even with text
// present.
INSTANTIATE_TEST_SUITE_P(EveryType, Given,
                         ::testing::Values(GivenCase{"singleSmallestChosen", 1, {z, L(1), z, L(1)}, Value(), "2"},
                                           GivenCase{"singleMinusOneNotChosen", 1, {L(-1), z, L(1)}, Value(), "3"},
                                           GivenCase{"singleNone", 1, {z, z, Value()}, Value(), ""},
                                           GivenCase{"singleNinth", 1, {z, z, z, z, z, z, z, z, L(1)}, Value(), "9"},
                                           GivenCase{"multiple", 2, {L(1), z, L(1), L(2), L(-1)}, Value(), "1, 3, "},
                                           GivenCase{"multipleNone", 2, {}, Value(), ""},
                                           GivenCase{
                                               "text", 3, {L(1)}, Value("ответ 'в' кавычках"), "ответ 'в' кавычках"},
                                           GivenCase{"textEmpty", 3, {L(1)}, Value(), ""},
                                           GivenCase{"matching", 4, {L(2), z, L(1)}, Value(), "1б, 3а, "},
                                           GivenCase{"matchingSeventhLetter", 4, {L(7), L(6)}, Value(), "1ж, 2е, "},
                                           GivenCase{"matchingNegative", 4, {L(-2)}, Value(), "1?, "},
                                           GivenCase{"sequence", 5, {L(3), L(1), z, L(2)}, Value(), "3, 1, 2, "},
                                           GivenCase{"otherType", 6, {L(1)}, Value("x"), ""},
                                           GivenCase{"noType", 0, {L(1)}, Value("x"), ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppHeader, FiveLinesJoinedByCrLf)
{
    AppHeaderRow r;
    r.scenario = Value("Физика");
    r.family = Value("Иванов");
    r.name = Value("Пётр");
    r.otche = Value("Ильич");
    r.groupname = Value("ФИ-21");
    r.datebegin = Value::date(QDate(2024, 3, 5));
    // The start time sits on the zero day and the end time on a real date, yet both must print as
    // a time alone, with no leading zero on the hour.
    r.timebegin = Value::date(Value::zeroDay(), QTime(9, 5));
    r.timeend = Value::date(QDate(2024, 3, 5), QTime(9, 40, 12));
    r.text = Value("Тестирование завершено");
    // The header prints the percentage unrounded and with a decimal comma: 66,6666.
    r.procent = Value(66.6666);
    r.ocenka = Value(qint32(4));
    r.npravil = Value(qint32(2));
    r.nvopr = Value(qint32(3));
    EXPECT_EQ(appHeaderText(r), QStringLiteral("Тест: Физика\r\n"
                                               "Испытуемый: Иванов Пётр Ильич  группа: ФИ-21\r\n"
                                               "Дата: 05.03.2024 Время начала: 9:05:00 Время окончания: 9:40:12\r\n"
                                               "Всего вопросов: 3 Правильных ответов: 2 (66,6666 %)\r\n"
                                               "Статус: Тестирование завершено   Оценка: 4"));
}

// Labels and separators stay when values are Null. The four spaces after the family name are the
// one before the missing first name, the one before the missing patronymic and the two before the
// group label.
TEST(AppHeader, EmptyValuesAddNothing)
{
    AppHeaderRow r;
    r.family = Value("Петров");
    EXPECT_EQ(appHeaderText(r), QStringLiteral("Тест: \r\nИспытуемый: Петров    группа: \r\n"
                                               "Дата:  Время начала:  Время окончания: \r\n"
                                               "Всего вопросов:  Правильных ответов:  ( %)\r\n"
                                               "Статус:    Оценка: "));
}

TEST(AppStatements, TextsWithTheAttemptId)
{
    EXPECT_EQ(appQuestionsSql(42),
              QStringLiteral("select  voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, "
                             "voprosi.tipvopros, voprosi.linkvopros from voprosi, oprosi where "
                             "oprosi.scenarioid=voprosi.scenarioid and oprosi.oprosid=42 order by voprosi.voprosid"));
    const QString select = QStringLiteral(
        "select  otveti.al1, otveti.al2, otveti.al3, otveti.al4, otveti.al5, otveti.al6, otveti.al7, otveti.al8, "
        "otveti.al9, otveti.textotvet, otveti.itog, otveti.voprosid from otveti where otveti.oprosid=7");
    // Control type 2 takes all answers of the attempt. The other types tried below, among them the
    // out-of-range 9, restrict the list to answers whose itog is 0 or 2.
    EXPECT_EQ(appAnswersSql(7, 2), select + QStringLiteral(" order by otveti.voprosid"));
    for (qint32 tipcon : {0, 1, 3, 4, 9})
        EXPECT_EQ(appAnswersSql(7, tipcon),
                  select + QStringLiteral(" and ( otveti.itog=0 or otveti.itog=2 ) order by otveti.voprosid"));
    // Only the tail is compared: the join to the status text and the attempt id.
    EXPECT_TRUE(appHeaderSql(15).endsWith(QStringLiteral("oprosi.prerivan=prertext.prerivan and oprosi.oprosid=15")));
}

// Twelve columns in the order of the answers select: nine answer fields, then the text at 9, itog
// at 10 and the question id at 11. The text carries the id, so a row can be recognised after
// sorting.
std::vector<Value> answerRow(qint32 voprosid, qint32 itog)
{
    std::vector<Value> r(12);
    r[0] = Value(qint32(1));
    r[9] = Value(QStringLiteral("t%1").arg(voprosid));
    r[10] = Value(itog);
    r[11] = Value(voprosid);
    return r;
}

// Six columns in the order of the questions select. The number is passed as a Value so that a case
// can leave it Null.
std::vector<Value> questionRow(qint32 voprosid, Value numvopr, qint32 tipotvet)
{
    return {Value(voprosid),  numvopr, Value(tipotvet), Value(QStringLiteral("Вопрос %1").arg(voprosid)),
            Value(qint32(0)), Value()};
}

// Questions 10 and 12 share number 3, so only a stable sort is sure to keep them in the order of
// the answers. The sort keys here are 3, 1, 3, 0 and 0 for ids 10, 11, 12, 13 and 99.
TEST(AppAnswers, MatchedToQuestionsAndSortedStablyByNumber)
{
    const std::vector<std::vector<Value>> questions{questionRow(10, Value(qint32(3)), 1),
                                                    questionRow(11, Value(qint32(1)), 2),
                                                    questionRow(12, Value(qint32(3)), 5), questionRow(13, Value(), 4)};
    // 99 was deleted from the test since the attempt.
    const std::vector<std::vector<Value>> answers{answerRow(10, 0), answerRow(11, 2), answerRow(12, 0),
                                                  answerRow(13, 2), answerRow(99, 0)};
    const std::vector<AppAnswer> rows = buildAppAnswers(answers, questions);
    // Must stop the test on failure, since rows 1 and 2 are indexed below.
    ASSERT_EQ(rows.size(), 5u);
    std::vector<qint32> ids;
    for (const AppAnswer& r : rows)
        ids.push_back(r[appcol::voprosid].toLong());
    // Empty numbers (13, and 99 without a question) count as 0 and come first in query order.
    EXPECT_EQ(ids, (std::vector<qint32>{13, 99, 11, 10, 12}));
    // An answer whose question is gone keeps its own columns, but those taken from the question
    // are Null. With a Null type the given answer comes out empty.
    const AppAnswer& missing = rows[1];
    EXPECT_TRUE(missing[appcol::numvopr].isNull());
    EXPECT_TRUE(missing[appcol::tipotvet].isNull());
    EXPECT_TRUE(missing[appcol::vopros].isNull());
    EXPECT_EQ(missing[appcol::textotvet].toText(), QStringLiteral("t99"));
    EXPECT_EQ(givenAnswerText(missing), QString());
    const AppAnswer& q11 = rows[2];
    EXPECT_EQ(q11[appcol::itog].toLong(), 2);
    EXPECT_EQ(q11[appcol::tipotvet].toLong(), 2);
    EXPECT_EQ(q11[appcol::vopros].toText(), QStringLiteral("Вопрос 11"));
    EXPECT_EQ(q11[appcol::al1].toLong(), 1);
}

// Rows come from the answers, not from the questions, so an unanswered question adds no row.
TEST(AppAnswers, NoAnswersGiveNoRows)
{
    EXPECT_TRUE(buildAppAnswers({}, {questionRow(1, Value(qint32(1)), 1)}).empty());
}

} // namespace
