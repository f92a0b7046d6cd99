// The statement texts the windows build, as they build them (spacing included), fed to the engine
// on a small bank made through the engine itself; each row checks the rows a text returns or the
// rows it leaves in the file.

#include "support/dbfixture.h"

#include "core/systemfiles.h"
#include "platform/db/engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Readable failure messages; internal linkage so that other test files may have their own.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

using dbtest::RawFile;

// Says which of the bank's three files a case opens. pathOf turns the value into a path and treats
// whatever is neither Main nor Answers as Pictures, so a new enumerator needs its own branch
// there.
enum class Db { Main, Answers, Pictures };

// The bank, written with the engine in the forms the windows and the testing station use.
const char* const mainFixture[] = {
    "insert into disciplini(disciplina) values ( 'Физика')",
    "insert into disciplini(disciplina) values ( 'алгебра')",
    "insert into disciplini(disciplina) values ( 'Ёлки')",
    "insert into disciplini(disciplina) values ( 'Ежи')",
    "insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, indik, limvopr, limscen, "
    "criteria3, criteria4, criteria5, criteriazachet, tipcon, porvoprosov, tipnum, numproc, numvop, disciplinaid, "
    "prevent2) values ( 'Механика', 'Петров', 'Первый тест', '05.06.2001', '0:30:00', True, False, True, True, 50, 70, "
    "90, 60, 0, 0, 0, 100, 20, 1, False)",
    "insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, indik, limvopr, limscen, "
    "criteria3, criteria4, criteria5, criteriazachet, tipcon, porvoprosov, tipnum, numproc, numvop, disciplinaid, "
    "prevent2) values ( 'Оптика', '', '', '12.12.1997', '1:00:00', False, True, False, False, 40, 60, 80, 50, 2, 1, 1, "
    "50, 10, 1, True)",
    "insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, indik, limvopr, limscen, "
    "criteria3, criteria4, criteria5, criteriazachet, tipcon, porvoprosov, tipnum, numproc, numvop, disciplinaid, "
    "prevent2) values ( 'Уравнения', '', '', '01.09.2003', '0:10:00', False, False, False, False, 1, 2, 3, 4, 1, 0, 0, "
    "100, 5, 2, False)",
    // Questions of test 1: pometka written as 1, -1, True and 0; two questions share number 1.
    "insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) values ('Сколько?' , 1 "
    ", "
    "2 , 1 ,1, 1, '00:01:00')",
    "insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) values ('Какие?' , 2 , "
    "1 "
    ", 1 ,-1, 1, '00:01:00')",
    "insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) values ('Сопоставьте' , "
    "4 , 3 , 1 ,True, 1, '00:01:00')",
    "insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) values ('Упорядочьте' , "
    "5 , 1 , 1 ,0, 1, '00:01:00')",
    "insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) values ('Напишите' , 3 "
    ", "
    "1 , 2 ,1, 1, '00:01:00')",
    "insert into alotveti(voprosid, alnum, alotvet) values (1 , 1 , 'ответ а') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (1 , 2 , 'ответ б') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (2 , 1 , 'икс') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (2 , 2 , 'игрек') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (3 , 1 , 'слева 1') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (3 , 2 , 'слева 2') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (4 , 1 , 'первый') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (4 , 2 , 'второй') ",
    "insert into alotveti(voprosid, alnum, alotvet) values (5 , 1 , 'сила') ",
    "insert into sootveti(voprosid, sonum, sootvet) values (3 , 1 , 'справа 1') ",
    "insert into sootveti(voprosid, sonum, sootvet) values (3 , 2 , 'справа 2') ",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) values(1,1,1,1,0,0)",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) values(1,2,1,1,1,0)",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost,pornomer) values(2 , 3 ,1 , 1 , True "
    ",0)",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost,pornomer) values(2 , 4 ,1 , 1 , True "
    ",0)",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, pravilnost, blok) values(3 , 5 ,2 , 1 ,1)",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, pravilnost, blok) values(3 , 6 ,1 , 1 ,1)",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, pravilnost, blok) values(3 , 5 ,1 , 0 , 1)",
    "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, pravilnost, blok) values(3 , 5 ,2 , 0 , 1)",
    "insert into vopr_alotveti(voprosid, alotvetid, sootvetid , pravilnost, blok, pornomer) values(4 , 8 ,1 , 1 , 1 "
    ",1)",
    "insert into vopr_alotveti(voprosid, alotvetid, sootvetid , pravilnost, blok, pornomer) values(4 , 7 ,1 , 1 , 1 "
    ",2)",
    "insert into vopr_alotveti(voprosid, alotvetid, sootvetid, blok, pravilnost) values(5,9,1,1,1)",
    "insert into groupi(groupname) values ('Б-2')",
    "insert into groupi(groupname) values ('а-1')",
    "insert into polsovateli(groupid, family, name, otche, parol) values (1, 'Яковлев', 'Иван', 'Петрович', '1')",
    "insert into polsovateli(groupid, family, name, otche, parol) values (2, 'Аксёнов', '', '', '2')",
    "insert into polsovateli(groupid, family, name, otche, parol) values (1, 'ёжиков', 'Олег', '', '3')",
    "insert into prertext(prerivan, text) values (0, 'Идёт')",
    "insert into prertext(prerivan, text) values (1, 'Завершён')",
    "insert into prava_scen ( groupid, scenarioid, date1, date2) values (1 ,1, '12/12/97 0:00:00', '12/12/97 0:00:00' "
    ")",
    "insert into oprosi(polsovatelid, scenarioid, datebegin, timebegin, timeend, nvopr, npravil, procent, ocenka, "
    "zachet, scentipcon, prerivan, ncomputer) values (1, 1, '05.06.2001', '10:15:00', '10:40:00', 4, 3, 75, 4, '', 0, "
    "1, "
    "'K1')",
    "insert into oprosi(polsovatelid, scenarioid, datebegin, timebegin, timeend, nvopr, npravil, procent, ocenka, "
    "zachet, scentipcon, prerivan, ncomputer) values (2, 1, '06.06.2001', '9:00:00', Null, 4, 0, 0, 0, '', 0, 0, 'K2')",
    "insert into oprosi(polsovatelid, scenarioid, datebegin, timebegin, timeend, nvopr, npravil, procent, ocenka, "
    "zachet, scentipcon, prerivan, ncomputer) values (3, 2, '05.06.2001', '11:00:00', Null, 1, 0, 0, 0, '', 0, 0, "
    "'K3')",
};

// The numbers here are keys from the main file: oprosid is the attempt's place among the inserts
// into oprosi, voprosid the question's place among those into voprosi. The cases count on the
// exact mix. Attempt 1 has itog 1, 0, 1, so monitorCountsInOrder expects 2 rows with itog=1 out of
// 3. Question 1 is answered in both attempts, so statisticsAnswers expects "1|1" twice. Several
// checks order by rowid, so the order of these lines matters as well.
const char* const answersFixture[] = {
    "insert into otveti(oprosid, voprosid, al1, al2, itog) values (1, 1, 0, 1, 1)",
    "insert into otveti(oprosid, voprosid, al1, al2, itog) values (1, 2, 1, 0, 0)",
    "insert into otveti(oprosid, voprosid, al1, al2, itog) values (1, 3, 2, 1, 1)",
    "insert into otveti(oprosid, voprosid, al1, al2, itog) values (2, 1, 0, 1, 1)",
    "insert into otveti(oprosid, voprosid, al1, al2, itog) values (2, 4, 1, 2, 2)",
};

// Pictures as the question editor stores them: the image file's bytes, zero bytes included.
struct PictureRow {
    // Key of the question in the main file. Questions 1, 3 and 4 get a picture and question 2 has
    // none; pictureOfQuestionWithout needs that gap to see an empty result.
    qint32 voprosid;
    // Compared later as hexadecimal text: through cell when the engine reads the picture, through
    // SQLite's hex() when the file is read directly.
    QByteArray bytes;
};

// Builds the rows anew for the caller, which stores them in this order. The checks list them by
// rowid, so after the picture of question 1 is deleted they expect 3 and then 4.
std::vector<PictureRow> picturesFixture()
{
    // The lengths are given because two of the pictures hold a zero byte. Without a length
    // QByteArray stops at the first zero: the picture of question 3 would shrink from 6 bytes to
    // 4, and the expected 89504e47001a would come back as 89504e47.
    return {{1, QByteArray("GIF89a", 6)}, {3, QByteArray("\x89PNG\x00\x1a", 6)}, {4, QByteArray("BM\x00\xff", 4)}};
}

// The search window's fixed texts (its count and its attempt query), without criteria.
const QString countsql = QStringLiteral(
    "select count(*) as oproskol from oprosi  , prertext  , groupi  , polsovateli  , scenarii , disciplini  "
    " where disciplini.disciplinaid=scenarii.disciplinaid and prertext.prerivan=oprosi.prerivan and "
    "oprosi.polsovatelid=polsovateli.polsovatelid and polsovateli.groupid=groupi.groupid and "
    "scenarii.scenarioid=oprosi.scenarioid");
// Joins the same six tables on the same five conditions as countsql, so one set of criteria can be
// appended to both and the count agrees with the list: the seven criteria give 2 in one and two
// rows in the other. The joins are inner ones, so an attempt whose prerivan had no row in prertext
// would drop out of both. The text ends inside its where clause, which is why criteria start with
// "and" and orderings with "order by".
const QString oprossql = QStringLiteral(
    "select groupi.groupname, polsovateli.family, polsovateli.name, polsovateli.otche, scenarii.scenario, "
    "oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, oprosi.timeend, oprosi.nvopr, oprosi.npravil, oprosi.procent, "
    "oprosi.ocenka, oprosi.zachet, oprosi.scentipcon, prertext.text, "
    "scenarii.msgzagolovok1, scenarii.msgzagolovok2, scenarii.msgzagolovok3, scenarii.msgzagolovok4, "
    "scenarii.msgzagolovok5 "
    "from oprosi  , polsovateli  , groupi  ,  prertext  , disciplini , scenarii "
    " where disciplini.disciplinaid=scenarii.disciplinaid and oprosi.polsovatelid=polsovateli.polsovatelid and "
    "polsovateli.groupid=groupi.groupid and prertext.prerivan=oprosi.prerivan and "
    "scenarii.scenarioid=oprosi.scenarioid");

// One row of the suite. It has three shapes, made by the helpers query, write and refused: rows
// read through the engine, a change followed by a look into the file, or an expected engine error.
// The helpers fill the struct by position, so a member added or moved here has to be matched in
// all of them.
struct StatementCase {
    // Also becomes the last part of the test's name, so it has to be unique in the list and made
    // of letters and digits; googletest rejects duplicate or malformed parameter names. The struct
    // keeps just the pointer, which is fine for string literals.
    const char* name;
    // The one file opened for the case. The three are separate databases, so a statement on the
    // main file is not expected to touch recorded answers or pictures; those have delete cases of
    // their own.
    Db db;
    // The text handed to the engine, with no trimming or rewriting on the way. Doubled blanks, a
    // missing blank after a comma and trailing blanks are part of what is tested, so don't tidy
    // them. It is a QString because the search texts are put together at run time.
    QString jet;
    // A query: the fields read by name from each row of a snapshot ("a,b"). Empty for a statement
    // that is executed; then `check` is a plain SQLite query of the file afterwards.
    const char* fields;
    // Shows the stored form, which differs from what the engine returns: updateTest writes
    // '23.02.2004' and '0:45:00' and finds 2004-02-23 00:00:00 and 1899-12-30 00:45:00, with True
    // as 1. Subqueries let one row cover several tables. Deleting test 1 must leave 1|1|0|1|1:
    // question 5, its answer 9, no right-hand items, key row 11 and attempt 3.
    const char* check;
    // Compared in order, so rows have to be listed in the order the statement or the check
    // promises. An empty string leaves nothing between the bars: "Аксёнов|||2" is a family, two
    // empty fields and a password. An empty list in a query means that no row may come back.
    std::vector<const char*> expected; // rows as "a|b"; Null as "~"
    // Zero means the statement has to succeed. The test compares this number in both directions:
    // an error in a case that expects none fails, and so does a statement that runs although an
    // error was expected.
    int error = 0;                     // the engine error expected instead
};

// googletest looks this function up by the argument's type when it reports a parameter, so it has
// to stay in the same namespace as StatementCase. Without it a failure would show the struct as
// raw bytes instead of the case's name.
void PrintTo(const StatementCase& c, std::ostream* os)
{
    *os << c.name;
}

// This overload takes a text that is already a QString, such as countsql or the result of
// withCriteria. The field list must not be empty: the test tells a query from a statement to
// execute by that alone.
StatementCase query(const char* name, Db db, const QString& jet, const char* fields, std::vector<const char*> rows)
{
    // The check stays empty, so the rows compared are those the engine returned and the file isn't
    // read a second time. The error keeps its default of 0.
    return StatementCase{name, db, jet, fields, "", std::move(rows)};
}

// For texts written as literals. A literal matches this overload directly, while countsql picks
// the one above, so the table can use the same name for both.
StatementCase query(const char* name, Db db, const char* jet, const char* fields, std::vector<const char*> rows)
{
    // The texts hold Russian words, so the bytes are decoded as UTF-8; read as Latin-1, 'Физика'
    // would turn into other letters and match nothing in the bank.
    return query(name, db, QString::fromUtf8(jet), fields, std::move(rows));
}

// For statements that change the file. A statement returns no rows of its own, so the expected
// rows describe what the check finds afterwards. For renumberQuestion that is the single value 4
// in numvopr of question 1.
StatementCase write(const char* name, Db db, const char* jet, const char* check, std::vector<const char*> rows)
{
    // The empty field list sends the test down its execute branch. The check must be a real query
    // here: left empty, nothing would be collected, and a non-empty list of expected rows could
    // not match.
    return StatementCase{name, db, QString::fromUtf8(jet), "", check, std::move(rows)};
}

// For texts that must end in an engine error. The number is part of the contract: an unknown
// column gives 3061, an unknown table 3078, a text that can't be parsed 3000, and a date that
// doesn't exist, such as 31.02.2001, gives 3421.
StatementCase refused(const char* name, const char* jet, int error)
{
    // No fields, no check and no rows: the test runs the text as a statement, even when it is a
    // select, and expects the engine to throw before anything is compared. The error passed in has
    // to be non-zero, or the case would demand success instead.
    return StatementCase{name, Db::Main, QString::fromUtf8(jet), "", "", {}, error};
}

// One bank for the whole suite; every case works on its own copy of the database files.
class StatementsBank : public ::testing::Test
{
  protected:
    // googletest calls this once for each test suite that uses the fixture. There are two, the
    // parameterised Statements and StatementsBank itself with its identity test, so the bank is
    // built for one, removed by TearDownTestSuite, and built again for the other. Building it
    // through the engine also means that a statement form the engine doesn't take shows up here,
    // before the cases run.
    static void SetUpTestSuite()
    {
        // Allocated by hand so that the directory lives exactly from here to TearDownTestSuite; a
        // static object would keep it until the program ends.
        bank = new QTemporaryDir;
        // Everything below writes into this directory, so there is no point in going on if it
        // couldn't be made. The assertion leaves this function at once.
        ASSERT_TRUE(bank->isValid());
        // Engine::instance() is shared by the whole test program, and tests that ran earlier may
        // have used it. It is reset before the new files are made, and once more when the suite
        // ends.
        db::Engine::instance().reset();
        // Makes the database files, tables included, since the fixtures below do nothing but
        // insert. The result holds the paths that the rest of the fixture works with.
        files = core::createSystemFiles(bank->path(), dbtest::password);
        // Has to follow createSystemFiles, whose result it takes, and come before the first
        // openDatabase.
        dbtest::useEngine(files);
        {
            // The braces around this part end the lives of the three databases and the picture
            // recordset before the workspace is closed below.
            auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files.main);
            // The order of the inserts fixes the keys, since the engine numbers the rows as they
            // come and later rows refer to earlier ones by number. 'Физика' becomes discipline 1,
            // 'алгебра' 2, 'Ёлки' 3 and 'Ежи' 4, and the third test points at 2. A row put in the
            // middle would shift the keys after it and break both the links and the expected rows;
            // add new rows at the end of their table's group, and expect counts to change.
            for (const char* s : mainFixture)
                maindb->execute(QString::fromUtf8(s));
            // Recorded answers live in a file of their own, so they are inserted through a second
            // database object.
            auto answersdb = db::Engine::instance().defaultWorkspace().openDatabase(files.answers);
            // Five rows go in, and their rowids follow this order. After the answers to questions
            // 1 and 2 are deleted, the check by rowid expects "1|3" and then "2|4".
            for (const char* s : answersFixture)
                answersdb->execute(QString::fromUtf8(s));
            // Pictures have the third file. They are added through a recordset instead of an
            // insert text, because their bytes include zeros and values that can't be written
            // between quotes.
            auto picturesdb = db::Engine::instance().defaultWorkspace().openDatabase(files.pictures);
            // A dynaset, because rows are added through it; the cases that just read use
            // snapshots. The recordset is declared after its database and so is destroyed before
            // it.
            auto pics = picturesdb->openRecordset(QStringLiteral("select * from voprpici"), db::RecordsetType::Dynaset,
                                                  db::option::seeChanges);
            // Stores the pictures one by one, so that rowid order is question 1, 3, 4.
            for (const PictureRow& p : picturesFixture()) {
                // Starts a new row. The two values below belong to it until update stores it, so
                // the three steps have to stay in this order for each picture.
                pics->addNew();
                // The link to the question is just this number. The questions are in another file,
                // so the key has to match the numbering of the main fixture.
                pics->setValue(QStringLiteral("voprosid"), p.voprosid);
                // Passed as a byte array, not as text, so the zero bytes and the full length reach
                // the column.
                pics->setValue(QStringLiteral("voprpic"), p.bytes);
                // Stores the row begun by addNew. Without it the picture would not be in the file
                // and the picture cases would find nothing.
                pics->update();
            }
        }
        // From here on the bank is copied as ordinary files, so the workspace is closed first,
        // after the objects opened in it have gone out of scope. SetUp still copies whatever
        // companion files remain next to a database.
        db::Engine::instance().defaultWorkspace().close();
    }
    // Undoes SetUpTestSuite in reverse order, so that the next suite to use this fixture starts
    // with nothing left of the old bank.
    static void TearDownTestSuite()
    {
        // Comes before the directory is deleted: the engine has worked with the files in it, and
        // on Windows a file that is still open can't be removed.
        db::Engine::instance().reset();
        // QTemporaryDir removes the directory and the files in it when it is destroyed.
        delete bank;
        // Leaves no dangling pointer in the static member between one suite and the next.
        bank = nullptr;
    }

    // Runs before each test. googletest makes a new fixture object for every test, so `copy` is a
    // new empty directory each time. That is what lets a case delete a whole discipline while the
    // next one still counts four of them, and lets cases run alone or in any order.
    void SetUp() override
    {
        // A directory that couldn't be made has no usable path, and the copies below would fail
        // with a less clear message.
        ASSERT_TRUE(copy.isValid());
        // All three files are copied whichever one the case asks for, so pathOf works for any Db
        // value.
        for (const QString& path : {files.main, files.answers, files.pictures}) {
            // The copy keeps the original file name. pathOf relies on that to find it again, and
            // since the three share one directory their names have to differ.
            const QString name = QFileInfo(path).fileName();
            // The empty suffix is the database itself; the other two are SQLite's companions in
            // write-ahead mode. Committed rows can still sit in the -wal file, so a database
            // copied without it could lack part of the bank. The -shm file is the shared index
            // into that log.
            for (const char* suffix : {"", "-wal", "-shm"}) {
                // The companion's name is the full database name with the suffix added, extension
                // included; SQLite finds it by that rule.
                const QString from = path + QLatin1String(suffix);
                // The companions may well be absent: SQLite normally removes them when the last
                // connection closes, so a missing one is no failure.
                if (QFile::exists(from)) {
                    // QFile::copy doesn't overwrite and returns false if the target exists. In a
                    // new directory that can't happen unless two source files share a name. The
                    // suffix is added to the new name too, or SQLite wouldn't connect the log with
                    // its database.
                    ASSERT_TRUE(QFile::copy(from, copy.filePath(name + QLatin1String(suffix))));
                }
            }
        }
    }

    // Gives the path inside this test's own copy. Tests should open files through it and not
    // through `files`, which names the bank itself: a change made there would be copied into every
    // test that follows.
    QString pathOf(Db d) const
    {
        // Picks the original path, of which just the file name is used below.
        const QString& path = d == Db::Main ? files.main : d == Db::Answers ? files.answers : files.pictures;
        // Must build the name the same way as SetUp does.
        return copy.filePath(QFileInfo(path).fileName());
    }

    // Null as "~", bytes in hexadecimal, everything else as the system shows it.
    static QString cell(const db::Value& v)
    {
        // Tested first, so that Null can't be mistaken for an empty string. Both occur in the
        // bank: a group's user may have an empty name, shown as nothing, while the unfinished
        // attempts have a Null timeend, shown as "~".
        if (v.isNull())
            return QStringLiteral("~");
        // Zero bytes and bytes that aren't text can't be compared as characters. toHex gives small
        // letters, while SQLite's hex() in the check queries gives capitals, so the same picture
        // is expected as 424d00ff in a query and as 424D00FF in a check.
        if (v.type() == db::DataType::Binary)
            return QString::fromLatin1(v.toBinary().toHex());
        // The form a window would show: True and False as words, a midnight date without its time
        // ("12.12.1997"), a time without a date and without a leading zero ("9:00:00"). The
        // expected rows are written in that form, unlike those of the check queries.
        return v.toText();
    }

    // Shared by all tests of a suite and owned by the two suite functions; a test neither changes
    // nor deletes it.
    static inline QTemporaryDir* bank = nullptr;
    // Paths of the bank's originals, filled by SetUpTestSuite and read by SetUp and pathOf. SetUp
    // runs after it, so the paths are there by then.
    static inline core::SystemFiles files;
    // Removed with the fixture object after the test. Both test bodies keep their databases in
    // local variables, which are gone by that time.
    QTemporaryDir copy;
};

// StatementsBank already derives from ::testing::Test, so just the parameter interface is added
// here; TestWithParam would bring in a second Test base. Keeping the parameter out of
// StatementsBank lets the identity test use the bank without one.
class Statements : public StatementsBank, public ::testing::WithParamInterface<StatementCase>
{
};

// Runs one case. Rows gathered in `got` come either from the engine, for a query, or from the
// file, for a statement, and are compared with the expected list at the end. An engine error takes
// the catch branch, which ends the test there.
TEST_P(Statements, giveWhatTheWindowsRelyOn)
{
    // A reference is enough: googletest keeps the parameter alive for as long as the test runs.
    const StatementCase& c = GetParam();
    // The expected rows are turned into the same type as the collected ones, so that one
    // comparison covers the number of rows, their order and their contents.
    QStringList expected;
    for (const char* r : c.expected)
        expected << QString::fromUtf8(r);
    // Declared outside the try block because the check after it may still add rows.
    QStringList got;
    // Opening, running, reading the rows and closing are all inside, so an error is caught
    // whichever step raises it; an engine may find fault with a text while opening the recordset
    // or later.
    try {
        // Opens the test's own copy, which the statement may change freely.
        auto database = db::Engine::instance().defaultWorkspace().openDatabase(pathOf(c.db));
        // Tests the first character, so an empty field list means a statement to execute. A null
        // pointer is not allowed here; the helpers pass "" instead.
        if (*c.fields) {
            // Split at the bare comma with no trimming, so the list must have no blanks: "a, b"
            // would ask for a field named " b".
            const QStringList fields = QString::fromLatin1(c.fields).split(u',');
            // The recordset type for reading. The rows are taken just once, from first to last.
            auto rs = database->openRecordset(c.jet, db::RecordsetType::Snapshot);
            // The end is tested before the first row is read, so an empty result, as with `in (0
            // )`, passes through without a read and leaves `got` empty.
            for (; !rs->eof(); rs->moveNext()) {
                // Started afresh for each row; otherwise the cells of earlier rows would pile up
                // in later ones.
                QStringList cells;
                // Fields are read by name without their table, so a case can look at part of a
                // long select: testParameters selects twenty columns and compares nine. It also
                // tests the names themselves, including Expr1000, the name the engine gives to the
                // count(*) that has no alias in monitorCountsInOrder.
                for (const QString& f : fields)
                    cells << cell(rs->value(f));
                // The bar isn't escaped, so a value that contains one would look like two cells;
                // keep it out of the fixture texts.
                got << cells.join(u'|');
            }
        } else {
            // Returns no rows; what it did is seen through the check below. The option matches the
            // one used for the picture recordset.
            database->execute(c.jet, db::option::seeChanges);
        }
        // Done before the file is opened a second time, by RawFile, so that the check reads the
        // finished change.
        database->close();
    } catch (const db::Error& e) {
        // With an expected error the numbers must agree. In an ordinary case c.error is 0, so any
        // engine error with another number fails here, and the description says why.
        EXPECT_EQ(e.number(), c.error) << e.description().toStdString();
        // An expected error must also carry a text, since a bare number would tell the person at
        // the window nothing. In an ordinary case the comparison above has already dealt with the
        // error.
        if (c.error) {
            EXPECT_FALSE(e.description().isEmpty());
        }
        // Rows collected before the error don't count, and the file isn't checked after it.
        return;
    }
    // Reached when nothing was thrown. A case made by refused stops here, so that "twoStatements",
    // for example, is reported as accepted and not as a puzzling difference between rows.
    ASSERT_EQ(c.error, 0) << "the engine took a text it should refuse";
    // Empty for queries, whose rows are already in `got`. For statements `got` is still empty at
    // this point, so the two sources don't mix.
    if (*c.check) {
        // Reads the file without the engine, so a mistake the engine made alike in writing and
        // reading can't hide itself. It is given the same copy the statement worked on.
        RawFile raw(pathOf(c.db));
        // Joined with the same bar as the engine's rows, so both kinds of case share one way of
        // writing what they expect.
        for (const QStringList& r : raw.rows(QString::fromUtf8(c.check)))
            got << r.join(u'|');
    }
    // Order and repeats count too. In questionSetTiesInKeyOrder questions 2 and 4 both have number
    // 1, and the list must give 2 before 4.
    EXPECT_EQ(got, expected);
}

// Criteria of the search window as it appends them.
QString withCriteria(const QString& base, const char* criteria)
{
    // Adds nothing between the two parts, so the criteria must bring their own leading blank, or
    // the last column name would run into "and". Example: countsql with the date criterion
    // 05.06.2001 leaves attempts 1 and 3, hence the expected 2.
    return base + QString::fromUtf8(criteria);
}

// Several rules repeat through the table. Text compares without regard to case, so 'б-2' finds
// 'Б-2', and sorts in Russian order, with Ежи before Ёлки. Dates with dots are day first, those
// with slashes month first: '05.06.2001' is stored as 2001-06-05, '02/23/97' as 1997-02-23.
// Deletes cascade from a discipline to its tests and from a test to its questions and attempts,
// but deleting right-hand items keeps key rows, and deleting a group keeps its users. Where no
// order is asked for, rows are expected in key order.
INSTANTIATE_TEST_SUITE_P(
    Forms, Statements,
    ::testing::Values(
        // Catalogue: disciplines and tests.
        query("disciplinesInRussianOrder", Db::Main,
              "select disciplini.disciplinaid, disciplini.disciplina from disciplini   order by disciplini.disciplina",
              "disciplinaid,disciplina", {"2|алгебра", "4|Ежи", "3|Ёлки", "1|Физика"}),
        query("testsOfDiscipline", Db::Main,
              "select scenarii.scenarioid, scenarii.scenario from scenarii   where scenarii.disciplinaid=1 order by "
              "scenarii.scenario",
              "scenarioid,scenario", {"1|Механика", "2|Оптика"}),
        query("testParameters", Db::Main,
              "select scenarii.scenarioid, scenarii.scenario, scenarii.scenauthor, scenarii.scencomment, "
              "scenarii.limscen, scenarii.timescen, scenarii.porvoprosov, scenarii.tipcon, scenarii.numvop, "
              "scenarii.numproc, scenarii.tipnum, scenarii.criteria3, scenarii.criteria4, scenarii.criteria5, "
              "scenarii.criteriazachet, scenarii.datesozd, scenarii.naprav, scenarii.indik, scenarii.limvopr, "
              "scenarii.prevent2 from scenarii   where scenarii.scenarioid=2",
              "scenario,limscen,timescen,tipcon,datesozd,naprav,indik,prevent2,criteria3",
              {"Оптика|False|1:00:00|2|12.12.1997|False|True|True|40"}),
        query("countOfQuestions", Db::Main,
              "select count(voprosi.voprosid) as asallvopros from voprosi   where voprosi.scenarioid=1", "asallvopros",
              {"4"}),
        query("markedQuestionsWhateverTrueWasWrittenAs", Db::Main,
              "select count(voprosi.voprosid) as asnvopros from voprosi   where voprosi.scenarioid=1 and "
              "voprosi.pometka=True",
              "asnvopros", {"3"}),
        query("ratingCaptions", Db::Main,
              "select scenarii.msgcaption, scenarii.msgzagolovok1, scenarii.msgzagolovok2, scenarii.msgzagolovok3, "
              "scenarii.msgzagolovok4, scenarii.msgzagolovok5, scenarii.msgraiting1, scenarii.msgraiting2, "
              "scenarii.msgraiting3, scenarii.msgraiting4, scenarii.msgraiting5 from scenarii where "
              "scenarii.scenarioid=1",
              "msgcaption,msgzagolovok1,msgraiting5", {"~|~|~"}),
        write("updateDiscipline", Db::Main,
              "update disciplini set disciplina='Физика и ''лирика''' where disciplini.disciplinaid=1",
              "SELECT disciplina FROM disciplini WHERE disciplinaid = 1", {"Физика и 'лирика'"}),
        write("insertDiscipline", Db::Main, "insert into disciplini(disciplina) values ( 'Химия')",
              "SELECT disciplinaid, disciplina FROM disciplini WHERE disciplina = 'Химия'", {"5|Химия"}),
        write("deleteDisciplineCascades", Db::Main, "delete  from disciplini where disciplini.disciplinaid=2",
              "SELECT (SELECT count(*) FROM disciplini), (SELECT count(*) FROM scenarii)", {"3|2"}),
        write("updateTest", Db::Main,
              "update scenarii set scenario='Механика 2', scenauthor='Сидоров', scencomment='Строка 1\r\nСтрока 2', "
              "criteria3=-1, criteria4=2, criteria5=3, criteriazachet=4, datesozd='23.02.2004', timescen='0:45:00', "
              "naprav=False, indik=True, limvopr=False, limscen=True, tipcon=3, porvoprosov=1, tipnum=1, numproc=-50, "
              "numvop=7, prevent2=True where scenarii.scenarioid=1",
              "SELECT scenario, scencomment = 'Строка 1' || char(13, 10) || 'Строка 2', criteria3, datesozd, timescen, "
              "naprav, indik, prevent2, numproc FROM scenarii WHERE scenarioid = 1",
              {"Механика 2|1|-1|2004-02-23 00:00:00|1899-12-30 00:45:00|0|1|1|-50"}),
        write("insertTestWithNegativeThresholds", Db::Main,
              "insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, indik, limvopr, "
              "limscen, criteria3, criteria4, criteria5, criteriazachet, tipcon, porvoprosov, tipnum, numproc, numvop, "
              "disciplinaid, prevent2) values ( 'Новый', 'Автор', '\" & # * %', '31.12.2029', '0:00:00', True, True, "
              "False, False, -10, -20, -30, -5, 4, 0, 0, 100, 20, 4, True)",
              "SELECT scenarioid, scenario, scencomment, datesozd, timescen, naprav, criteria3, criteriazachet, "
              "disciplinaid, msgcaption IS NULL FROM scenarii WHERE scenarioid = 4",
              {"4|Новый|\" & # * %|2029-12-31 00:00:00|1899-12-30 00:00:00|1|-10|-5|4|1"}),
        write(
            "deleteTestCascades", Db::Main, "delete from scenarii where scenarii.scenarioid=1",
            "SELECT (SELECT count(*) FROM voprosi), (SELECT count(*) FROM alotveti), (SELECT count(*) FROM sootveti), "
            "(SELECT count(*) FROM vopr_alotveti), (SELECT count(*) FROM oprosi)",
            {"1|1|0|1|1"}),
        query("questionIdsOfTest", Db::Main, "select voprosi.voprosid from voprosi where voprosi.scenarioid=1",
              "voprosid", {"1", "2", "3", "4"}),
        write("deleteAnswersOfQuestions", Db::Answers,
              "delete otveti.*  from otveti  where otveti.voprosid in (1 , 2 )",
              "SELECT oprosid, voprosid FROM otveti ORDER BY rowid", {"1|3", "2|4"}),

        // Question editor.
        query("questionSetTiesInKeyOrder", Db::Main,
              "select  voprosi.voprosid, voprosi.heightvopr, voprosi.timevopr, voprosi.pometka, voprosi.numvopr, "
              "voprosi.tipotvet, voprosi.vopros, voprosi.scenarioid, voprosi.tipvopros, voprosi.linkvopros from "
              "voprosi where voprosi.scenarioid=1 order by voprosi.numvopr",
              "voprosid,numvopr,timevopr,pometka,tipvopros",
              {"2|1|0:01:00|True|~", "4|1|0:01:00|False|~", "1|2|0:01:00|True|~", "3|3|0:01:00|True|~"}),
        query("placeholderMinWithBlanks", Db::Main, "select min (sootvetid) as soot from  sootveti  ", "soot", {"1"}),
        query("placeholderMinReader", Db::Main, "select min(sootvetid) as soot from  sootveti", "soot", {"1"}),
        query("placeholderFirst", Db::Main, "select first(sootveti.sootvetid) as firstsoot from sootveti", "firstsoot",
              {"1"}),
        query("answersOfQuestionStar", Db::Main, "select * from alotveti where alotveti.voprosid=1",
              "alotvetid,alotvet,voprosid,alnum", {"1|ответ а|1|1", "2|ответ б|1|2"}),
        query("keyOfSingleInAlnumOrder", Db::Main,
              "select vopr_alotveti.pravilnost, alotveti.alotvet, alotveti.alnum, vopr_alotveti.pornomer from "
              "vopr_alotveti, alotveti where alotveti.alotvetid=vopr_alotveti.alotvetid and vopr_alotveti.voprosid=1 "
              "order by alotveti.alnum",
              "pravilnost,alotvet,pornomer", {"False|ответ а|0", "True|ответ б|0"}),
        query(
            "matchingKeyRowsThreeTables", Db::Main,
            "select vopr_alotveti.alotvetid, alotveti.alnum, vopr_alotveti.sootvetid, sootveti.sonum from "
            "vopr_alotveti, alotveti, sootveti where alotveti.alotvetid=vopr_alotveti.alotvetid and "
            "sootveti.sootvetid=vopr_alotveti.sootvetid and vopr_alotveti.voprosid=3 and vopr_alotveti.pravilnost=True "
            "order by alotveti.alnum",
            "alnum,sonum", {"1|2", "2|1"}),
        query(
            "sequenceKeyTwoBlanksAfterSelect", Db::Main,
            "select  vopr_alotveti.pornomer, alotveti.alotvetid, alotveti.alnum from alotveti, vopr_alotveti where "
            "vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=4 and vopr_alotveti.pravilnost=True "
            "order by vopr_alotveti.pornomer",
            "pornomer,alnum", {"1|2", "2|1"}),
        write("deleteAnswersTakesTheirKeys", Db::Main, "delete  from alotveti where alotveti.voprosid=1",
              "SELECT count(*) FROM vopr_alotveti WHERE voprosid = 1", {"0"}),
        write("deleteRightItemsKeepsKeyRows", Db::Main, "delete  from sootveti where sootveti.voprosid=3",
              "SELECT count(*) FROM vopr_alotveti WHERE voprosid = 3", {"4"}),
        write("keyRowTrueStoredAsOne", Db::Main,
              "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost,pornomer) values(1 , 2 ,1 , "
              "1 , True ,0)",
              "SELECT pravilnost FROM vopr_alotveti ORDER BY vopr_alotvetid DESC LIMIT 1", {"1"}),
        write("keyRowMinusOneStoredAsOne", Db::Main,
              "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) "
              "values(1,1,1,1,-1,3)",
              "SELECT pravilnost, pornomer FROM vopr_alotveti ORDER BY vopr_alotvetid DESC LIMIT 1", {"1|3"}),
        write("renumberQuestion", Db::Main, "update voprosi set numvopr=4 where voprosi.voprosid=1",
              "SELECT numvopr FROM voprosi WHERE voprosid = 1", {"4"}),
        write("deleteQuestionCascades", Db::Main, "delete  from voprosi where voprosi.voprosid=4",
              "SELECT count(*) FROM alotveti WHERE voprosid = 4", {"0"}),
        query("pasteFindsCopy", Db::Main,
              "select alotveti.alotvetid from alotveti  where alotveti.voprosid=1 and alotveti.alotvet='ОТВЕТ Б' and "
              "alotveti.alnum=2",
              "alotvetid", {"2"}),

        // Users and access.
        query("groupsInOrder", Db::Main,
              "select groupi.groupname, groupi.groupid from groupi  order by groupi.groupname", "groupname,groupid",
              {"а-1|2", "Б-2|1"}),
        query("groupNameTakenIgnoringCase", Db::Main, "select groupi.groupid from groupi  where groupi.groupname='б-2'",
              "groupid", {"1"}),
        query("usersOfGroup", Db::Main,
              "select polsovateli.polsovatelid, polsovateli.family  from polsovateli , groupi   where "
              "polsovateli.groupid=groupi.groupid and groupi.groupid=1 order by polsovateli.family",
              "polsovatelid,family", {"3|ёжиков", "1|Яковлев"}),
        query("oneUser", Db::Main,
              "select * from polsovateli  where polsovateli.polsovatelid=2 order by polsovateli.family",
              "family,name,otche,parol", {"Аксёнов|||2"}),
        write("updateUser", Db::Main,
              "update polsovateli set family='О''Нил', name='Шон', otche='', parol='п''а' where "
              "polsovateli.polsovatelid=1",
              "SELECT family, name, otche, parol FROM polsovateli WHERE polsovatelid = 1", {"О'Нил|Шон||п'а"}),
        write("deleteUser", Db::Main, "delete  from polsovateli where polsovateli.polsovatelid=2",
              "SELECT polsovatelid FROM polsovateli ORDER BY polsovatelid", {"1", "3"}),
        write("renameGroup", Db::Main, "update groupi set groupname='В-3' where groupi.groupid=2",
              "SELECT groupname FROM groupi ORDER BY groupid", {"Б-2", "В-3"}),
        write("deleteGroupOnly", Db::Main, "delete  from groupi where groupi.groupid=2",
              "SELECT (SELECT count(*) FROM groupi), (SELECT count(*) FROM polsovateli)", {"1|3"}),
        query("accessRow", Db::Main,
              "select prava_scen.date1, prava_scen.date2 from prava_scen   where prava_scen.scenarioid=1 and "
              "prava_scen.groupid=1",
              "date1,date2", {"12.12.1997|12.12.1997"}),
        write("accessRowNew", Db::Main,
              "insert into prava_scen ( groupid, scenarioid, date1, date2) values (2 ,1, '12/12/97 0:00:00', "
              "'12/12/97 0:00:00' )",
              "SELECT groupid, date1, date2 FROM prava_scen ORDER BY rowid",
              {"1|1997-12-12 00:00:00|1997-12-12 00:00:00", "2|1997-12-12 00:00:00|1997-12-12 00:00:00"}),
        write("accessOpenNow", Db::Main,
              "update prava_scen set date1='02/23/97 0:00:00' ,date2='12/12/2015 0:00:00' where scenarioid=1 and "
              "groupid=1",
              "SELECT date1, date2 FROM prava_scen", {"1997-02-23 00:00:00|2015-12-12 00:00:00"}),
        write(
            "accessCloseNow", Db::Main,
            "update prava_scen set date1='12/12/97 0:00:00' ,date2='12/12/97 0:00:00' where scenarioid=1 and groupid=1",
            "SELECT date1, date2 FROM prava_scen", {"1997-12-12 00:00:00|1997-12-12 00:00:00"}),
        write("accessSavedFromBoxes", Db::Main,
              "update prava_scen set date1='05.06.2001 8:00:00', date2='06.06.2001 17:30' where scenarioid=1 and "
              "groupid=1",
              "SELECT date1, date2 FROM prava_scen", {"2001-06-05 08:00:00|2001-06-06 17:30:00"}),
        refused("accessSavedWithNoDate",
                "update prava_scen set date1='31.02.2001 8:00:00', date2='06.06.2001 17:30' where scenarioid=1 and "
                "groupid=1",
                3421),

        // Search, result list and appeal.
        query("countOfAllAttempts", Db::Main, countsql, "oproskol", {"3"}),
        query("countByDateCriterion", Db::Main,
              withCriteria(countsql, " and (datevalue(oprosi.datebegin)=datevalue('05.06.2001'))"), "oproskol", {"2"}),
        query("countByTwoCriteria", Db::Main,
              withCriteria(countsql, " and (groupi.groupname='б-2' or groupi.groupname='а-1') and "
                                     "(timevalue(oprosi.timebegin)=timevalue('9:00:00') or "
                                     "timevalue(oprosi.timebegin)=timevalue('10:15:00'))"),
              "oproskol", {"2"}),
        query("countByStatusAndFamily", Db::Main,
              withCriteria(countsql, " and (polsovateli.family='ЯКОВЛЕВ') and (prertext.text='завершён')"), "oproskol",
              {"1"}),
        query("resultListOrdered", Db::Main,
              withCriteria(oprossql, " order by groupi.groupname ,polsovateli.family ,oprosi.datebegin desc, "
                                     "oprosi.timebegin"),
              "groupname,family,oprosid,datebegin,timebegin,timeend,procent,text",
              {"а-1|Аксёнов|2|06.06.2001|9:00:00|~|0|Идёт", "Б-2|ёжиков|3|05.06.2001|11:00:00|~|0|Идёт",
               "Б-2|Яковлев|1|05.06.2001|10:15:00|10:40:00|75|Завершён"}),
        query("resultListByDateOnly", Db::Main,
              withCriteria(oprossql, "  order by oprosi.datebegin desc, oprosi.timebegin"), "oprosid", {"2", "1", "3"}),
        query("resultListByTimeOnly", Db::Main, withCriteria(oprossql, " order by oprosi.timebegin"), "oprosid",
              {"2", "1", "3"}),
        query("criterionDates", Db::Main,
              "select distinct oprosi.datebegin from oprosi  order by oprosi.datebegin desc", "datebegin",
              {"06.06.2001", "05.06.2001"}),
        query("criterionTimes", Db::Main,
              "select distinct oprosi.timebegin from oprosi  order by oprosi.timebegin desc", "timebegin",
              {"11:00:00", "10:15:00", "9:00:00"}),
        query("criterionStatuses", Db::Main, "select prertext.text from prertext  order by prertext.text ", "text",
              {"Завершён", "Идёт"}),
        query(
            "criterionTestsOfDisciplines", Db::Main,
            "select scenarii.scenario from scenarii , disciplini   where disciplini.disciplinaid=scenarii.disciplinaid "
            "and (disciplini.disciplina='физика' or disciplini.disciplina='Алгебра') order by scenarii.scenario",
            "scenario", {"Механика", "Оптика", "Уравнения"}),
        query("criterionUsersOfGroups", Db::Main,
              "select polsovateli.family, polsovateli.name, polsovateli.otche from polsovateli ,  groupi   where "
              "polsovateli.groupid=groupi.groupid and (groupi.groupname='Б-2') order by polsovateli.family",
              "family", {"ёжиков", "Яковлев"}),
        write("deleteAttempts", Db::Main, "delete from oprosi where oprosi.oprosid=1 or oprosi.oprosid=3",
              "SELECT oprosid FROM oprosi", {"2"}),
        write("deleteAttemptAnswers", Db::Answers, "delete from otveti where otveti.oprosid=1 or otveti.oprosid=3",
              "SELECT oprosid, voprosid FROM otveti ORDER BY rowid", {"2|1", "2|4"}),
        query(
            "appealHeaderFiveTables", Db::Main,
            "select oprosi.scentipcon, scenarii.scenario, polsovateli.family, polsovateli.name, polsovateli.otche, "
            "groupi.groupname, oprosi.datebegin, oprosi.timebegin, oprosi.timeend, prertext.text, oprosi.procent, "
            "oprosi.ocenka, oprosi.npravil, oprosi.nvopr from oprosi  , scenarii  , polsovateli  , groupi  ,  prertext "
            "  where polsovateli.polsovatelid=oprosi.polsovatelid and polsovateli.groupid=groupi.groupid and "
            "oprosi.scenarioid=scenarii.scenarioid and oprosi.prerivan=prertext.prerivan and oprosi.oprosid=1",
            "scenario,family,datebegin,timebegin,timeend,text,ocenka",
            {"Механика|Яковлев|05.06.2001|10:15:00|10:40:00|Завершён|4"}),
        query("appealQuestions", Db::Main,
              "select  voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, voprosi.tipvopros, "
              "voprosi.linkvopros from voprosi, oprosi where oprosi.scenarioid=voprosi.scenarioid and oprosi.oprosid=1 "
              "order by voprosi.voprosid",
              "voprosid,numvopr", {"1|2", "2|1", "3|3", "4|1"}),
        query("appealAnswers", Db::Answers,
              "select  otveti.al1, otveti.al2, otveti.al3, otveti.al4, otveti.al5, otveti.al6, otveti.al7, otveti.al8, "
              "otveti.al9, otveti.textotvet, otveti.itog, otveti.voprosid from otveti where otveti.oprosid=1",
              "voprosid,al1,al2,al3,itog", {"1|0|1|~|1", "2|1|0|~|0", "3|2|1|~|1"}),
        query("alternativesInDatabaseOrder", Db::Main,
              "select  vopr_alotveti.pravilnost, alotveti.alotvetid, alotveti.alotvet from alotveti  , vopr_alotveti   "
              "where vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=2",
              "pravilnost,alotvet", {"True|икс", "True|игрек"}),
        query("textAnswerKey", Db::Main,
              "select  alotveti.alotvet from alotveti  , vopr_alotveti   where "
              "vopr_alotveti.alotvetid=alotveti.alotvetid "
              "and vopr_alotveti.voprosid=5 and vopr_alotveti.pravilnost=True order by alotveti.alnum",
              "alotvet", {"сила"}),
        query("matchingLeftDistinct", Db::Main,
              "select distinct alotveti.alotvetid, alotveti.alotvet, alotveti.alnum from alotveti  , vopr_alotveti   "
              "where vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=3 order by alotveti.alnum",
              "alotvetid,alotvet", {"5|слева 1", "6|слева 2"}),
        query("matchingRightDistinct", Db::Main,
              "select distinct sootveti.sootvetid, sootveti.sootvet, sootveti.sonum  from sootveti  , vopr_alotveti   "
              "where vopr_alotveti.sootvetid=sootveti.sootvetid and vopr_alotveti.voprosid=3 order by sootveti.sonum",
              "sootvetid,sootvet", {"1|справа 1", "2|справа 2"}),
        query("matchingPairs", Db::Main,
              "select vopr_alotveti.alotvetid, vopr_alotveti.sootvetid from vopr_alotveti   where "
              "vopr_alotveti.voprosid=3 and vopr_alotveti.pravilnost=True order by vopr_alotveti.alotvetid",
              "alotvetid,sootvetid", {"5|2", "6|1"}),

        // Monitor and statistics.
        query("monitorCorrelatedSubquery", Db::Main,
              "select  polsovateli.family, polsovateli.name, polsovateli.otche,  (select count(voprosi.voprosid)  from "
              "voprosi  where voprosi.pometka=True and voprosi.scenarioid=oprosi.scenarioid)  as vopros , "
              "oprosi.ncomputer, oprosi.oprosid from  polsovateli  , oprosi  where oprosi.prerivan=0 and "
              "polsovateli.polsovatelid=oprosi.polsovatelid order by polsovateli.family",
              "family,name,vopros,ncomputer,oprosid", {"Аксёнов||3|K2|2", "ёжиков|Олег|1|K3|3"}),
        query("monitorCountsInOrder", Db::Answers,
              "select count(*) from otveti where otveti.itog=1 and otveti.oprosid=1 union all select count(*) from "
              "otveti where otveti.oprosid=1",
              "Expr1000", {"2", "3"}),
        query("statisticsGroupsDistinct", Db::Main,
              "select distinct groupi.groupid, groupi.groupname from groupi  , polsovateli  , oprosi    where "
              "oprosi.scenarioid=1 and oprosi.polsovatelid=polsovateli.polsovatelid and "
              "polsovateli.groupid=groupi.groupid "
              "order by groupi.groupname",
              "groupid,groupname", {"2|а-1", "1|Б-2"}),
        query("statisticsChosenAttempts", Db::Main,
              "select polsovateli.family, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, oprosi.npravil, "
              "oprosi.nvopr from polsovateli  , oprosi   where oprosi.polsovatelid=polsovateli.polsovatelid and "
              "oprosi.oprosid in (3 , 1 ) order by polsovateli.family",
              "family,oprosid", {"ёжиков|3", "Яковлев|1"}),
        query("statisticsNoAttemptChosen", Db::Main,
              "select polsovateli.family, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, oprosi.npravil, "
              "oprosi.nvopr from polsovateli  , oprosi   where oprosi.polsovatelid=polsovateli.polsovatelid and "
              "oprosi.oprosid in (0 ) order by polsovateli.family",
              "family", {}),
        query("statisticsAnswers", Db::Answers,
              "select otveti.voprosid, otveti.itog  from otveti  where otveti.oprosid in (2 , 1 ) order by "
              "otveti.voprosid",
              "voprosid,itog", {"1|1", "1|1", "2|0", "3|1", "4|2"}),
        query("statisticsQuestion", Db::Main,
              "select voprosi.voprosid, voprosi.vopros, voprosi.tipotvet from voprosi   where voprosi.scenarioid=1 and "
              "voprosi.numvopr=3",
              "voprosid,vopros", {"3|Сопоставьте"}),

        // Interchange.
        query("exportTestBareColumns", Db::Main,
              "select scenarioid,scenario,scencomment, porvoprosov,timescen ,criteria3, criteria4, criteria5, "
              "criteriazachet, datesozd,naprav, indik, tipcon, numvop, numproc, tipnum , limscen, limvopr, msgcaption, "
              "msgzagolovok1, msgzagolovok2,msgzagolovok3,msgzagolovok4,msgzagolovok5 ,msgraiting1, msgraiting2, "
              "msgraiting3,msgraiting4, msgraiting5 , disciplinaid, scenauthor, prevent2 from scenarii  where "
              "scenarii.scenarioid=1",
              "scenario,timescen,limscen,disciplinaid", {"Механика|0:30:00|True|1"}),
        query("exportAnswersJoin", Db::Main,
              "select alotveti.alotvetid, alotveti.alotvet, alotveti.voprosid, alotveti.alnum from alotveti , voprosi  "
              "where voprosi.voprosid=alotveti.voprosid and voprosi.scenarioid=2",
              "alotvetid,alotvet", {"9|сила"}),
        query("exportHeader", Db::Main,
              "select disciplini.disciplina, scenarii.scenario, scenarii.scenauthor, scenarii.datesozd from scenarii , "
              "disciplini    where scenarii.disciplinaid=disciplini.disciplinaid and scenarii.scenarioid=1",
              "disciplina,scenario,datesozd", {"Физика|Механика|05.06.2001"}),
        query("importTableStar", Db::Main, "select scenarii.* from scenarii", "scenarioid,scenario",
              {"1|Механика", "2|Оптика", "3|Уравнения"}),
        query(
            "importFindsDiscipline", Db::Main,
            "select disciplini.disciplinaid, disciplini.disciplina from disciplini where disciplini.disciplina='ЁЛКИ'",
            "disciplinaid", {"3"}),
        write("readerInsertsQuestionWithSpecials", Db::Main,
              "insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) values "
              "('Строка\r\nс \"кавычками\", & # * % и ''апострофом''' , 1 , 7 , 2 ,1, 1, '00:01:00')",
              "SELECT vopros = 'Строка' || char(13, 10) || 'с \"кавычками\", & # * % и ''апострофом''', numvopr, "
              "pometka, timevopr FROM voprosi WHERE voprosid = 6",
              {"1|7|1|1899-12-30 00:01:00"}),
        query("readerFindsQuestion", Db::Main,
              "select voprosi.voprosid from voprosi where voprosi.vopros='Сопоставьте' and voprosi.tipotvet=4 and "
              "voprosi.numvopr=3 and voprosi.scenarioid=1",
              "voprosid", {"3"}),
        query("readerFindsAnswer", Db::Main,
              "select alotveti.alotvetid from alotveti where alotveti.voprosid=4 and alotveti.alnum=2 and "
              "alotveti.alotvet='второй'",
              "alotvetid", {"8"}),

        // Test deletion: the pictures of the test's questions, and a list of a single id.
        write("deletePicturesOfQuestions", Db::Pictures,
              "delete voprpici.*  from voprpici  where voprpici.voprosid in (1 , 3 )",
              "SELECT voprosid FROM voprpici ORDER BY rowid", {"4"}),
        write("deleteAnswersOfOnlyQuestion", Db::Answers, "delete otveti.*  from otveti  where otveti.voprosid in (2 )",
              "SELECT oprosid, voprosid FROM otveti ORDER BY rowid", {"1|1", "1|3", "2|1", "2|4"}),

        // Question editor: the set reopened after a save, the stores of answers and pictures.
        query("questionSetReopenedAfterSave", Db::Main,
              "select  voprosi.voprosid, voprosi.tipvopros, voprosi.linkvopros, voprosi.heightvopr, voprosi.timevopr, "
              "voprosi.pometka, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, voprosi.scenarioid from voprosi  "
              "where voprosi.scenarioid=1 order by voprosi.numvopr",
              "voprosid,numvopr,vopros", {"2|1|Какие?", "4|1|Упорядочьте", "1|2|Сколько?", "3|3|Сопоставьте"}),
        query("placeholderMinOneTrailingBlank", Db::Main, "select min (sootvetid) as soot from  sootveti ", "soot",
              {"1"}),
        write(
            "keyRowNegativeNumberBox", Db::Main,
            "insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) "
            "values(1,2,1,1,0,-3)",
            "SELECT voprosid, alotvetid, pravilnost, pornomer FROM vopr_alotveti ORDER BY vopr_alotvetid DESC LIMIT 1",
            {"1|2|0|-3"}),
        write("deleteAnswersOneBlank", Db::Main, "delete from alotveti where alotveti.voprosid=2",
              "SELECT (SELECT count(*) FROM alotveti WHERE voprosid = 2), (SELECT count(*) FROM vopr_alotveti WHERE "
              "voprosid = 2), (SELECT count(*) FROM alotveti)",
              {"0|0|7"}),
        query("answersRecordSourceBareColumns", Db::Main,
              "select alotvetid, voprosid, alotvet, alnum from alotveti where alotveti.voprosid=2",
              "alotvetid,voprosid,alotvet,alnum", {"3|2|икс|1", "4|2|игрек|2"}),
        query("rightItemsRecordSource", Db::Main, "select * from sootveti where sootveti.voprosid=3",
              "sootvetid,sootvet,voprosid,sonum", {"1|справа 1|3|1", "2|справа 2|3|2"}),
        query("textAnswerShownInEditor", Db::Main,
              "select alotveti.alotvet, alotveti.alnum from vopr_alotveti, alotveti where "
              "alotveti.alotvetid=vopr_alotveti.alotvetid and vopr_alotveti.voprosid=5 order by alotveti.alnum",
              "alotvet,alnum", {"сила|1"}),
        query("leftItemsShownInEditor", Db::Main,
              "select alotveti.alotvetid, alotveti.alotvet from alotveti where alotveti.voprosid=3 order by "
              "alotveti.alnum",
              "alotvetid,alotvet", {"5|слева 1", "6|слева 2"}),
        query("rightItemsShownTwoBlanksBeforeFrom", Db::Main,
              "select sootveti.sootvetid, sootveti.sootvet  from sootveti where sootveti.voprosid=3 order by "
              "sootveti.sonum",
              "sootvetid,sootvet", {"1|справа 1", "2|справа 2"}),
        query("pictureShownNoBlankAfterComma", Db::Pictures,
              "select voprpici.voprosid,voprpici.voprpic from voprpici where voprpici.voprosid=3", "voprosid,voprpic",
              {"3|89504e47001a"}),
        query("pictureOfQuestionWithout", Db::Pictures,
              "select voprpici.voprosid,voprpici.voprpic from voprpici where voprpici.voprosid=2", "voprosid", {}),
        write("pictureReplacedFirstDeleted", Db::Pictures, "delete  from voprpici where voprpici.voprosid=3",
              "SELECT voprosid FROM voprpici ORDER BY rowid", {"1", "4"}),
        write("deleteQuestionRecordedAnswers", Db::Answers, "delete from otveti where otveti.voprosid=1",
              "SELECT oprosid, voprosid FROM otveti ORDER BY rowid", {"1|2", "1|3", "2|4"}),
        write("deleteQuestionPicture", Db::Pictures, "delete from voprpici where voprpici.voprosid=1",
              "SELECT voprosid, hex(voprpic) FROM voprpici ORDER BY rowid", {"3|89504E47001A", "4|424D00FF"}),

        // Question memory: the source rows of a paste and the copies found again.
        query("pasteSourceQuestion", Db::Main, "select voprosi.* from voprosi where voprosi.voprosid=3",
              "voprosid,vopros,tipotvet,heightvopr,timevopr,numvopr,pometka,scenarioid,tipvopros,linkvopros",
              {"3|Сопоставьте|4|1|0:01:00|3|True|1|~|~"}),
        query("pasteSourceAnswersById", Db::Main,
              "select alotveti.* from alotveti where alotveti.voprosid=3 order by alotveti.alotvetid",
              "alotvetid,alotvet,voprosid,alnum", {"5|слева 1|3|1", "6|слева 2|3|2"}),
        query("pasteSourceRightItemsById", Db::Main,
              "select sootveti.* from sootveti where sootveti.voprosid=3 order by sootveti.sootvetid",
              "sootvetid,sootvet,voprosid,sonum", {"1|справа 1|3|1", "2|справа 2|3|2"}),
        query("pasteFindsRightItemCopy", Db::Main,
              "select sootveti.sootvetid from sootveti  where sootveti.voprosid=3 and sootveti.sootvet='СПРАВА 2' and "
              "sootveti.sonum=2",
              "sootvetid", {"2"}),
        query("pasteSourceKeyRowsInKeyOrder", Db::Main,
              "select vopr_alotveti.* from vopr_alotveti where vopr_alotveti.voprosid=3",
              "vopr_alotvetid,voprosid,alotvetid,sootvetid,blok,pravilnost,pornomer",
              {"5|3|5|2|1|True|~", "6|3|6|1|1|True|~", "7|3|5|1|1|False|~", "8|3|5|2|1|False|~"}),
        query("pasteSourcePicture", Db::Pictures, "select voprpici.voprpic from voprpici where voprpici.voprosid=4",
              "voprpic", {"424d00ff"}),
        query("pasteCopyPictureStar", Db::Pictures, "select voprpici.* from voprpici where voprpici.voprosid=1",
              "voprosid,voprpic", {"1|474946383961"}),

        // Users and access.
        query("groupAddFindsNameIgnoringCase", Db::Main,
              "select groupi.groupid, groupi.groupname from groupi  where groupi.groupname='А-1'", "groupid,groupname",
              {"2|а-1"}),
        query("usersAllInKeyOrder", Db::Main, "select * from polsovateli", "polsovatelid,groupid,family",
              {"1|1|Яковлев", "2|2|Аксёнов", "3|1|ёжиков"}),
        query("accessGroupsThreeBlanks", Db::Main,
              "select groupi.groupid, groupi.groupname from groupi   order by groupi.groupname", "groupid,groupname",
              {"2|а-1", "1|Б-2"}),
        write("accessSavedWithLeadingZeroAndMidnight", Db::Main,
              "update prava_scen set date1='05.06.2001 08:05:00', date2='06.06.2001 0:00:00' where scenarioid=1 and "
              "groupid=1",
              "SELECT date1, date2 FROM prava_scen", {"2001-06-05 08:05:00|2001-06-06 00:00:00"}),

        // Search: the remaining criterion lists, all seven criteria at once, the other orders.
        query("criterionDisciplines", Db::Main,
              "select disciplini.disciplina from disciplini  order by disciplini.disciplina", "disciplina",
              {"алгебра", "Ежи", "Ёлки", "Физика"}),
        query("criterionGroups", Db::Main, "select groupi.groupname from groupi  order by groupi.groupname",
              "groupname", {"а-1", "Б-2"}),
        query(
            "criterionTestsOfAllDisciplinesInKeyOrder", Db::Main,
            "select scenarii.scenario from scenarii , disciplini   where disciplini.disciplinaid=scenarii.disciplinaid",
            "scenario", {"Механика", "Оптика", "Уравнения"}),
        query("criterionUsersOfAllGroupsInKeyOrder", Db::Main,
              "select polsovateli.family, polsovateli.name, polsovateli.otche from polsovateli ,  groupi   where "
              "polsovateli.groupid=groupi.groupid",
              "family,name,otche", {"Яковлев|Иван|Петрович", "Аксёнов||", "ёжиков|Олег|"}),
        query("countBySevenCriteria", Db::Main,
              withCriteria(countsql,
                           " and (disciplini.disciplina='физика') and (scenarii.scenario='МЕХАНИКА' or "
                           "scenarii.scenario='Оптика') and (groupi.groupname='Б-2') and (polsovateli.family='Яковлев' "
                           "or polsovateli.family='Ёжиков') and (datevalue(oprosi.datebegin)=datevalue('05.06.2001')) "
                           "and (timevalue(oprosi.timebegin)=timevalue('10:15:00') or "
                           "timevalue(oprosi.timebegin)=timevalue('11:00:00')) and (prertext.text='Завершён' or "
                           "prertext.text='Идёт')"),
              "oproskol", {"2"}),
        query(
            "resultListBySevenCriteria", Db::Main,
            withCriteria(oprossql,
                         " and (disciplini.disciplina='физика') and (scenarii.scenario='МЕХАНИКА' or "
                         "scenarii.scenario='Оптика') and (groupi.groupname='Б-2') and (polsovateli.family='Яковлев' "
                         "or polsovateli.family='Ёжиков') and (datevalue(oprosi.datebegin)=datevalue('05.06.2001')) "
                         "and (timevalue(oprosi.timebegin)=timevalue('10:15:00') or "
                         "timevalue(oprosi.timebegin)=timevalue('11:00:00')) and (prertext.text='Завершён' or "
                         "prertext.text='Идёт') order by groupi.groupname ,polsovateli.family ,oprosi.datebegin desc, "
                         "oprosi.timebegin"),
            "oprosid,family,scenario", {"3|ёжиков|Оптика", "1|Яковлев|Механика"}),
        query("countMatchingNothing", Db::Main, withCriteria(countsql, " and (groupi.groupname='нет такой')"),
              "oproskol", {"0"}),
        query("resultListByGroupAndDate", Db::Main,
              withCriteria(oprossql, " order by groupi.groupname ,oprosi.datebegin desc, oprosi.timebegin"), "oprosid",
              {"2", "1", "3"}),
        query("resultListByFamilyAndDate", Db::Main,
              withCriteria(oprossql, "  order by polsovateli.family  ,oprosi.datebegin desc, oprosi.timebegin"),
              "oprosid", {"2", "3", "1"}),
        query("resultListByGroupAndFamily", Db::Main,
              withCriteria(oprossql, " order by groupi.groupname ,polsovateli.family, oprosi.timebegin"), "oprosid",
              {"2", "3", "1"}),
        query("resultListByFamilyOnly", Db::Main,
              withCriteria(oprossql, "  order by polsovateli.family, oprosi.timebegin"), "oprosid", {"2", "3", "1"}),
        write("deleteOneAttempt", Db::Main, "delete from oprosi where oprosi.oprosid=2",
              "SELECT oprosid FROM oprosi ORDER BY oprosid", {"1", "3"}),

        // Appeal: alternatives in their order, the items of a sequence.
        query("appealAlternativesInAlnumOrder", Db::Main,
              "select  vopr_alotveti.pravilnost, alotveti.alotvetid, alotveti.alotvet from alotveti  , vopr_alotveti   "
              "where vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=1 order by alotveti.alnum",
              "pravilnost,alotvetid,alotvet", {"False|1|ответ а", "True|2|ответ б"}),
        query("sequenceItemsThreeBlanks", Db::Main,
              "select  alotveti.alotvet from alotveti   where alotveti.voprosid=4 order by alotveti.alnum", "alotvet",
              {"первый", "второй"}),

        // Statistics.
        query("statisticsAttemptsOfGroup", Db::Main,
              "select polsovateli.family, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, oprosi.npravil, "
              "oprosi.nvopr from oprosi  , polsovateli   where oprosi.scenarioid=1 and polsovateli.groupid=2 and "
              "oprosi.polsovatelid=polsovateli.polsovatelid order by polsovateli.family",
              "family,oprosid,datebegin,timebegin,npravil,nvopr", {"Аксёнов|2|06.06.2001|9:00:00|0|4"}),
        query("statisticsQuestionNumbers", Db::Main,
              "select voprosi.numvopr, voprosi.voprosid from voprosi where voprosi.scenarioid=1 order by "
              "voprosi.voprosid",
              "numvopr,voprosid", {"2|1", "1|2", "3|3", "1|4"}),
        query("statisticsLeftDistinctTwoBlanks", Db::Main,
              "select  distinct alotveti.alotvetid, alotveti.alotvet, alotveti.alnum from alotveti  , vopr_alotveti   "
              "where vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=3 order by alotveti.alnum",
              "alotvetid,alotvet,alnum", {"5|слева 1|1", "6|слева 2|2"}),
        query("statisticsRightDistinctTwoBlanks", Db::Main,
              "select  distinct sootveti.sootvetid, sootveti.sootvet, sootveti.sonum  from sootveti  , vopr_alotveti   "
              "where vopr_alotveti.sootvetid=sootveti.sootvetid and vopr_alotveti.voprosid=3 order by sootveti.sonum",
              "sootvetid,sootvet,sonum", {"1|справа 1|1", "2|справа 2|2"}),
        query("statisticsTextKeyUnordered", Db::Main,
              "select  alotveti.alotvet from alotveti  , vopr_alotveti   where "
              "vopr_alotveti.alotvetid=alotveti.alotvetid "
              "and vopr_alotveti.voprosid=5 and vopr_alotveti.pravilnost=True",
              "alotvet", {"сила"}),

        // Export sources, import lookups, the text reader and the writers.
        query("exportDisciplineOfTest", Db::Main,
              "select disciplini.disciplinaid, disciplini.disciplina from disciplini , scenarii  where "
              "disciplini.disciplinaid=scenarii.disciplinaid and scenarii.scenarioid=3",
              "disciplinaid,disciplina", {"2|алгебра"}),
        query("exportQuestionsBareColumns", Db::Main,
              "select voprosid, vopros, tipotvet, heightvopr, timevopr, numvopr, pometka, scenarioid, tipvopros, "
              "linkvopros from voprosi  where voprosi.scenarioid=1",
              "voprosid,tipotvet,numvopr,pometka", {"1|1|2|True", "2|2|1|True", "3|4|3|True", "4|5|1|False"}),
        query("exportRightItemsJoin", Db::Main,
              "select sootveti.sootvetid, sootveti.sootvet, sootveti.voprosid, sootveti.sonum from sootveti , voprosi  "
              "where voprosi.voprosid=sootveti.voprosid and voprosi.scenarioid=1",
              "sootvetid,sootvet,voprosid,sonum", {"1|справа 1|3|1", "2|справа 2|3|2"}),
        query("exportKeyRowsJoinNoBlanksAfterCommas", Db::Main,
              "select vopr_alotveti.vopr_alotvetid, vopr_alotveti.voprosid,vopr_alotveti.alotvetid,"
              "vopr_alotveti.sootvetid,vopr_alotveti.blok,vopr_alotveti.pravilnost,vopr_alotveti.pornomer from "
              "vopr_alotveti , voprosi  where voprosi.voprosid=vopr_alotveti.voprosid and voprosi.scenarioid=2",
              "vopr_alotvetid,voprosid,alotvetid,sootvetid,blok,pravilnost,pornomer", {"11|5|9|1|1|True|~"}),
        query("importQuestionsOfNewTest", Db::Main, "select voprosi.* from voprosi where voprosi.scenarioid=2",
              "voprosid,vopros", {"5|Напишите"}),
        query("importKeyRowsAll", Db::Main, "select vopr_alotveti.* from vopr_alotveti", "vopr_alotvetid",
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}),
        write("readerInsertsRightItem", Db::Main,
              "insert into sootveti(voprosid, sonum, sootvet) values (3 , 3 , 'справа ''3''') ",
              "SELECT sootvetid, voprosid, sonum, sootvet FROM sootveti ORDER BY sootvetid DESC LIMIT 1",
              {"3|3|3|справа '3'"}),
        query("readerFindsRightItem", Db::Main,
              "select sootveti.sootvetid from sootveti where sootveti.voprosid=3 and sootveti.sonum=2 and "
              "sootveti.sootvet='справа 2'",
              "sootvetid", {"2"}),
        query("writerQuestionCursor", Db::Main,
              "select  voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros from voprosi   where "
              "voprosi.scenarioid=1 order by voprosi.numvopr",
              "voprosid,numvopr,tipotvet", {"2|1|2", "4|1|5", "1|2|1", "3|3|4"}),
        query("wordCopyQuestions", Db::Main,
              "select  voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, voprosi.tipvopros, "
              "voprosi.linkvopros from voprosi   where voprosi.scenarioid=2 order by voprosi.numvopr",
              "voprosid,numvopr,tipotvet,vopros,tipvopros,linkvopros", {"5|1|3|Напишите|~|~"}),
        query("wordCopySingleOneBlank", Db::Main,
              "select vopr_alotveti.pravilnost, alotveti.alotvetid, alotveti.alotvet from alotveti  , vopr_alotveti   "
              "where vopr_alotveti.alotvetid=alotveti.alotvetid and vopr_alotveti.voprosid=1",
              "pravilnost,alotvet", {"False|ответ а", "True|ответ б"}),

        // Texts the engine must refuse rather than guess at.
        refused("unfinishedWhere", "select * from groupi where", 3000),
        refused("dataDefinition", "create table x (a integer)", 3000),
        refused("unknownFunction", "select ucase(groupi.groupname) as g from groupi", 3000),
        refused("unknownColumn", "select groupi.nosuch from groupi", 3061),
        refused("unknownTable", "select * from nosuch", 3078),
        refused("twoStatements", "delete from groupi; delete from polsovateli", 3000)),
    [](const auto& info) { return std::string(info.param.name); });

// The reader learns the id of the row it has just inserted from the same connection.
TEST_F(StatementsBank, identityOfTheLastInsert)
{
    // The same database object serves all the statements below, because the last identity belongs
    // to the connection that made the insert.
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(pathOf(Db::Main));
    // The bank holds nine rows in alotveti, so this one gets key 10. The text has a blank at its
    // end, as the reader's inserts in the table above do.
    maindb->execute(QStringLiteral("insert into alotveti(voprosid, alnum, alotvet) values (5 , 2 , 'сила') "),
                    db::option::seeChanges);
    // The column has no name in the text, so its value is read by position below, not by name as
    // in the table's cases.
    auto rs = maindb->openRecordset(QStringLiteral("select @@identity"), db::RecordsetType::Snapshot);
    // Stops the test if there is no row, as there would be no value to read.
    ASSERT_FALSE(rs->eof());
    // The key of the new row, not the question number 5 or the alnum 2 that were inserted with it.
    EXPECT_EQ(rs->value(0).toLong(), 10);
    // A second insert, this time without the option, must move the identity on as well. It runs
    // while the first snapshot is still open.
    maindb->execute(QStringLiteral("insert into alotveti(voprosid, alnum, alotvet) values (5 , 3 , 'сила') "));
    // Asked again in a new recordset, because a snapshot keeps the value it was opened with.
    auto again = maindb->openRecordset(QStringLiteral("select @@identity"), db::RecordsetType::Snapshot);
    // One more than before, which shows that the value follows the latest insert and isn't kept
    // from the first question.
    EXPECT_EQ(again->value(0).toLong(), 11);
}

} // namespace
