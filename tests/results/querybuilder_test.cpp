/*
 * Compares the SQL texts of the attempt search and the lists behind its criteria with literal
 * expectations; no database is opened. Criteria are numbered 0 to 6, and that number selects both
 * a slot in CriterionLists and the column a fragment tests. The texts without criteria are pinned
 * first, so the later tests can take oprosBase and countBase as given and look only at the
 * fragment that follows them. The queries that offer values for a criterion, the captions and
 * removeChosen are then checked apart from the search texts. Spacing counts everywhere, because
 * whole strings are compared.
 */
#include "results/querybuilder.h"

#include <gtest/gtest.h>

using namespace results;

namespace
{

// Only the row query ends with this text. The count query holds the same five join conditions in
// another order, so it is written out in full below. The leading space follows the trailing space
// of the from list, which gives two spaces before "where".
const QString where = QStringLiteral(
    " where disciplini.disciplinaid=scenarii.disciplinaid and oprosi.polsovatelid=polsovateli.polsovatelid and "
    "polsovateli.groupid=groupi.groupid and prertext.prerivan=oprosi.prerivan and "
    "scenarii.scenarioid=oprosi.scenarioid");

TEST(SearchTexts, WithoutCriteriaAreTheFixedTexts)
{
    const SearchTexts t = buildSearch({});
    EXPECT_EQ(t.oprossql,
              QStringLiteral("select groupi.groupname, polsovateli.family, polsovateli.name, polsovateli.otche, "
                             "scenarii.scenario, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, "
                             "oprosi.timeend, oprosi.nvopr, oprosi.npravil, oprosi.procent, oprosi.ocenka, "
                             "oprosi.zachet, oprosi.scentipcon, prertext.text, scenarii.msgzagolovok1, "
                             "scenarii.msgzagolovok2, scenarii.msgzagolovok3, scenarii.msgzagolovok4, "
                             "scenarii.msgzagolovok5 from oprosi  , polsovateli  , groupi  ,  prertext  , "
                             "disciplini , scenarii ") +
                  where);
    // The count joins all six tables although it selects none of their columns: the fragments name
    // columns of disciplini, scenarii, groupi, polsovateli, oprosi and prertext, and the same
    // fragment has to fit behind both texts.
    EXPECT_EQ(t.countsql,
              QStringLiteral("select count(*) as oproskol from oprosi  , prertext  , groupi  , polsovateli  , "
                             "scenarii , disciplini   where disciplini.disciplinaid=scenarii.disciplinaid and "
                             "prertext.prerivan=oprosi.prerivan and oprosi.polsovatelid=polsovateli.polsovatelid "
                             "and polsovateli.groupid=groupi.groupid and scenarii.scenarioid=oprosi.scenarioid"));
}

struct FragmentCase {
    // Becomes the suffix of the test's name, where GoogleTest accepts only unique names of ASCII
    // letters and digits; the Cyrillic values could not serve.
    const char* name;
    // Criterion number from 0 to 6, used both as the argument of criterionFragment and as the
    // index into CriterionLists.
    int k;
    QStringList values;
    // Starts with " and " so that it can follow the join conditions directly. It is empty when no
    // value is chosen, which leaves the base text unchanged.
    QString fragment;
};

class Fragment : public ::testing::TestWithParam<FragmentCase>
{
};

// Checks the fragment alone first and then as the tail of both texts. With a single list filled,
// whatever follows the base must come from that criterion, so a mismatch points either at the
// fragment or at the joining.
TEST_P(Fragment, IsOneOrGroupInBothTexts)
{
    const FragmentCase& c = GetParam();
    EXPECT_EQ(criterionFragment(c.k, c.values), c.fragment);
    CriterionLists lists;
    lists[static_cast<size_t>(c.k)] = c.values;
    const SearchTexts t = buildSearch(lists);
    EXPECT_EQ(t.oprossql, oprosBase() + c.fragment);
    EXPECT_EQ(t.countsql, countBase() + c.fragment);
}

// The parentheses keep the or-list together; without them "and" would bind tighter than "or" and
// the second value would escape the join conditions. Apostrophes are doubled: a value of one
// apostrophe becomes four, the opening quote, the doubled character and the closing quote. Dates
// and times are wrapped in datevalue or timevalue on both sides, so values are compared and not
// their spelling.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, Fragment,
    ::testing::Values(
        FragmentCase{
            "discipline", 0, {QStringLiteral("Физика")}, QStringLiteral(" and (disciplini.disciplina='Физика')")},
        FragmentCase{"twoTests",
                     1,
                     {QStringLiteral("Тест A"), QStringLiteral("Тест B")},
                     QStringLiteral(" and (scenarii.scenario='Тест A' or scenarii.scenario='Тест B')")},
        FragmentCase{"groupWithApostrophe",
                     2,
                     {QStringLiteral("O'Brien's")},
                     QStringLiteral(" and (groupi.groupname='O''Brien''s')")},
        FragmentCase{"threeFamilies",
                     3,
                     {QStringLiteral("Иванов"), QStringLiteral("д'Арк"), QStringLiteral("Петров")},
                     QStringLiteral(" and (polsovateli.family='Иванов' or polsovateli.family='д''Арк' or "
                                    "polsovateli.family='Петров')")},
        FragmentCase{"twoDates",
                     4,
                     {QStringLiteral("05.03.2024"), QStringLiteral("28.02.2024")},
                     QStringLiteral(" and (datevalue(oprosi.datebegin)=datevalue('05.03.2024') or "
                                    "datevalue(oprosi.datebegin)=datevalue('28.02.2024'))")},
        FragmentCase{"oneTime",
                     5,
                     {QStringLiteral("9:05:00")},
                     QStringLiteral(" and (timevalue(oprosi.timebegin)=timevalue('9:05:00'))")},
        FragmentCase{"twoTimes",
                     5,
                     {QStringLiteral("9:05:00"), QStringLiteral("14:30:15")},
                     QStringLiteral(" and (timevalue(oprosi.timebegin)=timevalue('9:05:00') or "
                                    "timevalue(oprosi.timebegin)=timevalue('14:30:15'))")},
        FragmentCase{"status",
                     6,
                     {QStringLiteral("Прервано по времени")},
                     QStringLiteral(" and (prertext.text='Прервано по времени')")},
        FragmentCase{"apostropheOnly", 6, {QStringLiteral("'")}, QStringLiteral(" and (prertext.text='''')")},
        FragmentCase{"emptyList", 3, {}, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// The status slot is filled before the discipline slot, yet the discipline fragment comes first:
// the order follows the index. Values of one criterion are alternatives joined by "or", while
// separate criteria narrow the result through "and".
TEST(SearchTexts, CriteriaJoinInTheOrderOfTheirNumberWhateverWasChosenFirst)
{
    CriterionLists lists;
    lists[6] = {QStringLiteral("S1"), QStringLiteral("S2")};
    lists[0] = {QStringLiteral("D1"), QStringLiteral("D2")};
    const QString expected = QStringLiteral(" and (disciplini.disciplina='D1' or disciplini.disciplina='D2')"
                                            " and (prertext.text='S1' or prertext.text='S2')");
    const SearchTexts t = buildSearch(lists);
    EXPECT_EQ(t.oprossql, oprosBase() + expected);
    EXPECT_EQ(t.countsql, countBase() + expected);
}

// Both lists are passed for each criterion, but only tests (1) depend on the disciplines and only
// families (3) on the groups. Some cases fill the list that does not apply, such as group "G" for
// the tests, to show that it leaves the query unchanged.
struct SourceCase {
    const char* name;
    int k;
    QStringList disciplines;
    QStringList groups;
    QString sql;
};

class Source : public ::testing::TestWithParam<SourceCase>
{
};

TEST_P(Source, QueryOffersTheCriterionValues)
{
    const SourceCase& c = GetParam();
    EXPECT_EQ(sourceQuery(c.k, c.disciplines, c.groups), c.sql);
}

// For tests and families the "order by" appears only together with a filter; the unfiltered
// queries end after their join condition. The filter has the same form as the search fragment,
// apostrophes doubled. Dates and times are made distinct, since many attempts can share one, and
// come in descending order.
INSTANTIATE_TEST_SUITE_P(
    EveryCriterion, Source,
    ::testing::Values(
        SourceCase{"disciplines",
                   0,
                   {},
                   {},
                   QStringLiteral("select disciplini.disciplina from disciplini  order by disciplini.disciplina")},
        SourceCase{"testsOfAllDisciplines",
                   1,
                   {},
                   {QStringLiteral("G")},
                   QStringLiteral("select scenarii.scenario from scenarii , disciplini   where "
                                  "disciplini.disciplinaid=scenarii.disciplinaid")},
        SourceCase{"testsOfChosenDisciplines",
                   1,
                   {QStringLiteral("A'b"), QStringLiteral("C")},
                   {},
                   QStringLiteral("select scenarii.scenario from scenarii , disciplini   where "
                                  "disciplini.disciplinaid=scenarii.disciplinaid and (disciplini.disciplina='A''b' "
                                  "or disciplini.disciplina='C') order by scenarii.scenario")},
        SourceCase{"groups",
                   2,
                   {QStringLiteral("D")},
                   {},
                   QStringLiteral("select groupi.groupname from groupi  order by groupi.groupname")},
        SourceCase{"familiesOfAllGroups",
                   3,
                   {QStringLiteral("D")},
                   {},
                   QStringLiteral("select polsovateli.family, polsovateli.name, polsovateli.otche from polsovateli ,  "
                                  "groupi   where polsovateli.groupid=groupi.groupid")},
        SourceCase{"familiesOfChosenGroups",
                   3,
                   {},
                   {QStringLiteral("ИТ-1")},
                   QStringLiteral("select polsovateli.family, polsovateli.name, polsovateli.otche from polsovateli ,  "
                                  "groupi   where polsovateli.groupid=groupi.groupid and (groupi.groupname='ИТ-1') "
                                  "order by polsovateli.family")},
        SourceCase{"dates",
                   4,
                   {},
                   {},
                   QStringLiteral("select distinct oprosi.datebegin from oprosi  order by oprosi.datebegin desc")},
        SourceCase{"times",
                   5,
                   {},
                   {},
                   QStringLiteral("select distinct oprosi.timebegin from oprosi  order by oprosi.timebegin desc")},
        SourceCase{
            "statuses", 6, {}, {}, QStringLiteral("select prertext.text from prertext  order by prertext.text ")}),
    [](const auto& info) { return std::string(info.param.name); });

// The number inside a caption is not the index plus one: index 0 is captioned "1." but index 5 is
// captioned "4.". Code has to address criteria by index and not by the number shown.
TEST(Criteria, CaptionsOfEveryCriterion)
{
    const auto& c = criteria();
    EXPECT_EQ(c[0].label, QStringLiteral("1. Дисциплины:"));
    EXPECT_EQ(c[1].availableLabel, QStringLiteral("Доступные названия"));
    EXPECT_EQ(c[3].chosenLabel, QStringLiteral("Выбранные пользователи"));
    EXPECT_EQ(c[5].label, QStringLiteral("4. Время:"));
    EXPECT_EQ(c[6].chosenLabel, QStringLiteral("Выбранные статусы"));
}

// The list in available is edited in place and must then equal left, including the order of the
// entries that stay.
struct RemoveCase {
    const char* name;
    QStringList available;
    QStringList chosen;
    QStringList left;
};

class RemoveChosen : public ::testing::TestWithParam<RemoveCase>
{
};

TEST_P(RemoveChosen, TakesTheFirstEqualEntryPerChosenValue)
{
    // A copy, because removeChosen changes its first argument and GetParam returns a const
    // reference.
    RemoveCase c = GetParam();
    removeChosen(c.available, c.chosen);
    EXPECT_EQ(c.available, c.left);
}

// One chosen value takes away one entry and not all equal ones: two entries "Тест" with "Тест"
// chosen once leave one, so a second test of the same name can still be picked. A chosen value
// without an equal entry changes nothing, and the order of the chosen values does not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveChosen,
    ::testing::Values(RemoveCase{"sharedNameLeavesOne", {"Тест", "Тест", "Другой"}, {"Тест"}, {"Тест", "Другой"}},
                      RemoveCase{"caseSensitive", {"abc", "ABC"}, {"ABC"}, {"abc"}},
                      RemoveCase{"chosenWithoutEqualEntry", {"a", "b"}, {"c"}, {"a", "b"}},
                      RemoveCase{"allChosen", {"a", "b"}, {"b", "a"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
