#pragma once

// Compaction of the three databases, each keeping its file from before as a backup copy beside
// it. GUI-free: the menu command releases its own connections, runs these steps and reports.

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

enum class CompactionOutcome { Compacted, HeldElsewhere };

// One database: a compacted copy left by an earlier failed run is removed; the database is
// compacted into its compacted copy while the engine keeps holding it, so that no other program
// can open it until the copy has taken its place; an earlier backup is deleted; the database
// becomes the backup and the copy takes the configured name. When the copy cannot take that
// name the backup is renamed back, so the configured path always names a database. A database
// that another program holds open is left as it is. Other failures are raised as db::Error,
// leaving the database under its configured name and no compacted copy.
// `beforeCopyTakesName` runs between the two renames (tests put a failure there).
CompactionOutcome compactOne(const CompactionTarget& target, const std::function<void()>& beforeCopyTakesName = {});

// The message after the run: the fixed text when all three were compacted; otherwise which were
// compacted (with their backups) and which were left because another program holds them.
QString compactionMessage(const std::vector<CompactionTarget>& targets, const std::vector<CompactionOutcome>& outcomes);

} // namespace interchange
