#pragma once

// A fresh set of system files in a temporary folder, with the engine set up to open them. All in
// this header, so that only GoogleTest executables of this folder need GoogleTest.

#include "app/mkdb/demobank.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace dbtest
{

inline const QString password = QStringLiteral("Пароль-владельца 1");

class SystemFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // With the demonstration bank (the default) or empty.
    virtual bool withDemo() const { return true; }

    std::unique_ptr<db::Database> openMain(bool readOnly = false);
    std::unique_ptr<db::Database> openAnswers(bool readOnly = false);
    std::unique_ptr<db::Database> openPictures(bool readOnly = false);

    QString path(const QString& name) const { return dir.filePath(name); }
    // A single value of a query, run on a snapshot of the main database.
    db::Value scalar(db::Database& d, const QString& sql);

    QTemporaryDir dir;
    core::SystemFiles files;
};

class EmptyFilesTest : public SystemFilesTest
{
  protected:
    bool withDemo() const override { return false; }
};

// The error number a call raises, 0 when it raises none.
int errorOf(const std::function<void()>& f);

// Reads a file with plain SQLite, as any other program would.
struct RawFile {
    explicit RawFile(const QString& path, bool readOnly = true);
    ~RawFile();
    QList<QStringList> rows(const QString& sql);
    void exec(const QString& sql);
    sqlite3* db = nullptr;
};

// Settings for the default workspace (made anew when it was closed or never made).
void useEngine(const core::SystemFiles& f, const QString& pw = password);

inline void useEngine(const core::SystemFiles& f, const QString& pw)
{
    db::Engine& e = db::Engine::instance();
    e.setSystemDB(f.workgroup);
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(pw);
}

inline void SystemFilesTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    db::Engine::instance().reset();
    files = core::createSystemFiles(dir.path(), password);
    if (withDemo())
        demobank::fillDemoBank(files, password);
    useEngine(files);
}

inline void SystemFilesTest::TearDown()
{
    db::Engine::instance().reset();
}

inline std::unique_ptr<db::Database> SystemFilesTest::openMain(bool readOnly)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(files.main, false, readOnly);
}

inline std::unique_ptr<db::Database> SystemFilesTest::openAnswers(bool readOnly)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(files.answers, false, readOnly);
}

inline std::unique_ptr<db::Database> SystemFilesTest::openPictures(bool readOnly)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(files.pictures, false, readOnly);
}

inline db::Value SystemFilesTest::scalar(db::Database& d, const QString& sql)
{
    auto rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
    if (rs->eof())
        return db::Value();
    return rs->value(0);
}

inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return e.number();
    }
    return 0;
}

inline RawFile::RawFile(const QString& path, bool readOnly)
{
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                    nullptr);
    sqlite3_busy_timeout(db, 5000);
}

inline RawFile::~RawFile()
{
    sqlite3_close(db);
}

inline QList<QStringList> RawFile::rows(const QString& sql)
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
            r << (t ? QString::fromUtf8(t) : QStringLiteral("<null>"));
        }
        out << r;
    }
    sqlite3_finalize(s);
    return out;
}

inline void RawFile::exec(const QString& sql)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        ADD_FAILURE() << "exec failed: " << (msg ? msg : "") << " in " << sql.toStdString();
    }
    sqlite3_free(msg);
}

} // namespace dbtest
