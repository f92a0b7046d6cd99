#pragma once

// Storing the questions of a special text file into a test of the main database. GUI-free.

#include "platform/db/engine.h"

#include <QByteArray>
#include <QString>

namespace interchange
{

struct TextReadResult {
    int stored = 0;              // questions added
    int stopLine = 0;            // 1-based line at which reading stopped on a fault; 0 when it ran to the end
    QString fault;               // what was wrong there (the database's message for a failed write)
    bool noCrLineEnds = false;   // the file has line feeds but no carriage return: it is one line
    bool utf8NumberSign = false; // the file holds "№" in UTF-8, which Windows-1251 reads as other letters
};

// Reads the file's bytes as Windows-1251 text with CR LF or CR line ends and adds its questions,
// in file order, to the test. Each question is written whole or not at all; the first fault, in
// the text or in the database, ends the reading, keeping the questions before it.
TextReadResult readTestText(db::Database& maindb, qint32 scenarioid, const QByteArray& bytes);

// "Конвертировано N вопросов." and, where it applies, why reading stopped or found nothing.
QString readerMessage(const TextReadResult& r);

} // namespace interchange
