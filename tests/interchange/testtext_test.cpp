// Reading the special text format: which lines make a question, its text, answers and key, and
// where reading stops. Each case is a file and what reading it gives, described in one text per
// question ("↵" stands for a line feed inside a text).

#include "interchange/testtext.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <list>

namespace
{

// Runs the parser of the special text format over a table of small files and compares what it
// finds with a readable description of the questions. A table entry goes through linesOf, which
// joins its lines and splits them again with the platform's splitter, then through parseTestText,
// and described turns the result into strings that are compared as one text. The table holds
// pointers to characters, so the texts built at start-up must exist, and stay in place, when the
// table is initialised. A last test feeds mixed line ends straight to the splitter and the parser.
QString shown(QString s)
{
    return s.replace(u'\n', u'↵');
}

QStringList described(const interchange::TextParse& p)
{
    QStringList out;
    for (const interchange::TextQuestion& q : p.questions) {
        // The text is put in last, so a % mark followed by a digit inside a question is not taken
        // for a placeholder by a later arg call.
        QString d = QStringLiteral("№%1 *%2 «%3»").arg(q.number).arg(q.type).arg(shown(q.text));
        QStringList a;
        for (const QString& x : q.answers)
            a << QStringLiteral("«") + shown(x) + QStringLiteral("»");
        if (!a.isEmpty())
            d += QStringLiteral(" A:") + a.join(u',');
        QStringList r;
        for (const QString& x : q.rightItems)
            r << QStringLiteral("«") + shown(x) + QStringLiteral("»");
        if (!r.isEmpty())
            d += QStringLiteral(" R:") + r.join(u',');
        // One generic lambda serves three lists whose elements may differ in type; the cast prints
        // the flags of right as 0 or 1 and the positions in match and order as plain numbers.
        auto numbers = [](const auto& v) {
            QStringList s;
            for (auto x : v)
                s << QString::number(static_cast<int>(x));
            return s.join(u',');
        };
        if (!q.right.empty())
            d += QStringLiteral(" right:") + numbers(q.right);
        if (!q.match.empty())
            d += QStringLiteral(" match:") + numbers(q.match);
        if (!q.order.empty())
            d += QStringLiteral(" order:") + numbers(q.order);
        out << d;
    }
    // errorLine counts from 1, so 0 can mean that reading met no fault. The stop is added after
    // the questions, which keeps those found before a fault visible in the same comparison.
    if (p.errorLine)
        out << QStringLiteral("stop at %1").arg(p.errorLine);
    return out;
}

// Owns none of its characters: a text that is not a literal must live in static storage until the
// tests have run.
struct Case {
    const char* name;
    std::vector<const char*> lines; // the file, each line ended by CR LF
    std::vector<const char*> expected;
};

QStringList linesOf(const Case& c)
{
    QString text;
    for (const char* l : c.lines)
        text += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return platform::splitLines(text, platform::LineEnds::CrLfOrCr);
}

class TestTextReading : public ::testing::TestWithParam<Case>
{
};

TEST_P(TestTextReading, GivesTheQuestionsOfTheFile)
{
    QStringList expected;
    for (const char* e : GetParam().expected)
        expected << QString::fromUtf8(e);
    // Joined into one string, a mismatch is printed as whole questions in UTF-8, and a missing or
    // extra question fails in the same check as a wrong one.
    EXPECT_EQ(described(interchange::parseTestText(linesOf(GetParam()))).join(u'\n').toStdString(),
              expected.join(u'\n').toStdString());
}

std::vector<const char*> bodyOf(int lines)
{
    // The texts live as long as the table of cases that points into them.
    static std::list<std::string> store;
    std::vector<const char*> out{"№1", "*3"};
    for (int i = 1; i <= lines; ++i) {
        // A std::list never moves its elements, so the pointers already handed out survive later
        // additions, including those of the second call; a vector could relocate short strings
        // together with their characters.
        store.push_back("строка " + std::to_string(i));
        out.push_back(store.back().c_str());
        if (i == 10)
            out.push_back("+ не считается");
    }
    out.push_back("!ответ");
    return out;
}

std::string fiftyLines()
{
    std::string s;
    for (int i = 1; i <= 50; ++i)
        s += (i > 1 ? "↵" : "") + std::string("строка ") + std::to_string(i);
    return "№1 *3 «" + s + "» A:«ответ»";
}
// Must stay above cases: objects of one source file are initialised in order of definition, and
// the table takes fifty.c_str() while it is being built.
const std::string fifty = fiftyLines();

// Worked keys: !19 marks answers 1 and 9, since type 2 reads digit by digit, while !5 under type 1
// with three answers marks none. In matching, each left item holds the position of its right item
// or 0, so !2в gives 0,3 for two left items. In a sequence, 12 3 gives 1,3, as only the first
// digit of a number counts. A bad number or type stops at its own line; a question without text or
// with an overlong answer stops at its key line.
const Case cases[] = {
    {"EmptyFile", {}, {}},
    {"OneLine", {"№1"}, {}},
    {"HeaderOnly", {"Дисциплина:География", "Тема:Столицы", "Авторы:Кафедра", "Дата:01.09.2003"}, {}},
    {"NumberRightAfterTheSign", {"№5", "*1", "Вопрос", "1)а", "!1"}, {"№5 *1 «Вопрос» A:«а» right:1"}},
    {"NumberBetweenBlanks", {"№ 5 ", "*1", "Вопрос", "1)а", "!1"}, {"№5 *1 «Вопрос» A:«а» right:1"}},
    {"NegativeNumber", {"№-3 ", "*1", "Вопрос", "1)а", "!1"}, {"№-3 *1 «Вопрос» A:«а» right:1"}},
    {"TypeAfterBlanksWithText", {"№1", "*   3 -текстовый ответ", "Вопрос", "!да"}, {"№1 *3 «Вопрос» A:«да»"}},
    {"TypeRightAfterTheStar", {"№1", "*3", "Вопрос", "!да"}, {"№1 *3 «Вопрос» A:«да»"}},
    {"HeaderAndLinesBetweenNumberAndTypeIgnored",
     {"Тема:x", "№1", "комментарий", "№ 7", "* 1", "Вопрос", "1)а", "2)б", "! 2 ", "после ключа", "*2", "!3"},
     {"№1 *1 «Вопрос» A:«а»,«б» right:0,1"}},
    {"PlusLinesAreDroppedAnywhere",
     {"№1", "*1", "+скрыто", "Вопрос", "+ещё", "1)а", "+между", "продолжение", "2)б", "!2"},
     {"№1 *1 «Вопрос» A:«а↵продолжение»,«б» right:0,1"}},
    {"FiftyBodyLinesAndAPlusLine", bodyOf(50), {fifty.c_str()}},
    {"FiftyOneBodyLines", bodyOf(51), {"stop at 54"}},
    {"TwoParenXIsQuestionText", {"№1", "*1", "2)x", "1) a", "2) b", "!1"}, {"№1 *1 «2)x» A:« a»,« b» right:1,0"}},
    {"TenParenStaysInAnswerNine",
     {"№1", "*2", "Q", "1)1", "2)2", "3)3", "4)4", "5)5", "6)6", "7)7", "8)8", "9)9", "10)10", "!19"},
     {"№1 *2 «Q» A:«1»,«2»,«3»,«4»,«5»,«6»,«7»,«8»,«9↵10)10» right:1,0,0,0,0,0,0,0,1"}},
    {"MultiLineTextsJoinWithLineFeeds",
     {"№1", "*5", "Первая", "вторая", "1)а", "а2", "2)б", "!2 1"},
     {"№1 *5 «Первая↵вторая» A:«а↵а2»,«б» order:2,1"}},
    {"SingleKeyAboveTheAnswerCount",
     {"№1", "*1", "Q", "1)a", "2)b", "3)c", "!5"},
     {"№1 *1 «Q» A:«a»,«b»,«c» right:0,0,0"}},
    {"SingleKeyOutsideOneToTwelve", {"№1", "*1", "Q", "1)a", "!13"}, {"stop at 5"}},
    {"SingleKeyEmpty", {"№1", "*1", "Q", "1)a", "!"}, {"stop at 5"}},
    {"SingleKeyNotANumber", {"№1", "*1", "Q", "1)a", "!1a"}, {"stop at 5"}},
    {"MultipleKeyWithAndWithoutBlanks",
     {"№1", "*2", "Q", "1)a", "2)b", "3)c", "!1 3", "№2", "*2", "Q", "1)a", "2)b", "3)c", "!13"},
     {"№1 *2 «Q» A:«a»,«b»,«c» right:1,0,1", "№2 *2 «Q» A:«a»,«b»,«c» right:1,0,1"}},
    {"MultipleKeyDigitAboveTheAnswerCount", {"№1", "*2", "Q", "1)a", "2)b", "!29"}, {"№1 *2 «Q» A:«a»,«b» right:0,1"}},
    {"MultipleKeyEmptyMarksNothing", {"№1", "*2", "Q", "1)a", "!"}, {"№1 *2 «Q» A:«a» right:0"}},
    {"MultipleKeyWithOtherCharacters", {"№1", "*2", "Q", "1)a", "2)b", "!1,2"}, {"stop at 6"}},
    {"TextAnswersTrimmed", {"№1", "*3", "Q", "! a ; b;c "}, {"№1 *3 «Q» A:«a»,«b»,«c»"}},
    {"TextAnswerKeyAloneIsTheEmptyAnswer", {"№1", "*3", "Q", "!"}, {"№1 *3 «Q» A:«»"}},
    {"TextAnswerLinesAllBelongToTheText", {"№1", "*3", "Q", "1)a", "!x"}, {"№1 *3 «Q↵1)a» A:«x»"}},
    {"ThirteenTextAnswers", {"№1", "*3", "Q", "!1;2;3;4;5;6;7;8;9;10;11;12;13"}, {"stop at 4"}},
    {"MatchingPairsInAnyCaseAndOrder",
     {"№1", "*4", "Соотнесите", "1)Франция", "2)Италия", "а)Рим", "б)Париж", "!2А 1б"},
     {"№1 *4 «Соотнесите» A:«Франция»,«Италия» R:«Рим»,«Париж» match:2,1"}},
    {"MatchingTwoLeftThreeRightKeyTwoV",
     {"№1", "*4", "Q", "1)x", "2)y", "а)p", "б)q", "в)r", "!2в"},
     {"№1 *4 «Q» A:«x»,«y» R:«p»,«q»,«r» match:0,3"}},
    {"MatchingLetterZheWithThreeItems",
     {"№1", "*4", "Q", "1)x", "а)p", "б)q", "в)r", "!1ж"},
     {"№1 *4 «Q» A:«x» R:«p»,«q»,«r» match:0"}},
    {"MatchingLastPairCountsAndUnknownOnesAreIgnored",
     {"№1", "*4", "Q", "1)x", "2)y", "а)p", "б)q", "!1а 1б 3а 2z 2"},
     {"№1 *4 «Q» A:«x»,«y» R:«p»,«q» match:2,0"}},
    {"MatchingPairNotStartingWithADigit", {"№1", "*4", "Q", "1)x", "а)p", "!а1"}, {"stop at 6"}},
    {"MatchingKeyEmpty", {"№1", "*4", "Q", "1)x", "а)p", "!"}, {"stop at 6"}},
    {"MatchingLeftItemAfterTheRightOnes", {"№1", "*4", "Q", "1)x", "а)p", "2)y", "!1а"}, {"stop at 7"}},
    {"SequenceTwoDigitNumberCountsItsFirstDigit",
     {"№1", "*5", "Q", "1)a", "2)b", "3)c", "!12 3"},
     {"№1 *5 «Q» A:«a»,«b»,«c» order:1,3"}},
    {"SequenceItemNamedTwice",
     {"№1", "*5", "Q", "1)a", "2)b", "3)c", "!2 2 1"},
     {"№1 *5 «Q» A:«a»,«b»,«c» order:2,2,1"}},
    {"SequenceNumberNotADigit", {"№1", "*5", "Q", "1)a", "!a1"}, {"stop at 5"}},
    {"SequenceKeyEmpty", {"№1", "*5", "Q", "1)a", "!"}, {"stop at 5"}},
    {"SequenceThirteenNumbers", {"№1", "*5", "Q", "1)a", "!1 1 1 1 1 1 1 1 1 1 1 1 1"}, {"stop at 5"}},
    {"LastQuestionWithoutKeyIsDropped",
     {"№1", "*1", "Q", "1)a", "!1", "№2", "*1", "R", "1)b"},
     {"№1 *1 «Q» A:«a» right:1"}},
    {"AQuestionWithoutKeyTakesInTheNext",
     {"№1", "*1", "Q", "1)a", "№2", "*1", "R", "1)b", "!1"},
     {"№1 *1 «Q» A:«a↵№2↵*1↵R↵1)b» right:1"}},
    {"SeveralLinesAfterTheLastKey", {"№1", "*3", "Q", "!x", "", "конец", ""}, {"№1 *3 «Q» A:«x»"}},
    {"NumberLineWithoutANumber", {"№ пять", "*1", "Q", "1)a", "!1"}, {"stop at 1"}},
    {"TypeDigitOutsideOneToFive", {"№1", "*6", "Q", "!1"}, {"stop at 2"}},
    {"NoQuestionText", {"№1", "*1", "1)a", "!1"}, {"stop at 4"}},
    {"AnswerLongerThanTheColumn",
     {"№1", "*1", "Q",
      "1)"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
      "!1"},
     {"stop at 5"}},
    {"QuestionsBeforeAFaultAreKept",
     {"№1", "*3", "Q", "!x", "№2", "*1", "R", "1)a", "!0"},
     {"№1 *3 «Q» A:«x»", "stop at 9"}},
    {"ALineBeginningWithABlankIsText",
     {"№1", "*1", " !не ключ", "1)a", " 2)b", "!1"},
     {"№1 *1 « !не ключ» A:«a↵ 2)b» right:1"}},
};

// The case names become test names, so they must be unique in the table and made of ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, TestTextReading, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(TestTextLines, EndAtCrLfOrCrAloneAndALineFeedIsACharacter)
{
    // Splits into four lines: №1 ends at a lone CR, *3 at CR LF, the third is Q, a line feed and
    // задание, and !x is the key. The line feed inside the third comes out as ↵.
    const QString text = QStringLiteral("№1\r*3\r\nQ\nзадание\r!x\r\n");
    const auto p = interchange::parseTestText(platform::splitLines(text, platform::LineEnds::CrLfOrCr));
    EXPECT_EQ(described(p), QStringList{QStringLiteral("№1 *3 «Q↵задание» A:«x»")});
    // A file saved with line feeds alone is one line, and gives nothing.
    const QString lf = QStringLiteral("№1\n*3\nQ\n!x\n");
    EXPECT_TRUE(interchange::parseTestText(platform::splitLines(lf, platform::LineEnds::CrLfOrCr)).questions.empty());
}

} // namespace
