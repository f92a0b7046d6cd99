#pragma once

// Configuration written by tools rather than by the paths dialog.

#include <QString>

namespace core
{

// The scrambled form of an owner password, as PASSWORDBASE holds it. Raises ConfigWriteError
// when the password has a character the Windows Cyrillic code page cannot hold: a testing
// station could never type it.
QString scrambleOwnerPassword(const QString& ownerPassword);
// The owner password a PASSWORDBASE value stands for (empty for an empty value).
QString unscrambleOwnerPassword(const QString& passwordbase);

// Writes a velrconf.ini at iniPath that names the four files in dir (ZEDO32.MDB, OTVETI.MDB,
// VOPRPICI.MDB, ZELMAR32.MDW, as the file tool creates them), with PATHPICTURE the folder and
// PASSWORDBASE the scrambled owner password; readable by the owner only. ConfigWriteError on
// failure, the old file then unchanged.
void writeDemoConfig(const QString& iniPath, const QString& dir, const QString& ownerPassword);

} // namespace core
