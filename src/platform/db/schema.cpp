#include "platform/db/schema.h"

#include "platform/db/errors.h"
#include "platform/db/sqlitecore.h"

#include <QRegularExpression>

namespace db::schema
{

using Key = Column::Key;

QString declaredType(FieldType type, int size)
{
    switch (type) {
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldType::LongBinary:
        return QStringLiteral("BLOB");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

std::optional<FieldType> typeFromDeclared(const QString& declared, int* size)
{
    const QString t = declared.trimmed().toUpper();
    if (size)
        *size = 0;
    if (t.startsWith(QLatin1String("VARCHAR"))) {
        static const QRegularExpression n(QStringLiteral("\\((\\d+)\\)"));
        const auto m = n.match(t);
        if (size)
            *size = m.hasMatch() ? m.captured(1).toInt() : 255;
        return FieldType::Text;
    }
    if (t == QLatin1String("INTEGER"))
        return FieldType::Long;
    if (t == QLatin1String("BOOLEAN"))
        return FieldType::Boolean;
    if (t == QLatin1String("DATETIME"))
        return FieldType::Date;
    if (t == QLatin1String("DOUBLE"))
        return FieldType::Double;
    if (t == QLatin1String("BLOB"))
        return FieldType::LongBinary;
    if (t == QLatin1String("TEXT"))
        return FieldType::Memo;
    // Columns of a file made elsewhere: SQLite's own affinity rules.
    if (t.contains(QLatin1String("INT")))
        return FieldType::Long;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return FieldType::Memo;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return FieldType::Double;
    if (t.contains(QLatin1String("BLOB")))
        return FieldType::LongBinary;
    if (t.contains(QLatin1String("BOOL")))
        return FieldType::Boolean;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return FieldType::Date;
    return std::nullopt;
}

namespace
{

Column col(const char* name, FieldType type)
{
    Column c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    if (type == FieldType::Text)
        c.size = 255;
    return c;
}

Column autoKey(const char* name)
{
    Column c = col(name, FieldType::Long);
    c.key = Key::AutoNumber;
    return c;
}

Column ref(const char* name, const char* parent)
{
    Column c = col(name, FieldType::Long);
    c.references = QString::fromLatin1(parent);
    return c;
}

constexpr FieldType L = FieldType::Long;
constexpr FieldType T = FieldType::Text;
constexpr FieldType M = FieldType::Memo;
constexpr FieldType D = FieldType::Date;
constexpr FieldType B = FieldType::Boolean;

QStringList cols(std::initializer_list<const char*> names)
{
    QStringList l;
    for (const char* n : names)
        l << QString::fromLatin1(n);
    return l;
}

std::vector<Table> buildMainTables()
{
    std::vector<Table> t;
    t.push_back({QStringLiteral("disciplini"), {autoKey("disciplinaid"), col("disciplina", T)}, {}});

    Table scen{QStringLiteral("scenarii"), {}, {cols({"disciplinaid"})}};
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

    Column family = col("family", T);
    family.notNull = true;
    t.push_back({QStringLiteral("polsovateli"),
                 {autoKey("polsovatelid"), col("groupid", L), family, col("name", T), col("otche", T), col("parol", T)},
                 {cols({"groupid"})}});
    Column groupname = col("groupname", T);
    groupname.unique = true;
    t.push_back({QStringLiteral("groupi"), {autoKey("groupid"), groupname}, {}});
    t.push_back({QStringLiteral("prava_scen"),
                 {col("groupid", L), col("scenarioid", L), col("date1", D), col("date2", D)},
                 {cols({"scenarioid", "groupid"})}});
    t.push_back(
        {QStringLiteral("oprosi"),
         {autoKey("oprosid"), col("polsovatelid", L), ref("scenarioid", "scenarii"), col("datebegin", D),
          col("timebegin", D), col("timeend", D), col("nvopr", L), col("npravil", L), col("procent", FieldType::Double),
          col("ocenka", L), col("zachet", T), col("scentipcon", L), col("prerivan", L), col("ncomputer", T)},
         {cols({"scenarioid"}), cols({"polsovatelid"}), cols({"prerivan"})}});
    Column prerivan = col("prerivan", L);
    prerivan.key = Key::Plain;
    t.push_back({QStringLiteral("prertext"), {prerivan, col("text", T)}, {}});
    return t;
}

} // namespace

const std::vector<Table>& mainTables()
{
    static const std::vector<Table> t = buildMainTables();
    return t;
}

const std::vector<Table>& answerTables()
{
    static const std::vector<Table> t = [] {
        Table otveti{QStringLiteral("otveti"), {col("oprosid", L), col("voprosid", L)}, {}};
        for (int i = 1; i <= 9; ++i)
            otveti.columns.push_back(col(QStringLiteral("al%1").arg(i).toLatin1().constData(), L));
        otveti.columns.push_back(col("textotvet", T));
        otveti.columns.push_back(col("itog", L));
        otveti.indexes = {cols({"oprosid"}), cols({"voprosid"})};
        return std::vector<Table>{otveti};
    }();
    return t;
}

const std::vector<Table>& pictureTables()
{
    static const std::vector<Table> t{Table{
        QStringLiteral("voprpici"), {col("voprosid", L), col("voprpic", FieldType::LongBinary)}, {cols({"voprosid"})}}};
    return t;
}

std::vector<QByteArray> createStatements(const Table& table)
{
    using lite::quoteIdentifier;
    const QByteArray tq = quoteIdentifier(table.name);
    QByteArrayList defs;
    QByteArrayList checks;
    QByteArrayList booleans;
    for (const Column& c : table.columns) {
        const QByteArray cq = quoteIdentifier(c.name);
        QByteArray d = cq + ' ' + declaredType(c.type, c.size).toLatin1();
        if (c.key == Key::AutoNumber)
            d += " PRIMARY KEY AUTOINCREMENT";
        else if (c.key == Key::Plain)
            d += " PRIMARY KEY";
        if (c.notNull)
            d += " NOT NULL";
        if (c.unique)
            d += " UNIQUE";
        if (!c.references.isEmpty()) {
            // The parent's key has the parent's key name in every table of ours.
            const Table* parent = nullptr;
            for (const Table& t : mainTables())
                if (t.name == c.references)
                    parent = &t;
            const QString parentKey = parent ? parent->columns.front().name : c.name;
            d += " REFERENCES " + quoteIdentifier(c.references) + '(' + quoteIdentifier(parentKey) +
                 ") ON DELETE CASCADE";
        }
        defs << d;
        // The constraint's name tells the engine which rule a refused value broke, and where.
        auto rule = [&](const char* kind) { return "CONSTRAINT " + quoteIdentifier(QLatin1String(kind) + c.name); };
        if (c.type == FieldType::Text)
            checks << rule("len_") + " CHECK (length(" + cq + ") <= " + QByteArray::number(c.size > 0 ? c.size : 255) +
                          ')';
        if ((c.type == FieldType::Text || c.type == FieldType::Memo) && !c.allowZeroLength)
            checks << rule("zl_") + " CHECK (" + cq + " <> '')";
        if (c.type == FieldType::Date)
            checks << rule("dt_") + " CHECK (" + cq + " IS NULL OR " + cq +
                          " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]')";
        if (c.type == FieldType::Boolean)
            booleans << cq;
    }
    std::vector<QByteArray> out;
    out.push_back("CREATE TABLE " + tq + " (" + (defs + checks).join(", ") + ')');

    if (!booleans.isEmpty()) {
        // Any non-zero number written into a Boolean column is stored as 1, so that every
        // comparison with True finds it, whoever wrote it and however; text is refused.
        QByteArrayList notBool, sets, refuse;
        for (const QByteArray& b : booleans) {
            notBool << "NEW." + b + " NOT IN (0, 1)";
            sets << b + " = CASE WHEN " + b + " NOT IN (0, 1) THEN " + b + " <> 0 ELSE " + b + " END";
            QByteArray name = b.mid(1, b.size() - 2).replace("\"\"", "\"").replace('\'', "''");
            refuse << "SELECT RAISE(ABORT, 'bool_" + name + "') WHERE typeof(NEW." + b +
                          ") NOT IN ('integer', 'real', 'null');";
        }
        const QByteArray when = " WHEN " + notBool.join(" OR ");
        const QByteArray body = " BEGIN " + refuse.join(' ') + " UPDATE " + tq + " SET " + sets.join(", ") +
                                " WHERE rowid = NEW.rowid; END";
        const QByteArray base = table.name.toUtf8();
        out.push_back("CREATE TRIGGER " + quoteIdentifier(QString::fromUtf8("bool_ins_" + base)) + " AFTER INSERT ON " +
                      tq + when + body);
        out.push_back("CREATE TRIGGER " + quoteIdentifier(QString::fromUtf8("bool_upd_" + base)) + " AFTER UPDATE OF " +
                      booleans.join(", ") + " ON " + tq + when + body);
    }
    for (const QStringList& ix : table.indexes) {
        QByteArrayList q;
        for (const QString& c : ix)
            q << quoteIdentifier(c);
        out.push_back("CREATE INDEX " + quoteIdentifier(QStringLiteral("ix_%1_%2").arg(table.name, ix.join(u'_'))) +
                      " ON " + tq + " (" + q.join(", ") + ')');
    }
    return out;
}

int TableInfo::columnIndex(const QString& column) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

std::vector<TableInfo> readTables(sqlite3* db)
{
    const QString src = fail::srcDatabase;
    std::vector<TableInfo> out;
    lite::Statement tables(db,
                           "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\' AND name <> 'msys_engine' ORDER BY rowid",
                           src);
    while (tables.step(src)) {
        TableInfo t;
        t.name = lite::columnText(tables.get(), 0);
        const QString sql = lite::columnText(tables.get(), 1);
        lite::Statement info(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", src);
        const QByteArray name = t.name.toUtf8();
        sqlite3_bind_text(info.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        int keyColumns = 0;
        int keyIndex = -1;
        QString keyType;
        while (info.step(src)) {
            ColumnInfo c;
            c.name = lite::columnText(info.get(), 0);
            const QString declared = lite::columnText(info.get(), 1);
            c.type = typeFromDeclared(declared, &c.size).value_or(FieldType::Memo);
            c.notNull = sqlite3_column_int(info.get(), 2) != 0;
            c.allowZeroLength = !sql.contains(QString::fromUtf8(lite::quoteIdentifier(QStringLiteral("zl_") + c.name)));
            if (sqlite3_column_int(info.get(), 3) > 0) {
                ++keyColumns;
                keyIndex = static_cast<int>(t.columns.size());
                keyType = declared;
            }
            t.columns.push_back(c);
        }
        // Only a lone INTEGER PRIMARY KEY is the row's key itself (SQLite's rowid).
        if (keyColumns == 1 && keyType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
            t.rowidColumn = keyIndex;
            t.autoNumber = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        }
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace db::schema
