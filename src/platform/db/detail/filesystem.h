#pragma once

// What the engine needs to know of the file system under a database: which journal keeps the
// file safe there, and how a new file is made with exactly the rights it must have. Private to
// the engine.

#include <QString>
#include <QStringList>
#include <optional>

namespace db::fs
{

enum class Journal {
    // Readers and the writer do not wait for each other; needs every program that opens the file
    // to run on the computer that holds it (the wal-index is memory they share).
    WriteAheadLog,
    // The rollback journal: every program, on whatever computer, meets the others through the
    // file's locks alone.
    Rollback,
};

// The journal for a file whose folder lies on a file system of this type (statfs's f_type).
Journal journalFor(quint64 fileSystemType);

// statfs's f_type of the folder; nothing when the folder cannot be asked.
std::optional<quint64> folderFileSystem(const QString& folder);

// The journal for the database at `path`: by the file system of its folder, or by what a test
// said of that folder (NetworkShareForTests). A folder that cannot be asked gets the rollback
// journal, which is safe everywhere.
Journal journalAt(const QString& path);

// While it lives, every file in `folder` is treated as lying on a network share, whatever its
// file system is. Only tests make one: no network file system can be mounted where they run.
class NetworkShareForTests
{
  public:
    explicit NetworkShareForTests(const QString& folder);
    ~NetworkShareForTests();
    NetworkShareForTests(const NetworkShareForTests&) = delete;
    NetworkShareForTests& operator=(const NetworkShareForTests&) = delete;

  private:
    QString folder_;
};

// Rights of the files the engine makes. The system's files are shared with the testing stations
// through a group; nobody else may read them (examinees' passwords, answer keys).
constexpr unsigned groupFileMode = 0660;
constexpr unsigned ownerFileMode = 0600;

// Creates an empty file at `path`, which must not exist (nor a link of that name), with exactly
// `mode` whatever the umask, so that no byte is ever written into it under wider rights. False
// with errno set when it cannot (EEXIST when something of that name exists).
bool createEmptyFile(const QString& path, unsigned mode);

// The same for a file that stands in for `model` (a copy, a rewrite): `model`'s mode, its group,
// and its owner where this process may give one (the superuser); with another owner the file is
// still the group's and has the mode, so that nobody reads it who may not read `model`.
bool createEmptyFileLike(const QString& path, const QString& model);

} // namespace db::fs
