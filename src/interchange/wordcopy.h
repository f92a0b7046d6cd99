#pragma once

// The copy of a test into a new word-processor document ("Копировать в WORD" of the main menu):
// four header paragraphs, then every question in the order of its number with a separator, a
// head line, its linked document or picture, its text, its numbered answers (and the lettered
// right-hand items of a matching question) and the key line. Each copy makes a new document;
// nothing earlier is touched, and nothing is written to the databases.

#include "platform/office/worddocument.h"

#include <QString>
#include <functional>

namespace core
{
class frmmenu;
}

namespace db
{
class Database;
}

namespace interchange
{

struct WordCopySources {
    db::Database& maindb; // the main menu window's open main database
    QString dsn2;         // the pictures database, opened read-only for each picture question
    QString pathpicture;  // the folder of the linked documents
    qint32 scenarioid = 0;
};

struct WordCopyOutcome {
    bool testFound = false;
    QString scenario;  // the test's name, for the document's title
    int questions = 0; // questions written whole
    // Where the copy stopped and why; empty when it went to the end.
    QString stoppedAt;
    QString error;
};

// Writes the test into the document. A question whose lists are empty is written with empty
// lists; a linked document or picture that cannot be inserted leaves a line saying so; any other
// failure ends the copy at that question (the document keeps what was written). yield runs once
// per picture question, after its picture.
WordCopyOutcome copyTestToDocument(const WordCopySources& sources, office::WordDocument& document,
                                   const std::function<void()>& yield = {});

// Click of mnuscenword: the copy of the current test, handed to the word processor.
void mnuscenwordClick(core::frmmenu& window);

} // namespace interchange
