// The catalogue's statements, the reading of the parameter boxes and the display of stored values,
// without any window.

#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cctype>
#include <string>

using namespace core::catalogue;

namespace {

const QString q = QStringLiteral("'");

} // namespace

TEST(CatalogueLiteral, DoublesEveryQuoteInside)
{
    EXPECT_EQ(textLiteral(QStringLiteral("Д'Артаньян"), q), QStringLiteral("'Д''Артаньян'"));
    EXPECT_EQ(textLiteral(QStringLiteral("''"), q), QStringLiteral("''''''"));
    EXPECT_EQ(textLiteral(QString(), q), QStringLiteral("''"));
    // A name that tries to close the literal stays inside it.
    EXPECT_EQ(textLiteral(QStringLiteral("x'); delete from disciplini; --"), q),
              QStringLiteral("'x''); delete from disciplini; --'"));
}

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
    EXPECT_EQ(countAllSql(5), QStringLiteral("select count(voprosi.voprosid) as asallvopros from voprosi   where "
                                             "voprosi.scenarioid=5"));
    EXPECT_EQ(countMarkedSql(5), QStringLiteral("select count(voprosi.voprosid) as asnvopros from voprosi   where "
                                                "voprosi.scenarioid=5 and voprosi.pometka=True"));
    EXPECT_TRUE(scenParSql(9).startsWith(QStringLiteral("select scenarii.scenarioid, scenarii.scenario, ")));
    EXPECT_TRUE(scenParSql(9).endsWith(QStringLiteral(
        "scenarii.limvopr, scenarii.prevent2 from scenarii   where scenarii.scenarioid=9")));
}

TEST(CatalogueStatements, DeleteOfATest)
{
    EXPECT_EQ(questionIdsSql(4), QStringLiteral("select voprosi.voprosid from voprosi where voprosi.scenarioid=4"));
    EXPECT_EQ(scenDeleteSql(4), QStringLiteral("delete from scenarii where scenarii.scenarioid=4"));
    EXPECT_EQ(otvetiDeleteSql({11}), QStringLiteral("delete otveti.*  from otveti  where otveti.voprosid in (11 )"));
    EXPECT_EQ(otvetiDeleteSql({11, 12, 15}),
              QStringLiteral("delete otveti.*  from otveti  where otveti.voprosid in (11 , 12 , 15 )"));
    EXPECT_EQ(voprpiciDeleteSql({11, 12}),
              QStringLiteral("delete voprpici.*  from voprpici  where voprpici.voprosid in (11 , 12 )"));
    EXPECT_TRUE(otvetiDeleteSql({}).isEmpty());
    EXPECT_TRUE(voprpiciDeleteSql({}).isEmpty());
}

TEST(CatalogueStatements, RatingSelect)
{
    EXPECT_EQ(raitingSql(2),
              QStringLiteral("select scenarii.msgcaption, scenarii.msgzagolovok1, scenarii.msgzagolovok2, "
                             "scenarii.msgzagolovok3, scenarii.msgzagolovok4, scenarii.msgzagolovok5, "
                             "scenarii.msgraiting1, scenarii.msgraiting2, scenarii.msgraiting3, "
                             "scenarii.msgraiting4, scenarii.msgraiting5 from scenarii where scenarii.scenarioid=2"));
}

namespace {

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

TEST(CatalogueStatements, UpdateOfATestInColumnOrder)
{
    EXPECT_EQ(scenUpdateSql(sampleValues(), 8, q),
              QStringLiteral("update scenarii set scenario='Тест ''А''', scenauthor='Иванов', scencomment='без', "
                             "criteria3=70, criteria4=80, criteria5=95, criteriazachet=60, datesozd='05.03.2024', "
                             "timescen='2:00:00', naprav=True, indik=False, limvopr=False, limscen=True, tipcon=2, "
                             "porvoprosov=1, tipnum=0, numproc=100, numvop=20, prevent2=True where "
                             "scenarii.scenarioid=8"));
}

TEST(CatalogueStatements, InsertOfATestInColumnOrder)
{
    EXPECT_EQ(scenInsertSql(sampleValues(), 3, q),
              QStringLiteral("insert into scenarii(scenario, scenauthor, scencomment, datesozd, timescen, naprav, "
                             "indik, limvopr, limscen, criteria3, criteria4, criteria5, criteriazachet, tipcon, "
                             "porvoprosov, tipnum, numproc, numvop, disciplinaid, prevent2) values ( 'Тест ''А''', "
                             "'Иванов', 'без', '05.03.2024', '2:00:00', True, False, False, True, 70, 80, 95, 60, "
                             "2, 1, 0, 100, 20, 3, True)"));
}

TEST(CatalogueStatements, EmptyTimeStoresNoTime)
{
    ScenarioValues v = sampleValues();
    v.timescen.clear();
    EXPECT_TRUE(scenUpdateSql(v, 1, q).contains(QStringLiteral(", timescen=Null, ")));
    EXPECT_TRUE(scenInsertSql(v, 1, q).contains(QStringLiteral("'05.03.2024', Null, True")));
}

struct WholeCase {
    const char* text;
    std::optional<qint32> expected;
};

class CatalogueWholeNumber : public ::testing::TestWithParam<WholeCase> {};

TEST_P(CatalogueWholeNumber, ReadsAsTheBoxesAre)
{
    const WholeCase& c = GetParam();
    EXPECT_EQ(wholeNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueWholeNumber,
    ::testing::Values(WholeCase{"70", 70}, WholeCase{" 80 ", 80}, WholeCase{"-5", -5}, WholeCase{"70,4", 70},
                      WholeCase{"70,6", 71}, WholeCase{"70,5", 70}, WholeCase{"71,5", 72}, WholeCase{"-2,5", -2},
                      WholeCase{"0,5", 0}, WholeCase{"2.5", 2}, WholeCase{"2147483647", 2147483647},
                      WholeCase{"-2147483648", -2147483647 - 1}, WholeCase{"2147483648", std::nullopt},
                      WholeCase{"", std::nullopt}, WholeCase{"abc", std::nullopt}, WholeCase{"12abc", std::nullopt}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return "case" + std::to_string(info.index); });

namespace {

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
    EXPECT_EQ(v.timescen, QStringLiteral("2:00:00"));
    EXPECT_EQ(v.tipcon, 0);
    EXPECT_EQ(v.porvoprosov, 1);
    EXPECT_EQ(v.tipnum, 1);
    EXPECT_EQ(v.numproc, 100);
    EXPECT_EQ(v.numvop, 20);
    EXPECT_FALSE(v.prevent2);
}

TEST(CatalogueInput, NameIsTakenAsTyped)
{
    ScenarioInput in = sampleInput();
    in.name = QStringLiteral("  Д'Артаньян  ");
    const ReadResult r = readScenarioInput(in);
    ASSERT_TRUE(r.values);
    EXPECT_EQ(r.values->scenario, in.name);
}

struct BadInputCase {
    const char* situation;
    void (*spoil)(ScenarioInput&);
    const char* message;
};

class CatalogueBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(CatalogueBadInput, RefusesWithTheBoxNamed)
{
    ScenarioInput in = sampleInput();
    GetParam().spoil(in);
    const ReadResult r = readScenarioInput(in);
    EXPECT_FALSE(r.values);
    EXPECT_EQ(r.message, QString::fromUtf8(GetParam().message));
}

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
        BadInputCase{"no time", [](ScenarioInput& in) { in.time = QStringLiteral("два часа"); },
                     "В поле «Время на тест» должно стоять время."},
        BadInputCase{"no control type", [](ScenarioInput& in) { in.tipcon = -1; },
                     "В поле «Контроль» не выбрано значение."},
        BadInputCase{"no order", [](ScenarioInput& in) { in.porvoprosov = -1; },
                     "В поле «Порядок» не выбрано значение."},
        BadInputCase{"no yes/no", [](ScenarioInput& in) { in.indik = -1; },
                     "В поле «Индикация» не выбрано значение."},
        BadInputCase{"name too long", [](ScenarioInput& in) { in.name = QString(256, QChar(u'я')); },
                     "Текст в поле «Название» длиннее 255 символов."},
        BadInputCase{"authors too long", [](ScenarioInput& in) { in.author = QString(256, QChar(u'я')); },
                     "Текст в поле «Авторы» длиннее 255 символов."}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) {
        std::string name = info.param.situation;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(CatalogueInput, EmptyTimeIsAccepted)
{
    ScenarioInput in = sampleInput();
    in.time.clear();
    const ReadResult r = readScenarioInput(in);
    ASSERT_TRUE(r.values);
    EXPECT_TRUE(r.values->timescen.isEmpty());
}

TEST(CatalogueInput, NameOfExactly255Fits)
{
    ScenarioInput in = sampleInput();
    in.name = QString(255, QChar(u'я'));
    EXPECT_TRUE(readScenarioInput(in).values);
    EXPECT_TRUE(disciplineNameProblem(QString(255, QChar(u'я'))).isEmpty());
    EXPECT_EQ(disciplineNameProblem(QString(256, QChar(u'я'))),
              QStringLiteral("Название дисциплины длиннее 255 символов."));
}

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

TEST(CatalogueRating, ShortNamesMustFitTheirColumn)
{
    RatingTexts t;
    t.raiting[0] = QString(1000, QChar(u'я')); // a Memo takes any length
    EXPECT_TRUE(ratingProblem(t).isEmpty());
    t.zagolovok[3] = QString(256, QChar(u'я'));
    EXPECT_EQ(ratingProblem(t), QStringLiteral("Текст в поле «Закладка 4:» длиннее 255 символов."));
}
