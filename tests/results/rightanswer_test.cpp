// The right answer of each answer type read from stored keys, in the editor's variant and in the
// text reader's, with the display texts the appeal and statistics views build from it.

#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "results/rightanswer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace
{

// Goes both to createSystemFiles and to the engine as the default password, so the account that
// opens the database matches the one the files were made with.
const QString password = QStringLiteral("владелец");

constexpr int nullId = -1;      // a key row whose item id is empty
constexpr int placeholder = -2; // the right-hand id of rows without one: another question's item

// One key row: the list index (0-based, in storing order) of its item and of its right-hand item.
// The database removes key rows with their items, so an item that is not listed can only be an
// empty id.
struct KeyRow {
    // Index into the case's items, or nullId. It is turned into a database id only in store,
    // because ids are not known before the insert.
    int item;
    int right;
    bool marked;
    // Has a meaning for the expected texts only in marked sequence rows, where it is the item's
    // place in the right order.
    int pornomer;
};

struct QuestionCase {
    const char* name;
    int tipotvet;
    QStringList items; // stored in this order, with the positions in `alnums` (1..n when empty)
    // Positions that differ from the storing order tell the two AnswerOrder values apart: "x",
    // "y", "z" at 2, 3, 1 would list as z, x, y by position but stay x, y, z as stored.
    QList<int> alnums;
    QStringList rightItems;
    QList<KeyRow> key;
    results::AnswerOrder order;
    // Each entry is led by the line break, so the text begins with one. The numbers count places
    // in the list as shown, not stored positions. Text answers have no alternatives, and a single
    // choice without key rows shows none either, while a sequence still lists its items.
    QString alternatives;
    // Filled for matching questions only. Unmarked key rows add their right-hand item to this list
    // without forming a pair.
    QString rightList;
    // A single choice gives a bare number; the other types put ", " after each entry, the last one
    // included, as in "1, 3, ".
    QString rightAnswer;
};

// Lets GoogleTest print a case by its name; without it a failure would dump the bytes of the
// struct. It stands in the namespace of QuestionCase so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const QuestionCase& c)
{
    return os << c.name;
}

const QString br = results::listLineBreak;

class RightAnswer : public ::testing::TestWithParam<QuestionCase>
{
  protected:
    // Each case gets fresh files in its own directory. The engine is one shared instance, so it is
    // reset before use, and the workgroup file, account and password have to be set before the
    // database is opened with them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db::Engine::instance().reset();
        files = core::createSystemFiles(dir.path(), password);
        db::Engine& e = db::Engine::instance();
        e.setSystemDB(files.workgroup);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(password);
        maindb = e.defaultWorkspace().openDatabase(files.main);
        // The two inserts are the first rows of their tables in a new database, so both get id 1.
        // The scenario refers to discipline 1, and addQuestion later refers to scenario 1 by that
        // literal number.
        maindb->execute(QStringLiteral("insert into disciplini (disciplina) values ('Д')"));
        maindb->execute(QStringLiteral("insert into scenarii (scenario, disciplinaid) values ('Т', 1)"));
        // Another question first, so that ids of the question under test do not start at 1 and
        // the placeholder right-hand item belongs to somebody else.
        otherQuestion = addQuestion(4);
        otherItem = insertReturningId(QStringLiteral("insert into sootveti (sootvet, voprosid, sonum) values "
                                                     "('чужой', %1, 1)")
                                          .arg(otherQuestion),
                                      QStringLiteral("sootveti"), QStringLiteral("sootvetid"));
    }

    void TearDown() override
    {
        // The database is closed before the engine that opened it is reset, and both happen before
        // the directory with the files is removed.
        maindb.reset();
        db::Engine::instance().reset();
    }

    int addQuestion(int tipotvet)
    {
        return insertReturningId(QStringLiteral("insert into voprosi (vopros, tipotvet, numvopr, scenarioid) values "
                                                "('Вопрос', %1, 1, 1)")
                                     .arg(tipotvet),
                                 QStringLiteral("voprosi"), QStringLiteral("voprosid"));
    }

    // Inserts one row and reads its id back as the largest key. This holds because ids grow and
    // nothing else writes to the database between the two statements.
    int insertReturningId(const QString& sql, const QString& table, const QString& key)
    {
        maindb->execute(sql);
        auto rs = maindb->openRecordset(QStringLiteral("select max(%1) from %2").arg(key, table),
                                        db::RecordsetType::Snapshot);
        return rs->value(0).toLong();
    }

    static QString quoted(const QString& s)
    {
        // Wraps the text as an SQL literal and doubles the apostrophes inside, so O'Neil is stored
        // as one value. The copy is needed because replace changes the string it is called on.
        return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }

    // Stores the case's question and returns its id.
    int store(const QuestionCase& c)
    {
        const int v = addQuestion(c.tipotvet);
        QList<int> itemIds, rightIds;
        // Items are inserted in list order, so a later item has a higher id whatever its position
        // is. The matching cases depend on this: their pairs come out in id order.
        for (qsizetype i = 0; i < c.items.size(); ++i) {
            const int alnum = c.alnums.isEmpty() ? int(i) + 1 : c.alnums[i];
            itemIds << insertReturningId(QStringLiteral("insert into alotveti (alotvet, voprosid, alnum) values "
                                                        "(%1, %2, %3)")
                                             .arg(quoted(c.items[i]))
                                             .arg(v)
                                             .arg(alnum),
                                         QStringLiteral("alotveti"), QStringLiteral("alotvetid"));
        }
        // Right-hand items have no positions of their own in a case; they are numbered 1..n as
        // listed.
        for (qsizetype j = 0; j < c.rightItems.size(); ++j)
            rightIds << insertReturningId(QStringLiteral("insert into sootveti (sootvet, voprosid, sonum) values "
                                                         "(%1, %2, %3)")
                                              .arg(quoted(c.rightItems[j]))
                                              .arg(v)
                                              .arg(j + 1),
                                          QStringLiteral("sootveti"), QStringLiteral("sootvetid"));
        // Key rows are written in the order of the case, which is also the order in which an
        // asStored reading is expected to return them.
        for (const KeyRow& k : c.key) {
            QString item;
            // The word Null goes into the statement without quotes and makes the column empty, so
            // no listed item can match it.
            if (k.item == nullId)
                item = QStringLiteral("Null");
            else
                item = QString::number(itemIds[k.item]);
            // The placeholder still needs the id of an existing row. It belongs to the other
            // question, so its text must not turn up in any expected list.
            const QString right =
                k.right == placeholder ? QString::number(otherItem) : QString::number(rightIds[k.right]);
            // The first arg call fills %1, the call with three strings then fills the lowest
            // markers left, %2 to %4, and the last call fills %5.
            maindb->execute(QStringLiteral("insert into vopr_alotveti (voprosid, alotvetid, sootvetid, blok, "
                                           "pravilnost, pornomer) values (%1, %2, %3, 1, %4, %5)")
                                .arg(v)
                                .arg(item, right, k.marked ? QStringLiteral("True") : QStringLiteral("False"))
                                .arg(k.pornomer));
        }
        return v;
    }

    // Declared before maindb and therefore destroyed after it, so the directory outlives an open
    // database even if TearDown did not release it.
    QTemporaryDir dir;
    core::SystemFiles files;
    std::unique_ptr<db::Database> maindb;
    int otherQuestion = 0;
    int otherItem = 0;
};

// Follows one question through the whole path: store writes it, readQuestionKey reads it back, and
// three functions turn the same key into texts. The texts are compared as UTF-8 strings, which a
// failure prints readably.
TEST_P(RightAnswer, DisplayTexts)
{
    const QuestionCase& c = GetParam();
    const int v = store(c);
    // The type decides how the rows are read. Type 7 lies outside the known range and yields a key
    // with nothing in it, so all three texts are empty although the question has an item and a
    // marked row.
    const results::QuestionKey key = results::readQuestionKey(*maindb, v, c.tipotvet, c.order);
    EXPECT_EQ(results::numberedList(key.items).toStdString(), c.alternatives.toStdString());
    EXPECT_EQ(results::letteredList(key.rightItems).toStdString(), c.rightList.toStdString());
    // In a single choice the last marked row in reading order wins: with а, б, в at positions 3,
    // 1, 2 and both а and в marked, the list is б, в, а and the answer is 3. Text answers print
    // the accepted texts themselves in position order and skip unmarked ones.
    EXPECT_EQ(results::rightAnswerText(key).toStdString(), c.rightAnswer.toStdString());
}

using results::AnswerOrder;
// Matching numbers items by position but orders the pairs by item id. If "поз2" is stored first
// with position 2 and paired with "п1", the key reads "2а, 1б, " and not "1б, 2а, ". A row with an
// empty item id sorts first and prints "?" for its number, as in "?а, 1а, ".
constexpr auto byPos = AnswerOrder::byPosition;
// For a sequence the marked rows are ordered by pornomer: items 3, 1, 2 at places 1, 2, 3 print as
// "3, 1, 2, ". An item with no marked row stays in the alternatives but is left out of the key,
// and a gap in the places is closed silently: places 1 and 3 alone print as "2, 1, ".
constexpr auto stored = AnswerOrder::asStored;

// Editor variant: single/multiple one row per answer with the number box in pornomer; text
// answer one marked row per accepted answer; matching one row per left item (marked with its
// right item, or unmarked with the first right item) and one unmarked row per right item with
// the first left item; sequence one unmarked row per item and a marked row per filled position.
// Text-reader variant: pornomer 0 for single/multiple/text, one row per sequence item.
INSTANTIATE_TEST_SUITE_P(
    Keys, RightAnswer,
    ::testing::Values(
        QuestionCase{"SingleSecondRight",
                     1,
                     {"один", "два", "три"},
                     {},
                     {},
                     {{0, placeholder, false, 1}, {1, placeholder, true, 2}, {2, placeholder, false, 3}},
                     byPos,
                     br + "1. один" + br + "2. два" + br + "3. три",
                     "",
                     "2"},
        QuestionCase{"SingleTwoMarkedLaterInPositionOrderWins",
                     1,
                     {"а", "б", "в"},
                     {3, 1, 2},
                     {},
                     {{0, placeholder, true, 0}, {1, placeholder, false, 0}, {2, placeholder, true, 0}},
                     byPos,
                     br + "1. б" + br + "2. в" + br + "3. а",
                     "",
                     "3"},
        QuestionCase{"SingleNoneMarked",
                     1,
                     {"а", "б"},
                     {},
                     {},
                     {{0, placeholder, false, 0}, {1, placeholder, false, 0}},
                     byPos,
                     br + "1. а" + br + "2. б",
                     "",
                     ""},
        QuestionCase{"SingleWithoutKeyRowsShowsNoAlternatives", 1, {"а", "б"}, {}, {}, {}, byPos, "", "", ""},
        QuestionCase{"MultipleFirstAndThird",
                     2,
                     {"x", "y", "z"},
                     {},
                     {},
                     {{0, placeholder, true, 0}, {1, placeholder, false, 0}, {2, placeholder, true, 0}},
                     byPos,
                     br + "1. x" + br + "2. y" + br + "3. z",
                     "",
                     "1, 3, "},
        QuestionCase{"MultipleAsStoredFollowsKeyOrder",
                     2,
                     {"x", "y", "z"},
                     {2, 3, 1},
                     {},
                     {{0, placeholder, true, 0}, {1, placeholder, false, 0}, {2, placeholder, false, 0}},
                     stored,
                     br + "1. x" + br + "2. y" + br + "3. z",
                     "",
                     "1, "},
        QuestionCase{"TextAnswerAcceptedInPositionOrder",
                     3,
                     {"Москва", "москва", "лишний"},
                     {2, 1, 3},
                     {},
                     {{0, placeholder, true, 0}, {1, placeholder, true, 0}, {2, placeholder, false, 0}},
                     byPos,
                     "",
                     "",
                     "москва, Москва, "},
        QuestionCase{
            "TextAnswerWithApostrophe", 3, {"O'Neil"}, {}, {}, {{0, placeholder, true, 1}}, stored, "", "", "O'Neil, "},
        QuestionCase{"MatchingEditorVariant",
                     4,
                     {"лев1", "лев2"},
                     {},
                     {"п1", "п2", "п3"},
                     {{0, 2, true, 0}, {1, 0, true, 0}, {0, 0, false, 0}, {0, 1, false, 0}, {0, 2, false, 0}},
                     byPos,
                     br + "1. лев1" + br + "2. лев2",
                     br + "а) п1" + br + "б) п2" + br + "в) п3",
                     "1в, 2а, "},
        QuestionCase{"MatchingLeftWithoutPairIsListedNotPaired",
                     4,
                     {"л1", "л2"},
                     {},
                     {"п1", "п2"},
                     {{0, 1, true, 0}, {1, 0, false, 0}, {0, 0, false, 0}, {0, 1, false, 0}},
                     byPos,
                     br + "1. л1" + br + "2. л2",
                     br + "а) п1" + br + "б) п2",
                     "1б, "},
        QuestionCase{"MatchingPairsInIdOrderNotPositionOrder",
                     4,
                     {"поз2", "поз1"},
                     {2, 1},
                     {"п1", "п2"},
                     {{0, 0, true, 0}, {1, 1, true, 0}, {0, 0, false, 0}, {0, 1, false, 0}},
                     byPos,
                     br + "1. поз1" + br + "2. поз2",
                     br + "а) п1" + br + "б) п2",
                     "2а, 1б, "},
        QuestionCase{"MatchingPairWithUnlistedItemShowsQuestionMark",
                     4,
                     {"л1"},
                     {},
                     {"п1"},
                     {{0, 0, true, 0}, {nullId, 0, true, 0}},
                     byPos,
                     br + "1. л1",
                     br + "а) п1",
                     "?а, 1а, "},
        QuestionCase{"MatchingEightRightItemsTakeFollowingLetters",
                     4,
                     {"л1", "л2"},
                     {},
                     {"1", "2", "3", "4", "5", "6", "7", "8"},
                     {{0, 6, true, 0},
                      {1, 7, true, 0},
                      {0, 0, false, 0},
                      {0, 1, false, 0},
                      {0, 2, false, 0},
                      {0, 3, false, 0},
                      {0, 4, false, 0},
                      {0, 5, false, 0}},
                     byPos,
                     br + "1. л1" + br + "2. л2",
                     br + "а) 1" + br + "б) 2" + br + "в) 3" + br + "г) 4" + br + "д) 5" + br + "е) 6" + br + "ж) 7" +
                         br + "з) 8",
                     "1ж, 2з, "},
        QuestionCase{"SequenceEditorVariant",
                     5,
                     {"i1", "i2", "i3"},
                     {},
                     {},
                     {{0, placeholder, false, 1},
                      {1, placeholder, false, 1},
                      {2, placeholder, false, 1},
                      {2, placeholder, true, 1},
                      {0, placeholder, true, 2},
                      {1, placeholder, true, 3}},
                     byPos,
                     br + "1. i1" + br + "2. i2" + br + "3. i3",
                     "",
                     "3, 1, 2, "},
        QuestionCase{"SequenceTextReaderVariant",
                     5,
                     {"i1", "i2", "i3"},
                     {},
                     {},
                     {{0, placeholder, true, 2}, {1, placeholder, true, 3}, {2, placeholder, true, 1}},
                     byPos,
                     br + "1. i1" + br + "2. i2" + br + "3. i3",
                     "",
                     "3, 1, 2, "},
        QuestionCase{"SequenceItemWithoutPositionListedButMissingFromKey",
                     5,
                     {"i1", "i2", "i3"},
                     {},
                     {},
                     {{1, placeholder, true, 1}, {0, placeholder, true, 3}, {2, placeholder, false, 1}},
                     byPos,
                     br + "1. i1" + br + "2. i2" + br + "3. i3",
                     "",
                     "2, 1, "},
        QuestionCase{"SequenceItemsWithoutKeyRowsStillListed",
                     5,
                     {"i1", "i2"},
                     {},
                     {},
                     {},
                     byPos,
                     br + "1. i1" + br + "2. i2",
                     "",
                     ""},
        QuestionCase{
            "AnswerTypeOutsideRangeGivesNothing", 7, {"а"}, {}, {}, {{0, placeholder, true, 1}}, byPos, "", "", ""}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

// Letters run through the Russian alphabet without ё: position 6 is е, 7 is ж, and 32 is я, the
// last one. Zero and negative positions give "?" in place of a letter.
TEST(AnswerLetter, PositionsAndUnlisted)
{
    const std::vector<std::pair<int, QString>> cases = {{1, "а"}, {6, "е"},  {7, "ж"}, {8, "з"},
                                                        {0, "?"}, {-3, "?"}, {32, "я"}};
    for (const auto& [pos, letter] : cases)
        EXPECT_EQ(results::answerLetter(pos).toStdString(), letter.toStdString()) << pos;
    // Position 0 stands for an item that is not in the list; the number then shows "?" in the same
    // way as the letter does.
    EXPECT_EQ(results::itemNumber(0).toStdString(), "?");
    EXPECT_EQ(results::itemNumber(12).toStdString(), "12");
}

} // namespace
