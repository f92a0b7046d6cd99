/*
 * Gives each test new system files in a temporary folder and a shared engine set up to open them.
 * SetUp creates the files, fills them when withDemo() says so, and only then passes the workgroup
 * file and owner login to the engine, through whose default workspace the open functions go.
 * RawFile bypasses the engine and reports SQL that fails to prepare or execute as a test failure,
 * not an exception.
 */
#include "support/dbfixture.h"

#include <sqlite3.h>

#include <QFile>

namespace dbtest
{

void useEngine(const db::SystemFiles& f, const QString& pw)
{
    db::Engine& e = db::Engine::instance();
    e.setSystemDB(f.workgroup);
    e.setDefaultUser(db::ownerAccount);
    e.setDefaultPassword(pw);
}

void SystemFilesTest::SetUp()
{
    // A failed assertion leaves SetUp at once; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(dir.isValid());
    db::Engine::instance().reset();
    files = db::createSystemFiles(dir.path(), password);
    if (withDemo())
        db::fillDemoBank(files, password);
    useEngine(files);
}

void SystemFilesTest::TearDown()
{
    db::Engine::instance().reset();
}

std::unique_ptr<db::Database> SystemFilesTest::openMain(bool readOnly)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(files.main, false, readOnly);
}

std::unique_ptr<db::Database> SystemFilesTest::openAnswers(bool readOnly)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(files.answers, false, readOnly);
}

std::unique_ptr<db::Database> SystemFilesTest::openPictures(bool readOnly)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(files.pictures, false, readOnly);
}

db::Value SystemFilesTest::scalar(db::Database& d, const QString& sql)
{
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
    // A query without rows gives a default Value; otherwise only the first column of the first row
    // counts.
    if (rs->eof())
        return db::Value();
    return rs->value(0);
}

// Only db::Error becomes a number; other exceptions pass through to the caller.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return e.number();
    }
    return 0;
}

RawFile::RawFile(const QString& path, bool readOnly)
{
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                    nullptr);
    // Wait up to 5000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 5000);
}

RawFile::~RawFile()
{
    sqlite3_close(db);
}

QList<QStringList> RawFile::rows(const QString& sql)
{
    QList<QStringList> out;
    sqlite3_stmt* s = nullptr;
    const QByteArray q = sql.toUtf8();
    if (sqlite3_prepare_v2(db, q.constData(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "prepare failed: " << sqlite3_errmsg(db) << " in " << q.constData();
        return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList r;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            // SQLite returns a null pointer for SQL NULL, so NULL stays distinct from an empty
            // string.
            r << (t ? QString::fromUtf8(t) : QStringLiteral("<null>"));
        }
        out << r;
    }
    sqlite3_finalize(s);
    return out;
}

void RawFile::exec(const QString& sql)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        ADD_FAILURE() << "exec failed: " << (msg ? msg : "") << " in " << sql.toStdString();
    }
    sqlite3_free(msg);
}

} // namespace dbtest
