#pragma once

// Between SQLite's stored values and the engine's typed values. Private to the engine.

#include "platform/db/value.h"

#include <sqlite3.h>

#include <optional>

namespace db::cells
{

// The value of result column i, typed by the column's declared type where it has one (a Boolean
// column gives Booleans, a Date column dates), otherwise by what is stored.
Value read(sqlite3_stmt* s, int i, std::optional<FieldType> declared);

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
