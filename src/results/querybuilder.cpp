/*
 * Builds the statement texts of the attempt search by joining fixed SQL with fragments made from
 * the chosen values. buildSearch appends the same fragments to the count text and to the attempt
 * text, so both describe the same set of attempts. sourceQuery supplies the lists to choose from
 * and reuses orGroup to narrow two of them. The functions only build strings and edit lists;
 * running the statements is left to the caller.
 */
#include "results/querybuilder.h"

#include "core/catalogue.h"

namespace results
{

namespace
{

// The AND-piece opens the group; the OR-piece continues it; for dates and times each
// comparison closes its own function parenthesis.
struct Pieces {
    const char* andPiece;
    const char* orPiece;
    const char* afterValue;
};

// The entries stand in the order of k, the same order as criteria() and CriterionLists; moving one
// here alone would compare values with the wrong field.
constexpr std::array<Pieces, criterionCount> pieces{{
    {" and (disciplini.disciplina=", " or disciplini.disciplina=", ""},
    {" and (scenarii.scenario=", " or scenarii.scenario=", ""},
    {" and (groupi.groupname=", " or groupi.groupname=", ""},
    {" and (polsovateli.family=", " or polsovateli.family=", ""},
    {" and (datevalue(oprosi.datebegin)=datevalue(", " or datevalue(oprosi.datebegin)=datevalue(", ")"},
    {" and (timevalue(oprosi.timebegin)=timevalue(", " or timevalue(oprosi.timebegin)=timevalue(", ")"},
    {" and (prertext.text=", " or prertext.text=", ""},
}};

// Two groups А-1 and Б-2 give " and (groupi.groupname='А-1' or groupi.groupname='Б-2')". The
// parenthesis matters because AND binds tighter than OR: without it the second value would escape
// the joins before it.
QString orGroup(const char* andPiece, const char* orPiece, const char* afterValue, const QStringList& values)
{
    // With no values the closing parenthesis below would stand alone and break the statement.
    if (values.isEmpty())
        return {};
    QString s;
    for (qsizetype i = 0; i < values.size(); ++i) {
        s += QLatin1String(i == 0 ? andPiece : orPiece);
        s += quoted(values[i]);
        // For dates this closes datevalue( after each value; the parenthesis added after the loop
        // closes the whole group.
        s += QLatin1String(afterValue);
    }
    return s + QLatin1Char(')');
}

} // namespace

const std::array<Criterion, criterionCount>& criteria()
{
    static const std::array<Criterion, criterionCount> c{{
        {QStringLiteral("1. Дисциплины:"), QStringLiteral("Доступные дисциплины"),
         QStringLiteral("Выбранные дисциплины")},
        {QStringLiteral("1.1 Названия тестов:"), QStringLiteral("Доступные названия"),
         QStringLiteral("Выбранные названия")},
        {QStringLiteral("2. Группы:"), QStringLiteral("Доступные группы"), QStringLiteral("Выбранные группы")},
        {QStringLiteral("2.1 Фамилии:"), QStringLiteral("Доступные пользователи"),
         QStringLiteral("Выбранные пользователи")},
        {QStringLiteral("3. Даты:"), QStringLiteral("Доступные даты"), QStringLiteral("Выбранные даты")},
        {QStringLiteral("4. Время:"), QStringLiteral("Доступные времена"), QStringLiteral("Выбранные времена")},
        {QStringLiteral("5. Статусы опросов:"), QStringLiteral("Доступные статусы"),
         QStringLiteral("Выбранные статусы")},
    }};
    return c;
}

QString quoted(const QString& value)
{
    return core::catalogue::textLiteral(value, QStringLiteral("'"));
}

// The tables and joins must stay equal to those of oprosBase, or the count would differ from the
// rows listed. The text ends inside its WHERE clause, so fragments beginning with " and" can
// follow directly.
QString countBase()
{
    return QStringLiteral("select count(*) as oproskol from oprosi  , prertext  , groupi  , polsovateli  , scenarii , "
                          "disciplini  ") +
           QStringLiteral(" where disciplini.disciplinaid=scenarii.disciplinaid and "
                          "prertext.prerivan=oprosi.prerivan and oprosi.polsovatelid=polsovateli.polsovatelid and "
                          "polsovateli.groupid=groupi.groupid and scenarii.scenarioid=oprosi.scenarioid");
}

QString oprosBase()
{
    // The inner joins drop an attempt whose user, group, test, discipline or status row is
    // missing. An ORDER BY cannot be put at the end here, since the fragments are appended after
    // it.
    return QStringLiteral("select groupi.groupname, polsovateli.family, polsovateli.name, polsovateli.otche, "
                          "scenarii.scenario, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, oprosi.timeend, "
                          "oprosi.nvopr, oprosi.npravil, oprosi.procent, oprosi.ocenka, oprosi.zachet, "
                          "oprosi.scentipcon, prertext.text, ") +
           QStringLiteral("scenarii.msgzagolovok1, scenarii.msgzagolovok2, scenarii.msgzagolovok3, "
                          "scenarii.msgzagolovok4, scenarii.msgzagolovok5 ") +
           QStringLiteral("from oprosi  , polsovateli  , groupi  ,  prertext  , disciplini , scenarii ") +
           QStringLiteral(" where disciplini.disciplinaid=scenarii.disciplinaid and "
                          "oprosi.polsovatelid=polsovateli.polsovatelid and polsovateli.groupid=groupi.groupid and "
                          "prertext.prerivan=oprosi.prerivan and scenarii.scenarioid=oprosi.scenarioid");
}

QString criterionFragment(int k, const QStringList& values)
{
    if (k < 0 || k >= criterionCount)
        return {};
    const Pieces& p = pieces[static_cast<size_t>(k)];
    return orGroup(p.andPiece, p.orPiece, p.afterValue, values);
}

SearchTexts buildSearch(const CriterionLists& lists)
{
    SearchTexts t{countBase(), oprosBase()};
    // Values within one criterion are alternatives, while criteria restrict each other: two
    // disciplines and one group find attempts of that group in either discipline.
    for (int k = 0; k < criterionCount; ++k) {
        const QString part = criterionFragment(k, lists[static_cast<size_t>(k)]);
        t.oprossql += part;
        t.countsql += part;
    }
    return t;
}

QString sourceQuery(int k, const QStringList& disciplines, const QStringList& groups)
{
    switch (k) {
    case 0:
        return QStringLiteral("select disciplini.disciplina from disciplini  order by disciplini.disciplina");
    case 1: {
        QString s = QStringLiteral("select scenarii.scenario from scenarii , disciplini  ") +
                    QStringLiteral(" where disciplini.disciplinaid=scenarii.disciplinaid");
        // The sort clause comes after the OR group because SQL wants ORDER BY last; with no
        // discipline chosen the text ends at its join and asks for no order.
        if (!disciplines.isEmpty()) {
            s += orGroup(" and (disciplini.disciplina=", " or disciplini.disciplina=", "", disciplines);
            s += QStringLiteral(" order by scenarii.scenario");
        }
        return s;
    }
    case 2:
        return QStringLiteral("select groupi.groupname from groupi  order by groupi.groupname");
    case 3: {
        QString s = QStringLiteral("select polsovateli.family, polsovateli.name, polsovateli.otche from polsovateli ,  "
                                   "groupi  ") +
                    QStringLiteral(" where polsovateli.groupid=groupi.groupid");
        if (!groups.isEmpty()) {
            s += orGroup(" and (groupi.groupname=", " or groupi.groupname=", "", groups);
            s += QStringLiteral(" order by polsovateli.family");
        }
        return s;
    }
    case 4:
        // Many attempts share a start date, so distinct offers each one once, latest first.
        return QStringLiteral("select distinct oprosi.datebegin from oprosi  order by oprosi.datebegin desc");
    case 5:
        return QStringLiteral("select distinct oprosi.timebegin from oprosi  order by oprosi.timebegin desc");
    case 6:
        return QStringLiteral("select prertext.text from prertext  order by prertext.text ");
    default:
        return {};
    }
}

void removeChosen(QStringList& available, const QStringList& chosen)
{
    // One entry goes per chosen value, so of two users named Иванов in the list, choosing one
    // leaves the other available. A value that is not found is skipped.
    for (const QString& v : chosen) {
        const qsizetype i = available.indexOf(v);
        if (i >= 0)
            available.removeAt(i);
    }
}

} // namespace results
