#pragma once

// Creating a new set of files: a workgroup file with the one account that owns the set, and
// databases with the tables of layouts the program gives. A set is made whole or not at all.

#include "platform/db/tablelayout.h"

#include <QString>
#include <vector>

namespace db
{

struct NewDatabase {
    QString path;
    std::vector<TableLayout> tables;
};

struct NewFileSet {
    QString workgroup;
    QString account; // the owner of every database of the set
    QString locale;  // as for Engine::createDatabase
    std::vector<NewDatabase> databases;
};

// Refuses (db::Error 3204) when any of the files, or a journal of one, exists already; makes the
// folders it needs. On a failure removes every file it made and raises the failure.
void createFileSet(const NewFileSet& set, const QString& password);

} // namespace db
