#include "results/statistics.h"

#include "platform/db/engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace results
{

QString statIdList(const QVector<qint32>& ids)
{
    if (ids.isEmpty())
        return QStringLiteral("0");
    QString out = QString::number(ids.front());
    for (qsizetype i = 1; i < ids.size(); ++i)
        out += QStringLiteral(" , ") + QString::number(ids[i]);
    return out;
}

QString statGroupsSql(qint32 statscenid)
{
    return QStringLiteral("select distinct groupi.groupid, groupi.groupname from groupi  , polsovateli  , oprosi    "
                          "where oprosi.scenarioid=") +
           QString::number(statscenid) +
           QStringLiteral(" and oprosi.polsovatelid=polsovateli.polsovatelid and polsovateli.groupid=groupi.groupid "
                          "order by groupi.groupname");
}

QString statSourceSql(qint32 statscenid, qint32 statgroupid)
{
    return QStringLiteral("select polsovateli.family, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, "
                          "oprosi.npravil, oprosi.nvopr from oprosi  , polsovateli   where oprosi.scenarioid=") +
           QString::number(statscenid) + QStringLiteral(" and polsovateli.groupid=") + QString::number(statgroupid) +
           QStringLiteral(" and oprosi.polsovatelid=polsovateli.polsovatelid order by polsovateli.family");
}

QString statDestSql(const QVector<qint32>& statopros)
{
    return QStringLiteral("select polsovateli.family, oprosi.oprosid, oprosi.datebegin, oprosi.timebegin, "
                          "oprosi.npravil, oprosi.nvopr from polsovateli  , oprosi   where "
                          "oprosi.polsovatelid=polsovateli.polsovatelid and oprosi.oprosid in (") +
           statIdList(statopros) + QStringLiteral(" ) order by polsovateli.family");
}

const QVector<qint32>& AttemptSelection::ids() const
{
    if (gaps_ > 0)
        closeGaps();
    return ids_;
}

bool AttemptSelection::add(qint32 oprosid)
{
    if (!at_.try_emplace(oprosid, ids_.size()).second)
        return false;
    ids_.push_back(oprosid);
    return true;
}

bool AttemptSelection::remove(qint32 oprosid)
{
    if (at_.erase(oprosid) == 0)
        return false;
    ++gaps_;
    // Closed now and then, so that the gaps never outnumber the chosen ids.
    if (gaps_ > 64 && gaps_ > qsizetype(at_.size()))
        closeGaps();
    return true;
}

void AttemptSelection::clear()
{
    at_.clear();
    ids_.clear();
    gaps_ = 0;
}

void AttemptSelection::closeGaps() const
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < ids_.size(); ++i) {
        const auto found = at_.find(ids_[i]);
        if (found == at_.end() || found->second != i)
            continue;
        found->second = kept;
        ids_[kept++] = ids_[i];
    }
    ids_.resize(kept);
    gaps_ = 0;
}

QString statQuestionsSql(qint32 statscenid)
{
    return QStringLiteral("select voprosi.numvopr, voprosi.voprosid from voprosi ") +
           QStringLiteral("where voprosi.scenarioid=") + QString::number(statscenid) +
           QStringLiteral(" order by voprosi.voprosid");
}

QString statAnswersSql(const QVector<qint32>& statopros)
{
    return QStringLiteral("select otveti.voprosid, otveti.itog  from otveti  ") +
           QStringLiteral("where otveti.oprosid in (") + statIdList(statopros) +
           QStringLiteral(" ) order by otveti.voprosid");
}

std::vector<ItemStatistics> itemStatistics(const std::vector<QuestionNumber>& questions,
                                           const std::vector<RecordedResult>& answers)
{
    // Sorting the answers by number and then opening a record at each new number gives one record
    // per distinct number, ascending, with every answer of that number counted in it; counting by
    // number and sorting the few records gives the same rows without moving the answers.
    std::unordered_map<qint32, qint32> numberOf;
    numberOf.reserve(questions.size());
    for (const QuestionNumber& q : questions)
        numberOf.try_emplace(q.voprosid, q.numvopr); // the first question with the id decides

    std::vector<ItemStatistics> records;
    std::unordered_map<qint32, size_t> recordOf;
    // The answers come grouped by question, so the look-ups run once per question, not per answer.
    bool haveLast = false;
    qint32 lastVoprosid = 0;
    size_t lastRecord = 0;
    for (const RecordedResult& a : answers) {
        if (!haveLast || a.voprosid != lastVoprosid) {
            const auto found = numberOf.find(a.voprosid);
            const qint32 number = found == numberOf.end() ? 0 : found->second;
            const auto [slot, added] = recordOf.try_emplace(number, records.size());
            if (added)
                records.push_back(ItemStatistics{number, 0, 0});
            haveLast = true;
            lastVoprosid = a.voprosid;
            lastRecord = slot->second;
        }
        ItemStatistics& r = records[lastRecord];
        if (a.itog == 1)
            ++r.right;
        else if (a.itog == 0 || a.itog == 2)
            ++r.notright;
    }
    std::sort(records.begin(), records.end(),
              [](const ItemStatistics& x, const ItemStatistics& y) { return x.number < y.number; });
    return records;
}

QString statPercentText(const ItemStatistics& record)
{
    const qint64 all = qint64(record.right) + qint64(record.notright);
    if (all == 0)
        return {};
    // Divided first and multiplied after, in double precision, then floored: 29 of 100 is 28 %.
    const double share = double(record.right) / double(all) * 100.0;
    return QString::number(static_cast<qint64>(std::floor(share))) + QStringLiteral(" %");
}

const QStringList& statHeaders()
{
    static const QStringList headers{QStringLiteral("п/п"), QStringLiteral("№"), QStringLiteral("Всего"),
                                     QStringLiteral("Прав."), QStringLiteral("% прав.")};
    return headers;
}

const std::array<int, 5>& statColumnWidths()
{
    static const std::array<int, 5> widths{525, 525, 540, 525, 615};
    return widths;
}

std::array<QString, 5> statRow(int r, const ItemStatistics& record)
{
    return {QString::number(r), QString::number(record.number),
            QString::number(qint64(record.right) + qint64(record.notright)), QString::number(record.right),
            statPercentText(record)};
}

StatisticsOutcome computeStatistics(db::Database& maindb, db::Database& answersdb, qint32 statscenid,
                                    const QVector<qint32>& statopros)
{
    StatisticsOutcome out;
    std::vector<QuestionNumber> questions;
    {
        auto rs = maindb.openRecordset(statQuestionsSql(statscenid), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            questions.push_back(QuestionNumber{rs->value(0).toLong(), rs->value(1).toLong()});
    }
    if (questions.empty()) {
        out.kind = StatisticsOutcome::Kind::noQuestions;
        return out;
    }
    std::vector<RecordedResult> answers;
    {
        auto rs = answersdb.openRecordset(statAnswersSql(statopros), db::RecordsetType::Snapshot);
        answers.reserve(static_cast<size_t>(rs->recordCount()));
        for (; !rs->eof(); rs->moveNext()) {
            const db::Value itog = rs->value(1);
            answers.push_back(
                RecordedResult{rs->value(0).toLong(), itog.isNull() ? RecordedResult::noResult : itog.toLong()});
        }
    }
    if (answers.empty()) {
        out.kind = StatisticsOutcome::Kind::noAnswers;
        return out;
    }
    out.kind = StatisticsOutcome::Kind::done;
    out.records = itemStatistics(questions, answers);
    return out;
}

} // namespace results
