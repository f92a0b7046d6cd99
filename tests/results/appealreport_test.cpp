// The printed appeal and its word-processor copy for every answer type, with the page rule, the
// linked documents and the pictures.

#include "officebank.h"
#include "platform/office/documentparts.h"
#include "platform/office/office.h"
#include "results/appealreport.h"
#include "testpicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <map>

namespace
{

using officetest::QuestionRows;
using officetest::Variant;
using results::AppealAnswer;
using results::AppealData;

// The tail of an answer's header line, from the parenthesis that closes the question number. The
// printout and the copy put different text before it.
const QString hyphens = QStringLiteral(") ") + QString(43, u'-');
// The line break inside matters: the printout shows this as two lines, while the copy keeps it as
// one text.
const QString header = QStringLiteral("Тест: Алгебра\r\nИспытуемый: Иванов Иван Иванович  группа: ИВТ-31");
const QStringList abc{"альфа", "бета", "гамма"};
const QStringList xyz{"икс", "игрек", "зет"};

// Builds the question to be stored in the bank. What `right` means follows the answer type: for
// matching, entry i is the place in rightItems that belongs to item i, so {3, 1, 2} reads 1в, 2а,
// 3б; for a sequence it is the right order itself. The question text keeps its default, which the
// expected lines show to be "Вопрос".
QuestionRows q(int tipotvet, QStringList items, QList<int> right, QStringList rightItems = {},
               Variant variant = Variant::editor)
{
    QuestionRows s;
    s.tipotvet = tipotvet;
    s.variant = variant;
    s.items = std::move(items);
    s.right = std::move(right);
    s.rightItems = std::move(rightItems);
    return s;
}

class Appeal : public ::testing::Test
{
  protected:
    // GoogleTest builds a new fixture for each test, so each starts with its own bank holding one
    // discipline and one test; scen is the id under which answer() adds its questions.
    void SetUp() override { scen = bank.addTest(bank.addDiscipline(QStringLiteral("Математика")), "Алгебра"); }

    // Stores the question in the bank and returns the matching answer record. The two must agree:
    // voprosid is the key by which the report finds the options and right answers in the database,
    // while the type, text and link are also carried in the record. Calling it therefore changes
    // the bank, even if the result is dropped.
    AppealAnswer answer(int numvopr, const QuestionRows& question, const QString& given)
    {
        AppealAnswer a;
        a.voprosid = bank.addQuestion(scen, numvopr, question);
        a.numvopr = numvopr;
        a.tipotvet = question.tipotvet;
        a.vopros = question.vopros;
        a.tipvopros = question.tipvopros;
        a.linkvopros = question.linkvopros;
        a.givenAnswer = given;
        return a;
    }

    // An answer whose question is not in the bank. Number and type stay without a value, which the
    // printout shows as № 0 and the copy as nothing after the №.
    static AppealAnswer missing(const QString& given = {})
    {
        AppealAnswer a;
        a.voprosid = 999999;
        a.givenAnswer = given;
        return a;
    }

    // The recording office takes the place of the real one only within this scope. The printout is
    // held by a shared pointer, so it outlives the recorder. If nothing was printed, at(0) throws
    // and the test fails instead of reading past the end.
    std::shared_ptr<office::Printout> print(const AppealData& d)
    {
        office::ScopedRecordingOffice rec;
        results::mnuappprintClick(bank.maindb(), d);
        EXPECT_EQ(rec->printouts.size(), 1u);
        return rec->printouts.at(0);
    }

    officetest::Bank bank;
    qint32 scen = 0;
};

// The printed lines as "page/y text", the pieces of one line joined in order.
QStringList printedLines(const office::Printout& p)
{
    // The key is page, then height, so the map yields the lines from top to bottom whatever order
    // they were printed in. Pieces with the same key are joined in the order of printing; their x
    // position is not looked at.
    std::map<std::pair<int, int>, QString> lines;
    for (const auto& t : p.texts)
        lines[{t.page, t.y}] += t.text;
    QStringList out;
    for (const auto& [at, text] : lines)
        out << QStringLiteral("%1/%2 %3").arg(at.first).arg(at.second).arg(text);
    return out;
}

// What a sequence of lines on page 1 prints as, empty lines included, at 227 twips a line.
QStringList expectedLines(const QStringList& sequence)
{
    // An empty line takes up its height but is left out of the result. For {"АПЕЛЛЯЦИЯ", "",
    // "Тест: Алгебра"} this gives "1/0 АПЕЛЛЯЦИЯ" and "1/454 Тест: Алгебра", so a missing or extra
    // blank line shows up as a shifted height in the lines that follow.
    QStringList out;
    for (int k = 0; k < sequence.size(); ++k)
        if (!sequence[k].isEmpty())
            out << QStringLiteral("1/%1 %2").arg(k * 227).arg(sequence[k]);
    return out;
}

const QStringList top{"АПЕЛЛЯЦИЯ", "", "Тест: Алгебра", "Испытуемый: Иванов Иван Иванович  группа: ИВТ-31"};

struct PrintCase {
    const char* name;
    QuestionRows question; // tipotvet 0: the question is no longer in the test
    QString given;
    QStringList block; // the lines after the answer's header line
};

// GoogleTest uses this to describe the parameter in its messages; without it a case would be shown
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const PrintCase& c)
{
    return os << c.name;
}

class AppealPrint : public Appeal, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(AppealPrint, PrintsEachAnswerType)
{
    const PrintCase& c = GetParam();
    AppealData d{header, {}};
    // Type 0 is a mark of this table and is not stored: such a case goes through missing(), so the
    // report meets an id it cannot find.
    const bool gone = c.question.tipotvet == 0;
    d.answers.push_back(gone ? missing(c.given) : answer(12, c.question, c.given));
    const auto p = print(d);
    EXPECT_TRUE(p->ended);
    // The first number counts the answers in the report, the second is the question's number in
    // its test.
    const QString head = gone ? QStringLiteral(" 1  (№ 0 ") + hyphens : QStringLiteral(" 1  (№ 12 ") + hyphens;
    EXPECT_EQ(printedLines(*p), expectedLines(top + QStringList{"", head} + c.block));
    for (const auto& t : p->texts) {
        EXPECT_EQ(t.fontSize, 10.0);
        EXPECT_EQ(t.fontName, QStringLiteral("Courier new cyr"));
    }
}

// Lists of right answers end with a comma and a space after the last entry too: {1, 3} prints as
// "1, 3, ". For a text answer the items are the accepted answers, so they appear in the right
// answer and not as a numbered list. A choice question without options still prints the blank
// lines around the empty list. Type 7 has no list at all, and a question that is gone leaves an
// empty line where its text would be.
INSTANTIATE_TEST_SUITE_P(
    AnswerTypes, AppealPrint,
    ::testing::Values(
        PrintCase{"Single",
                  q(1, abc, {2}),
                  "2",
                  {"Вопрос", "", "1. альфа", "2. бета", "3. гамма", "", "Ответ: 2", "Правильный ответ: 2"}},
        PrintCase{"Multiple",
                  q(2, abc, {1, 3}),
                  "1, ",
                  {"Вопрос", "", "1. альфа", "2. бета", "3. гамма", "", "Ответ: 1, ", "Правильный ответ: 1, 3, "}},
        PrintCase{
            "TextAnswer", q(3, {"да", "yes"}, {}), "нет", {"Вопрос", "Ответ: нет", "Правильный ответ: да, yes, "}},
        PrintCase{"Matching",
                  q(4, abc, {3, 1, 2}, xyz),
                  "1б, ",
                  {"Вопрос", "", "1. альфа", "2. бета", "3. гамма", "", "", "а) икс", "б) игрек", "в) зет", "",
                   "Ответ: 1б, ", "Правильный ответ: 1в, 2а, 3б, "}},
        PrintCase{
            "Sequence",
            q(5, abc, {3, 1, 2}),
            "1, 2, 3, ",
            {"Вопрос", "", "1. альфа", "2. бета", "3. гамма", "", "Ответ: 1, 2, 3, ", "Правильный ответ: 3, 1, 2, "}},
        PrintCase{"SingleWithoutAnswers", q(1, {}, {}), "", {"Вопрос", "", "", "Ответ: ", "Правильный ответ: "}},
        PrintCase{"AnswerTypeOutsideTheFive", q(7, {}, {}), "x", {"Вопрос", "Ответ: x", "Правильный ответ: "}},
        PrintCase{"QuestionNoLongerInTheTest", q(0, {}, {}), "", {"", "Ответ: ", "Правильный ответ: "}}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

TEST_F(Appeal, NoListedAnswersPrintsTheTitleAndTheHeader)
{
    const auto p = print(AppealData{header, {}});
    EXPECT_EQ(printedLines(*p), expectedLines(top));
    EXPECT_EQ(p->pages, 1);
}

TEST_F(Appeal, RunningNumbersCountTheListedAnswers)
{
    // The question numbers are out of order on purpose: the running numbers must be 1, 2 and 3 in
    // the order of the list, beside № 7, 3 and 12. Type 7 keeps the printed blocks short.
    AppealData d{header, {answer(7, q(7, {}, {}), "a"), answer(3, q(7, {}, {}), "b"), answer(12, q(7, {}, {}), "c")}};
    const QStringList lines = printedLines(*print(d));
    EXPECT_TRUE(lines.filter(QStringLiteral(" 3  (№ 12 ) ---")).size() == 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral(" 2  (№ 3 ) ---")).size() == 1);
}

TEST_F(Appeal, LongTextsWrapAndAPageBeginsBeforeATextThatWouldPassTheLimit)
{
    AppealData d{header, {}};
    // Twelve answers are enough to pass one page: with its blank line, header, four lines of
    // question and three options each takes 13 lines, 156 in all, and 14400 twips hold 63 lines of
    // 227.
    for (int k = 1; k <= 12; ++k) {
        QuestionRows s = q(1, abc, {1});
        s.vopros = QStringLiteral("Вопрос %1 ").arg(k) + QString(280, u'ж');
        d.answers.push_back(answer(k, s, "1"));
    }
    const auto p = print(d);
    EXPECT_GE(p->pages, 2);
    // Each question text wraps into four lines of at most 93 characters at the left edge, and
    // the four stay together on one page within the limit.
    for (const auto& t : p->texts) {
        // The usable width of 11186 twips at 120 a character leaves room for 93 whole characters.
        // A question of 289 or 290 characters therefore needs four lines, as three hold 279.
        EXPECT_LE(t.text.size(), 11186 / 120);
        EXPECT_LE(t.y + 227, p->pages > 1 ? 16118 : 14400);
    }
    for (size_t i = 0; i < p->texts.size(); ++i) {
        const auto& t = p->texts[i];
        if (!t.text.startsWith(QStringLiteral("Вопрос ")))
            continue;
        // Guards the look ahead below; ASSERT ends the test here, where EXPECT would go on and
        // read past the last text.
        ASSERT_LT(i + 3, p->texts.size());
        for (size_t k = 1; k <= 3; ++k) {
            EXPECT_EQ(p->texts[i + k].page, t.page);
            EXPECT_EQ(p->texts[i + k].y, t.y + int(k) * 227);
            EXPECT_EQ(p->texts[i + k].x, 0);
        }
        EXPECT_LE(t.y + 4 * 227, 14400) << t.text.left(10).toStdString();
        // A question that opens a page would not have fitted below the line before it.
        if (t.y == 0 && t.page > 1) {
            // The page break must have been needed: the next line would start at before.y + 227,
            // and four lines from there have to end beyond 14400. Being on a later page than the
            // first, the text has another before it, so i - 1 is valid.
            const auto& before = p->texts[i - 1];
            EXPECT_EQ(before.page, t.page - 1);
            EXPECT_GT(before.y + 227 + 4 * 227, 14400);
        }
    }
}

struct CopyCase {
    const char* name;
    QuestionRows question;
    QString given;
    QStringList block; // the paragraphs after the header line
};

std::ostream& operator<<(std::ostream& os, const CopyCase& c)
{
    return os << c.name;
}

class AppealCopy : public Appeal, public ::testing::WithParamInterface<CopyCase>
{
};

// In the copy the whole list is one paragraph that begins with a line feed, whereas the printout
// has a line for each option.
const QString abcLines = QStringLiteral("\n1. альфа\n2. бета\n3. гамма");

TEST_P(AppealCopy, WritesEachAnswerType)
{
    const CopyCase& c = GetParam();
    office::ScopedRecordingOffice rec;
    AppealData d{header, {answer(12, c.question, c.given)}};
    // No picture database is given. The copy has to get by with null as long as its questions do
    // not ask for a picture.
    results::mnuappwordClick(bank.maindb(), nullptr, bank.folder(), d);
    ASSERT_EQ(rec->documents.size(), 1u);
    EXPECT_EQ(rec->documents[0].first, QStringLiteral("Апелляция"));
    // Two empty paragraphs come before the first answer. The header line has no padding here: "1
    // (№12)" where the printout has " 1  (№ 12 )".
    EXPECT_EQ(rec->documents[0].second.texts(),
              (QStringList{"АПЕЛЛЯЦИЯ", header, "", "", "1 (№12" + hyphens} + c.block));
}

// The variant changes how the right answers are stored, and the copy must read both forms. For a
// single choice of the reader variant with 1 and 3 both marked as right, the last one, 3, is
// expected; a multiple choice names each marked option. A sequence without a stored order leaves
// the text after the label empty but does not stop the copy.
INSTANTIATE_TEST_SUITE_P(
    AnswerTypes, AppealCopy,
    ::testing::Values(
        CopyCase{"Single", q(1, abc, {2}), "2", {"Вопрос", abcLines, "Ответ тестируемого: 2", "Правильный ответ: 2"}},
        CopyCase{"Multiple",
                 q(2, abc, {1, 3}),
                 "1, ",
                 {"Вопрос", abcLines, "Ответ тестируемого: 1, ", "Правильный ответ: 1, 3, "}},
        CopyCase{"TextAnswerHasNoList",
                 q(3, {"да", "yes"}, {}),
                 "нет",
                 {"Вопрос", "Ответ тестируемого: нет", "Правильный ответ: да, yes, "}},
        CopyCase{"Matching",
                 q(4, abc, {3, 1, 2}, xyz),
                 "1б, ",
                 {"Вопрос", abcLines, "\nа) икс\nб) игрек\nв) зет", "Ответ тестируемого: 1б, ",
                  "Правильный ответ: 1в, 2а, 3б, "}},
        CopyCase{"SingleReader",
                 q(1, abc, {1, 3}, {}, Variant::reader),
                 "1",
                 {"Вопрос", abcLines, "Ответ тестируемого: 1", "Правильный ответ: 3"}},
        CopyCase{"MultipleReader",
                 q(2, abc, {2, 3}, {}, Variant::reader),
                 "2, ",
                 {"Вопрос", abcLines, "Ответ тестируемого: 2, ", "Правильный ответ: 2, 3, "}},
        CopyCase{"SequenceEditor",
                 q(5, abc, {3, 1, 2}),
                 "1, 2, 3, ",
                 {"Вопрос", abcLines, "Ответ тестируемого: 1, 2, 3, ", "Правильный ответ: 3, 1, 2, "}},
        CopyCase{"SequenceReader",
                 q(5, abc, {2, 3, 1}, {}, Variant::reader),
                 "2, 3, 1, ",
                 {"Вопрос", abcLines, "Ответ тестируемого: 2, 3, 1, ", "Правильный ответ: 2, 3, 1, "}},
        CopyCase{"SequenceWithoutRightOrder",
                 q(5, abc, {}),
                 "",
                 {"Вопрос", abcLines, "Ответ тестируемого: ", "Правильный ответ: "}},
        CopyCase{
            "AnswerTypeOutsideTheFive", q(7, {}, {}), "x", {"Вопрос", "Ответ тестируемого: x", "Правильный ответ: "}}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(Appeal, CopyOfNoAnswersIsTheTitleAndTheHeader)
{
    office::WordDocument doc;
    // Called directly on a document, without the recording office. An empty stoppedAt means that
    // the copy reached its end. With no answers the empty paragraphs that lead to the first one
    // are left out as well.
    const auto outcome = results::copyAppealToDocument(doc, bank.maindb(), nullptr, bank.folder(), {header, {}});
    EXPECT_TRUE(outcome.stoppedAt.isEmpty());
    EXPECT_EQ(doc.texts(), (QStringList{"АПЕЛЛЯЦИЯ", header}));
}

TEST_F(Appeal, CopySeparatesAnswersByOneEmptyParagraphAndNamesAMissingQuestionByNothing)
{
    office::WordDocument doc;
    AppealData d{header, {missing("a"), answer(3, q(7, {}, {}), "b")}};
    results::copyAppealToDocument(doc, bank.maindb(), nullptr, bank.folder(), d);
    // mid(2) skips the title and the header. The first answer has two empty paragraphs before it
    // and the second has one; the empty text after the first header line is the question that was
    // not found.
    EXPECT_EQ(doc.texts().mid(2),
              (QStringList{"", "", "1 (№" + hyphens, "", "Ответ тестируемого: a", "Правильный ответ: ", "",
                           "2 (№3" + hyphens, "Вопрос", "Ответ тестируемого: b", "Правильный ответ: "}));
}

TEST_F(Appeal, CopyCarriesPicturesAndLinkedDocuments)
{
    const QByteArray png = testsupport::pngBytes(5, 5, Qt::yellow);
    QFile linked(bank.filePath("док.txt"));
    ASSERT_TRUE(linked.open(QIODevice::WriteOnly));
    linked.write(QStringLiteral("Текст документа").toUtf8());
    // Closing writes the buffered text to disk, so the copy finds the whole file when it reads it.
    linked.close();

    QuestionRows withPicture = q(7, {}, {});
    withPicture.tipvopros = 2;
    // The same rows as withPicture: the difference is made below, where a picture is stored for
    // the first answer alone. The second asks for one that does not exist and must come out
    // without a placeholder.
    QuestionRows withoutPicture = withPicture;
    QuestionRows inside = q(7, {}, {});
    inside.tipvopros = 1;
    inside.linkvopros = QStringLiteral("док.txt");
    QuestionRows outside = inside;
    // An absolute path that leads out of the bank's folder: the copy names the path but puts a
    // notice in place of the file's text.
    outside.linkvopros = QStringLiteral("/etc/hostname");
    AppealData d{
        header,
        {answer(1, withPicture, ""), answer(2, withoutPicture, ""), answer(3, inside, ""), answer(4, outside, "")}};
    // The picture is stored under the question's id, which exists only after answer() has added
    // the question.
    bank.addPicture(d.answers[0].voprosid, png);
    auto pictures = officetest::Bank::open(bank.files().pictures, true);
    office::WordDocument doc;
    int yields = 0;
    const auto outcome =
        results::copyAppealToDocument(doc, bank.maindb(), pictures.get(), bank.folder(), d, [&] { ++yields; });
    EXPECT_TRUE(outcome.stoppedAt.isEmpty());
    // The callback passed to the copy runs twice over these four answers, not once for each.
    EXPECT_EQ(yields, 2);
    const QString in = bank.folder() + "/док.txt";
    // U+FFFC, the object replacement character, marks the place of a picture in the document's
    // texts. It comes before the question text, as do the path and the content of a linked
    // document.
    EXPECT_EQ(doc.texts().mid(2), (QStringList{"",
                                               "",
                                               "1 (№1" + hyphens,
                                               QString(QChar(0xFFFC)),
                                               "Вопрос",
                                               "Ответ тестируемого: ",
                                               "Правильный ответ: ",
                                               "",
                                               "2 (№2" + hyphens,
                                               "Вопрос",
                                               "Ответ тестируемого: ",
                                               "Правильный ответ: ",
                                               "",
                                               "3 (№3" + hyphens,
                                               "(" + in + ")",
                                               "Текст документа",
                                               "Вопрос",
                                               "Ответ тестируемого: ",
                                               "Правильный ответ: ",
                                               "",
                                               "4 (№4" + hyphens,
                                               "(/etc/hostname)",
                                               office::outsideFolderLine("/etc/hostname", bank.folder()),
                                               "Вопрос",
                                               "Ответ тестируемого: ",
                                               "Правильный ответ: "}));
    ASSERT_EQ(doc.pictures().size(), 1u);
    // The picture must arrive byte for byte, not decoded and encoded again.
    EXPECT_EQ(doc.pictures()[0], png);
}

TEST_F(Appeal, AFailureEndsTheCopyAtItsAnswerWithAMessage)
{
    AppealData d{header, {answer(1, q(7, {}, {}), ""), answer(2, q(1, abc, {1}), "")}};
    // The table is dropped after both questions have been added. The first, of type 7, has no
    // options to read and still gets through; the second is a single choice and fails on the
    // missing table. So one answer is counted as copied, and the message names the second by its
    // running number and its question number.
    bank.maindb().deleteTableDef(QStringLiteral("vopr_alotveti"));
    office::WordDocument doc;
    const auto outcome = results::copyAppealToDocument(doc, bank.maindb(), nullptr, bank.folder(), d);
    EXPECT_EQ(outcome.answers, 1);
    EXPECT_EQ(outcome.stoppedAt, QStringLiteral("ответ 2 (вопрос №2)"));
    EXPECT_FALSE(outcome.error.isEmpty());
}

} // namespace

namespace
{

// The row leaves the question's kind unset, which must become 0, whereas an unset number or type
// must stay without a value: the report tells a missing question from a real one by that.
TEST(AppealAnswerOf, TakesTheWindowsRowAndCountsAnEmptyKindAsPlain)
{
    results::AppAnswer row;
    row[results::appcol::voprosid] = qint32(41);
    row[results::appcol::numvopr] = qint32(7);
    row[results::appcol::tipotvet] = qint32(4);
    row[results::appcol::vopros] = QStringLiteral("Текст");
    row[results::appcol::linkvopros] = QStringLiteral("a.txt");
    const results::AppealAnswer a = results::appealAnswerOf(row, QStringLiteral("1б, "));
    EXPECT_EQ(a.voprosid, 41);
    EXPECT_EQ(a.numvopr, std::optional<qint32>(7));
    EXPECT_EQ(a.tipotvet, std::optional<qint32>(4));
    EXPECT_EQ(a.vopros, QStringLiteral("Текст"));
    EXPECT_EQ(a.tipvopros, 0);
    EXPECT_EQ(a.linkvopros, QStringLiteral("a.txt"));
    EXPECT_EQ(a.givenAnswer, QStringLiteral("1б, "));
    // An answer to a question that is gone has neither number nor type.
    results::AppAnswer gone;
    gone[results::appcol::voprosid] = qint32(5);
    const results::AppealAnswer g = results::appealAnswerOf(gone, {});
    EXPECT_FALSE(g.numvopr.has_value());
    EXPECT_FALSE(g.tipotvet.has_value());
}

} // namespace

namespace
{

struct PageRuleCase {
    const char* name;
    int y;
    QString text;
    bool newPage;
};

class AppealPageRule : public ::testing::TestWithParam<PageRuleCase>
{
};

TEST_P(AppealPageRule, ANewPageOnlyWhenTheTextWouldPassTheLimit)
{
    const PageRuleCase& c = GetParam();
    // The printer writes into this shared record. printnewpage() is tested alone: it may start a
    // page but prints nothing, so without a new page the height must be just what was set.
    auto record = std::make_shared<office::Printout>();
    office::RecordingPrinter printer(record, office::RecordingOffice::a4Area());
    printer.setFontSize(10); // 227 twips a line
    printer.setCurrentY(c.y);
    results::printnewpage(printer, c.text, 14400);
    EXPECT_EQ(printer.pageNumber(), c.newPage ? 2 : 1);
    EXPECT_EQ(printer.currentY(), c.newPage ? 0 : c.y);
}

// A text may end exactly at the limit: 14173 + 227 is 14400 and stays, one twip more moves it.
// "\na\nb" counts as three lines, 681 twips, and no longer fits at 13946; 100 characters wrap into
// two lines. Seventy line feeds take at least 15890 twips, more than a page allows: at the top a
// new page would gain nothing, so the text stays, but lower down it still gets a fresh page.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppealPageRule,
    ::testing::Values(PageRuleCase{"EndsExactlyAtTheLimit", 14400 - 227, "a", false},
                      PageRuleCase{"OneTwipPast", 14400 - 226, "a", true},
                      PageRuleCase{"LineFeedsCount", 14400 - 2 * 227, "\na\nb", true},
                      PageRuleCase{"WrappedLinesCount", 14400 - 227, QString(100, u'x'), true},
                      PageRuleCase{"TallerThanAPageAtTheTopStaysThere", 0, QString(70, u'\n'), false},
                      PageRuleCase{"TallerThanAPageBelowTheTopStartsAPage", 227, QString(70, u'\n'), true}),
    [](const ::testing::TestParamInfo<PageRuleCase>& info) { return std::string(info.param.name); });

} // namespace
