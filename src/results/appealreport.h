#pragma once

// The appeal of one attempt on paper ("Печать" of the appeal window) and in a word-processor
// document ("Копировать в WORD"): a title, the attempt header and, for every listed answer in the
// order of the window's grid, the question with its alternatives, the examinee's answer and the
// right answer. The document also carries each question's linked document or picture.

#include "results/frmapp_answers.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace db
{
class Database;
}

namespace office
{
class Printer;
class WordDocument;
} // namespace office

namespace results
{

// One listed answer as the appeal window holds it: a row of its table of listed answers and the
// given-answer text of its grid row.
struct AppealAnswer {
    qint32 voprosid = 0;
    std::optional<qint32> numvopr;  // empty when the question is no longer in the test
    std::optional<qint32> tipotvet; // empty likewise
    QString vopros;
    qint32 tipvopros = 0; // 0 when empty
    QString linkvopros;
    QString givenAnswer; // the grid's column "Ответ:"
};

struct AppealData {
    QString header; // the caption of lblappname, lines separated by CR LF
    std::vector<AppealAnswer> answers;
};

// The listed answer of a row of the appeal window's table, with the text its grid shows for it.
AppealAnswer appealAnswerOf(const AppAnswer& row, const QString& givenAnswer);

inline const QString appealTitle = QStringLiteral("АПЕЛЛЯЦИЯ");

// The page limit of the printed appeal, in twips from the top of the printable area.
constexpr int appealPageLimit = 14400;

// Starts a new page when the text, measured from the current position, would pass the limit; a
// text taller than a whole page starts on a new page too, but never leaves an empty one.
void printnewpage(office::Printer& printer, const QString& text, int limit);

// Prints the whole report; the caller ends the document.
void printAppeal(office::Printer& printer, db::Database& maindb, const AppealData& appeal);

struct AppealCopyOutcome {
    int answers = 0;   // listed answers written whole
    QString stoppedAt; // where a failure ended the copy; empty when it went to the end
    QString error;
};

// Writes the appeal into the document. picturesdb may be null (no pictures database open): a
// picture question then gets the line that its picture cannot be read. yield runs once per
// picture question.
AppealCopyOutcome copyAppealToDocument(office::WordDocument& document, db::Database& maindb, db::Database* picturesdb,
                                       const QString& pathpicture, const AppealData& appeal,
                                       const std::function<void()>& yield = {});

// The two commands of the appeal window, through the office in use; failures are told to the user.
void mnuappprintClick(db::Database& maindb, const AppealData& appeal);
void mnuappwordClick(db::Database& maindb, db::Database* picturesdb, const QString& pathpicture,
                     const AppealData& appeal, const std::function<void()>& yield = {});

class frmapp;
// What the appeal window shows: its header, and each listed answer with its grid row's text.
AppealData appealDataOf(const frmapp& window);

} // namespace results
