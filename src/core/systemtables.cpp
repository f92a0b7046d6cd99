/*
 * Describes the tables of the three databases as plain data for the engine to create. Small
 * helpers turn names and types into columns and index lists, and each public function builds its
 * list on the first call and hands out the same static list afterwards. In the main list a table
 * named by a ref column stands before the table holding that column, so disciplini comes before
 * scenarii and scenarii before voprosi. Columns that point into another database file are plain
 * numbers.
 */
#include "core/systemtables.h"

namespace core
{

namespace
{

// Only Text gets an explicit size: col("disciplina", T) has size 255, the most a Jet text column
// holds, while the other types keep the default of ColumnLayout. The name is read as Latin-1.
db::ColumnLayout col(const char* name, db::FieldType type)
{
    db::ColumnLayout c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    if (type == db::FieldType::Text)
        c.size = 255;
    return c;
}

// The key is a Long, which is why the columns that refer to it, made by ref or as plain numbers,
// are Long too.
db::ColumnLayout autoKey(const char* name)
{
    db::ColumnLayout c = col(name, db::FieldType::Long);
    c.key = db::ColumnLayout::Key::AutoNumber;
    return c;
}

// Only the parent table is named. In the uses below the column carries the same name as the
// parent's key, and a new one should keep to that.
db::ColumnLayout ref(const char* name, const char* parent)
{
    db::ColumnLayout c = col(name, db::FieldType::Long);
    c.references = QString::fromLatin1(parent);
    return c;
}

constexpr db::FieldType L = db::FieldType::Long;
constexpr db::FieldType T = db::FieldType::Text;
constexpr db::FieldType M = db::FieldType::Memo;
constexpr db::FieldType D = db::FieldType::Date;
constexpr db::FieldType B = db::FieldType::Boolean;

// One call gives one index, with its columns in the order written. The order matters: scenarioid,
// numvopr serves a search by scenarioid or by both, but not one by numvopr alone.
QStringList cols(std::initializer_list<const char*> names)
{
    QStringList l;
    for (const char* n : names)
        l << QString::fromLatin1(n);
    return l;
}

std::vector<db::TableLayout> buildMainTables()
{
    std::vector<db::TableLayout> t;
    t.push_back({QStringLiteral("disciplini"), {autoKey("disciplinaid"), col("disciplina", T)}, {}});

    // The columns are left empty here and assigned by the next statement; the last member is the
    // index list.
    db::TableLayout scen{QStringLiteral("scenarii"), {}, {cols({"disciplinaid"})}};
    scen.columns = {autoKey("scenarioid"),   col("scenario", T),      col("scencomment", M),
                    col("porvoprosov", L),   col("timescen", D),      col("criteria3", L),
                    col("criteria4", L),     col("criteria5", L),     col("criteriazachet", L),
                    col("datesozd", D),      col("naprav", B),        col("indik", B),
                    col("tipcon", L),        col("numvop", L),        col("numproc", L),
                    col("tipnum", L),        col("limscen", B),       col("limvopr", B),
                    col("msgcaption", M),    col("msgzagolovok1", T), col("msgzagolovok2", T),
                    col("msgzagolovok3", T), col("msgzagolovok4", T), col("msgzagolovok5", T),
                    col("msgraiting1", M),   col("msgraiting2", M),   col("msgraiting3", M),
                    col("msgraiting4", M),   col("msgraiting5", M),   ref("disciplinaid", "disciplini"),
                    col("scenauthor", T),    col("prevent2", B)};
    t.push_back(scen);

    t.push_back({QStringLiteral("voprosi"),
                 {autoKey("voprosid"), col("vopros", M), col("tipotvet", L), col("heightvopr", L), col("timevopr", D),
                  col("numvopr", L), col("pometka", B), ref("scenarioid", "scenarii"), col("tipvopros", L),
                  col("linkvopros", T)},
                 {cols({"scenarioid", "numvopr"})}});
    t.push_back({QStringLiteral("alotveti"),
                 {autoKey("alotvetid"), col("alotvet", T), ref("voprosid", "voprosi"), col("alnum", L)},
                 {cols({"voprosid"})}});
    t.push_back({QStringLiteral("sootveti"),
                 {autoKey("sootvetid"), col("sootvet", T), ref("voprosid", "voprosi"), col("sonum", L)},
                 {cols({"voprosid"})}});
    // sootvetid carries no relation: key rows without a right-hand item hold a placeholder id
    // that may name a row of another question, or one that has since been deleted.
    t.push_back({QStringLiteral("vopr_alotveti"),
                 {autoKey("vopr_alotvetid"), ref("voprosid", "voprosi"), ref("alotvetid", "alotveti"),
                  col("sootvetid", L), col("blok", L), col("pravilnost", B), col("pornomer", L)},
                 {cols({"voprosid"}), cols({"alotvetid"})}});

    db::ColumnLayout family = col("family", T);
    family.notNull = true;
    // groupid is a plain Long and not a ref, so this layout does not tie an examinee to an
    // existing row of groupi.
    t.push_back({QStringLiteral("polsovateli"),
                 {autoKey("polsovatelid"), col("groupid", L), family, col("name", T), col("otche", T), col("parol", T)},
                 {cols({"groupid"})}});
    db::ColumnLayout groupname = col("groupname", T);
    groupname.unique = true;
    t.push_back({QStringLiteral("groupi"), {autoKey("groupid"), groupname}, {}});
    // There is no key and no unique column here, so the layout itself allows several rows for the
    // same group and test.
    t.push_back({QStringLiteral("prava_scen"),
                 {col("groupid", L), col("scenarioid", L), col("date1", D), col("date2", D)},
                 {cols({"scenarioid", "groupid"})}});
    // Of the numbers that name other rows, only scenarioid is tied to its parent table;
    // polsovatelid and prerivan are plain columns joined by value.
    t.push_back({QStringLiteral("oprosi"),
                 {autoKey("oprosid"), col("polsovatelid", L), ref("scenarioid", "scenarii"), col("datebegin", D),
                  col("timebegin", D), col("timeend", D), col("nvopr", L), col("npravil", L),
                  col("procent", db::FieldType::Double), col("ocenka", L), col("zachet", T), col("scentipcon", L),
                  col("prerivan", L), col("ncomputer", T)},
                 // The attempt search joins every attempt to its test, examinee and status, and
                 // picks attempts by any of them or by their day or start time: each index holds
                 // the other join keys, so the joins are answered from the index alone.
                 {cols({"scenarioid", "prerivan", "polsovatelid"}), cols({"polsovatelid", "prerivan", "scenarioid"}),
                  cols({"prerivan", "scenarioid", "polsovatelid"}),
                  cols({"datebegin", "scenarioid", "polsovatelid", "prerivan"}),
                  cols({"timebegin", "scenarioid", "polsovatelid", "prerivan"})}});
    db::ColumnLayout prerivan = col("prerivan", L);
    // Unlike autoKey, a plain key leaves the numbering to whoever inserts the rows, so the numbers
    // can match those in oprosi.prerivan.
    prerivan.key = db::ColumnLayout::Key::Plain;
    t.push_back({QStringLiteral("prertext"), {prerivan, col("text", T)}, {}});
    return t;
}

} // namespace

const std::vector<db::TableLayout>& mainTables()
{
    // Built once, on the first call; the reference stays good for callers to keep while the
    // program runs.
    static const std::vector<db::TableLayout> t = buildMainTables();
    return t;
}

const std::vector<db::TableLayout>& answerTables()
{
    static const std::vector<db::TableLayout> t = [] {
        db::TableLayout otveti{QStringLiteral("otveti"), {col("oprosid", L), col("voprosid", L)}, {}};
        // Adds al1 to al9 in order. The Latin-1 bytes are a temporary that lives until the end of
        // the statement, long enough because col copies the name into a QString.
        for (int i = 1; i <= 9; ++i)
            otveti.columns.push_back(col(QStringLiteral("al%1").arg(i).toLatin1().constData(), L));
        otveti.columns.push_back(col("textotvet", T));
        otveti.columns.push_back(col("itog", L));
        // Two separate indexes, so rows are found by attempt or by question alone. Both ids belong
        // to tables of the main database.
        otveti.indexes = {cols({"oprosid"}), cols({"voprosid"})};
        return std::vector<db::TableLayout>{otveti};
    }();
    return t;
}

const std::vector<db::TableLayout>& pictureTables()
{
    static const std::vector<db::TableLayout> t{
        db::TableLayout{QStringLiteral("voprpici"),
                        {col("voprosid", L), col("voprpic", db::FieldType::LongBinary)},
                        {cols({"voprosid"})}}};
    return t;
}

} // namespace core
