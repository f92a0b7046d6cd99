#pragma once

// The teacher's monitor without its window: the statement texts, the short name and the
// percentage texts of the grid rows.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace db
{
class Database;
}

namespace results
{

// The attempts under way, with the number of marked questions of each attempt's test.
QString monitorAttemptsSql();
// Right answers (first row) and all answers (second row) of one attempt.
QString monitorCountsSql(qint32 oprosid);

// An attempt under way as the attempts query gives it.
struct MonitorAttempt {
    QString family, name, otche;
    qint32 vopros = 0; // Q: marked questions of the attempt's test
    QString ncomputer;
    qint32 oprosid = 0;
};

// "Фамилия И.О.": the family name alone when the first name is empty (the patronymic is then not
// looked at); otherwise the family name, a blank, the first letter of the first name and a point,
// and the first letter of the patronymic and a point when there is one. An empty value counts as
// empty text.
QString monitorShortName(const QString& family, const QString& name, const QString& otche);

// x as a percentage: x × 1000 rounded half to even, in tenths, "##0.0" with the decimal comma.
QString monitorPercent(double x);

// R / A, or "0" when there is no answer yet.
QString monitorCurrentPercent(qint32 right, qint32 answers);
// R / Q and (R + Q − A) / Q; empty when the test has no marked question.
QString monitorMinPercent(qint32 right, qint32 marked);
QString monitorMaxPercent(qint32 right, qint32 answers, qint32 marked);

const QStringList& monitorHeaders();
const std::array<int, 9>& monitorColumnWidths();

// The nine cells of grid row i (from 1) for an attempt with R right of A answers.
std::array<QString, 9> monitorRow(int i, const MonitorAttempt& attempt, qint32 right, qint32 answers);

// The reads of one fill.
std::vector<MonitorAttempt> readMonitorAttempts(db::Database& maindb);
struct MonitorCounts {
    qint32 right = 0;
    qint32 answers = 0;
};
MonitorCounts readMonitorCounts(db::Database& answersdb, qint32 oprosid);

} // namespace results
