#pragma once

// Item difficulty statistics without any window: the statement texts of the statistics window,
// the attempt selection, the counting of right and not right answers per question number and
// the texts of the statistics grid.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

namespace db
{
class Database;
}

namespace results
{

// The ids of the chosen attempts as they go into an "in ( ... )" list: "12 , 15 , 20". An empty
// selection is the single id 0, which matches no attempt.
QString statIdList(const QVector<qint32>& ids);

// The attempt selection of the statistics window.
QString statGroupsSql(qint32 statscenid);
QString statSourceSql(qint32 statscenid, qint32 statgroupid);
QString statDestSql(const QVector<qint32>& statopros);

// The ids of the chosen attempts in the order they were added, each once. A bank keeps a
// million attempts, and "Добавить все" may choose them all: adding, finding and removing an
// attempt take constant time (a removal leaves its place empty until the ids are next asked
// for, so removing many one after another stays linear).
class AttemptSelection
{
  public:
    const QVector<qint32>& ids() const;
    qint32 count() const { return static_cast<qint32>(at_.size()); }
    bool contains(qint32 oprosid) const { return at_.count(oprosid) != 0; }
    // False (and nothing changes) when the attempt is already chosen.
    bool add(qint32 oprosid);
    // False when the attempt is not chosen; the others keep their order.
    bool remove(qint32 oprosid);
    void clear();

  private:
    void closeGaps() const;

    // Where each chosen id stands in ids_; an entry of ids_ that is not where at_ says its id
    // stands is the place of an id since removed.
    mutable std::unordered_map<qint32, qsizetype> at_;
    mutable QVector<qint32> ids_;
    mutable qsizetype gaps_ = 0;
};

// The computation's reads: the questions of the test, and the answers of some of the chosen
// attempts.
QString statQuestionsSql(qint32 statscenid);
QString statAnswersSql(const QVector<qint32>& oprosids);

// The chosen attempts as the answers are read: ascending, each once, a few thousand a read. One
// statement for a million attempts would be megabytes of text, and over a long list SQLite would
// rather walk the whole file than look the attempts up; the counts do not depend on the order in
// which the answers come, so neither the order of the reads nor an order within them is asked for.
inline constexpr qsizetype attemptsPerAnswerRead = 2000;
std::vector<QVector<qint32>> statAnswerReads(const QVector<qint32>& statopros);
// When at least one attempt in `wholeFileShare` of the bank is chosen, the answers file is read
// through once instead, in its stored order, and the answers of attempts not chosen are passed
// over: cheaper than looking every chosen attempt up through the index.
inline constexpr qint64 wholeFileShare = 3;
bool statReadsWholeFile(qint64 chosen, qint64 attempts);
QString statLastAttemptSql();
QString statAllAnswersSql();

// A question of the test: its number and id.
struct QuestionNumber {
    qint32 numvopr = 0;
    qint32 voprosid = 0;
};

// A recorded answer: its question and its result. A result the station left empty counts
// neither way (as any value other than 0, 1 and 2).
struct RecordedResult {
    qint32 voprosid = 0;
    qint32 itog = noResult;
    static constexpr qint32 noResult = -1;
};

// One row of the statistics: answers whose result is 1, and whose result is 0 or 2.
struct ItemStatistics {
    qint32 number = 0;
    qint32 right = 0;
    qint32 notright = 0;
    bool operator==(const ItemStatistics&) const = default;
};

// One record per question number that occurs among the answers, in ascending order of number.
// An answer takes the number of the first question in `questions` with its id, or 0 when its
// question is not (any more) one of the test. Results 1 count as right, 0 and 2 as not right,
// others neither, though they still make their number appear. Linear in the answers plus a sort
// of the distinct numbers; the order of the answers does not matter, so they may be counted as
// they are read, read after read.
class ItemCounter
{
  public:
    explicit ItemCounter(const std::vector<QuestionNumber>& questions);
    void add(qint32 voprosid, qint32 itog);
    qint64 answers() const { return answers_; }
    std::vector<ItemStatistics> records() const;

  private:
    ItemStatistics& recordOf(qint32 voprosid);

    std::unordered_map<qint32, qint32> numberOf_;
    std::unordered_map<qint32, size_t> recordOfQuestion_;
    std::unordered_map<qint32, size_t> recordOfNumber_;
    std::vector<ItemStatistics> records_;
    qint64 answers_ = 0;
    bool haveLast_ = false;
    qint32 lastVoprosid_ = 0;
    size_t lastRecord_ = 0;
};
std::vector<ItemStatistics> itemStatistics(const std::vector<QuestionNumber>& questions,
                                           const std::vector<RecordedResult>& answers);

// The share of right answers, floored to whole percent, followed by " %"; empty when the record
// has no answer that counts, so that nothing divides by zero.
QString statPercentText(const ItemStatistics& record);

// The statistics grid: its five headers and widths (twips), and the cells of row r (from 1).
const QStringList& statHeaders();
const std::array<int, 5>& statColumnWidths();
std::array<QString, 5> statRow(int r, const ItemStatistics& record);

// The computation on the window's databases. `noQuestions`: the test has no question (the
// command then ends without a word); `noAnswers`: the chosen attempts have no recorded answer.
struct StatisticsOutcome {
    enum class Kind { noQuestions, noAnswers, done };
    Kind kind = Kind::noQuestions;
    std::vector<ItemStatistics> records;
};
// `yield` runs between reads and every so many answers of a long read, so that a window keeps
// painting while a large bank is counted.
StatisticsOutcome computeStatistics(db::Database& maindb, db::Database& answersdb, qint32 statscenid,
                                    const QVector<qint32>& statopros, const std::function<void()>& yield = {});

inline const QString noAnswersMessage =
    QStringLiteral("В опросах нет ответов. Для построения статистики Вы должны выбрать от 1 и более опросов с 1 и "
                   "более отвеченными вопросами.");

} // namespace results
