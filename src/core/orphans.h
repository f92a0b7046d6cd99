#pragma once

// Rows that a write across two files can leave behind when the program is killed between its
// commits, and how the next write settles them.
//
// An added question's picture commits before the question that names it: killed in between, the
// picture is named by nobody, but the main database gives the id of the question that was never
// committed again, so the row would be taken for the picture of the next question to get that id.
//
// An edit that replaces a picture cannot order its way out: both the question and its picture are
// seen already. It stages the new picture under a key no question has (the negated id), together
// with a fingerprint of the question as the edit leaves it, and commits that before the question;
// after the question has committed it puts the picture in place. Killed in between, the next
// settling compares the fingerprint with the question as committed: equal, the edit went through
// and the picture is put in place; different, it did not and the staged picture goes.

#include <QByteArray>

namespace db
{
class Database;
}

namespace core
{

// Settles what a killed write left in the pictures file: staged pictures are put in place or
// dropped, and every picture whose voprosid no question has is removed. Returns how many
// questions' pictures were removed or put in place. Run it inside a db::Transaction that holds
// both files: then no other program is between its commits, and nothing it is still writing is
// taken for left over.
int sweepOrphanPictures(db::Database& maindb, db::Database& picturesdb);

// Stages `bytes` as the coming picture of question `voprosid`, under the fingerprint of the
// question as `maindb` shows it now (inside the edit's transaction, after its writes).
void stagePicture(db::Database& maindb, db::Database& picturesdb, qint32 voprosid, const QByteArray& bytes);
// Puts the staged picture of `voprosid` in place of its picture; false when none is staged.
bool applyStagedPicture(db::Database& picturesdb, qint32 voprosid);

} // namespace core
