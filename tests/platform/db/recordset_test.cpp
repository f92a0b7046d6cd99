// Snapshots and dynasets: moving, counting, reading typed values, editing, adding, deleting.

#include "platform/db/detail/cells.h"
#include "support/dbfixture.h"

using namespace dbtest;
using db::RecordsetType;

namespace
{

// Gives each test a main database with three groups added as В, А, Б, which get the numbers 1, 2
// and 3. Their key order differs from their alphabetical order, so a test can tell which of the
// two a set follows.
class Recordsets : public EmptyFilesTest
{
  protected:
    void SetUp() override
    {
        EmptyFilesTest::SetUp();
        maindb = openMain();
        for (const char* g : {"В", "А", "Б"})
            maindb->execute(QStringLiteral("insert into groupi(groupname) values ('%1')").arg(QString::fromUtf8(g)));
    }
    // Opens the same two columns for whatever kind of set is asked, so in the tests value(0) is
    // the number and value(1) the name. There is no order by and no condition.
    std::unique_ptr<db::Recordset> groups(RecordsetType type)
    {
        return maindb->openRecordset(QStringLiteral("select groupi.groupid, groupi.groupname from groupi"), type);
    }
    std::unique_ptr<db::Database> maindb;
};

// Every TEST_P of this suite runs once on a snapshot and once on a dynaset, so what it checks is
// behaviour the two kinds share.
class BothTypes : public Recordsets, public ::testing::WithParamInterface<RecordsetType>
{
};

} // namespace

// Walks off both ends and back. The places before the first row and after the last are real
// positions: one step may enter them, a further step the same way is an error, and a step back
// lands on the nearest row.
TEST_P(BothTypes, MoveThroughTheRowsInKeyOrderWithEofAndBof)
{
    auto rs = groups(GetParam());
    EXPECT_FALSE(rs->eof());
    EXPECT_FALSE(rs->bof());
    // Positions count from zero, and a newly opened set already stands on its first row.
    EXPECT_EQ(rs->absolutePosition(), 0);
    QStringList seen;
    while (!rs->eof()) {
        seen << rs->value(QStringLiteral("groupname")).toText();
        rs->moveNext();
    }
    EXPECT_EQ(seen, QStringList({"В", "А", "Б"})); // no order by: the order the rows were added in
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), -1);
    // errorOf runs the function and gives the number of the error it throws, or 0 when it throws
    // none.
    EXPECT_EQ(errorOf([&] { rs->value(0); }), db::err::noCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), db::err::noCurrentRecord);
    // From past the end, one step back reaches the last row, not the one before it.
    rs->movePrevious();
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("Б"));
    rs->moveFirst();
    // Stepping back from the first row is allowed and sets bof; only the next step back fails.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), db::err::noCurrentRecord);
    rs->moveNext();
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("В"));
    // Steps are relative: from position 0, move(2) reaches position 2, "Б", and move(-1) then
    // reaches position 1, "А".
    rs->move(2);
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("Б"));
    rs->move(-1);
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("А"));
    // Five rows on from position 1 would be position 6 in a set of three. The move stops at eof
    // instead of failing.
    rs->move(5);
    EXPECT_TRUE(rs->eof());
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->absolutePosition(), 2);
    rs->setAbsolutePosition(1);
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("А"));
    // Unlike move, an absolute position must name a row. With three rows the range is 0 to 2, so 3
    // is refused and does not mean eof.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(3); }), 3001);
}

// No group has the number 0, so the set opens with nothing in it. Every move and read fails in the
// same way, while questions about the set itself still get an answer.
TEST_P(BothTypes, AnEmptySetIsAtBothEndsAndHasNoCurrentRow)
{
    auto rs = maindb->openRecordset(QStringLiteral("select * from groupi where groupid=0"), GetParam());
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs->moveLast(); }), db::err::noCurrentRecord);
    // The failure just caught is also at the front of the engine's error collection, which shows
    // that the noCurrentRecord constant is 3021.
    EXPECT_EQ(db::Engine::instance().errors().front().number, 3021);
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), db::err::noCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), db::err::noCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), db::err::noCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("groupname")); }), db::err::noCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->bookmark(); }), db::err::noCurrentRecord);
    // Asking for rows where there are none gives an empty list and no error, unlike the moves
    // above.
    EXPECT_TRUE(rs->getRows(10).empty());
    // Its fields are known all the same.
    EXPECT_EQ(rs->fieldCount(), 2);
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("groupname")), 1);
}

TEST_P(BothTypes, BookmarksReturnToTheirRow)
{
    auto rs = groups(GetParam());
    rs->moveNext();
    // A bookmark is kept as plain bytes and stands for the row that was current when it was taken,
    // here "А".
    const QByteArray mark = rs->bookmark();
    rs->moveLast();
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("А"));
    // Bytes that did not come from bookmark() are refused with 3159.
    EXPECT_EQ(errorOf([&] { rs->setBookmark(QByteArray("junk")); }), 3159);
}

TEST_P(BothTypes, GetRowsReadsFromTheCurrentRowOnAndMovesPastThem)
{
    auto rs = groups(GetParam());
    rs->moveNext();
    // Ten rows are asked for and two remain, "А" and "Б". The call returns what there is, which is
    // no error, and leaves the set at eof. The result is indexed by row first, then by column.
    const auto rows = rs->getRows(10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toText(), QStringLiteral("А"));
    EXPECT_EQ(rows[1][1].toText(), QStringLiteral("Б"));
    EXPECT_TRUE(rs->eof());
    rs->moveFirst();
    // Reading one row from the first leaves the set on the second, so the rows returned and the
    // current row do not overlap.
    EXPECT_EQ(rs->getRows(1).size(), 1u);
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("А"));
}

// Names are matched without regard to case, with or without the table in front, and the subscript
// operator finds a field by name as value() does.
TEST_P(BothTypes, FieldsAreFoundByBareOrQualifiedNameInAnyCaseAndByOrdinal)
{
    auto rs = groups(GetParam());
    EXPECT_EQ(rs->fieldName(0), QStringLiteral("groupid"));
    EXPECT_EQ(rs->fieldType(0), db::FieldType::Long);
    EXPECT_EQ(rs->fieldType(1), db::FieldType::Text);
    EXPECT_EQ(rs->value(QStringLiteral("GroupName")).toText(), QStringLiteral("В"));
    EXPECT_EQ(rs->value(QStringLiteral("groupi.groupname")).toText(), QStringLiteral("В"));
    EXPECT_EQ((*rs)[QStringLiteral("groupname")].toText(), QStringLiteral("В"));
    EXPECT_EQ(rs->value(0).type(), db::DataType::Long);
    // An unknown name is an answer of -1 here, but an error 3265 from value(), as is an ordinal
    // beyond the two columns.
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("nosuch")), -1);
    EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("nosuch")); }), 3265);
    EXPECT_EQ(errorOf([&] { rs->value(7); }), 3265);
}

TEST_P(BothTypes, AClosedRecordsetRefusesEverything)
{
    auto rs = groups(GetParam());
    // After close the error is 3420 and not noCurrentRecord, so a caller can tell a closed set
    // from one that merely stands off its rows.
    rs->close();
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), 3420);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), 3420);
}

// GoogleTest pairs the values with the suite's tests when it registers them at start-up, so the
// TEST_P bodies further down run for both kinds as well.
INSTANTIATE_TEST_SUITE_P(Recordset, BothTypes, ::testing::Values(RecordsetType::Snapshot, RecordsetType::Dynaset),
                         [](const auto& info) {
                             // This becomes the end of the test's name; without it the runs would
                             // be told apart only as 0 and 1.
                             return std::string(info.param == RecordsetType::Snapshot ? "Snapshot" : "Dynaset");
                         });

TEST_P(BothTypes, RowsFoundThroughAnIndexComeInKeyOrder)
{
    // Answers of two attempts written in turns, as two testing stations write them: the index on
    // oprosid holds them in another order than their keys.
    auto answersdb = openAnswers();
    // voprosid numbers the rows in the order they were written.
    int written = 0;
    // The rows come out as follows: attempt 1 holds 2 and 4, attempt 2 holds 1, 3 and 6, attempt 3
    // holds 5. Reading attempts 1 and 2 straight from the index would give 2, 4, 1, 3, 6.
    for (const int oprosid : {2, 1, 2, 1, 3, 2})
        answersdb->execute(
            QStringLiteral("insert into otveti(oprosid, voprosid) values (%1, %2)").arg(oprosid).arg(++written));
    // The first three statements name no order, so the rows must come by key whichever path the
    // plan takes. The last one asks for oprosid order, and there the two rows of attempt 1 rightly
    // come before those of attempt 2.
    const std::pair<const char*, QList<qint32>> cases[] = {
        {"select otveti.voprosid from otveti where otveti.oprosid in (1, 2)", {1, 2, 3, 4, 6}},
        {"select * from otveti where oprosid = 2 or oprosid = 3", {1, 3, 5, 6}},
        {"select voprosid from otveti", {1, 2, 3, 4, 5, 6}},
        {"select voprosid from otveti where oprosid in (1, 2) order by oprosid", {2, 4, 1, 3, 6}},
    };
    for (const auto& [sql, expected] : cases) {
        auto rs = answersdb->openRecordset(QString::fromUtf8(sql), GetParam());
        QList<qint32> seen;
        for (; !rs->eof(); rs->moveNext())
            seen << rs->value(QStringLiteral("voprosid")).toLong();
        EXPECT_EQ(seen, expected) << sql;
    }
}

// A text repeated from the row before is read as its own value, whatever stood between and
// whatever else the column holds: Null, a number or bytes that spell the same text.
TEST_P(BothTypes, RepeatedTextsReadAsTheRowsOwnValues)
{
    {
        // Written through a raw connection to the same file, in a block of its own so that the
        // connection is gone before the engine reads the table.
        RawFile raw(files.main, false);
        // Column x has no declared type, so SQLite keeps each value in the class it was written
        // in: text '1', the integer 1, the byte x'31' and the real 1.5 stay four different things
        // in one column.
        raw.exec(QStringLiteral("CREATE TABLE cells (id INTEGER PRIMARY KEY, t VARCHAR(20), d DATETIME, x)"));
        raw.exec(QStringLiteral("INSERT INTO cells (t, d, x) VALUES ('ab', '2024-03-05 09:00:00', '1'), "
                                "('ab', '2024-03-05 09:00:00', 1), (NULL, NULL, NULL), ('ab', '2024-03-05 "
                                "09:00:00', '1'), ('abc', '2024-03-05 09:00:01', x'31'), ('ab', '2024-03-05 "
                                "09:00:01', x'31'), ('ab', '2024-03-05 09:00:01', 1.5)"));
    }
    const QDateTime nine = db::Value::date(QDate(2024, 3, 5), QTime(9, 0)).toDate();
    const QDateTime nineOne = db::Value::date(QDate(2024, 3, 5), QTime(9, 0, 1)).toDate();
    // Neighbouring rows are chosen to trip a reader that reuses the last value. In x the text "1"
    // is followed by the number 1, then by Null and the text again; in t "ab" returns after Null
    // and after "abc", which begins with the same letters.
    const std::vector<std::array<db::Value, 3>> expected{
        {db::Value(QStringLiteral("ab")), db::Value(nine), db::Value(QStringLiteral("1"))},
        {db::Value(QStringLiteral("ab")), db::Value(nine), db::Value(1)},
        {db::Value(), db::Value(), db::Value()},
        {db::Value(QStringLiteral("ab")), db::Value(nine), db::Value(QStringLiteral("1"))},
        {db::Value(QStringLiteral("abc")), db::Value(nineOne), db::Value(QByteArray("1"))},
        {db::Value(QStringLiteral("ab")), db::Value(nineOne), db::Value(QByteArray("1"))},
        {db::Value(QStringLiteral("ab")), db::Value(nineOne), db::Value(1.5)},
    };
    auto rs = maindb->openRecordset(QStringLiteral("select cells.t, cells.d, cells.x from cells"), GetParam());
    for (const auto& row : expected) {
        ASSERT_FALSE(rs->eof());
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(rs->value(c), row[size_t(c)]) << rs->absolutePosition() << ' ' << c;
            // The type is compared as well as the value, so text, number and bytes that spell the
            // same cannot pass for one another.
            EXPECT_EQ(rs->value(c).type(), row[size_t(c)].type()) << rs->absolutePosition() << ' ' << c;
        }
        rs->moveNext();
    }
    EXPECT_TRUE(rs->eof());
}

// A text that comes back rows later, not only in the row before, is the same value made once:
// a list of a million attempts in key order keeps one copy of each group, family and test name.
// A column of more distinct texts than the reader remembers still reads every row right.
TEST_F(Recordsets, ASnapshotKeepsOneCopyOfATextThatComesBack)
{
    {
        // The raw connection ends with this block, before the snapshot is opened.
        RawFile raw(files.main, false);
        raw.exec(QStringLiteral("CREATE TABLE names (id INTEGER PRIMARY KEY, t VARCHAR(20), u VARCHAR(20))"));
        // Makes seenLimit + 5 rows. Column t repeats three names by the remainder of i (1 gives
        // "Петров", 2 "Сидоров", 0 "Иванов"), while in u each text is new, so u holds five more
        // distinct texts than seenLimit.
        raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO names (t, u) SELECT CASE i % 3 WHEN 0 THEN 'Иванов' WHEN 1 THEN "
                                "'Петров' ELSE 'Сидоров' END, 'u' || i FROM n")
                     .arg(db::cells::ColumnReader::seenLimit + 5));
        // One more row whose u repeats the third one, from long before the limit was passed.
        raw.exec(QStringLiteral("INSERT INTO names (t, u) VALUES ('Иванов', 'u3')"));
    }
    auto rs = maindb->openRecordset(QStringLiteral("select names.t, names.u from names"), db::RecordsetType::Snapshot);
    const QString first = rs->value(0).toText();
    EXPECT_EQ(first, QStringLiteral("Петров"));
    // From i = 1 to i = 4, which has the same remainder by 3. The two rows between hold the other
    // two names, so this is not just a repeat of the row before.
    rs->move(3);
    const QString again = rs->value(0).toText();
    EXPECT_EQ(again, QStringLiteral("Петров"));
    // Copies of a QString share one buffer, so equal addresses mean that the text was made once.
    // The variable first is still alive here, so its buffer cannot have been freed and its address
    // used again for a second copy.
    EXPECT_EQ(first.constData(), again.constData());
    rs->moveLast();
    // Past the limit sharing is not asked for, only right values: the repeated "u3" here and the
    // last distinct text in the row before.
    EXPECT_EQ(rs->value(0).toText(), QStringLiteral("Иванов"));
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("u3"));
    rs->movePrevious();
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("u%1").arg(db::cells::ColumnReader::seenLimit + 5));
    // The generated seenLimit + 5 rows and the one added after them.
    EXPECT_EQ(rs->recordCount(), int(db::cells::ColumnReader::seenLimit) + 6);
}

// A forward-only set gives the rows a snapshot of the same statement gives, in the order the
// statement asks for, reading each as it reaches it; it counts the rows reached and refuses every
// move but forward, every bookmark and every edit.
TEST_F(Recordsets, AForwardOnlySetStepsThroughTheRowsOnce)
{
    // The order by runs against the key order, so the expected rows are А with 2, Б with 3 and В
    // with 1.
    auto rs = maindb->openRecordset(
        QStringLiteral("select groupi.groupname, groupi.groupid from groupi order by groupi.groupname"),
        RecordsetType::ForwardOnly);
    EXPECT_EQ(rs->fieldCount(), 2);
    EXPECT_EQ(rs->fieldName(0), QStringLiteral("groupname"));
    EXPECT_EQ(rs->fieldType(1), db::FieldType::Long);
    // Only the first row has been reached at this point. The count grows with the walk and is the
    // full 3 only once eof is met, so it cannot be used beforehand to size anything.
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->absolutePosition(), 0);
    QStringList seen;
    for (; !rs->eof(); rs->moveNext())
        seen << rs->value(QStringLiteral("groupname")).toText() + rs->value(1).toText();
    EXPECT_EQ(seen, QStringList({"А2", "Б3", "В1"}));
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), db::err::noCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), db::err::noCurrentRecord);

    auto again = groups(RecordsetType::ForwardOnly);
    EXPECT_EQ(again->value(1).toText(), QStringLiteral("В"));
    // Everything that would need a row already passed, or a jump, gives 3251. Even move(1) is
    // refused, though it points forward; moveNext and getRows are the ways on.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"moveFirst", [&] { again->moveFirst(); }},
        {"moveLast", [&] { again->moveLast(); }},
        {"movePrevious", [&] { again->movePrevious(); }},
        {"move", [&] { again->move(1); }},
        {"setAbsolutePosition", [&] { again->setAbsolutePosition(0); }},
        {"bookmark", [&] { again->bookmark(); }},
    };
    for (const auto& [name, f] : refused)
        EXPECT_EQ(errorOf(f), 3251) << name;
    // Editing fails as on any read-only set, with a different number from the refused moves.
    EXPECT_FALSE(again->updatable());
    EXPECT_EQ(errorOf([&] { again->edit(); }), db::err::readOnlyDatabase);
    EXPECT_EQ(errorOf([&] { again->addNew(); }), db::err::readOnlyDatabase);
    EXPECT_EQ(again->value(1).toText(), QStringLiteral("В")); // still on its row
    // The refused calls have used up no row: getRows still starts at the current first row and
    // returns all three.
    const std::vector<std::vector<db::Value>> rows = again->getRows(5);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][1].toText(), QStringLiteral("Б"));
    EXPECT_TRUE(again->eof());
    // Running the statement again is the one way back to the start, and it works from eof too.
    again->requery();
    EXPECT_EQ(again->value(1).toText(), QStringLiteral("В"));

    // A set with no rows shows both ends at once from the start, like the empty sets of the other
    // kinds, and counts 0, not 1.
    auto none = maindb->openRecordset(QStringLiteral("select groupi.groupname from groupi where groupi.groupid=0"),
                                      RecordsetType::ForwardOnly);
    EXPECT_TRUE(none->eof());
    EXPECT_TRUE(none->bof());
    EXPECT_EQ(none->recordCount(), 0);
    EXPECT_EQ(errorOf([&] { none->moveNext(); }), db::err::noCurrentRecord);
}

// Without an order of its own the rows come as the plan reads them, so a set of answers read
// through the index on the attempt is not sorted by key; it holds the same rows as the snapshot.
TEST_F(Recordsets, AForwardOnlySetWithoutOrderHoldsTheSnapshotsRows)
{
    auto answersdb = openAnswers();
    int written = 0;
    // The chained calls are evaluated from left to right, so written % 3 sees the number already
    // raised: the first row gets voprosid 1 and itog 1, the third gets 3 and 0.
    for (const int oprosid : {2, 1, 2, 1, 3, 2})
        answersdb->execute(QStringLiteral("insert into otveti(oprosid, voprosid, itog) values (%1, %2, %3)")
                               .arg(oprosid)
                               .arg(++written)
                               .arg(written % 3));
    for (const char* sql : {"select otveti.voprosid, otveti.itog from otveti where otveti.oprosid in (1, 2)",
                            "select otveti.oprosid, otveti.voprosid from otveti"}) {
        // Both sets are open on the same database at the same time and are read one after the
        // other.
        auto snap = answersdb->openRecordset(QString::fromUtf8(sql), RecordsetType::Snapshot);
        auto fwd = answersdb->openRecordset(QString::fromUtf8(sql), RecordsetType::ForwardOnly);
        QList<QPair<qint32, qint32>> a, b;
        for (; !snap->eof(); snap->moveNext())
            a << qMakePair(snap->value(0).toLong(), snap->value(1).toLong());
        for (; !fwd->eof(); fwd->moveNext())
            b << qMakePair(fwd->value(0).toLong(), fwd->value(1).toLong());
        // Sorting both lists takes the order out of the comparison but keeps duplicates, so a row
        // lost or given twice still shows.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << sql;
    }
    // The database closed in the middle of a walk: the set refuses to go on, and nothing breaks.
    auto fwd =
        answersdb->openRecordset(QStringLiteral("select otveti.voprosid from otveti"), RecordsetType::ForwardOnly);
    fwd->moveNext();
    // The set still stands in the middle of its rows when its database goes. Both moving and
    // reading must then give 3420, the number a closed set gives.
    answersdb->close();
    EXPECT_EQ(errorOf([&] { fwd->moveNext(); }), 3420);
    EXPECT_EQ(errorOf([&] { fwd->value(0); }), 3420);
}

// Both sets start on the row "В" while it is changed beneath them.
TEST_F(Recordsets, ASnapshotIsAStaticCopyWhileADynasetShowsWhatWasWritten)
{
    auto snap = groups(RecordsetType::Snapshot);
    auto dyn = groups(RecordsetType::Dynaset);
    maindb->execute(QStringLiteral("update groupi set groupname='Г' where groupname='В'"));
    EXPECT_EQ(snap->value(1).toText(), QStringLiteral("В"));
    // The dynaset has not moved, yet it shows the new name, because the change went through its
    // own database.
    EXPECT_EQ(dyn->value(1).toText(), QStringLiteral("Г"));
    EXPECT_FALSE(snap->updatable());
    EXPECT_EQ(errorOf([&] { snap->edit(); }), db::err::readOnlyDatabase);
    EXPECT_EQ(errorOf([&] { snap->addNew(); }), db::err::readOnlyDatabase);

    // Changes by another connection (another window, another program) too, at the next move.
    auto other = openMain();
    other->execute(QStringLiteral("update groupi set groupname='Д' where groupname='А'"));
    dyn->moveNext();
    EXPECT_EQ(dyn->value(1).toText(), QStringLiteral("Д"));
    // A row deleted meanwhile is reported as deleted, not skipped.
    other->execute(QStringLiteral("delete from groupi where groupname='Б'"));
    // The move onto the deleted row succeeds and only reading it fails. Which rows belong to the
    // dynaset was settled when it was opened, so the count stays at 3 until requery builds the set
    // again with 2.
    dyn->moveNext();
    EXPECT_EQ(errorOf([&] { dyn->value(1); }), 3167);
    EXPECT_EQ(dyn->recordCount(), 3);
    dyn->requery();
    EXPECT_EQ(dyn->recordCount(), 2);
}

// A snapshot says whether its file has changed since it was read: through its own database,
// through another connection of this program, and through another program.
TEST_F(Recordsets, ASnapshotKnowsWhetherItsFileChangedSinceItWasRead)
{
    auto snap = groups(RecordsetType::Snapshot);
    EXPECT_FALSE(snap->changedSinceRead());
    // Walking to the end of the snapshot is reading, and must not be taken for a change to the
    // file.
    snap->moveLast();
    EXPECT_FALSE(snap->changedSinceRead());
    maindb->execute(QStringLiteral("update groupi set groupname='Г' where groupname='В'"));
    EXPECT_TRUE(snap->changedSinceRead());
    // Reading again sets a new starting point, so each later answer of true can come only from the
    // write made just before it.
    snap->requery();
    EXPECT_FALSE(snap->changedSinceRead());
    // The second connection is a temporary, closed at the end of this statement; its change must
    // be noticed all the same.
    openMain()->execute(QStringLiteral("update groupi set groupname='Д' where groupname='А'"));
    EXPECT_TRUE(snap->changedSinceRead());
    snap->requery();
    {
        // Writes past the engine altogether, as another program would, so nothing kept in the
        // engine's own memory could have recorded it.
        RawFile raw(files.main, false);
        raw.exec(QStringLiteral("UPDATE groupi SET groupname = 'Е' WHERE groupname = 'Б'"));
    }
    EXPECT_TRUE(snap->changedSinceRead());
}

TEST_F(Recordsets, AddNewGivesTheAutonumberBeforeUpdateAndTheRowJoinsTheEnd)
{
    // The condition matches no row, so the set opens empty. The row added below does not match it
    // either, yet it belongs to the set once it is saved.
    auto rs =
        maindb->openRecordset(QStringLiteral("select * from groupi where groupname='nothing'"), RecordsetType::Dynaset);
    ASSERT_TRUE(rs->eof());
    rs->addNew();
    rs->setValue(QStringLiteral("groupname"), db::Value(QStringLiteral("Е")));
    // Three groups exist, so the new number is 4. It can be read before update, which lets a
    // caller use it in other rows before this one is saved.
    const db::Value id = rs->value(QStringLiteral("groupid"));
    ASSERT_EQ(id.type(), db::DataType::Long);
    EXPECT_EQ(id.toLong(), 4);
    EXPECT_EQ(rs->value(QStringLiteral("groupname")).toText(), QStringLiteral("Е"));
    rs->update();
    rs->moveLast();
    EXPECT_EQ(rs->value(QStringLiteral("groupid")).toLong(), 4);
    EXPECT_EQ(rs->value(QStringLiteral("groupname")).toText(), QStringLiteral("Е"));

    // Without asking for it, the database assigns it all the same; each added row joins the end.
    auto all = groups(RecordsetType::Dynaset);
    all->moveNext(); // on "А"
    // Adding does not lose the caller's place: the set stands on "А" before addNew and again after
    // update. The new row is reached by moving to the end.
    all->addNew();
    all->setValue(1, db::Value(QStringLiteral("Ж")));
    all->update();
    EXPECT_EQ(all->value(1).toText(), QStringLiteral("А")); // back on the row that was current
    all->moveLast();
    EXPECT_EQ(all->value(0).toLong(), 5);
    // Four rows were there when the set was opened, and the added one makes five.
    EXPECT_EQ(all->recordCount(), 5);
    // The number asked for but abandoned is never given again.
    all->addNew();
    // Reading the number is enough to use it up. The addition is cancelled, and the next insert
    // still gets 7, not 6, so a number already shown to someone cannot turn up on another row.
    EXPECT_EQ(all->value(0).toLong(), 6);
    all->cancelUpdate();
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('З')"));
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select max(groupid) from groupi")).toLong(), 7);
    // Setting a value needs edit or addNew first. After update and cancelUpdate the set is no
    // longer editing, and that is reported before the question of the autonumber arises.
    EXPECT_EQ(errorOf([&] { all->setValue(0, db::Value(99)); }), 3020); // not editing
    all->addNew();
    EXPECT_EQ(errorOf([&] { all->setValue(0, db::Value(99)); }), 3164); // an autonumber is not written
    all->cancelUpdate();
}

TEST_F(Recordsets, EditWritesOnlyWhatWasSetOverWhatAStatementWroteMeanwhile)
{
    maindb->execute(QStringLiteral("insert into disciplini(disciplina) values ('Д')"));
    // The scenario names discipline 1, the row inserted just above.
    maindb->execute(QStringLiteral("insert into scenarii(scenario, disciplinaid, msgzagolovok1) values ('Т', 1, 'a')"));
    auto rs = maindb->openRecordset(
        QStringLiteral("select scenarii.msgcaption, scenarii.msgzagolovok1, scenarii.scenario from scenarii where "
                       "scenarii.scenarioid=1"),
        RecordsetType::Dynaset);
    EXPECT_EQ(rs->value(QStringLiteral("msgzagolovok1")).toText(), QStringLiteral("a"));
    // Changes two of the three fields after the dynaset has read the row and before it begins to
    // edit.
    maindb->execute(QStringLiteral("update scenarii set scenario='Новое', msgzagolovok1='b' where scenarioid=1"));
    rs->edit();
    // Editing starts from the row as it is stored now, not as it was when the set was opened.
    EXPECT_EQ(rs->value(QStringLiteral("scenario")).toText(), QStringLiteral("Новое"));
    rs->setValue(QStringLiteral("msgcaption"), db::Value(QStringLiteral("Надпись")));
    // Only msgcaption was set, so only it may be written. Writing back the values first read would
    // turn msgzagolovok1 from 'b' to 'a' again and undo the statement.
    rs->update();
    EXPECT_EQ(rs->value(QStringLiteral("msgcaption")).toText(), QStringLiteral("Надпись"));
    EXPECT_EQ(rs->value(QStringLiteral("msgzagolovok1")).toText(), QStringLiteral("b"));
    // Looks at the stored row without the engine, so a value merely remembered by the set would
    // not pass.
    RawFile raw(files.main);
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT scenario, msgzagolovok1, msgcaption FROM scenarii"))[0],
              QStringList({"Новое", "b", "Надпись"}));
    // Editing a row that has been deleted meanwhile is refused.
    maindb->execute(QStringLiteral("delete from scenarii"));
    EXPECT_EQ(errorOf([&] { rs->edit(); }), 3167);
}

TEST_F(Recordsets, DeleteLeavesNoCurrentRowUntilTheNextMove)
{
    auto rs = groups(RecordsetType::Dynaset);
    rs->moveNext(); // "А"
    rs->deleteCurrent();
    EXPECT_EQ(errorOf([&] { rs->value(1); }), 3167);
    // A row deleted through the set itself leaves the count at once, unlike one deleted by another
    // connection, which stays counted until requery.
    EXPECT_EQ(rs->recordCount(), 2);
    // The deleted row's place is kept for the next move: forward from it is "Б", with no row
    // skipped, and back from there is "В", with no stop at the gap.
    rs->moveNext();
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("Б"));
    rs->movePrevious();
    EXPECT_EQ(rs->value(1).toText(), QStringLiteral("В"));
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from groupi")).toLong(), 2);
    rs->moveLast();
    rs->deleteCurrent();
    // With the last row deleted, the next move goes to eof and is not an error.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
}

// The two rows are equal in every column, so no condition on their values could pick one of them.
// The edit must change the first alone and the delete must remove the second alone.
TEST_F(Recordsets, ADynasetOverATableWithoutKeyEditsAddsAndDeletesByRow)
{
    maindb->execute(QStringLiteral("insert into prava_scen(groupid, scenarioid) values (1, 1)"));
    maindb->execute(QStringLiteral("insert into prava_scen(groupid, scenarioid) values (1, 1)")); // the same twice
    auto rs = maindb->openRecordset(QStringLiteral("select * from prava_scen"), RecordsetType::Dynaset);
    ASSERT_TRUE(rs->updatable());
    rs->edit();
    rs->setValue(QStringLiteral("date1"), db::Value::date(QDate(2024, 1, 2), QTime(8, 0)));
    rs->update();
    rs->moveNext();
    rs->deleteCurrent();
    rs->addNew();
    rs->setValue(QStringLiteral("groupid"), db::Value(2));
    rs->update();
    RawFile raw(files.main);
    // One row is left from the equal pair, with its date, followed by the added one. SQLite's
    // quote() puts text in quotes and writes Null as a bare NULL, which keeps the two apart in the
    // output.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT groupid, quote(date1) FROM prava_scen ORDER BY rowid")),
              QList<QStringList>({{"1", "'2024-01-02 08:00:00'"}, {"2", "NULL"}}));
}

TEST_F(Recordsets, ADynasetOverAnAggregateOrAJoinIsReadOnly)
{
    // Also checks that odd spacing in the statement does no harm, and that a computed column has a
    // name and a type: the smallest number is 1 and the field is Long.
    auto agg =
        maindb->openRecordset(QStringLiteral("select min (groupid) as soot from  groupi  "), RecordsetType::Dynaset);
    EXPECT_EQ(agg->value(QStringLiteral("soot")).toLong(), 1);
    EXPECT_EQ(agg->fieldType(0), db::FieldType::Long);
    EXPECT_FALSE(agg->updatable());
    EXPECT_EQ(errorOf([&] { agg->edit(); }), db::err::readOnlyDatabase);
    maindb->execute(QStringLiteral("insert into polsovateli(groupid, family) values (2, 'Я')"));
    // The one user belongs to group 2, so the join gives "А". Reading works in full; only editing
    // is refused.
    auto join = maindb->openRecordset(
        QStringLiteral("select polsovateli.family, groupi.groupname from polsovateli, groupi where "
                       "polsovateli.groupid=groupi.groupid"),
        RecordsetType::Dynaset);
    EXPECT_EQ(join->value(QStringLiteral("groupname")).toText(), QStringLiteral("А"));
    EXPECT_FALSE(join->updatable());
    // Here a single table is read, but one row of the result may stand for several of its rows.
    auto distinct =
        maindb->openRecordset(QStringLiteral("select distinct groupid from polsovateli"), RecordsetType::Dynaset);
    EXPECT_FALSE(distinct->updatable());
}

TEST_F(Recordsets, TypedValuesKeepNullApartFromZeroAndEmptyText)
{
    maindb->execute(QStringLiteral("insert into disciplini(disciplina) values ('Д')"));
    auto rs = maindb->openRecordset(QStringLiteral("select * from scenarii"), RecordsetType::Dynaset);
    rs->addNew();
    // Empty text, zero and false are three values that must not come back as Null, while fields
    // left alone must.
    rs->setValue(QStringLiteral("scenario"), db::Value(QStringLiteral("")));
    rs->setValue(QStringLiteral("porvoprosov"), db::Value(0));
    rs->setValue(QStringLiteral("criteria3"), db::Value(QStringLiteral("55")));
    rs->setValue(QStringLiteral("indik"), db::Value(true));
    rs->setValue(QStringLiteral("naprav"), db::Value(false));
    rs->setValue(QStringLiteral("disciplinaid"), db::Value(1));
    // Text is turned into the field's own type: "0:45" in timescen is read back below as the zero
    // day with the time 00:45, and "55" in criteria3 as 55.
    rs->setValue(QStringLiteral("timescen"), db::Value(QStringLiteral("0:45")));
    // Text that is no number is refused as it is set, not at update. The row being added survives
    // the error: update still saves the other fields, and criteria4 stays Null.
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("criteria4"), db::Value(QStringLiteral("много"))); }), 3421);
    rs->update();
    // A fresh snapshot shows what was stored and not what the dynaset still holds.
    auto snap = maindb->openRecordset(QStringLiteral("select * from scenarii"), RecordsetType::Snapshot);
    EXPECT_EQ(snap->value(QStringLiteral("scenario")).type(), db::DataType::Text);
    EXPECT_EQ(snap->value(QStringLiteral("porvoprosov")).type(), db::DataType::Long);
    EXPECT_EQ(snap->value(QStringLiteral("porvoprosov")).toLong(), 0);
    EXPECT_EQ(snap->value(QStringLiteral("criteria3")).toLong(), 55);
    EXPECT_TRUE(snap->value(QStringLiteral("criteria4")).isNull());
    EXPECT_TRUE(snap->value(QStringLiteral("scencomment")).isNull());
    EXPECT_EQ(snap->value(QStringLiteral("indik")), db::Value(true));
    EXPECT_EQ(snap->value(QStringLiteral("naprav")), db::Value(false));
    EXPECT_TRUE(snap->value(QStringLiteral("limscen")).isNull());
    EXPECT_EQ(snap->value(QStringLiteral("timescen")), db::Value::date(db::Value::zeroDay(), QTime(0, 45)));
    EXPECT_EQ(snap->fieldType(snap->fieldIndex(QStringLiteral("indik"))), db::FieldType::Boolean);
    EXPECT_EQ(snap->fieldType(snap->fieldIndex(QStringLiteral("scencomment"))), db::FieldType::Memo);
}

TEST_F(Recordsets, BinaryValuesKeepEveryByte)
{
    auto pics = openPictures();
    // The low byte of i * 7 runs through all 256 values, zero included, before it repeats. A
    // reader that stops at a zero byte or treats the data as text would fail, and so would one
    // limited to 65,536 bytes.
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(static_cast<char>(i * 7));
    auto rs = pics->openRecordset(QStringLiteral("select voprosid, voprpic from voprpici where voprpici.voprosid=5"),
                                  RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue(QStringLiteral("voprosid"), db::Value(5));
    rs->setValue(QStringLiteral("voprpic"), db::Value(bytes));
    rs->update();
    rs->addNew();
    rs->setValue(QStringLiteral("voprosid"), db::Value(6));
    // An empty array is a value of zero length and must be stored as such.
    rs->setValue(QStringLiteral("voprpic"), db::Value(QByteArray()));
    rs->update();
    auto snap =
        pics->openRecordset(QStringLiteral("select voprpic from voprpici order by voprosid"), RecordsetType::Snapshot);
    EXPECT_EQ(snap->value(0).type(), db::DataType::Binary);
    EXPECT_EQ(snap->value(0).toBinary(), bytes);
    snap->moveNext();
    EXPECT_EQ(snap->value(0).type(), db::DataType::Binary); // zero bytes, not Null
    EXPECT_TRUE(snap->value(0).toBinary().isEmpty());
}

TEST_F(Recordsets, ExecuteCountsTheRowsItChangedAndRefusesSelects)
{
    // The count covers rows the statement matched and wrote, even with the value they had: groups
    // 2 and 3, so 2.
    maindb->execute(QStringLiteral("update groupi set groupname=groupname where groupid > 1"), db::option::seeChanges);
    EXPECT_EQ(maindb->recordsAffected(), 2);
    EXPECT_EQ(errorOf([&] { maindb->execute(QStringLiteral("select * from groupi")); }), 3065);
    // Each call refuses the other's kind of statement, with a number of its own. The count of 3
    // below proves that the refused delete was not carried out.
    EXPECT_EQ(errorOf([&] { maindb->openRecordset(QStringLiteral("delete from groupi")); }), 3219);
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from groupi")).toLong(), 3);
}

TEST_F(Recordsets, FailuresAreKeptInTheErrorCollectionMostRecentFirst)
{
    db::Engine& e = db::Engine::instance();
    // The number of this failure is left open; it only has to be some error, and not 3021, so that
    // the order of the two can be checked.
    EXPECT_NE(errorOf([&] { maindb->execute(QStringLiteral("insert into nosuchtable(a) values (1)")); }), 0);
    auto rs = maindb->openRecordset(QStringLiteral("select * from groupi where groupid=0"));
    EXPECT_EQ(errorOf([&] { rs->moveLast(); }), 3021);
    ASSERT_GE(e.errors().size(), 2u);
    // The collection belongs to the engine, so failures of a database and of a record set meet in
    // it, the later one in front.
    const db::ErrorInfo& first = e.errors().front();
    EXPECT_EQ(first.number, 3021);
    EXPECT_EQ(first.description, QStringLiteral("Нет текущей записи."));
    EXPECT_EQ(first.source, QStringLiteral("Ruvidadi.Recordset"));
    // The older failure has moved back by one place and has not been replaced.
    EXPECT_NE(e.errors()[1].number, 3021);
}

// "Причина:" names the part of this program's engine that failed, never another product's library.
TEST_F(Recordsets, EveryFailureNamesTheEnginePartItCameFrom)
{
    // The file is made in advance so that creating it again in the first case must fail.
    const QString existing = path(QStringLiteral("exists.mdb"));
    db::Engine::instance().createDatabase(existing, QString());
    auto empty = maindb->openRecordset(QStringLiteral("select * from groupi where groupid=0"));
    auto rs = groups(RecordsetType::Snapshot);
    // One way to fail for each part of the engine, with the source it must name. The functions
    // refer to the sets opened above, which stay open until the test ends.
    const struct {
        const char* part;
        std::function<void()> fail;
        const char* source;
    } cases[] = {
        {"engine", [&] { db::Engine::instance().createDatabase(existing, QString()); }, "Ruvidadi.Engine"},
        {"workspace",
         [&] { db::Engine::instance().defaultWorkspace().openDatabase(path(QStringLiteral("missing.mdb"))); },
         "Ruvidadi.Workspace"},
        {"database", [&] { maindb->execute(QStringLiteral("select * from groupi")); }, "Ruvidadi.Database"},
        {"record set", [&] { empty->moveLast(); }, "Ruvidadi.Recordset"},
        {"field", [&] { rs->value(QStringLiteral("nosuchfield")); }, "Ruvidadi.Field"},
        {"table definition", [&] { maindb->deleteTableDef(QStringLiteral("nosuchtable")); }, "Ruvidadi.TableDef"},
    };
    for (const auto& c : cases) {
        // Starts empty for each case, so a call that throws nothing fails the comparison below and
        // does not pass on the source of the case before.
        QString source;
        try {
            c.fail();
        } catch (const db::Error& e) {
            source = e.source();
        }
        EXPECT_EQ(source, QString::fromUtf8(c.source)) << c.part;
        EXPECT_FALSE(source.contains(QLatin1String("DAO"))) << c.part;
    }
    // Checks what the engine has kept as well as what it threw, since a message may be built from
    // either.
    for (const db::ErrorInfo& e : db::Engine::instance().errors())
        EXPECT_FALSE(e.source.contains(QLatin1String("DAO"))) << e.source.toStdString();
    // An error made without a source is put down to the database.
    EXPECT_EQ(db::Error(1, QStringLiteral("x")).source(), QStringLiteral("Ruvidadi.Database"));
}

TEST_F(Recordsets, TableDefinitionsCreateAndDropTables)
{
    auto ext = db::Engine::instance().createDatabase(path(QStringLiteral("export.mdb")),
                                                     QStringLiteral(";LANGID=0x0419;CP=1251;COUNTRY=0"));
    // Creating never overwrites: a second call for the same path is refused.
    EXPECT_EQ(errorOf([&] { db::Engine::instance().createDatabase(path(QStringLiteral("export.mdb")), QString()); }),
              db::err::databaseExists);
    // The definition is only a description at first; the table exists in the file once
    // appendTableDef is called.
    db::TableDef t = ext->createTableDef(QStringLiteral("scenarii"));
    t.createField(QStringLiteral("scenarioid"), db::FieldType::Long);
    t.createField(QStringLiteral("scenario"), db::FieldType::Text, 255);
    // createField returns the field it has added, so its rules can still be changed before the
    // table is made. A field refuses zero-length text unless told otherwise, as fields[1] shows
    // below.
    t.createField(QStringLiteral("msgcaption"), db::FieldType::Memo).allowZeroLength = true;
    t.createField(QStringLiteral("timescen"), db::FieldType::Date);
    t.createField(QStringLiteral("naprav"), db::FieldType::Boolean);
    t.createField(QStringLiteral("voprpic"), db::FieldType::LongBinary);
    ext->appendTableDef(t);
    EXPECT_EQ(ext->tableDefs(), QStringList({"scenarii"}));
    const auto fields = ext->fields(QStringLiteral("scenarii"));
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[1].type, db::FieldType::Text);
    EXPECT_EQ(fields[1].size, 255);
    EXPECT_FALSE(fields[1].allowZeroLength);
    EXPECT_TRUE(fields[2].allowZeroLength);
    EXPECT_EQ(fields[5].type, db::FieldType::LongBinary);
    // A plain column, no key: every column takes an empty value; a zero-length name is refused.
    auto rs = ext->openRecordset(QStringLiteral("select * from scenarii"), RecordsetType::Dynaset);
    // A row may be saved with just one field set; the other five stay empty.
    rs->addNew();
    rs->setValue(QStringLiteral("msgcaption"), db::Value(QString(QLatin1String(""))));
    rs->update();
    rs->addNew();
    rs->setValue(QStringLiteral("scenario"), db::Value(QString(QLatin1String(""))));
    // The rule is applied at update, not when the value is set. The addition is still open after
    // the error, so it has to be cancelled before the set is used further.
    EXPECT_EQ(errorOf([&] { rs->update(); }), 3315);
    rs->cancelUpdate();
    // Names of tables do not depend on letter case.
    db::TableDef same = ext->createTableDef(QStringLiteral("Scenarii"));
    same.createField(QStringLiteral("a"), db::FieldType::Long);
    // "Scenarii" differs from the existing table only in its first letter's case, so it counts as
    // the same name.
    EXPECT_EQ(errorOf([&] { ext->appendTableDef(same); }), 3010);
    // The set reads the table that is dropped next, so it is closed first.
    rs->close();
    ext->deleteTableDef(QStringLiteral("scenarii"));
    EXPECT_TRUE(ext->tableDefs().isEmpty());
    EXPECT_EQ(errorOf([&] { ext->deleteTableDef(QStringLiteral("scenarii")); }), 3265);
    // Names that need quoting keep every rule: size, zero length, Boolean storage.
    db::TableDef odd = ext->createTableDef(QStringLiteral("Таблица с 'кавычками'"));
    // Quotes of both kinds occur in these names, so a name put into a statement unescaped would
    // break it or lose a rule.
    odd.createField(QStringLiteral("Имя \"поля\""), db::FieldType::Text, 3);
    odd.createField(QStringLiteral("да'нет"), db::FieldType::Boolean);
    ext->appendTableDef(odd);
    auto o = ext->openRecordset(QStringLiteral("select * from [Таблица с 'кавычками']"), RecordsetType::Dynaset);
    o->addNew();
    // Six letters for a field of size 3: setting them is accepted and saving them is refused.
    o->setValue(0, db::Value(QStringLiteral("длинно")));
    EXPECT_EQ(errorOf([&] { o->update(); }), 3163);
    EXPECT_TRUE(db::Engine::instance().errors().front().description.contains(QStringLiteral("Имя \"поля\"")));
    // A failed update leaves the row open, so the same addition goes on with another value and no
    // second addNew.
    o->setValue(0, db::Value(QString(QLatin1String(""))));
    EXPECT_EQ(errorOf([&] { o->update(); }), 3315);
    // Three Cyrillic letters fit a size of 3 although they take six bytes in UTF-8: the size
    // counts letters.
    o->setValue(0, db::Value(QStringLiteral("абв")));
    // Any number other than zero is true in a Boolean field. After requery -5 reads back as true
    // and not as the number.
    o->setValue(1, db::Value(-5));
    o->update();
    o->requery();
    EXPECT_EQ(o->value(1), db::Value(true));
    // The set is closed before its database, and the database before the file is opened anew
    // below.
    o->close();
    // The new file is one of ours: it opens again.
    ext->close();
    EXPECT_EQ(
        errorOf([&] { db::Engine::instance().defaultWorkspace().openDatabase(path(QStringLiteral("export.mdb"))); }),
        0);
}
