#pragma once

// Translation of statement texts in the Jet dialect into SQLite's, and the SQL functions,
// aggregates and collation that the translated texts call.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace db::jetsql
{

// What the translator needs to know of the database: the declared type of a column.
class Schema
{
  public:
    virtual ~Schema() = default;
    virtual bool hasTable(const QString& table) const = 0;
    // Columns of a table in order; empty when there is no such table.
    virtual QStringList columns(const QString& table) const = 0;
    virtual std::optional<FieldType> columnType(const QString& table, const QString& column) const = 0;
    // Whether the file holds every value of a date column Null or in the stored form, so that
    // the day or the time of day of the column can be looked up as a range of its values.
    virtual bool keepsStoredDates(const QString& table, const QString& column) const
    {
        (void)table;
        (void)column;
        return false;
    }
};

enum class Kind { Select, Insert, Update, Delete, Identity, Other };

struct Translation {
    QString sql; // the SQLite text, ready to prepare
    Kind kind = Kind::Other;
    QStringList tables;      // tables named in FROM / INTO / UPDATE, in order
    QStringList resultNames; // for a SELECT: the bare name of each result column ("prertext.text" -> "text")
    // For a SELECT: the declared type of each result column when it is a plain column, else empty.
    std::vector<std::optional<FieldType>> resultTypes;
    // For a SELECT of one table that orders nothing itself: where in `sql` the ORDER BY that
    // gives the rows in key order begins (-1 for any other), and the key it orders by. A reader
    // that reads the key with each row may leave the ORDER BY off and order the rows itself,
    // which costs nothing when they come in key order anyway, where SQLite would sort them all.
    qsizetype keyOrderAt = -1;
    QString keyOrderColumn;
};

// Throws db::Error for a text it cannot take, never guessing: err::syntaxError for a form it
// does not know, and the numbers below for names and values the schema refuses.
Translation translate(const QString& jetSql, const Schema& schema);

// Numbers of the translator's refusals besides err::syntaxError, as the engine numbered them.
inline constexpr int errUnknownField = 3061;   // a name that is no column of the tables in scope
inline constexpr int errUnknownTable = 3078;   // no such table
inline constexpr int errAmbiguousField = 3079; // a bare name that several tables in scope have
inline constexpr int errValueCount = 3346;     // insert with more or fewer values than columns
inline constexpr int errConversion = 3421;     // a literal written into a column that cannot hold it
inline constexpr int errTypeMismatch = 3464;   // a literal compared with a column that cannot hold it

// Name of the collation that orders and compares text as the Russian sort order does.
inline constexpr const char* collationName = "JETRU";

// Registers the collation, functions and aggregates on a connection.
void registerFunctions(sqlite3* db);

// Stored forms: dates as "YYYY-MM-DD HH:MM:SS", Booleans as 0/1.
QString storedDate(const QDateTime& dt);
std::optional<QDateTime> parseStoredDate(const QString& text);

} // namespace db::jetsql
