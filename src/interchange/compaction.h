#pragma once

// Compaction of the three databases, each keeping its content from before the run as a backup
// copy beside it. GUI-free: the menu command releases its own connections, runs these steps and
// reports.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace interchange
{

struct CompactionTarget {
    QString path;              // as configured
    QString fixedBackupName;   // "ZEDO32_BACKUP.MDB", ...
    QString compacted() const; // path less its last four characters + "_c.mdb"
    QString backup() const;    // path less its last four characters + "_backup.mdb"
};

// The main, answers and pictures databases at the configured paths.
std::vector<CompactionTarget> compactionTargets(const QString& dsn, const QString& dsn1, const QString& dsn2);

// The steps of one database's compaction in their order; a hook runs before each (tests stop the
// program there).
enum class CompactionStep {
    RemoveStrayCopy,   // the compacted-copy name, left taken by a run that was cut off
    Copy,              // the database into a new file under the compacted-copy name, synced
    ReplaceBackup,     // that file renamed over the backup name
    SyncFolder,        // the folder's entries made durable
    RemoveOtherBackup, // an earlier backup under another spelling of the backup name
    CompactInPlace,    // the configured file itself rebuilt
    Done,
};

// One database. Testing stations may hold it open and write into it throughout: the configured
// file is never renamed, moved or removed, only rebuilt in place under SQLite's own locks, so a
// station that opened it before, during or after the run keeps writing into it, and a kill at
// any moment leaves it whole with every committed row. Its content as the run found it becomes
// the backup copy by one atomic rename, so the backup name always holds a whole database too.
// Failures are raised as db::Error naming the file; what was done before them stays done.
void compactOne(const CompactionTarget& target, const std::function<void(CompactionStep)>& beforeStep = {});

// The message after the run: the fixed text when all three were compacted; otherwise the first
// `compacted` of them, each with its backup, one per line.
QString compactionMessage(const std::vector<CompactionTarget>& targets, size_t compacted);

} // namespace interchange
