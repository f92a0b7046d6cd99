#pragma once

// The layout of a table as a program hands it to the engine to create: its columns with their
// types, keys, relations and indexes. The engine knows no table of its own; the program that
// uses it owns its layout.

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db
{

struct ColumnLayout {
    QString name;
    FieldType type = FieldType::Long;
    int size = 0;                // Text only
    bool allowZeroLength = true; // Text and Memo only
    bool notNull = false;
    bool unique = false;
    enum class Key { None, AutoNumber, Plain } key = Key::None;
    QString references;       // parent table whose key this column names, deleting with it
    QString referencedColumn; // the parent's key column; empty when it has this column's name
};

struct TableLayout {
    QString name;
    std::vector<ColumnLayout> columns;
    std::vector<QStringList> indexes; // columns of each plain index
};

} // namespace db
