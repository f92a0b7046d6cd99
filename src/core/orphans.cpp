#include "core/orphans.h"

#include "platform/db/engine.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <optional>

namespace core
{

namespace
{

QString num(qint64 v)
{
    return QString::number(v);
}

// A staged picture is named by the negated id of its question, which no question ever has.
qint32 stagedKey(qint32 voprosid)
{
    return -voprosid;
}

constexpr int fingerprintSize = 32; // SHA-256

void addRows(QCryptographicHash& h, db::Database& maindb, const QString& sql)
{
    auto rs = maindb.openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const db::Value v = rs->value(i);
            h.addData(QByteArray::number(static_cast<int>(v.type())));
            h.addData(v.type() == db::DataType::Binary ? v.toBinary() : v.toText().toUtf8());
            h.addData(QByteArrayView("\x1f", 1));
        }
        h.addData(QByteArrayView("\x1e", 1));
    }
    h.addData(QByteArrayView("\x1d", 1));
}

// The question's texts and kinds with its answers, right-hand items and key rows, ids included: a save writes
// its answers anew under new ids, so the fingerprint after a save differs from the one before.
QByteArray fingerprint(db::Database& maindb, qint32 voprosid)
{
    const QString id = num(voprosid);
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Not the number: renumbering and a number shift move it without the editor's save.
    addRows(h, maindb,
            QStringLiteral("select voprosi.vopros, voprosi.tipotvet, voprosi.tipvopros, voprosi.linkvopros from "
                           "voprosi where voprosi.voprosid=") +
                id);
    addRows(h, maindb,
            QStringLiteral("select * from alotveti where alotveti.voprosid=") + id +
                QStringLiteral(" order by alotveti.alotvetid"));
    addRows(h, maindb,
            QStringLiteral("select * from sootveti where sootveti.voprosid=") + id +
                QStringLiteral(" order by sootveti.sootvetid"));
    addRows(h, maindb,
            QStringLiteral("select * from vopr_alotveti where vopr_alotveti.voprosid=") + id +
                QStringLiteral(" order by vopr_alotveti.vopr_alotvetid"));
    return h.result();
}

void deletePictures(db::Database& picturesdb, qint32 key)
{
    picturesdb.execute(QStringLiteral("delete from voprpici where voprpici.voprosid=") + num(key),
                       db::option::seeChanges);
}

void addPicture(db::Database& picturesdb, qint32 key, const QByteArray& bytes)
{
    auto rs = picturesdb.openRecordset(
        QStringLiteral("select voprosid, voprpic from voprpici where voprpici.voprosid=") + num(key),
        db::RecordsetType::Dynaset, db::option::seeChanges);
    rs->addNew();
    rs->setValue(QStringLiteral("voprosid"), db::Value(key));
    rs->setValue(QStringLiteral("voprpic"), db::Value(bytes));
    rs->update();
}

std::optional<QByteArray> staged(db::Database& picturesdb, qint32 voprosid)
{
    auto rs = picturesdb.openRecordset(
        QStringLiteral("select voprpici.voprpic from voprpici where voprpici.voprosid=") + num(stagedKey(voprosid)),
        db::RecordsetType::Snapshot);
    if (rs->eof())
        return std::nullopt;
    return rs->value(0).toBinary();
}

} // namespace

void stagePicture(db::Database& maindb, db::Database& picturesdb, qint32 voprosid, const QByteArray& bytes)
{
    deletePictures(picturesdb, stagedKey(voprosid));
    addPicture(picturesdb, stagedKey(voprosid), fingerprint(maindb, voprosid) + bytes);
}

bool applyStagedPicture(db::Database& picturesdb, qint32 voprosid)
{
    const std::optional<QByteArray> s = staged(picturesdb, voprosid);
    if (!s)
        return false;
    deletePictures(picturesdb, voprosid);
    addPicture(picturesdb, voprosid, s->mid(fingerprintSize));
    deletePictures(picturesdb, stagedKey(voprosid));
    return true;
}

int sweepOrphanPictures(db::Database& maindb, db::Database& picturesdb)
{
    QSet<qint32> questions;
    {
        auto rs =
            maindb.openRecordset(QStringLiteral("select voprosi.voprosid from voprosi"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            questions.insert(rs->value(0).toLong());
    }
    QSet<qint32> orphans, stagedFor;
    {
        // Only the ids: the pictures themselves stay on disk.
        auto rs = picturesdb.openRecordset(QStringLiteral("select voprpici.voprosid from voprpici"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            const db::Value v = rs->value(0);
            if (v.isNull())
                continue;
            const qint32 id = v.toLong();
            if (id < 0 && questions.contains(-id))
                stagedFor.insert(-id);
            else if (!questions.contains(id))
                orphans.insert(id);
        }
    }
    int settled = 0;
    for (const qint32 voprosid : stagedFor) {
        const QByteArray s = staged(picturesdb, voprosid).value_or(QByteArray());
        if (s.left(fingerprintSize) == fingerprint(maindb, voprosid))
            applyStagedPicture(picturesdb, voprosid);
        else
            deletePictures(picturesdb, stagedKey(voprosid));
        ++settled;
    }
    for (const qint32 id : orphans)
        deletePictures(picturesdb, id);
    return settled + static_cast<int>(orphans.size());
}

} // namespace core
