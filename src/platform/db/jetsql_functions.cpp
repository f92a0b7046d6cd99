// The SQL functions, aggregates and the collation that translated statements call.

#include "platform/db/detail/jetsql.h"
#include "platform/db/detail/jetsql_text.h"

#include "platform/regional.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

namespace db::jetsql
{

namespace
{

bool isDigitByte(unsigned char c)
{
    return c >= '0' && c <= '9';
}

int twoDigits(const char* p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// True when `p` holds exactly "YYYY-MM-DD HH:MM:SS" (digits in place; ranges not checked).
bool storedShape(const char* p, int n)
{
    // The length test comes first because the loop below reads 19 bytes without looking at `n`
    // again.
    if (n != 19)
        return false;
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd";
    for (int i = 0; i < 19; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (shape[i] == 'd' ? !isDigitByte(c) : c != static_cast<unsigned char>(shape[i]))
            return false;
    }
    return true;
}

// The date of a value as the runtime converts it: stored text, regional text or a day number.
std::optional<QDateTime> dateOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        QDateTime d = regional::dateFromSerial(sqlite3_value_double(v));
        if (!d.isValid())
            return std::nullopt;
        return d;
    }
    case SQLITE_TEXT: {
        // The text is fetched before its length, since sqlite3_value_text may convert the value
        // and so change the byte count.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const QString text = QString::fromUtf8(p, sqlite3_value_bytes(v));
        // The stored form is tried first, so text such as "2024-03-15" never reaches the regional
        // parser.
        if (auto d = parseStoredDate(text))
            return d;
        return regional::parseDateTime(text);
    }
    default:
        return std::nullopt;
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because `u`
    // dies on return.
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void mismatch(sqlite3_context* ctx, const char* function)
{
    const QByteArray msg = QStringLiteral("Несоответствие типов данных в выражении условия отбора (%1).")
                               .arg(QString::fromLatin1(function))
                               .toUtf8();
    sqlite3_result_error(ctx, msg.constData(), static_cast<int>(msg.size()));
}

// DateValue and TimeValue keep the date or the time of day of a value: the date at 0:00:00, the
// time on the zero day.
void datePart(sqlite3_context* ctx, sqlite3_value* v, bool keepDate)
{
    // Null gives Null and has to be caught before dateOf, whose empty result would turn it into a
    // mismatch error.
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        // "2024-03-15 14:30:00" becomes "2024-03-15 00:00:00" for the date and "1899-12-30
        // 14:30:00" for the time, by copying bytes alone.
        if (storedShape(p, n)) {
            // The search compares the day of every attempt: no detour through Qt for stored values.
            char out[20];
            if (keepDate) {
                std::memcpy(out, p, 10);
                std::memcpy(out + 10, " 00:00:00", 9);
            } else {
                // The slow path takes its day from regional::zeroDay(), so this literal must stay
                // the same day, or one time of day would yield two different texts.
                std::memcpy(out, "1899-12-30 ", 11);
                std::memcpy(out + 11, p + 11, 8);
            }
            sqlite3_result_text(ctx, out, 19, SQLITE_TRANSIENT);
            return;
        }
    }
    const auto d = dateOf(v);
    if (!d) {
        mismatch(ctx, keepDate ? "datevalue" : "timevalue");
        return;
    }
    resultText(ctx, storedDate(keepDate ? QDateTime(d->date(), QTime(0, 0), Qt::UTC)
                                        : QDateTime(regional::zeroDay(), d->time(), Qt::UTC)));
}

void dateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    datePart(ctx, argv[0], true);
}

void timeValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    datePart(ctx, argv[0], false);
}

// First and Last: the value of the first or last row the aggregate sees, Null included.
struct Kept {
    // An owned copy made by sqlite3_value_dup, null before the first row; whoever replaces or
    // drops it must free it.
    sqlite3_value* value;
    bool seen;
};

template <bool last> void keepStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite returns the same block for each row of a group and zeroes it on the first call, so
    // `seen` starts false and `value` null. A null pointer means memory ran out.
    auto* k = static_cast<Kept*>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!k)
        return;
    if (k->seen && !last)
        return;
    // The argument is valid just for this call, so the value is duplicated. For rows 5, Null, 7
    // First keeps 5 and Last ends with 7.
    sqlite3_value* copy = sqlite3_value_dup(argv[0]);
    if (!copy) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    // The old copy is released once the new one exists; on the first row the pointer is null,
    // which sqlite3_value_free ignores.
    sqlite3_value_free(k->value);
    k->value = copy;
    k->seen = true;
}

void keepFinal(sqlite3_context* ctx)
{
    // Size 0 asks for the block without allocating one, so a group with no rows gives a null
    // pointer and the result is Null.
    auto* k = static_cast<Kept*>(sqlite3_aggregate_context(ctx, 0));
    if (!k || !k->seen) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite takes its own copy here, so the kept value can be freed right after.
    sqlite3_result_value(ctx, k->value);
    sqlite3_value_free(k->value);
    k->value = nullptr;
}

int collate(void*, int n1, const void* p1, int n2, const void* p2)
{
    return text::compare(static_cast<const char*>(p1), n1, static_cast<const char*>(p2), n2);
}

void like(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Null on either side gives Null rather than 0, so that negating the condition does not make
    // it true.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int sn = sqlite3_value_bytes(argv[0]);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int pn = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, text::like(s, sn, p, pn) ? 1 : 0);
}

} // namespace

QString storedDate(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[32];
    // Zero padding to fixed widths makes plain text order agree with time order for four-digit
    // years. Milliseconds are dropped.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                  t.second());
    return QString::fromLatin1(buf);
}

std::optional<QDateTime> parseStoredDate(const QString& text)
{
    if (text.size() != 19 && text.size() != 10)
        return std::nullopt;
    char buf[20];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Checked before narrowing: U+0130 cut to one byte would be 0x30 and pass as the digit 0.
        if (c > 0x7f)
            return std::nullopt;
        buf[i] = static_cast<char>(c);
    }
    if (text.size() == 10)
        std::memcpy(buf + 10, " 00:00:00", 9);
    if (!storedShape(buf, 19))
        return std::nullopt;
    const int year = twoDigits(buf) * 100 + twoDigits(buf + 2);
    const QDate d(year, twoDigits(buf + 5), twoDigits(buf + 8));
    const int h = twoDigits(buf + 11);
    const int m = twoDigits(buf + 14);
    const int s = twoDigits(buf + 17);
    // QDate rejects days such as 30 February, while the time ranges are tested here, so 24:00:00
    // is refused.
    if (!d.isValid() || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QDateTime(d, QTime(h, m, s), Qt::UTC);
}

void registerFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
    // reuse it. First and Last go without the flag, as their result depends on the order of rows.
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation_v2(db, collationName, SQLITE_UTF8, nullptr, collate, nullptr);
    sqlite3_create_function_v2(db, "jet_datevalue", 1, pure, nullptr, dateValue, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_timevalue", 1, pure, nullptr, timeValue, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_like", 2, pure, nullptr, like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr, keepStep<false>,
                               keepFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr, keepStep<true>,
                               keepFinal, nullptr);
}

} // namespace db::jetsql
