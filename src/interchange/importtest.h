#pragma once

// Import of the test of an external test database into the main database as a new test with
// new ids, and of its pictures from the companion into the pictures database. GUI-free.

#include <QString>
#include <functional>

namespace interchange
{

struct ImportResult {
    QString scenario;        // the external test's name
    qint32 scenarioid = 0;   // the new test
    qint32 disciplinaid = 0; // found by name or added
    int questions = 0;
    int pictures = 0;

    // What arrived less than whole, for the final message.
    enum class Companion { Read, Missing, Unreadable };
    QString companion; // the picture companion's path
    Companion companionState = Companion::Read;
    QString companionFault;   // why it could not be read
    int pictureQuestions = 0; // questions of kind picture
    int picturesLeftOut = 0;  // ... of them without a picture in the companion
    int withoutAnswers = 0;   // questions that arrived without answers
    int withoutKey = 0;       // questions that arrived without key rows
    // Rows whose voprosid is the id of no question of the file, so that no question took them.
    int answersLeftOut = 0, itemsLeftOut = 0, keysLeftOut = 0;
};

// Whole or absent, even when the program is killed: the external file (and the companion, when
// there is one) is read, opened read-only, before anything is written; the rows of the main
// database and the pictures are then written in one transaction over both files, the pictures
// committed first. A companion that is missing or cannot be read brings the test without
// pictures. Failures are raised as db::Error.
// `yield` runs once per question, so that the window stays painted during a long import.
ImportResult importTest(const QString& mainPath, const QString& picturesPath, const QString& path,
                        const std::function<void()>& yield = {});

// The final message: the success line, followed by a sentence for each thing left out (picture
// questions without pictures and why, rows that matched no question, questions without answers
// or key rows).
QString importMessage(const QString& exportpath, const ImportResult& result);

} // namespace interchange
