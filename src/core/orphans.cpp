#include "core/orphans.h"

#include "platform/db/engine.h"

#include <QSet>

namespace core
{

int sweepOrphanPictures(db::Database& maindb, db::Database& picturesdb)
{
    QSet<qint32> questions;
    {
        auto rs =
            maindb.openRecordset(QStringLiteral("select voprosi.voprosid from voprosi"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            questions.insert(rs->value(0).toLong());
    }
    QSet<qint32> orphans;
    {
        // Only the ids: the pictures themselves stay on disk.
        auto rs = picturesdb.openRecordset(QStringLiteral("select voprpici.voprosid from voprpici"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const db::Value id = rs->value(0);
            if (!id.isNull() && !questions.contains(id.toLong()))
                orphans.insert(id.toLong());
        }
    }
    for (const qint32 id : orphans)
        picturesdb.execute(QStringLiteral("delete from voprpici where voprpici.voprosid=") + QString::number(id),
                           db::option::seeChanges);
    return static_cast<int>(orphans.size());
}

} // namespace core
