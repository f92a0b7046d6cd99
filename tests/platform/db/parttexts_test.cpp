// The statement texts of the interchange commands, run in their order on the demonstration bank:
// the export builds an external test database and its picture companion through table
// definitions and fills them through the texts it uses, the import reads them back into the main
// database as a new test; and the text reader's insert-then-find sequence with awkward texts.

#include "support/dbfixture.h"

#include "platform/db/engine.h"

#include <gtest/gtest.h>

#include <QStringList>

// Readable failure messages; internal linkage so that other test files may have their own.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

using db::FieldType;
using db::RecordsetType;
using dbtest::errorOf;

// The locale argument for every external database created here: Russian, with code page 1251.
const QString collation = QStringLiteral(";LANGID=0x0419;CP=1251;COUNTRY=0");

// One column of an external table, as replaceTable hands it to createField.
struct Column {
    const char* name;
    FieldType type;
    // Unless set, the field refuses zero-length text. The test's name relies on this, and
    // TheExternalTestRowRefusesAZeroLengthName checks it.
    bool zeroLength = false;
};

// A table to create in an external file. The order of the vector becomes the order of the fields,
// and so the order of the columns in "select *".
struct ExtTable {
    const char* name;
    std::vector<Column> columns;
};

// The seven test tables of the external files, columns in the order that the copy by position
// relies on; the companion's table first.
const std::vector<ExtTable>& extTables()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Callers use fixed indexes: 0 is the companion's table, 1 is disciplini, 2 is
    // scenarii, and everything from 1 on goes into the test file. Moving an entry means changing
    // those callers.
    static const std::vector<ExtTable> tables = {
        {"voprpici", {{"voprosid", FieldType::Long}, {"voprpic", FieldType::LongBinary}}},
        {"disciplini", {{"disciplinaid", FieldType::Long}, {"disciplina", FieldType::Text, true}}},
        {"scenarii",
         {{"scenarioid", FieldType::Long},
          {"scenario", FieldType::Text},
          {"scencomment", FieldType::Memo},
          {"porvoprosov", FieldType::Long},
          {"timescen", FieldType::Date},
          {"criteria3", FieldType::Long},
          {"criteria4", FieldType::Long},
          {"criteria5", FieldType::Long},
          {"criteriazachet", FieldType::Long},
          {"datesozd", FieldType::Date},
          {"naprav", FieldType::Boolean},
          {"indik", FieldType::Boolean},
          {"tipcon", FieldType::Long},
          {"numvop", FieldType::Long},
          {"numproc", FieldType::Long},
          {"tipnum", FieldType::Long},
          {"limscen", FieldType::Boolean},
          {"limvopr", FieldType::Boolean},
          {"msgcaption", FieldType::Memo, true},
          {"msgzagolovok1", FieldType::Text, true},
          {"msgzagolovok2", FieldType::Text, true},
          {"msgzagolovok3", FieldType::Text, true},
          {"msgzagolovok4", FieldType::Text, true},
          {"msgzagolovok5", FieldType::Text, true},
          {"msgraiting1", FieldType::Memo, true},
          {"msgraiting2", FieldType::Memo, true},
          {"msgraiting3", FieldType::Memo, true},
          {"msgraiting4", FieldType::Memo, true},
          {"msgraiting5", FieldType::Memo, true},
          {"disciplinaid", FieldType::Long},
          {"scenauthor", FieldType::Text, true},
          {"prevent2", FieldType::Boolean}}},
        {"voprosi",
         {{"voprosid", FieldType::Long},
          {"vopros", FieldType::Memo, true},
          {"tipotvet", FieldType::Long},
          {"heightvopr", FieldType::Long},
          {"timevopr", FieldType::Date},
          {"numvopr", FieldType::Long},
          {"pometka", FieldType::Boolean},
          {"scenarioid", FieldType::Long},
          {"tipvopros", FieldType::Long},
          {"linkvopros", FieldType::Text, true}}},
        {"alotveti",
         {{"alotvetid", FieldType::Long},
          {"alotvet", FieldType::Text, true},
          {"voprosid", FieldType::Long},
          {"alnum", FieldType::Long}}},
        {"sootveti",
         {{"sootvetid", FieldType::Long},
          {"sootvet", FieldType::Text, true},
          {"voprosid", FieldType::Long},
          {"sonum", FieldType::Long}}},
        {"vopr_alotveti",
         {{"vopr_alotvetid", FieldType::Long},
          {"voprosid", FieldType::Long},
          {"alotvetid", FieldType::Long},
          {"sootvetid", FieldType::Long},
          {"blok", FieldType::Long},
          {"pravilnost", FieldType::Boolean},
          {"pornomer", FieldType::Long}}},
    };
    return tables;
}

// Deletes the table of exactly that name, if any, and creates it anew.
void replaceTable(db::Database& d, const ExtTable& t)
{
    const QString name = QString::fromLatin1(t.name);
    // The comparison is case-sensitive: a table named "Disciplini" is not deleted for
    // "disciplini", and appending the new definition then fails. The loop stops right after the
    // deletion, so it never walks on over a list that has just changed.
    for (const QString& existing : d.tableDefs()) {
        if (existing == name) {
            d.deleteTableDef(existing);
            break;
        }
    }
    // The fields are gathered in the definition first, and appendTableDef then creates the table
    // from it as a whole.
    db::TableDef def = d.createTableDef(name);
    for (const Column& c : t.columns) {
        // Text fields get a length of 255, the other types pass 0. The reference points at the
        // field inside the definition, so the flag has to be set before the definition is
        // appended.
        db::FieldDef& f = def.createField(QString::fromLatin1(c.name), c.type, c.type == FieldType::Text ? 255 : 0);
        if (c.zeroLength)
            f.allowZeroLength = true;
    }
    d.appendTableDef(def);
}

// Returns the external database open in either case, new or existing. It tries to create first and
// takes databaseExists as the sign to open instead; any other error goes on to the caller. An
// existing file keeps its tables, so the caller has to replace them.
std::unique_ptr<db::Database> createOrOpen(const QString& path)
{
    try {
        return db::Engine::instance().createDatabase(path, collation);
    } catch (const db::Error& e) {
        if (e.number() != db::err::databaseExists)
            throw;
    }
    return db::Engine::instance().defaultWorkspace().openDatabase(path);
}

// Turns a value into text for comparison. Null becomes "~", which keeps it apart from zero-length
// text, and binary data becomes lower-case hex, so the bytes 89 50 4e read "89504e".
QString text(const db::Value& v)
{
    if (v.isNull())
        return QStringLiteral("~");
    if (v.type() == db::DataType::Binary)
        return QString::fromLatin1(v.toBinary().toHex());
    return v.toText();
}

// Every row of a query as "a|b|...", all fields.
QStringList rowsOf(db::Database& d, const QString& sql)
{
    // A row holding True, null and "x" becomes "True|~|x". The cells are not escaped, so a "|"
    // inside a text looks like a separator. A query without rows gives an empty list, while a
    // count always gives one entry, such as "0".
    QStringList out;
    auto rs = d.openRecordset(sql, RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i)
            cells << text(rs->value(i));
        out << cells.join(u'|');
    }
    return out;
}

// Adds one row per source row, copying the fields by position.
int copyByPosition(db::Recordset& source, db::Recordset& destination)
{
    // Starts at the source's current row and goes on to its end. Field names are not looked at:
    // field i of the source goes into field i of the destination, so the select list must follow
    // the destination's column order and must not have more columns. Returns the number of rows
    // added.
    int n = 0;
    for (; !source.eof(); source.moveNext(), ++n) {
        destination.addNew();
        for (int i = 0; i < source.fieldCount(); ++i)
            destination.setValue(i, source.value(i));
        destination.update();
    }
    return n;
}

// Replaces null by a text of length zero and passes other values on as text. The QString is built
// from a literal because a default QString is null in Qt's own sense, not merely empty.
db::Value textOrEmpty(const db::Value& v)
{
    return v.isNull() ? db::Value(QString(QLatin1String(""))) : db::Value(v.toText());
}

// The fixture for the interchange tests. exportTest writes one test into the two external files,
// importTest reads the test file back as a new test, and contentOf describes a test without its
// ids, so that the original and the copy can be compared although their numbers differ.
class Interchange : public dbtest::SystemFilesTest
{
  protected:
    // Both external files go into the fixture's own folder, next to the system files.
    QString extPath() const { return path(QStringLiteral("algebra.mdb")); }
    QString companionPath() const { return path(QStringLiteral("algebra_pic.mdb")); }

    // The export of test `t`, statement for statement; returns the picture questions copied.
    int exportTest(qint32 t)
    {
        // The id is joined to the statements as text; being a number, it needs no quoting.
        const QString id = QString::number(t);
        auto maindb = openMain();
        auto picturesdb = openPictures();
        auto ext = createOrOpen(extPath());
        auto pic = createOrOpen(companionPath());
        // The companion file holds only the picture table, and the other file gets all the rest.
        // Replacing the tables on every run keeps rows of an earlier export from staying beside
        // the new ones.
        replaceTable(*pic, extTables()[0]);
        for (size_t i = 1; i < extTables().size(); ++i)
            replaceTable(*ext, extTables()[i]);

        // The join goes from the test to its discipline, so one row is expected. Its two columns
        // stand in the order of the external table, as copyByPosition needs.
        auto src = maindb->openRecordset(
            QStringLiteral("select disciplini.disciplinaid, disciplini.disciplina ") +
                "from disciplini , scenarii  where disciplini.disciplinaid=scenarii.disciplinaid and "
                "scenarii.scenarioid=" +
                id,
            RecordsetType::Snapshot);
        // "select *" returns the columns in the order replaceTable created them, which ties this
        // copy to the lists in extTables.
        auto dst = ext->openRecordset(QStringLiteral("select * from disciplini"), RecordsetType::Dynaset,
                                      db::option::seeChanges);
        EXPECT_EQ(copyByPosition(*src, *dst), 1);

        // Unlike the other tables, the test row is copied field by field under its names, because
        // some values change on the way.
        auto test = maindb->openRecordset(
            QStringLiteral("select scenarioid,scenario,scencomment, porvoprosov,timescen ") +
                ",criteria3, criteria4, criteria5, criteriazachet, datesozd,naprav, indik, tipcon, numvop, numproc, "
                "tipnum " +
                ", limscen, limvopr, msgcaption, msgzagolovok1, msgzagolovok2,msgzagolovok3,msgzagolovok4,"
                "msgzagolovok5 " +
                ",msgraiting1, msgraiting2, msgraiting3,msgraiting4, msgraiting5 " +
                ", disciplinaid, scenauthor, "
                "prevent2 " +
                "from scenarii  where scenarii.scenarioid=" + id,
            RecordsetType::Snapshot);
        auto scen = ext->openRecordset(QStringLiteral("select * from scenarii"), RecordsetType::Dynaset,
                                       db::option::seeChanges);
        // No value is set for scenarioid, so the exported row keeps a null id. The file holds a
        // single test, and the import gives it a new id anyway.
        scen->addNew();
        scen->setValue(QStringLiteral("scenario"), test->value(QStringLiteral("scenario")));
        // scencomment does not allow zero-length text; with the blank added, even an empty comment
        // is one character long. The import does not take the blank off again.
        scen->setValue(QStringLiteral("scencomment"),
                       db::Value(test->value(QStringLiteral("scencomment")).toText() + u' '));
        // These go over as they are, a null staying null.
        for (const char* c :
             {"porvoprosov", "timescen", "criteria3", "criteria4", "criteria5", "criteriazachet", "datesozd", "naprav",
              "indik", "tipcon", "numvop", "numproc", "tipnum", "limscen", "limvopr"})
            scen->setValue(QString::fromLatin1(c), test->value(QString::fromLatin1(c)));
        // These columns allow zero-length text, so a null in the main database can be stored as an
        // empty text here.
        for (const char* c :
             {"msgcaption", "msgzagolovok1", "msgzagolovok2", "msgzagolovok3", "msgzagolovok4", "msgzagolovok5",
              "msgraiting1", "msgraiting2", "msgraiting3", "msgraiting4", "msgraiting5"})
            scen->setValue(QString::fromLatin1(c), textOrEmpty(test->value(QString::fromLatin1(c))));
        scen->setValue(QStringLiteral("disciplinaid"), test->value(QStringLiteral("disciplinaid")));
        scen->setValue(QStringLiteral("scenauthor"), textOrEmpty(test->value(QStringLiteral("scenauthor"))));
        scen->setValue(QStringLiteral("prevent2"), test->value(QStringLiteral("prevent2")));
        // The new row is stored only now; until then the values are held in the recordset's edit
        // buffer.
        scen->update();

        int pictures = 0;
        // The select list repeats the column order of voprosi in extTables, since the loop below
        // copies by index, from voprosid at 0 to linkvopros at 9. The old question ids are kept,
        // so that answers, items and key rows still refer to the right question within the file.
        auto q =
            maindb->openRecordset(QStringLiteral("select voprosid, vopros, tipotvet, heightvopr, timevopr, numvopr, "
                                                 "pometka, scenarioid, tipvopros, linkvopros ") +
                                      "from voprosi  where voprosi.scenarioid=" + id,
                                  RecordsetType::Snapshot);
        auto qdst =
            ext->openRecordset(QStringLiteral("select * from voprosi"), RecordsetType::Dynaset, db::option::seeChanges);
        auto pdst = pic->openRecordset(QStringLiteral("select * from voprpici"), RecordsetType::Dynaset,
                                       db::option::seeChanges);
        // Written out instead of using copyByPosition because each question is also checked for a
        // picture while it is the current row.
        for (; !q->eof(); q->moveNext()) {
            qdst->addNew();
            for (int i = 0; i < q->fieldCount(); ++i)
                qdst->setValue(i, q->value(i));
            qdst->update();
            // A tipvopros of 2 marks a question whose picture is kept in the pictures database.
            // Only these add a row to the companion file, and their number is what the function
            // returns.
            if (q->value(QStringLiteral("tipvopros")).toLong() == 2) {
                const QString qid = QString::number(q->value(QStringLiteral("voprosid")).toLong());
                // The picture is in a different database from the question, so no join can reach
                // it; it is looked up by the question's id.
                auto picture = picturesdb->openRecordset(
                    QStringLiteral("select voprpici.voprpic from voprpici where voprpici.voprosid=") + qid,
                    RecordsetType::Snapshot);
                pdst->addNew();
                // The companion's row carries the same question id as the row in the test file,
                // which is the only link between the two files.
                pdst->setValue(QStringLiteral("voprosid"), q->value(QStringLiteral("voprosid")));
                pdst->setValue(QStringLiteral("voprpic"), picture->value(QStringLiteral("voprpic")));
                pdst->update();
                ++pictures;
            }
        }
        // These three tables have no scenarioid of their own and reach the test through voprosi.
        // Each text stops right after "scenarioid=", so the id can be appended to it, and lists
        // its columns in the order of the external table for the copy by position.
        for (const auto& [source, table] :
             {std::pair{QStringLiteral("select alotveti.alotvetid, alotveti.alotvet, alotveti.voprosid, "
                                       "alotveti.alnum from alotveti ") +
                            ", voprosi  where voprosi.voprosid=alotveti.voprosid and voprosi.scenarioid=",
                        QStringLiteral("alotveti")},
              std::pair{QStringLiteral("select sootveti.sootvetid, sootveti.sootvet, sootveti.voprosid, "
                                       "sootveti.sonum from sootveti ") +
                            ", voprosi  where voprosi.voprosid=sootveti.voprosid and voprosi.scenarioid=",
                        QStringLiteral("sootveti")},
              std::pair{QStringLiteral("select vopr_alotveti.vopr_alotvetid, vopr_alotveti.voprosid,"
                                       "vopr_alotveti.alotvetid,vopr_alotveti.sootvetid,vopr_alotveti.blok,"
                                       "vopr_alotveti.pravilnost,vopr_alotveti.pornomer from vopr_alotveti ") +
                            ", voprosi  where voprosi.voprosid=vopr_alotveti.voprosid and voprosi.scenarioid=",
                        QStringLiteral("vopr_alotveti")}}) {
            auto s = maindb->openRecordset(source + id, RecordsetType::Snapshot);
            auto d = ext->openRecordset(QStringLiteral("select * from ") + table, RecordsetType::Dynaset,
                                        db::option::seeChanges);
            copyByPosition(*s, *d);
        }
        // Closing the databases ends this run's use of the files before the next export replaces
        // the tables in them or the import opens them.
        maindb->close();
        ext->close();
        pic->close();
        picturesdb->close();
        return pictures;
    }

    // The import, statement for statement; returns the new test's id.
    qint32 importTest()
    {
        // Only the main database and the external test file are opened; the companion file with
        // the pictures is not read here.
        auto maindb = openMain();
        auto ext = db::Engine::instance().defaultWorkspace().openDatabase(extPath());
        auto first = maindb->openRecordset(
            QStringLiteral("select first(sootveti.sootvetid) as firstsoot from sootveti"), RecordsetType::Snapshot);
        const db::Value firstsoot = first->value(QStringLiteral("firstsoot"));
        first->close();

        auto d =
            ext->openRecordset(QStringLiteral("select disciplini.disciplina from disciplini"), RecordsetType::Snapshot);
        // Not const, because the replace below doubles the apostrophes in the string itself.
        QString name = d->value(QStringLiteral("disciplina")).toText();
        // The discipline is looked up by its name, not by the id in the file, which need not mean
        // the same discipline in another main database. Each apostrophe is doubled for the quoted
        // literal, so "a'b" is sent as 'a''b'.
        auto found = maindb->openRecordset(
            QStringLiteral("select disciplini.disciplinaid, disciplini.disciplina from disciplini where "
                           "disciplini.disciplina='") +
                name.replace(u'\'', QStringLiteral("''")) + u'\'',
            RecordsetType::Dynaset, db::option::seeChanges);
        EXPECT_FALSE(found->eof()) << "the discipline of the exported test is found again";
        const db::Value disciplinaid = found->value(QStringLiteral("disciplinaid"));

        auto es = ext->openRecordset(QStringLiteral("select scenarii.* from scenarii"), RecordsetType::Snapshot);
        auto ms = maindb->openRecordset(QStringLiteral("select scenarii.* from scenarii"), RecordsetType::Dynaset,
                                        db::option::seeChanges);
        ms->addNew();
        // Copies by name, so the column order of the two tables may differ here. The two ids are
        // left out: scenarioid is given by the main database, and disciplinaid must be the one
        // found above.
        for (int i = 0; i < es->fieldCount(); ++i) {
            const QString f = es->fieldName(i);
            if (f != QLatin1String("scenarioid") && f != QLatin1String("disciplinaid"))
                ms->setValue(f, es->value(i));
        }
        ms->setValue(QStringLiteral("disciplinaid"), disciplinaid);
        // Read between addNew and update, while the recordset still stands on the new row. The id
        // is already assigned then, and the questions below need it.
        const qint32 scenarioid = ms->value(QStringLiteral("scenarioid")).toLong();
        ms->update();

        const QString sid = QString::number(scenarioid);
        // Filtered by the new test's id, so it starts without rows and is used only to add the
        // questions.
        auto mq = maindb->openRecordset(QStringLiteral("select voprosi.* from voprosi where voprosi.scenarioid=") + sid,
                                        RecordsetType::Dynaset, db::option::seeChanges);
        // Needs no filter, because the external file holds a single test.
        auto eq = ext->openRecordset(QStringLiteral("select voprosi.* from voprosi"), RecordsetType::Snapshot);
        auto ma = maindb->openRecordset(QStringLiteral("select * from alotveti"), RecordsetType::Dynaset,
                                        db::option::seeChanges);
        auto mso = maindb->openRecordset(QStringLiteral("select * from sootveti "), RecordsetType::Dynaset,
                                         db::option::seeChanges);
        auto mk = maindb->openRecordset(QStringLiteral("select vopr_alotveti.* from vopr_alotveti"),
                                        RecordsetType::Dynaset, db::option::seeChanges);
        EXPECT_FALSE(eq->eof());
        // For each question the order matters: the question first, then its answers and items, and
        // the key rows last, since they refer to all three.
        for (; !eq->eof(); eq->moveNext()) {
            // The id inside the external file, used only to find the rows that belong to this
            // question. Rows added to the main database use newid instead.
            const QString old = QString::number(eq->value(QStringLiteral("voprosid")).toLong());
            mq->addNew();
            // Leaves out voprosid, which the main database assigns, and scenarioid, which has to
            // name the new test.
            for (const char* c :
                 {"vopros", "tipotvet", "heightvopr", "timevopr", "numvopr", "pometka", "tipvopros", "linkvopros"})
                mq->setValue(QString::fromLatin1(c), eq->value(QString::fromLatin1(c)));
            mq->setValue(QStringLiteral("scenarioid"), scenarioid);
            // Taken before update, as with the test's id, because the answers, items and key rows
            // all need it.
            const db::Value newid = mq->value(QStringLiteral("voprosid"));
            mq->update();

            // Pairs of external id and new id, filled while the rows are added. They start empty
            // for every question, so a key row can only be matched with the answers and items of
            // its own question.
            std::vector<std::pair<qint32, qint32>> alotvetmap, sootvetmap;
            // Sorted by the old id, so the answers are added in the order in which they were
            // numbered.
            auto ea = ext->openRecordset(QStringLiteral("select alotveti.* from alotveti where alotveti.voprosid=") +
                                             old + " order by alotveti.alotvetid",
                                         RecordsetType::Snapshot);
            EXPECT_FALSE(ea->eof());
            for (; !ea->eof(); ea->moveNext()) {
                ma->addNew();
                ma->setValue(QStringLiteral("voprosid"), newid);
                ma->setValue(QStringLiteral("alotvet"), ea->value(QStringLiteral("alotvet")));
                ma->setValue(QStringLiteral("alnum"), ea->value(QStringLiteral("alnum")));
                // The new id is read before update, while the added row is still the one being
                // edited; this pair is what lets the key rows be translated later.
                alotvetmap.emplace_back(ea->value(QStringLiteral("alotvetid")).toLong(),
                                        ma->value(QStringLiteral("alotvetid")).toLong());
                ma->update();
            }
            auto eso = ext->openRecordset(QStringLiteral("select sootveti.* from sootveti where sootveti.voprosid=") +
                                              old + " order by sootveti.sootvetid",
                                          RecordsetType::Snapshot);
            // A question may have no items at all, so an empty result is accepted here, unlike for
            // answers and key rows. The map then stays empty and every key row of the question
            // falls back to firstsoot.
            for (; !eso->eof(); eso->moveNext()) {
                mso->addNew();
                mso->setValue(QStringLiteral("voprosid"), newid);
                mso->setValue(QStringLiteral("sootvet"), eso->value(QStringLiteral("sootvet")));
                mso->setValue(QStringLiteral("sonum"), eso->value(QStringLiteral("sonum")));
                sootvetmap.emplace_back(eso->value(QStringLiteral("sootvetid")).toLong(),
                                        mso->value(QStringLiteral("sootvetid")).toLong());
                mso->update();
            }
            // Read after both maps are complete, because each key row names an answer and an item
            // by their old ids.
            auto ek = ext->openRecordset(
                QStringLiteral("select vopr_alotveti.* from vopr_alotveti where vopr_alotveti.voprosid=") + old,
                RecordsetType::Snapshot);
            EXPECT_FALSE(ek->eof());
            for (; !ek->eof(); ek->moveNext()) {
                mk->addNew();
                mk->setValue(QStringLiteral("voprosid"), newid);
                for (const char* c : {"blok", "pravilnost", "pornomer"})
                    mk->setValue(QString::fromLatin1(c), ek->value(QString::fromLatin1(c)));
                // Returns the new id for an old one, or null when it has no pair. With the pairs
                // (7, 31) and (8, 32), 8 gives 32 and 9 gives null. The parameter named old hides
                // the question's id text of the same name.
                const auto lookup = [](const auto& map, qint32 old) -> db::Value {
                    for (const auto& [from, to] : map)
                        if (from == old)
                            return db::Value(to);
                    return db::Value();
                };
                // An answer id without a pair is stored as null, the case that
                // AKeyRowWithoutItsAnswerIsStoredWithAnEmptyAnswerId checks on its own.
                mk->setValue(QStringLiteral("alotvetid"),
                             lookup(alotvetmap, ek->value(QStringLiteral("alotvetid")).toLong()));
                const db::Value s = lookup(sootvetmap, ek->value(QStringLiteral("sootvetid")).toLong());
                // An unmatched item gets the first item's id instead of null, so this field can
                // differ from the original row. contentOf therefore follows the item only for
                // right pairs.
                mk->setValue(QStringLiteral("sootvetid"), s.isNull() ? firstsoot : s);
                mk->update();
            }
        }
        maindb->close();
        ext->close();
        return scenarioid;
    }

    // What the test holds, ids left out: a line per question with its answers, items and key.
    QStringList contentOf(db::Database& maindb, qint32 t)
    {
        // The first entry describes the test and each later one a question. Everything is sorted
        // by numbers that the import carries over, so two copies of a test give equal lists.
        QStringList out;
        const QString id = QString::number(t);
        out << rowsOf(maindb, QStringLiteral("select scenario, scencomment, timescen, datesozd, naprav, limscen, "
                                             "criteria3, msgcaption, scenauthor, prevent2 from scenarii where "
                                             "scenarii.scenarioid=") +
                                  id);
        // The question id is selected only to find the rows below it and to order questions that
        // share a number.
        auto q = maindb.openRecordset(QStringLiteral("select voprosi.voprosid, voprosi.numvopr, voprosi.tipotvet, "
                                                     "voprosi.vopros, voprosi.pometka, voprosi.timevopr from voprosi "
                                                     "where voprosi.scenarioid=") +
                                          id + " order by voprosi.numvopr, voprosi.voprosid",
                                      RecordsetType::Snapshot);
        for (; !q->eof(); q->moveNext()) {
            // Column 0 is the id. It is used in the queries, and the loop below starts at 1 to
            // keep it out of the result.
            const QString v = QString::number(q->value(0).toLong());
            QStringList line;
            for (int i = 1; i < q->fieldCount(); ++i)
                line << text(q->value(i));
            // Adds one element per answer to the line, not one joined text.
            line << rowsOf(maindb, QStringLiteral("select alotveti.alnum, alotveti.alotvet from alotveti where "
                                                  "alotveti.voprosid=") +
                                       v + " order by alotveti.alnum");
            line << rowsOf(maindb, QStringLiteral("select sootveti.sonum, sootveti.sootvet from sootveti where "
                                                  "sootveti.voprosid=") +
                                       v + " order by sootveti.sonum");
            // Joined with alotveti so that the answer shows as its number within the question, not
            // as its id. A key row with a null answer id does not meet the join and is left out.
            line << rowsOf(maindb, QStringLiteral("select alotveti.alnum, vopr_alotveti.pravilnost, "
                                                  "vopr_alotveti.blok, vopr_alotveti.pornomer from vopr_alotveti, "
                                                  "alotveti where alotveti.alotvetid=vopr_alotveti.alotvetid and "
                                                  "vopr_alotveti.voprosid=") +
                                       v +
                                       " order by alotveti.alnum, vopr_alotveti.pravilnost, vopr_alotveti.pornomer");
            // The right-hand item of each right pair, found through the ids the import mapped.
            line << rowsOf(maindb, QStringLiteral("select alotveti.alnum, sootveti.sonum from vopr_alotveti, alotveti, "
                                                  "sootveti where alotveti.alotvetid=vopr_alotveti.alotvetid and "
                                                  "sootveti.sootvetid=vopr_alotveti.sootvetid and "
                                                  "vopr_alotveti.voprosid=") +
                                       v + " and vopr_alotveti.pravilnost=True order by alotveti.alnum");
            out << line.join(u';');
        }
        return out;
    }
};

// Runs the whole way there and back: prepares a picture question, exports twice, looks into both
// external files, then imports and compares the copy with the original.
TEST_F(Interchange, ExportThenImportThroughTheirTextsCarriesTheTestWhole)
{
    // Declared outside the block, so that the recordsets and databases used for the preparation
    // are released before the export opens the files itself.
    qint32 t = 0;
    {
        auto maindb = openMain();
        t = scalar(*maindb, QStringLiteral("select min(scenarioid) as s from scenarii")).toLong();
        ASSERT_GT(t, 0);
        // One picture question, so that the companion gets a row.
        const qint32 q = scalar(*maindb, QStringLiteral("select min(voprosi.voprosid) as q from voprosi where "
                                                        "voprosi.scenarioid=%1")
                                             .arg(t))
                             .toLong();
        // Marks the question as one with a picture, which is what exportTest looks for.
        maindb->execute(QStringLiteral("update voprosi set tipvopros=2 where voprosi.voprosid=%1").arg(q),
                        db::option::seeChanges);
        auto picturesdb = openPictures();
        // Removes a picture the question may already have, so that exactly one row is left for it
        // after the insert.
        picturesdb->execute(QStringLiteral("delete  from voprpici where voprpici.voprosid=%1").arg(q));
        auto p = picturesdb->openRecordset(
            QStringLiteral("select voprosid, voprpic from voprpici where voprpici.voprosid=%1").arg(q),
            RecordsetType::Dynaset, db::option::seeChanges);
        p->addNew();
        p->setValue(QStringLiteral("voprosid"), q);
        // The length is given because the data has a zero byte in the middle; without it the array
        // would end after four bytes. The seven bytes come back further down as "89504e47000d0a".
        p->setValue(QStringLiteral("voprpic"), QByteArray("\x89PNG\x00\r\n", 7));
        p->update();
    }
    // Twice: the second run finds both files and replaces their tables.
    EXPECT_EQ(exportTest(t), 1);
    // The result must again be 1: the count is of this run's pictures, not of all the rows in the
    // file.
    EXPECT_EQ(exportTest(t), 1);

    {
        auto ext = db::Engine::instance().defaultWorkspace().openDatabase(extPath());
        // The names are in the order of extTables from index 1 on; voprpici is missing because it
        // belongs to the companion file.
        EXPECT_EQ(ext->tableDefs(),
                  QStringList({"disciplini", "scenarii", "voprosi", "alotveti", "sootveti", "vopr_alotveti"}));
        // One row after two exports shows that the table was replaced and not added to.
        EXPECT_EQ(rowsOf(*ext, QStringLiteral("select count(*) from scenarii")), QStringList({"1"}));
        // The test row has no id; empty captions and authors arrive as zero-length text, never empty.
        EXPECT_EQ(rowsOf(*ext, QStringLiteral("select scenarioid from scenarii")), QStringList({"~"}));
        EXPECT_EQ(rowsOf(*ext, QStringLiteral("select count(*) from scenarii where msgcaption is null or "
                                              "msgzagolovok1 is null or msgzagolovok5 is null or msgraiting5 is null "
                                              "or scenauthor is null")),
                  QStringList({"0"}));
        EXPECT_TRUE(rowsOf(*ext, QStringLiteral("select scencomment from scenarii")).front().endsWith(u' '));
        auto pic = db::Engine::instance().defaultWorkspace().openDatabase(companionPath());
        // A single entry shows both that the zero byte survived and that the second export left no
        // second row.
        EXPECT_EQ(rowsOf(*pic, QStringLiteral("select voprpic from voprpici")), QStringList({"89504e47000d0a"}));
    }

    const qint32 imported = importTest();
    // Stops here if the import returned the original's id, since the comparison would then set a
    // test against itself.
    ASSERT_NE(imported, t);
    auto maindb = openMain();
    QStringList before = contentOf(*maindb, t);
    QStringList after = contentOf(*maindb, imported);
    // The first entry is changed below, so there has to be one. With "A|B|C|D", sections 0 and 1
    // are A and B, and section 2 without an end takes the rest, "C|D"; the result is "A|B |C|D".
    // This relies on the name and the comment having no "|" in them.
    ASSERT_FALSE(before.isEmpty());
    // The comment comes back with the blank the export added to it.
    before[0] =
        before[0].section(u'|', 0, 0) + u'|' + before[0].section(u'|', 1, 1) + u' ' + u'|' + before[0].section(u'|', 2);
    EXPECT_EQ(after, before);
}

// Shows the two sides of the name check: replaceTable looks for the exact spelling, while the
// engine treats names differing only in case as the same table.
TEST_F(Interchange, AnExternalTableOfAnotherCaseStopsTheReplacement)
{
    auto ext = db::Engine::instance().createDatabase(extPath(), collation);
    db::TableDef other = ext->createTableDef(QStringLiteral("Disciplini"));
    other.createField(QStringLiteral("x"), FieldType::Long);
    ext->appendTableDef(other);
    // The loop finds no "disciplini" to delete, so the failure comes from appending the new
    // definition.
    EXPECT_NE(errorOf([&] { replaceTable(*ext, extTables()[1]); }), 0);
    // The table that was there first is still in place, and no second one stands beside it.
    EXPECT_EQ(ext->tableDefs(), QStringList({"Disciplini"}));
    EXPECT_EQ(db::Engine::instance().errors().front().number, 3010);
    // Closed first, so that the next refusal is about the file existing and not about it being
    // open.
    ext->close();
    // The file exists now: creating it again is refused with the number the export looks for.
    EXPECT_EQ(errorOf([&] { db::Engine::instance().createDatabase(extPath(), collation); }), db::err::databaseExists);
}

// The name is copied unchanged by the export, without the null or blank handling of its
// neighbours, so the field's own rule decides.
TEST_F(Interchange, TheExternalTestRowRefusesAZeroLengthName)
{
    auto ext = db::Engine::instance().createDatabase(extPath(), collation);
    replaceTable(*ext, extTables()[2]);
    auto scen = ext->openRecordset(QStringLiteral("select * from scenarii"), RecordsetType::Dynaset);
    scen->addNew();
    scen->setValue(QStringLiteral("scenario"), db::Value(QString(QLatin1String(""))));
    // A valid comment, as the export would write it, so that the name is the only text the row can
    // be refused for.
    scen->setValue(QStringLiteral("scencomment"), db::Value(QStringLiteral(" ")));
    // The setValue calls pass; the refusal comes when the row is stored. The same number has to
    // stand first in the engine's error list.
    EXPECT_EQ(errorOf([&] { scen->update(); }), 3315);
    EXPECT_EQ(db::Engine::instance().errors().front().number, 3315);
}

// The text reader inserts each question and finds it again by the same quoted texts.
TEST_F(Interchange, ReaderFindsWhatItInsertedWhateverTheTextHolds)
{
    auto maindb = openMain();
    const qint32 t = scalar(*maindb, QStringLiteral("select min(scenarioid) as s from scenarii")).toLong();
    const QString sid = QString::number(t);
    // Holds characters that mean something outside a literal: line break, double quotes,
    // semicolon, comment marks, wildcards, brackets and @@identity. The outer apostrophes are part
    // of the string, and those inside are doubled, so it can be put into a statement as it is.
    const QString quoted = QStringLiteral("'Строка 1\r\nс \"кавычками\"; -- не комментарий /* и это */ & # * % ? "
                                          "[скобки] ''апостроф'' @@identity'");
    maindb->execute(QStringLiteral("insert into voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, "
                                   "timevopr) values (") +
                        quoted + " , 1 , 99 , " + sid + " ,1, 1, '00:01:00')",
                    db::option::seeChanges);
    // Has to be read before the next insert, which would put its own number in place of this one.
    const qint32 identity = scalar(*maindb, QStringLiteral("select @@identity")).toLong();
    // Finds the row by the very literal that inserted it, so both statements must read the text
    // alike. The result is then checked against @@identity, which reaches the same row by another
    // way.
    const qint32 v =
        scalar(*maindb, QStringLiteral("select voprosi.voprosid from voprosi where voprosi.vopros=") + quoted +
                            " and voprosi.tipotvet=1 and voprosi.numvopr=99 and "
                            "voprosi.scenarioid=" +
                            sid)
            .toLong();
    EXPECT_GT(v, 0);
    EXPECT_EQ(v, identity);
    const QString text =
        scalar(*maindb, QStringLiteral("select vopros from voprosi where voprosid=%1").arg(v)).toText();
    // The stored text keeps its line break and double quotes, and each doubled apostrophe has
    // become a single one, as the check of its end shows.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Строка 1\r\nс \"кавычками\"; --")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("'апостроф' @@identity")));

    // An existing item's id, used only to fill sootvetid in the key row.
    const qint32 p = scalar(*maindb, QStringLiteral("select min(sootvetid) as soot from  sootveti")).toLong();
    const QString vid = QString::number(v);
    maindb->execute(QStringLiteral("insert into alotveti(voprosid, alnum, alotvet) values (") + vid +
                        " , 1 , 'О''Нил; ответ') ",
                    db::option::seeChanges);
    // The answer is found again like the question, with a semicolon and a doubled apostrophe in
    // the literal.
    const qint32 a =
        scalar(*maindb, QStringLiteral("select alotveti.alotvetid from alotveti where alotveti.voprosid=") + vid +
                            " and alotveti.alnum=1 and alotveti.alotvet='О''Нил; ответ'")
            .toLong();
    EXPECT_GT(a, 0);
    maindb->execute(QStringLiteral("insert into vopr_alotveti( voprosid, alotvetid, sootvetid, blok, "
                                   "pravilnost,pornomer) values(") +
                        vid + " , " + QString::number(a) + " ," + QString::number(p) + " , 1 , 1 ,0)",
                    db::option::seeChanges);
    // The key was inserted with pravilnost as 1 and reads back as True, and the apostrophe in the
    // answer is single again.
    EXPECT_EQ(rowsOf(*maindb, QStringLiteral("select  vopr_alotveti.pravilnost, alotveti.alotvetid, alotveti.alotvet "
                                             "from alotveti  , vopr_alotveti   where "
                                             "vopr_alotveti.alotvetid=alotveti.alotvetid and "
                                             "vopr_alotveti.voprosid=") +
                                  vid),
              QStringList({QStringLiteral("True|%1|О'Нил; ответ").arg(a)}));
}

// A copied key row whose answer has no counterpart keeps an empty answer id.
TEST_F(Interchange, AKeyRowWithoutItsAnswerIsStoredWithAnEmptyAnswerId)
{
    auto maindb = openMain();
    const qint32 q = scalar(*maindb, QStringLiteral("select min(voprosid) as q from voprosi")).toLong();
    auto mk = maindb->openRecordset(QStringLiteral("select vopr_alotveti.* from vopr_alotveti"), RecordsetType::Dynaset,
                                    db::option::seeChanges);
    mk->addNew();
    mk->setValue(QStringLiteral("voprosid"), q);
    // An explicit null, the value that the import's lookup gives when an answer has no pair.
    mk->setValue(QStringLiteral("alotvetid"), db::Value());
    mk->setValue(QStringLiteral("sootvetid"), 987654);
    mk->setValue(QStringLiteral("blok"), 1);
    mk->setValue(QStringLiteral("pravilnost"), false);
    // Read while the row is being added, so that the query below can pick out exactly this row.
    const qint32 id = mk->value(QStringLiteral("vopr_alotvetid")).toLong();
    EXPECT_EQ(errorOf([&] { mk->update(); }), 0);
    // The null shows as "~", and the item's id is stored as given.
    EXPECT_EQ(rowsOf(*maindb, QStringLiteral("select alotvetid, sootvetid, pravilnost from vopr_alotveti where "
                                             "vopr_alotvetid=%1")
                                  .arg(id)),
              QStringList({"~|987654|False"}));
}

} // namespace
