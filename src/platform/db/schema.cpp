/*
 * Converts between the engine's table descriptions and SQLite's own schema text, in both
 * directions. createStatements turns a Table into CREATE TABLE, trigger and index statements for a
 * caller to run in the order returned; readTables walks an open database and rebuilds types and
 * rules from the stored SQL. The two directions share a text convention: declared type names,
 * constraint names and the date pattern written on creation are what reading looks for. Changing
 * one side without the other makes existing files read back differently.
 */
#include "platform/db/detail/schema.h"

#include "platform/db/detail/errors.h"
#include "platform/db/detail/sqlitecore.h"

#include <QRegularExpression>

namespace db::schema
{

using Key = Column::Key;

// Each name returned here is matched exactly by typeFromDeclared, which is how a type survives a
// round trip through the file. Long has to be spelled INTEGER, since SQLite makes a primary key
// the rowid under that word and not under INT.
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
        // SQLite does not enforce the length in VARCHAR(n); the len_ check in createStatements
        // does, with the same default of 255.
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldType::LongBinary:
        return QStringLiteral("BLOB");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

// The engine's own names are tried exactly before the substring rules, so DATETIME or TEXT cannot
// be caught by a looser match. The order of the substring rules matters too: INT comes first, as
// in SQLite. NVARCHAR(50) does not start with VARCHAR, so it becomes Memo with size 0. A type such
// as NUMERIC matches nothing and gives nullopt.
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

// The pattern fixes the shape, as in 2024-09-02 10:05:00, and not the calendar range. readTables
// searches the stored SQL for this exact text, so altering even a space would make columns of
// existing files stop being recognised as storedDates.
QByteArray storedDateCheck(const QString& column)
{
    const QByteArray cq = lite::quoteIdentifier(column);
    return "CONSTRAINT " + lite::quoteIdentifier(QStringLiteral("dt_") + column) + " CHECK (" + cq + " IS NULL OR " +
           cq + " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]')";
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
        // SQLite accepts AUTOINCREMENT on an INTEGER PRIMARY KEY alone, so an AutoNumber column
        // must have the type Long or CREATE TABLE fails.
        if (c.key == Key::AutoNumber)
            d += " PRIMARY KEY AUTOINCREMENT";
        else if (c.key == Key::Plain)
            d += " PRIMARY KEY";
        if (c.notNull)
            d += " NOT NULL";
        if (c.unique)
            d += " UNIQUE";
        if (!c.references.isEmpty()) {
            // An empty referencedColumn means that the parent's key has the same name as this
            // column.
            const QString parentKey = c.referencedColumn.isEmpty() ? c.name : c.referencedColumn;
            d += " REFERENCES " + quoteIdentifier(c.references) + '(' + quoteIdentifier(parentKey) +
                 ") ON DELETE CASCADE";
        }
        defs << d;
        // The constraint's name tells the engine which rule a refused value broke, and where.
        auto rule = [&](const char* kind) { return "CONSTRAINT " + quoteIdentifier(QLatin1String(kind) + c.name); };
        if (c.type == FieldType::Text)
            checks << rule("len_") + " CHECK (length(" + cq + ") <= " + QByteArray::number(c.size > 0 ? c.size : 255) +
                          ')';
        // A NULL passes these checks, because SQLite refuses a row when the expression is false,
        // not when it is NULL. readTables takes the presence of the zl_ name as the sign that
        // empty strings are refused.
        if ((c.type == FieldType::Text || c.type == FieldType::Memo) && !c.allowZeroLength)
            checks << rule("zl_") + " CHECK (" + cq + " <> '')";
        if (c.type == FieldType::Date)
            checks << storedDateCheck(c.name);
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
            // For NULL this test yields NULL, so a NULL alone does not fire the trigger. After the
            // trigger's own UPDATE the values are 0, 1 or NULL, so the condition fails and the
            // triggers do not set each other off again.
            notBool << "NEW." + b + " NOT IN (0, 1)";
            // Writing -1 gives -1 <> 0, which is 1; 0, 1 and NULL go through ELSE unchanged, which
            // matters when another Boolean column fired the trigger.
            sets << b + " = CASE WHEN " + b + " NOT IN (0, 1) THEN " + b + " <> 0 ELSE " + b + " END";
            // Turns the quoted identifier back into the bare name and then escapes it for a string
            // literal: "it's" becomes it''s.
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
        // The two-argument form of arg substitutes both texts in one pass, so a % in the table
        // name is not taken for a marker.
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
        t.mayReplace = sql.contains(QLatin1String("replace"), Qt::CaseInsensitive);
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
            // The search text includes the closing quote, so a constraint "zl_ab" does not count
            // for a column named a.
            c.allowZeroLength = !sql.contains(QString::fromUtf8(lite::quoteIdentifier(QStringLiteral("zl_") + c.name)));
            c.storedDates = c.type == FieldType::Date && sql.contains(QString::fromUtf8(storedDateCheck(c.name)));
            if (sqlite3_column_int(info.get(), 3) > 0) {
                ++keyColumns;
                // Taken before push_back, so it is the index this column is about to get.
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
