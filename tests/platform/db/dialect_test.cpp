// Statement texts through the whole engine (translation, the connection's collation and
// functions, the stored forms), read back as typed values or by any SQLite client.

#include "support/dbfixture.h"

using namespace dbtest;

// Dates are written through the engine in several notations, then read twice: as the raw text in
// the file, and through the engine as typed values.
TEST_F(SystemFilesTest, DatesWrittenAsRegionalTextAreStoredInTheirFixedFormAndReadBackTyped)
{
    auto maindb = openMain();
    // The raw rows are compared as a whole below, so the table must hold only what is inserted
    // here.
    maindb->execute(QStringLiteral("delete from prava_scen"));
    maindb->execute(QStringLiteral("insert into prava_scen ( groupid, scenarioid, date1, date2) values (1 ,1, "
                                   "'12/12/97 0:00:00', '12/12/97 0:00:00' )"));
    // 23 can be no month, so 02/23/97 has to be read with the month first, and the two-digit year
    // becomes 1997.
    maindb->execute(QStringLiteral("update prava_scen set date1='02/23/97 0:00:00' ,date2='12/12/2015 0:00:00' where "
                                   "scenarioid=1 and groupid=1"));
    // With dots the day comes first: 16.09.2024 is 16 September. The bare null must stay Null and
    // not become some date.
    maindb->execute(QStringLiteral("insert into prava_scen ( groupid, scenarioid, date1, date2) values (2 ,1, "
                                   "'16.09.2024 10:05:30', null )"));
    // A time without a day is stored on the zero day, so '0:45' becomes 1899-12-30 00:45:00.
    maindb->execute(QStringLiteral("update scenarii set timescen='0:45' where scenarioid=1"));
    RawFile raw(files.main);
    // Midnight is written out as 00:00:00, so every stored date has the same length and form. Null
    // appears in these rows as "<null>".
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT date1, date2 FROM prava_scen ORDER BY groupid")),
              QList<QStringList>({{"1997-02-23 00:00:00", "2015-12-12 00:00:00"}, {"2024-09-16 10:05:30", "<null>"}}));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT timescen FROM scenarii WHERE scenarioid=1")),
              QList<QStringList>({{"1899-12-30 00:45:00"}}));

    auto rs = maindb->openRecordset(QStringLiteral("select prava_scen.date1, prava_scen.date2 from prava_scen   where "
                                                   "prava_scen.scenarioid=1 and prava_scen.groupid=2"),
                                    db::RecordsetType::Dynaset);
    // The typed date is in UTC. An expected value built in local time would be another moment
    // wherever the zone has an offset.
    EXPECT_EQ(rs->value(QStringLiteral("date1")).toDate(), QDateTime(QDate(2024, 9, 16), QTime(10, 5, 30), Qt::UTC));
    EXPECT_TRUE(rs->value(QStringLiteral("date2")).isNull());
    // A comparison with a quoted date finds the row.
    EXPECT_EQ(
        scalar(*maindb, QStringLiteral("select count(*) from prava_scen where date1='16.09.2024 10:05:30'")).toLong(),
        1);
    // A text that is no date is refused, not stored.
    EXPECT_NE(errorOf([&] { maindb->execute(QStringLiteral("update prava_scen set date2='когда-нибудь'")); }), 0);
}

// Four key rows differ only in how pravilnost is written: 1, True, -1 and 0. The first three must
// be found as True and the last as False.
TEST_F(SystemFilesTest, BooleanWrittenAsOneMatchesTrue)
{
    auto maindb = openMain();
    // The smallest ids are taken so that the rows name a question and an answer that exist; the
    // answer need not belong to the question.
    const qint32 q = scalar(*maindb, QStringLiteral("select min(voprosid) from voprosi")).toLong();
    const qint32 a = scalar(*maindb, QStringLiteral("select min(alotvetid) from alotveti")).toLong();
    // The question loses its own key rows first, or they would add to the counts below.
    maindb->execute(QStringLiteral("delete from vopr_alotveti where vopr_alotveti.voprosid=%1").arg(q));
    maindb->execute(QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, "
                                   "pornomer) values(%1 , %2 ,1 , 1 , 1 ,0)")
                        .arg(q)
                        .arg(a));
    maindb->execute(QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, "
                                   "pornomer) values(%1 , %2 ,1 , 1 , True ,0)")
                        .arg(q)
                        .arg(a));
    // SQLite's own True is 1, so a -1 kept and compared as a plain number would not match it.
    maindb->execute(QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, "
                                   "pornomer) values(%1 , %2 ,1 , 1 , -1 ,0)")
                        .arg(q)
                        .arg(a));
    maindb->execute(QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, "
                                   "pornomer) values(%1 , %2 ,1 , 1 , 0 ,0)")
                        .arg(q)
                        .arg(a));
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti where vopr_alotveti.voprosid=%1 and "
                                             "vopr_alotveti.pravilnost=True")
                                  .arg(q))
                  .toLong(),
              3);
    // Three and one make up all four rows, so none is left out of both comparisons.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from vopr_alotveti where vopr_alotveti.voprosid=%1 and "
                                             "vopr_alotveti.pravilnost=False")
                                  .arg(q))
                  .toLong(),
              1);
}

// Sorting, comparing and quoting are checked in turn. The group is looked up as 'ивт-11' in small
// letters; SQLite's built-in NOCASE folds only ASCII letters, so Cyrillic needs the connection's
// own collation.
TEST_F(SystemFilesTest, TextComparesAndSortsInRussianOrderIgnoringCase)
{
    auto maindb = openMain();
    // Ёлкин comes after Борисова and Васильев and before everything from Ж on.
    auto rs = maindb->openRecordset(QStringLiteral("select polsovateli.family from polsovateli order by "
                                                   "polsovateli.family"),
                                    db::RecordsetType::Snapshot);
    QStringList names;
    while (!rs->eof()) {
        names << rs->value(0).toText();
        rs->moveNext();
    }
    // By character code Ё (U+0401) stands before А (U+0410), so a plain binary sort would put
    // Ёлкин first.
    EXPECT_EQ(names, QStringList({"Алексеев", "Борисова", "Васильев", "Ёлкин"}));
    EXPECT_EQ(
        scalar(*maindb, QStringLiteral("select groupi.groupid from groupi  where groupi.groupname='ивт-11'")).toLong(),
        1);
    // Text with the characters a statement quotes: apostrophes doubled, line breaks kept.
    maindb->execute(QStringLiteral("update disciplini set disciplina='Д''Артаньян\r\n\"&#*%' where "
                                   "disciplini.disciplinaid=2"));
    // The doubled apostrophe comes back as one. The characters that mean something elsewhere in a
    // statement (&, #, *, %) and the line break must come back untouched from inside the literal.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select disciplina from disciplini where disciplinaid=2")).toText(),
              QStringLiteral("Д'Артаньян\r\n\"&#*%"));
}

TEST_F(SystemFilesTest, IdentityGivesTheIdOfTheRowJustAdded)
{
    auto maindb = openMain();
    maindb->execute(QStringLiteral("insert into groupi(groupname) values ('Новая')"));
    // The identity is asked for on the connection that made the insert, before anything else is
    // added through it. The lookup by name then confirms the id independently.
    const qint32 id = scalar(*maindb, QStringLiteral("select @@identity")).toLong();
    EXPECT_EQ(id, scalar(*maindb, QStringLiteral("select groupid from groupi where groupname='Новая'")).toLong());
    // Through a table-type record set named by the table alone as well.
    auto t = maindb->openRecordset(QStringLiteral("groupi"), db::RecordsetType::Table);
    // The added row is expected to be the last one of the table-type set, so its groupid must
    // equal the identity.
    t->moveLast();
    EXPECT_EQ(t->value(QStringLiteral("groupid")).toLong(), id);
    EXPECT_TRUE(t->updatable());
}

namespace
{

// One record set text and whether it can be written through. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct DynasetCase {
    const char* name;
    // Anything other than "main" opens the pictures database.
    const char* file; // "main" or "pictures"
    const char* sql;
    // True does more than set the expected flag: it also has the test add a row through the set
    // and edit it.
    bool updatable;
};

class DynasetTexts : public SystemFilesTest, public ::testing::WithParamInterface<DynasetCase>
{
};

} // namespace

// The record sets that the windows edit and add through, with their texts as the windows write
// them, and some that they only read.
TEST_P(DynasetTexts, AreUpdatableWhereTheWindowsWriteThroughThem)
{
    // The flag is checked first. Where writing is expected, a row is then added, found again as
    // the last one and edited.
    const DynasetCase& c = GetParam();
    auto d = QString::fromLatin1(c.file) == QLatin1String("main") ? openMain() : openPictures();
    auto rs = d->openRecordset(QString::fromUtf8(c.sql), db::RecordsetType::Dynaset, db::option::seeChanges);
    EXPECT_EQ(rs->updatable(), c.updatable);
    // Sets that are only read end here: for a total, a join or a distinct list, a shown row is not
    // one row of one table.
    if (!c.updatable)
        return;
    // Adding a row with what the query shows, and finding it at the end.
    rs->addNew();
    // Only columns still Null in the new row are filled, so a value the set has already supplied
    // is kept.
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const QString n = rs->fieldName(i);
        if (!rs->value(i).isNull())
            continue; // the autonumber, given as soon as it is asked for
        switch (rs->fieldType(i)) {
        case db::FieldType::Long:
            // These ids get 1, so in a set such as answersAll the new row also fits the condition
            // voprosid=1. Other whole numbers that are Null get 7.
            if (n == QLatin1String("scenarioid") || n == QLatin1String("voprosid") || n == QLatin1String("alotvetid") ||
                n == QLatin1String("disciplinaid") || n == QLatin1String("groupid"))
                rs->setValue(i, db::Value(1));
            else
                rs->setValue(i, db::Value(7));
            break;
        case db::FieldType::Text:
            // The column's number goes into the text, so two text columns of one row get different
            // values.
            rs->setValue(i, db::Value(QStringLiteral("новое %1").arg(i)));
            break;
        case db::FieldType::Memo:
            rs->setValue(i, db::Value(QStringLiteral("текст")));
            break;
        case db::FieldType::Boolean:
            rs->setValue(i, db::Value(true));
            break;
        case db::FieldType::Date:
            rs->setValue(i, db::Value::date(QDate(2024, 10, 1)));
            break;
        case db::FieldType::LongBinary:
            rs->setValue(i, db::Value(QByteArray("\x89PNG", 4)));
            // The length is given, so exactly four bytes are stored. The escape ends at P, which
            // is no hexadecimal digit.
            break;
        // A Null column of another type stays Null and fails the check after the update, so a set
        // with a new type needs its own case here.
        default:
            break;
        }
    }
    rs->update();
    // The new row must be last whatever the set's condition or order says. In groupAdd its name is
    // "новое 1", which does not match 'Нет такой', yet the set must still reach it.
    rs->moveLast();
    // Each column was filled or already had a value, so a Null now means that a value was lost on
    // the way to the file or back.
    for (int i = 0; i < rs->fieldCount(); ++i)
        EXPECT_FALSE(rs->value(i).isNull()) << rs->fieldName(i).toStdString();
    // An edit that changes nothing must also go through on a row just added.
    rs->edit();
    rs->update();
}

// The texts keep the windows' own spacing and column order, since the engine has to take them as
// they are. The two question sets select the same columns in different orders. The last three
// cases are the ones only read: a total, a join and a distinct list.
INSTANTIATE_TEST_SUITE_P(
    Program, DynasetTexts,
    ::testing::Values(
        DynasetCase{"questionSet", "main",
                    "select  voprosi.voprosid, voprosi.heightvopr, voprosi.timevopr, voprosi.pometka, "
                    "voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, voprosi.scenarioid, voprosi.tipvopros, "
                    "voprosi.linkvopros from voprosi where voprosi.scenarioid=1 order by voprosi.numvopr",
                    true},
        DynasetCase{"questionSetReopened", "main",
                    "select  voprosi.voprosid, voprosi.tipvopros, voprosi.linkvopros, voprosi.heightvopr, "
                    "voprosi.timevopr, voprosi.pometka, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, "
                    "voprosi.scenarioid from voprosi  where voprosi.scenarioid=1 order by voprosi.numvopr",
                    true},
        DynasetCase{"ratingCaptions", "main",
                    "select scenarii.msgcaption, scenarii.msgzagolovok1, scenarii.msgzagolovok2, "
                    "scenarii.msgzagolovok3, scenarii.msgzagolovok4, scenarii.msgzagolovok5, scenarii.msgraiting1, "
                    "scenarii.msgraiting2, scenarii.msgraiting3, scenarii.msgraiting4, scenarii.msgraiting5 from "
                    "scenarii where scenarii.scenarioid=1",
                    true},
        DynasetCase{"answersDataControl", "main",
                    "select alotvetid, voprosid, alotvet, alnum from alotveti where alotveti.voprosid=1", true},
        DynasetCase{"answersAll", "main", "select * from alotveti where alotveti.voprosid=1", true},
        DynasetCase{"rightHandItems", "main", "select * from sootveti ", true},
        DynasetCase{"keyRowsCopy", "main", "select vopr_alotveti.* from vopr_alotveti where vopr_alotveti.voprosid=1",
                    true},
        DynasetCase{"groupAdd", "main",
                    "select groupi.groupid, groupi.groupname from groupi  where groupi.groupname='Нет такой'", true},
        DynasetCase{"usersAdd", "main", "select * from polsovateli", true},
        DynasetCase{"accessWindow", "main",
                    "select prava_scen.date1, prava_scen.date2 from prava_scen   where prava_scen.scenarioid=1 and "
                    "prava_scen.groupid=1",
                    true},
        DynasetCase{"importTest", "main", "select scenarii.* from scenarii", true},
        DynasetCase{"pictureEdit", "pictures",
                    "select voprpici.voprosid, voprpici.voprpic from voprpici where voprpici.voprosid=3", true},
        DynasetCase{"pictureAdd", "pictures", "select voprosid, voprpic from voprpici where voprpici.voprosid=3", true},
        DynasetCase{"placeholder", "main", "select min (sootvetid) as soot from  sootveti  ", false},
        DynasetCase{"keyJoin", "main",
                    "select vopr_alotveti.pravilnost, alotveti.alotvet, alotveti.alnum, vopr_alotveti.pornomer from "
                    "vopr_alotveti, alotveti where alotveti.alotvetid=vopr_alotveti.alotvetid and "
                    "vopr_alotveti.voprosid=2 order by alotveti.alnum",
                    false},
        DynasetCase{"distinctGroups", "main",
                    "select distinct groupi.groupid, groupi.groupname from groupi  , polsovateli  , oprosi    where "
                    "oprosi.scenarioid=1 and oprosi.polsovatelid=polsovateli.polsovatelid and "
                    "polsovateli.groupid=groupi.groupid order by groupi.groupname",
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each text fails in its own way: broken syntax, an unknown table, an unknown column, two
// statements in one text, and a drop that does not say what it drops.
TEST_F(SystemFilesTest, AStatementTheEngineCannotTakeIsAnError)
{
    auto maindb = openMain();
    for (const char* sql : {"select from where", "delete * from nosuch", "update groupi set nosuch=1",
                            "select groupname from groupi; delete from groupi", "drop groupi"})
        EXPECT_NE(errorOf([&] { maindb->openRecordset(QString::fromUtf8(sql)); }), 0) << sql;
    // In the text with two statements the first is valid by itself. Both groups must still be
    // there, which shows that the delete after the semicolon did not run.
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from groupi")).toLong(), 2);
    // The failures above leave entries in the engine's error list, so front() has one to read. An
    // empty description equals QString() and fails as well.
    EXPECT_NE(db::Engine::instance().errors().front().description, QString());
}
