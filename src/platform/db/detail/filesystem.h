#pragma once

// What the engine needs to know of the file system under a database: how a new file is made
// with exactly the rights it must have. Private to the engine.

#include <QString>

namespace db::fs
{

// Rights of the files the engine makes. The system's files are shared with the testing stations
// through a group; nobody else may read them (examinees' passwords, answer keys).
constexpr unsigned groupFileMode = 0660;
constexpr unsigned ownerFileMode = 0600;

// Creates an empty file at `path`, which must not exist (nor a link of that name), with exactly
// `mode` whatever the umask, so that no byte is ever written into it under wider rights. False
// with errno set when it cannot (EEXIST when something of that name exists).
bool createEmptyFile(const QString& path, unsigned mode);

} // namespace db::fs
