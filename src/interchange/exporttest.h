#pragma once

// Export of one test of the main database into an external test database and its picture
// companion. GUI-free: the menu command asks for the path and shows the messages.

#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace interchange
{

// Why the chosen path may not take an export, empty when it may: a path that names one of the
// system's own files (compared after resolving links and ".."), or whose companion does, or an
// existing file that is not a database of ours. The message names the file.
QString exportTargetRefusal(const QString& path, const QStringList& ownFiles);

// Whether the path names one of the files (compared after resolving links and "..").
bool namesOneOf(const QString& path, const QStringList& files);

struct ExportResult {
    QString scenario;                // the name of the exported test
    bool metPictureQuestion = false; // a question of kind picture was exported
};

// Writes the test, its discipline, its questions with answers, right-hand items, key rows and
// the pictures of its picture questions. Both files are written whole or not at all: a failure
// (raised as db::Error) leaves files that existed as they were and removes files it created.
// A test that no longer exists is refused before any file is touched.
ExportResult exportTest(const QString& mainPath, const QString& picturesPath, qint32 scenarioid, const QString& path);

} // namespace interchange
