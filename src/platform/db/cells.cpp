/*
 * Converts values between SQLite's cells, the engine's Value and the declared type of a column. On
 * the way in, forColumn fits a value to a column or raises an error, and bind hands a value to a
 * statement; on the way out, read and the caching ColumnReader turn a cell back into a Value.
 * Dates are stored as text in one fixed layout shared by dateText and parseDate, so the two must
 * change together. Writing is strict, while reading returns a date text it cannot parse as plain
 * text.
 */
#include "platform/db/detail/cells.h"

#include "platform/db/detail/errors.h"
#include "platform/regional.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace db::cells
{

namespace
{

// Returns -1 at the first character that is not an ASCII digit. A sign or a blank counts as such,
// so a successful result is never negative.
int digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

Value fromInteger(sqlite3_int64 v)
{
    // SQLite integers have 64 bits and a Long has 32: 2147483647 stays a Long, 2147483648 comes
    // back as a Double.
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        return Value(static_cast<qint32>(v));
    return Value(static_cast<double>(v));
}

Value serialDate(double serial)
{
    // The inner Value converts the number to a date; the outer one carries the result as a Date.
    return Value(Value(serial).toDate());
}

} // namespace

// Fractions of a second are dropped. Years 0 to 9999 give 19 characters, as in "2024-03-05
// 07:08:09", the length parseDate insists on.
QByteArray dateText(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                  t.second());
    return QByteArray(buf);
}

std::optional<QDateTime> parseDate(const char* p, int n)
{
    // The length is tested first, so the fixed positions read after it lie inside the text.
    if (n != 19 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return std::nullopt;
    const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
    const int h = digits(p + 11, 2), mi = digits(p + 14, 2), s = digits(p + 17, 2);
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // A failed digits() shows up as -1. In the month, day, minute or second it makes the date or
    // time invalid, but QDate accepts -1 as a year before the common era, so the year needs its
    // own test.
    if (y < 0 || !date.isValid() || h < 0 || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// The storage class of the cell decides first, then the declared type adjusts it: a stored integer
// 1 becomes true for Boolean, 1.0 for Double and a Long when no type is declared.
Value read(sqlite3_stmt* s, int i, std::optional<FieldType> declared)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(s, i);
        if (declared == FieldType::Boolean)
            return Value(v != 0);
        if (declared == FieldType::Double)
            return Value(static_cast<double>(v));
        if (declared == FieldType::Date)
            return serialDate(static_cast<double>(v));
        return fromInteger(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(s, i);
        if (declared == FieldType::Boolean)
            return Value(v != 0.0);
        if (declared == FieldType::Date)
            return serialDate(v);
        return Value(v);
    }
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        const int n = sqlite3_column_bytes(s, i);
        if (declared == FieldType::Date)
            if (const auto d = parseDate(p, n))
                return Value(*d);
        return Value(QString::fromUtf8(p, n));
    }
    default: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        // SQLite returns a null pointer for a zero-length blob; passing "" instead makes the array
        // empty rather than null.
        return Value(QByteArray(p ? p : "", sqlite3_column_bytes(s, i)));
    }
    }
}

// Spares the conversion of repeated texts. i addresses the statement's column and column the slot
// in last_, which must exist. Cached values are found by their bytes alone, so a slot has to keep
// one declared type throughout.
Value ColumnReader::read(sqlite3_stmt* s, int i, size_t column, std::optional<FieldType> declared)
{
    Last& l = last_[column];
    if (sqlite3_column_type(s, i) != SQLITE_TEXT) {
        l.text = false;
        return cells::read(s, i, declared);
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    const auto n = static_cast<size_t>(sqlite3_column_bytes(s, i));
    // For the rows A, A, B, A the second is answered here, and the fourth from the seen map below.
    if (l.text && l.bytes.size() == n && std::memcmp(l.bytes.data(), p, n) == 0)
        return l.value;
    l.bytes.assign(p, n);
    l.text = true;
    if (l.remembering) {
        const auto it = l.seen.find(l.bytes);
        if (it != l.seen.end()) {
            l.value = it->second;
            return l.value;
        }
    }
    l.value = cells::read(s, i, declared);
    if (l.remembering) {
        if (l.seen.size() < seenLimit) {
            l.seen.emplace(l.bytes, l.value);
        } else {
            // One distinct text beyond seenLimit empties the map and ends its use, which bounds
            // the memory. The comparison with the last text goes on working.
            l.remembering = false;
            l.seen = {};
        }
    }
    return l.value;
}

FieldType typeOfStored(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return FieldType::Long;
    case SQLITE_FLOAT:
        return FieldType::Double;
    case SQLITE_BLOB:
        return FieldType::LongBinary;
    default:
        // Null ends up here along with text, so a Null cell reports Text.
        return FieldType::Text;
    }
}

void bind(sqlite3_stmt* s, int index, const Value& v)
{
    switch (v.type()) {
    case DataType::Null:
        sqlite3_bind_null(s, index);
        break;
    case DataType::Long:
        sqlite3_bind_int64(s, index, v.toLong());
        break;
    case DataType::Double:
        sqlite3_bind_double(s, index, v.toDouble());
        break;
    case DataType::Boolean:
        sqlite3_bind_int(s, index, v.toBool() ? 1 : 0);
        break;
    case DataType::Date: {
        // SQLITE_TRANSIENT makes SQLite copy the text, since the temporary byte array is gone once
        // the call's statement ends. An invalid date is stored as Null.
        const QDateTime d = v.toDate();
        if (d.isValid())
            sqlite3_bind_text(s, index, dateText(d).constData(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(s, index);
        break;
    }
    case DataType::Text: {
        const QByteArray t = v.toText().toUtf8();
        sqlite3_bind_text(s, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case DataType::Binary: {
        const QByteArray b = v.toBinary();
        if (b.isEmpty())
            sqlite3_bind_zeroblob(s, index, 0); // a zero-length value, not Null
        else
            sqlite3_bind_blob(s, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

Value forColumn(const Value& v, FieldType type, const QString& column)
{
    // Null passes for any column type; nothing here checks whether the column requires a value.
    if (v.isNull())
        return v;
    const DataType given = v.type();
    const QString src = fail::srcField;
    auto refuse = [&]() -> Value {
        fail::conversion(QStringLiteral("'%1' нельзя записать в поле '%2'").arg(v.toText().left(40), column), src);
    };
    switch (type) {
    case FieldType::Long:
        if (given == DataType::Long)
            return v;
        if (given == DataType::Text && !regional::parseNumber(v.toText().trimmed()))
            return refuse();
        if (given == DataType::Binary)
            return refuse();
        {
            // The half leaves room for a fraction next to the limit: 2147483647.4 goes on to
            // toLong(), while 2147483648 raises 3349. Infinity and NaN are reported as overflow as
            // well.
            const double d = v.toDouble();
            if (!std::isfinite(d) || d > std::numeric_limits<qint32>::max() + 0.5 ||
                d < std::numeric_limits<qint32>::min() - 0.5)
                fail::raise(3349, QStringLiteral("Переполнение числового поля '%1'.").arg(column), src);
        }
        return Value(v.toLong());
    case FieldType::Double:
        if (given == DataType::Text && !regional::parseNumber(v.toText().trimmed()))
            return refuse();
        if (given == DataType::Binary)
            return refuse();
        return Value(v.toDouble());
    case FieldType::Boolean: {
        // The words true and false are tried before the number test, which would refuse them.
        // Other text must parse as a number.
        if (given == DataType::Text) {
            const QString t = v.toText().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return Value(true);
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return Value(false);
            if (!regional::parseNumber(t))
                return refuse();
        }
        if (given == DataType::Binary)
            return refuse();
        return Value(v.toBool());
    }
    case FieldType::Date: {
        if (given == DataType::Binary)
            return refuse();
        // Text and numbers share the Value's own date conversion, and an invalid result is what
        // marks them as unfit.
        const QDateTime d = v.toDate();
        if (!d.isValid())
            return refuse();
        return Value(d);
    }
    case FieldType::Text:
    case FieldType::Memo:
        if (given == DataType::Text)
            return v;
        // Text columns refuse nothing: a number, date or binary value is stored in its text form.
        return Value(v.toText());
    case FieldType::LongBinary:
        if (given == DataType::Binary)
            return v;
        return Value(v.toBinary());
    }
    return v;
}

} // namespace db::cells
