#pragma once

// Between SQLite's stored values and the engine's typed values. Private to the engine.

#include "platform/db/value.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace db::cells
{

// The value of result column i, typed by the column's declared type where it has one (a Boolean
// column gives Booleans, a Date column dates), otherwise by what is stored.
Value read(sqlite3_stmt* s, int i, std::optional<FieldType> declared);

// Reads the cells of a result column by column, row after row: a text equal to the one the same
// column held in the row before gives the value made then (shared, not decoded and allocated
// again). Sorted lists repeat their group, test, status and caption texts row after row.
class ColumnReader
{
  public:
    explicit ColumnReader(size_t columns) : last_(columns) {}
    Value read(sqlite3_stmt* s, int i, size_t column, std::optional<FieldType> declared);

  private:
    struct Last {
        std::string bytes;
        Value value;
        bool text = false;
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
