#pragma once

// The engine's failures with the numbers and descriptions of the engine whose interface it keeps,
// so that messages showing "Номер:" read as they always did. Private to the engine.

#include "platform/db/engine.h"

struct sqlite3;

namespace db::fail
{

// The "Причина:" line names the part of this program's engine that failed.
inline const QString srcEngine = QStringLiteral("Ruvidadi.Engine");
inline const QString srcWorkspace = QStringLiteral("Ruvidadi.Workspace");
inline const QString srcDatabase = QStringLiteral("Ruvidadi.Database");
inline const QString srcRecordset = QStringLiteral("Ruvidadi.Recordset");
inline const QString srcField = QStringLiteral("Ruvidadi.Field");
inline const QString srcTableDef = QStringLiteral("Ruvidadi.TableDef");

[[noreturn]] void raise(int number, const QString& description, const QString& source);

[[noreturn]] void noCurrentRecord(const QString& source = srcRecordset);
[[noreturn]] void readOnly(const QString& source);
[[noreturn]] void fileNotFound(const QString& path, const QString& source);
[[noreturn]] void notOurDatabase(const QString& path, const QString& source);
[[noreturn]] void fileInUse(const QString& path, const QString& source);
[[noreturn]] void databaseExists(const QString& path, const QString& source);
[[noreturn]] void objectClosed(const QString& source);
[[noreturn]] void itemNotFound(const QString& name, const QString& source);
[[noreturn]] void notEditing(const QString& source = srcRecordset);
[[noreturn]] void recordDeleted(const QString& source = srcRecordset);
[[noreturn]] void fieldNotUpdatable(const QString& name, const QString& source = srcField);
[[noreturn]] void conversion(const QString& what, const QString& source);
[[noreturn]] void invalidArgument(const QString& source);
[[noreturn]] void selectExecuted(const QString& source = srcDatabase);

// Turns a failing SQLite call into the engine's error; the statement text, when given, is named
// only for failures of the statement itself (never the values bound into it).
[[noreturn]] void fromSqlite(sqlite3* db, int rc, const QString& source, const QString& path = QString());

} // namespace db::fail
