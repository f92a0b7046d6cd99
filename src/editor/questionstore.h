#pragma once

// The database work of the question editor apart from its window: the question set, the save of
// one question (number shift, question row, picture, answers and key) as one transaction, the
// delete, the renumbering, and the paste of the memorised questions (core::QuestionMemory).

#include "editor/answerkey.h"
#include "platform/db/engine.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace editor
{

// The question set as the window opens it, and as the save, the delete and the paste reopen it.
QString questionSetSql(qint32 scenarioid);
QString questionSetReopenSql(qint32 scenarioid);
std::unique_ptr<db::Recordset> openQuestionSet(db::Database& maindb, const QString& sql);
// Rows of an open question set (0 when it is empty); leaves the set on its last row.
int countQuestions(db::Recordset& questions);

// The link path stored in linkvopros for the path shown in the link box: relative to pathpicture
// when the path lies in that folder (compared without regard to letter case), else the whole path.
struct LinkPath {
    QString stored;
    bool inFolder = false;
};
LinkPath linkPathFor(const QString& shown, const QString& pathpicture);
extern const QString linkPathMessage;

// Moves the unbroken run of numbers n, n + 1, ... of the question set (walked from its first row)
// up by one. The set is left past its end.
void numberShift(db::Database& maindb, db::Recordset& questions, qint32 n);

// The values of the browse strip and the question box, as the save writes them.
struct QuestionValues {
    QString vopros;
    int tipotvet = answertype::single;
    int tipvopros = questionkind::plain;
    QString numvopr; // the number box as typed
    bool pometka = false;
    QString linkShown; // the link box (kind linked)
};

// The checks before the first write: the number a whole number, the link path within 255
// characters once stored, every answer box that will be stored.
std::optional<InvalidBox> validateQuestion(const QuestionValues& q, const AnswerFrames& frames,
                                           const QString& pathpicture);

// What a save works on. The question set is the window's: the save reads its current row (the
// edited question, or the last one when adding), writes through it and reopens it.
struct SaveTarget {
    db::Database& maindb;
    std::unique_ptr<db::Recordset>& questions;
    int& voprcount;
    DataSource& datvopralotvet;
    DataSource& datvoprsootvet;
    // Opens the pictures database (only when a picture is to be stored).
    std::function<std::unique_ptr<db::Database>()> openPictures;
    qint32 scenarioid = 0;
    QString pathpicture;
};

struct SaveRequest {
    bool editing = false; // voprmode
    int voprpos = 0;      // editing: the 1-based position of the edited question
    QuestionValues values;
    AnswerFrames frames;
    std::optional<QByteArray> picture; // the chosen picture file's bytes, when one is pending
};

struct SaveResult {
    qint32 voprosid = 0;
    qint32 numvopr = 0;
    bool linkOutsideFolder = false; // the link path message is due
    AnswerFrames frames;            // as stored (empty number boxes became "0")
};

// Stores the question whole or not at all: every write runs in one transaction over the main
// and pictures databases, rolled back when any step fails, which is then raised. The pictures
// file commits first and an edit's new picture is put in place after the question committed
// (core/orphans.h), so a kill leaves the question as it was or as saved, each with its own
// picture, once the next save, paste, import or delete has settled what the kill left.
// Validate first. On success the question set is reopened: on
// the edited question's former position, or on the last question after an add.
SaveResult saveQuestion(SaveTarget& target, const SaveRequest& request);

// Reopens the question set after a failed save, on the same position as before it.
void restoreQuestionSet(SaveTarget& target, int position);

// Deletes the current question of the set with its answers and key (the database's cascade),
// its recorded answers in otveti and its picture in voprpici; reopens the set on its last row.
void deleteQuestion(db::Database& maindb, db::Database& answersdb, db::Database& picturesdb,
                    std::unique_ptr<db::Recordset>& questions, int& voprcount, qint32 scenarioid);

// Numbers the questions 1, 2, 3, ... in the order of the set, in one transaction; the current
// question stays current. False (and nothing done) for an empty set.
bool renumber(db::Database& maindb, db::Recordset& questions);

// The picture stored for a question, nothing when it has none.
std::optional<QByteArray> readPicture(db::Database& picturesdb, qint32 voprosid);

// Copies every memorised question that still exists into test scenarioid, with its answers,
// right-hand items, key and (for picture questions) its picture; each question in a transaction
// of its own. `between` runs before each question (the window lets pending events run there).
// The set is left on its last row. Returns the number of questions copied.
int pasteQuestions(db::Database& maindb, db::Database& picturesdb, std::unique_ptr<db::Recordset>& questions,
                   int& voprcount, qint32 scenarioid, const QVector<qint32>& voprmem,
                   const std::function<void()>& between);

} // namespace editor
