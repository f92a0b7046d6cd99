#pragma once

// A question shown with its right answer, derived from the answer key as it is stored now (not as
// it was when an attempt was recorded). Every display of the system that shows a question with its
// right answer reads the key through readQuestionKey; each display then writes the parts with its
// own labels and separators. The key variants of the question editor, the text reader, the paste
// and the import all read the same way.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db
{
class Database;
}

namespace results
{

// The break written before every entry of a displayed list: line feed, then carriage return.
inline const QString listLineBreak = QStringLiteral("\n\r");
inline const QString rightAnswerCaption = QStringLiteral("Правильный ответ: ");

// The letter of the right-hand item at a 1-based position: "а" to "е", then the letters that
// follow in the alphabet ("ж", "з", ...), for the text reader's longer lists. A position that
// names no listed item (0) is written as "?".
QString answerLetter(int position);
// A 1-based list number; 0 (an item that is not listed) is written as "?".
QString itemNumber(int position);

// Whether the answers of single, multiple and text-answer questions are read in position order
// (the appeal view) or in the order the database returns them (the statistics view, the text
// writer, the word-processor copy of a test).
enum class AnswerOrder { byPosition, asStored };

struct QuestionKey {
    int tipotvet = 0;
    // Answers, left-hand items of a matching question or items of a sequence, in list order;
    // the n-th is numbered n (1-based), whatever its stored position.
    QStringList items;
    // Right-hand items of a matching question in list order; the m-th takes answerLetter(m).
    QStringList rightItems;
    // single and multiple: the list numbers of the answers marked right, in list order (a
    // single question shows the last of them).
    QList<int> rightNumbers;
    // textanswer: the accepted answers.
    QStringList acceptedAnswers;
    // matching: the marked pairs in order of the left-hand item's id, as (list number of the
    // left-hand item, list number of the right-hand item); 0 where the key names an item that is
    // not listed.
    QList<QPair<int, int>> pairs;
    // sequence: the stored positions (alnum) of the items in the right order.
    QList<int> sequence;
};

// Reads the lists and the key of one question from the main database; writes nothing. An answer
// type outside 1..5 gives empty lists and an empty key. Empty lists simply stay empty.
QuestionKey readQuestionKey(db::Database& maindb, int voprosid, int tipotvet,
                            AnswerOrder order = AnswerOrder::byPosition);

// "\n\r1. text\n\r2. text": the numbered list as the appeal and statistics views show it; the
// printouts and copies break their lines with "\n" alone.
QString numberedList(const QStringList& items, const QString& lineBreak = listLineBreak);
// "\n\rа) text\n\rб) text": the lettered right-hand list.
QString letteredList(const QStringList& items, const QString& lineBreak = listLineBreak);
// The text after "Правильный ответ: " in the appeal and statistics views: single "2", multiple
// "1, 3, ", textanswer "да, yes, ", matching "1в, 2а, ", sequence "3, 1, 2, "; empty for a key
// without marked rows and for an answer type outside 1..5.
QString rightAnswerText(const QuestionKey& key);

} // namespace results
