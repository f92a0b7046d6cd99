// The catalogue's statements, the reading of the parameter boxes and the display of stored values,
// without any window.

#include "core/catalogue.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QDateTime>
#include <cctype>
#include <string>

using namespace core::catalogue;

namespace
{

// Checks the catalogue's logic in two layers. The first compares statement texts, box readings and
// displayed values with exact expectations and opens no database; sampleValues and sampleInput
// give valid starting points that single tests then change. The second, built on CatalogueRows,
// runs the same functions on real files copied from one pristine set, so a statement with the
// right text must also work in the engine. The quote character below is handed to the functions
// that write text into a statement.
const QString q = QStringLiteral("'");

} // namespace

// The text is wrapped in quotes and the quotes inside are doubled. Two quotes therefore become
// four plus the outer two, six in all. A null string gives an empty literal, not Null.
TEST(CatalogueLiteral, DoublesEveryQuoteInside)
{
    EXPECT_EQ(textLiteral(QStringLiteral("Д'Артаньян"), q), QStringLiteral("'Д''Артаньян'"));
    EXPECT_EQ(textLiteral(QStringLiteral("''"), q), QStringLiteral("''''''"));
    EXPECT_EQ(textLiteral(QString(), q), QStringLiteral("''"));
    // A name that tries to close the literal stays inside it.
    EXPECT_EQ(textLiteral(QStringLiteral("x'); delete from disciplini; --"), q),
              QStringLiteral("'x''); delete from disciplini; --'"));
}

// The texts are compared character by character, runs of spaces included, so tidying the spacing
// in the code breaks these tests although the engine would not mind.
TEST(CatalogueStatements, DisciplineTexts)
{
    EXPECT_EQ(disciplinesSql(), QStringLiteral("select disciplini.disciplinaid, disciplini.disciplina from "
                                               "disciplini   order by disciplini.disciplina"));
    EXPECT_EQ(disciplineUpdateSql(QStringLiteral("Д'Артаньян"), 7, q),
              QStringLiteral("update disciplini set disciplina='Д''Артаньян' where disciplini.disciplinaid=7"));
    EXPECT_EQ(disciplineInsertSql(QStringLiteral("Физика"), q),
              QStringLiteral("insert into disciplini(disciplina) values ( 'Физика')"));
    EXPECT_EQ(disciplineDeleteSql(12), QStringLiteral("delete  from disciplini where disciplini.disciplinaid=12"));
}

TEST(CatalogueStatements, TestListAndCounts)
{
    EXPECT_EQ(scenListSql(3), QStringLiteral("select scenarii.scenarioid, scenarii.scenario from scenarii   where "
                                             "scenarii.disciplinaid=3 order by scenarii.scenario"));
    // The two counts differ by one condition, pometka=True. Each has its own column alias, so code
    // reading the result by name must use the matching one.
    EXPECT_EQ(countAllSql(5), QStringLiteral("select count(voprosi.voprosid) as asallvopros from voprosi   where "
                                             "voprosi.scenarioid=5"));
    EXPECT_EQ(countMarkedSql(5), QStringLiteral("select count(voprosi.voprosid) as asnvopros from voprosi   where "
                                                "voprosi.scenarioid=5 and voprosi.pometka=True"));
    EXPECT_EQ(
        scenParSql(9),
        QStringLiteral("select scenarii.scenarioid, scenarii.scenario, scenarii.scenauthor, scenarii.scencomment, "
                       "scenarii.limscen, scenarii.timescen, scenarii.porvoprosov, scenarii.tipcon, "
                       "scenarii.numvop, scenarii.numproc, scenarii.tipnum, scenarii.criteria3, "
                       "scenarii.criteria4, scenarii.criteria5, scenarii.criteriazachet, scenarii.datesozd, "
                       "scenarii.naprav, scenarii.indik, scenarii.limvopr, scenarii.prevent2 from scenarii   "
                       "where scenarii.scenarioid=9"));
}

// The question ids are a query of their own because answers and pictures lie in other files, where
// the delete can name them just by number.
TEST(CatalogueStatements, DeleteOfATest)
{
    EXPECT_EQ(questionIdsSql(4), QStringLiteral("select voprosi.voprosid from voprosi where voprosi.scenarioid=4"));
    EXPECT_EQ(scenDeleteSql(4), QStringLiteral("delete from scenarii where scenarii.scenarioid=4"));
    // The ids are joined with " , " and a space stands before the closing bracket: {11, 12, 15}
    // becomes (11 , 12 , 15 ).
    EXPECT_EQ(otvetiDeleteSql({11}), QStringLiteral("delete otveti.*  from otveti  where otveti.voprosid in (11 )"));
    EXPECT_EQ(otvetiDeleteSql({11, 12, 15}),
              QStringLiteral("delete otveti.*  from otveti  where otveti.voprosid in (11 , 12 , 15 )"));
    EXPECT_EQ(voprpiciDeleteSql({11, 12}),
              QStringLiteral("delete voprpici.*  from voprpici  where voprpici.voprosid in (11 , 12 )"));
    // With no ids the result is an empty string, since "in ()" is not a valid condition. A caller
    // has to skip an empty statement instead of running it.
    EXPECT_TRUE(otvetiDeleteSql({}).isEmpty());
    EXPECT_TRUE(voprpiciDeleteSql({}).isEmpty());
}

// Eleven columns of one table and one row: the caption, five headings and five texts.
// RatingTextsWrittenThroughTheRecordSet opens this same select as an editable record set.
TEST(CatalogueStatements, RatingSelect)
{
    EXPECT_EQ(raitingSql(2),
              QStringLiteral("select scenarii.msgcaption, scenarii.msgzagolovok1, scenarii.msgzagolovok2, "
                             "scenarii.msgzagolovok3, scenarii.msgzagolovok4, scenarii.msgzagolovok5, "
                             "scenarii.msgraiting1, scenarii.msgraiting2, scenarii.msgraiting3, "
                             "scenarii.msgraiting4, scenarii.msgraiting5 from scenarii where scenarii.scenarioid=2"));
}

namespace
{

// The four thresholds differ from one another and the yes/no values are mixed, so most swaps of
// two columns change the expected text. The name holds quotes to show that doubling reaches whole
// statements.
ScenarioValues sampleValues()
{
    ScenarioValues v;
    v.scenario = QStringLiteral("Тест 'А'");
    v.scenauthor = QStringLiteral("Иванов");
    v.scencomment = QStringLiteral("без");
    v.datesozd = QDate(2024, 3, 5);
    v.criteria3 = 70;
    v.criteria4 = 80;
    v.criteria5 = 95;
    v.criteriazachet = 60;
    v.naprav = true;
    v.indik = false;
    v.limvopr = false;
    v.limscen = true;
    v.timescen = QStringLiteral("2:00:00");
    v.tipcon = 2;
    v.porvoprosov = 1;
    v.tipnum = 0;
    v.numproc = 100;
    v.numvop = 20;
    v.prevent2 = true;
    return v;
}

} // namespace

// Nineteen columns are set. The test's own id stands in the condition, and the discipline is
// absent, so an edit cannot move a test to another discipline. Texts, the date and the time are
// quoted; numbers and True or False are not.
TEST(CatalogueStatements, UpdateOfATestInColumnOrder)
{
    EXPECT_EQ(scenUpdateSql(sampleValues(), 8, q),
              QStringLiteral("update scenarii set scenario='Тест ''А''', scenauthor='Иванов', scencomment='без', "
                             "criteria3=70, criteria4=80, criteria5=95, criteriazachet=60, datesozd='05.03.2024', "
                             "timescen='2:00:00', naprav=True, indik=False, limvopr=False, limscen=True, tipcon=2, "
                             "porvoprosov=1, tipnum=0, numproc=100, numvop=20, prevent2=True where "
                             "scenarii.scenarioid=8"));
}

// The order differs from the update: here the date and time come before the yes/no values and the
// thresholds after them. Names and values must stay in step, since a shift between two numbers
// would still run. The end reads 20, 3, True: numvop, then the discipline's id, then prevent2.
TEST(CatalogueStatements, InsertOfATestInColumnOrder)
{
    EXPECT_EQ(scenInsertSql(sampleValues(), 3, q),
              QStringLiteral("insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, "
                             "indik, limvopr, limscen, criteria3, criteria4, criteria5, criteriazachet, tipcon, "
                             "porvoprosov, tipnum, numproc, numvop, disciplinaid, prevent2) values ( 'Тест ''А''', "
                             "'Иванов', 'без', '05.03.2024', '2:00:00', True, False, False, True, 70, 80, 95, 60, "
                             "2, 1, 0, 100, 20, 3, True)"));
}

// An empty time becomes an unquoted Null, not an empty literal. The neighbouring text is part of
// the check, so the Null is known to stand in the time's place.
TEST(CatalogueStatements, EmptyTimeStoresNoTime)
{
    ScenarioValues v = sampleValues();
    v.timescen.clear();
    EXPECT_TRUE(scenUpdateSql(v, 1, q).contains(QStringLiteral(", timescen=Null, ")));
    EXPECT_TRUE(scenInsertSql(v, 1, q).contains(QStringLiteral("'05.03.2024', Null, True")));
}

// nullopt as the expected value means that the text must be refused. The text is UTF-8.
struct WholeCase {
    const char* text;
    std::optional<qint32> expected;
};

// Has no members of its own; it ties the test body to the table of cases.
class CatalogueWholeNumber : public ::testing::TestWithParam<WholeCase>
{
};

TEST_P(CatalogueWholeNumber, ReadsAsTheBoxesAre)
{
    const WholeCase& c = GetParam();
    EXPECT_EQ(wholeNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Comma and point both work as the decimal mark, and halves go to the even neighbour: 70,5 gives
// 70 but 71,5 gives 72, and -2,5 gives -2. Text after a number spoils it, spaces around it do not.
// The range is 32 bits, so 2147483648 is refused by one. The lowest value is written as
// -2147483647 - 1 because 2147483648 does not fit an int literal. Cases are named by index, as
// their texts hold characters that a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueWholeNumber,
    ::testing::Values(WholeCase{"70", 70}, WholeCase{" 80 ", 80}, WholeCase{"-5", -5}, WholeCase{"70,4", 70},
                      WholeCase{"70,6", 71}, WholeCase{"70,5", 70}, WholeCase{"71,5", 72}, WholeCase{"-2,5", -2},
                      WholeCase{"0,5", 0}, WholeCase{"2.5", 2}, WholeCase{"2147483647", 2147483647},
                      WholeCase{"-2147483648", -2147483647 - 1}, WholeCase{"2147483648", std::nullopt},
                      WholeCase{"", std::nullopt}, WholeCase{"abc", std::nullopt}, WholeCase{"12abc", std::nullopt}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return "case" + std::to_string(info.index); });

namespace
{

// A form in which every box reads without complaint. Tests spoil one box at a time, so a refusal
// can be traced to that box.
ScenarioInput sampleInput()
{
    ScenarioInput in;
    in.name = QStringLiteral("Механика");
    in.author = QStringLiteral("Петров");
    in.comment = QStringLiteral("строка 1\nстрока 2");
    in.date = QStringLiteral("05.03.2024");
    in.crit3 = QStringLiteral("70");
    in.crit4 = QStringLiteral("80");
    in.crit5 = QStringLiteral("95");
    in.critzachet = QStringLiteral("70");
    // The yes/no boxes hold a list index: 0 is yes and 1 is no. Here naprav therefore reads as
    // true, while indik, limvopr and limscen read as false.
    in.naprav = 0;
    in.indik = 1;
    in.limvopr = 1;
    in.limscen = 1;
    in.time = QStringLiteral("2:00:00");
    in.tipcon = 0;
    in.porvoprosov = 1;
    in.tipnum = 1;
    in.numproc = QStringLiteral("100");
    in.numvop = QStringLiteral("20");
    in.prevent2 = false;
    return in;
}

} // namespace

TEST(CatalogueInput, ReadsEveryBox)
{
    ScenarioInput in = sampleInput();
    in.date = QStringLiteral("05.03.2024 13:45:00"); // the time of day is dropped
    const ReadResult r = readScenarioInput(in);
    // A fatal check, because the next line dereferences the optional. The message is printed to
    // show which box was refused.
    ASSERT_TRUE(r.values) << r.message.toStdString();
    const ScenarioValues& v = *r.values;
    EXPECT_EQ(v.scenario, in.name);
    EXPECT_EQ(v.scenauthor, in.author);
    EXPECT_EQ(v.scencomment, in.comment);
    EXPECT_EQ(v.datesozd, QDate(2024, 3, 5));
    EXPECT_EQ(v.criteria3, 70);
    EXPECT_EQ(v.criteriazachet, 70);
    EXPECT_TRUE(v.naprav);
    EXPECT_FALSE(v.indik);
    EXPECT_FALSE(v.limscen);
    // The time is read and kept although limscen is false, so switching the limit off does not
    // lose the value typed beside it.
    EXPECT_EQ(v.timescen, QStringLiteral("2:00:00"));
    EXPECT_EQ(v.tipcon, 0);
    EXPECT_EQ(v.porvoprosov, 1);
    EXPECT_EQ(v.tipnum, 1);
    EXPECT_EQ(v.numproc, 100);
    EXPECT_EQ(v.numvop, 20);
    EXPECT_FALSE(v.prevent2);
}

// The three spellings mean 1 September. Month first, the first two would give 9 January, a valid
// date that no error would reveal.
TEST(CatalogueInput, TypedCreationDateIsReadDayFirst)
{
    for (const char* typed : {"01/09/2026", "1-9-26", "01.09.2026"}) {
        ScenarioInput in = sampleInput();
        in.date = QString::fromUtf8(typed);
        const ReadResult r = readScenarioInput(in);
        ASSERT_TRUE(r.values) << typed;
        EXPECT_EQ(r.values->datesozd, QDate(2026, 9, 1)) << typed;
    }
}

// Outer spaces stay and the quote is not yet doubled. Doubling belongs to the building of the
// statement; doing it here too would store two quotes.
TEST(CatalogueInput, NameIsTakenAsTyped)
{
    ScenarioInput in = sampleInput();
    in.name = QStringLiteral("  Д'Артаньян  ");
    const ReadResult r = readScenarioInput(in);
    ASSERT_TRUE(r.values);
    EXPECT_EQ(r.values->scenario, in.name);
}

// situation doubles as the test's name, spoil makes one change to a valid form, and message is the
// exact text expected. A plain function pointer is enough because the lambdas capture nothing.
struct BadInputCase {
    const char* situation;
    void (*spoil)(ScenarioInput&);
    const char* message;
};

class CatalogueBadInput : public ::testing::TestWithParam<BadInputCase>
{
};

// A refusal leaves values empty and names the box by the caption the user sees.
TEST_P(CatalogueBadInput, RefusesWithTheBoxNamed)
{
    ScenarioInput in = sampleInput();
    GetParam().spoil(in);
    const ReadResult r = readScenarioInput(in);
    EXPECT_FALSE(r.values);
    EXPECT_EQ(r.message, QString::fromUtf8(GetParam().message));
}

// An index of -1 stands for a list with nothing chosen. Numbers too large for 32 bits get the same
// message as words, and the percentage is checked even in the case where its box is hidden. The
// length cases use 256 characters, one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueBadInput,
    ::testing::Values(
        BadInputCase{"empty threshold", [](ScenarioInput& in) { in.crit3.clear(); },
                     "В поле «3, %» должно стоять целое число."},
        BadInputCase{"text in pass threshold", [](ScenarioInput& in) { in.critzachet = QStringLiteral("семьдесят"); },
                     "В поле «Зачет, %» должно стоять целое число."},
        BadInputCase{"count too large", [](ScenarioInput& in) { in.numvop = QStringLiteral("99999999999"); },
                     "В поле «Число» должно стоять целое число."},
        BadInputCase{"hidden percentage empty", [](ScenarioInput& in) { in.numproc.clear(); },
                     "В поле «Процент» должно стоять целое число."},
        BadInputCase{"no date", [](ScenarioInput& in) { in.date = QStringLiteral("вчера"); },
                     "В поле «Дата создания» должна стоять дата."},
        BadInputCase{"no such date", [](ScenarioInput& in) { in.date = QStringLiteral("31/02/2026"); },
                     "В поле «Дата создания» должна стоять дата."},
        BadInputCase{"no time", [](ScenarioInput& in) { in.time = QStringLiteral("два часа"); },
                     "В поле «Время на тест» должно стоять время."},
        BadInputCase{"no control type", [](ScenarioInput& in) { in.tipcon = -1; },
                     "В поле «Контроль» не выбрано значение."},
        BadInputCase{"no order", [](ScenarioInput& in) { in.porvoprosov = -1; },
                     "В поле «Порядок» не выбрано значение."},
        BadInputCase{"no yes/no", [](ScenarioInput& in) { in.indik = -1; }, "В поле «Индикация» не выбрано значение."},
        BadInputCase{"name too long", [](ScenarioInput& in) { in.name = QString(256, QChar(u'я')); },
                     "Текст в поле «Название» длиннее 255 символов."},
        BadInputCase{"authors too long", [](ScenarioInput& in) { in.author = QString(256, QChar(u'я')); },
                     "Текст в поле «Авторы» длиннее 255 символов."}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) {
        // Test names may hold just letters, digits and underscores, so "no yes/no" turns into
        // "no_yes_no". Situations must remain different after this, or two cases would share a
        // name. The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.situation;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Empty is allowed where words are not: the empty text is passed on and later becomes Null in the
// statement.
TEST(CatalogueInput, EmptyTimeIsAccepted)
{
    ScenarioInput in = sampleInput();
    in.time.clear();
    const ReadResult r = readScenarioInput(in);
    ASSERT_TRUE(r.values);
    EXPECT_TRUE(r.values->timescen.isEmpty());
}

// The limit counts characters, not bytes: 255 of these letters pass although they take 510 bytes
// in UTF-8. disciplineNameProblem answers with an empty string when the name is fine.
TEST(CatalogueInput, NameOfExactly255Fits)
{
    ScenarioInput in = sampleInput();
    in.name = QString(255, QChar(u'я'));
    EXPECT_TRUE(readScenarioInput(in).values);
    EXPECT_TRUE(disciplineNameProblem(QString(255, QChar(u'я'))).isEmpty());
    EXPECT_EQ(disciplineNameProblem(QString(256, QChar(u'я'))),
              QStringLiteral("Название дисциплины длиннее 255 символов."));
}

// Null shows as an empty box. A date at midnight shows without a time, while one at 9:30 shows
// both, with no leading zero in the hour.
TEST(CatalogueDisplay, StoredValuesAsTheBoxesShowThem)
{
    EXPECT_EQ(numberText(db::Value()), QString());
    EXPECT_EQ(numberText(db::Value(qint32(70))), QStringLiteral("70"));
    EXPECT_EQ(dateText(db::Value::date(QDate(2024, 3, 5))), QStringLiteral("05.03.2024"));
    EXPECT_EQ(dateText(db::Value::date(QDate(2024, 3, 5), QTime(9, 30))), QStringLiteral("05.03.2024 9:30:00"));
    EXPECT_EQ(dateText(db::Value()), QString());
    // A stored time with a date part shows its time of day only.
    EXPECT_EQ(timeText(db::Value::date(QDate(2001, 1, 1), QTime(1, 30))), QStringLiteral("1:30:00"));
    EXPECT_EQ(timeText(db::Value::date(db::Value::zeroDay(), QTime(2, 0))), QStringLiteral("2:00:00"));
    EXPECT_EQ(timeText(db::Value()), QString());
}

// Null counts as no. comboIndex gives -1 for an index outside the list: with five entries 4 is the
// last valid one and 5 is not. For Null the last argument decides: true picks entry 0, false
// leaves nothing chosen.
TEST(CatalogueDisplay, YesNoAndComboEntries)
{
    EXPECT_EQ(yesNoIndex(db::Value(true)), 0);
    EXPECT_EQ(yesNoIndex(db::Value(false)), 1);
    EXPECT_EQ(yesNoIndex(db::Value()), 1);
    EXPECT_EQ(comboIndex(db::Value(qint32(4)), 5, true), 4);
    EXPECT_EQ(comboIndex(db::Value(qint32(5)), 5, true), -1);
    EXPECT_EQ(comboIndex(db::Value(qint32(-1)), 2, false), -1);
    EXPECT_EQ(comboIndex(db::Value(), 5, true), 0);
    EXPECT_EQ(comboIndex(db::Value(), 2, false), -1);
}

// The memo text passes at 1000 characters while a heading stops at 255. The array counts from 0
// and the caption from 1, so zagolovok[3] is reported as tab 4.
TEST(CatalogueRating, ShortNamesMustFitTheirColumn)
{
    RatingTexts t;
    t.raiting[0] = QString(1000, QChar(u'я')); // a Memo takes any length
    EXPECT_TRUE(ratingProblem(t).isEmpty());
    t.zagolovok[3] = QString(256, QChar(u'я'));
    EXPECT_EQ(ratingProblem(t), QStringLiteral("Текст в поле «Закладка 4:» длиннее 255 символов."));
}

// The same logic against real files of the engine.

namespace
{

// Used both to make the files and to open them, so the two places cannot drift apart.
const QString rowsPassword = QStringLiteral("catalogue-rows");

// Making the system files happens once, on the first call; later tests copy them. dir is declared
// before files because its path is needed to create them, and as a static it lasts until the
// program ends.
const core::SystemFiles& rowsPristine()
{
    static QTemporaryDir dir;
    static const core::SystemFiles files = core::createSystemFiles(dir.path(), rowsPassword);
    return files;
}

// Gives each test its own copies of the main, answers and pictures files, so rows written by one
// test are not seen by another.
class CatalogueRows : public ::testing::Test
{
  protected:
    // A failed copy ends SetUp at once, and the test body is then skipped instead of running on
    // missing files.
    void SetUp() override
    {
        const core::SystemFiles& p = rowsPristine();
        files = core::systemFilesIn(dir.path());
        ASSERT_TRUE(QFile::copy(p.main, files.main));
        ASSERT_TRUE(QFile::copy(p.answers, files.answers));
        ASSERT_TRUE(QFile::copy(p.pictures, files.pictures));
        db::Engine& e = db::Engine::instance();
        // The workgroup file is not copied: the tests share the pristine one. It, the account and
        // the password are set before open(), which goes through the default workspace.
        e.setSystemDB(p.workgroup);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(rowsPassword);
        maindb = open(files.main);
    }
    static std::unique_ptr<db::Database> open(const QString& path)
    {
        return db::Engine::instance().defaultWorkspace().openDatabase(path);
    }
    // Reads one column of the first row and gives 0 when there is no row.
    qint32 idOf(const QString& sql, const QString& column) const
    {
        auto rs = maindb->openRecordset(sql, db::RecordsetType::Snapshot);
        return rs->eof() ? 0 : rs->value(column).toLong();
    }
    // The argument is pasted after "from", so it may carry a condition, as in "otveti where
    // voprosid=5". count(*) yields a row even for an empty table, so no eof check is needed.
    static int count(db::Database& d, const QString& fromWhere)
    {
        auto rs =
            d.openRecordset(QStringLiteral("select count(*) as n from ") + fromWhere, db::RecordsetType::Snapshot);
        return rs->value(QStringLiteral("n")).toLong();
    }
    // The new id is taken as the largest one. That holds while ids grow and nothing else inserts a
    // question between the two statements.
    qint32 addQuestion(qint32 scenarioid) const
    {
        maindb->execute(QStringLiteral("insert into voprosi(vopros, tipotvet, numvopr, pometka, scenarioid) values "
                                       "('в', 1, 1, False, %1)")
                            .arg(scenarioid));
        return idOf(QStringLiteral("select max(voprosid) as m from voprosi"), QStringLiteral("m"));
    }

    // Declared before maindb on purpose of order: members are destroyed in reverse, so the
    // database is closed before its folder is removed.
    QTemporaryDir dir;
    core::SystemFiles files;
    std::unique_ptr<db::Database> maindb;
};

} // namespace

// The names go in unsorted and come back by the alphabet: case is ignored and ё stands beside е,
// so "ёлка" follows "Ель". Plain code order would put it after "Яблоко".
TEST_F(CatalogueRows, DisciplinesInRussianOrderAndAsTyped)
{
    for (const char* name : {"Яблоко", "ёлка", "Д'Артаньян", "Ель", "абв"})
        insertDiscipline(*maindb, QString::fromUtf8(name), q);
    QStringList names;
    for (const ListItem& item : readDisciplines(*maindb))
        names << item.text;
    EXPECT_EQ(names, (QStringList{"абв", "Д'Артаньян", "Ель", "ёлка", "Яблоко"}));

    // Index 1 is the name with the quote, given the order just checked. Renamed to two quotes it
    // moves to the front, and deleting it by the same id leaves four of the five.
    const qint32 id = readDisciplines(*maindb)[1].id;
    updateDiscipline(*maindb, QStringLiteral("''"), id, q);
    EXPECT_EQ(readDisciplines(*maindb)[0].text, QStringLiteral("''"));
    deleteDiscipline(*maindb, id);
    EXPECT_EQ(readDisciplines(*maindb).size(), 4u);
}

// The second test is inserted later but sorts first, so list[1] is the one with quotes in its
// name. The two share all other values.
TEST_F(CatalogueRows, TestWrittenAndReadBack)
{
    insertDiscipline(*maindb, QStringLiteral("Физика"), q);
    const qint32 disc = readDisciplines(*maindb).front().id;
    ScenarioValues v = sampleValues();
    insertScenario(*maindb, v, disc, q);
    v.scenario = QStringLiteral("Акустика");
    insertScenario(*maindb, v, disc, q);
    const std::vector<ListItem> list = readScenarioList(*maindb, disc);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, QStringLiteral("Акустика"));
    EXPECT_EQ(list[1].text, QStringLiteral("Тест 'А'"));

    // The row holds raw stored values. They are passed through the display functions to check the
    // whole way from a form's value to what the boxes show.
    const auto row = readScenario(*maindb, list[1].id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->scenario.toText(), QStringLiteral("Тест 'А'"));
    EXPECT_EQ(dateText(row->datesozd), QStringLiteral("05.03.2024"));
    EXPECT_EQ(timeText(row->timescen), QStringLiteral("2:00:00"));
    EXPECT_EQ(yesNoIndex(row->naprav), 0);
    EXPECT_EQ(yesNoIndex(row->indik), 1);
    EXPECT_EQ(comboIndex(row->tipcon, 5, true), 2);
    EXPECT_EQ(numberText(row->criteriazachet), QStringLiteral("60"));
    EXPECT_TRUE(row->prevent2.toBool());

    v.scenario = QStringLiteral("Тест 'Б'");
    v.timescen.clear();
    v.criteria5 = 99;
    updateScenario(*maindb, v, list[1].id, q);
    const auto edited = readScenario(*maindb, list[1].id);
    EXPECT_EQ(edited->scenario.toText(), QStringLiteral("Тест 'Б'"));
    // The time had been 2:00:00, so the update really cleared it to Null and did not leave the
    // column out.
    EXPECT_TRUE(edited->timescen.isNull());
    EXPECT_EQ(edited->criteria5.toLong(), 99);
    // An id without a row gives an empty result, not an error.
    EXPECT_FALSE(readScenario(*maindb, 9999));
}

// Two questions with one marked keep the counts apart: 2 and 1. An id that no test has counts as
// zero.
TEST_F(CatalogueRows, QuestionCounts)
{
    insertDiscipline(*maindb, QStringLiteral("Физика"), q);
    insertScenario(*maindb, sampleValues(), readDisciplines(*maindb).front().id, q);
    const qint32 scen = idOf(QStringLiteral("select max(scenarioid) as m from scenarii"), QStringLiteral("m"));
    addQuestion(scen);
    const qint32 marked = addQuestion(scen);
    maindb->execute(QStringLiteral("update voprosi set pometka=True where voprosid=%1").arg(marked));
    EXPECT_EQ(countQuestions(*maindb, scen), 2);
    EXPECT_EQ(countMarkedQuestions(*maindb, scen), 1);
    EXPECT_EQ(countQuestions(*maindb, scen + 1), 0);
}

// Two tests are needed: doomed owns q1 and q2, kept owns q3. What belongs to q3 must be left in
// the three files, which a delete without its condition would fail.
TEST_F(CatalogueRows, DeleteOfATestReachesTheOtherTwoFiles)
{
    insertDiscipline(*maindb, QStringLiteral("Физика"), q);
    const qint32 disc = readDisciplines(*maindb).front().id;
    insertScenario(*maindb, sampleValues(), disc, q);
    const qint32 doomed = idOf(QStringLiteral("select max(scenarioid) as m from scenarii"), QStringLiteral("m"));
    insertScenario(*maindb, sampleValues(), disc, q);
    const qint32 kept = idOf(QStringLiteral("select max(scenarioid) as m from scenarii"), QStringLiteral("m"));
    const qint32 q1 = addQuestion(doomed);
    const qint32 q2 = addQuestion(doomed);
    const qint32 q3 = addQuestion(kept);
    EXPECT_EQ(questionIds(*maindb, doomed), (QVector<qint32>{q1, q2}));

    auto answers = open(files.answers);
    auto pictures = open(files.pictures);
    // The links to the other files are plain voprosid numbers, so those rows must be removed there
    // by statements of their own.
    for (qint32 v : {q1, q2, q3}) {
        answers->execute(QStringLiteral("insert into otveti(oprosid, voprosid, itog) values (1, %1, 1)").arg(v));
        pictures->execute(QStringLiteral("insert into voprpici(voprosid) values (%1)").arg(v));
    }
    deleteScenario(*maindb, *answers, *pictures, doomed);
    EXPECT_EQ(count(*maindb, QStringLiteral("scenarii")), 1);
    EXPECT_EQ(count(*maindb, QStringLiteral("voprosi")), 1);
    EXPECT_EQ(count(*answers, QStringLiteral("otveti")), 1);
    // A total of one could also be the wrong row; this shows that the row left is the one for q3.
    EXPECT_EQ(count(*answers, QStringLiteral("otveti where voprosid=%1").arg(q3)), 1);
    EXPECT_EQ(count(*pictures, QStringLiteral("voprpici")), 1);

    // A test without questions leaves the other files alone.
    deleteScenario(*maindb, *answers, *pictures, kept + 1000);
    EXPECT_EQ(count(*answers, QStringLiteral("otveti")), 1);
}

TEST_F(CatalogueRows, RatingTextsWrittenThroughTheRecordSet)
{
    insertDiscipline(*maindb, QStringLiteral("Физика"), q);
    insertScenario(*maindb, sampleValues(), readDisciplines(*maindb).front().id, q);
    const qint32 scen = idOf(QStringLiteral("select max(scenarioid) as m from scenarii"), QStringLiteral("m"));
    // A dynaset, because writeRating changes the row through the record set itself. The later
    // reading uses a snapshot.
    auto rs = maindb->openRecordset(raitingSql(scen), db::RecordsetType::Dynaset, db::option::seeChanges);
    // The insert left the rating columns unset; they have to read as empty texts.
    RatingTexts empty = readRating(*rs);
    EXPECT_TRUE(empty.caption.isEmpty());
    EXPECT_TRUE(empty.zagolovok[4].isEmpty());

    RatingTexts t;
    t.caption = QStringLiteral("Итог");
    for (int i = 0; i < 5; ++i) {
        t.zagolovok[i] = QStringLiteral("Уровень %1").arg(i + 1);
        t.raiting[i] = QStringLiteral("Текст\n%1").arg(i + 1);
    }
    writeRating(*rs, t);
    // A second record set fetches the row again, so the comparison sees what was stored and not
    // what the first one still holds.
    auto again = maindb->openRecordset(raitingSql(scen), db::RecordsetType::Snapshot);
    const RatingTexts back = readRating(*again);
    EXPECT_EQ(back.caption, t.caption);
    EXPECT_EQ(back.zagolovok, t.zagolovok);
    EXPECT_EQ(back.raiting, t.raiting);
}
