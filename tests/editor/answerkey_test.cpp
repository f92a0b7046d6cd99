// The answer store and its reading back: the rows each answer type writes into alotveti,
// sootveti and vopr_alotveti, and what the display shows of stored keys, the editor's own and
// those of the text reader and the import.

#include "editor/answerkey.h"
#include "support/editorbank.h"

#include <gtest/gtest.h>

#include <functional>

using namespace editor;
using editortest::Bank;

namespace
{

// A bank with one test, and a right-hand item of another question, whose id is the placeholder.
class Store : public ::testing::Test
{
  protected:
    // The question q starts without answers or right-hand items of its own, so whatever a test
    // finds under its voprosid was written by that test.
    void SetUp() override
    {
        scen = bank.addTest();
        const qint32 other = bank.addQuestion(bank.addTest(QStringLiteral("Другой")), 1, QStringLiteral("Чужой"), 4);
        // Added before other right-hand items, so it has the lowest sootvetid in the bank. That is
        // the id the store writes for answer types without right-hand items, although it belongs
        // to a foreign question.
        placeholder = bank.addItem(QStringLiteral("sootveti"), other, QStringLiteral("чужой"), 1);
        // A second foreign item makes picking the lowest id distinguishable from picking the last
        // one.
        bank.addItem(QStringLiteral("sootveti"), other, QStringLiteral("ещё"), 2);
        q = bank.addQuestion(scen, 1);
        maindb = bank.main();
    }

    // Saves the frames for q through fresh answer and right-hand sources. The frame is taken by
    // reference because recalotvet() writes back into it, turning empty number boxes into 0.
    void store(int tipotvet, AnswerFrames& f)
    {
        DynasetSource a(*maindb), s(*maindb);
        recalotvet(*maindb, a, s, q, tipotvet, f);
    }

    // Gives one string per row with the columns joined by a bar, as in "1|Красный". Sorting by id
    // shows the order of insertion, so the tests pin that as well as the content.
    QStringList answers() const
    {
        return bank.mainRows(
            QStringLiteral("select alnum, alotvet from alotveti where voprosid=%1 order by alotvetid").arg(q));
    }
    QStringList rights() const
    {
        return bank.mainRows(
            QStringLiteral("select sonum, sootvet from sootveti where voprosid=%1 order by sootvetid").arg(q));
    }
    // Key rows in the order inserted: the answer by its alnum, the right-hand item as "s" and its
    // sonum when it is one of the question's own, "ph" for the placeholder; blok, pravilnost,
    // pornomer.
    QStringList key() const
    {
        auto d = bank.main();
        auto rs = d->openRecordset(
            QStringLiteral("select alotvetid, sootvetid, blok, pravilnost, pornomer from vopr_alotveti where "
                           "voprosid=%1 order by vopr_alotvetid")
                .arg(q),
            db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            const qint32 a = rs->value(QStringLiteral("alotvetid")).toLong();
            const db::Value s = rs->value(QStringLiteral("sootvetid"));
            // The lookup also asks for the question's own voprosid, so a key row pointing at
            // another question's answer does not print that answer's alnum.
            const QString alnum = QString::number(bank.mainValue(
                QStringLiteral("select alnum from alotveti where alotvetid=%1 and voprosid=%2").arg(a).arg(q)));
            QString soot;
            // Null and the placeholder are kept apart: Null is expected when the bank has no
            // right-hand items at all, "ph" when it has some.
            if (s.isNull())
                soot = QStringLiteral("Null");
            else if (s.toLong() == placeholder)
                soot = QStringLiteral("ph");
            else {
                const qint32 sonum =
                    bank.mainValue(QStringLiteral("select sonum from sootveti where sootvetid=%1 and voprosid=%2")
                                       .arg(s.toLong())
                                       .arg(q));
                // A sonum of 0 means that the item was not found under this question; the raw id
                // is then printed, which matches no expected list and makes the failure readable.
                soot = sonum ? QStringLiteral("s%1").arg(sonum) : QStringLiteral("other %1").arg(s.toLong());
            }
            const db::Value p = rs->value(QStringLiteral("pornomer"));
            // For example "1 s3 1 T -": answer 1 paired with right-hand item 3, blok 1, correct,
            // pornomer Null. The dash keeps an unwritten pornomer apart from a stored 0.
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(alnum, soot, rs->value(QStringLiteral("blok")).toText(),
                            rs->value(QStringLiteral("pravilnost")).toBool() ? QStringLiteral("T")
                                                                             : QStringLiteral("F"),
                            p.isNull() ? QStringLiteral("-") : p.toText());
        }
        return out;
    }

    // Declared before maindb, so the open database is destroyed before the bank it came from.
    Bank bank;
    qint32 scen = 0, q = 0, placeholder = 0;
    std::unique_ptr<db::Database> maindb;
};

// One save and what must be in the tables afterwards. fill starts from blank frames, so a row
// states just the boxes that matter; answers, rights and key use the formats of the Store methods
// with the same names.
struct StoreCase {
    const char* situation;
    int tipotvet;
    std::function<void(AnswerFrames&)> fill;
    QStringList answers;
    QStringList rights;
    QStringList key;
};

// GoogleTest finds this overload through the argument's namespace and prints the situation when a
// case fails, instead of the bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << c.situation;
}

class StoreRows : public Store, public ::testing::WithParamInterface<StoreCase>
{
};

// The cases share two rules: a list of boxes ends at its first unfilled one, and key rows are
// compared in the order they were inserted. Which frame is read depends on tipotvet alone.
const StoreCase storeCases[] = {
    {"single: option 2 chosen, number boxes 5, empty, -3",
     answertype::single,
     [](AnswerFrames& f) {
         // The fields are text, correct mark and number box. An empty number box is stored as 0,
         // and " -3 " loses its blanks and is stored as -3.
         f.single[0] = {QStringLiteral("Красный"), false, QStringLiteral("5")};
         f.single[1] = {QStringLiteral("Зелёный"), true, QString()};
         f.single[2] = {QStringLiteral("Синий"), false, QStringLiteral(" -3 ")};
     },
     {"1|Красный", "2|Зелёный", "3|Синий"},
     {},
     {"1 ph 1 F 5", "2 ph 1 T 0", "3 ph 1 F -3"}},
    {"single: boxes 1, 2 and 4 filled store two",
     answertype::single,
     [](AnswerFrames& f) {
         // Box 3 is empty, so the count stops at two. Box 4 is dropped together with its correct
         // mark, which leaves a question with no right answer among its key rows.
         f.single[0].text = QStringLiteral("a");
         f.single[1].text = QStringLiteral("b");
         f.single[3] = {QStringLiteral("d"), true, QStringLiteral("0")};
     },
     {"1|a", "2|b"},
     {},
     {"1 ph 1 F 0", "2 ph 1 F 0"}},
    {"single: first box empty stores nothing",
     answertype::single,
     [](AnswerFrames& f) {
         f.single[1] = {QStringLiteral("b"), true, QStringLiteral("1")};
     },
     {},
     {},
     {}},
    {"single: blanks count, line breaks alone end the list",
     answertype::single,
     [](AnswerFrames& f) {
         // Two spaces count as text, a line break with a tab does not. The list therefore ends at
         // box 2 and "c" in box 3 is not reached.
         f.single[0].text = QStringLiteral("  ");
         f.single[1].text = QStringLiteral("\r\n\t");
         f.single[2].text = QStringLiteral("c");
     },
     {"1|  "},
     {},
     {"1 ph 1 F 0"}},
    {"multiple: two checked, text kept with its line breaks",
     answertype::multiple,
     [](AnswerFrames& f) {
         // With several right answers the marks are independent, and each row keeps the number
         // from its own box.
         f.multiple[0] = {QStringLiteral("один\r\nдва"), true, QStringLiteral("2")};
         f.multiple[1] = {QStringLiteral("№ 3"), false, QStringLiteral("0")};
         f.multiple[2] = {QStringLiteral("ё"), true, QStringLiteral("7")};
     },
     {"1|один\r\nдва", "2|№ 3", "3|ё"},
     {},
     {"1 ph 1 T 2", "2 ph 1 F 0", "3 ph 1 T 7"}},
    {"textanswer: blok counts the accepted answers, pornomer not written",
     answertype::textanswer,
     [](AnswerFrames& f) {
         // Spellings that differ only in case are stored as separate answers. Each one is correct,
         // and blok runs 1, 2, 3, where the choice types leave it at 1.
         f.textanswer[0] = QStringLiteral("Москва");
         f.textanswer[1] = QStringLiteral("москва");
         f.textanswer[2] = QStringLiteral("МОСКВА");
     },
     {"1|Москва", "2|москва", "3|МОСКВА"},
     {},
     {"1 ph 1 T -", "2 ph 2 T -", "3 ph 3 T -"}},
    {"matching: 3 left, 4 right; a letter beyond the right items and a blank give item 1, False",
     answertype::matching,
     [](AnswerFrames& f) {
         // The letters give one row per left item: в is item 3, True; д would be item 5 of four,
         // so item 1, False; " А " is trimmed and read without regard to case as item 1, True. The
         // fourth letter has no left item and is ignored. Then comes one False row per right item,
         // all tied to left item 1, so that right items nobody chose are in the key too.
         f.left = {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QString(), QString()};
         f.right = {QStringLiteral("R1"),
                    QStringLiteral("R2"),
                    QStringLiteral("R3"),
                    QStringLiteral("R4"),
                    QString(),
                    QString()};
         f.letters = {QStringLiteral("в"), QStringLiteral("д"), QStringLiteral(" А "), QStringLiteral("б"),
                      QStringLiteral(" ")};
     },
     {"1|L1", "2|L2", "3|L3"},
     {"1|R1", "2|R2", "3|R3", "4|R4"},
     {"1 s3 1 T -", "2 s1 1 F -", "3 s1 1 T -", "1 s1 1 F -", "1 s2 1 F -", "1 s3 1 F -", "1 s4 1 F -"}},
    {"matching: two left items with the same letter both pair with it",
     answertype::matching,
     [](AnswerFrames& f) {
         // A right-hand item may be used more than once: both б give item 2, True. Item 1 still
         // appears in the key through the False rows that follow.
         f.left[0] = QStringLiteral("L1");
         f.left[1] = QStringLiteral("L2");
         f.right[0] = QStringLiteral("R1");
         f.right[1] = QStringLiteral("R2");
         f.letters[0] = QStringLiteral("б");
         f.letters[1] = QStringLiteral("б");
     },
     {"1|L1", "2|L2"},
     {"1|R1", "2|R2"},
     {"1 s2 1 T -", "2 s2 1 T -", "1 s1 1 F -", "1 s2 1 F -"}},
    {"matching: left items without right ones name no right item",
     answertype::matching,
     [](AnswerFrames& f) {
         // The answer itself is stored, but with no right-hand item to name there is no key row;
         // matching does not fall back on the placeholder.
         f.left[0] = QStringLiteral("L1");
         f.letters[0] = QStringLiteral("а");
     },
     {"1|L1"},
     {},
     {}},
    {"matching: right items without left ones name no left item",
     answertype::matching,
     [](AnswerFrames& f) { f.right[0] = QStringLiteral("R1"); },
     {},
     {"1|R1"},
     {}},
    {"sequence: positions 3, 1, blank, 2 give two True rows",
     answertype::sequence,
     [](AnswerFrames& f) {
         // First comes a False row per item with pornomer 1, then a True row per position, whose
         // answer is the item named there and whose pornomer is the position. Position 1 names
         // item 3 and position 2 names item 1; the blank in box 3 ends the list, so the 2 in box 4
         // is lost.
         f.items = {QStringLiteral("I1"),
                    QStringLiteral("I2"),
                    QStringLiteral("I3"),
                    QStringLiteral("I4"),
                    QString(),
                    QString(),
                    QString(),
                    QString(),
                    QString()};
         f.positions = {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral(" "),
                        QStringLiteral("2"), QString(),           QString(),
                        QString(),           QString(),           QString()};
     },
     {"1|I1", "2|I2", "3|I3", "4|I4"},
     {},
     {"1 ph 1 F 1", "2 ph 1 F 1", "3 ph 1 F 1", "4 ph 1 F 1", "3 ph 1 T 1", "1 ph 1 T 2"}},
    {"sequence: a position naming an item beyond the filled ones is left out, the same item may repeat",
     answertype::sequence,
     [](AnswerFrames& f) {
         // Position 2 names item 5 of two and is skipped, but the next row keeps its own number:
         // pornomer goes 1, 3 and is not closed up.
         f.items[0] = QStringLiteral("I1");
         f.items[1] = QStringLiteral("I2");
         f.positions[0] = QStringLiteral("2");
         f.positions[1] = QStringLiteral("5");
         f.positions[2] = QStringLiteral("2");
     },
     {"1|I1", "2|I2"},
     {},
     {"1 ph 1 F 1", "2 ph 1 F 1", "2 ph 1 T 1", "2 ph 1 T 3"}},
    {"an answer type outside 1..5 stores nothing",
     6,
     [](AnswerFrames& f) { f.single[0].text = QStringLiteral("a"); },
     {},
     {},
     {}},
};

} // namespace

// Saves one case into a new bank and compares the three tables. The final count catches key rows
// whose alotvetid is absent from this question's answers, which the ids hidden by key() would not
// make obvious.
TEST_P(StoreRows, WritesTheRowsOfItsAnswerType)
{
    const StoreCase& c = GetParam();
    AnswerFrames f;
    c.fill(f);
    store(c.tipotvet, f);
    EXPECT_EQ(answers(), c.answers);
    EXPECT_EQ(rights(), c.rights);
    EXPECT_EQ(key(), c.key);
    // Every key row names an answer of its own question.
    EXPECT_EQ(bank.mainValue(QStringLiteral("select count(*) from vopr_alotveti v where v.voprosid=%1 and not "
                                            "exists (select 1 from alotveti a where a.alotvetid=v.alotvetid and "
                                            "a.voprosid=%1)")
                                 .arg(q)),
              0);
}

// The instances are numbered by their place in storeCases, so inserting a case renumbers those
// after it; the situation text is the steadier way to find one.
INSTANTIATE_TEST_SUITE_P(AnswerTypes, StoreRows, ::testing::ValuesIn(storeCases));

// The frame behind the editor is changed by a save, so the boxes show what was stored. Box 4 lies
// beyond the gap at box 3, is not part of the list and keeps its empty number.
TEST_F(Store, EmptyNumberBoxesBecomeZeroInTheFrame)
{
    AnswerFrames f;
    f.multiple[0] = {QStringLiteral("a"), false, QString()};
    f.multiple[1] = {QStringLiteral("b"), false, QStringLiteral("4")};
    f.multiple[3] = {QString(), false, QString()}; // not stored, not touched
    store(answertype::multiple, f);
    EXPECT_EQ(f.multiple[0].number, QStringLiteral("0"));
    EXPECT_EQ(f.multiple[1].number, QStringLiteral("4"));
    EXPECT_EQ(f.multiple[3].number, QString());
}

TEST_F(Store, SavingTwiceGivesNewIdsAndReplacesTheRows)
{
    AnswerFrames f;
    f.left[0] = QStringLiteral("L1");
    f.right[0] = QStringLiteral("R1");
    f.letters[0] = QStringLiteral("а");
    store(answertype::matching, f);
    // Collects the row ids of the three tables for this question, prefixed with the table name,
    // because equal numbers in different tables are not the same row.
    auto ids = [&] {
        QStringList out;
        // The entries are table:key column and are split into the two parts for the query.
        for (const char* t : {"alotveti:alotvetid", "sootveti:sootvetid", "vopr_alotveti:vopr_alotvetid"}) {
            const QStringList tk = QString::fromLatin1(t).split(QLatin1Char(':'));
            for (const QString& id :
                 bank.mainRows(QStringLiteral("select %1 from %2 where voprosid=%3").arg(tk[1], tk[0]).arg(q)))
                out << tk[0] + QLatin1Char(' ') + id;
        }
        return out;
    };
    const QStringList first = ids();
    store(answertype::matching, f);
    const QStringList second = ids();
    // One answer, one right-hand item and two key rows: the True pairing and the False row of the
    // right-hand item.
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    // A save deletes and inserts instead of updating, so an id remembered from before the save no
    // longer names a row.
    for (const QString& id : second)
        EXPECT_FALSE(first.contains(id)) << id.toStdString();
    // The content is unchanged and not doubled, so the old rows are gone and not merely joined by
    // new ones.
    EXPECT_EQ(key(), QStringList({"1 s1 1 T -", "1 s1 1 F -"}));
}

// A save as single choice replaces the answers and the key but leaves sootveti alone, so R1 stays
// in the bank although the question no longer uses it.
TEST_F(Store, ChangingMatchingToSingleKeepsTheRightHandItems)
{
    AnswerFrames f;
    f.left[0] = QStringLiteral("L1");
    f.right[0] = QStringLiteral("R1");
    store(answertype::matching, f);
    f.single[0] = {QStringLiteral("один"), true, QStringLiteral("1")};
    store(answertype::single, f);
    EXPECT_EQ(answers(), QStringList({"1|один"}));
    EXPECT_EQ(rights(), QStringList({"1|R1"}));
    // The placeholder is still the foreign item with the lowest id, and the key below refers to it
    // and not to the question's own leftover R1.
    EXPECT_EQ(bank.mainValue(QStringLiteral("select min(sootvetid) from sootveti")), placeholder);
    EXPECT_EQ(key(), QStringList({"1 ph 1 T 1"}));
}

// Without a single row in sootveti there is no id to borrow, so sootvetid is stored as Null for
// choice and sequence alike.
TEST(StoreWithoutRightHandItems, PlaceholderIsNull)
{
    Bank bank;
    const qint32 q = bank.addQuestion(bank.addTest(), 1);
    auto maindb = bank.main();
    // One frame holds both a choice and a sequence; each call stores the part belonging to its
    // answer type and leaves the other out.
    AnswerFrames f;
    f.single[0].text = QStringLiteral("a");
    f.items[0] = QStringLiteral("x");
    f.positions[0] = QStringLiteral("1");
    DynasetSource a(*maindb), s(*maindb);
    recalotvet(*maindb, a, s, q, answertype::single, f);
    EXPECT_EQ(bank.mainRows(QStringLiteral("select sootvetid, pravilnost from vopr_alotveti")),
              QStringList({"Null|False"}));
    // Run on the same sources as the first save. Just the two sequence rows remain, one False for
    // the item and one True for position 1, so the row of the single choice has been replaced.
    recalotvet(*maindb, a, s, q, answertype::sequence, f);
    EXPECT_EQ(bank.mainRows(QStringLiteral("select sootvetid, pravilnost, pornomer from vopr_alotveti")),
              QStringList({"Null|False|1", "Null|True|1"}));
}

// The border lies between codes 13 and 14: tab, line feed and carriage return do not fill a box,
// while code 14, a space or a letter does. One filling character anywhere in the text is enough,
// as in a line break followed by ё.
TEST(Filled, CharactersThatFillABox)
{
    struct Row {
        QString text;
        bool filled;
    };
    const Row rows[] = {
        {QString(), false},
        {QStringLiteral("\t\r\n"), false},
        {QString(QChar(13)), false},
        {QString(QChar(14)), true},
        {QStringLiteral(" "), true},
        {QStringLiteral("ё"), true},
        {QStringLiteral("№"), true},
        {QStringLiteral("—"), true},
        {QStringLiteral("«"), true},
        {QStringLiteral("я"), true},
        {QStringLiteral("\r\n\u0451"), true},
        {QString::fromUtf8("\xe2\x82\xac"), true}, // euro sign, 0x88 in the code page
    };
    for (const Row& r : rows)
        EXPECT_EQ(isFilled(r.text), r.filled) << r.text.toStdString();
    const QString positions[] = {QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("3")};
    // The flag decides whether a lone space counts. With true the space in box 2 ends the list
    // after one box, even though box 3 has a 3; with false it is filled and the count reaches
    // three. Sequence positions behave like the first, answer texts like the second.
    EXPECT_EQ(countFilled(positions, 3, true), 1);
    EXPECT_EQ(countFilled(positions, 3, false), 3);
}

// validateFrames() gives nothing when the frames can be stored, otherwise a message and the
// control to blame. The control name ends in the answer type and the zero-based slot, so
// txtalotvet2_1 is the second number box of the multiple choice frame.
TEST(Validation, BoxesThatCannotBeStoredAreNamed)
{
    struct Row {
        const char* situation;
        int tipotvet;
        std::function<void(AnswerFrames&)> fill;
        QString control; // empty: valid
    };
    // One character over the limit of 255. The lambdas below hold it by reference, which works
    // because they run inside this test.
    const QString longText(256, QLatin1Char('x'));
    const Row rows[] = {
        {"255 characters fit", answertype::single, [](AnswerFrames& f) { f.single[0].text = QString(255, 'x'); }, {}},
        {"256 do not", answertype::single, [&](AnswerFrames& f) { f.single[0].text = longText; }, "rtbalotvet1_0"},
        {"number box with letters", answertype::multiple,
         [](AnswerFrames& f) {
             // Box 1 is filled too, because a gap before box 2 would leave "2x" uncounted and
             // unchecked.
             f.multiple[0].text = QStringLiteral("a");
             f.multiple[1] = {QStringLiteral("b"), false, QStringLiteral("2x")};
         },
         "txtalotvet2_1"},
        {"number box beyond a 32-bit number", answertype::single,
         [](AnswerFrames& f) {
             // The largest signed 32-bit number is 2147483647; this one is made of digits but does
             // not fit.
             f.single[0] = {QStringLiteral("a"), false, QStringLiteral("99999999999")};
         },
         "txtalotvet1_0"},
        {"an uncounted box is not stored, so not checked",
         answertype::single,
         [&](AnswerFrames& f) {
             // Boxes 1 and 2 are empty, so the list ends before box 3 and neither its long text
             // nor its "z" is looked at. What is checked is exactly what would be stored.
             f.single[2] = {longText, false, QStringLiteral("z")};
         },
         {}},
        {"long right-hand item", answertype::matching,
         [&](AnswerFrames& f) {
             // The right-hand list is counted by itself: the left side is empty here and the long
             // item is still found.
             f.right[0] = QStringLiteral("r");
             f.right[1] = longText;
         },
         "rtbsootvet4_1"},
        {"long sequence item", answertype::sequence, [&](AnswerFrames& f) { f.items[0] = longText; }, "rtbalotvet5_0"},
        {"long accepted answer", answertype::textanswer, [&](AnswerFrames& f) { f.textanswer[0] = longText; },
         "rtbalotvet3_0"},
        {"long text in another frame does not matter",
         answertype::textanswer,
         [&](AnswerFrames& f) { f.single[0].text = longText; },
         {}},
    };
    for (const Row& r : rows) {
        AnswerFrames f;
        r.fill(f);
        const auto bad = validateFrames(f, r.tipotvet);
        EXPECT_EQ(bad ? bad->control : QString(), r.control) << r.situation;
        if (bad) {
            EXPECT_FALSE(bad->message.isEmpty());
        }
    }
}

// A bare line feed gains a carriage return and an existing pair stays as it is. A lone carriage
// return is kept, but two in a row without a line feed become one, whereas CR CR LF is left whole.
TEST(Normalise, LineEndsAsTheDisplayShowsThem)
{
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("a\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("a\rb"), QStringLiteral("a\rb")},
        {QStringLiteral("a\r\r\nb"), QStringLiteral("a\r\r\nb")},
        {QStringLiteral("a\r\rb"), QStringLiteral("a\rb")},
        {QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n")},
        {QString(), QString()},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(normaliseText(in), out) << in.toStdString();
}

// Reading keys back.

namespace
{

// Adds rows straight to the tables, past recalotvet(), so that readAnswers() can be given keys the
// editor itself would not write, with gaps, foreign ids or too many items.
class Read : public Store
{
  protected:
    // Inserts an answer of q and returns its id for use in keyRow(). The slot becomes its alnum,
    // which need not match the box it is later shown in.
    qint32 item(const QString& text, qint32 slot) const
    {
        return bank.addItem(QStringLiteral("alotveti"), q, text, slot);
    }
    qint32 rightItem(const QString& text, qint32 slot) const
    {
        return bank.addItem(QStringLiteral("sootveti"), q, text, slot);
    }
    // The right-hand item and pornomer are db::Value and not numbers, so that a test can store
    // Null in either column.
    void keyRow(qint32 a, const db::Value& s, qint32 blok, bool right, const db::Value& pornomer) const
    {
        bank.addKey(q, a, s, blok, right, pornomer);
    }
};

} // namespace

// Saves and reads back one frame per answer type on the same question, so each round also has to
// replace the answers of the round before. After matching, the right-hand items stay in the bank,
// yet the sequence round expects the right boxes to be empty: they must not leak into another
// type's display.
TEST_F(Read, WhatTheEditorStoredShowsAsEntered)
{
    struct Row {
        int tipotvet;
        std::function<void(AnswerFrames&)> fill;
    };
    const Row rows[] = {
        {answertype::single,
         [](AnswerFrames& f) {
             // Filled boxes have a number on purpose: an empty one would be stored as 0 and come
             // back different from what was entered.
             f.single[0] = {QStringLiteral("a"), false, QStringLiteral("3")};
             f.single[1] = {QStringLiteral("b\r\nc"), true, QStringLiteral("-1")};
         }},
        {answertype::multiple,
         [](AnswerFrames& f) {
             f.multiple[0] = {QStringLiteral("a"), true, QStringLiteral("0")};
             f.multiple[1] = {QStringLiteral("b"), true, QStringLiteral("9")};
         }},
        {answertype::textanswer, [](AnswerFrames& f) { f.textanswer = {"x", "y", "", "", "", "", ""}; }},
        {answertype::matching,
         [](AnswerFrames& f) {
             f.left = {"L1", "L2", "L3", "", ""};
             f.right = {"R1", "R2", "", "", "", ""};
             // The blank letter of L2 is stored as a False row and has to come back blank, not as
             // the letter of item 1.
             f.letters = {"б", "", "а", "", ""};
         }},
        {answertype::sequence,
         [](AnswerFrames& f) {
             f.items = {"I1", "I2", "I3", "", "", "", "", "", ""};
             f.positions = {"2", "3", "1", "", "", "", "", "", ""};
         }},
    };
    for (const Row& r : rows) {
        AnswerFrames entered;
        r.fill(entered);
        // The save may alter its frame, so it gets a copy and the comparison uses what was
        // entered.
        AnswerFrames stored = entered;
        store(r.tipotvet, stored);
        const ShownAnswers shown = readAnswers(*maindb, q, r.tipotvet);
        EXPECT_TRUE(shown.failures.isEmpty()) << r.tipotvet;
        const AnswerFrames& s = shown.frames;
        // Whole frames are compared, those of the other answer types included, so a value shown in
        // the wrong frame fails as well.
        for (int i = 0; i < singleSlots; ++i) {
            EXPECT_EQ(s.single[i].text, entered.single[i].text) << r.tipotvet << " slot " << i;
            EXPECT_EQ(s.single[i].right, entered.single[i].right);
            EXPECT_EQ(s.single[i].number, entered.single[i].number);
        }
        for (int i = 0; i < multipleSlots; ++i) {
            EXPECT_EQ(s.multiple[i].text, entered.multiple[i].text);
            EXPECT_EQ(s.multiple[i].right, entered.multiple[i].right);
            EXPECT_EQ(s.multiple[i].number, entered.multiple[i].number);
        }
        for (int i = 0; i < textSlots; ++i)
            EXPECT_EQ(s.textanswer[i], entered.textanswer[i]);
        for (int i = 0; i < leftSlots; ++i) {
            EXPECT_EQ(s.left[i], entered.left[i]);
            // Blanks around a letter read back are not counted as a difference; the sequence
            // positions below are treated the same way.
            EXPECT_EQ(s.letters[i].trimmed(), entered.letters[i]) << "letter " << i;
        }
        for (int i = 0; i < rightSlots; ++i)
            EXPECT_EQ(s.right[i], entered.right[i]);
        for (int i = 0; i < sequenceSlots; ++i) {
            EXPECT_EQ(s.items[i], entered.items[i]);
            EXPECT_EQ(s.positions[i].trimmed(), entered.positions[i]) << "position " << i;
        }
    }
}

TEST_F(Read, KeysOfTheTextReaderAndTheImportShowTheSame)
{
    // The text reader writes pornomer 0 for choices and one row per sequence item, True with its
    // position when it is part of the order; the import's copies carry another placeholder.
    const qint32 a1 = item(QStringLiteral("первый"), 1);
    const qint32 a2 = item(QStringLiteral("второй"), 2);
    const qint32 a3 = item(QStringLiteral("третий"), 3);
    // An id other than the one the store would choose. The reader must not recognise rows of
    // choices and sequences by comparing sootvetid with the lowest id.
    const db::Value ph(placeholder + 1);
    keyRow(a1, ph, 1, false, db::Value(qint32(0)));
    keyRow(a2, ph, 1, true, db::Value(qint32(0)));
    keyRow(a3, ph, 1, false, db::Value(qint32(0)));
    ShownAnswers single = readAnswers(*maindb, q, answertype::single);
    EXPECT_EQ(single.frames.single[0].text, QStringLiteral("первый"));
    EXPECT_FALSE(single.frames.single[0].right);
    EXPECT_TRUE(single.frames.single[1].right);
    EXPECT_EQ(single.frames.single[1].number, QStringLiteral("0"));
    // The count covers the answers shown, not the correct ones.
    EXPECT_EQ(single.single, 3);

    // The answers stay and only the key is replaced, so the same three items can be read as a
    // sequence.
    bank.main()->execute(QStringLiteral("delete from vopr_alotveti"));
    // Right order: item 3, item 1; item 2 not part of it.
    keyRow(a1, ph, 1, true, db::Value(qint32(2)));
    // A False row does not place its item, although its pornomer is 1, the same as that of the
    // True row for item 3.
    keyRow(a2, ph, 1, false, db::Value(qint32(1)));
    keyRow(a3, ph, 1, true, db::Value(qint32(1)));
    ShownAnswers seq = readAnswers(*maindb, q, answertype::sequence);
    EXPECT_EQ(seq.frames.items[2], QStringLiteral("третий"));
    // The box index is pornomer less one and its content is the item's alnum: item 3 with pornomer
    // 1 fills box 0, item 1 with pornomer 2 fills box 1.
    EXPECT_EQ(seq.frames.positions[0], QStringLiteral("3"));
    EXPECT_EQ(seq.frames.positions[1], QStringLiteral("1"));
    EXPECT_EQ(seq.frames.positions[2], QString());
    EXPECT_TRUE(seq.failures.isEmpty());
}

TEST_F(Read, GapsMissingItemsAndBlankPositions)
{
    // Answers stored with alnum 1, 2 and 4 fill slots 1 to 3; the matching key of the item with
    // alnum 4 sets the combo "4:"; a key may name a letter whose item is missing.
    const qint32 a1 = item(QStringLiteral("L1"), 1);
    item(QStringLiteral("L2"), 2);
    const qint32 a4 = item(QStringLiteral("L4"), 4);
    const qint32 r1 = rightItem(QStringLiteral("R1"), 1);
    const qint32 r5 = rightItem(QStringLiteral("R5"), 5);
    keyRow(a1, db::Value(r5), 1, true, db::Value());
    keyRow(a4, db::Value(r1), 1, true, db::Value());
    // A False row for the same left item, added after the True one; it must not replace the letter
    // д taken from R5.
    keyRow(a1, db::Value(r1), 1, false, db::Value());
    ShownAnswers m = readAnswers(*maindb, q, answertype::matching);
    // Texts are packed into the boxes in order, so L4 lands in the third left box and R5 in the
    // second right box.
    EXPECT_EQ(m.frames.left[2], QStringLiteral("L4"));
    EXPECT_EQ(m.frames.right[1], QStringLiteral("R5"));
    // Letters go by the stored numbers and not by the boxes: R5 has number 5 and gives д, though
    // it is shown second.
    EXPECT_EQ(m.frames.letters[0], QStringLiteral("д"));
    EXPECT_EQ(m.frames.letters[2], QString());
    // The letter of L4 goes to index 3, from its alnum 4, while its text sits at index 2, where
    // the letter stays empty.
    EXPECT_EQ(m.frames.letters[3], QStringLiteral("а"));
    EXPECT_EQ(m.left, 3);
    EXPECT_EQ(m.right, 2);
    EXPECT_TRUE(m.failures.isEmpty());

    // Sequence True rows for positions 1 and 3 only.
    bank.main()->execute(QStringLiteral("delete from vopr_alotveti"));
    keyRow(a1, db::Value(placeholder), 1, true, db::Value(qint32(1)));
    keyRow(a4, db::Value(placeholder), 1, true, db::Value(qint32(3)));
    ShownAnswers s = readAnswers(*maindb, q, answertype::sequence);
    EXPECT_EQ(s.frames.positions[0], QStringLiteral("1"));
    // A missing position leaves its box empty and does not pull the next one forward.
    EXPECT_EQ(s.frames.positions[1], QString());
    // The number shown is the item's alnum, 4, not the third box in which its text appears.
    EXPECT_EQ(s.frames.positions[2], QStringLiteral("4"));
}

// The key rows go in with the second answer first, so the later one is settled by the order of the
// answers and not by the order of the key. A single choice shows one mark, and here it stays with
// option 2.
TEST_F(Read, TwoRightAnswersOfASingleChoiceShowTheLater)
{
    const qint32 a1 = item(QStringLiteral("a"), 1);
    const qint32 a2 = item(QStringLiteral("b"), 2);
    keyRow(a2, db::Value(placeholder), 1, true, db::Value());
    keyRow(a1, db::Value(placeholder), 1, true, db::Value());
    const ShownAnswers s = readAnswers(*maindb, q, answertype::single);
    EXPECT_FALSE(s.frames.single[0].right);
    EXPECT_TRUE(s.frames.single[1].right);
    EXPECT_EQ(s.frames.single[0].number, QString()); // an empty pornomer shows an empty box
}

// Rows without a box to go to are counted in failures, while those that fit are still shown;
// reading does not stop at the first one that does not.
TEST_F(Read, StepsThatAddressMissingSlotsAreReported)
{
    std::vector<qint32> ids;
    for (int i = 1; i <= 10; ++i)
        ids.push_back(item(QStringLiteral("I%1").arg(i), i));
    // Ten False rows, one per item, as a sequence save writes them, and one True row below make
    // eleven key rows.
    for (qint32 id : ids)
        keyRow(id, db::Value(placeholder), 1, false, db::Value(qint32(1)));
    // Item 10 at position 10 is out of range both as an item and as a position, since the sequence
    // frame has nine of each.
    keyRow(ids[9], db::Value(placeholder), 1, true, db::Value(qint32(10)));
    const ShownAnswers seq = readAnswers(*maindb, q, answertype::sequence);
    EXPECT_EQ(seq.items, 9);
    EXPECT_EQ(seq.frames.items[8], QStringLiteral("I9"));
    // Item 10 has no slot, position 10 no combo.
    EXPECT_EQ(seq.failures.size(), 2);
    const ShownAnswers single = readAnswers(*maindb, q, answertype::single);
    EXPECT_EQ(single.single, 8);
    // Read as a single choice, the eleven key rows meet eight boxes, so the remaining three are
    // reported.
    EXPECT_EQ(single.failures.size(), 11 - 8);
}
