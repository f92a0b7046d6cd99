/*
 * Builds the statements that read and write one pair's row in `prava_scen`, decides whether the
 * interval in that row holds a given moment, and turns moments into box texts and back. A row goes
 * through fromRow into an AccessWindow, whose moments isOpenAt, dayText and timeText work on;
 * typed boxes go through typedMoment into the texts that saveSql writes. The functions share no
 * changing state, and the statement builders only return text for the caller to run.
 */
#include "access/prava.h"

#include "core/catalogue.h"
#include "platform/db/value.h"
#include "platform/regional.h"

namespace useraccess::prava
{

namespace
{

QString num(qint32 v)
{
    return QString::number(v);
}

QString quoted(const QString& text, const QString& quote)
{
    return core::catalogue::textLiteral(text, quote);
}

// Minutes since a fixed day, rounded down also before it.
qint64 minuteNumber(const QDateTime& t)
{
    const qint64 secs = QDateTime(regional::zeroDay(), QTime(0, 0), Qt::UTC).secsTo(t);
    // Plain division cuts towards zero and would merge the minutes on both sides of the fixed day.
    // Here -1 s gives -(60 / 60) = -1, -60 s gives -(119 / 60) = -1 and -61 s gives -2.
    return secs >= 0 ? secs / 60 : -((-secs + 59) / 60);
}

} // namespace

QString groupsSql()
{
    return QStringLiteral("select groupi.groupid, groupi.groupname from groupi   order by groupi.groupname");
}

QString accessRowSql(qint32 scenarioid, qint32 groupid)
{
    return QStringLiteral("select prava_scen.date1, prava_scen.date2 from prava_scen   where prava_scen.scenarioid=") +
           num(scenarioid) + QStringLiteral(" and prava_scen.groupid=") + num(groupid);
}

// groupid comes first here, unlike in the other statements; both ids are qint32, so the compiler
// accepts them swapped.
QString insertClosedSql(qint32 groupid, qint32 scenarioid, const QString& quote)
{
    return QStringLiteral("insert into prava_scen ( groupid, scenarioid, date1, date2) values (") + num(groupid) +
           QStringLiteral(" ,") + num(scenarioid) + QStringLiteral(", ") + quoted(closedMoment, quote) +
           QStringLiteral(", ") + quoted(closedMoment, quote) + QStringLiteral(" )");
}

QString closeNowSql(qint32 scenarioid, qint32 groupid, const QString& quote)
{
    return QStringLiteral("update prava_scen set date1=") + quoted(closedMoment, quote) + QStringLiteral(" ,date2=") +
           quoted(closedMoment, quote) + QStringLiteral(" where scenarioid=") + num(scenarioid) +
           QStringLiteral(" and groupid=") + num(groupid);
}

// Shares its parameter list with closeNowSql, so that either fits the pointer frmprava::storeNow
// takes. Being an update, it changes nothing while the pair has no row.
QString openNowSql(qint32 scenarioid, qint32 groupid, const QString& quote)
{
    return QStringLiteral("update prava_scen set date1=") + quoted(openFromMoment, quote) + QStringLiteral(" ,date2=") +
           quoted(openUntilMoment, quote) + QStringLiteral(" where scenarioid=") + num(scenarioid) +
           QStringLiteral(" and groupid=") + num(groupid);
}

QString saveSql(const QString& opening, const QString& closing, qint32 scenarioid, qint32 groupid, const QString& quote)
{
    return QStringLiteral("update prava_scen set date1=") + quoted(opening, quote) + QStringLiteral(", ") +
           QStringLiteral("date2=") + quoted(closing, quote) + QStringLiteral(" where scenarioid=") + num(scenarioid) +
           QStringLiteral(" and groupid=") + num(groupid);
}

AccessWindow fromRow(const db::Value& date1, const db::Value& date2)
{
    // A Null becomes an invalid QDateTime, which isOpenAt, dayText and timeText test for.
    return {date1.isNull() ? QDateTime() : date1.toDate(), date2.isNull() ? QDateTime() : date2.toDate()};
}

qint64 minuteBoundaries(const QDateTime& a, const QDateTime& b)
{
    return minuteNumber(b) - minuteNumber(a);
}

bool isOpenAt(const AccessWindow& w, const QDateTime& now)
{
    if (!w.date1.isValid() || !w.date2.isValid())
        return false;
    // Both comparisons are strict, so a row with two equal moments never opens. From 9:00:30 to
    // 10:00:00 access is open from 9:01:00 through 9:59:59.
    return minuteBoundaries(w.date1, now) > 0 && minuteBoundaries(now, w.date2) > 0;
}

QString dayText(const QDateTime& moment)
{
    return moment.isValid() ? regional::formatDate(moment.date()) : QString();
}

QString timeText(const QDateTime& moment)
{
    return moment.isValid() ? regional::formatTime(moment.time()) : QString();
}

TypedMoment typedMoment(const QString& dayBox, const QString& timeBox)
{
    const QString day = dayBox.trimmed();
    const QString time = timeBox.trimmed();
    const std::optional<QDateTime> d = regional::parseTypedDateTime(day);
    // Only the date of d is used below, so a time typed into the day box is refused here instead
    // of being dropped silently.
    if (!d || day.contains(u':'))
        return {std::nullopt, QStringLiteral("«%1» не является датой. Введите дату в виде ДД.ММ.ГГГГ, например "
                                             "01.09.2026.")
                                  .arg(dayBox)};
    const std::optional<QDateTime> t = regional::parseDateTime(time);
    // A result on another day than the zero day means that a date was typed; the separators also
    // catch the zero day itself written out.
    if (!t || t->date() != regional::zeroDay() || time.contains(u'.') || time.contains(u'/') || time.contains(u'-'))
        return {std::nullopt, QStringLiteral("«%1» не является временем суток. Введите время в виде Ч:ММ:СС, "
                                             "например 9:30:00.")
                                  .arg(timeBox)};
    return {regional::formatDate(d->date()) + u' ' + time, {}};
}

} // namespace useraccess::prava
