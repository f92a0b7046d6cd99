#pragma once

// Item difficulty statistics without any window: the statement texts of the statistics window,
// the attempt selection, the counting of right and not right answers per question number and
// the texts of the statistics grid.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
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

// The computation's two reads.
QString statQuestionsSql(qint32 statscenid);
QString statAnswersSql(const QVector<qint32>& statopros);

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
// of the distinct numbers; the order of the answers does not matter.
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
StatisticsOutcome computeStatistics(db::Database& maindb, db::Database& answersdb, qint32 statscenid,
                                    const QVector<qint32>& statopros);

inline const QString noAnswersMessage =
    QStringLiteral("В опросах нет ответов. Для построения статистики Вы должны выбрать от 1 и более опросов с 1 и "
                   "более отвеченными вопросами.");

} // namespace results
