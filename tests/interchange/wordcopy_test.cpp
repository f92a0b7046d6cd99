// The copy of a test to the word processor: its paragraphs for every answer type in both key
// variants, the linked documents and pictures, and where a copy stops.

#include "interchange/wordcopy.h"
#include "officebank.h"
#include "platform/office/documentparts.h"
#include "testpicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace
{

using officetest::QuestionRows;
using officetest::Variant;

// The line of 59 asterisks that opens each question block.
const QString sep = QString(59, u'*');
// U+FFFC, the object replacement character, stands in the paragraph texts where a picture was
// inserted.
const QString pic = QString(QChar(0xFFFC));

// GoogleTest builds a new fixture for every test and every parameter, so the bank holds just one
// test without questions, the document is empty and the count of yields is 0 at the start.
class WordCopy : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        disc = bank.addDiscipline(QStringLiteral("Математика"));
        scen = bank.addTest(disc, QStringLiteral("Алгебра"));
    }

    // Without an argument, or with 0, the test made in SetUp() is copied. Everything goes into the
    // shared `doc`, so a second call in one test would meet the paragraphs of the first.
    interchange::WordCopyOutcome copy(qint32 scenarioid = 0)
    {
        // The callback only counts how often the copy gives way to its caller; the picture test
        // relies on that number.
        return interchange::copyTestToDocument(interchange::WordCopySources{bank.maindb(), bank.files().pictures,
                                                                            bank.folder(),
                                                                            scenarioid ? scenarioid : scen},
                                               doc, [this] { ++yields; });
    }

    // The author and the date are the defaults of Bank::addTest, so a change there has to be
    // repeated here. The other tests skip these four paragraphs with mid(4).
    QStringList header() const
    {
        return {"Тема: Алгебра", "Дисциплина: Математика", "Авторы: Автор", "Дата: 01.09.2023"};
    }

    officetest::Bank bank;
    qint32 disc = 0;
    qint32 scen = 0;
    office::WordDocument doc;
    int yields = 0;
};

TEST_F(WordCopy, ATestWithoutQuestionsIsTheFourHeaderParagraphs)
{
    const auto outcome = copy();
    EXPECT_TRUE(outcome.testFound);
    EXPECT_TRUE(outcome.stoppedAt.isEmpty());
    EXPECT_EQ(outcome.scenario, QStringLiteral("Алгебра"));
    EXPECT_EQ(doc.texts(), header());
}

// An empty author keeps its label with nothing after it. A time of 9:30 is written as " 9:30:00",
// without a leading zero, whereas the date without a time in header() shows only the day.
TEST_F(WordCopy, AnEmptyAuthorAndAStoredTimeOfDay)
{
    const qint32 other =
        bank.addTest(disc, QStringLiteral("Геометрия"), db::Value(), db::Value::date(QDate(2024, 2, 1), QTime(9, 30)));
    copy(other);
    EXPECT_EQ(doc.texts(),
              (QStringList{"Тема: Геометрия", "Дисциплина: Математика", "Авторы: ", "Дата: 01.02.2024 9:30:00"}));
}

TEST_F(WordCopy, AMissingTestWritesNothing)
{
    const auto outcome = copy(9999);
    EXPECT_FALSE(outcome.testFound);
    EXPECT_FALSE(outcome.error.isEmpty());
    // A document nothing was written to still has one empty paragraph, so the expected list holds
    // one empty string and is not itself empty.
    EXPECT_EQ(doc.texts(), QStringList{QString()});
}

struct BlockCase {
    // Also becomes the last part of the test's name through the lambda at the end of the suite, so
    // it must be unique and free of spaces and punctuation.
    const char* name;
    QuestionRows question;
    QStringList block; // the paragraphs after the separator and the head line
};

// Lets GoogleTest print the case's name when a test fails, instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BlockCase& c)
{
    return os << c.name;
}

// Joins the fixture with the parameter, so that the block cases use the same bank, copy() and
// header() as the plain tests.
class WordCopyBlock : public WordCopy, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(WordCopyBlock, WritesTheQuestionAndItsKey)
{
    const BlockCase& c = GetParam();
    // Number 4 is stored for the only question, so that the head line "*1 (№4)" shows its position
    // and its number as two different values.
    bank.addQuestion(scen, 4, c.question);
    const auto outcome = copy();
    EXPECT_TRUE(outcome.stoppedAt.isEmpty()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.questions, 1);
    EXPECT_EQ(doc.texts(), header() + (QStringList{sep, "*1 (№4)"}) + c.block);
}

// Shortens the case table. What `right` means depends on the answer type: {3, 1, 2} is a set of
// pairs for type 4 but an order of items for type 5.
QuestionRows q(int tipotvet, QStringList items, QList<int> right, Variant v = Variant::editor,
               QStringList rightItems = {})
{
    QuestionRows s;
    s.tipotvet = tipotvet;
    s.items = std::move(items);
    s.right = std::move(right);
    s.variant = v;
    s.rightItems = std::move(rightItems);
    return s;
}

const QStringList abc{"альфа", "бета", "гамма"};
// The whole list is one paragraph that begins with a line break, not a paragraph for each item.
const QString abcList = QStringLiteral("\n1. альфа\n2. бета\n3. гамма");
const QStringList xyz{"икс", "игрек", "зет"};

// Cases with both variants expect the same block, although the key rows differ. In the matching
// case {3, 1, 2} pairs item 1 with the third letter, which gives "1в, 2а, 3б"; with {2, 0, 1} the
// unpaired item 2 is left out and "1б, 3а" remains. When a single-choice question has two marked
// items, 1 and 3, the later one is named.
INSTANTIATE_TEST_SUITE_P(
    AnswerTypes, WordCopyBlock,
    ::testing::Values(
        BlockCase{"SingleEditor", q(1, abc, {2}), {"Вопрос", abcList, "* Ответ: 2"}},
        BlockCase{"SingleReader", q(1, abc, {2}, Variant::reader), {"Вопрос", abcList, "* Ответ: 2"}},
        BlockCase{"SingleTwoMarkedNamesTheLater", q(1, abc, {1, 3}), {"Вопрос", abcList, "* Ответ: 3"}},
        BlockCase{"SingleWithoutRightAnswer", q(1, abc, {}), {"Вопрос", abcList, "* Ответ: "}},
        BlockCase{"MultipleEditor", q(2, abc, {1, 3}), {"Вопрос", abcList, "* Ответ: 1, 3"}},
        BlockCase{"MultipleReader", q(2, abc, {1, 3}, Variant::reader), {"Вопрос", abcList, "* Ответ: 1, 3"}},
        BlockCase{"MultipleWithoutRightAnswer", q(2, abc, {}), {"Вопрос", abcList, "* Ответ: "}},
        BlockCase{"TextAnswerHasNoAnswersParagraph", q(3, {"да", "yes"}, {}), {"Вопрос", "* Ответ: да; yes"}},
        BlockCase{"TextAnswerReader", q(3, {"да", "yes"}, {}, Variant::reader), {"Вопрос", "* Ответ: да; yes"}},
        BlockCase{"TextAnswerWithoutAnswers", q(3, {}, {}), {"Вопрос", "* Ответ: "}},
        BlockCase{"MatchingEditor",
                  q(4, abc, {3, 1, 2}, Variant::editor, xyz),
                  {"Вопрос", abcList, "\nа) икс\nб) игрек\nв) зет", "* Ответ: 1в, 2а, 3б"}},
        BlockCase{"MatchingWithAnUnpairedItem",
                  q(4, abc, {2, 0, 1}, Variant::editor, xyz),
                  {"Вопрос", abcList, "\nа) икс\nб) игрек\nв) зет", "* Ответ: 1б, 3а"}},
        BlockCase{"SequenceEditor", q(5, abc, {3, 1, 2}), {"Вопрос", abcList, "* Ответ: 3, 1, 2"}},
        BlockCase{"SequenceReader", q(5, abc, {3, 1, 2}, Variant::reader), {"Вопрос", abcList, "* Ответ: 3, 1, 2"}},
        BlockCase{"SequenceWithoutRightOrder", q(5, abc, {}), {"Вопрос", abcList, "* Ответ: "}},
        BlockCase{"AnswerTypeOutsideTheFiveEndsAfterTheText", q(7, {}, {}), {"Вопрос"}}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(WordCopy, HeadLinesCarryThePositionAndTheNumber)
{
    // Added as 9, 2, 5 and expected as 2, 5, 9: the copy goes by the stored number, not by the
    // order of entry, and counts positions from 1.
    for (int n : {9, 2, 5}) {
        QuestionRows s = q(7, {}, {});
        s.vopros = QStringLiteral("Вопрос %1").arg(n);
        bank.addQuestion(scen, n, s);
    }
    copy();
    EXPECT_EQ(doc.texts().mid(4),
              (QStringList{sep, "*1 (№2)", "Вопрос 2", sep, "*2 (№5)", "Вопрос 5", sep, "*3 (№9)", "Вопрос 9"}));
}

// Three picture questions that differ only in what is stored: a readable picture, none at all, and
// bytes that are no picture. None of them stops the copy; the second simply has no picture line,
// the third gets a line that says so.
TEST_F(WordCopy, APictureQuestionCarriesTheStoredBytesOrNothingWhenNoneIsStored)
{
    QuestionRows s = q(7, {}, {});
    s.tipvopros = 2;
    const qint32 with = bank.addQuestion(scen, 1, s);
    bank.addQuestion(scen, 2, s);
    QuestionRows broken = s;
    const qint32 unreadable = bank.addQuestion(scen, 3, broken);
    const QByteArray bytes = testsupport::pngBytes(8, 6, Qt::green);
    bank.addPicture(with, bytes);
    bank.addPicture(unreadable, QByteArray("no picture"));
    const auto outcome = copy();
    EXPECT_TRUE(outcome.stoppedAt.isEmpty());
    EXPECT_EQ(doc.texts().mid(4), (QStringList{sep, "*1 (№1)", pic, "Вопрос", sep, "*2 (№2)", "Вопрос", sep, "*3 (№3)",
                                               office::unreadablePictureLine(unreadable), "Вопрос"}));
    // An assertion that ends the test, because the next line reads element 0.
    ASSERT_EQ(doc.pictures().size(), 1u);
    // The document gets the stored bytes unchanged, not a picture encoded anew.
    EXPECT_EQ(doc.pictures()[0], bytes);
    EXPECT_EQ(yields, 3); // once per picture question, with or without a picture
}

TEST_F(WordCopy, LinkedDocumentsInsideTheFolderAreEmbeddedOthersNamed)
{
    QFile inside(bank.filePath("doc.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write(QStringLiteral("Содержимое документа").toUtf8());
    // Closed here so that the text is on disk before the copy reads it.
    inside.close();
    // Both temporary folders are made in the same parent folder, so "..", followed by this
    // folder's name, leads from the bank's folder to this one.
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath("out.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();

    // Kind 1 marks a question with a linked document; answer type 7 keeps the key out of the
    // expected paragraphs.
    auto linked = [&](const QString& link) {
        QuestionRows s = q(7, {}, {});
        s.tipvopros = 1;
        s.linkvopros = link;
        return s;
    };
    bank.addQuestion(scen, 1, linked(QStringLiteral("doc.txt")));
    bank.addQuestion(scen, 2, linked(QStringLiteral("missing.txt")));
    bank.addQuestion(scen, 3, linked(outside.fileName()));
    // Leaves the folder by a relative path with backslashes. The document names it with forward
    // slashes and with the ".." still in it, as `dotted` spells out.
    bank.addQuestion(
        scen, 4, linked(QStringLiteral("..\\") + QFileInfo(elsewhere.path()).fileName() + QStringLiteral("\\out.txt")));
    const auto outcome = copy();
    EXPECT_TRUE(outcome.stoppedAt.isEmpty());
    const QString folder = bank.folder();
    const QString inPath = folder + "/doc.txt";
    const QString missing = folder + "/missing.txt";
    const QString dotted = folder + "/../" + QFileInfo(elsewhere.path()).fileName() + "/out.txt";
    // The full list is compared, so the content of the outside file would show up as an extra
    // paragraph. A link that cannot be followed costs only its own line, and the question's text
    // still comes after it.
    EXPECT_EQ(doc.texts().mid(4), (QStringList{sep,
                                               "*1 (№1)",
                                               "(" + inPath + ")",
                                               "Содержимое документа",
                                               "Вопрос",
                                               sep,
                                               "*2 (№2)",
                                               "(" + missing + ")",
                                               office::missingDocumentLine(missing),
                                               "Вопрос",
                                               sep,
                                               "*3 (№3)",
                                               "(" + outside.fileName() + ")",
                                               office::outsideFolderLine(outside.fileName(), folder),
                                               "Вопрос",
                                               sep,
                                               "*4 (№4)",
                                               "(" + dotted + ")",
                                               office::outsideFolderLine(dotted, folder),
                                               "Вопрос"}));
}

TEST_F(WordCopy, AFailingQuestionEndsTheCopyThereAndSaysWhich)
{
    bank.addQuestion(scen, 1, q(7, {}, {}));
    bank.addQuestion(scen, 2, q(1, abc, {1}));
    bank.addQuestion(scen, 3, q(1, abc, {1}));
    // Without the key table the first question still succeeds, since type 7 needs no key. The
    // second fails after its text is written, so that text stays in the document, and the third is
    // never begun.
    bank.maindb().deleteTableDef(QStringLiteral("vopr_alotveti"));
    const auto outcome = copy();
    // Counts finished questions only; the one that failed is named in stoppedAt by its number and
    // its position.
    EXPECT_EQ(outcome.questions, 1);
    EXPECT_EQ(outcome.stoppedAt, QStringLiteral("вопрос №2 (2-й по порядку)"));
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(doc.texts().mid(4), (QStringList{sep, "*1 (№1)", "Вопрос", sep, "*2 (№2)", "Вопрос"}));
}

TEST_F(WordCopy, AnEmptyKindIsPlainAndAnEmptyAnswerTypeEndsTheCopyAtItsHeadLine)
{
    // An empty kind is treated like 0: the question has neither a document nor a picture and is
    // copied in full.
    bank.addQuestionRow(scen, db::Value(qint32(1)), db::Value(qint32(7)), QStringLiteral("Без вида"), db::Value(),
                        QString());
    // An empty answer type, unlike the unknown type 7, is an error. It stops the copy before the
    // question's text, so only the separator and the head line are there.
    bank.addQuestionRow(scen, db::Value(qint32(2)), db::Value(), QStringLiteral("Без типа"), db::Value(qint32(0)),
                        QString());
    bank.addQuestion(scen, 3, q(1, abc, {1}));
    const auto outcome = copy();
    EXPECT_EQ(outcome.questions, 1);
    EXPECT_EQ(outcome.stoppedAt, QStringLiteral("вопрос №2 (2-й по порядку)"));
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(doc.texts().mid(4), (QStringList{sep, "*1 (№1)", "Без вида", sep, "*2 (№2)"}));
}

} // namespace
