#pragma once

// Column types as the files declare them, and the statements that create a table from its
// layout. Private to the engine.
//
// Declared types, chosen so that SQLite gives each the right affinity and so that the declared
// type alone tells the engine's column types apart (any SQLite client sees the same names):
//   Long         INTEGER       integer affinity; an autonumber key is INTEGER PRIMARY KEY AUTOINCREMENT
//   Boolean      BOOLEAN       numeric affinity; triggers store any non-zero as 1
//   Date         DATETIME      numeric affinity; CHECK keeps the text form YYYY-MM-DD HH:MM:SS
//   Text n       VARCHAR(n)    text affinity; CHECK refuses more than n characters
//   Memo         TEXT          text affinity
//   Double       DOUBLE        real affinity
//   Long Binary  BLOB          blob affinity
// A text column that allows no zero-length text carries a CHECK named zl_<column>.

#include "platform/db/tablelayout.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct sqlite3;

namespace db::schema
{

QString declaredType(FieldType type, int size);
// The column type a declared type stands for; size gets the text size (0 for other types).
std::optional<FieldType> typeFromDeclared(const QString& declared, int* size = nullptr);

using Column = ColumnLayout;
using Table = TableLayout;

// The CHECK that keeps a date column's values Null or in the stored form, as the engine writes it.
QByteArray storedDateCheck(const QString& column);

// CREATE TABLE, its triggers and its indexes, in order.
std::vector<QByteArray> createStatements(const Table& table);

// What a connection knows of a table: read back from the file, whoever created it.
struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Memo;
    int size = 0;
    bool allowZeroLength = true;
    bool notNull = false;
    bool storedDates = false; // a date column whose CHECK keeps every value in the stored form
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    int rowidColumn = -1;    // the column that is the row's key (INTEGER PRIMARY KEY), or -1
    bool autoNumber = false; // the key is assigned by the database and never reused
    // Whether a constraint may resolve a conflict by deleting other rows (ON CONFLICT REPLACE), so
    // that a write of one row can change rows it does not name without counting them as changes.
    bool mayReplace = true;
    int columnIndex(const QString& column) const; // case-insensitive; -1 when absent
};

// The user tables of a file in creation order (SQLite's own and the engine's table left out).
std::vector<TableInfo> readTables(sqlite3* db);

} // namespace db::schema
