/*
 * Turns dates, times and numbers into text and back by fixed rules, without asking the machine's
 * locale. The two date parsers look at the character after the first number to choose a form, then
 * run small readers that share one position in the text and move it forward. A reader that fails
 * may leave the position anywhere, so the parsers give up at once; after success they check that
 * the whole text was used. Date values are built in UTC, and the zero day links texts, day numbers
 * and times without a date.
 */
#include "platform/regional.h"

#include <QLocale>
#include <QStringView>
#include <array>
#include <cmath>

namespace regional
{

namespace
{

QDateTime makeDateTime(QDate d, QTime t)
{
    // Naive values: UTC only so that no daylight-saving rule can move or drop an hour.
    return QDateTime(d, t, Qt::UTC);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Reads an unsigned decimal number of 1..maxDigits digits at pos.
bool readNumber(QStringView s, qsizetype& pos, int maxDigits, int& value, int* digits = nullptr)
{
    int n = 0;
    int v = 0;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && n < maxDigits) {
        v = v * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    // A digit still waiting after maxDigits means the number is too long: "123" with a limit of 2
    // is refused, not read as 12. The results are set only on success.
    if (n == 0 || (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9'))
        return false;
    value = v;
    if (digits)
        *digits = n;
    return true;
}

// The runtime's two-digit-year window: 00-29 are this century, 30-99 the last one.
int fullYear(int year, int digits)
{
    // The count of digits decides, not the value: "97" is 1997 and "7" is 2007, but "0097" stays
    // the year 97.
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// Which of the first two numbers of a date is the month.
enum class Order { monthFirst, dayFirst };
// Whether readDate may try the other order: parseDateTime lets it, parseTypedDateTime forbids it.
enum class Swap { whenInvalid, never };

// A date of three numbers separated by `sep`, in the order the text is written in. With
// Swap::whenInvalid, when that order yields no valid date but the other one does, the other one is
// taken, as the runtime does when the first number cannot be a month (or the second cannot).
std::optional<QDate> readDate(QStringView s, qsizetype& pos, QChar sep, Order order, Swap swap = Swap::whenInvalid)
{
    const bool monthFirst = order == Order::monthFirst;
    int a = 0;
    int b = 0;
    int y = 0;
    int yDigits = 0;
    if (!readNumber(s, pos, 2, a) || pos >= s.size() || s[pos] != sep)
        return std::nullopt;
    ++pos;
    if (!readNumber(s, pos, 2, b) || pos >= s.size() || s[pos] != sep)
        return std::nullopt;
    ++pos;
    // A year has one, two or four digits; three could be neither a short year nor a full one.
    if (!readNumber(s, pos, 4, y, &yDigits) || yDigits == 3)
        return std::nullopt;
    y = fullYear(y, yDigits);
    const int month = monthFirst ? a : b;
    const int day = monthFirst ? b : a;
    QDate d(y, month, day);
    if (d.isValid() && month <= 12)
        return d;
    if (swap == Swap::never)
        return std::nullopt;
    // Day and month change places here. "23/02/97" read month first asks for month 23, which is
    // invalid, so it becomes 23 February 1997. "02/03/97" is valid as written and never gets this
    // far.
    QDate swapped(y, day, month);
    if (swapped.isValid())
        return swapped;
    return std::nullopt;
}

// Hours and minutes are required, seconds are not, and one digit is enough for each: "9:5" is
// 9:05:00. The position stops after the last digit read, and the caller judges what follows.
std::optional<QTime> readTime(QStringView s, qsizetype& pos)
{
    int h = 0;
    int m = 0;
    int sec = 0;
    if (!readNumber(s, pos, 2, h) || pos >= s.size() || s[pos] != u':')
        return std::nullopt;
    ++pos;
    int mDigits = 0;
    if (!readNumber(s, pos, 2, m, &mDigits))
        return std::nullopt;
    // A second colon promises seconds, so "9:05:" is refused.
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        if (!readNumber(s, pos, 2, sec))
            return std::nullopt;
    }
    if (h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    return QTime(h, m, sec);
}

// ISO form yyyy-mm-dd, also accepted since it is unambiguous.
std::optional<QDate> readIsoDate(QStringView s, qsizetype& pos)
{
    // The year must have exactly four digits, while month and day may have one: "2026-9-1" is read
    // too. The order is fixed, with no swap.
    int y = 0;
    int m = 0;
    int d = 0;
    int yDigits = 0;
    if (!readNumber(s, pos, 4, y, &yDigits) || yDigits != 4 || pos >= s.size() || s[pos] != u'-')
        return std::nullopt;
    ++pos;
    if (!readNumber(s, pos, 2, m) || pos >= s.size() || s[pos] != u'-')
        return std::nullopt;
    ++pos;
    if (!readNumber(s, pos, 2, d))
        return std::nullopt;
    QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void skipBlanks(QStringView s, qsizetype& pos)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
}

qsizetype firstNumberLength(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        ++i;
    return i;
}

// Which separator follows the first number: tells the date forms apart from a time.
QChar separatorAfterFirstNumber(QStringView s)
{
    // A text that is empty or all digits gives a null character, which matches no date form, so
    // both parsers refuse "2026". A text that starts with something else gives that first
    // character, and the reader chosen by it then fails for want of a number.
    const qsizetype i = firstNumberLength(s);
    return i < s.size() ? s[i] : QChar();
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

// Both the origin of the day numbers and the mark of a value that has only a time. Moving it would
// change stored numbers and the texts shown alike.
QDate zeroDay()
{
    return QDate(1899, 12, 30);
}

double dateToSerial(const QDateTime& dt)
{
    const double days = static_cast<double>(zeroDay().daysTo(dt.date()));
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // The fraction is added away from zero: 31.12.1899 12:00 is 1.5, and 29.12.1899 6:00 is -1.25,
    // not -0.75.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime dateFromSerial(double serial)
{
    // The bound also keeps the conversion to whole days below within its range.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        return {};
    // Truncation toward zero undoes dateToSerial: -1.25 splits into day -1 and 0.25 of a day,
    // which is 29.12.1899 6:00.
    const double whole = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - whole) * 86400000.0);
    qint64 days = static_cast<qint64>(whole);
    // Rounding to milliseconds can fill the day: 1.9999999999 gives 86400000 ms, which is no valid
    // time of day, so it becomes midnight of day 2.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += serial >= 0 ? 1 : -1;
    }
    return QDateTime(zeroDay().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

// Lists show a date and times in every row: the texts are written digit by digit into one
// buffer rather than put together from pieces.
QString formatDate(const QDate& d)
{
    if (!d.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // The buffer below has room for four digits of the year; for the year 12345 its first digit
    // would come out as 12, which is no digit.
    if (year < 0 || year > 9999)
        return twoDigits(day) + u'.' + twoDigits(month) + u'.' + QString::number(year).rightJustified(4, u'0');
    const char16_t text[10] = {
        char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),        u'.',
        char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),      u'.',
        char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10)};
    // The length is passed because the buffer has no terminating zero.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString formatTime(const QTime& t)
{
    if (!t.isValid())
        return {};
    // Eight characters hold the longest text, "23:59:59"; an hour below 10 has no leading zero, so
    // "9:05:07" uses seven. Milliseconds are dropped.
    char16_t text[8];
    qsizetype n = 0;
    const int hour = t.hour();
    if (hour >= 10)
        text[n++] = char16_t(u'0' + hour / 10);
    text[n++] = char16_t(u'0' + hour % 10);
    for (const int v : {t.minute(), t.second()}) {
        text[n++] = u':';
        text[n++] = char16_t(u'0' + v / 10);
        text[n++] = char16_t(u'0' + v % 10);
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

QString formatDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    // The zero day itself shows as a time ("0:00:00"), as the runtime shows a date value of 0.
    if (d == zeroDay())
        return formatTime(t);
    // Milliseconds count in this comparison: half a second past midnight still shows the date
    // followed by "0:00:00".
    if (t == QTime(0, 0))
        return formatDate(d);
    return formatDate(d) + u' ' + formatTime(t);
}

// The time is written even at midnight: "9/1/2026 0:00:00" for 1 September. parseDateTime reads
// this back as written, but parseTypedDateTime would take it for 9 January.
QString formatMonthDayYear(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    return QString::number(d.month()) + u'/' + QString::number(d.day()) + u'/' + QString::number(d.year()) + u' ' +
           formatTime(dt.time());
}

// The separator picks the form: a point means day first, a slash month first, a hyphen the ISO
// form, and a colon a time with no date.
std::optional<QDateTime> parseDateTime(const QString& text)
{
    const QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    std::optional<QDate> date;
    const QChar sep = separatorAfterFirstNumber(s);
    if (sep == u'.')
        date = readDate(s, pos, u'.', Order::dayFirst);
    else if (sep == u'/')
        date = readDate(s, pos, u'/', Order::monthFirst);
    else if (sep == u'-')
        date = readIsoDate(s, pos);
    else if (sep != u':')
        return std::nullopt;
    // With a colon the missing date is expected, and the time is read from the start of the text.
    if (sep != u':' && !date)
        return std::nullopt;

    std::optional<QTime> time;
    if (date) {
        if (pos == s.size())
            return makeDateTime(*date, QTime(0, 0));
        const qsizetype before = pos;
        skipBlanks(s, pos);
        // Something must part the date from the time: blanks, or in the ISO form a "T", as in
        // "2026-09-01T09:05".
        if (pos == before && !(sep == u'-' && pos < s.size() && s[pos] == u'T'))
            return std::nullopt;
        if (pos < s.size() && s[pos] == u'T' && sep == u'-')
            ++pos;
    }
    time = readTime(s, pos);
    // Anything left after the time spoils the whole text: "9:05 x" is no date.
    if (!time || pos != s.size())
        return std::nullopt;
    return makeDateTime(date.value_or(zeroDay()), *time);
}

// Unlike parseDateTime, a slash here means day first, a hyphen may also part day, month and year,
// and no "T" is accepted before the time.
std::optional<QDateTime> parseTypedDateTime(const QString& text)
{
    const QStringView s = QStringView(text).trimmed();
    const QChar sep = separatorAfterFirstNumber(s);
    qsizetype pos = 0;
    std::optional<QDate> date;
    // The length of the first number tells the two hyphen forms apart: "2026-09-01" starts with
    // four digits, "1-9-2026" with one.
    if (sep == u'-' && firstNumberLength(s) == 4)
        date = readIsoDate(s, pos);
    else if (sep == u'.' || sep == u'/' || sep == u'-')
        date = readDate(s, pos, sep, Order::dayFirst, Swap::never);
    else if (sep != u':')
        return std::nullopt;
    if (sep != u':') {
        if (!date)
            return std::nullopt;
        if (pos == s.size())
            return makeDateTime(*date, QTime(0, 0));
        const qsizetype before = pos;
        skipBlanks(s, pos);
        if (pos == before)
            return std::nullopt;
    }
    const std::optional<QTime> time = readTime(s, pos);
    if (!time || pos != s.size())
        return std::nullopt;
    return makeDateTime(date.value_or(zeroDay()), *time);
}

QString formatNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (v == 0)
        return QStringLiteral("0"); // also for -0
    // Fifteen significant digits, as the runtime turns a double into text.
    QString s = QString::number(v, 'g', 15);
    // QString::number writes a point and a small "e" in any locale: 1.5 becomes "1,5" and 1e20
    // becomes "1E+20". With fifteen digits 0.1 + 0.2 shows as "0,3". parseNumber reads these forms
    // back.
    s.replace(u'.', u',');
    s.replace(u'e', u'E');
    return s;
}

// Takes the whole text or nothing. There is no grouping of thousands: "1.234" is a little over
// one, and "1,234.5" and "1 234" are refused.
std::optional<double> parseNumber(const QString& text)
{
    const QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    QString normal;
    normal.reserve(s.size());
    int separators = 0;
    for (QChar c : s) {
        if (c == u',' || c == u'.') {
            if (++separators > 1)
                return std::nullopt;
            normal.append(u'.');
        } else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E') {
            normal.append(c);
        } else {
            return std::nullopt;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(normal, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Never fails: a text without a leading number gives 0. A comma ends the number, so "1,5" is 1
// here but 1.5 in parseNumber, and "1 2 3" is 123.
double val(const QString& text)
{
    // Val drops blanks, tabs and line feeds wherever they stand, then reads as far as it can.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s.append(c);
    }
    qsizetype i = 0;
    // "&H" starts a hexadecimal number and "&O" an octal one: "&HFF" is 255, "&O17" is 15, and the
    // prefix alone is 0.
    if (s.size() >= 2 && s[0] == u'&' && (s[1] == u'H' || s[1] == u'h' || s[1] == u'O' || s[1] == u'o')) {
        const bool hex = s[1] == u'H' || s[1] == u'h';
        qint64 v = 0;
        // Counts the digits read, leading zeros included, since the count picks the integer size
        // below: "&HFFFF" is -1, but "&H0FFFF" is 65535.
        int n = 0;
        for (i = 2; i < s.size(); ++i) {
            const ushort c = s[i].unicode();
            int d = -1;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            if (d < 0 || (!hex && d > 7))
                break;
            v = v * (hex ? 16 : 8) + d;
            if (++n > 16)
                break;
        }
        // Up to four hex digits the runtime reads a 16-bit integer, up to eight a 32-bit one.
        if (hex && n <= 4 && v > 0x7fff)
            return static_cast<double>(v - 0x10000);
        if (hex && n <= 8 && v > 0x7fffffff)
            return static_cast<double>(v - 0x100000000LL);
        return static_cast<double>(v);
    }

    QString number;
    number.reserve(s.size());
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        number.append(s[i++]);
    // One digit on either side of the point is enough: ".5" is 0.5, while "-" or "." alone gives
    // 0.
    bool digits = false;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        number.append(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        number.append(s[i++]);
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            number.append(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            exponent.append(s[j++]);
        bool expDigits = false;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') {
            exponent.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            number.append(exponent);
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    // A number too large for a double, such as "1e999", gives 0.
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace regional
