#pragma once

// Regional settings as the system assumes them whatever the machine's locale: Russian, short
// date dd.MM.yyyy, long time H:mm:ss, decimal comma.

#include <QDateTime>
#include <QString>
#include <optional>

namespace regional
{

QDate zeroDay(); // 30.12.1899, the date part of a time-of-day value

// Dates as day numbers the way the runtime counts them: whole days since the zero day, the time
// of day as the fraction (before the zero day the fraction still counts forward in the day).
// Nothing (an invalid date) for a number out of range.
double dateToSerial(const QDateTime& dt);
QDateTime dateFromSerial(double serial);

// A date-and-time value as text: date only when its time is 0, time only when its date is the
// zero day, otherwise both ("dd.MM.yyyy H:mm:ss").
QString formatDateTime(const QDateTime& dt);
QString formatDate(const QDate& d); // dd.MM.yyyy
QString formatTime(const QTime& t); // H:mm:ss

// Reads a date, a time or both as the runtime converts text to a date: "dd.mm.yyyy",
// "d.m.yy", "H:mm", "H:mm:ss", "dd.mm.yyyy H:mm:ss", and the month/day/year forms "m/d/yy"
// and "m/d/yyyy" with an optional time, with the two-digit-year pivot (00-29 -> 20xx,
// 30-99 -> 19xx) and day/month leniency ("02/23/97" is 23 February 1997). A time alone lies on
// the zero day. Nothing for text that is no date.
std::optional<QDateTime> parseDateTime(const QString& text);

// Reads a date the user typed, as a Russian workstation reads it: day, month and year in that
// order whatever the separator ("01.09.2026", "01/09/2026", "1-9-2026"; "01/09/2026" is
// 1 September), the same two-digit-year pivot, "yyyy-mm-dd", and an optional time of day after a
// blank; a time alone lies on the zero day, which is how that day is shown. A day and a month are never swapped: a user
// who typed the month first is told rather than given another day. Statement texts keep parseDateTime's reading.
std::optional<QDateTime> parseTypedDateTime(const QString& text);

// The month/day/year form the access windows write: "m/d/yyyy H:mm:ss".
QString formatMonthDayYear(const QDateTime& dt);

// Numbers with the decimal comma; whole numbers without a fraction.
QString formatNumber(double v);
std::optional<double> parseNumber(const QString& text); // accepts the comma, and the point
// Leading numeric part as the runtime's Val reads it ("12abc" -> 12, "" -> 0; point as decimal).
double val(const QString& text);

} // namespace regional
