#pragma once

// What the result list writes into its grid and sends to the databases, apart from the window:
// the cell texts of one attempt, the ordering clause, the column widths of the views and the
// deletion statements.

#include "platform/db/engine.h"
#include "platform/db/value.h"

#include "results/mark.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace db
{
class Recordset;
}

namespace results
{

inline constexpr int resulColumns = 13;
inline constexpr int resulIdColumn = 4; // "Код опроса", never shown

// Headers of columns 0..12.
const std::array<QString, resulColumns>& resulHeaders();
// Widths in twips of columns 0..12 when shown.
const std::array<int, resulColumns>& resulColwidths();

enum class ResulView { Small, Large, Big }; // "краткий", "средний", "полный"
// The widths of columns 0..12 in the view: 0 for a column the view hides.
std::array<int, resulColumns> viewWidths(ResulView view);

// The ordering clause for the ticked order items: by group, by family, by start day (newest
// first), always last by start time.
QString orderClause(bool byGroup, bool byFamily, bool byDate);

// "Фамилия И.О.": the initials of the name and patronymic that are present.
QString shortName(const db::Value& family, const db::Value& name, const db::Value& otche);
// The start day in the short date form, followed by the time when it is not midnight.
QString dateCell(const db::Value& datebegin);
// The time of day of the start.
QString timeCell(const db::Value& timebegin);
// End minus start as hours, minutes and seconds; across midnight when the end is the earlier
// time of day; empty without either time.
QString durationCell(const db::Value& timebegin, const db::Value& timeend);
// One decimal, halves to even, decimal comma, no trailing zero; empty for Null.
QString percentCell(const db::Value& procent);

// The result columns of the attempt query, looked up once per fill.
class ResulColumns
{
  public:
    explicit ResulColumns(const db::Recordset& rs);
    // The 13 cell texts of the current row of rs as grid row `rowNumber`.
    std::array<QString, resulColumns> texts(const db::Recordset& rs, int rowNumber) const;
    // The text of column `col` alone, as texts() gives it.
    QString cell(const db::Recordset& rs, int rowNumber, int col) const;

  private:
    int groupname, family, name, otche, scenario, oprosid, datebegin, timebegin, timeend, nvopr, npravil, procent,
        ocenka, zachet, scentipcon, text;
    std::array<int, 5> levels;
};

// The list read in two steps, so that its first rows show before a million attempts are read:
// the statement of the keys of the attempts `oprossql` finds (the id, the examinee, the group
// and family names, the start day and time), in the same order of rows; empty when `oprossql`
// is not a statement of the search's form, which is then read in one step.
QString listKeysQuery(const QString& oprossql);
// The statement of the attempts of `oprossql` with the given ids alone.
QString listRowsQuery(const QString& oprossql, const std::vector<qint32>& ids);

class TextRanks;

// The orders the list offers, made in memory from one reading of the attempts: the group and
// family texts are ranked once under the engine's collation (not compared again in every step of
// a sort of a million rows), days and times are numbers, and ties keep the order in which the
// set holds the rows, which is how the database breaks them.
class ResulOrder
{
  public:
    // Reads the keys of every row of rs (held in the database's key order), from its first row to
    // its end.
    explicit ResulOrder(db::Recordset& rs);
    // Reads the keys of every row of a set of listKeysQuery() from its current row on (a
    // forward-only set will do); an examinee's group and family are read at the first of their
    // attempts. The positions are those of the rows in that set, which come in the order of the
    // attempt query's, so they are the positions of a snapshot of it read at the same moment.
    struct OfKeys {
    };
    ResulOrder(OfKeys, db::Recordset& keys);
    // The positions of the rows in rs, in the order of the ticked items (orderClause()'s order).
    std::vector<int> rows(bool byGroup, bool byFamily, bool byDate) const;
    int size() const { return int(keys_.size()); }
    // The attempt at a position, read from a set of listKeysQuery() (0 otherwise).
    qint32 id(int position) const { return ids_.empty() ? 0 : ids_[size_t(position)]; }

  private:
    struct Key {
        int group;
        int family;
        qint64 day;
        qint64 time;
    };
    void rank(TextRanks& groups, TextRanks& families);
    std::vector<Key> keys_;
    std::vector<qint32> ids_;
};

// An id cell as the whole number it holds; nothing when it holds anything else.
std::optional<qint32> idFromCell(const QString& text);

struct DeleteStatements {
    QString main;    // on the main database
    QString answers; // on the answers database
};
// One statement per database over the ids of the selected rows, in row order; nothing when the
// list is empty or a cell holds no whole number, so no statement is sent on a doubtful id.
std::optional<DeleteStatements> deletionStatements(const QStringList& idCells);

// Runs the two statements in one transaction over both files, the attempts committed first: a
// kill between the two commits leaves answers whose attempt is gone, which no window shows and
// whose oprosid the main database never gives again, never an attempt without its answers.
enum class AttemptDeletion {
    Done,
    NothingDeleted, // a failure before the first commit: both files as they were
    AnswersKept,    // the attempts went, their answers' commit failed (`failure` says why)
};
struct AttemptDeletionResult {
    AttemptDeletion outcome = AttemptDeletion::Done;
    db::ErrorInfo failure;
};
AttemptDeletionResult deleteAttempts(db::Database& maindb, db::Database& answersdb, const DeleteStatements& d);

} // namespace results
