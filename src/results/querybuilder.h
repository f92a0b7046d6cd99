#pragma once

// The attempt search's statement texts: the attempt query that the result list fills from, its
// count twin, and the source queries of the seven criteria. Every value the user picked enters a
// text only as a quoted literal.

#include <QString>
#include <QStringList>
#include <array>

namespace results
{

inline constexpr int criterionCount = 7;

// k = 0 disciplines, 1 test names, 2 groups, 3 family names, 4 start dates, 5 start times,
// 6 status texts.
struct Criterion {
    QString label;          // lblfind(k)
    QString availableLabel; // lblselect(0)
    QString chosenLabel;    // lblselect(1)
};
const std::array<Criterion, criterionCount>& criteria();

using CriterionLists = std::array<QStringList, criterionCount>;

// 'v' with every apostrophe inside doubled.
QString quoted(const QString& value);

// The fixed texts without any criterion.
QString countBase();
QString oprosBase();

// The WHERE fragment of criterion k: one parenthesised OR group over the values, empty for none.
QString criterionFragment(int k, const QStringList& values);

struct SearchTexts {
    QString countsql;
    QString oprossql;
};
// Both texts with the fragments of every non-empty criterion appended in the order of k.
SearchTexts buildSearch(const CriterionLists& lists);

// The query whose first column offers the values of criterion k. The chosen disciplines narrow
// the test names, the chosen groups narrow the family names.
QString sourceQuery(int k, const QStringList& disciplines, const QStringList& groups);

// Removes from `available`, for each chosen value in order, the first entry exactly equal to it.
void removeChosen(QStringList& available, const QStringList& chosen);

} // namespace results
