#pragma once

// Paths as the system builds them: a folder, a separator and a name. Paths stored in a
// configuration or a database may have been written on Windows, so every splitting function here
// takes both "\" and "/" as a separator; joining uses the native one.

#include <QString>

namespace platform
{

// The folder, the native separator and the name, exactly so: an empty folder gives "/name" (the
// root), and a folder that already ends in a separator gives two in a row, which the file system
// reads as one. Callers and stored configurations rely on this plain concatenation.
QString joinPath(const QString& folder, const QString& name);

// Every "\" of a path stored elsewhere turned into the native separator.
QString toNativeSeparators(const QString& path);

// The folder of the executable; a test can put another in its place (an empty folder restores the
// real one).
QString programFolder();
void setProgramFolder(const QString& folder);

// The part after the last separator (the whole path when there is none).
QString fileNameOf(const QString& path);
// The part before the last separator, without it; empty when there is none, and empty for a file
// at the root, so that joinPath(folderOf(p), fileNameOf(p)) == p for a path whose separators are
// native.
QString folderOf(const QString& path);
// The part of the file name after its last ".", without the dot; empty when the name has none.
QString extensionOf(const QString& path);

// The path less its last four characters (".mdb" as a rule, but whatever they are), followed by
// the ending: ("D:\tests\algebra.mdb", "_pic.mdb") gives "D:\tests\algebra_pic.mdb" and
// "D:\tests\algebra" gives "D:\tests\alg_pic.mdb". A path shorter than four characters loses all
// of them.
QString replaceLastFour(const QString& path, const QString& ending);

// The path under which the file system holds what `path` names when the letter case of its last
// part is not minded, the folder part taken as written: `path` itself when it exists so (an
// exact match wins over names that differ from it only in case), else the folder followed by the
// one name in it that equals the last part but for letter case. When no name or more than one
// name matches, `path` unchanged, which then names nothing: the caller refuses it as missing.
// Stored configurations name the files in any case (the paths dialog writes them in lower case,
// the file tool creates them in upper case), as on the system's first platform.
QString resolveNameCase(const QString& path);

} // namespace platform
