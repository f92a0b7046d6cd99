/*
 * Copies one test out of the main and pictures databases into a file the user names and a
 * companion file that holds its pictures. Callers run exportTargetRefusal first, because
 * exportTest replaces the tables of the files it is given without asking. Both outputs are written
 * under one transaction: discipline, test, questions with their pictures, then the answer tables.
 * On any exception the transaction is undone, files created by this run are deleted and the error
 * goes on to the caller.
 */
#include "interchange/exporttest.h"

#include "core/catalogue.h"
#include "interchange/dberror.h"
#include "interchange/externaldb.h"
#include "interchange/helpers.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace interchange
{

namespace
{

const QString src = QStringLiteral("Ruvidadi.Export");

// The path as the file system knows it; for a file yet to be made, its resolved folder and name.
QString resolved(const QString& path)
{
    // canonicalFilePath resolves links but returns an empty string for a file that does not exist.
    // For a new file only the folder is resolved: if /link points to /data, /link/t.mdb becomes
    // /data/t.mdb. If the folder is missing too, the cleaned absolute path has to do.
    const QFileInfo fi(path);
    if (fi.exists())
        return fi.canonicalFilePath();
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());
    return folder.isEmpty() ? clean : folder + QLatin1Char('/') + fi.fileName();
}

bool opensAsDatabase(const QString& path)
{
    try {
        // Opened read-only, since this is just a probe of a file that may turn out to be something
        // else. Any db::Error counts as "not a database", including one caused by missing access
        // rights.
        db::Engine::instance().defaultWorkspace().openDatabase(path, false, true)->close();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// Adds a row to the destination holding the source's current row, value by value in column order.
void copyRow(const db::Recordset& from, db::Recordset& to)
{
    // Values are matched by position, not by name. The select that feeds this must therefore list
    // its columns in the order of the destination table; swapping two columns in the SQL would put
    // values into the wrong fields without any complaint here.
    to.addNew();
    for (int i = 0; i < from.fieldCount(); ++i)
        to.setValue(i, from.value(i));
    to.update();
}

void copyRows(db::Recordset& from, db::Recordset& to)
{
    for (; !from.eof(); from.moveNext())
        copyRow(from, to);
}

// Turns Null into an empty text, for text columns that are to arrive in the file without Null.
db::Value textOrEmpty(const db::Value& v)
{
    return db::Value(v.isNull() ? QString() : v.toText());
}

} // namespace

bool namesOneOf(const QString& path, const QStringList& files)
{
    const QString target = resolved(path);
    // Empty entries name no file and are skipped. Both sides go through resolved(), so different
    // spellings of one file compare equal; letter case still counts.
    for (const QString& own : files)
        if (!own.isEmpty() && resolved(own) == target)
            return true;
    return false;
}

// An empty result means the export may go ahead. The companion is tested as strictly as the named
// file, since the user never typed its name and may not expect it to be overwritten.
QString exportTargetRefusal(const QString& path, const QStringList& ownFiles)
{
    const QString companion = companionPath(path);
    if (namesOneOf(path, ownFiles))
        return QStringLiteral("Файл ") + path +
               QStringLiteral(" — это база данных самой системы. Экспорт в него не выполнен; выберите другой файл.");
    if (namesOneOf(companion, ownFiles))
        return QStringLiteral("Рисунки теста были бы записаны в файл ") + companion +
               QStringLiteral(", а это база данных самой системы. Экспорт не выполнен; выберите другой файл.");
    // A file that does not exist yet passes; one that exists must open as a database, so that a
    // document picked by mistake is left alone.
    for (const QString& p : {path, companion}) {
        if (QFileInfo::exists(p) && !opensAsDatabase(p))
            return QStringLiteral("Файл ") + p +
                   QStringLiteral(" не является базой данных теста. Экспорт не выполнен, файл оставлен как был.");
    }
    return {};
}

ExportResult exportTest(const QString& mainPath, const QString& picturesPath, qint32 scenarioid, const QString& path)
{
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    auto maindb = ws.openDatabase(mainPath, false, true);
    auto picturesdb = ws.openDatabase(picturesPath, false, true);
    const QString id = QString::number(scenarioid);
    // Asked before either output file is opened, so a test deleted in the meantime leaves no trace
    // on disk.
    if (!core::catalogue::scenarioName(*maindb, scenarioid))
        refuse(db::err::noCurrentRecord,
               QStringLiteral("Теста с кодом %1 больше нет в основной базе данных; ничего не записано.").arg(id), src);

    const QString companion = companionPath(path);
    // Both must be noted before createOrOpen, after which the files exist in any case. The cleanup
    // below relies on them to tell a file made here from one the user already had.
    const bool newFile = !QFileInfo::exists(path);
    const bool newCompanion = !QFileInfo::exists(companion);
    // Declared outside the try block so that the handler can still close them.
    std::unique_ptr<db::Database> ext;
    std::unique_ptr<db::Database> pic;
    ExportResult result;
    try {
        // They hold the answer keys, and go on a stick or into a mail: for their owner alone. A file
        // the user chose to write over keeps the rights it has.
        ext = createOrOpen(path, db::Engine::FileAccess::OwnerOnly);
        pic = createOrOpen(companion, db::Engine::FileAccess::OwnerOnly);
        // The companion's pictures are named by the questions of the file: they commit first.
        db::Transaction tx{pic.get(), ext.get()};
        // The picture table goes into the companion and all the other external tables into the
        // named file. Replacing them first clears out what an earlier export left, so the rows
        // below go into fresh tables.
        replaceTable(*pic, externalTable(QStringLiteral("voprpici")));
        for (const ExternalTable& t : externalTables())
            if (QLatin1String(t.name) != QLatin1String("voprpici"))
                replaceTable(*ext, t);

        auto snapshot = [&maindb](const QString& sql) {
            return maindb->openRecordset(sql, db::RecordsetType::Snapshot);
        };
        // Selects all columns, so field positions in the returned set follow the table's own
        // definition, which copyRow depends on.
        auto into = [](db::Database& d, const char* table) {
            return d.openRecordset(QStringLiteral("select * from ") + QLatin1String(table), db::RecordsetType::Dynaset,
                                   db::option::seeChanges);
        };

        {
            auto from =
                snapshot(QStringLiteral("select disciplini.disciplinaid, disciplini.disciplina ") +
                         QStringLiteral("from disciplini , scenarii  where "
                                        "disciplini.disciplinaid=scenarii.disciplinaid and scenarii.scenarioid=") +
                         id);
            // A file without the test's discipline could never be imported again.
            if (from->eof())
                refuse(db::err::noCurrentRecord,
                       QStringLiteral("Дисциплины теста с кодом %1 нет в основной базе данных; ничего не записано.")
                           .arg(id),
                       src);
            auto to = into(*ext, "disciplini");
            copyRows(*from, *to);
        }
        {
            auto from = snapshot(
                QStringLiteral("select scenarioid,scenario,scencomment, porvoprosov,timescen ") +
                QStringLiteral(",criteria3, criteria4, criteria5, criteriazachet, datesozd,naprav, indik, tipcon, "
                               "numvop, numproc, tipnum ") +
                QStringLiteral(", limscen, limvopr, msgcaption, msgzagolovok1, "
                               "msgzagolovok2,msgzagolovok3,msgzagolovok4,msgzagolovok5 ") +
                QStringLiteral(",msgraiting1, msgraiting2, msgraiting3,msgraiting4, msgraiting5 ") +
                QStringLiteral(", disciplinaid, scenauthor, prevent2 ") +
                QStringLiteral("from scenarii  where scenarii.scenarioid=") + id);
            if (from->eof())
                refuse(db::err::noCurrentRecord,
                       QStringLiteral("Теста с кодом %1 больше нет в основной базе данных.").arg(id), src);
            auto to = into(*ext, "scenarii");
            // Filled by column name rather than with copyRow, because some values are changed on
            // the way.
            to->addNew();
            auto copy = [&](const char* c) { to->setValue(QLatin1String(c), from->value(QLatin1String(c))); };
            auto copyText = [&](const char* c) {
                to->setValue(QLatin1String(c), textOrEmpty(from->value(QLatin1String(c))));
            };
            copy("scenario");
            // A blank is appended to whatever the comment holds: "abc" is stored as "abc " and an
            // empty text as a single blank, so the stored text is not empty.
            to->setValue(QStringLiteral("scencomment"),
                         db::Value(from->value(QStringLiteral("scencomment")).toText() + QLatin1Char(' ')));
            for (const char* c :
                 {"porvoprosov", "timescen", "criteria3", "criteria4", "criteria5", "criteriazachet", "datesozd",
                  "naprav", "indik", "tipcon", "numvop", "numproc", "tipnum", "limscen", "limvopr"})
                copy(c);
            for (const char* c :
                 {"msgcaption", "msgzagolovok1", "msgzagolovok2", "msgzagolovok3", "msgzagolovok4", "msgzagolovok5",
                  "msgraiting1", "msgraiting2", "msgraiting3", "msgraiting4", "msgraiting5"})
                copyText(c);
            copy("disciplinaid");
            copyText("scenauthor");
            copy("prevent2");
            to->update();
            // Read while the source row is still current; the caller shows this name in its
            // success message.
            result.scenario = from->value(QStringLiteral("scenario")).toText();
        }
        {
            auto from = snapshot(QStringLiteral("select voprosid, vopros, tipotvet, heightvopr, timevopr, numvopr, "
                                                "pometka, scenarioid, tipvopros, linkvopros ") +
                                 QStringLiteral("from voprosi  where voprosi.scenarioid=") + id);
            auto to = into(*ext, "voprosi");
            auto pictures = into(*pic, "voprpici");
            for (; !from->eof(); from->moveNext()) {
                copyRow(*from, *to);
                // Type 2 marks a question with a picture. Other questions are finished once their
                // row is copied.
                if (from->value(QStringLiteral("tipvopros")).toLong() != 2)
                    continue;
                // Set before the picture is looked up, so it is true even when no picture is
                // stored and the companion gets no row for the question.
                result.metPictureQuestion = true;
                const db::Value voprosid(from->value(QStringLiteral("voprosid")).toLong());
                // One query for each picture question, because pictures sit in a separate database
                // and cannot be joined with voprosi.
                auto picture = picturesdb->openRecordset(
                    QStringLiteral("select voprpici.voprpic from voprpici where voprpici.voprosid=") +
                        QString::number(voprosid.toLong()),
                    db::RecordsetType::Snapshot);
                // A picture question whose picture was never stored travels without one.
                if (picture->eof())
                    continue;
                pictures->addNew();
                pictures->setValue(QStringLiteral("voprosid"), voprosid);
                pictures->setValue(QStringLiteral("voprpic"), picture->value(0));
                pictures->update();
            }
        }
        // Each statement ends in "scenarioid=" and the id is appended: for test 7 it ends in
        // "voprosi.scenarioid=7". The id is a number, so it needs no quoting. The join with
        // voprosi limits the rows to answers of this test's questions, and the column order has to
        // match the destination table for copyRows.
        const char* const lists[][2] = {
            {"alotveti", "select alotveti.alotvetid, alotveti.alotvet, alotveti.voprosid, alotveti.alnum from alotveti "
                         ", voprosi  where voprosi.voprosid=alotveti.voprosid and voprosi.scenarioid="},
            {"sootveti", "select sootveti.sootvetid, sootveti.sootvet, sootveti.voprosid, sootveti.sonum from sootveti "
                         ", voprosi  where voprosi.voprosid=sootveti.voprosid and voprosi.scenarioid="},
            {"vopr_alotveti",
             "select vopr_alotveti.vopr_alotvetid, "
             "vopr_alotveti.voprosid,vopr_alotveti.alotvetid,vopr_alotveti.sootvetid,vopr_alotveti.blok,vopr_alotveti."
             "pravilnost,vopr_alotveti.pornomer from vopr_alotveti , voprosi  where "
             "voprosi.voprosid=vopr_alotveti.voprosid and voprosi.scenarioid="},
        };
        for (const auto& [table, sql] : lists) {
            auto from = snapshot(QString::fromUtf8(sql) + id);
            auto to = into(*ext, table);
            copyRows(*from, *to);
        }
        // The recordsets opened above are closed by the ends of their blocks, so none is still in
        // use at the commit. A failure after this line still reaches the handler, but by then the
        // rows in a file that existed before are committed and stay.
        tx.commit();
        // The user carries these files elsewhere: nothing may be left beside them.
        ext->useSingleFile();
        pic->useSingleFile();
    } catch (...) {
        // What the transaction wrote is taken back by now; a file this export made goes too.
        if (ext)
            ext->close();
        // Leaving the try block destroyed the transaction before this handler began, so the
        // connections are closed only after the rollback. They must be closed before their files
        // are removed.
        if (pic)
            pic->close();
        // A file that existed before the export is kept, with its former tables if the commit was
        // not reached.
        if (newFile)
            db::Engine::removeDatabaseFile(path);
        if (newCompanion)
            db::Engine::removeDatabaseFile(companion);
        // Passed on unchanged, so the caller can show the original error.
        throw;
    }
    maindb->close();
    ext->close();
    pic->close();
    picturesdb->close();
    return result;
}

} // namespace interchange
