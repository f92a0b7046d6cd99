// Groups and examinees as the users window stores them: names as typed, uniqueness as the engine
// compares text, trimmed user values with empty texts (not Null), groups with members kept, an
// empty group deleted with its access rows.

#include "access/users.h"
#include "platform/db/support/dbfixture.h"

#include <gtest/gtest.h>

using namespace useraccess::users;
using dbtest::RawFile;

namespace
{

// Every test gets a database of its own with no groups or examinees, reached in two ways: maindb
// goes through the program's database layer, raw() reads the file beside it.
class Users : public dbtest::EmptyFilesTest
{
  protected:
    void SetUp() override
    {
        // The base class goes first on the way in and last on the way out, so maindb is open only
        // while the base's files exist.
        EmptyFilesTest::SetUp();
        maindb = openMain();
    }
    void TearDown() override
    {
        // Closes the database before the base class clears up the files under it.
        maindb.reset();
        EmptyFilesTest::TearDown();
    }
    // Adds a group and returns the highest groupid, which is the new one as long as ids grow and
    // nothing else writes. A refused name only records a failure: the id returned would then be
    // that of an older group.
    qint32 group(const QString& name)
    {
        EXPECT_EQ(addGroup(*maindb, name), QString());
        return scalar(*maindb, QStringLiteral("select max(groupid) from groupi")).toLong();
    }
    // Reads the main file without going through maindb, so a mistake made alike in writing and
    // reading by the database layer cannot hide. The SQL here is the file's own dialect, with
    // quote() and LIKE '%'.
    QList<QStringList> raw(const QString& sql) { return RawFile(files.main).rows(sql); }

    std::unique_ptr<db::Database> maindb;
};

// Drops the ids and keeps the order, so a whole list can be compared in one step.
QStringList texts(const std::vector<ListEntry>& entries)
{
    QStringList out;
    for (const ListEntry& e : entries)
        out << e.text;
    return out;
}

} // namespace

// The builders only return text, so no database is needed. The comparison is exact down to the
// double spaces: a change of spacing alone fails the test.
TEST(UserStatements, AreTheSystemsTextsWithQuotedValues)
{
    EXPECT_EQ(groupsSql(), "select groupi.groupname, groupi.groupid from groupi  order by groupi.groupname");
    EXPECT_EQ(usersSql(7), "select polsovateli.polsovatelid, polsovateli.family  from polsovateli , groupi   "
                           "where polsovateli.groupid=groupi.groupid and groupi.groupid=7 order by polsovateli.family");
    EXPECT_EQ(userSql(12), "select * from polsovateli  where polsovateli.polsovatelid=12 order by polsovateli.family");
    // Each quote inside a value is doubled and the whole is put in quotes: Б' becomes 'Б''', where
    // the last three are the doubled quote and the closing one.
    EXPECT_EQ(groupLookupSql("Группа 'А'"), "select groupi.groupid from groupi  where groupi.groupname='Группа ''А'''");
    EXPECT_EQ(groupAddLookupSql("x"),
              "select groupi.groupid, groupi.groupname from groupi  where groupi.groupname='x'");
    EXPECT_EQ(groupUpdateSql("Б'", 3), "update groupi set groupname='Б''' where groupi.groupid=3");
    EXPECT_EQ(groupDeleteSql(3), "delete  from groupi where groupi.groupid=3");
    EXPECT_EQ(userUpdateSql({"О'Нил", "", "", "p'w"}, 5),
              "update polsovateli set family='О''Нил', name='', otche='', parol='p''w' where "
              "polsovateli.polsovatelid=5");
    EXPECT_EQ(userDeleteSql(5), "delete  from polsovateli where polsovateli.polsovatelid=5");
}

TEST_F(Users, GroupNamesAreStoredAsTypedAndListedInRussianOrder)
{
    // The names go in out of order, so the sorted list below cannot come from the order of
    // insertion.
    for (const char* name : {"ёлка", "Группа 'А'", "  Б с пробелами ", "абв", "Яблоко", "Ж"})
        EXPECT_EQ(addGroup(*maindb, QString::fromUtf8(name)), QString()) << name;
    EXPECT_EQ(raw("SELECT groupname FROM groupi WHERE groupname LIKE '%''%'"), QList<QStringList>{{"Группа 'А'"}});
    EXPECT_EQ(raw("SELECT groupname FROM groupi WHERE groupname LIKE '%пробелами%'"),
              QList<QStringList>{{"  Б с пробелами "}});
    const QStringList shown = texts(readGroups(*maindb));
    // Case is ignored and ё stands before Ж. By character codes "абв" would follow "Яблоко" and
    // "ёлка" would come last. The name with leading spaces keeps them and sorts first.
    EXPECT_EQ(shown, (QStringList{"  Б с пробелами ", "абв", "Группа 'А'", "ёлка", "Ж", "Яблоко"}));
}

TEST_F(Users, ATakenGroupNameIsRefusedWhateverItsCase)
{
    const qint32 id = group(QStringLiteral("Группа 1"));
    group(QStringLiteral("Другая"));
    struct Case {
        const char* what;
        // Each call is wrapped so that it runs inside the loop, and the table can be checked after
        // every single attempt.
        std::function<QString()> save;
    };
    // Renaming a group to its own name counts as taken too: the lookup goes by name alone and
    // finds the very row being renamed.
    const Case cases[] = {
        {"the same name added", [&] { return addGroup(*maindb, QStringLiteral("Группа 1")); }},
        {"added in capitals", [&] { return addGroup(*maindb, QStringLiteral("ГРУППА 1")); }},
        {"renamed to its own name", [&] { return renameGroup(*maindb, QStringLiteral("Группа 1"), id); }},
        {"renamed to another's name in lower case", [&] { return renameGroup(*maindb, QStringLiteral("другая"), id); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.save(), duplicateGroupMessage) << c.what;
        EXPECT_EQ(raw("SELECT groupname FROM groupi ORDER BY groupid"), (QList<QStringList>{{"Группа 1"}, {"Другая"}}))
            << c.what;
    }
    // The refusals above leave the group usable, and a free name goes through with the same id.
    EXPECT_EQ(renameGroup(*maindb, QStringLiteral("Группа 2"), id), QString());
    EXPECT_EQ(raw(QStringLiteral("SELECT groupname FROM groupi WHERE groupid=%1").arg(id)),
              QList<QStringList>{{"Группа 2"}});
}

TEST_F(Users, ABlankGroupNameIsRefused)
{
    const qint32 id = group(QStringLiteral("Г"));
    // A null text and one of spaces only are both refused, although spaces around a real name are
    // stored as typed.
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        EXPECT_EQ(addGroup(*maindb, name), badInputMessage);
        EXPECT_EQ(renameGroup(*maindb, name, id), badInputMessage);
    }
    // 256 is one over the limit, counted in characters and not in bytes. This case has its own
    // message, which names the box.
    EXPECT_EQ(addGroup(*maindb, QString(256, u'я')),
              QStringLiteral("Текст в поле «Название группы» длиннее 255 символов."));
    EXPECT_EQ(raw("SELECT groupname FROM groupi"), QList<QStringList>{{"Г"}});
}

TEST_F(Users, UserValuesAreTrimmedAndEmptyOnesStoredAsEmptyText)
{
    const qint32 g = group(QStringLiteral("Г"));
    // Without an id saveUser() inserts a row; with one, as further down, it updates that row.
    EXPECT_EQ(saveUser(*maindb, {"  Иванов  ", "", "   ", ""}, std::nullopt, g), QString());
    // quote() shows an empty text as '' and a missing value as NULL, which a plain select would
    // not tell apart here.
    EXPECT_EQ(raw("SELECT groupid, family, quote(name), quote(otche), quote(parol) FROM polsovateli"),
              (QList<QStringList>{{QString::number(g), "Иванов", "''", "''", "''"}}));

    const qint32 id = scalar(*maindb, QStringLiteral("select polsovatelid from polsovateli")).toLong();
    // Only the ends are trimmed: " pass word " keeps its inner space. The group is passed again,
    // but the update statement sets just the four texts and leaves groupid alone.
    EXPECT_EQ(saveUser(*maindb, {" О'Нил ", " Шон ", "", " pass word "}, id, g), QString());
    EXPECT_EQ(raw("SELECT family, name, quote(otche), parol FROM polsovateli"),
              (QList<QStringList>{{"О'Нил", "Шон", "''", "pass word"}}));
    const std::optional<UserValues> back = readUser(*maindb, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->parol, QStringLiteral("pass word"));
    // An id with no row gives an empty optional, not a set of empty texts.
    EXPECT_FALSE(readUser(*maindb, id + 1));
}

TEST_F(Users, AnEmptyFamilyNameWritesNothing)
{
    const qint32 g = group(QStringLiteral("Г"));
    EXPECT_EQ(saveUser(*maindb, {"   ", "Имя", "", ""}, std::nullopt, g), badInputMessage);
    EXPECT_EQ(saveUser(*maindb, {"", "Имя", "", ""}, std::nullopt, g), badInputMessage);
    EXPECT_EQ(raw("SELECT count(*) FROM polsovateli"), QList<QStringList>{{"0"}});
    // The family name is valid here, so that the length check of the next box is what refuses the
    // row.
    EXPECT_EQ(saveUser(*maindb, {"Ф", QString(256, u'и'), "", ""}, std::nullopt, g),
              QStringLiteral("Текст в поле «Имя» длиннее 255 символов."));
    EXPECT_EQ(raw("SELECT count(*) FROM polsovateli"), QList<QStringList>{{"0"}});
}

TEST_F(Users, UsersOfOneGroupInFamilyOrder)
{
    const qint32 a = group(QStringLiteral("А"));
    const qint32 b = group(QStringLiteral("Б"));
    // Ё sorts next to Е and so before "иванов", whose small letter does not matter. The results of
    // saveUser() are not looked at; a refused row would be missing from the list below.
    for (const char* family : {"Сидоров", "иванов", "Ёжиков", "Петров"})
        saveUser(*maindb, {QString::fromUtf8(family), "", "", ""}, std::nullopt, a);
    // The other group has an examinee as well, so a list that ignored the group would fail in both
    // directions.
    saveUser(*maindb, {"Чужой", "", "", ""}, std::nullopt, b);
    EXPECT_EQ(texts(readUsers(*maindb, a)), (QStringList{"Ёжиков", "иванов", "Петров", "Сидоров"}));
    EXPECT_EQ(texts(readUsers(*maindb, b)), QStringList{"Чужой"});
}

TEST_F(Users, AGroupWithMembersIsKept)
{
    const qint32 g = group(QStringLiteral("Г"));
    saveUser(*maindb, {"Иванов", "", "", ""}, std::nullopt, g);
    // The access row is there to show that a refused delete touches nothing: members have to be
    // looked for before any access rows are removed.
    maindb->execute(QStringLiteral("insert into prava_scen(groupid, scenarioid) values (%1, 1)").arg(g));
    EXPECT_EQ(deleteGroup(*maindb, g), groupHasUsersMessage);
    EXPECT_EQ(raw("SELECT count(*) FROM groupi"), QList<QStringList>{{"1"}});
    EXPECT_EQ(raw("SELECT count(*) FROM prava_scen"), QList<QStringList>{{"1"}});
}

TEST_F(Users, AnEmptyGroupGoesWithItsAccessRowsOnly)
{
    const qint32 g = group(QStringLiteral("Г"));
    const qint32 other = group(QStringLiteral("Д"));
    // Two rows for the doomed group and one for the other: both of the first must go, and the
    // third shows that the delete is limited by group.
    for (qint32 id : {g, g, other})
        maindb->execute(QStringLiteral("insert into prava_scen(groupid, scenarioid) values (%1, 1)").arg(id));
    EXPECT_EQ(deleteGroup(*maindb, g), QString());
    EXPECT_EQ(raw("SELECT groupname FROM groupi"), QList<QStringList>{{"Д"}});
    EXPECT_EQ(raw("SELECT groupid FROM prava_scen"), QList<QStringList>{{QString::number(other)}});
}

TEST_F(Users, ADeletedUsersAttemptsStay)
{
    const qint32 g = group(QStringLiteral("Г"));
    saveUser(*maindb, {"Иванов", "", "", ""}, std::nullopt, g);
    const qint32 id = scalar(*maindb, QStringLiteral("select polsovatelid from polsovateli")).toLong();
    // The files start empty, so the discipline and the test added here both get id 1, which the
    // next statements rely on.
    maindb->execute(QStringLiteral("insert into disciplini(disciplina) values ('Д')"));
    maindb->execute(QStringLiteral("insert into scenarii(scenario, disciplinaid) values ('Т', 1)"));
    maindb->execute(QStringLiteral("insert into oprosi(polsovatelid, scenarioid, prerivan) values (%1, 1, 1)").arg(id));
    deleteUser(*maindb, id);
    EXPECT_EQ(raw("SELECT count(*) FROM polsovateli"), QList<QStringList>{{"0"}});
    // The attempt keeps the old polsovatelid, so it refers to an examinee who no longer exists.
    // Code that reads oprosi has to cope with that.
    EXPECT_EQ(raw("SELECT polsovatelid FROM oprosi"), QList<QStringList>{{QString::number(id)}});
}
