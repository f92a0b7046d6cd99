/*
 * Rebuilds a database file in place after putting a copy of its former content under a backup name
 * in the same folder. The copy is first made under a temporary name, renamed over the backup and
 * synced to disk; only then is the configured file touched, so a failure up to that point leaves
 * it as it was. compactOne handles one target and reports by exception, and compactionMessage
 * words the result from the number of targets finished.
 */
#include "interchange/compaction.h"

#include "interchange/dberror.h"
#include "interchange/helpers.h"
#include "platform/db/engine.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace interchange
{

namespace
{

const QString src = QStringLiteral("Ruvidadi.Compact");
[[noreturn]] void fileFailure(const QString& what, const QString& path)
{
    refuse(3051, what.arg(path), src);
}

} // namespace

QString CompactionTarget::compacted() const
{
    // With the path /d/zedo32.mdb this gives /d/zedo32_c.mdb. It shares the folder with the
    // backup, which lets the later rename stay within one directory.
    return platform::replaceLastFour(path, QStringLiteral("_c.mdb"));
}

QString CompactionTarget::backup() const
{
    return platform::replaceLastFour(path, QStringLiteral("_backup.mdb"));
}

std::vector<CompactionTarget> compactionTargets(const QString& dsn, const QString& dsn1, const QString& dsn2)
{
    return {{dsn, QStringLiteral("ZEDO32_BACKUP.MDB")},
            {dsn1, QStringLiteral("OTVETI_BACKUP.MDB")},
            {dsn2, QStringLiteral("VOPRPICI_BACKUP.MDB")}};
}

void compactOne(const CompactionTarget& t, const std::function<void(CompactionStep)>& beforeStep)
{
    const auto step = [&](CompactionStep s) {
        // The hook is optional, and calling an empty std::function would throw.
        if (beforeStep)
            beforeStep(s);
    };
    const QString compacted = t.compacted();
    const QString backup = t.backup();
    // The configured names may differ in letter case from the files on disk.
    const QString earlierBackup = platform::resolveNameCase(backup);
    const bool hasEarlierBackup = QFileInfo::exists(earlierBackup);
    // Guards a file that merely happens to bear the derived name. With the main database
    // configured as /d/new.mdb, an existing /d/new_backup.mdb becomes NEW_BACKUP.MDB, differs from
    // ZEDO32_BACKUP.MDB and stops the run before anything is changed. When no such file exists,
    // the derived name is accepted whatever it is.
    if (hasEarlierBackup && platform::fileNameOf(earlierBackup).toUpper() != t.fixedBackupName)
        fileFailure(QStringLiteral("Файл %1 не является резервной копией этой базы данных и не заменен; база данных "
                                   "оставлена как была."),
                    earlierBackup);

    step(CompactionStep::RemoveStrayCopy);
    // Left by a run that was cut off before its copy became the backup; the engine would refuse
    // to write over it, in this run and every later one.
    db::Engine::removeDatabaseFile(compacted);

    step(CompactionStep::Copy);
    db::Engine::instance().copyDatabase(t.path, compacted);

    step(CompactionStep::ReplaceBackup);
    // Journal or log files beside the earlier backup would be taken for the new one's.
    for (const char* sidecar : {"-wal", "-shm", "-journal"})
        QFile::remove(backup + QLatin1String(sidecar));
    // rename replaces an existing backup in one step, so there is no moment without one. If it
    // fails, the copy is removed and the earlier backup file remains.
    if (::rename(QFile::encodeName(compacted).constData(), QFile::encodeName(backup).constData()) != 0) {
        db::Engine::removeDatabaseFile(compacted);
        fileFailure(QStringLiteral("Не удалось сохранить резервную копию %1; база данных оставлена как была."), backup);
    }

    step(CompactionStep::SyncFolder);
    {
        // A rename is lasting only once the directory itself is synced. Without this, a power cut
        // during the rebuild could lose the backup's new name.
        const int folder =
            ::open(QFile::encodeName(QFileInfo(backup).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = folder >= 0 && ::fsync(folder) == 0;
        if (folder >= 0)
            ::close(folder);
        // Tested after the close, because fileFailure throws and would otherwise leak the
        // descriptor.
        if (!synced)
            fileFailure(QStringLiteral("Не удалось записать на диск резервную копию %1; база данных оставлена как "
                                       "была."),
                        backup);
    }

    step(CompactionStep::RemoveOtherBackup);
    // Waits until the new backup is on disk. When both spellings are equal, the rename has already
    // replaced the old file, and removing it here would delete the new backup.
    if (hasEarlierBackup && earlierBackup != backup)
        db::Engine::removeDatabaseFile(earlierBackup);

    step(CompactionStep::CompactInPlace);
    db::Engine::instance().compactInPlace(t.path);
    step(CompactionStep::Done);
}

QString compactionMessage(const std::vector<CompactionTarget>& t, size_t compacted)
{
    if (compacted == 3 && t.size() == 3)
        return QStringLiteral("Базы данных: ") + t[0].path + QStringLiteral(" , ") + t[1].path + QStringLiteral(" и ") +
               t[2].path +
               QStringLiteral(" успешно сжаты. На всякий случай, исходные базы данных сохранены под именами: ") +
               t[0].backup() + QStringLiteral(" , ") + t[1].backup() + QStringLiteral(" и ") + t[2].backup() +
               QStringLiteral(".");
    QStringList lines;
    // Zero finished databases give an empty text; the second bound keeps a count larger than the
    // list from reading past its end.
    for (size_t i = 0; i < compacted && i < t.size(); ++i)
        lines << QStringLiteral("База данных ") + t[i].path +
                     QStringLiteral(" успешно сжата; исходная база данных сохранена под именем ") + t[i].backup() +
                     QStringLiteral(".");
    return lines.join(QLatin1Char('\n'));
}

} // namespace interchange
