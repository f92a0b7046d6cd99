#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace db
{

void Database::beginTrans()
{
    if (!isOpen())
        fail::objectClosed(fail::srcDatabase);
    if (inTrans_)
        fail::raise(3003, QStringLiteral("Невозможно начать транзакцию: транзакция уже начата."), fail::srcDatabase);
    lite::exec(c_->handle(), "BEGIN IMMEDIATE", fail::srcDatabase);
    inTrans_ = true;
}

void Database::commitTrans()
{
    if (!inTrans_)
        fail::raise(3034, QStringLiteral("Фиксация или откат без начала транзакции."), fail::srcDatabase);
    lite::commit(c_->handle(), fail::srcDatabase);
    inTrans_ = false;
}

void Database::rollback()
{
    if (!inTrans_)
        return;
    inTrans_ = false;
    // A workspace closed meanwhile has closed the file, and SQLite has undone the work itself.
    if (!c_ || !c_->isOpen())
        return;
    sqlite3* db = c_->handle();
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Tables made or dropped inside the transaction are back as they were.
    c_->schemaChanged();
}

} // namespace db
