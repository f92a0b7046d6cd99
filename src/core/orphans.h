#pragma once

// Rows that a write across two files can leave behind when the program is killed between the
// two commits: pictures committed before the question that names them. Nobody sees such a row,
// but the main database gives the id of a question that was never committed again, so the row
// would be taken for the picture of the next question to get that id.

namespace db
{
class Database;
}

namespace core
{

// Removes every picture whose voprosid no question has; returns how many questions' pictures went.
// Run it inside a db::Transaction that holds both files: then no other program is between its
// two commits, and a picture just committed ahead of its question is not taken for an orphan.
int sweepOrphanPictures(db::Database& maindb, db::Database& picturesdb);

} // namespace core
