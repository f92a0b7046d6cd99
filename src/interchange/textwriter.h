#pragma once

// Writing a test of the main database in the special text format. GUI-free: the output is any
// device, so a test writes into memory and compares bytes.

#include "platform/db/engine.h"

#include <QIODevice>
#include <QStringList>

namespace interchange
{

struct TextWriteResult {
    bool ok = true;           // false when the device refused a write
    qsizetype unmappable = 0; // characters Windows-1251 cannot hold, written as "?"
};

// The four header lines, then every question of the test in numvopr order with its answers and
// key. `letters` label the right-hand items of matching questions ("а" to "е"); the reader's
// further letters "ж" and "з" follow them, and an item beyond those is labelled "?".
TextWriteResult writeTestText(db::Database& maindb, qint32 scenarioid, QIODevice& out, const QStringList& letters);

// Writes the whole file under a temporary name beside the path and renames it into place, so a
// failed write leaves no half file and keeps an older file of that name. Database failures are
// raised as db::Error, after the temporary file is gone.
TextWriteResult writeTestTextFile(db::Database& maindb, qint32 scenarioid, const QString& path,
                                  const QStringList& letters);

} // namespace interchange
