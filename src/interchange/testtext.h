#pragma once

// The special text format of questions: the reading side as a pure function from lines to
// questions, so that every rule of the format is tested without a database.

#include <QString>
#include <QStringList>
#include <vector>

namespace interchange
{

// One question as the file gives it, with its key already read for its answer type.
struct TextQuestion {
    int number = 0;          // numvopr
    int type = 0;            // answertype, 1 to 5
    int numberLine = 0;      // 1-based line of its number line, for messages
    int keyLine = 0;         // 1-based line of its key line
    QString text;            // lines joined with LF
    QStringList answers;     // answers, items, left-hand items or accepted answers, in order
    QStringList rightItems;  // right-hand items of a matching question
    std::vector<bool> right; // single, multiple: per answer, whether it is right
    std::vector<int> match;  // matching: per left-hand item, its right-hand item 1..m, 0 for none
    std::vector<int> order;  // sequence: per key position, the item number it names (0 for none)
};

struct TextParse {
    std::vector<TextQuestion> questions; // those read whole before the input ended or broke
    int errorLine = 0;                   // 1-based line where reading stopped on a fault, 0 when none
    QString error;                       // what was wrong there
};

// Reads the lines (ended by CR LF or CR alone, as the format has it). Header lines and lines
// after a key line are skipped; a question is taken only once its key line has been read; the
// first fault stops the reading, keeping the questions read before it.
TextParse parseTestText(const QStringList& lines);

// Limits of one question as the format has them.
inline constexpr int maxBodyLines = 50;
inline constexpr int maxTextLength = 255;

} // namespace interchange
