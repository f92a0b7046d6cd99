#pragma once

// A fresh set of system files in a temporary folder, with the engine set up to open them.

#include "platform/db/engine.h"
#include "platform/db/systemfiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

struct sqlite3;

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
    db::SystemFiles files;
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
void useEngine(const db::SystemFiles& f, const QString& pw = password);

} // namespace dbtest
