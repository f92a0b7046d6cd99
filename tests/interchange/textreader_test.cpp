// Storing the questions of a special text file: the rows each answer type gets, each question
// whole or not at all, and what the closing message says.

#include "interchange/textreader.h"
#include "interchangefixture.h"
#include "platform/codepage.h"

using namespace ictest;

namespace
{

// Stores small files into the test bank through readTestText and checks the rows, the counts and
// the closing message that result. Tests build their bytes with file, which puts the given line
// end after every line, the last too, and encodes the whole in Windows-1251; read then opens the
// bank and stores the questions, by default in emptyTest. The checks open the same database file
// on their own with RawFile. Several of them name the test by its number, 2, directly in the SQL,
// so it must agree with emptyTest. Triggers placed in the bank before reading make it refuse
// chosen rows.
QByteArray file(std::initializer_list<const char*> lines, const char* end = "\r\n")
{
    QString text;
    for (const char* l : lines)
        text += QString::fromUtf8(l) + QString::fromLatin1(end);
    return platform::toCp1251(text);
}

class TextReader : public DemoBank
{
  protected:
    interchange::TextReadResult read(const QByteArray& bytes, qint32 scenarioid = emptyTest)
    {
        auto maindb = openMain();
        return interchange::readTestText(*maindb, scenarioid, bytes);
    }
    // The key rows of the question with this number in the test: answer position, item position
    // or the placeholder, blok, right, pornomer.
    QList<QStringList> keyRows(int numvopr, qint32 scenarioid = emptyTest)
    {
        // An item counts as S only if it belongs to the same question as the key row, so an id
        // borrowed from another question falls through to the P form and a missing one to null.
        // Ordering by the key row's own id shows the rows in the order they were stored, which the
        // expected lists rely on.
        return RawFile(files.main)
            .rows(QStringLiteral("SELECT (SELECT alnum FROM alotveti a WHERE a.alotvetid = k.alotvetid), "
                                 "coalesce((SELECT 'S' || sonum FROM sootveti s WHERE s.sootvetid = k.sootvetid AND "
                                 "s.voprosid = k.voprosid), CASE WHEN k.sootvetid IS NULL THEN 'null' ELSE 'P' || "
                                 "k.sootvetid END), blok, pravilnost, coalesce(pornomer, 'null') FROM vopr_alotveti k "
                                 "JOIN voprosi v USING (voprosid) WHERE v.scenarioid = %1 AND v.numvopr = %2 ORDER BY "
                                 "k.vopr_alotvetid")
                      .arg(scenarioid)
                      .arg(numvopr));
    }
    QString placeholder()
    {
        return QStringLiteral("P") +
               RawFile(files.main).rows(QStringLiteral("SELECT min(sootvetid) FROM sootveti")).value(0).value(0);
    }
};

TEST_F(TextReader, SingleKeyAboveTheAnswerCountLeavesEveryAnswerWrong)
{
    const auto r = read(file({"№ 1 ", "* 1 ", "Вопрос", "1)a", "2)b", "3)c", "!5"}));
    EXPECT_EQ(r.stored, 1);
    const QString P = placeholder();
    EXPECT_EQ(keyRows(1),
              QList<QStringList>({{"1", P, "1", "0", "0"}, {"2", P, "1", "0", "0"}, {"3", P, "1", "0", "0"}}));
    RawFile m(files.main);
    // The last two columns are IS NULL tests, so their 1 means that tipvopros and linkvopros were
    // left null.
    EXPECT_EQ(
        m.rows(QStringLiteral("SELECT vopros, tipotvet, numvopr, pometka, heightvopr, timevopr, tipvopros IS NULL, "
                              "linkvopros IS NULL FROM voprosi WHERE scenarioid = 2")),
        QList<QStringList>({{"Вопрос", "1", "1", "1", "1", "1899-12-30 00:01:00", "1", "1"}}));
}

TEST_F(TextReader, KeyRowsOfEveryAnswerType)
{
    const auto r = read(file({"№2", "*2", "Несколько",    "1)a",        "2)b", "3)c", "!1 3",                 //
                              "№3", "*3", "Текст",        "! a ; b;c ",                                       //
                              "№4", "*4", "Соответствие", "1)x",        "2)y", "а)p", "б)q",    "в)r", "!2в", //
                              "№5", "*5", "Порядок",      "1)a",        "2)b", "3)c", "!2 2 1",               //
                              "№6", "*3", "Пустой ключ",  "!"}));
    EXPECT_EQ(r.stored, 5);
    EXPECT_EQ(r.stopLine, 0);
    const QString P = placeholder();
    EXPECT_EQ(keyRows(2),
              QList<QStringList>({{"1", P, "1", "1", "0"}, {"2", P, "1", "0", "0"}, {"3", P, "1", "1", "0"}}));
    EXPECT_EQ(keyRows(3),
              QList<QStringList>({{"1", P, "1", "1", "0"}, {"2", P, "2", "1", "0"}, {"3", P, "3", "1", "0"}}));
    // Two groups of rows: one per left item, then one per right item, the latter all on answer 1
    // and not right. The key !2в pairs answer 2 with S3; answer 1 has no pair and gets S1 with
    // pravilnost 0. That makes 2 + 3 = 5 rows.
    EXPECT_EQ(keyRows(4), QList<QStringList>({{"1", "S1", "1", "0", "null"},
                                              {"2", "S3", "1", "1", "null"},
                                              {"1", "S1", "1", "0", "null"},
                                              {"1", "S2", "1", "0", "null"},
                                              {"1", "S3", "1", "0", "null"}}));
    // pornomer is an answer's place in the key !2 2 1: answer 1 stands third, answer 2 counts from
    // its first mention, and answer 3, never named, gets place 1 with pravilnost 0.
    EXPECT_EQ(keyRows(5),
              QList<QStringList>({{"1", P, "1", "1", "3"}, {"2", P, "1", "1", "1"}, {"3", P, "1", "0", "1"}}));
    EXPECT_EQ(keyRows(6), QList<QStringList>({{"1", P, "1", "1", "0"}}));
    RawFile m(files.main);
    EXPECT_EQ(m.rows(QStringLiteral("SELECT a.alotvet FROM alotveti a JOIN voprosi v USING (voprosid) WHERE "
                                    "v.scenarioid = 2 AND v.numvopr IN (3, 6) ORDER BY v.numvopr, a.alnum")),
              QList<QStringList>({{"a"}, {"b"}, {"c"}, {""}}));
}

TEST_F(TextReader, MatchingLetterZheOfThreeItemsPairsNothing)
{
    // ж is the seventh letter and there are three items, so the pair is dropped and answer 1 gets
    // the same row as an unpaired one.
    read(file({"№1", "*4", "Q", "1)x", "а)p", "б)q", "в)r", "!1ж"}));
    EXPECT_EQ(keyRows(1), QList<QStringList>({{"1", "S1", "1", "0", "null"},
                                              {"1", "S1", "1", "0", "null"},
                                              {"1", "S2", "1", "0", "null"},
                                              {"1", "S3", "1", "0", "null"}}));
}

TEST_F(TextReader, MatchingWithoutRightHandItemsNamesNoMissingItem)
{
    read(file({"№1", "*4", "Q", "1)x", "2)y", "!1а"}));
    // Null and not the placeholder: with no item to point at, each answer gets one row that is not
    // right, and the second group of rows is absent.
    EXPECT_EQ(keyRows(1), QList<QStringList>({{"1", "null", "1", "0", "null"}, {"2", "null", "1", "0", "null"}}));
}

TEST_F(TextReader, WithoutAnyRightHandItemInTheBankThePlaceholderIsNull)
{
    // With the table empty there is no lowest id to borrow, so the key row stores null in its
    // place.
    RawFile(files.main, false).exec(QStringLiteral("DELETE FROM sootveti"));
    read(file({"№1", "*1", "Q", "1)a", "!1"}));
    EXPECT_EQ(keyRows(1), QList<QStringList>({{"1", "null", "1", "1", "0"}}));
}

TEST_F(TextReader, TheSameQuestionTwiceGivesTwoQuestionsWithTheirOwnRows)
{
    const auto r = read(file({"№1", "*1", "Q'ote", "1)it's", "!1", "№1", "*1", "Q'ote", "1)it's", "!1"}));
    EXPECT_EQ(r.stored, 2);
    RawFile m(files.main);
    // One row per stored question, with its answers and key rows counted apart. Rows attached to
    // the wrong twin would show as 2 and 0 instead of 1 and 1.
    EXPECT_EQ(m.rows(QStringLiteral("SELECT v.vopros, count(a.alotvetid), (SELECT count(*) FROM vopr_alotveti k WHERE "
                                    "k.voprosid = v.voprosid) FROM voprosi v LEFT JOIN alotveti a USING (voprosid) "
                                    "WHERE v.scenarioid = 2 GROUP BY v.voprosid")),
              QList<QStringList>({{"Q'ote", "1", "1"}, {"Q'ote", "1", "1"}}));
    EXPECT_EQ(m.rows(QStringLiteral("SELECT DISTINCT alotvet FROM alotveti a JOIN voprosi v USING (voprosid) WHERE "
                                    "v.scenarioid = 2")),
              QList<QStringList>({{"it's"}}));
}

TEST_F(TextReader, AFaultStopsReadingKeepsTheQuestionsBeforeAndSaysWhere)
{
    const auto r = read(file({"Тема:x", "№1", "*1", "Q", "1)a", "!1", "№2", "*1", "R", "1)b", "!x"}));
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.stopLine, 11);
    EXPECT_EQ(count(files.main, QStringLiteral("voprosi where scenarioid=2")), 1);
    const QString text = interchange::readerMessage(r);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Конвертировано 1 вопросов.\nЧтение остановлено на строке 11: ")))
        << text.toStdString();
}

TEST_F(TextReader, AQuestionTheDatabaseRefusesHalfwayLeavesNoRowOfIt)
{
    // ABORT undoes just the statement that fired the trigger. The second question has two answers
    // and reaches blok 2 when earlier rows of it are already in, so leaving nothing of it depends
    // on the reader undoing the question as a whole.
    RawFile(files.main, false)
        .exec(QStringLiteral("CREATE TRIGGER refuse_key BEFORE INSERT ON vopr_alotveti WHEN NEW.blok = 2 BEGIN SELECT "
                             "RAISE(ABORT, 'refused'); END"));
    const std::map<QString, int> before{
        {QStringLiteral("voprosi"), count(files.main, QStringLiteral("voprosi"))},
        {QStringLiteral("alotveti"), count(files.main, QStringLiteral("alotveti"))},
        {QStringLiteral("vopr_alotveti"), count(files.main, QStringLiteral("vopr_alotveti"))}};
    const auto r = read(file({"№1", "*3", "Q", "!один", "№2", "*3", "R", "!один;два", "№3", "*3", "S", "!x"}));
    // The third question is valid but not stored: the work ends at the first failure, reported at
    // the key line of the question that failed.
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.stopLine, 8);
    EXPECT_TRUE(r.fault.startsWith(QStringLiteral("Описание:"))) << r.fault.toStdString();
    const QString message = interchange::readerMessage(r);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Конвертировано 1 вопросов.\nЧтение остановлено на строке 8: "
                                                  "Описание:")))
        << message.toStdString();
    EXPECT_FALSE(message.endsWith(u'.')) << message.toStdString();
    // Counted over the whole bank, so a row left behind without its question would show as well.
    EXPECT_EQ(count(files.main, QStringLiteral("voprosi")), before.at(QStringLiteral("voprosi")) + 1);
    EXPECT_EQ(count(files.main, QStringLiteral("alotveti")), before.at(QStringLiteral("alotveti")) + 1);
    EXPECT_EQ(count(files.main, QStringLiteral("vopr_alotveti")), before.at(QStringLiteral("vopr_alotveti")) + 1);
}

TEST_F(TextReader, AFailureDeepInALongFileKeepsEveryQuestionBeforeIt)
{
    RawFile(files.main, false)
        .exec(QStringLiteral("CREATE TRIGGER refuse_answer BEFORE INSERT ON alotveti WHEN NEW.alotvet = 'сбой' BEGIN "
                             "SELECT RAISE(ABORT, 'refused'); END"));
    QString text;
    for (int n = 1; n <= 250; ++n)
        text += QStringLiteral("№%1\r\n*1\r\nВопрос %1\r\n1)да\r\n2)%2\r\n!1\r\n")
                    .arg(n)
                    .arg(n == 230 ? QStringLiteral("сбой") : QStringLiteral("нет"));
    const auto r = read(platform::toCp1251(text));
    EXPECT_EQ(r.stored, 229);
    EXPECT_EQ(r.stopLine, 229 * 6 + 6);
    RawFile m(files.main);
    EXPECT_EQ(m.rows(QStringLiteral("SELECT count(*), max(numvopr) FROM voprosi WHERE scenarioid = 2")),
              QList<QStringList>({{"229", "229"}}));
    // Two answers for each of the 229 questions make 458; the first answer of question 230, which
    // the trigger does not refuse, must not be among them.
    EXPECT_EQ(m.rows(QStringLiteral("SELECT count(*) FROM alotveti a JOIN voprosi v USING (voprosid) WHERE "
                                    "v.scenarioid = 2")),
              QList<QStringList>({{"458"}}));
}

TEST_F(TextReader, FilesThatGiveNothingSayWhy)
{
    const struct {
        const char* name;
        // The UTF-8 entry splits its literal after \x96 because a hex escape takes in every hex
        // digit that follows, and the 1 would become part of it.
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"empty", QByteArray(), "Конвертировано 0 вопросов."},
        {"header only", file({"Дисциплина:x", "Тема:y"}), "Конвертировано 0 вопросов."},
        {"line feeds alone", file({"№1", "*3", "Q", "!x"}, "\n"),
         "Конвертировано 0 вопросов.\nВ файле нет концов строк CR: строки разделены одним символом LF, и весь файл "
         "читается как одна строка. Сохраните его с концами строк CR LF."},
        {"UTF-8",
         QByteArray("\xE2\x84\x96"
                    "1\r\n*3\r\nQ\r\n!x\r\n"),
         "Конвертировано 0 вопросов.\nФайл, по-видимому, записан в кодировке UTF-8; знак «№» в нём не читается. "
         "Сохраните файл в кодировке Windows-1251."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = read(c.bytes);
        EXPECT_EQ(r.stored, 0);
        // Compared whole, so the empty and the header-only file must get the count alone, without
        // a hint.
        EXPECT_EQ(interchange::readerMessage(r), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(count(files.main, QStringLiteral("voprosi where scenarioid=2")), 0);
    // The same file with its proper line ends is read.
    EXPECT_EQ(read(file({"№1", "*3", "Q", "!x"})).stored, 1);
}

TEST_F(TextReader, TheFileIsReadInWindows1251)
{
    // ё and Ё lie outside the unbroken run from А to я in Windows-1251, so they would show up a
    // conversion that handles just that run.
    const auto r = read(file({"№1", "*3", "Съешь же ещё этих мягких французских булок, да выпей чаю. Ёё", "!ЪЫЬ"}));
    EXPECT_EQ(r.stored, 1);
    RawFile m(files.main);
    EXPECT_EQ(
        m.rows(QStringLiteral("SELECT vopros, (SELECT alotvet FROM alotveti a WHERE a.voprosid = v.voprosid) FROM "
                              "voprosi v WHERE scenarioid = 2")),
        QList<QStringList>({{"Съешь же ещё этих мягких французских булок, да выпей чаю. Ёё", "ЪЫЬ"}}));
}

} // namespace
