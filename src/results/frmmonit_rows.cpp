/*
 * Supplies the monitor grid with its statements, its reads and its cell texts, free of any widget.
 * A fill reads the attempts once, then the two counts of each attempt from the answers database,
 * and monitorRow turns both into nine texts. Headings, widths and row cells share one column order
 * and must change together.
 */
#include "results/frmmonit_rows.h"

#include "platform/db/engine.h"

#include <cfenv>
#include <cmath>

namespace results
{

// The inner select counts marked questions for each attempt's own scenarioid. The six columns are
// read by position in readMonitorAttempts, so their order is fixed.
QString monitorAttemptsSql()
{
    return QStringLiteral("select  polsovateli.family, polsovateli.name, polsovateli.otche, ") +
           QStringLiteral(" (select count(voprosi.voprosid)  from voprosi  where voprosi.pometka=") +
           QStringLiteral("True") + QStringLiteral(" and voprosi.scenarioid=oprosi.scenarioid)  as vopros") +
           QStringLiteral(" , oprosi.ncomputer, oprosi.oprosid from  polsovateli  , oprosi  ") +
           QStringLiteral("where oprosi.prerivan=0 ") +
           QStringLiteral("and polsovateli.polsovatelid=oprosi.polsovatelid order by polsovateli.family");
}

// The rows are told apart only by position, right answers first. "union all" matters: with 5 right
// of 5, a plain union would merge the equal rows into one.
QString monitorCountsSql(qint32 oprosid)
{
    const QString id = QString::number(oprosid);
    return QStringLiteral("select count(*) from otveti where otveti.itog=1 and otveti.oprosid=") + id +
           QStringLiteral(" union all select count(*) from otveti where otveti.oprosid=") + id;
}

QString monitorShortName(const QString& family, const QString& name, const QString& otche)
{
    if (name.isEmpty())
        return family;
    QString out = family + u' ' + name.left(1) + u'.';
    if (!otche.isEmpty())
        out += otche.left(1) + u'.';
    return out;
}

QString monitorPercent(double x)
{
    // Rounded in whole tenths of a percent, halves to the even neighbour: 1/16 gives 6,2.
    const double scaled = x * 1000.0;
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    std::fesetround(saved);
    const qint64 tenths = static_cast<qint64>(rounded);
    // The sign is split off because whole-number division loses it: -5 tenths would give 0 before
    // the comma, while this way the text is "-0,5".
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    QString out = tenths < 0 ? QStringLiteral("-") : QString();
    out += QString::number(magnitude / 10) + u',' + QString::number(magnitude % 10);
    return out;
}

// No answers yet would mean dividing by zero, so that case gets a plain "0" without a decimal
// part.
QString monitorCurrentPercent(qint32 right, qint32 answers)
{
    if (answers == 0)
        return QStringLiteral("0");
    return monitorPercent(double(right) / double(answers));
}

// The result if every remaining question were missed: 3 right of 40 marked gives "7,5".
QString monitorMinPercent(qint32 right, qint32 marked)
{
    if (marked == 0)
        return {};
    return monitorPercent(double(right) / double(marked));
}

// The result if every remaining question were answered right, that is, all marked questions less
// the wrong answers. With 3 right of 5 answers and 20 marked, 18 / 20 gives "90,0". The sum is
// taken in 64 bits so it cannot overflow.
QString monitorMaxPercent(qint32 right, qint32 answers, qint32 marked)
{
    if (marked == 0)
        return {};
    return monitorPercent(double(qint64(right) + qint64(marked) - qint64(answers)) / double(marked));
}

const QStringList& monitorHeaders()
{
    static const QStringList headers{
        QStringLiteral("№ п/п"),  QStringLiteral("Компьютер"), QStringLiteral("Фамилия И.О."),
        QStringLiteral("% тек."), QStringLiteral("верно"),     QStringLiteral("ответы"),
        QStringLiteral("всего"),  QStringLiteral("% мин."),    QStringLiteral("% макс.")};
    return headers;
}

const std::array<int, 9>& monitorColumnWidths()
{
    static const std::array<int, 9> widths{585, 1000, 1785, 600, 560, 645, 560, 615, 705};
    return widths;
}

// Grid row 0 holds the headings, so i serves both as the row's index and as its running number.
std::array<QString, 9> monitorRow(int i, const MonitorAttempt& attempt, qint32 right, qint32 answers)
{
    return {QString::number(i),
            attempt.ncomputer,
            monitorShortName(attempt.family, attempt.name, attempt.otche),
            monitorCurrentPercent(right, answers),
            QString::number(right),
            QString::number(answers),
            QString::number(attempt.vopros),
            monitorMinPercent(right, attempt.vopros),
            monitorMaxPercent(right, answers, attempt.vopros)};
}

std::vector<MonitorAttempt> readMonitorAttempts(db::Database& maindb)
{
    std::vector<MonitorAttempt> out;
    auto rs = maindb.openRecordset(monitorAttemptsSql(), db::RecordsetType::Snapshot);
    // Fields are filled in declaration order, so MonitorAttempt must list its members as the query
    // lists its columns.
    for (; !rs->eof(); rs->moveNext()) {
        // Empty values read as empty text and 0.
        out.push_back(MonitorAttempt{rs->value(0).toText(), rs->value(1).toText(), rs->value(2).toText(),
                                     rs->value(3).toLong(), rs->value(4).toText(), rs->value(5).toLong()});
    }
    rs->close();
    return out;
}

MonitorCounts readMonitorCounts(db::Database& answersdb, qint32 oprosid)
{
    MonitorCounts out;
    auto rs = answersdb.openRecordset(monitorCountsSql(oprosid), db::RecordsetType::Snapshot);
    // A missing row leaves its count at 0.
    if (!rs->eof()) {
        out.right = rs->value(0).toLong();
        rs->moveNext();
        if (!rs->eof())
            out.answers = rs->value(0).toLong();
    }
    rs->close();
    return out;
}

} // namespace results
