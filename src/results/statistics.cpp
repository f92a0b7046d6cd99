/*
 * Builds the SQL for choosing attempts, keeps the chosen ids, and counts right and not right
 * answers per question number. computeStatistics loads the test's questions into an ItemCounter,
 * feeds it answers either from one pass over the whole answers table or from batches of chosen
 * ids, and returns the sorted records; statRow turns a record into grid text. Questions and
 * attempts come from maindb and answers from answersdb, so the chosen ids cross over as lists or
 * as a ChosenSet instead of through a join.
 */
#include "results/statistics.h"

#include "platform/db/engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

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

// The join yields a row per attempt, so without distinct a group with 30 attempts at the test
// would be listed 30 times. A group without attempts does not appear.
QString statGroupsSql(qint32 statscenid)
{
    return QStringLiteral("select distinct groupi.groupid, groupi.groupname from groupi  , polsovateli  , oprosi    "
                          "where oprosi.scenarioid=") +
           QString::number(statscenid) +
           QStringLiteral(" and oprosi.polsovatelid=polsovateli.polsovatelid and polsovateli.groupid=groupi.groupid "
                          "order by groupi.groupname");
}

// The six columns stand in the same order as in statDestSql; change the two together. The inner
// join leaves out an attempt whose user has no row.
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

// Though const, this may compact ids_ and renumber at_, hence the mutable members. The result
// refers to the live list, so later changes to the selection show through it.
const QVector<qint32>& AttemptSelection::ids() const
{
    if (gaps_ > 0)
        closeGaps();
    return ids_;
}

bool AttemptSelection::add(qint32 oprosid)
{
    // The size before the append is the index the id is about to take; places left by removed ids
    // count in it too.
    if (!at_.try_emplace(oprosid, ids_.size()).second)
        return false;
    ids_.push_back(oprosid);
    return true;
}

bool AttemptSelection::remove(qint32 oprosid)
{
    // Only the map entry goes; the id stays in ids_ as a stale place, so nothing behind it has to
    // shift.
    if (at_.erase(oprosid) == 0)
        return false;
    // Removing 1000 chosen ids one by one first closes the gaps at the 501st removal, when 501
    // gaps exceed the 499 ids left. The floor of 64 spares small selections from constant
    // compacting.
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
        // Comparing the index as well as the id drops the old place of an id that was removed and
        // added again: 5, 7, 5 with 5 mapped to index 2 closes to 7, 5.
        if (found == at_.end() || found->second != i)
            continue;
        found->second = kept;
        // kept never passes i, so no entry is overwritten before it has been looked at.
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

QString statAnswersSql(const QVector<qint32>& oprosids)
{
    return QStringLiteral("select otveti.voprosid, otveti.itog  from otveti  ") +
           QStringLiteral("where otveti.oprosid in (") + statIdList(oprosids) + QStringLiteral(" )");
}

ItemCounter::ItemCounter(const std::vector<QuestionNumber>& questions)
{
    numberOf_.reserve(questions.size());
    for (const QuestionNumber& q : questions)
        numberOf_.try_emplace(q.voprosid, q.numvopr); // the first question with the id decides
}

// Sorting the answers by number and then opening a record at each new number gives one record per
// distinct number, ascending, with every answer of that number counted in it; counting by number
// and sorting the few records gives the same rows without moving the answers, in whatever order
// they come.
ItemStatistics& ItemCounter::recordOf(qint32 voprosid)
{
    // A run of answers to one question skips both maps.
    if (haveLast_ && voprosid == lastVoprosid_)
        return records_[lastRecord_];
    // The 0 is a placeholder, replaced below once the record for the question's number is known.
    auto [slot, added] = recordOfQuestion_.try_emplace(voprosid, 0);
    if (added) {
        const auto found = numberOf_.find(voprosid);
        const qint32 number = found == numberOf_.end() ? 0 : found->second;
        // Question ids with the same number share one record: if ids 40 and 41 both have number 3,
        // their answers add up in one row. Unknown ids meet under number 0.
        const auto [record, opened] = recordOfNumber_.try_emplace(number, records_.size());
        if (opened)
            records_.push_back(ItemStatistics{number, 0, 0});
        slot->second = record->second;
    }
    haveLast_ = true;
    lastVoprosid_ = voprosid;
    lastRecord_ = slot->second;
    // The reference holds only until the next push_back, which may move the vector; the maps keep
    // indexes for the same reason.
    return records_[lastRecord_];
}

void ItemCounter::add(qint32 voprosid, qint32 itog)
{
    ItemStatistics& r = recordOf(voprosid);
    if (itog == 1)
        ++r.right;
    else if (itog == 0 || itog == 2)
        ++r.notright;
    // Counts results that are neither right nor not right as well, so computeStatistics reports
    // noAnswers only when no answer was found at all.
    ++answers_;
}

std::vector<ItemStatistics> ItemCounter::records() const
{
    // Sorted as a copy: the maps hold indexes into records_, and sorting that in place would
    // credit later answers to the wrong rows.
    std::vector<ItemStatistics> out = records_;
    std::sort(out.begin(), out.end(),
              [](const ItemStatistics& x, const ItemStatistics& y) { return x.number < y.number; });
    return out;
}

std::vector<ItemStatistics> itemStatistics(const std::vector<QuestionNumber>& questions,
                                           const std::vector<RecordedResult>& answers)
{
    ItemCounter counter(questions);
    for (const RecordedResult& a : answers)
        counter.add(a.voprosid, a.itog);
    return counter.records();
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

// The total is right plus not right, so 3 right, 1 not right and 2 empty results show as 4, 3 and
// 75 %.
std::array<QString, 5> statRow(int r, const ItemStatistics& record)
{
    return {QString::number(r), QString::number(record.number),
            QString::number(qint64(record.right) + qint64(record.notright)), QString::number(record.right),
            statPercentText(record)};
}

std::vector<QVector<qint32>> statAnswerReads(const QVector<qint32>& statopros)
{
    // An empty selection is the one id 0, as in the chosen grid's statement.
    QVector<qint32> ids = statopros.isEmpty() ? QVector<qint32>{0} : statopros;
    // unique drops only neighbouring equals, so the sort must come first. An id left in two reads
    // would have its answers counted twice.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<QVector<qint32>> reads;
    // 4500 ids give reads of 2000, 2000 and 500.
    for (qsizetype from = 0; from < ids.size(); from += attemptsPerAnswerRead)
        reads.push_back(ids.mid(from, attemptsPerAnswerRead));
    return reads;
}

QString statLastAttemptSql()
{
    return QStringLiteral("select max(oprosi.oprosid) from oprosi");
}

QString statAllAnswersSql()
{
    return QStringLiteral("select otveti.oprosid, otveti.voprosid, otveti.itog  from otveti");
}

namespace
{

// Some tens of milliseconds of reading.
constexpr qint64 answersPerPause = 1 << 17;

// Keeps an empty result apart from 0, which ItemCounter::add counts as not right.
qint32 resultOf(const db::Value& itog)
{
    return itog.isNull() ? RecordedResult::noResult : itog.toLong();
}

// Whether an attempt is chosen, asked once for every answer in the file: a bit per id where the
// ids lie close enough together, else a hash.
class ChosenSet
{
  public:
    explicit ChosenSet(const QVector<qint32>& ids)
    {
        if (ids.isEmpty())
            return;
        const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
        // Widened first, since the distance between two 32-bit ids can overflow 32 bits.
        const qint64 span = qint64(*hi) - qint64(*lo) + 1;
        // Ids 10, 12 and 400 span 391 and get bits; 10, 12 and 5000 span 4991, above the 4288
        // allowed for three ids, and are hashed.
        if (span <= 64 * qint64(ids.size()) + 4096) {
            first_ = *lo;
            bits_.assign(static_cast<size_t>(span), false);
            for (const qint32 id : ids)
                bits_[static_cast<size_t>(qint64(id) - first_)] = true;
        } else {
            hashed_.insert(ids.begin(), ids.end());
        }
    }
    bool contains(qint32 id) const
    {
        // Empty bits mean that the hash is in use, or that nothing was chosen; then the hash is
        // empty too and the answer is false.
        if (bits_.empty())
            return hashed_.count(id) != 0;
        const qint64 at = qint64(id) - first_;
        return at >= 0 && at < qint64(bits_.size()) && bits_[static_cast<size_t>(at)];
    }

  private:
    qint64 first_ = 0;
    std::vector<bool> bits_;
    std::unordered_set<qint32> hashed_;
};

} // namespace

bool statReadsWholeFile(qint64 chosen, qint64 attempts)
{
    // Of 1000 attempts, 334 chosen give 1002 and read the whole file, while 333 give 999 and do
    // not. An empty choice goes to the batched read with the single id 0.
    return chosen > 0 && chosen * wholeFileShare >= attempts;
}

StatisticsOutcome computeStatistics(db::Database& maindb, db::Database& answersdb, qint32 statscenid,
                                    const QVector<qint32>& statopros, const std::function<void()>& yield)
{
    auto pause = [&yield] {
        if (yield)
            yield();
    };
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
    ItemCounter counter(questions);
    qint64 attempts = 0;
    {
        // The highest attempt id stands for the number of attempts the bank has held; it is
        // found at once, where counting them would read an index of a million rows.
        auto rs = maindb.openRecordset(statLastAttemptSql(), db::RecordsetType::Snapshot);
        attempts = rs->eof() ? 0 : rs->value(0).toLong();
    }
    if (statReadsWholeFile(statopros.size(), attempts)) {
        // A third of the bank or more is chosen: one pass over the answers file in the order it
        // is stored costs less than looking every chosen attempt up through the index.
        const ChosenSet chosen(statopros);
        auto rs = answersdb.openRecordset(statAllAnswersSql(), db::RecordsetType::ForwardOnly);
        // Passed-over rows count too, so a long stretch without chosen attempts still pauses.
        for (qint64 row = 1; !rs->eof(); rs->moveNext(), ++row) {
            const db::Value oprosid = rs->value(0);
            if (!oprosid.isNull() && chosen.contains(oprosid.toLong()))
                counter.add(rs->value(1).toLong(), resultOf(rs->value(2)));
            if (row % answersPerPause == 0)
                pause();
        }
    } else {
        for (const QVector<qint32>& read : statAnswerReads(statopros)) {
            auto rs = answersdb.openRecordset(statAnswersSql(read), db::RecordsetType::ForwardOnly);
            for (; !rs->eof(); rs->moveNext())
                counter.add(rs->value(0).toLong(), resultOf(rs->value(1)));
            pause();
        }
    }
    if (counter.answers() == 0) {
        out.kind = StatisticsOutcome::Kind::noAnswers;
        return out;
    }
    out.kind = StatisticsOutcome::Kind::done;
    out.records = counter.records();
    return out;
}

} // namespace results
