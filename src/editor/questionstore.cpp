/*
 * Works on one ordered recordset of questions that the caller owns and that these functions move,
 * write through and replace. A save expects input that validateQuestion has passed; it shifts
 * numbers, writes the row, its answers and its picture, then reopens the set. Delete and paste
 * follow the same pattern of a transaction followed by a reopen, while renumbering keeps the set
 * open. The current row carries meaning between calls: it is the question to edit or delete, or
 * the last one, from whose number a paste counts on. The order of the databases in a transaction
 * matters, because they commit one after another.
 */
#include "editor/questionstore.h"

#include "core/orphans.h"
#include "platform/db/transaction.h"
#include "platform/paths.h"

#include <QHash>
#include <QStringBuilder>
#include <QTime>

namespace editor
{

namespace
{

// Gives plain digits without locale grouping, so the result can be joined straight into SQL text.
QString num(qint64 v)
{
    return QString::number(v);
}

// One minute past midnight on the zero day. A save writes this value on edits as well as adds,
// replacing what the row held; a paste copies the source's value instead.
db::Value timevopr()
{
    return db::Value::date(db::Value::zeroDay(), QTime(0, 1, 0));
}

// Replaces rather than adds: the old row goes first, so a question ends up with a single picture
// row. The two steps belong together, so call it inside a transaction on picturesdb, as the save
// and the paste do.
void storePicture(db::Database& picturesdb, qint32 voprosid, const QByteArray& bytes)
{
    const QString id = num(voprosid);
    picturesdb.execute(QStringLiteral("delete  from voprpici where voprpici.voprosid=") % id, db::option::seeChanges);
    auto rs =
        picturesdb.openRecordset(QStringLiteral("select voprosid, voprpic from voprpici where voprpici.voprosid=") % id,
                                 db::RecordsetType::Dynaset, db::option::seeChanges);
    rs->addNew();
    rs->setValue(QStringLiteral("voprosid"), db::Value(voprosid));
    // The file's bytes as they are: the word-processor copy writes them back out as the same file.
    rs->setValue(QStringLiteral("voprpic"), db::Value(bytes));
    rs->update();
    rs->close();
}

// Returns to a place in the order, not to a particular question: position is 1-based, so 3 means
// the first row and then two steps on, and 0 or 1 stays on the first row. If a save changed the
// number, another question may now stand there.
void reopenOnPosition(SaveTarget& t, int position)
{
    // The old recordset is closed before the new one is opened. References taken from *t.questions
    // are dead from here on.
    t.questions.reset();
    t.questions = openQuestionSet(t.maindb, questionSetReopenSql(t.scenarioid));
    t.voprcount = countQuestions(*t.questions);
    // An empty set has no first row to move to.
    if (t.voprcount == 0)
        return;
    t.questions->moveFirst();
    if (position > 1)
        t.questions->move(position - 1);
}

} // namespace

// A path outside the folder does not stop a save: the whole path is stored and
// SaveResult::linkOutsideFolder tells the caller that this text is due.
const QString linkPathMessage = QStringLiteral(
    "Проверьте корректность пути к файлу, он должен храниться в каталоге (а далее может в подкаталоге), описанном в "
    "переменной Pathpicture в файле velrconf.ini. Некорректный путь, все-же, будет записан в базу данных");

QString questionSetSql(qint32 scenarioid)
{
    return QStringLiteral("select  voprosi.voprosid, voprosi.heightvopr, voprosi.timevopr, voprosi.pometka, "
                          "voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, voprosi.scenarioid, voprosi.tipvopros, "
                          "voprosi.linkvopros from voprosi ") %
           QStringLiteral("where voprosi.scenarioid=") % num(scenarioid) % QStringLiteral(" order by voprosi.numvopr");
}

// Selects the same columns and order as questionSetSql, only listed differently. Fields are read
// by name here, so sets opened with either text are interchangeable.
QString questionSetReopenSql(qint32 scenarioid)
{
    return QStringLiteral("select  voprosi.voprosid, voprosi.tipvopros, voprosi.linkvopros, voprosi.heightvopr, "
                          "voprosi.timevopr, voprosi.pometka, voprosi.numvopr, voprosi.tipotvet, voprosi.vopros, "
                          "voprosi.scenarioid from voprosi  where voprosi.scenarioid=") %
           num(scenarioid) % QStringLiteral(" order by voprosi.numvopr");
}

std::unique_ptr<db::Recordset> openQuestionSet(db::Database& maindb, const QString& sql)
{
    return maindb.openRecordset(sql, db::RecordsetType::Dynaset, db::option::seeChanges);
}

// The move to the last row is more than a way to count. An add compares its number with that row,
// and a paste takes the next number from it, so callers depend on where this leaves the set.
int countQuestions(db::Recordset& questions)
{
    if (questions.eof() && questions.bof())
        return 0;
    questions.moveLast();
    return questions.recordCount();
}

LinkPath linkPathFor(const QString& shown, const QString& pathpicture)
{
    // The folder may be written with either separator, as may the path shown.
    for (const QChar sep : {QLatin1Char('\\'), QLatin1Char('/')}) {
        // The separator is part of the prefix, so a sibling folder does not match. With folder
        // D:\pics, d:\PICS\a\b.doc is stored as a\b.doc, while D:\pics2\b.doc stays whole.
        const QString prefix = pathpicture + sep;
        // The strict size test keeps a path that is just the folder and its separator from being
        // stored as an empty link.
        if (shown.size() > prefix.size() && shown.startsWith(prefix, Qt::CaseInsensitive))
            return {shown.mid(prefix.size()), true};
    }
    return {shown, false};
}

// Makes room for a question that is to take number n. For numbers 1, 2, 3, 4, 6 and n = 3, row 3
// becomes 4 and row 4 becomes 5; 6 is not the 5 looked for next, so it stays. If no row has number
// n, nothing is written.
void numberShift(db::Database& maindb, db::Recordset& questions, qint32 n)
{
    if (questions.eof() && questions.bof())
        return;
    questions.moveFirst();
    qint32 v = n;
    for (; !questions.eof(); questions.moveNext()) {
        if (questions.value(QStringLiteral("numvopr")).toLong() != v)
            continue;
        // After this step v is both the number this row receives and the number to look for in the
        // rows that follow.
        v += 1;
        maindb.execute(QStringLiteral("update voprosi set numvopr=") % num(v) %
                           QStringLiteral(" where voprosi.voprosid=") %
                           num(questions.value(QStringLiteral("voprosid")).toLong()),
                       db::option::seeChanges);
    }
}

// Returns the first failure only, in the order number, link, answers, and writes nothing. An empty
// result means the save may go ahead.
std::optional<InvalidBox> validateQuestion(const QuestionValues& q, const AnswerFrames& frames,
                                           const QString& pathpicture)
{
    if (!wholeNumber(q.numvopr, false))
        return InvalidBox{
            QStringLiteral("txtredvoprnum"),
            QStringLiteral("Номер вопроса должен быть целым числом, а не «%1». Вопрос не сохранён.").arg(q.numvopr)};
    if (q.tipvopros == questionkind::linked) {
        const LinkPath link = linkPathFor(q.linkShown, pathpicture);
        // The limit applies to the path as stored. A shown path of 270 characters under a folder
        // name of 30 passes, since 31 characters are cut off and 239 remain.
        if (link.stored.size() > textLimit)
            return InvalidBox{QStringLiteral("txtredvoprosolelink"),
                              QStringLiteral("Путь к связанному документу длиннее %1 символов (%2). Вопрос не "
                                             "сохранён.")
                                  .arg(textLimit)
                                  .arg(link.stored.size())};
    }
    return validateFrames(frames, q.tipotvet);
}

SaveResult saveQuestion(SaveTarget& t, const SaveRequest& r)
{
    SaveResult res;
    res.frames = r.frames;
    const std::optional<qint32> n = wholeNumber(r.values.numvopr, false);
    // Thrown before the pictures file is opened or anything is written, so a caller that skipped
    // validation loses no data.
    if (!n)
        throw db::Error(13, QStringLiteral("Несоответствие типа"), QStringLiteral("frmred"));
    res.numvopr = *n;
    const bool linked = r.values.tipvopros == questionkind::linked;
    const LinkPath link = linked ? linkPathFor(r.values.linkShown, t.pathpicture) : LinkPath{};
    res.linkOutsideFolder = linked && !link.inFolder;

    // Every save takes the pictures file, to settle first what a killed save left there: a
    // picture under the id this question is about to get, or an edit's staged picture.
    const bool storing = r.values.tipvopros == questionkind::picture && r.picture;
    std::unique_ptr<db::Database> pictures = t.openPictures();

    // Refers to the recordset that the reopen at the end destroys, so it may be used only before
    // that.
    db::Recordset& qs = *t.questions;
    {
        // The pictures file commits first. An added question's picture is named by nobody until
        // its question commits; an edit's new picture is staged and put in place only after the
        // question committed (core/orphans.h), so a kill leaves the old version or the new one.
        db::Transaction tx{pictures.get(), &t.maindb};
        core::sweepOrphanPictures(t.maindb, *pictures);
        auto setFields = [&](bool adding) {
            qs.setValue(QStringLiteral("vopros"), db::Value(r.values.vopros));
            qs.setValue(QStringLiteral("tipotvet"), db::Value(qint32(r.values.tipotvet)));
            qs.setValue(QStringLiteral("heightvopr"), db::Value(qint32(1)));
            qs.setValue(QStringLiteral("timevopr"), timevopr());
            qs.setValue(QStringLiteral("numvopr"), db::Value(*n));
            qs.setValue(QStringLiteral("pometka"), db::Value(r.values.pometka));
            // An edit leaves the question in the test it already belongs to.
            if (adding)
                qs.setValue(QStringLiteral("scenarioid"), db::Value(t.scenarioid));
            qs.setValue(QStringLiteral("tipvopros"), db::Value(qint32(r.values.tipvopros)));
            // For other kinds the column is left untouched, so an edited question keeps the link
            // text it had.
            if (linked)
                qs.setValue(QStringLiteral("linkvopros"), db::Value(link.stored));
        };
        if (r.editing) {
            const int position = qs.absolutePosition();
            // numberShift leaves the set past its end, so the row to edit has to be found again by
            // its position. Moving question 5 to number 3 first turns 3, 4, 5 into 4, 5, 6; the
            // edited row, briefly 6, then receives 3.
            if (qs.value(QStringLiteral("numvopr")).toLong() != *n) {
                numberShift(t.maindb, qs, *n);
                qs.setAbsolutePosition(position);
            }
            res.voprosid = qs.value(QStringLiteral("voprosid")).toLong();
            qs.edit();
            setFields(false);
            qs.update();
        } else {
            // With no questions there is no current row to read a number from, hence the count
            // test first.
            if (t.voprcount != 0 && qs.value(QStringLiteral("numvopr")).toLong() != *n)
                numberShift(t.maindb, qs, *n);
            qs.addNew();
            setFields(true);
            // The id of the row being added, taken from the row itself.
            res.voprosid = qs.value(QStringLiteral("voprosid")).toLong();
            qs.update();
            if (storing)
                storePicture(*pictures, res.voprosid, *r.picture);
        }
        // Needs the question's id, so it follows the row's update in both branches. It works on
        // res.frames, not on the request, so that the caller gets the boxes back as stored.
        recalotvet(t.maindb, t.datvopralotvet, t.datvoprsootvet, res.voprosid, r.values.tipotvet, res.frames);
        if (storing && r.editing)
            core::stagePicture(t.maindb, *pictures, res.voprosid, *r.picture);
        tx.commit();
    }
    if (storing && r.editing) {
        db::Transaction swap{*pictures};
        core::applyStagedPicture(*pictures, res.voprosid);
        swap.commit();
    }

    if (r.editing) {
        reopenOnPosition(t, r.voprpos);
    } else {
        // The set ends on the highest number, which need not be the added question: adding number
        // 3 to questions 1 to 5 leaves it on the former 5, now 6.
        t.questions.reset();
        t.questions = openQuestionSet(t.maindb, questionSetReopenSql(t.scenarioid));
        t.voprcount = countQuestions(*t.questions);
    }
    return res;
}

void restoreQuestionSet(SaveTarget& t, int position)
{
    reopenOnPosition(t, position);
}

void deleteQuestion(db::Database& maindb, db::Database& answersdb, db::Database& picturesdb,
                    std::unique_ptr<db::Recordset>& questions, int& voprcount, qint32 scenarioid)
{
    // Read before the delete, because afterwards the set no longer stands on that row. The set
    // must have a current row on entry. The numbers of the remaining questions are not closed up;
    // renumber does that.
    const QString id = num(questions->value(QStringLiteral("voprosid")).toLong());
    {
        // The question goes first: killed after its commit, what stays in the other two files is
        // named by no question, and a deleted question's id is never given again.
        db::Transaction tx{&maindb, &answersdb, &picturesdb};
        core::sweepOrphanPictures(maindb, picturesdb);
        questions->deleteCurrent();
        answersdb.execute(QStringLiteral("delete from otveti where otveti.voprosid=") % id, db::option::seeChanges);
        picturesdb.execute(QStringLiteral("delete from voprpici where voprpici.voprosid=") % id,
                           db::option::seeChanges);
        tx.commit();
    }
    questions.reset();
    questions = openQuestionSet(maindb, questionSetReopenSql(scenarioid));
    voprcount = countQuestions(*questions);
}

// Numbers 2, 5, 6 become 1, 2, 3. The sequence of the rows does not change, so the set needs no
// reopening and the bookmark taken at the start can restore the current question.
bool renumber(db::Database& maindb, db::Recordset& questions)
{
    if (questions.eof() && questions.bof())
        return false;
    const QByteArray current = questions.bookmark();
    {
        db::Transaction tx{maindb};
        questions.moveFirst();
        for (qint32 v = 1; !questions.eof(); questions.moveNext(), ++v) {
            // A question that already has its number needs no write.
            if (questions.value(QStringLiteral("numvopr")) == db::Value(v))
                continue;
            questions.edit();
            questions.setValue(QStringLiteral("numvopr"), db::Value(v));
            questions.update();
        }
        tx.commit();
    }
    questions.setBookmark(current);
    return true;
}

std::optional<QByteArray> readPicture(db::Database& picturesdb, qint32 voprosid)
{
    auto rs = picturesdb.openRecordset(
        QStringLiteral("select voprpici.voprosid,voprpici.voprpic from voprpici where voprpici.voprosid=") %
            num(voprosid),
        db::RecordsetType::Snapshot);
    // Only a missing row counts as having no picture; a row with empty bytes still returns a
    // value.
    if (rs->eof())
        return std::nullopt;
    return rs->value(QStringLiteral("voprpic")).toBinary();
}

namespace
{

// Copies the rows of one table of question `from` to question `to`; old id -> new id.
QHash<qint32, qint32> copyItems(db::Database& maindb, const QString& table, const QString& idField,
                                const QString& textField, const QString& slotField, qint32 from, qint32 to)
{
    QHash<qint32, qint32> map;
    auto source = maindb.openRecordset(QStringLiteral("select %1.* from %1 where %1.voprosid=").arg(table) % num(from) %
                                           QStringLiteral(" order by %1.%2").arg(table, idField),
                                       db::RecordsetType::Snapshot);
    // The empty map makes copyKey skip key rows that refer to these items.
    if (source->eof())
        return map;
    auto copies = maindb.openRecordset(QStringLiteral("select %1.* from %1 where %1.voprosid=").arg(table) % num(to),
                                       db::RecordsetType::Dynaset, db::option::seeChanges);
    for (; !source->eof(); source->moveNext()) {
        // Only the question id, the text and the slot are carried over. A further column in either
        // item table would have to be added here to reach the copies.
        copies->addNew();
        copies->setValue(QStringLiteral("voprosid"), db::Value(to));
        copies->setValue(textField, source->value(textField));
        copies->setValue(slotField, source->value(slotField));
        // The copy's own id, from the row being added: a lookup by text would miss an empty text
        // and could meet another row of the same text.
        const qint32 copyId = copies->value(idField).toLong();
        copies->update();
        map.insert(source->value(idField).toLong(), copyId);
    }
    return map;
}

// Translates key rows through the two id maps, so both item copies must be made first. With
// answers 10→50, rights 7→31 and firstsoot 1, the row (10, 7) becomes (50, 31), (10, null) becomes
// (50, 1), and a row naming answer 12 is dropped.
void copyKey(db::Database& maindb, qint32 from, qint32 to, const QHash<qint32, qint32>& answers,
             const QHash<qint32, qint32>& rights, const db::Value& firstsoot)
{
    auto source = maindb.openRecordset(
        QStringLiteral("select vopr_alotveti.* from vopr_alotveti where vopr_alotveti.voprosid=") % num(from),
        db::RecordsetType::Snapshot);
    if (source->eof())
        return;
    auto copies = maindb.openRecordset(
        QStringLiteral("select vopr_alotveti.* from vopr_alotveti where vopr_alotveti.voprosid=") % num(to),
        db::RecordsetType::Dynaset, db::option::seeChanges);
    for (; !source->eof(); source->moveNext()) {
        const auto a = answers.constFind(source->value(QStringLiteral("alotvetid")).toLong());
        // A key row must name an answer of its own question; one that names none has nothing to
        // name in the copy.
        if (a == answers.constEnd())
            continue;
        const db::Value oldSoot = source->value(QStringLiteral("sootvetid"));
        const auto s = oldSoot.isNull() ? rights.constEnd() : rights.constFind(oldSoot.toLong());
        copies->addNew();
        copies->setValue(QStringLiteral("voprosid"), db::Value(to));
        copies->setValue(QStringLiteral("alotvetid"), db::Value(*a));
        copies->setValue(QStringLiteral("sootvetid"), s == rights.constEnd() ? firstsoot : db::Value(*s));
        copies->setValue(QStringLiteral("blok"), source->value(QStringLiteral("blok")));
        copies->setValue(QStringLiteral("pravilnost"), source->value(QStringLiteral("pravilnost")));
        copies->setValue(QStringLiteral("pornomer"), source->value(QStringLiteral("pornomer")));
        copies->update();
    }
}

db::Value orEmpty(const db::Value& v)
{
    return v.isNull() ? db::Value(QString()) : v;
}

} // namespace

// Expects the set on its last row, or voprcount 0, on entry. An id listed twice in voprmem is
// copied twice.
int pasteQuestions(db::Database& maindb, db::Database& picturesdb, std::unique_ptr<db::Recordset>& questions,
                   int& voprcount, qint32 scenarioid, const QVector<qint32>& voprmem,
                   const std::function<void()>& between)
{
    db::Value firstsoot;
    {
        // Taken over the whole table, not one question; it stands in for key rows without a
        // matching right-hand item.
        auto rs = maindb.openRecordset(QStringLiteral("select first(sootveti.sootvetid) as firstsoot from sootveti"),
                                       db::RecordsetType::Snapshot);
        if (!rs->eof())
            firstsoot = rs->value(QStringLiteral("firstsoot"));
    }
    int copied = 0;
    for (const qint32 q : voprmem) {
        auto source =
            maindb.openRecordset(QStringLiteral("select voprosi.* from voprosi where voprosi.voprosid=") % num(q),
                                 db::RecordsetType::Snapshot);
        if (source->eof())
            continue; // deleted since it was memorised
        const qint32 tipotvet = source->value(QStringLiteral("tipotvet")).toLong();
        const db::Value kind = source->value(QStringLiteral("tipvopros"));
        const qint32 tipvopros = kind.isNull() || kind.toText().isEmpty() ? 0 : kind.toLong();
        // Continues from the last row, so no shift is needed: after a last number 7 the copies get
        // 8, 9 and so on. This relies on the set being reopened after each copy.
        const qint32 numvopr = voprcount == 0 ? 1 : questions->value(QStringLiteral("numvopr")).toLong() + 1;
        if (between)
            between();
        try {
            // The copied picture commits before the question that names it, as in a save.
            db::Transaction tx{&picturesdb, &maindb};
            // Once per paste is enough. The test is on copies made, not on the loop position, so
            // skipped ids at the front do not lose the sweep.
            if (copied == 0)
                core::sweepOrphanPictures(maindb, picturesdb);
            db::Recordset& qs = *questions;
            qs.addNew();
            qs.setValue(QStringLiteral("vopros"), orEmpty(source->value(QStringLiteral("vopros"))));
            qs.setValue(QStringLiteral("tipotvet"), db::Value(tipotvet));
            qs.setValue(QStringLiteral("heightvopr"), source->value(QStringLiteral("heightvopr")));
            qs.setValue(QStringLiteral("timevopr"), source->value(QStringLiteral("timevopr")));
            qs.setValue(QStringLiteral("pometka"), source->value(QStringLiteral("pometka")));
            qs.setValue(QStringLiteral("numvopr"), db::Value(numvopr));
            qs.setValue(QStringLiteral("tipvopros"), db::Value(tipvopros));
            qs.setValue(QStringLiteral("linkvopros"), orEmpty(source->value(QStringLiteral("linkvopros"))));
            qs.setValue(QStringLiteral("scenarioid"), db::Value(scenarioid));
            const qint32 n = qs.value(QStringLiteral("voprosid")).toLong();
            qs.update();

            // The items go in after the new question row, whose id n they carry.
            const QHash<qint32, qint32> answers =
                copyItems(maindb, QStringLiteral("alotveti"), QStringLiteral("alotvetid"), QStringLiteral("alotvet"),
                          QStringLiteral("alnum"), q, n);
            const QHash<qint32, qint32> rights =
                copyItems(maindb, QStringLiteral("sootveti"), QStringLiteral("sootvetid"), QStringLiteral("sootvet"),
                          QStringLiteral("sonum"), q, n);
            copyKey(maindb, q, n, answers, rights, firstsoot);

            if (tipvopros == questionkind::picture) {
                if (const std::optional<QByteArray> pic = readPicture(picturesdb, q))
                    storePicture(picturesdb, n, *pic);
            }
            tx.commit();
        } catch (...) {
            // The transaction object is already destroyed here, so the set is reopened on the
            // state after rollback and the unfinished row is dropped. Questions copied in earlier
            // rounds stay, though the caller gets the exception instead of their count.
            questions.reset();
            questions = openQuestionSet(maindb, questionSetSql(scenarioid));
            voprcount = countQuestions(*questions);
            throw;
        }
        ++copied;
        questions.reset();
        questions = openQuestionSet(maindb, questionSetSql(scenarioid));
        voprcount = countQuestions(*questions);
    }
    return copied;
}

} // namespace editor
