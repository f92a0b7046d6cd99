// The tables of the three databases as the testing stations know them, read back with plain
// SQLite, and the rules the files keep whoever writes into them.

#include "support/dbfixture.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

using namespace dbtest;

namespace
{

// One expected table. The whole columns text is compared as a single string, so a renamed, added,
// dropped or reordered column, a changed type, or different spacing in the text fails the case.
struct TableCase {
    const char* file; // "main", "answers", "pictures"
    const char* table;
    const char* columns; // "name TYPE, ..." in order
};

// The table name also becomes the name of the generated test, so each table may stand here once
// and its name may hold only letters, digits and underscores.
const TableCase tableCases[] = {
    {"main", "disciplini", "disciplinaid INTEGER, disciplina VARCHAR(255)"},
    {"main", "scenarii",
     "scenarioid INTEGER, scenario VARCHAR(255), scencomment TEXT, porvoprosov INTEGER, timescen DATETIME, "
     "criteria3 INTEGER, criteria4 INTEGER, criteria5 INTEGER, criteriazachet INTEGER, datesozd DATETIME, "
     "naprav BOOLEAN, indik BOOLEAN, tipcon INTEGER, numvop INTEGER, numproc INTEGER, tipnum INTEGER, "
     "limscen BOOLEAN, limvopr BOOLEAN, msgcaption TEXT, msgzagolovok1 VARCHAR(255), msgzagolovok2 VARCHAR(255), "
     "msgzagolovok3 VARCHAR(255), msgzagolovok4 VARCHAR(255), msgzagolovok5 VARCHAR(255), msgraiting1 TEXT, "
     "msgraiting2 TEXT, msgraiting3 TEXT, msgraiting4 TEXT, msgraiting5 TEXT, disciplinaid INTEGER, "
     "scenauthor VARCHAR(255), prevent2 BOOLEAN"},
    {"main", "voprosi",
     "voprosid INTEGER, vopros TEXT, tipotvet INTEGER, heightvopr INTEGER, timevopr DATETIME, numvopr INTEGER, "
     "pometka BOOLEAN, scenarioid INTEGER, tipvopros INTEGER, linkvopros VARCHAR(255)"},
    {"main", "alotveti", "alotvetid INTEGER, alotvet VARCHAR(255), voprosid INTEGER, alnum INTEGER"},
    {"main", "sootveti", "sootvetid INTEGER, sootvet VARCHAR(255), voprosid INTEGER, sonum INTEGER"},
    {"main", "vopr_alotveti",
     "vopr_alotvetid INTEGER, voprosid INTEGER, alotvetid INTEGER, sootvetid INTEGER, blok INTEGER, "
     "pravilnost BOOLEAN, pornomer INTEGER"},
    {"main", "polsovateli",
     "polsovatelid INTEGER, groupid INTEGER, family VARCHAR(255), name VARCHAR(255), otche VARCHAR(255), "
     "parol VARCHAR(255)"},
    {"main", "groupi", "groupid INTEGER, groupname VARCHAR(255)"},
    {"main", "prava_scen", "groupid INTEGER, scenarioid INTEGER, date1 DATETIME, date2 DATETIME"},
    {"main", "oprosi",
     "oprosid INTEGER, polsovatelid INTEGER, scenarioid INTEGER, datebegin DATETIME, timebegin DATETIME, "
     "timeend DATETIME, nvopr INTEGER, npravil INTEGER, procent DOUBLE, ocenka INTEGER, zachet VARCHAR(255), "
     "scentipcon INTEGER, prerivan INTEGER, ncomputer VARCHAR(255)"},
    {"main", "prertext", "prerivan INTEGER, text VARCHAR(255)"},
    {"answers", "otveti",
     "oprosid INTEGER, voprosid INTEGER, al1 INTEGER, al2 INTEGER, al3 INTEGER, al4 INTEGER, al5 INTEGER, "
     "al6 INTEGER, al7 INTEGER, al8 INTEGER, al9 INTEGER, textotvet VARCHAR(255), itog INTEGER"},
    {"pictures", "voprpici", "voprosid INTEGER, voprpic BLOB"},
};

class Tables : public EmptyFilesTest, public ::testing::WithParamInterface<TableCase>
{
};

} // namespace

TEST_P(Tables, HaveTheColumnsInOrderWithTheirTypes)
{
    const TableCase& c = GetParam();
    // Whatever is neither "main" nor "answers" falls through to the pictures file, so a misspelt
    // file name shows up as missing columns there, not as a bad case.
    const QString file = QString::fromLatin1(c.file) == QLatin1String("main")      ? files.main
                         : QString::fromLatin1(c.file) == QLatin1String("answers") ? files.answers
                                                                                   : files.pictures;
    RawFile raw(file);
    QStringList got;
    for (const QStringList& r :
         raw.rows(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(QString::fromLatin1(c.table))))
        got << r[0] + QLatin1Char(' ') + r[1];
    EXPECT_EQ(got.join(QStringLiteral(", ")).toStdString(), std::string(c.columns));
}

INSTANTIATE_TEST_SUITE_P(SystemFiles, Tables, ::testing::ValuesIn(tableCases),
                         [](const auto& info) { return std::string(info.param.table); });

TEST_F(EmptyFilesTest, TableDefsListEachFilesTablesInCreationOrder)
{
    // The lists are compared whole and in order, so a helper table or one of SQLite's own tables
    // turning up in tableDefs fails as surely as a missing one.
    EXPECT_EQ(openMain()->tableDefs(),
              QStringList({"disciplini", "scenarii", "voprosi", "alotveti", "sootveti", "vopr_alotveti", "polsovateli",
                           "groupi", "prava_scen", "oprosi", "prertext"}));
    EXPECT_EQ(openAnswers()->tableDefs(), QStringList({"otveti"}));
    EXPECT_EQ(openPictures()->tableDefs(), QStringList({"voprpici"}));
}

TEST_F(EmptyFilesTest, CreatesNoSidecarFilesAndNoPasswordInClear)
{
    // The directory is compared as a whole, so a -wal, -shm or -journal file left behind by the
    // creation would show up as an extra entry.
    const QStringList entries = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(entries, QStringList({"OTVETI.MDB", "VOPRPICI.MDB", "ZEDO32.MDB", "ZELMAR32.MDW"}));
    for (const QString& f : entries) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The search runs over the raw bytes of each file rather than through SQL, so it also
        // finds the password in places no query would return.
        EXPECT_FALSE(bytes.contains(password.toUtf8())) << f.toStdString();
    }
    RawFile wg(files.workgroup);
    const auto accounts = wg.rows(QStringLiteral("SELECT name, hash FROM accounts"));
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0][0], core::ownerAccount);
    // An encoded Argon2 hash starts with its variant, so the prefix shows that the column holds
    // such a hash and not the password or some other digest.
    EXPECT_TRUE(accounts[0][1].startsWith(QLatin1String("$argon2id$"))) << accounts[0][1].toStdString();
}

TEST_F(EmptyFilesTest, RefusesToCreateOverAnExistingSet)
{
    // The fixture has already made a full set in this directory, so a second creation with the
    // same password must still be refused.
    EXPECT_EQ(errorOf([&] { core::createSystemFiles(dir.path(), password); }), db::err::databaseExists);
    // A sidecar of a database is an existing database as well.
    QTemporaryDir other;
    // An empty file is enough: the refusal depends on the name being there, not on its contents,
    // and OTVETI.MDB itself does not exist in this directory.
    QFile wal(other.filePath(QStringLiteral("OTVETI.MDB-wal")));
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.close();
    EXPECT_EQ(errorOf([&] { core::createSystemFiles(other.path(), password); }), db::err::databaseExists);
    // The clash is with the answers file, yet no main database may be left behind either: a
    // refused creation must not leave half a set.
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("ZEDO32.MDB"))));
}

// Within the main database deleting a row deletes what depends on it; nothing in the other files.
TEST_F(SystemFilesTest, DeletingADisciplineRemovesItsTestsQuestionsKeysAndAttempts)
{
    RawFile raw(files.main, false);
    // SQLite keeps this setting per connection. The delete below runs on the connection of maindb,
    // so the cascade checked here is the one that connection enforces; raw only counts.
    raw.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Counts through a second connection, so it sees what maindb has committed. The table name is
    // put into the text because SQL cannot bind a name as a parameter.
    const auto count = [&](const char* table) {
        return raw.rows(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)))[0][0].toInt();
    };
    // The sample data must hold rows beforehand, or the zero counts after the delete would prove
    // nothing.
    ASSERT_GT(count("voprosi"), 0);
    ASSERT_GT(count("oprosi"), 0);
    const int otvetiBefore = RawFile(files.answers).rows(QStringLiteral("SELECT count(*) FROM otveti"))[0][0].toInt();
    ASSERT_GT(otvetiBefore, 0);

    auto maindb = openMain();
    const qint32 disc =
        scalar(*maindb, QStringLiteral("select disciplinaid from disciplini where disciplina='Информатика'")).toLong();
    // One delete has to travel down several levels: from the discipline to its tests by
    // disciplinaid, from these to questions and attempts by scenarioid, and from the questions to
    // answers and key rows by voprosid.
    maindb->execute(QStringLiteral("delete from disciplini where disciplini.disciplinaid=%1").arg(disc));
    EXPECT_EQ(count("scenarii"), 0);
    for (const char* t : {"voprosi", "alotveti", "sootveti", "vopr_alotveti", "oprosi"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(count("disciplini"), 1); // the other discipline
    EXPECT_GT(count("groupi"), 0);     // not related to tests
    EXPECT_GT(count("polsovateli"), 0);
    EXPECT_GT(count("prava_scen"), 0);
    // SQLite foreign keys cannot reach into another database file, so the answers of the deleted
    // attempts stay, carrying an oprosid that no longer names a row.
    EXPECT_EQ(RawFile(files.answers).rows(QStringLiteral("SELECT count(*) FROM otveti"))[0][0].toInt(), otvetiBefore);
}

TEST_F(SystemFilesTest, DeletingAnAnswerRemovesItsKeyRowsButARightHandItemNone)
{
    auto maindb = openMain();
    // Key rows of every type carry a placeholder sootvetid: the matching question's first item.
    const qint32 placeholder = scalar(*maindb, QStringLiteral("select min(sootvetid) as soot from sootveti")).toLong();
    const qint32 keyRowsOnIt =
        scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti where sootvetid=%1").arg(placeholder))
            .toLong();
    // Several key rows must share the placeholder, so that a cascade from sootveti would visibly
    // wipe out keys when this single item is deleted.
    ASSERT_GT(keyRowsOnIt, 2);
    maindb->execute(QStringLiteral("delete from sootveti where sootvetid=%1").arg(placeholder));
    // The count must be the same as before: the key rows keep the number of the deleted item. A
    // cascading foreign key on sootvetid would destroy the keys of questions that use it only as a
    // placeholder.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti where sootvetid=%1").arg(placeholder))
                  .toLong(),
              keyRowsOnIt);
    // A key row may also be written with a sootvetid that names no row at all.
    const qint32 q = scalar(*maindb, QStringLiteral("select min(voprosid) from voprosi")).toLong();
    const qint32 a =
        scalar(*maindb, QStringLiteral("select min(alotvetid) from alotveti where voprosid=%1").arg(q)).toLong();
    // errorOf gives 0 when the statement goes through. The question and the answer named here are
    // real ones and only sootvetid 999999 is not, so the insert succeeds only while that column is
    // not checked against sootveti.
    EXPECT_EQ(errorOf([&] {
                  maindb->execute(QStringLiteral("insert into vopr_alotveti(voprosid, alotvetid, sootvetid, blok, "
                                                 "pravilnost) values(%1, %2, 999999, 1, 0)")
                                      .arg(q)
                                      .arg(a));
              }),
              0);

    // Counted after the insert above, so the row with the unknown sootvetid is included and must
    // disappear with the answer like the others.
    const qint32 keysOfAnswer =
        scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti where alotvetid=%1").arg(a)).toLong();
    ASSERT_GT(keysOfAnswer, 0);
    maindb->execute(QStringLiteral("delete from alotveti where alotvetid=%1").arg(a));
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti where alotvetid=%1").arg(a)).toLong(),
              0);
}

TEST_F(SystemFilesTest, DeletingAGroupOrAUserDeletesOnlyItsOwnRow)
{
    auto maindb = openMain();
    const qint32 g = scalar(*maindb, QStringLiteral("select groupid from groupi where groupname='ИВТ-11'")).toLong();
    const qint32 users =
        scalar(*maindb, QStringLiteral("select count(*) from polsovateli where groupid=%1").arg(g)).toLong();
    ASSERT_GT(users, 0);
    maindb->execute(QStringLiteral("delete  from groupi where groupi.groupid=%1").arg(g));
    // The users stay and keep the groupid of the deleted group, so code that joins users to groups
    // must expect numbers without a group. The same goes for the access rows checked next.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from polsovateli where groupid=%1").arg(g)).toLong(),
              users);
    EXPECT_GT(scalar(*maindb, QStringLiteral("select count(*) from prava_scen where groupid=%1").arg(g)).toLong(), 0);
}

// An error of 0 means that the text is accepted; any other value is the number that both ways of
// writing must report.
struct LimitCase {
    const char* name;
    int length;
    int error;
};

class TextLimit : public EmptyFilesTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(TextLimit, TextColumnsTakeAtMost255CharactersByStatementAndByRecordset)
{
    const LimitCase& c = GetParam();
    auto maindb = openMain();
    // Cyrillic letters are two bytes each: the limit counts characters.
    const QString text(c.length, QChar(0x0416));
    // With 255 letters the text takes 510 bytes in UTF-8 and must still be accepted; with 256
    // letters it is refused. A limit measured in bytes would fail the first of these.
    EXPECT_EQ(
        errorOf([&] { maindb->execute(QStringLiteral("insert into disciplini(disciplina) values ('%1')").arg(text)); }),
        c.error);
    auto rs = maindb->openRecordset(QStringLiteral("select * from groupi"), db::RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue(QStringLiteral("groupname"), db::Value(text));
    // The record set reports an overlong text at update(), not at setValue(): an error thrown by
    // the line above would escape and fail the test.
    EXPECT_EQ(errorOf([&] { rs->update(); }), c.error);
    // The list of errors is looked at only after a failure, since front() needs at least one
    // entry.
    if (c.error) {
        EXPECT_EQ(db::Engine::instance().errors().front().number, 3163);
    }
    // Memo columns have no such limit.
    EXPECT_EQ(errorOf([&] {
                  // Both %1 marks are replaced, so the comment is twice the tested text: 512
                  // letters in the "over" case, well past the limit that the same text has just
                  // broken in a VARCHAR column.
                  maindb->execute(
                      QStringLiteral("insert into scenarii(scenario, scencomment) values ('t', '%1%1')").arg(text));
              }),
              0);
}

// The lengths sit on both sides of the boundary, and the empty text shows that a length of zero is
// no error.
INSTANTIATE_TEST_SUITE_P(SystemFiles, TextLimit,
                         ::testing::Values(LimitCase{"empty", 0, 0}, LimitCase{"exactly255", 255, 0},
                                           LimitCase{"over", 256, 3163}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmptyFilesTest, ZeroLengthTextStaysDistinctFromNull)
{
    auto maindb = openMain();
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('')"));
    maindb->execute(QStringLiteral("insert into groupi(groupname) values (null)"));
    // The ids grow in order of insertion in a fresh file, so sorting by groupid puts the empty
    // name first and the null second.
    auto rs = maindb->openRecordset(QStringLiteral("select groupname from groupi order by groupid"),
                                    db::RecordsetType::Snapshot);
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value(0).type(), db::DataType::Text);
    EXPECT_TRUE(rs->value(0).toText().isEmpty());
    rs->moveNext();
    EXPECT_TRUE(rs->value(0).isNull());
    // A condition in SQL must make the same distinction: only the null row counts, not the empty
    // one.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from groupi where groupname is null")).toLong(), 1);
}

TEST_F(EmptyFilesTest, BooleansAreStoredAsZeroOrOneWhateverIsWritten)
{
    auto maindb = openMain();
    // The tables are empty, so each first row gets the id 1. The inserts that follow rely on this
    // when they write 1 as disciplinaid, scenarioid, voprosid and alotvetid.
    maindb->execute(QStringLiteral("insert into disciplini(disciplina) values ('d')"));
    maindb->execute(QStringLiteral("insert into scenarii(scenario, disciplinaid) values ('s', 1)"));
    maindb->execute(QStringLiteral("insert into voprosi(vopros, scenarioid) values ('q', 1)"));
    maindb->execute(QStringLiteral("insert into alotveti(alotvet, voprosid, alnum) values ('a', 1, 1)"));
    // As a statement writes it, as another program might, and through a record set.
    for (const char* v : {"1", "-1", "2", "0.5", "0", "null"})
        maindb->execute(QStringLiteral("insert into vopr_alotveti(voprosid, alotvetid, sootvetid, pravilnost) "
                                       "values (1, 1, 1, %1)")
                            .arg(QString::fromLatin1(v)));
    {
        // This row bypasses the database layer, so turning -7 into 1 must be the work of the file
        // itself. The block closes the raw connection before the record set is opened.
        RawFile raw(files.main, false);
        raw.exec(
            QStringLiteral("INSERT INTO vopr_alotveti(voprosid, alotvetid, sootvetid, pravilnost) VALUES (1,1,1,-7)"));
    }
    auto rs = maindb->openRecordset(QStringLiteral("select * from vopr_alotveti"), db::RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue(QStringLiteral("voprosid"), db::Value(1));
    rs->setValue(QStringLiteral("alotvetid"), db::Value(1));
    rs->setValue(QStringLiteral("pravilnost"), db::Value(-1));
    rs->update();
    // The edited row is expected to be one that already holds 1, so the edit checks writing a
    // Boolean value without changing the tally below.
    rs->moveFirst();
    rs->edit();
    rs->setValue(QStringLiteral("pravilnost"), db::Value(true));
    rs->update();

    RawFile raw(files.main);
    QStringList stored;
    // quote() gives the stored value as an SQL literal: a real would read 1.0, a text would have
    // quotation marks and a null reads NULL, so only true integers match the expected list.
    for (const QStringList& r : raw.rows(QStringLiteral("SELECT quote(pravilnost) FROM vopr_alotveti ORDER BY 1")))
        stored << r[0];
    // SQLite puts the null first, whereas a sort of strings puts "NULL" after the digits, as the
    // expected list has it.
    stored.sort();
    // Eight rows in all: 1, -1, 2 and 0.5 from the loop, -7 from plain SQLite and -1 from the
    // record set make six ones, and 0 and null stay as they are. The 0.5 must become 1 and not be
    // cut down to 0.
    EXPECT_EQ(stored, QStringList({"0", "1", "1", "1", "1", "1", "1", "NULL"}));
    // Text is no Boolean.
    EXPECT_NE(errorOf([&] {
                  maindb->execute(QStringLiteral("insert into vopr_alotveti(voprosid, alotvetid, pravilnost) values "
                                                 "(1, 1, 'да')"));
              }),
              0);
    // Comparing with 1 finds all six rows only because any nonzero input was stored as 1; a stored
    // -1 would be missed here.
    auto snap = maindb->openRecordset(QStringLiteral("select pravilnost from vopr_alotveti where pravilnost=1"),
                                      db::RecordsetType::Snapshot);
    EXPECT_EQ(snap->recordCount(), 6);
    EXPECT_EQ(snap->value(0).type(), db::DataType::Boolean);
    EXPECT_TRUE(snap->value(0).toBool());
}

TEST_F(EmptyFilesTest, DateColumnsKeepTheirTextFormForEveryClient)
{
    auto maindb = openMain();
    auto rs = maindb->openRecordset(QStringLiteral("select * from prava_scen"), db::RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue(QStringLiteral("groupid"), db::Value(1));
    // The three kinds of input are a bare date, a text with the day first, and further down a bare
    // time. All must end up in the one form "yyyy-MM-dd hh:mm:ss", whose text order is also its
    // order in time.
    rs->setValue(QStringLiteral("date1"), db::Value::date(QDate(1997, 2, 23)));
    rs->setValue(QStringLiteral("date2"), db::Value(QStringLiteral("12.12.2015 10:30:05")));
    rs->update();
    rs->addNew();
    // A time without a date is kept on the zero day, so 00:01 is stored as "1899-12-30 00:01:00".
    rs->setValue(QStringLiteral("date1"), db::Value::date(db::Value::zeroDay(), QTime(0, 1)));
    rs->setValue(QStringLiteral("date2"), db::Value());
    rs->update();
    RawFile raw(files.main);
    const auto r = raw.rows(QStringLiteral("SELECT date1, date2 FROM prava_scen ORDER BY rowid"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], QStringList({"1997-02-23 00:00:00", "2015-12-12 10:30:05"}));
    EXPECT_EQ(r[1], QStringList({"1899-12-30 00:01:00", "<null>"}));
    // Text that is no date is refused, by statement and by record set.
    EXPECT_EQ(errorOf([&] { maindb->execute(QStringLiteral("update prava_scen set date1='вчера'")); }), 3421);
    rs->moveFirst();
    rs->edit();
    // Unlike an overlong text, a bad date is refused already at setValue(). The edit is never
    // finished with update(), so the first row keeps its date, as the snapshot below confirms.
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("date1"), db::Value(QStringLiteral("вчера"))); }), 3421);

    auto snap =
        maindb->openRecordset(QStringLiteral("select date1, date2 from prava_scen"), db::RecordsetType::Snapshot);
    EXPECT_EQ(snap->value(0).type(), db::DataType::Date);
    // The values are read back as UTC, so the stored clock time comes back unchanged in any time
    // zone of the machine running the test.
    EXPECT_EQ(snap->value(0).toDate(), QDateTime(QDate(1997, 2, 23), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(snap->value(1).toDate(), QDateTime(QDate(2015, 12, 12), QTime(10, 30, 5), Qt::UTC));
    EXPECT_EQ(snap->fieldType(0), db::FieldType::Date);
    snap->moveNext();
    EXPECT_EQ(snap->value(0).toDate().time(), QTime(0, 1));
    EXPECT_EQ(snap->value(0).toDate().date(), db::Value::zeroDay());
    EXPECT_TRUE(snap->value(1).isNull());
}

TEST_F(EmptyFilesTest, GroupNamesAreUnique)
{
    auto maindb = openMain();
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('А-1')"));
    // The second insert repeats the same name and must be refused as a duplicate, with 3022, and
    // not stored beside the first.
    EXPECT_EQ(errorOf([&] { maindb->execute(QStringLiteral("insert into groupi(groupname) values ('А-1')")); }), 3022);
}

TEST_F(EmptyFilesTest, AnExaminingRowNeedsItsTestAndAFamilyName)
{
    auto maindb = openMain();
    // The file holds no tests yet, so 77 names no row in scenarii and the attempt is refused for
    // lack of its parent.
    EXPECT_EQ(errorOf([&] { maindb->execute(QStringLiteral("insert into oprosi(scenarioid) values (77)")); }), 3201);
    // The family name is left out and would be null. Group 1 does not exist in the fresh file
    // either, yet the error expected is the one for the missing name.
    EXPECT_EQ(errorOf([&] { maindb->execute(QStringLiteral("insert into polsovateli(groupid) values (1)")); }), 3314);
}

// The stations write attempts and answers with plain SQLite: no index there may name a
// collation or a function that only this program registers.
TEST_F(EmptyFilesTest, IndexesOnTheStationsTablesArePlainColumns)
{
    for (const QString& file : {files.main, files.answers}) {
        RawFile raw(file);
        const auto names = raw.rows(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('oprosi', 'otveti')"));
        // The query asks for both tables in both files, though each file holds just one of them.
        // Without this check a file with no matching index would pass, as the loop would have
        // nothing to look at.
        EXPECT_FALSE(names.isEmpty()) << file.toStdString();
        for (const QStringList& n : names)
            // A key column of an expression has no column number; a column has its collation.
            for (const QStringList& k :
                 raw.rows(QStringLiteral("SELECT cid, coll FROM pragma_index_xinfo('%1') WHERE key = 1").arg(n[0])))
                EXPECT_TRUE(k[0].toInt() >= 0 && k[1] == QLatin1String("BINARY"))
                    << n[0].toStdString() << ": " << k.join(u' ').toStdString();
    }
}

namespace
{

struct JoinKeyCase {
    const char* by;    // what the attempts are picked by
    const char* other; // the join keys the search reads with it
};

// Each case needs an index that begins with the first column and also holds all those in the
// second; dropping a column from such an index, or moving its first one, breaks the case.
const JoinKeyCase joinKeyCases[] = {
    {"scenarioid", "polsovatelid, prerivan"},
    {"polsovatelid", "scenarioid, prerivan"},
    {"prerivan", "scenarioid, polsovatelid"},
    {"datebegin", "scenarioid, polsovatelid, prerivan"},
    {"timebegin", "scenarioid, polsovatelid, prerivan"},
};

class AttemptJoinKeys : public EmptyFilesTest, public ::testing::WithParamInterface<JoinKeyCase>
{
};

} // namespace

// Picked by their test, examinee, status, day or start time, the attempts' join keys come from
// the index alone, so the search count never reads the attempts' rows for them.
TEST_P(AttemptJoinKeys, AreReadFromOneIndex)
{
    const JoinKeyCase& c = GetParam();
    RawFile raw(files.main);
    // The first case asks for the plan of "SELECT polsovatelid, prerivan FROM oprosi WHERE
    // scenarioid = '7'". The statement is only planned, not run, so the empty table does not
    // matter.
    const auto plan = raw.rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT %1 FROM oprosi WHERE %2 = '7'")
                                   .arg(QString::fromLatin1(c.other), QString::fromLatin1(c.by)));
    // A single row means a single step. The last column of a plan row is its description, which is
    // why back() is used.
    ASSERT_EQ(plan.size(), 1);
    const QString detail = plan[0].back();
    // COVERING INDEX says that the table itself is not read. The "(scenarioid=?)" part, checked
    // next, says that the index is searched by that column; a scan through a whole covering index
    // would pass the first check but not the second.
    EXPECT_TRUE(detail.contains(QLatin1String("COVERING INDEX"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("(%1=?)").arg(QString::fromLatin1(c.by)))) << detail.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SystemFiles, AttemptJoinKeys, ::testing::ValuesIn(joinKeyCases),
                         [](const auto& info) { return std::string(info.param.by); });
