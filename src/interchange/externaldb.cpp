/*
 * Describes the external files as data and turns that description into databases and tables. The
 * list of table layouts is built once and shared by reference, whole or looked up by name. A table
 * is replaced in a database that is already open, so creating or opening the file comes first. The
 * companion's path is derived from that of the external file, so one path settles both.
 */
#include "interchange/externaldb.h"

#include "platform/paths.h"

#include <stdexcept>

namespace interchange
{

namespace
{

using T = db::FieldType;

// Each column gives its name, its type and whether it takes an empty string. The order of the
// push_back calls is the order callers see, so voprpici has to stay in front.
std::vector<ExternalTable> makeTables()
{
    std::vector<ExternalTable> t;
    t.push_back({"voprpici", {{"voprosid", T::Long, false}, {"voprpic", T::LongBinary, false}}});
    t.push_back({"disciplini", {{"disciplinaid", T::Long, false}, {"disciplina", T::Text, true}}});
    t.push_back(
        {"scenarii",
         {{"scenarioid", T::Long, false},   {"scenario", T::Text, false},     {"scencomment", T::Memo, false},
          {"porvoprosov", T::Long, false},  {"timescen", T::Date, false},     {"criteria3", T::Long, false},
          {"criteria4", T::Long, false},    {"criteria5", T::Long, false},    {"criteriazachet", T::Long, false},
          {"datesozd", T::Date, false},     {"naprav", T::Boolean, false},    {"indik", T::Boolean, false},
          {"tipcon", T::Long, false},       {"numvop", T::Long, false},       {"numproc", T::Long, false},
          {"tipnum", T::Long, false},       {"limscen", T::Boolean, false},   {"limvopr", T::Boolean, false},
          {"msgcaption", T::Memo, true},    {"msgzagolovok1", T::Text, true}, {"msgzagolovok2", T::Text, true},
          {"msgzagolovok3", T::Text, true}, {"msgzagolovok4", T::Text, true}, {"msgzagolovok5", T::Text, true},
          {"msgraiting1", T::Memo, true},   {"msgraiting2", T::Memo, true},   {"msgraiting3", T::Memo, true},
          {"msgraiting4", T::Memo, true},   {"msgraiting5", T::Memo, true},   {"disciplinaid", T::Long, false},
          {"scenauthor", T::Text, true},    {"prevent2", T::Boolean, false}}});
    t.push_back({"voprosi",
                 {{"voprosid", T::Long, false},
                  {"vopros", T::Memo, true},
                  {"tipotvet", T::Long, false},
                  {"heightvopr", T::Long, false},
                  {"timevopr", T::Date, false},
                  {"numvopr", T::Long, false},
                  {"pometka", T::Boolean, false},
                  {"scenarioid", T::Long, false},
                  {"tipvopros", T::Long, false},
                  {"linkvopros", T::Text, true}}});
    t.push_back({"alotveti",
                 {{"alotvetid", T::Long, false},
                  {"alotvet", T::Text, true},
                  {"voprosid", T::Long, false},
                  {"alnum", T::Long, false}}});
    t.push_back({"sootveti",
                 {{"sootvetid", T::Long, false},
                  {"sootvet", T::Text, true},
                  {"voprosid", T::Long, false},
                  {"sonum", T::Long, false}}});
    t.push_back({"vopr_alotveti",
                 {{"vopr_alotvetid", T::Long, false},
                  {"voprosid", T::Long, false},
                  {"alotvetid", T::Long, false},
                  {"sootvetid", T::Long, false},
                  {"blok", T::Long, false},
                  {"pravilnost", T::Boolean, false},
                  {"pornomer", T::Long, false}}});
    return t;
}

} // namespace

const std::vector<ExternalTable>& externalTables()
{
    // Built at the first call and kept until the program ends, so references handed out here and
    // by externalTable stay valid.
    static const std::vector<ExternalTable> tables = makeTables();
    return tables;
}

const ExternalTable& externalTable(const QString& name)
{
    for (const ExternalTable& t : externalTables())
        if (name == QLatin1String(t.name))
            return t;
    throw std::logic_error("no such external table");
}

QString companionPath(const QString& externalPath)
{
    // "test.mdb" gives "test_pic.mdb". The cut is by length, not at the dot, so "test.accdb" gives
    // "test.a_pic.mdb".
    return platform::replaceLastFour(externalPath, QStringLiteral("_pic.mdb"));
}

std::unique_ptr<db::Database> createOrOpen(const QString& path, db::Engine::FileAccess access)
{
    // Creation is tried first, and its failure tells that the file exists, so no earlier check can
    // go stale. Any other error is passed on. For an existing file `access` plays no part.
    try {
        return db::Engine::instance().createDatabase(path, externalLocale, access);
    } catch (const db::Error& e) {
        if (e.number() != db::err::databaseExists)
            throw;
    }
    return db::Engine::instance().defaultWorkspace().openDatabase(path);
}

void replaceTable(db::Database& d, const ExternalTable& table)
{
    const QString name = QLatin1String(table.name);
    for (const QString& existing : d.tableDefs()) {
        if (existing == name) {
            // The loop ends right after the deletion, so it does not step on through the list of
            // tables once one is gone.
            d.deleteTableDef(existing);
            break;
        }
    }
    db::TableDef def = d.createTableDef(name);
    for (const ExternalColumn& c : table.columns) {
        // Text columns get a length of 255; the other types are given 0, as they take no length of
        // their own.
        db::FieldDef& f = def.createField(QLatin1String(c.name), c.type, c.type == T::Text ? 255 : 0);
        f.allowZeroLength = c.allowZeroLength;
    }
    d.appendTableDef(def);
}

} // namespace interchange
