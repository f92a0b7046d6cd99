#pragma once

// The external test database and its picture companion: one test carried out of a main database
// in the seven test tables, each column a plain column holding the main database's value.

#include "platform/db/engine.h"

#include <QString>
#include <memory>
#include <vector>

namespace interchange
{

struct ExternalColumn {
    const char* name;
    db::FieldType type;
    bool allowZeroLength;
};

struct ExternalTable {
    const char* name;
    std::vector<ExternalColumn> columns;
};

// voprpici first (it lives in the companion), then the six tables of the external test
// database in the order in which they are replaced and filled.
const std::vector<ExternalTable>& externalTables();
const ExternalTable& externalTable(const QString& name);

// The collation the files are created with: Russian order, Windows code page 1251.
inline const QString externalLocale = QStringLiteral(";LANGID=0x0419;CP=1251;COUNTRY=0");

// The path less its last four characters, whatever they are, followed by "_pic.mdb".
QString companionPath(const QString& externalPath);

// Creates the file with the rights `access` gives, or opens it as it is when it exists already
// (shared, read and write).
std::unique_ptr<db::Database> createOrOpen(const QString& path, db::Engine::FileAccess access);

// Drops the table whose name is exactly the given one (letter case included) and creates it
// anew, empty, with the columns of the layout. A table whose name differs only in case is left,
// and creating the new one then fails.
void replaceTable(db::Database& d, const ExternalTable& table);

} // namespace interchange
