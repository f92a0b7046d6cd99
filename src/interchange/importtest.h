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
};

// Whole or absent: the external file (and the companion, when there is one) is read, opened
// read-only, before anything is written; the rows of the main database are written in one
// transaction, the pictures only after it committed, and when writing them fails the new test
// (and a discipline added for it) is removed again. Failures are raised as db::Error.
// `yield` runs once per question, so that the window stays painted during a long import.
ImportResult importTest(const QString& mainPath, const QString& picturesPath, const QString& path,
                        const std::function<void()>& yield = {});

} // namespace interchange
