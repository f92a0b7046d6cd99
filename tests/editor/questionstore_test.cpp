// The question editor's database work without its window: the number shift and the save as one
// transaction, the link path, the delete across the three files, renumbering, memory and paste.

#include "core/globals.h"
#include "core/orphans.h"
#include "editor/questionstore.h"
#include "platform/db/transaction.h"
#include "support/editorbank.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace editor;
using editortest::Bank;

namespace
{

// Gives each case a test to edit, scen, beside a second test with a question and a sootveti item
// of its own, so that work reaching beyond scen has something to hit. Cases add their rows first,
// then call open(), then position the set with at().
class Questions : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        scen = bank.addTest();
        const qint32 other = bank.addQuestion(bank.addTest(QStringLiteral("Другой")), 1, QStringLiteral("Чужой"), 4);
        bank.addItem(QStringLiteral("sootveti"), other, QStringLiteral("чужой"), 1);
    }

    // The test's questions as "number text" in number order (ties by id).
    QStringList numbers() const
    {
        // Columns come back joined by a bar, so number 2 with text q2 reads "2|q2".
        return bank.mainRows(
            QStringLiteral("select numvopr, vopros from voprosi where scenarioid=%1 order by numvopr, voprosid")
                .arg(scen));
    }

    // Call it after the rows are added: voprcount is counted here and from then on changes only
    // through the functions under test. An empty test is left without a current row, as there is
    // none to move to.
    void open()
    {
        maindb = bank.main();
        questions = openQuestionSet(*maindb, questionSetSql(scen));
        voprcount = countQuestions(*questions);
        if (voprcount)
            questions->moveFirst();
        a = std::make_unique<DynasetSource>(*maindb);
        s = std::make_unique<DynasetSource>(*maindb);
    }
    // Needs open() first, since it dereferences what that creates. The save works on the fixture's
    // own questions and voprcount, which the cases read afterwards to see the new current row and
    // count. The picture file is given as a function that connects to it, and the last field is
    // the folder that link paths are cut against.
    SaveTarget target()
    {
        return SaveTarget{*maindb,   questions,
                          voprcount, *a,
                          *s,        [this] { return bank.pictures(); },
                          scen,      QStringLiteral("/data/tests")};
    }
    // Makes position p (1-based) current.
    void at(int p)
    {
        // Counts rows in the set's order, not question numbers: in a test numbered 1, 3, 9,
        // position 2 is the question with number 3.
        questions->moveFirst();
        questions->move(p - 1);
    }
    // Builds the smallest question that can be saved: text, number and one filled answer frame.
    // Cases change the returned request for anything more. voprpos is the 1-based position of the
    // edited question, and 0 when there is none.
    SaveRequest request(const QString& text, const QString& number, bool editing, int voprpos = 0)
    {
        SaveRequest r;
        r.editing = editing;
        r.voprpos = voprpos;
        r.values.vopros = text;
        r.values.numvopr = number;
        r.frames.single[0] = {QStringLiteral("ответ"), true, QStringLiteral("1")};
        return r;
    }

    Bank bank;
    qint32 scen = 0;
    // Members are destroyed in reverse order, so the recordset and the sources go before the
    // connection they were opened on, and the bank goes last. Keep this order when adding members.
    std::unique_ptr<db::Database> maindb;
    std::unique_ptr<db::Recordset> questions;
    int voprcount = 0;
    std::unique_ptr<DynasetSource> a, s;
};

} // namespace

// Each row gives the numbers before, one save, and the list after. A taken number pushes its
// holder up by one, and the push runs on only as far as numbers follow each other: putting 1 at 2
// in 1 2 3 5 6 moves 2 to 3 and 3 to 4, then stops at the gap, so 5 and 6 stay. After an edit the
// question now at the old position is current; after an add it is the last one.
TEST_F(Questions, NumberShiftOnEditAndAdd)
{
    struct Row {
        const char* situation;
        QList<int> numbers;
        bool editing;
        int position; // edited question, or the last one when adding
        QString number;
        // In the form numbers() returns; questions sharing a number stand in the order of their
        // ids, so an added one comes after the older one.
        QStringList after;
        QString current; // the question current after the save
    };
    const Row rows[] = {
        {"edit 1 to 2 in 1 2 3 5 6",
         {1, 2, 3, 5, 6},
         true,
         1,
         "2",
         {"2|новый", "3|q2", "4|q3", "5|q5", "6|q6"},
         "новый"},
        {"edit 3 to 1 in 1 2 3", {1, 2, 3}, true, 3, "1", {"1|новый", "2|q1", "3|q2"}, "q2"},
        {"edit without a change of number moves nothing",
         {1, 1, 2},
         true,
         2,
         "1",
         {"1|q1", "1|новый", "2|q2"},
         "новый"},
        {"edit position 2 to number 9 shows what is now at position 2",
         {1, 2, 3},
         true,
         2,
         "9",
         {"1|q1", "3|q3", "9|новый"},
         "q3"},
        {"add 4 to 1 2 3", {1, 2, 3}, false, 3, "4", {"1|q1", "2|q2", "3|q3", "4|новый"}, "новый"},
        {"add 2 to 1 2 3", {1, 2, 3}, false, 3, "2", {"1|q1", "2|новый", "3|q2", "4|q3"}, "q3"},
        {"add 3 to 1 2 3 shares the number", {1, 2, 3}, false, 3, "3", {"1|q1", "2|q2", "3|q3", "3|новый"}, "новый"},
        {"add to an empty test", {}, false, 0, "1", {"1|новый"}, "новый"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        // Only scen is emptied between rows; the other test's question stays throughout.
        bank.main()->execute(QStringLiteral("delete from voprosi where scenarioid=%1").arg(scen));
        for (int n : r.numbers)
            bank.addQuestion(scen, n, QStringLiteral("q%1").arg(n));
        open();
        // Position 0 marks the empty test, where there is no row to stand on.
        if (r.position)
            at(r.position);
        SaveTarget t = target();
        const SaveResult res = saveQuestion(t, request(QStringLiteral("новый"), r.number, r.editing, r.position));
        EXPECT_EQ(numbers(), r.after);
        EXPECT_EQ(questions->value(QStringLiteral("vopros")).toText(), r.current);
        // An edit leaves the count as it was and an add raises it by one; the length of the
        // expected list covers both.
        EXPECT_EQ(voprcount, r.after.size());
        EXPECT_EQ(bank.mainRows(QStringLiteral("select alotvet from alotveti where voprosid=%1").arg(res.voprosid)),
                  QStringList({"ответ"}));
    }
}

// Pins the stored form of each column. The number typed as " 7 " is stored as 7, the line break
// inside the text survives, and the link loses its folder although the two differ in case.
TEST_F(Questions, TheRowAsTheSaveWritesIt)
{
    bank.addQuestion(scen, 1, QStringLiteral("старый"));
    open();
    SaveTarget t = target();
    SaveRequest r = request(QStringLiteral("текст\r\nвопроса"), QStringLiteral(" 7 "), true, 1);
    r.values.tipotvet = answertype::multiple;
    r.values.tipvopros = questionkind::linked;
    r.values.pometka = true;
    r.values.linkShown = QStringLiteral("/DATA/tests/docs/a.doc");
    r.frames.multiple[0] = {QStringLiteral("м"), true, QString()};
    const SaveResult res = saveQuestion(t, r);
    EXPECT_FALSE(res.linkOutsideFolder);
    // The multiple-answer frame was sent with no number; the save fills in 0 and returns the
    // frames as changed, so the caller can show what was stored.
    EXPECT_EQ(res.frames.multiple[0].number, QStringLiteral("0"));
    EXPECT_EQ(bank.mainRows(QStringLiteral("select vopros, tipotvet, heightvopr, timevopr, numvopr, pometka, "
                                           "scenarioid, tipvopros, linkvopros from voprosi where voprosid=%1")
                                .arg(res.voprosid)),
              QStringList({QStringLiteral("текст\r\nвопроса|2|1|0:01:00|7|True|%1|1|docs/a.doc").arg(scen)}));
}

// A path is cut only when the folder, compared without case, is followed by a separator and
// something more. "/data/testsuite/a" begins with "/data/tests", but the next character is "u", so
// it is stored whole. What is stored keeps the spelling shown, and both slash styles are expected
// to work.
TEST(LinkPath, RelativeInsideTheFolderWholeOtherwise)
{
    struct Row {
        QString shown, folder, stored;
        bool inFolder;
    };
    const Row rows[] = {
        {"d:\\tests\\docs\\a.doc", "D:\\TESTS", "docs\\a.doc", true},
        {"E:\\a.doc", "D:\\TESTS", "E:\\a.doc", false},
        {"/data/tests/a.txt", "/data/tests", "a.txt", true},
        {"/data/tests/", "/data/tests", "/data/tests/", false},           // nothing after the folder
        {"/data/testsuite/a", "/data/tests", "/data/testsuite/a", false}, // another folder of a longer name
        {"", "/data/tests", "", false},
    };
    for (const Row& r : rows) {
        const LinkPath p = linkPathFor(r.shown, r.folder);
        EXPECT_EQ(p.stored, r.stored) << r.shown.toStdString();
        EXPECT_EQ(p.inFolder, r.inFolder) << r.shown.toStdString();
    }
}

// An empty result means the question may be saved; otherwise the result names the control to
// correct. A number that is a word and a missing number both point to the number field.
TEST_F(Questions, ValidationBeforeAnyWrite)
{
    AnswerFrames f;
    QuestionValues v;
    v.numvopr = QStringLiteral("три");
    EXPECT_EQ(validateQuestion(v, f, QStringLiteral("/d"))->control, QStringLiteral("txtredvoprnum"));
    v.numvopr = QString();
    EXPECT_EQ(validateQuestion(v, f, QStringLiteral("/d"))->control, QStringLiteral("txtredvoprnum"));
    v.numvopr = QStringLiteral("3");
    EXPECT_FALSE(validateQuestion(v, f, QStringLiteral("/d")));
    v.tipvopros = questionkind::linked;
    // The limit of 255 characters holds for the path as stored, not as shown: "/d/" and 255
    // letters make 258 shown but 255 stored, which passes. One letter more makes 256 stored and is
    // refused.
    v.linkShown = QStringLiteral("/d/") + QString(255, QLatin1Char('a'));
    EXPECT_FALSE(validateQuestion(v, f, QStringLiteral("/d")));
    v.linkShown += QLatin1Char('a');
    EXPECT_EQ(validateQuestion(v, f, QStringLiteral("/d"))->control, QStringLiteral("txtredvoprosolelink"));
}

// A save that fails at its last key row leaves the old question, its numbers, its answers and its
// picture exactly as they were.
TEST_F(Questions, AFailedSaveLeavesTheOldQuestionAsItWas)
{
    const qint32 q1 = bank.addQuestion(scen, 1, QStringLiteral("первый"));
    // Holds number 2, which the edit below asks for, so the save has to move it to 3 before
    // failing. Finding it at 2 afterwards shows that the shift was undone as well.
    const qint32 q2 = bank.addQuestion(scen, 2, QStringLiteral("второй"), 1, questionkind::picture);
    const qint32 old = bank.addItem(QStringLiteral("alotveti"), q1, QStringLiteral("старый ответ"), 1);
    bank.addKey(q1, old, db::Value(qint32(1)), 1, true, db::Value(qint32(4)));
    bank.addPicture(q1, QByteArray("old picture"));
    {
        // Fault injection: the third key row of the question cannot be written.
        sqlite3* raw = nullptr;
        // The trigger is kept in the database file, so it also fires for the connection that
        // open() makes later. It counts the question's key rows before each insert: with 0 or 1
        // present the insert passes, with 2 it aborts.
        ASSERT_EQ(sqlite3_open(bank.files().main.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER fail_third BEFORE INSERT ON vopr_alotveti WHEN (SELECT count(*) FROM "
                               "vopr_alotveti WHERE voprosid = NEW.voprosid) >= 2 BEGIN SELECT RAISE(ABORT, 'disk "
                               "full'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    // Joins question, answer and key row and includes their ids, so answers deleted and written
    // again under new ids would show as a difference.
    const QString snapshot = QStringLiteral("select v.numvopr, v.vopros, v.tipvopros, a.alotvetid, a.alotvet, "
                                            "k.vopr_alotvetid, k.pornomer from voprosi v, alotveti a, vopr_alotveti k "
                                            "where a.voprosid=v.voprosid and k.alotvetid=a.alotvetid and v.voprosid=%1")
                                 .arg(q1);
    const QStringList before = bank.mainRows(snapshot);
    // Without this, a join that found nothing would compare equal to itself after the save and
    // prove nothing.
    ASSERT_EQ(before.size(), 1);
    open();
    at(1);
    SaveTarget t = target();
    SaveRequest r = request(QStringLiteral("изменённый"), QStringLiteral("2"), true, 1);
    r.values.tipvopros = questionkind::picture;
    r.picture = QByteArray("new picture");
    // Three answers are needed to reach the trigger: each brings a key row, and the third is the
    // one refused.
    for (int i = 0; i < 3; ++i)
        r.frames.single[size_t(i)] = {QStringLiteral("н%1").arg(i), false, QStringLiteral("0")};
    EXPECT_THROW(saveQuestion(t, r), db::Error);
    // The save must close its transaction before the error leaves it, or the window could not go
    // on working on this connection.
    EXPECT_FALSE(maindb->inTransaction());
    EXPECT_EQ(bank.mainRows(snapshot), before);
    EXPECT_EQ(numbers(), QStringList({"1|первый", "2|второй"}));
    // The snapshot sees only answers that have a key row; this count would also show a new answer
    // left behind without one.
    EXPECT_EQ(bank.mainValue(QStringLiteral("select count(*) from alotveti where voprosid=%1").arg(q1)), 1);
    auto pics = bank.pictures();
    // Read through a new connection, so it shows what the picture file really holds and not the
    // pending state of the save.
    EXPECT_EQ(readPicture(*pics, q1), QByteArray("old picture"));
    EXPECT_FALSE(readPicture(*pics, q2));
    // The window goes on with its set on the question it was editing.
    restoreQuestionSet(t, 1);
    // Position 1 is the first question again, with its old number, and the count is back at two.
    EXPECT_EQ(questions->value(QStringLiteral("voprosid")).toLong(), q1);
    EXPECT_EQ(voprcount, 2);
}

TEST_F(Questions, PictureBytesStoredAndReadBackByteForByte)
{
    open();
    SaveTarget t = target();
    SaveRequest r = request(QStringLiteral("картинка"), QStringLiteral("1"), false);
    r.values.tipvopros = questionkind::picture;
    // Takes in every byte value, the zero byte too, so that handling the picture as text anywhere
    // on the way would cut or change it.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i)); // 0x98 included, which has no Windows-1251 character
    r.picture = bytes;
    const SaveResult res = saveQuestion(t, r);
    auto pics = bank.pictures();
    EXPECT_EQ(readPicture(*pics, res.voprosid), bytes);
    // Saving again without a picture leaves the stored one alone.
    at(1);
    SaveRequest again = request(QStringLiteral("картинка"), QStringLiteral("1"), true, 1);
    again.values.tipvopros = questionkind::picture;
    saveQuestion(t, again);
    EXPECT_EQ(readPicture(*pics, res.voprosid), bytes);
    // The second save added no further row beside the first.
    EXPECT_EQ(Bank::rows(*pics, QStringLiteral("select count(*) from voprpici")), QStringList({"1"}));
}

// A save killed after its picture committed and before its question did leaves a picture under
// the id that the main database gives again; the next add and paste must not take it as theirs.
TEST_F(Questions, APictureLeftUnderTheNextIdIsNotTakenByTheNextQuestion)
{
    // Runs the same leftover through both ways of creating a question, since each has to clear the
    // id it is about to use.
    bank.addQuestion(scen, 1, QStringLiteral("q1"));
    const qint32 kept = bank.addQuestion(scen, 2, QStringLiteral("q2"), 1, questionkind::picture);
    bank.addPicture(kept, QByteArray("kept"));
    const qint32 memorised = bank.addQuestion(bank.addTest(QStringLiteral("Источник")), 1, QStringLiteral("в памяти"));
    // The id the database gives next is one above the highest in the whole table, whichever test
    // that question belongs to. It is asked again in each round, because the round before added a
    // question.
    auto next = [&] { return bank.mainValue(QStringLiteral("select max(voprosid) from voprosi")) + 1; };
    auto pics = bank.pictures();
    for (const char* how : {"add", "paste"}) {
        SCOPED_TRACE(how);
        const qint32 id = next();
        bank.addPicture(id, QByteArray("left over"));
        // A second leftover far above the next id shows that all pictures beyond the existing
        // questions are cleared, not just the one in the way, while the picture of kept must
        // survive.
        bank.addPicture(id + 1000, QByteArray("left over too"));
        open();
        qint32 added = 0;
        if (QLatin1String(how) == QLatin1String("add")) {
            at(2);
            SaveTarget t = target();
            added = saveQuestion(t, request(QStringLiteral("новый"), QStringLiteral("3"), false)).voprosid;
        } else {
            ASSERT_EQ(pasteQuestions(*maindb, *pics, questions, voprcount, scen, {memorised}, {}), 1);
            // The paste returns how many questions it copied, not their ids; the only copy is the
            // newest question, one below the next id.
            added = next() - 1;
        }
        // Makes the checks below count: they say something only if the new question really got the
        // id the leftover lay under.
        EXPECT_EQ(added, id);
        EXPECT_FALSE(readPicture(*pics, added));
        EXPECT_FALSE(readPicture(*pics, id + 1000));
        EXPECT_EQ(readPicture(*pics, kept), QByteArray("kept"));
    }
}

// An edit that replaces a picture, killed between its two files' commits, leaves the new picture
// staged; the next save puts it in place when the question was committed as edited, and drops it
// when the question stayed as it was.
TEST_F(Questions, AStagedPictureIsFinishedOrDroppedByTheNextSave)
{
    const qint32 q = bank.addQuestion(scen, 1, QStringLiteral("q1"), 1, questionkind::picture);
    bank.addItem(QStringLiteral("alotveti"), q, QStringLiteral("ответ"), 1);
    bank.addPicture(q, QByteArray("old"));
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "question committed" : "question not committed");
        {
            auto m = bank.main();
            auto pics = bank.pictures();
            // Spans both files. In the uncommitted round the pictures are committed by hand and
            // the block ends without tx.commit(), so the main database's change is rolled back:
            // the state a kill between the two commits leaves.
            db::Transaction tx{pics.get(), m.get()};
            m->execute(QStringLiteral("update voprosi set vopros='правлен' where voprosid=%1").arg(q));
            core::stagePicture(*m, *pics, q, QByteArray("new"));
            if (committed) {
                tx.commit();
            } else {
                // Killed after the pictures' commit: the main database takes its work back.
                pics->commitTrans();
            }
        }
        open();
        at(1);
        SaveTarget t = target();
        // Saves a different, new question, so finishing the staged picture does not depend on the
        // edited question being saved again.
        saveQuestion(t, request(QStringLiteral("ещё"), QStringLiteral("2"), false));
        auto pics = bank.pictures();
        EXPECT_EQ(readPicture(*pics, q), committed ? QByteArray("new") : QByteArray("old"));
        // Staged pictures are looked for under negative ids; whether put in place or dropped, none
        // may remain.
        EXPECT_EQ(Bank::rows(*pics, QStringLiteral("select count(*) from voprpici where voprosid < 0")),
                  QStringList({"0"}));
        // Puts text and picture back for the second round. If the text stayed as edited, that
        // round's update would change nothing, and a question that was not committed would look
        // just like one that was.
        bank.main()->execute(QStringLiteral("update voprosi set vopros='q1' where voprosid=%1").arg(q));
        bank.pictures()->execute(QStringLiteral("update voprpici set voprpic='old' where voprosid=%1").arg(q));
    }
}

TEST_F(Questions, DeleteRemovesAnswersRecordedAnswersAndPicture)
{
    const qint32 q1 = bank.addQuestion(scen, 1, QStringLiteral("q1"));
    const qint32 q2 = bank.addQuestion(scen, 2, QStringLiteral("q2"), 1, questionkind::picture);
    const qint32 q3 = bank.addQuestion(scen, 3, QStringLiteral("q3"));
    const qint32 a = bank.addItem(QStringLiteral("alotveti"), q2, QStringLiteral("ответ"), 1);
    bank.addKey(q2, a, db::Value(qint32(1)), 1, true, db::Value(qint32(0)));
    bank.addPicture(q2, QByteArray("pic"));
    // The recorded answer of q1 is the control: a delete that emptied the table instead of picking
    // the question's rows would take it too.
    bank.addRecordedAnswer(q2);
    bank.addRecordedAnswer(q1);
    open();
    at(2);
    auto answersdb = bank.answers();
    auto picturesdb = bank.pictures();
    deleteQuestion(*maindb, *answersdb, *picturesdb, questions, voprcount, scen);
    EXPECT_EQ(numbers(), QStringList({"1|q1", "3|q3"}));
    EXPECT_EQ(voprcount, 2);
    // The question after the deleted one moves into its position and becomes current.
    EXPECT_EQ(questions->value(QStringLiteral("voprosid")).toLong(), q3);
    EXPECT_EQ(bank.mainValue(QStringLiteral("select count(*) from alotveti where voprosid=%1").arg(q2)), 0);
    EXPECT_EQ(bank.mainValue(QStringLiteral("select count(*) from vopr_alotveti where voprosid=%1").arg(q2)), 0);
    // Recorded answers and pictures lie in files of their own, so each is checked through its own
    // connection.
    EXPECT_EQ(Bank::rows(*answersdb, QStringLiteral("select voprosid from otveti")),
              QStringList({QString::number(q1)}));
    EXPECT_EQ(Bank::rows(*picturesdb, QStringLiteral("select count(*) from voprpici")), QStringList({"0"}));

    // Renumbering then gives 1 and 2; the current question stays current.
    EXPECT_TRUE(renumber(*maindb, *questions));
    EXPECT_EQ(numbers(), QStringList({"1|q1", "2|q3"}));
    EXPECT_EQ(questions->value(QStringLiteral("voprosid")).toLong(), q3);
}

// Numbers 3, 3, 10 become 1, 2, 3: duplicates and gaps both go, and the order stays.
TEST_F(Questions, RenumberingInTheOrderListed)
{
    bank.addQuestion(scen, 3, QStringLiteral("a"));
    bank.addQuestion(scen, 3, QStringLiteral("b"));
    bank.addQuestion(scen, 10, QStringLiteral("c"));
    open();
    at(2);
    QStringList listed;
    // The order of the two questions numbered 3 is read from the set and not assumed, because
    // renumbering has to follow what the user sees listed.
    for (questions->moveFirst(); !questions->eof(); questions->moveNext())
        listed << questions->value(QStringLiteral("vopros")).toText();
    // The loop ran past the last row, so the set needs a current row again before a value can be
    // read.
    at(2);
    const QString current = questions->value(QStringLiteral("vopros")).toText();
    EXPECT_TRUE(renumber(*maindb, *questions));
    EXPECT_EQ(questions->value(QStringLiteral("vopros")).toText(), current);
    EXPECT_EQ(numbers(), QStringList({"1|" + listed[0], "2|" + listed[1], "3|" + listed[2]}));
}

TEST_F(Questions, RenumberingAnEmptyTestDoesNothing)
{
    open();
    // False tells the caller that there was nothing to renumber.
    EXPECT_FALSE(renumber(*maindb, *questions));
}

// The memory works directly on the caller's vector and count, so both are checked beside the
// class's own view of them. Adding an id already held or removing one that is not there returns
// false and changes nothing.
TEST(Memory, AddRemoveKeepOrderWithoutDuplicates)
{
    QVector<qint32> voprmem;
    qint32 voprmemcount = 0;
    core::QuestionMemory mem(voprmem, voprmemcount);
    EXPECT_TRUE(mem.add(5));
    EXPECT_TRUE(mem.add(7));
    EXPECT_TRUE(mem.add(9));
    EXPECT_FALSE(mem.add(7));
    EXPECT_EQ(mem.ids(), QVector<qint32>({5, 7, 9}));
    EXPECT_TRUE(mem.remove(7));
    EXPECT_FALSE(mem.remove(8));
    EXPECT_EQ(mem.ids(), QVector<qint32>({5, 9}));
    EXPECT_EQ(mem.count(), 2);
    // A cleared memory holds nothing, and takes an id it held before.
    mem.clear();
    EXPECT_EQ(mem.count(), 0);
    EXPECT_EQ(voprmemcount, 0);
    EXPECT_TRUE(mem.add(9));
    EXPECT_EQ(mem.ids(), QVector<qint32>({9}));
    // After clearing, the first add leaves just its own id in the vector, with no old entries
    // behind it.
    EXPECT_EQ(voprmem, QVector<qint32>({9}));
    EXPECT_EQ(voprmemcount, 1);
    // The count alone says what is in use: entries past it are not memorised.
    voprmem = {4, 6, 8};
    voprmemcount = 2;
    EXPECT_EQ(mem.ids(), QVector<qint32>({4, 6}));
    // The 8 past the count does not make this a duplicate: only 4 and 6 are in use, so 8 is taken
    // as new and the count becomes three.
    EXPECT_TRUE(mem.add(8));
    EXPECT_EQ(mem.ids(), QVector<qint32>({4, 6, 8}));
}

// Covers in one paste the things that can go wrong in a copy: ids that must be mapped to new ones,
// key rows naming items of another question, awkward text, binary pictures, and a memorised
// question that no longer exists.
TEST_F(Questions, PasteCopiesQuestionsWithNewIdsNumbersAndPictures)
{
    const qint32 source = bank.addTest(QStringLiteral("Источник"));
    // A matching question with an apostrophe and an empty item, a picture question, a deleted one.
    const qint32 m = bank.addQuestion(source, 1, QStringLiteral("Сопоставьте"), answertype::matching);
    const qint32 l1 = bank.addItem(QStringLiteral("alotveti"), m, QStringLiteral("д'Артаньян"), 1);
    const qint32 l2 = bank.addItem(QStringLiteral("alotveti"), m, QString(), 2);
    const qint32 r1 = bank.addItem(QStringLiteral("sootveti"), m, QStringLiteral("мушкетёр"), 1);
    const qint32 r2 = bank.addItem(QStringLiteral("sootveti"), m, QStringLiteral("кардинал"), 2);
    // Two right pairs and one wrong one. Their order matters, as the copy's key rows are compared
    // in the order of their ids.
    bank.addKey(m, l1, db::Value(r1), 1, true, db::Value());
    bank.addKey(m, l2, db::Value(r2), 1, true, db::Value());
    bank.addKey(m, l1, db::Value(r2), 1, false, db::Value());
    bank.addKey(m, l1, db::Value(qint32(999)), 1, false, db::Value()); // a foreign placeholder
    const qint32 p = bank.addQuestion(source, 2, QStringLiteral("Рисунок"), answertype::single, questionkind::picture);
    const qint32 pa = bank.addItem(QStringLiteral("alotveti"), p, QStringLiteral("да"), 1);
    // This key row names r1, an item of the matching question, so for p it is foreign too and must
    // be replaced in the copy like the 999 above.
    bank.addKey(p, pa, db::Value(r1), 1, true, db::Value(qint32(3)));
    // The length is given because the data holds a zero byte; without it the array would end after
    // the first four bytes.
    QByteArray bytes("\x89PNG\x00\x98\xff", 7);
    bank.addPicture(p, bytes);
    const qint32 gone = bank.addQuestion(source, 3, QStringLiteral("Удалённый"));
    // The id stays in the list to be pasted although its row is gone; the paste has to skip it and
    // carry on with the next.
    bank.main()->execute(QStringLiteral("delete from voprosi where voprosid=%1").arg(gone));

    for (int n : {1, 2, 3, 4, 5})
        bank.addQuestion(scen, n, QStringLiteral("q%1").arg(n));
    open();
    at(3);
    auto picturesdb = bank.pictures();
    int yields = 0;
    const int copied =
        pasteQuestions(*maindb, *picturesdb, questions, voprcount, scen, {m, gone, p}, [&] { ++yields; });
    EXPECT_EQ(copied, 2);
    // Three ids were given but the callback ran twice, as for the number copied.
    EXPECT_EQ(yields, 2);
    // The first copy gets 4, one past the current question, and shares it with q4, which is not
    // moved. The second gets 6, one past the highest number.
    EXPECT_EQ(numbers(), QStringList({"1|q1", "2|q2", "3|q3", "4|q4", "4|Сопоставьте", "5|q5", "6|Рисунок"}));
    EXPECT_EQ(questions->value(QStringLiteral("vopros")).toText(), QStringLiteral("Рисунок"));
    EXPECT_EQ(voprcount, 7);

    // The copies are found by their types, which none of q1 to q5 has.
    const qint32 mc =
        bank.mainValue(QStringLiteral("select voprosid from voprosi where scenarioid=%1 and tipotvet=4").arg(scen));
    const qint32 pc =
        bank.mainValue(QStringLiteral("select voprosid from voprosi where scenarioid=%1 and tipvopros=2").arg(scen));
    // The apostrophe must not break the statement that writes it, and the item without text must
    // still be copied, since a key row names it.
    EXPECT_EQ(
        bank.mainRows(QStringLiteral("select alnum, alotvet from alotveti where voprosid=%1 order by alnum").arg(mc)),
        QStringList({"1|д'Артаньян", "2|"}));
    // Key rows of the copy name the copy's own items; the foreign placeholder becomes the first
    // sootvetid of the table.
    const qint32 firstsoot = bank.mainValue(QStringLiteral("select min(sootvetid) from sootveti"));
    // Both items must belong to the copy, so a key row still naming the source's items would drop
    // out of the list. The foreign row does drop out here and is checked by the next query.
    EXPECT_EQ(bank.mainRows(QStringLiteral("select a.alnum, s.sonum, k.pravilnost from vopr_alotveti k, alotveti a, "
                                           "sootveti s where k.alotvetid=a.alotvetid and k.sootvetid=s.sootvetid "
                                           "and a.voprosid=%1 and s.voprosid=%1 order by k.vopr_alotvetid")
                                .arg(mc)),
              QStringList({"1|1|True", "2|2|True", "1|2|False"}));
    EXPECT_EQ(bank.mainRows(QStringLiteral("select k.sootvetid from vopr_alotveti k where k.voprosid=%1 and "
                                           "k.sootvetid not in (select sootvetid from sootveti where voprosid=%1)")
                                .arg(mc)),
              QStringList({QString::number(firstsoot)}));
    // The number 3 in the key row is copied as it was; only the foreign item id is replaced.
    EXPECT_EQ(bank.mainRows(
                  QStringLiteral("select k.sootvetid, k.pornomer from vopr_alotveti k where k.voprosid=%1").arg(pc)),
              QStringList({QStringLiteral("%1|3").arg(firstsoot)}));
    EXPECT_EQ(readPicture(*picturesdb, pc), bytes);
    // Deleting the memorised question later leaves the copy's picture.
    picturesdb->execute(QStringLiteral("delete from voprpici where voprosid=%1").arg(p));
    EXPECT_EQ(readPicture(*picturesdb, pc), bytes);
}

// With no current question to start from, the copies are numbered 1 and 2. They follow the order
// of the memory, b before a, and not the numbers 8 and 9 they had in their own test.
TEST_F(Questions, PasteIntoAnEmptyTestNumbersFromOne)
{
    const qint32 source = bank.addTest(QStringLiteral("Источник"));
    const qint32 a = bank.addQuestion(source, 8, QStringLiteral("a"));
    const qint32 b = bank.addQuestion(source, 9, QStringLiteral("b"));
    open();
    auto picturesdb = bank.pictures();
    EXPECT_EQ(pasteQuestions(*maindb, *picturesdb, questions, voprcount, scen, {b, a}, {}), 2);
    EXPECT_EQ(numbers(), QStringList({"1|b", "2|a"}));
    // An empty memory is a valid request that copies nothing.
    EXPECT_EQ(pasteQuestions(*maindb, *picturesdb, questions, voprcount, scen, {}, {}), 0);
}
