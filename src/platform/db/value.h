#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

namespace db
{

// What a field holds. Null is distinct from 0 and from the zero-length text.
enum class DataType { Null, Long, Double, Text, Date, Boolean, Binary };

// The column types of the table definitions, with the codes the table-definition calls take.
enum class FieldType { Boolean = 1, Long = 4, Double = 7, Date = 8, Text = 10, LongBinary = 11, Memo = 12 };

// A typed field value. Dates are naive date-and-time values (no time zone); they are kept in a
// QDateTime with Qt::UTC only so that no daylight-saving rule can shift them. A time of day
// alone lies on the zero day 30.12.1899; a date alone has the time 0:00:00.
class Value
{
  public:
    Value() = default;
    Value(qint32 v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QDateTime& v);
    Value(const QByteArray& v) : v_(v) {}

    static Value null() { return Value(); }
    static Value date(QDate d, QTime t = QTime(0, 0));
    static QDate zeroDay() { return QDate(1899, 12, 30); }

    DataType type() const;
    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }

    // Conversions give 0, the empty text, false or an invalid date for Null; callers that must
    // tell Null apart check isNull() first. Text converts to numbers only when it is a number
    // in the regional form (decimal comma) or with a point; otherwise 0. As in the runtime, True
    // is -1 as a number, fractions round half to even, and a date is its day count from the zero
    // day with the time of day as fraction.
    qint32 toLong() const
    {
        // A Long read as a Long without a call: walks of millions of rows read little else.
        if (const qint32* v = std::get_if<qint32>(&v_))
            return *v;
        return convertedToLong();
    }
    double toDouble() const;
    bool toBool() const;
    QDateTime toDate() const;
    QByteArray toBinary() const;
    // Text as the system shows a value: numbers with the decimal comma, Booleans as
    // "True"/"False", dates by the regional rules (date only, time only or both).
    QString toText() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

  private:
    qint32 convertedToLong() const;

    std::variant<std::monostate, qint32, double, bool, QString, QDateTime, QByteArray> v_;
};

} // namespace db
