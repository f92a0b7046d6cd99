#pragma once

// Small helpers the interchange commands share.

#include <QFile>
#include <QString>

namespace interchange
{

// A text value as a statement carries it: between apostrophes, every apostrophe in it doubled,
// so that the text is stored as typed whatever it holds.
inline QString quotedText(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A database file with the write-ahead log, shared-memory and journal files beside it.
inline void removeWithSidecars(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace interchange
