#pragma once

// Between SQLite's stored values and the engine's typed values. Private to the engine.

#include "platform/db/value.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace db::cells
{

// The value of result column i, typed by the column's declared type where it has one (a Boolean
// column gives Booleans, a Date column dates), otherwise by what is stored.
Value read(sqlite3_stmt* s, int i, std::optional<FieldType> declared);

// Reads the cells of a result column by column, row after row: a text equal to one the same
// column held before gives the value made then (shared, not decoded and allocated again). Lists
// repeat their group, family, test, status and caption texts and their days and times, next to
// each other when sorted on them and scattered when not; a column of more distinct texts than
// `seenLimit` stops remembering them and only looks at the row before.
class ColumnReader
{
  public:
    explicit ColumnReader(size_t columns) : last_(columns) {}
    Value read(sqlite3_stmt* s, int i, size_t column, std::optional<FieldType> declared);
    static constexpr size_t seenLimit = 65536;

  private:
    struct Last {
        std::string bytes;
        Value value;
        bool text = false;
        std::unordered_map<std::string, Value> seen;
        bool remembering = true;
    };
    std::vector<Last> last_;
};

// The column type a value read without a declared type is reported as.
FieldType typeOfStored(sqlite3_stmt* s, int i);

// Binds a value in its stored form (dates as text, Booleans as 0/1).
void bind(sqlite3_stmt* s, int index, const Value& v);

// A value given for a column of `type`, converted as assigning it to such a field converts it;
// raises 3421 when it cannot be (text that is no number or date).
Value forColumn(const Value& v, FieldType type, const QString& column);

// Stored date text, fast both ways (the walk of a large result reads many dates).
QByteArray dateText(const QDateTime& dt);
std::optional<QDateTime> parseDate(const char* p, int n);

} // namespace db::cells
