/*
 * Replaces each configured database with a compacted copy and keeps the earlier file beside it
 * under a backup name. One target passes through compaction and then two renames, and the outcomes
 * gathered by the caller are turned into one message. Targets and outcomes are matched by
 * position, so both lists must keep the same order. A failed file step is raised as a db::Error
 * after the compacted copy has been removed.
 */
#include "interchange/compaction.h"

#include "interchange/dberror.h"
#include "interchange/helpers.h"
#include "platform/db/engine.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The last four characters are taken to be the extension: "zedo32.mdb" gives "zedo32_c.mdb"
    // here and "zedo32_backup.mdb" below.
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

CompactionOutcome compactOne(const CompactionTarget& t, const std::function<void()>& beforeCopyTakesName)
{
    const QString compacted = t.compacted();
    const QString backup = t.backup();
    // Left by a run that failed between the compaction and the renames; the engine would refuse
    // to write over it, in this run and every later one.
    db::Engine::removeDatabaseFile(compacted);

    // Declared outside the try block so that the hold on the source lasts through both renames.
    std::unique_ptr<db::Engine::SourceHold> hold;
    try {
        hold = db::Engine::instance().compactDatabaseHeld(t.path, compacted);
    } catch (const db::Error& e) {
        // Only a file in use becomes an outcome, which lets the caller go on to the next database;
        // other errors leave this function unchanged.
        if (e.number() == db::err::fileInUse)
            return CompactionOutcome::HeldElsewhere;
        throw;
    }
    // The configured names may differ in letter case from the files on disk.
    const QString file = platform::resolveNameCase(t.path);
    const QString oldBackup = platform::resolveNameCase(backup);
    // An earlier backup is deleted only if its upper-cased name equals the fixed one, as
    // "zedo32_backup.mdb" does for "ZEDO32_BACKUP.MDB". Any other file is kept, and the rename
    // below then fails, because QFile::rename does not overwrite.
    if (QFileInfo::exists(oldBackup) && platform::fileNameOf(oldBackup).toUpper() == t.fixedBackupName) {
        if (!QFile::remove(oldBackup)) {
            db::Engine::removeDatabaseFile(compacted);
            fileFailure(
                QStringLiteral("Не удалось удалить прежнюю резервную копию %1; база данных оставлена как была."),
                oldBackup);
        }
        db::Engine::removeDatabaseFile(oldBackup);
    }
    // The original must move away first, since the copy cannot be renamed onto a name still taken.
    if (!QFile::rename(file, backup)) {
        db::Engine::removeDatabaseFile(compacted);
        fileFailure(QStringLiteral("Не удалось переименовать %1 в резервную копию; база данных оставлена как была."),
                    t.path);
    }
    if (beforeCopyTakesName)
        beforeCopyTakesName();
    if (!QFile::rename(compacted, file)) {
        // The original gets its name back before the unused copy is deleted.
        QFile::rename(backup, file);
        db::Engine::removeDatabaseFile(compacted);
        fileFailure(QStringLiteral("Не удалось поставить сжатую копию на место %1; база данных оставлена как была."),
                    t.path);
    }
    hold->release();
    return CompactionOutcome::Compacted;
}

QString compactionMessage(const std::vector<CompactionTarget>& t, const std::vector<CompactionOutcome>& outcomes)
{
    // Fewer outcomes than targets also rules out the fixed text, even if each of them is a
    // success.
    bool all = outcomes.size() == t.size();
    for (CompactionOutcome o : outcomes)
        all = all && o == CompactionOutcome::Compacted;
    if (all && t.size() == 3)
        return QStringLiteral("Базы данных: ") + t[0].path + QStringLiteral(" , ") + t[1].path + QStringLiteral(" и ") +
               t[2].path +
               QStringLiteral(" успешно сжаты. На всякий случай, исходные базы данных сохранены под именами: ") +
               t[0].backup() + QStringLiteral(" , ") + t[1].backup() + QStringLiteral(" и ") + t[2].backup() +
               QStringLiteral(".");
    // The shorter list sets the number of lines: two outcomes for three targets give two lines.
    QStringList lines;
    for (size_t i = 0; i < outcomes.size() && i < t.size(); ++i) {
        if (outcomes[i] == CompactionOutcome::Compacted)
            lines << QStringLiteral("База данных ") + t[i].path +
                         QStringLiteral(" успешно сжата; исходная база данных сохранена под именем ") + t[i].backup() +
                         QStringLiteral(".");
        else
            lines << QStringLiteral("База данных ") + t[i].path +
                         QStringLiteral(" открыта другой программой (например, станцией тестирования) и оставлена без "
                                        "изменений. Сожмите её, когда её никто не использует.");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace interchange
