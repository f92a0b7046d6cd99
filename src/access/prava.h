#pragma once

// The access window of one test for one group, as the access window keeps it in `prava_scen`:
// at most one row per pair, created closed when first shown. The testing stations let the group
// take the test between `date1` and `date2`.

#include <QDateTime>
#include <QString>
#include <optional>

namespace db
{
class Value;
}

namespace useraccess::prava
{

// The fixed moments, in the month/day/year form the statements carry. Access allowed at once
// runs until a closing moment far ahead (a closing moment in the past would allow nothing).
inline const QString closedMoment = QStringLiteral("12/12/97 0:00:00");
inline const QString openFromMoment = QStringLiteral("02/23/97 0:00:00");
inline const QString openUntilMoment = QStringLiteral("12/12/2099 0:00:00");

inline const QString openText = QStringLiteral("сейчас доступен");
inline const QString closedText = QStringLiteral("сейчас недоступен");

QString groupsSql();
QString accessRowSql(qint32 scenarioid, qint32 groupid);
QString insertClosedSql(qint32 groupid, qint32 scenarioid, const QString& quote);
QString closeNowSql(qint32 scenarioid, qint32 groupid, const QString& quote);
QString openNowSql(qint32 scenarioid, qint32 groupid, const QString& quote);
QString saveSql(const QString& opening, const QString& closing, qint32 scenarioid, qint32 groupid,
                const QString& quote);

struct AccessWindow {
    QDateTime date1; // invalid when the row holds no value
    QDateTime date2;
};

// The moments of the pair's row as read; an empty value stays empty.
AccessWindow fromRow(const db::Value& date1, const db::Value& date2);

// Open at `now` when a minute boundary lies between date1 and now and another between now and
// date2: from the minute after the one holding date1 up to the end of the minute before the one
// holding date2. An empty moment never opens.
bool isOpenAt(const AccessWindow& w, const QDateTime& now);
// Whole minutes from a to b, each cut down to the start of its minute.
qint64 minuteBoundaries(const QDateTime& a, const QDateTime& b);

// The day box and the time box of one moment as the window shows them: the short date and the
// time of day ("0:00:00" at midnight); empty for an empty moment.
QString dayText(const QDateTime& moment);
QString timeText(const QDateTime& moment);

// What a save writes for one moment: the day as the user typed it, read day first
// ("01/09/2026" is 1 September), written back in the short date form, a blank, and the time as
// typed without blanks around it. Nothing, with the message for the user, when the day box holds
// no date or the time box no time of day.
struct TypedMoment {
    std::optional<QString> text;
    QString problem;
};
TypedMoment typedMoment(const QString& dayBox, const QString& timeBox);

} // namespace useraccess::prava
