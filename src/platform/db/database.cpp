/*
 * Runs statements, transactions and table definitions against one SQLite connection, which the
 * record sets opened here share. Statement text is translated by the connection before SQLite sees
 * it, while table definitions go through the schema helpers. Operations that need the file check
 * that it is open first and raise an engine error otherwise. Changes to the table structure end by
 * telling the connection, so that its knowledge of the tables is renewed. Whether a transaction is
 * open is asked of SQLite itself, with one flag marking those begun for reading.
 */
#include "platform/db/detail/connection.h"
#include "platform/db/detail/errors.h"

#include <utility>

namespace db
{

namespace
{

const QString& src()
{
    return fail::srcDatabase;
}

} // namespace

Database::Database(std::shared_ptr<Connection> connection) : c_(std::move(connection)) {}

Database::~Database()
{
    close();
}

QString Database::name() const
{
    return c_ ? c_->path() : QString();
}

// False for a null connection as well as a closed one. It has to come before handle(), which
// raises once the connection is closed.
bool Database::isOpen() const
{
    return c_ && c_->isOpen();
}

bool Database::readOnly() const
{
    return c_ && c_->readOnly();
}

void Database::execute(const QString& jetSql, int options)
{
    (void)options; // see-changes is how every record set of this engine behaves anyway
    if (!isOpen())
        fail::objectClosed(src());
    const jetsql::Translation tr = c_->translate(jetSql);
    // Tested before the read-only check, so a SELECT on a read-only database gets the error about
    // selecting, not the one about writing.
    if (tr.kind == jetsql::Kind::Select || tr.kind == jetsql::Kind::Identity)
        fail::selectExecuted(src());
    if (c_->readOnly())
        fail::readOnly(src());
    lite::Statement st(c_->handle(), tr.sql.toUtf8(), src());
    while (st.step(src())) {
    }
    // SQLite keeps this count per connection and the next INSERT, UPDATE or DELETE overwrites it,
    // so it is copied at once.
    affected_ = sqlite3_changes(c_->handle());
    if (tr.kind == jetsql::Kind::Other)
        c_->schemaChanged();
}

// An execute that raises leaves the count of the one before it, since the assignment comes after
// the last step.
int Database::recordsAffected() const
{
    return affected_;
}

void Database::beginTrans()
{
    if (!isOpen())
        fail::objectClosed(src());
    // Autocommit is off inside any transaction, including one from beginRead, and SQLite does not
    // nest BEGIN.
    if (!sqlite3_get_autocommit(c_->handle()))
        fail::raise(err::tooManyTransactions, QStringLiteral("Уже открыта транзакция."), src());
    // IMMEDIATE takes the write lock now, so a competing writer is met here and not halfway
    // through the changes.
    lite::exec(c_->handle(), "BEGIN IMMEDIATE", src());
}

void Database::useSingleFile()
{
    if (!isOpen())
        fail::objectClosed(src());
    if (c_->readOnly())
        return;
    // Best effort: the data is committed either way, and a file still in the log mode works the same.
    sqlite3_exec(c_->handle(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
}

void Database::commitTrans()
{
    // A closed database also fails here, with the error for a missing transaction.
    if (!inTransaction())
        fail::raise(err::noTransaction, QStringLiteral("Фиксация или откат без начала транзакции."), src());
    lite::Transaction::commitOpen(c_->handle(), src());
}

void Database::rollback()
{
    if (!inTransaction())
        fail::raise(err::noTransaction, QStringLiteral("Фиксация или откат без начала транзакции."), src());
    // SQLite may already have taken the transaction back after a failed statement.
    sqlite3_exec(c_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::inTransaction() const
{
    return isOpen() && !sqlite3_get_autocommit(c_->handle());
}

void Database::beginRead()
{
    if (!isOpen())
        fail::objectClosed(src());
    if (!sqlite3_get_autocommit(c_->handle()))
        fail::raise(err::tooManyTransactions, QStringLiteral("Уже открыта транзакция."), src());
    // Deferred: the first statement takes the read lock (waiting as any read waits), and with it
    // the moment every later statement of the read sees.
    lite::exec(c_->handle(), "BEGIN DEFERRED", src());
    // Set only once BEGIN has succeeded, so endRead leaves alone a transaction that beginRead
    // refused to join.
    reading_ = true;
}

void Database::endRead() noexcept
{
    // The flag is cleared first, which makes a second call harmless. The isOpen test must precede
    // handle(), because an exception leaving a noexcept method would end the program.
    if (!std::exchange(reading_, false) || !isOpen() || sqlite3_get_autocommit(c_->handle()))
        return;
    // Nothing was written: the end only lets the locks go, and cannot lose anything.
    if (sqlite3_exec(c_->handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(c_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& jetSql, RecordsetType type, int options)
{
    (void)options;
    if (!isOpen())
        fail::objectClosed(src());
    return std::make_unique<Recordset>(c_, jetSql, type);
}

QStringList Database::tableDefs() const
{
    if (!isOpen())
        fail::objectClosed(src());
    QStringList out;
    for (const schema::TableInfo& t : c_->tables())
        out << t.name;
    return out;
}

std::vector<FieldDef> Database::fields(const QString& table) const
{
    if (!isOpen())
        fail::objectClosed(src());
    c_->tables();
    const schema::TableInfo* t = c_->table(table);
    if (!t)
        fail::itemNotFound(table, fail::srcTableDef);
    std::vector<FieldDef> out;
    for (const schema::ColumnInfo& c : t->columns)
        out.push_back(FieldDef{c.name, c.type, c.size, c.allowZeroLength});
    return out;
}

void Database::appendTableDef(const TableDef& def)
{
    if (!isOpen())
        fail::objectClosed(src());
    if (c_->readOnly())
        fail::readOnly(fail::srcTableDef);
    c_->tables();
    if (c_->table(def.name))
        fail::raise(3010, QStringLiteral("Таблица '%1' уже существует.").arg(def.name), fail::srcTableDef);
    if (def.name.trimmed().isEmpty())
        fail::raise(3125, QStringLiteral("'%1' не является допустимым именем.").arg(def.name), fail::srcTableDef);
    if (def.fields.empty())
        fail::raise(3264, QStringLiteral("Не определены поля: невозможно добавить таблицу '%1'.").arg(def.name),
                    fail::srcTableDef);
    schema::Table t;
    t.name = def.name;
    for (const FieldDef& f : def.fields) {
        schema::Column c;
        c.name = f.name;
        c.type = f.type;
        // Only text keeps a size: 50 stays 50, 0 becomes 255, and a number column given 4 gets 0.
        c.size = f.type == FieldType::Text ? (f.size > 0 ? f.size : 255) : 0;
        c.allowZeroLength = f.allowZeroLength;
        t.columns.push_back(c);
    }
    sqlite3* db = c_->handle();
    // One table may take several statements; the transaction keeps a failure in a later one from
    // leaving half a definition behind.
    lite::Transaction tx(db, fail::srcTableDef);
    for (const QByteArray& sql : schema::createStatements(t))
        lite::exec(db, sql.constData(), fail::srcTableDef);
    tx.commit();
    c_->schemaChanged();
}

void Database::deleteTableDef(const QString& table)
{
    if (!isOpen())
        fail::objectClosed(src());
    if (c_->readOnly())
        fail::readOnly(fail::srcTableDef);
    c_->tables();
    const schema::TableInfo* t = c_->table(table);
    if (!t)
        fail::itemNotFound(table, fail::srcTableDef);
    // Built before schemaChanged, because t belongs to the connection's table list. It uses the
    // stored spelling of the name, not the caller's.
    const QByteArray sql = "DROP TABLE " + lite::quoteIdentifier(t->name);
    c_->schemaChanged(); // cached statements on the table must go before it can be dropped
    lite::exec(c_->handle(), sql.constData(), fail::srcTableDef);
    c_->schemaChanged();
}

// Closes the shared connection itself, so record sets still holding it find it closed too.
void Database::close()
{
    if (c_)
        c_->close();
}

} // namespace db
