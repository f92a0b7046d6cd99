/*
 * Builds the typed values of fields and converts them between types. Each conversion switches on
 * type(), which reads the alternative held in the variant, and a conversion that has no sensible
 * answer gives zero, false, empty or an invalid date instead of raising. Number and date texts are
 * read and written through the regional functions, so their rules live there and not here.
 */
#include "platform/db/value.h"

#include "platform/regional.h"

#include <cmath>
#include <limits>

namespace db
{

namespace
{

// Days since the zero day, with the time of day as the fraction, as the runtime counts dates.
qint32 clampToLong(double v)
{
    // NaN and the infinities have no whole-number counterpart, and casting them is undefined.
    if (!std::isfinite(v))
        return 0;
    // The runtime rounds halves to the even neighbour when it converts to a whole number.
    const double r = std::nearbyint(v);
    // The bounds are tested after rounding and before the cast, since a double outside the range
    // of qint32 cannot be cast with a defined result: 3000000000.0 gives 2147483647.
    if (r >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(r);
}

} // namespace

Value::Value(const QDateTime& v)
{
    // The date and clock reading are relabelled as UTC, not converted: 14:30 local stays 14:30. An
    // invalid date is still stored as a date, so type() gives Date and isNull() is false.
    if (v.isValid())
        v_ = QDateTime(v.date(), v.time(), Qt::UTC);
    else
        v_ = QDateTime();
}

Value Value::date(QDate d, QTime t)
{
    return Value(QDateTime(d, t, Qt::UTC));
}

DataType Value::type() const
{
    // The numbers follow the order of the variant's alternatives, which is not the order of
    // DataType: Boolean is 3 here but fifth after Null there. An alternative added to the variant
    // needs its own case, or it is reported as Binary.
    switch (v_.index()) {
    case 0:
        return DataType::Null;
    case 1:
        return DataType::Long;
    case 2:
        return DataType::Double;
    case 3:
        return DataType::Boolean;
    case 4:
        return DataType::Text;
    case 5:
        return DataType::Date;
    default:
        return DataType::Binary;
    }
}

qint32 Value::convertedToLong() const
{
    switch (type()) {
    case DataType::Long:
        return std::get<qint32>(v_);
    case DataType::Double:
        return clampToLong(std::get<double>(v_));
    case DataType::Boolean:
        return std::get<bool>(v_) ? -1 : 0;
    case DataType::Text: {
        // Text goes through a double, so it is rounded and clamped like one: "2,5" gives 2.
        const auto n = regional::parseNumber(std::get<QString>(v_).trimmed());
        return n ? clampToLong(*n) : 0;
    }
    case DataType::Date: {
        const QDateTime& d = std::get<QDateTime>(v_);
        return d.isValid() ? clampToLong(regional::dateToSerial(d)) : 0;
    }
    default:
        return 0;
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case DataType::Long:
        return std::get<qint32>(v_);
    case DataType::Double:
        return std::get<double>(v_);
    case DataType::Boolean:
        return std::get<bool>(v_) ? -1.0 : 0.0;
    case DataType::Text:
        return regional::parseNumber(std::get<QString>(v_).trimmed()).value_or(0.0);
    case DataType::Date: {
        const QDateTime& d = std::get<QDateTime>(v_);
        return d.isValid() ? regional::dateToSerial(d) : 0.0;
    }
    default:
        return 0.0;
    }
}

bool Value::toBool() const
{
    switch (type()) {
    case DataType::Long:
        return std::get<qint32>(v_) != 0;
    case DataType::Double:
        return std::get<double>(v_) != 0.0;
    case DataType::Boolean:
        return std::get<bool>(v_);
    case DataType::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        // The words are tried before the number, because they would not parse as one. Other text
        // counts by its value: "-1" is true, "0" and "abc" are false.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QStringLiteral("истина"), Qt::CaseInsensitive) == 0)
            return true;
        const auto n = regional::parseNumber(t);
        return n && *n != 0.0;
    }
    case DataType::Date:
        // Only the zero day at midnight, or an invalid date, is false.
        return toDouble() != 0.0;
    default:
        return false;
    }
}

QDateTime Value::toDate() const
{
    switch (type()) {
    case DataType::Date:
        return std::get<QDateTime>(v_);
    case DataType::Text:
        return regional::parseDateTime(std::get<QString>(v_).trimmed()).value_or(QDateTime());
    case DataType::Long:
    case DataType::Double:
    case DataType::Boolean:
        // The number is taken as a day count, so 1 is 31.12.1899.
        return regional::dateFromSerial(toDouble());
    default:
        return {};
    }
}

QByteArray Value::toBinary() const
{
    switch (type()) {
    case DataType::Binary:
        return std::get<QByteArray>(v_);
    case DataType::Null:
        return {};
    default:
        // Other types give the bytes of their text, not their memory form: the Long 15 becomes the
        // two bytes "15".
        return toText().toUtf8();
    }
}

QString Value::toText() const
{
    switch (type()) {
    case DataType::Long:
        return QString::number(std::get<qint32>(v_));
    case DataType::Double:
        return regional::formatNumber(std::get<double>(v_));
    case DataType::Boolean:
        return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case DataType::Text:
        return std::get<QString>(v_);
    case DataType::Date: {
        const QDateTime& d = std::get<QDateTime>(v_);
        return d.isValid() ? regional::formatDateTime(d) : QString();
    }
    case DataType::Binary:
        return QString::fromUtf8(std::get<QByteArray>(v_));
    default:
        return {};
    }
}

} // namespace db
