#pragma once

// Temporary files (pictures on their way to the picture loader or into a document) go to a
// private folder of this run of the program, not to a fixed shared folder: the folder is created
// with owner-only rights and an unpredictable name, every file in it gets an unpredictable name
// and is created new (never an existing file or link followed), and the whole folder goes when
// the program ends.

#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <optional>

namespace platform
{

class TempFolder
{
  public:
    // Creates "ruvidadi-XXXXXX" in base with rights 0700. isValid() tells whether that worked.
    explicit TempFolder(const QString& base = QDir::tempPath());
    ~TempFolder(); // removes the folder with everything in it, following no link
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }

    // A new empty file with rights 0600, named after the hint: "velrpict.tmp" gives
    // "velrpict-<random>.tmp", "1234.tmp" gives "1234-<random>.tmp". Only the hint's file name
    // counts, and characters other than letters, digits, "-", "_" and "." become "_". Nothing when
    // the file cannot be created.
    std::optional<QString> createFile(const QString& nameHint = {});
    // A new file as above holding exactly the bytes; nothing (and no file left) on failure.
    std::optional<QString> writeFile(const QString& nameHint, QByteArrayView bytes);

  private:
    QString path_;
};

// The program's folder, created at first use and removed at program end; empty when it could not be
// created.
QString tempFolder();
std::optional<QString> createTempFile(const QString& nameHint = {});
std::optional<QString> writeTempFile(const QString& nameHint, QByteArrayView bytes);

// Creates the file at path, which must not exist yet: an existing file, or a link even to nowhere,
// is refused, never opened. Rights 0600. When bytes are given they are written. False on failure
// (then nothing was created).
bool createExclusive(const QString& path, QByteArrayView bytes = {});

} // namespace platform
