// Writing a test in the special text format, byte for byte, and reading what was written back.

#include "interchange/textreader.h"
#include "interchange/textwriter.h"
#include "interchangefixture.h"
#include "platform/codepage.h"

#include <QBuffer>

using namespace ictest;

namespace
{

// Writes tests from the bank in the special text format and compares the output byte by byte, then
// feeds it to the reader to see that the questions survive the round trip. Questions with chosen
// key rows are put straight into the tables by add; written runs the writer into a memory buffer
// and returns the bytes. For the round trip, meaning reduces the stored rows of a test to what
// they say, so two tests can be compared although their ids and key rows differ. The letters list,
// handed to each write, names the first six matching items.
const QStringList letters{QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"),
                          QStringLiteral("г"), QStringLiteral("д"), QStringLiteral("е")};

// A device that takes so many bytes and refuses the rest, as a full disk does.
class FullDisk : public QIODevice
{
  public:
    // Opening here is what lets QIODevice pass writes on to writeData; it would refuse them itself
    // while closed.
    explicit FullDisk(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        // Refuses the block whole and leaves room_ as it was. With room for 40, a write of 30
        // succeeds and leaves 10, and one of 20 then gets -1.
        if (len > room_)
            return -1;
        room_ -= len;
        return len;
    }

  private:
    qint64 room_;
};

// add writes through RawFile rather than the reader, so the tests can hold what the reader would
// not store, such as an answer type outside 1 to 5 or a text question without answers.
class TextWriter : public DemoBank
{
  protected:
    // Adds a question to the test without questions; its answers, items and key rows are given as
    // statements in which V, A1.., S1.. and P stand for the new ids and the placeholder.
    void add(int numvopr, int type, const char* text, std::initializer_list<const char*> answers,
             std::initializer_list<const char*> items, std::initializer_list<const char*> keys)
    {
        RawFile m(files.main, false);
        // The texts go into the statement as they are, so they must hold no apostrophe and no %
        // followed by a digit, which the later arg calls would fill in.
        m.exec(QStringLiteral("INSERT INTO voprosi (vopros, tipotvet, heightvopr, timevopr, numvopr, pometka, "
                              "scenarioid, tipvopros) VALUES ('%1', %2, 1, '1899-12-30 00:01:00', %3, 0, 2, 0)")
                   .arg(QString::fromUtf8(text))
                   .arg(type)
                   .arg(numvopr));
        const QString V = m.rows(QStringLiteral("SELECT max(voprosid) FROM voprosi")).value(0).value(0);
        QStringList A, S;
        int n = 0;
        for (const char* a : answers) {
            m.exec(QStringLiteral("INSERT INTO alotveti (alotvet, voprosid, alnum) VALUES ('%1', %2, %3)")
                       .arg(QString::fromUtf8(a), V)
                       .arg(++n));
            A << m.rows(QStringLiteral("SELECT max(alotvetid) FROM alotveti")).value(0).value(0);
        }
        n = 0;
        for (const char* s : items) {
            m.exec(QStringLiteral("INSERT INTO sootveti (sootvet, voprosid, sonum) VALUES ('%1', %2, %3)")
                       .arg(QString::fromUtf8(s), V)
                       .arg(++n));
            S << m.rows(QStringLiteral("SELECT max(sootvetid) FROM sootveti")).value(0).value(0);
        }
        const QString P = m.rows(QStringLiteral("SELECT min(sootvetid) FROM sootveti")).value(0).value(0);
        for (const char* k : keys) {
            // (answer, item, blok, right, pornomer) with answer "A2", item "S1" or "P".
            const QStringList f = QString::fromLatin1(k).split(u',');
            // A2 becomes index 1: the letter is cut off and the number, counted from 1, is lowered
            // by one.
            const QString a = A.value(f[0].mid(1).toInt() - 1);
            const QString s = f[1] == QLatin1String("P") ? P : S.value(f[1].mid(1).toInt() - 1);
            // The fields are pasted unquoted, which is how NULL in a key string becomes a real
            // null in pornomer.
            m.exec(QStringLiteral("INSERT INTO vopr_alotveti (voprosid, alotvetid, sootvetid, blok, pravilnost, "
                                  "pornomer) VALUES (%1, %2, %3, %4, %5, %6)")
                       .arg(V, a, s, f[2], f[3], f[4]));
        }
    }

    QByteArray written(qint32 scenarioid = emptyTest)
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        auto maindb = openMain(true);
        EXPECT_TRUE(interchange::writeTestText(*maindb, scenarioid, out, letters).ok);
        return out.data();
    }
};

TEST_F(TextWriter, WritesTheHeaderAndEveryQuestionInTheFormat)
{
    add(12, 1, "Что больше?", {"1", "2", "3"}, {}, {"A1,P,1,0,1", "A2,P,1,0,2", "A3,P,1,1,3"});
    add(13, 2, "Выберите нечётные", {"1", "2", "3"}, {}, {"A1,P,1,1,1", "A2,P,1,0,2", "A3,P,1,1,3"});
    add(14, 3, "Назовите число", {"один", "два"}, {}, {"A1,P,1,1,0", "A2,P,2,1,0"});
    // Four rows, of which the two right ones make the key: answer 1 with item 2 and answer 2 with
    // item 1 give !1б 2а. The rows with pravilnost 0 must not add to it.
    add(15, 4, "Соотнесите", {"Франция", "Италия"}, {"Рим", "Париж"},
        {"A1,S2,1,1,NULL", "A2,S1,1,1,NULL", "A1,S1,1,0,NULL", "A1,S2,1,0,NULL"});
    // A type outside 1 to 5 leaves just the number line in the output, without type, text, answers
    // or key.
    add(16, 6, "Неизвестный тип", {"x"}, {}, {"A1,P,1,1,0"});
    // The sequence comes from the right rows sorted by pornomer: answer 3 is first, 1 second, 2
    // third, hence !3 1 2. The rows with pravilnost 0 have pornomer 1 throughout and must be
    // passed over.
    add(17, 5, "По порядку", {"a", "b", "c"}, {},
        {"A1,P,1,0,1", "A2,P,1,0,1", "A3,P,1,0,1", "A3,P,1,1,1", "A1,P,1,1,2", "A2,P,1,1,3"});
    add(3, 1, "Без верного ответа", {"да", "нет"}, {}, {"A1,P,1,0,1", "A2,P,1,0,2"});
    // The line feed in the text is written as it is, not as CR LF, and a text question without
    // answers ends in a bare !.
    add(3, 3, "Строка 1\nстрока 2", {}, {}, {});
    // The first header line ends in a lone LF and the next three in CR LF; both have to match
    // exactly.
    const QString expected = QStringLiteral("Дисциплина:Информатика\n"
                                            "Тема:Системы счисления\r\n"
                                            "Авторы:Петрова А. С.\r\n"
                                            "Дата:09.09.2024\r\n"
                                            "№ 3 \r\n* 1  -один правильный ответ\r\nБез верного ответа\r\n"
                                            "1)да\r\n2)нет\r\n!\r\n"
                                            "№ 3 \r\n* 3  -текстовый ответ\r\nСтрока 1\nстрока 2\r\n!\r\n"
                                            "№ 12 \r\n* 1  -один правильный ответ\r\nЧто больше?\r\n"
                                            "1)1\r\n2)2\r\n3)3\r\n! 3 \r\n"
                                            "№ 13 \r\n* 2  -несколько правильных ответов\r\nВыберите нечётные\r\n"
                                            "1)1\r\n2)2\r\n3)3\r\n!1 3\r\n"
                                            "№ 14 \r\n* 3  -текстовый ответ\r\nНазовите число\r\n!один; два\r\n"
                                            "№ 15 \r\n* 4  -соответствие\r\nСоотнесите\r\n1)Франция\r\n2)Италия\r\n"
                                            "а)Рим\r\nб)Париж\r\n!1б 2а\r\n"
                                            "№ 16 \r\n"
                                            "№ 17 \r\n* 5  -последовательность\r\nПо порядку\r\n1)a\r\n2)b\r\n3)c\r\n"
                                            "!3 1 2\r\n");
    // Decoded first, because a mismatch then prints as legible text; the byte comparison after it
    // catches what decoding might hide.
    EXPECT_EQ(platform::fromCp1251(written()), expected);
    EXPECT_EQ(written(), platform::toCp1251(expected));
}

TEST_F(TextWriter, ATestWithoutQuestionsGivesTheHeaderAlone)
{
    EXPECT_EQ(platform::fromCp1251(written()),
              QStringLiteral(
                  "Дисциплина:Информатика\nТема:Системы счисления\r\nАвторы:Петрова А. С.\r\nДата:09.09.2024\r\n"));
}

TEST_F(TextWriter, MatchingItemsBeyondSixTakeTheReadersFurtherLetters)
{
    add(1, 4, "Много", {"x"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
        {"A1,S8,1,1,NULL", "A1,S1,1,0,NULL", "A1,S2,1,0,NULL", "A1,S3,1,0,NULL", "A1,S4,1,0,NULL", "A1,S5,1,0,NULL",
         "A1,S6,1,0,NULL", "A1,S7,1,0,NULL", "A1,S9,1,0,NULL"});
    const QString text = platform::fromCp1251(written());
    // The six letters given run out at е; items 7 and 8 take ж and з, and the ninth is written
    // with ?. The key uses the same letters, so answer 1 paired with item 8 is 1з.
    EXPECT_TRUE(text.endsWith(QStringLiteral("е)6\r\nж)7\r\nз)8\r\n?)9\r\n!1з\r\n"))) << text.toStdString();
}

TEST_F(TextWriter, AFullDiskIsReported)
{
    add(1, 3, "Q", {"a"}, {}, {"A1,P,1,1,0"});
    // The first two header lines alone take 47 bytes, 23 and 24, so the room runs out before any
    // question is written.
    FullDisk disk(40);
    auto maindb = openMain(true);
    EXPECT_FALSE(interchange::writeTestText(*maindb, emptyTest, disk, letters).ok);
}

TEST_F(TextWriter, TheFileIsReplacedWholeOrNotAtAll)
{
    const QString p = path(QStringLiteral("out/test.txt"));
    QDir().mkpath(path(QStringLiteral("out")));
    auto maindb = openMain(true);
    EXPECT_TRUE(interchange::writeTestTextFile(*maindb, demoTest, p, letters).ok);
    EXPECT_TRUE(interchange::writeTestTextFile(*maindb, emptyTest, p, letters).ok);
    const auto contents = [&p] {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray second = contents();
    EXPECT_TRUE(second.startsWith(platform::toCp1251(QStringLiteral("Дисциплина:Информатика\nТема:Системы"))));
    // A failure while writing keeps the older file and leaves nothing else beside it.
    maindb->close();
    EXPECT_NE(dbtest::errorOf([&] { interchange::writeTestTextFile(*maindb, demoTest, p, letters); }), 0);
    EXPECT_EQ(contents(), second);
    // Hidden files are listed too, so a temporary file left under a hidden name would be found.
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"test.txt"});
    // A folder that does not exist gives no file.
    auto again = openMain(true);
    EXPECT_FALSE(interchange::writeTestTextFile(*again, demoTest, path(QStringLiteral("none/x.txt")), letters).ok);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none/x.txt"))));
}

// The right answer of each question of a test as its key rows mean it, whichever variant of the
// key the rows are in, with the question's number, type, text and answers.
QStringList meaning(db::Database& d, qint32 scenarioid)
{
    QStringList out;
    auto q = snapshot(d, QStringLiteral("select * from voprosi where scenarioid=") + QString::number(scenarioid) +
                             QStringLiteral(" order by numvopr"));
    for (; !q->eof(); q->moveNext()) {
        const QString v = QString::number(q->value(QStringLiteral("voprosid")).toLong());
        const int type = q->value(QStringLiteral("tipotvet")).toLong();
        QStringList answers, items, right;
        for (auto a = snapshot(d, QStringLiteral("select alotvet from alotveti where voprosid=") + v +
                                      QStringLiteral(" order by alnum"));
             !a->eof(); a->moveNext())
            answers << a->value(0).toText();
        for (auto s = snapshot(d, QStringLiteral("select sootvet from sootveti where voprosid=") + v +
                                      QStringLiteral(" order by sonum"));
             !s->eof(); s->moveNext())
            items << s->value(0).toText();
        // Filtering on pravilnost leaves out the rows that only list items or unpaired answers, so
        // tests whose key rows differ in number still compare equal if their right answers agree.
        const QString join = QStringLiteral(" from vopr_alotveti k, alotveti a where k.alotvetid=a.alotvetid and "
                                            "k.pravilnost=True and k.voprosid=") +
                             v;
        if (type == 1 || type == 2 || type == 3) {
            for (auto k = snapshot(d, QStringLiteral("select a.alotvet") + join + QStringLiteral(" order by a.alnum"));
                 !k->eof(); k->moveNext())
                right << k->value(0).toText();
        } else if (type == 4) {
            for (auto k =
                     snapshot(d, QStringLiteral("select a.alnum, s.sonum from vopr_alotveti k, alotveti a, sootveti "
                                                "s where k.alotvetid=a.alotvetid and k.sootvetid=s.sootvetid and "
                                                "k.pravilnost=True and k.voprosid=") +
                                     v + QStringLiteral(" order by a.alnum"));
                 !k->eof(); k->moveNext())
                right << k->value(0).toText() + QLatin1Char('-') + k->value(1).toText();
        } else {
            // For a sequence the order is the answer, so the rows are sorted by pornomer and not
            // by alnum.
            for (auto k = snapshot(d, QStringLiteral("select a.alnum") + join + QStringLiteral(" order by k.pornomer"));
                 !k->eof(); k->moveNext())
                right << k->value(0).toText();
        }
        // The four strings go in with one arg call, so a % mark inside a question or answer is not
        // filled by the next one.
        out << QStringLiteral("№%1 *%2 %3 [%4] [%5] right [%6]")
                   .arg(q->value(QStringLiteral("numvopr")).toLong())
                   .arg(type)
                   .arg(q->value(QStringLiteral("vopros")).toText(), answers.join(u'|'), items.join(u'|'),
                        right.join(u'|'));
    }
    return out;
}

TEST_F(TextWriter, WhatIsWrittenReadsBackForEveryAnswerType)
{
    // Question 6 of the demo test is the one the reader stops at, as the last test here shows;
    // without it five remain.
    RawFile(files.main, false).exec(QStringLiteral("DELETE FROM voprosi WHERE numvopr = 6"));
    RawFile(files.main, false)
        .exec(QStringLiteral("UPDATE voprosi SET vopros = 'Строка 1' || char(10) || 'строка 2' WHERE numvopr = 2"));
    const QByteArray bytes = written(demoTest);
    auto maindb = openMain();
    const auto r = interchange::readTestText(*maindb, emptyTest, bytes);
    EXPECT_EQ(r.stored, 5);
    EXPECT_EQ(r.stopLine, 0);
    const QStringList original = meaning(*maindb, demoTest);
    // Guards the comparison below, which two empty lists would pass.
    EXPECT_EQ(original.size(), 5);
    EXPECT_EQ(meaning(*maindb, emptyTest), original);
}

TEST_F(TextWriter, ASingleQuestionWithoutARightAnswerDoesNotReadBack)
{
    // The question without answers is written with the key line "!" alone, which is no number.
    const QByteArray bytes = written(demoTest);
    auto maindb = openMain();
    const auto r = interchange::readTestText(*maindb, emptyTest, bytes);
    EXPECT_EQ(r.stored, 5);
    EXPECT_GT(r.stopLine, 0);
}

} // namespace
