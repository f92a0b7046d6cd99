#pragma once

// The set of files the system works on: the main, answers and pictures databases with the
// system's tables, and the workgroup file with the owner account.

#include <QString>

namespace core
{

inline const QString ownerAccount = QStringLiteral("njudbxnguzt");

struct SystemFiles {
    QString main;      // DIR/ZEDO32.MDB
    QString answers;   // DIR/OTVETI.MDB
    QString pictures;  // DIR/VOPRPICI.MDB
    QString workgroup; // DIR/ZELMAR32.MDW
};

SystemFiles systemFilesIn(const QString& dir);

// Creates the four files, empty but for the owner account; refuses (db::Error) when any exists.
SystemFiles createSystemFiles(const QString& dir, const QString& ownerPassword);

} // namespace core
