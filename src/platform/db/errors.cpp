/*
 * Turns failures into db::Error exceptions carrying an error number and a Russian text. The named
 * helpers all end in raise, which throws, and building the Error also puts it into the engine's
 * error collection. For SQLite's own failures fromSqlite first sorts by primary result code;
 * constraint failures go on to constraintFailure, which looks at the constraint's name and then at
 * the extended code. What no code tells apart is sorted by the wording of SQLite's message.
 */
#include "platform/db/detail/errors.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace db
{

// The base class gets the text as UTF-8 for what(); info_ keeps the original QString with the
// number. Copying an Error does not run this constructor, so one failure is recorded once however
// it is caught.
Error::Error(int number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()), info_{number, description, source}
{
    // The error collection always names the most recent failure, whoever catches it.
    Engine::instance().recordError(info_);
}

namespace fail
{

// Control does not come back from here, so callers need no return or break after a helper.
void raise(int number, const QString& description, const QString& source)
{
    throw Error(number, description, source);
}

void noCurrentRecord(const QString& source)
{
    raise(err::noCurrentRecord, QStringLiteral("Нет текущей записи."), source);
}

void readOnly(const QString& source)
{
    raise(err::readOnlyDatabase,
          QStringLiteral("Не удается обновить. База данных или объект доступны только для чтения."), source);
}

void fileNotFound(const QString& path, const QString& source)
{
    raise(3024, QStringLiteral("Не удается найти файл '%1'.").arg(path), source);
}

void notOurDatabase(const QString& path, const QString& source)
{
    raise(3343, QStringLiteral("Нераспознанный формат базы данных '%1'.").arg(path), source);
}

void fileInUse(const QString& path, const QString& source)
{
    raise(err::fileInUse,
          QStringLiteral("Файл '%1' уже открыт другим пользователем или программой; он должен быть закрыт всеми.")
              .arg(path),
          source);
}

void databaseExists(const QString& path, const QString& source)
{
    raise(err::databaseExists, QStringLiteral("База данных '%1' уже существует.").arg(path), source);
}

void objectClosed(const QString& source)
{
    raise(3420, QStringLiteral("Объект недопустим или больше не задан."), source);
}

void itemNotFound(const QString& name, const QString& source)
{
    raise(3265, QStringLiteral("Элемент '%1' не найден в этой коллекции.").arg(name), source);
}

void notEditing(const QString& source)
{
    raise(3020, QStringLiteral("Вызов Update или CancelUpdate без предшествующего вызова AddNew или Edit."), source);
}

void recordDeleted(const QString& source)
{
    raise(3167, QStringLiteral("Запись удалена."), source);
}

void fieldNotUpdatable(const QString& name, const QString& source)
{
    raise(3164, QStringLiteral("Поле '%1' не может быть обновлено.").arg(name), source);
}

void conversion(const QString& what, const QString& source)
{
    raise(3421, QStringLiteral("Ошибка преобразования типа данных: %1.").arg(what), source);
}

void invalidArgument(const QString& source)
{
    raise(3001, QStringLiteral("Недопустимый аргумент."), source);
}

void selectExecuted(const QString& source)
{
    raise(3065, QStringLiteral("Невозможно выполнить запрос на выборку."), source);
}

namespace
{

// Constraint names of our tables carry the kind of rule and the column: len_x, zl_x, dt_x, bool_x.
[[noreturn]] void constraintFailure(const QString& message, int extended, const QString& source)
{
    // The prefix is optional, so "CHECK constraint failed: len_title" and a bare "len_title" both
    // give the kind "len" and the column "title". The kind stops at the first underscore, so
    // len_last_name gives the column last_name.
    static const QRegularExpression named(QStringLiteral("^(?:CHECK constraint failed: )?(len|zl|dt|bool)_(.+)$"));
    const QRegularExpressionMatch m = named.match(message);
    if (m.hasMatch()) {
        const QString kind = m.captured(1);
        const QString column = m.captured(2);
        if (kind == QLatin1String("len"))
            raise(3163, QStringLiteral("Размер поля '%1' слишком мал для принимаемого объема данных.").arg(column),
                  source);
        if (kind == QLatin1String("zl"))
            raise(3315, QStringLiteral("Поле '%1' не может содержать строку нулевой длины.").arg(column), source);
        if (kind == QLatin1String("dt"))
            conversion(QStringLiteral("значение поля '%1' не является датой").arg(column), source);
        // The pattern admits four kinds and three are handled above, so this one is bool.
        conversion(QStringLiteral("значение поля '%1' не является логическим").arg(column), source);
    }
    switch (extended) {
    case SQLITE_CONSTRAINT_NOTNULL: {
        // SQLite's text is "NOT NULL constraint failed: table.column"; the part after the first
        // colon is kept, so the error names the table along with the column.
        const QString column = message.section(QLatin1Char(':'), 1).trimmed();
        raise(3314, QStringLiteral("Поле '%1' не может содержать пустое значение (Null).").arg(column), source);
    }
    // SQLite tells a unique index from a primary key, but a duplicate in either is the same error
    // 3022 to the callers.
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        raise(3022,
              QStringLiteral("Изменения не были внесены в таблицу: они создали бы повторяющиеся значения в "
                             "индексе, ключе или связи."),
              source);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        raise(3201,
              QStringLiteral("Невозможно добавить или изменить запись, поскольку требуется связанная запись в "
                             "другой таблице."),
              source);
    // Here a CHECK whose name does not follow the scheme ends up, with SQLite's message kept in
    // the text.
    default:
        raise(3317, QStringLiteral("Значение не удовлетворяет условию на значение: %1").arg(message), source);
    }
}

} // namespace

// With a handle, the code and message are those of its latest call, so call this before anything
// else is done on the connection. With a null handle there is just rc and its generic text.
void fromSqlite(sqlite3* db, int rc, const QString& source, const QString& path)
{
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, that is 10 + 256, and 266 & 0xff
    // gives 10, SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        constraintFailure(message, extended, source);
    // Both kinds of lock conflict become 3218, whether the lock belongs to another connection or
    // to this one.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(3218, QStringLiteral("Не удается обновить; данные заблокированы другим пользователем."), source);
    case SQLITE_READONLY:
        readOnly(source);
    case SQLITE_NOTADB:
        notOurDatabase(path, source);
    case SQLITE_CORRUPT:
        raise(3049, QStringLiteral("Не удается открыть базу данных '%1': файл поврежден.").arg(path), source);
    case SQLITE_FULL:
        raise(3026, QStringLiteral("Недостаточно места на диске."), source);
    case SQLITE_IOERR:
        raise(3043, QStringLiteral("Ошибка диска или сети (%1).").arg(message), source);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        raise(3051, QStringLiteral("Не удается открыть файл '%1': нет доступа или файл используется.").arg(path),
              source);
    case SQLITE_TOOBIG:
        raise(3163, QStringLiteral("Слишком большое значение поля."), source);
    case SQLITE_NOMEM:
        raise(3035, QStringLiteral("Недостаточно системных ресурсов."), source);
    default:
        break;
    }
    // The general SQLITE_ERROR gives no reason in its code, so the tests from here on depend on
    // SQLite's English wording. "no such table: tests" gives the name "tests".
    if (message.startsWith(QLatin1String("no such table")))
        raise(3078,
              QStringLiteral("Не удается найти входную таблицу или запрос '%1'.")
                  .arg(message.section(QLatin1Char(':'), 1).trimmed()),
              source);
    if (message.startsWith(QLatin1String("no such column")))
        raise(3061, QStringLiteral("Неизвестное поле '%1'.").arg(message.section(QLatin1Char(':'), 1).trimmed()),
              source);
    // Searched for anywhere, since the object's name comes before these words, as in "table tests
    // already exists".
    if (message.contains(QLatin1String("already exists")))
        raise(3010, QStringLiteral("Объект уже существует (%1).").arg(message), source);
    raise(err::syntaxError, QStringLiteral("Ядро базы данных не может выполнить инструкцию: %1").arg(message), source);
}

} // namespace fail
} // namespace db
