// The external test database: its seven tables exactly as other programs see them, the name of
// its picture companion, how its tables are replaced, and the database error message.

#include "interchange/dberror.h"
#include "interchange/exporttest.h"
#include "interchange/externaldb.h"
#include "interchangefixture.h"

#include <QProcess>
#include <QStandardPaths>

using namespace ictest;

namespace
{

// Both texts are string literals, so the bare pointers stay valid when the parameter is copied.
// They are read as UTF-8, which the Cyrillic paths need.
struct PathCase {
    const char* path;
    const char* companion;
};

// One set of cases feeds a single rule, so a new path is one more PathCase in the list below and
// needs no new test body.
class CompanionName : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(CompanionName, TakesThePlaceOfTheLastFourCharacters)
{
    EXPECT_EQ(interchange::companionPath(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().companion));
}

// The first case loses .mdb as one would expect. The second has no extension, so "algebra" loses
// "ebra" and becomes alg_pic.mdb. An upper-case .MDB comes back in lower case. "a.b" is shorter
// than four characters, so the whole name goes and only _pic.mdb is left.
INSTANTIATE_TEST_SUITE_P(Paths, CompanionName,
                         ::testing::Values(PathCase{"D:\\tests\\algebra.mdb", "D:\\tests\\algebra_pic.mdb"},
                                           PathCase{"D:\\tests\\algebra", "D:\\tests\\alg_pic.mdb"},
                                           PathCase{"/srv/тесты/Экзамен.MDB", "/srv/тесты/Экзамен_pic.mdb"},
                                           PathCase{"a.b", "_pic.mdb"}));

TEST(DatabaseErrorText, HasDescriptionNumberAndSourceOnLinesOfTheirOwn)
{
    // The number keeps a place for its sign: 3021 and 0 follow the colon after a space, while -7
    // puts its minus there. Null texts leave their labels standing with nothing after them, so
    // there are three lines in every case.
    const struct {
        db::ErrorInfo e;
        const char* text;
    } cases[] = {
        {{3021, QStringLiteral("Нет текущей записи."), QStringLiteral("Ruvidadi.Recordset")},
         "Описание:Нет текущей записи.\nНомер: 3021\nПричина:Ruvidadi.Recordset"},
        {{-7, QStringLiteral("x"), QStringLiteral("y")}, "Описание:x\nНомер:-7\nПричина:y"},
        {{0, QString(), QString()}, "Описание:\nНомер: 0\nПричина:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interchange::databaseErrorText(c.e), QString::fromUtf8(c.text));
}

// What any SQLite client reads of the tables: name, declared type, in order, and which text
// columns refuse the zero-length text.
struct ExpectedColumn {
    const char* name;
    const char* declared;
    // Looked up in the table's stored SQL as zl_ plus the column name; no empty text is actually
    // inserted to try it.
    bool refusesEmpty;
};

// Shared by the two layout tests, so that the raw reading and the sqlite3 program are held to one
// list. The order of columns within a table counts. The order of tables does not, as the map sorts
// them by name.
const std::map<QString, std::vector<ExpectedColumn>>& expectedLayout()
{
    // Built on the first call and kept until the program ends, which is what makes returning a
    // reference sound.
    static const std::map<QString, std::vector<ExpectedColumn>> layout{
        {QStringLiteral("voprpici"), {{"voprosid", "INTEGER", false}, {"voprpic", "BLOB", false}}},
        {QStringLiteral("disciplini"), {{"disciplinaid", "INTEGER", false}, {"disciplina", "VARCHAR(255)", false}}},
        {QStringLiteral("scenarii"),
         {{"scenarioid", "INTEGER", false},
          {"scenario", "VARCHAR(255)", true},
          {"scencomment", "TEXT", true},
          {"porvoprosov", "INTEGER", false},
          {"timescen", "DATETIME", false},
          {"criteria3", "INTEGER", false},
          {"criteria4", "INTEGER", false},
          {"criteria5", "INTEGER", false},
          {"criteriazachet", "INTEGER", false},
          {"datesozd", "DATETIME", false},
          {"naprav", "BOOLEAN", false},
          {"indik", "BOOLEAN", false},
          {"tipcon", "INTEGER", false},
          {"numvop", "INTEGER", false},
          {"numproc", "INTEGER", false},
          {"tipnum", "INTEGER", false},
          {"limscen", "BOOLEAN", false},
          {"limvopr", "BOOLEAN", false},
          {"msgcaption", "TEXT", false},
          {"msgzagolovok1", "VARCHAR(255)", false},
          {"msgzagolovok2", "VARCHAR(255)", false},
          {"msgzagolovok3", "VARCHAR(255)", false},
          {"msgzagolovok4", "VARCHAR(255)", false},
          {"msgzagolovok5", "VARCHAR(255)", false},
          {"msgraiting1", "TEXT", false},
          {"msgraiting2", "TEXT", false},
          {"msgraiting3", "TEXT", false},
          {"msgraiting4", "TEXT", false},
          {"msgraiting5", "TEXT", false},
          {"disciplinaid", "INTEGER", false},
          {"scenauthor", "VARCHAR(255)", false},
          {"prevent2", "BOOLEAN", false}}},
        {QStringLiteral("voprosi"),
         {{"voprosid", "INTEGER", false},
          {"vopros", "TEXT", false},
          {"tipotvet", "INTEGER", false},
          {"heightvopr", "INTEGER", false},
          {"timevopr", "DATETIME", false},
          {"numvopr", "INTEGER", false},
          {"pometka", "BOOLEAN", false},
          {"scenarioid", "INTEGER", false},
          {"tipvopros", "INTEGER", false},
          {"linkvopros", "VARCHAR(255)", false}}},
        {QStringLiteral("alotveti"),
         {{"alotvetid", "INTEGER", false},
          {"alotvet", "VARCHAR(255)", false},
          {"voprosid", "INTEGER", false},
          {"alnum", "INTEGER", false}}},
        {QStringLiteral("sootveti"),
         {{"sootvetid", "INTEGER", false},
          {"sootvet", "VARCHAR(255)", false},
          {"voprosid", "INTEGER", false},
          {"sonum", "INTEGER", false}}},
        {QStringLiteral("vopr_alotveti"),
         {{"vopr_alotvetid", "INTEGER", false},
          {"voprosid", "INTEGER", false},
          {"alotvetid", "INTEGER", false},
          {"sootvetid", "INTEGER", false},
          {"blok", "INTEGER", false},
          {"pravilnost", "BOOLEAN", false},
          {"pornomer", "INTEGER", false}}},
    };
    return layout;
}

class ExternalFiles : public DemoBank
{
  protected:
    // Exports the demonstration test into a folder made just before, and returns the path of the
    // main file. The companion's path is derived from it with companionPath.
    QString exported()
    {
        const QString p = path(QStringLiteral("export/algebra.mdb"));
        QDir().mkpath(path(QStringLiteral("export")));
        interchange::exportTest(files.main, files.pictures, demoTest, p);
        return p;
    }
};

TEST_F(ExternalFiles, HoldTheSevenTablesColumnByColumnWithoutKeysOrIndexes)
{
    const QString p = exported();
    // Only voprpici lives in the companion; a table not found in this map is looked for in the
    // main file.
    const std::map<QString, QString> fileOf{{QStringLiteral("voprpici"), interchange::companionPath(p)}};
    for (const auto& [table, columns] : expectedLayout()) {
        SCOPED_TRACE(table.toStdString());
        RawFile raw(fileOf.count(table) ? fileOf.at(table) : p);
        QList<QStringList> expected;
        // Each row is position, name, type, not-null flag and key flag. For voprpici that gives 0,
        // voprosid, INTEGER, 0, 0 and then 1, voprpic, BLOB, 0, 0. The two closing zeros state
        // that no column is NOT NULL or part of a primary key.
        for (size_t i = 0; i < columns.size(); ++i)
            expected << QStringList{QString::number(i), QString::fromLatin1(columns[i].name),
                                    QString::fromLatin1(columns[i].declared), QStringLiteral("0"), QStringLiteral("0")};
        // notnull is a keyword in SQLite, so the column of that name has to be quoted.
        EXPECT_EQ(
            raw.rows(QStringLiteral("SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info('%1')").arg(table)),
            expected);
        // Indexes that SQLite makes by itself for a UNIQUE constraint are listed in sqlite_master
        // too, so this count rules them out as well.
        EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1'")
                               .arg(table)),
                  QList<QStringList>({{"0"}}));
        const QString sql =
            raw.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table)).value(0).value(0);
        // Compared in both directions: scenario and scencomment must have their zl_ name, and a
        // column not marked must have none.
        for (const ExpectedColumn& c : columns)
            EXPECT_EQ(sql.contains(QStringLiteral("zl_") + QLatin1String(c.name)), c.refusesEmpty) << c.name;
    }
    // The test tables of the companion and the external database, and nothing else of ours.
    RawFile ext(p);
    // Rowid order in sqlite_master follows creation in a new file, so the order of the six names
    // is checked too. voprpici turning up here would fail the comparison.
    EXPECT_EQ(
        ext.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                "AND name <> 'msys_engine' ORDER BY rowid")),
        QList<QStringList>({{"disciplini"}, {"scenarii"}, {"voprosi"}, {"alotveti"}, {"sootveti"}, {"vopr_alotveti"}}));
}

TEST_F(ExternalFiles, ReadAsTheSameLayoutByTheSqliteProgram)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        GTEST_SKIP() << "no sqlite3 program";
    const QString p = exported();
    for (const auto& [table, columns] : expectedLayout()) {
        QProcess cli;
        // The arguments go to the program as a list with no shell between, so the quotes and the
        // || in the query arrive unchanged.
        cli.start(sqlite,
                  {QStringLiteral("-readonly"), table == QLatin1String("voprpici") ? interchange::companionPath(p) : p,
                   QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('%1');").arg(table)});
        // False also when the program could not be started, not only when ten seconds run out.
        ASSERT_TRUE(cli.waitForFinished(10000));
        QStringList expected;
        for (const ExpectedColumn& c : columns)
            expected << QString::fromLatin1(c.name) + QLatin1Char(' ') + QString::fromLatin1(c.declared);
        // The output ends with a newline, and skipping empty parts drops the blank piece after it.
        EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected)
            << table.toStdString();
    }
}

// SQLite compares table names without regard to case, so Disciplini occupies the name disciplini.
// The export must then raise error 3010 and leave both tables and rows alone.
TEST_F(ExternalFiles, ATableNamedInAnotherCaseMakesTheWritingFailAndStaysAsItWas)
{
    const QString p = exported();
    {
        RawFile raw(p, false);
        // The drop has to come first, since the new name would clash with the old table.
        raw.exec(QStringLiteral("DROP TABLE disciplini"));
        raw.exec(QStringLiteral("CREATE TABLE Disciplini (x INTEGER)"));
        raw.exec(QStringLiteral("INSERT INTO Disciplini VALUES (42)"));
    }
    // Counted after the hand-made change and before the failing run, so a difference later can
    // only come from that run.
    const QStringList before = RawFile(p).rows(QStringLiteral("SELECT count(*) FROM voprosi")).value(0);
    // The other test is exported on purpose: it has no questions and another title, so any part of
    // it left in the file would show.
    EXPECT_EQ(dbtest::errorOf([&] { interchange::exportTest(files.main, files.pictures, emptyTest, p); }), 3010);
    RawFile raw(p);
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT x FROM Disciplini")), QList<QStringList>({{"42"}}));
    // Nothing of the failed run is kept: the earlier test is still the one in the file.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM voprosi")).value(0), before);
    // The doubled apostrophe in the fixture's SQL is a single one in the stored title.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT scenario FROM scenarii")),
              QList<QStringList>({{"Основы информатики (д'Аламбер)"}}));
}

// The first export brings questions and a picture, the second a test with neither, so rows left
// over from the first would be seen in the counts.
TEST_F(ExternalFiles, ReplacingATableKeepsTheTablesOfOtherNamesWithTheirRows)
{
    const QString p = exported();
    {
        // The block ends both raw objects before the second export writes to the same two files.
        RawFile raw(p, false);
        raw.exec(QStringLiteral("CREATE TABLE notes (t TEXT)"));
        raw.exec(QStringLiteral("INSERT INTO notes VALUES ('keep me')"));
        RawFile pic(interchange::companionPath(p), false);
        pic.exec(QStringLiteral("CREATE TABLE extra (t TEXT)"));
        pic.exec(QStringLiteral("INSERT INTO extra VALUES ('me too')"));
    }
    interchange::exportTest(files.main, files.pictures, emptyTest, p);
    RawFile raw(p);
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT t FROM notes")), QList<QStringList>({{"keep me"}}));
    // Exactly one row is expected: the new title takes the place of the old one and is not added
    // to it.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT scenario FROM scenarii")), QList<QStringList>({{"Системы счисления"}}));
    // A count of 0 also shows that the tables are there, as selecting from an absent table is an
    // error in SQLite.
    for (const char* t : {"voprosi", "alotveti", "sootveti", "vopr_alotveti"})
        EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))),
                  QList<QStringList>({{"0"}}))
            << t;
    RawFile pic(interchange::companionPath(p));
    EXPECT_EQ(pic.rows(QStringLiteral("SELECT t FROM extra")), QList<QStringList>({{"me too"}}));
    // The companion is rewritten even though the second test has no picture to put in it.
    EXPECT_EQ(pic.rows(QStringLiteral("SELECT count(*) FROM voprpici")), QList<QStringList>({{"0"}}));
}

} // namespace
