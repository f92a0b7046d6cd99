// Opening databases: the workgroup login, read-only and exclusive opens, files that are not ours.

#include "support/dbfixture.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>

using namespace dbtest;

namespace
{

// A null pointer and an empty string mean different things here: null keeps the right value, while
// "" is handed to the engine as it is. Each row departs from the right account and password in at
// most one of the two, so a refusal points to that one.
struct LoginCase {
    // Becomes the last part of the test's name, so it must be unique within the list and hold only
    // ASCII letters, digits and underscores.
    const char* name;
    const char* user;     // nullptr: the owner account
    const char* password; // nullptr: the right password
    // 0 means that the open must succeed; any other value must come both from the failed open and
    // from the first entry of the engine's error list.
    int error;
};

class Login : public EmptyFilesTest, public ::testing::WithParamInterface<LoginCase>
{
};

} // namespace

TEST_P(Login, IsCheckedWhenADatabaseIsFirstOpened)
{
    const LoginCase& c = GetParam();
    db::Engine& e = db::Engine::instance();
    e.reset(); // nothing verified yet in this process
    e.setSystemDB(files.workgroup);
    e.setDefaultUser(c.user ? QString::fromUtf8(c.user) : core::ownerAccount);
    e.setDefaultPassword(c.password ? QString::fromUtf8(c.password) : password);
    EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.main); }), c.error);
    if (c.error) {
        // Stops the test here when the list is empty, because front() below needs an entry.
        ASSERT_FALSE(e.errors().empty());
        EXPECT_EQ(e.errors().front().number, c.error);
        EXPECT_FALSE(e.errors().front().description.isEmpty());
        // The password is never part of what the engine reports.
        EXPECT_FALSE(e.errors().front().description.contains(password));
        // A second try fails just the same: a refusal is never remembered as a login.
        EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.answers); }), c.error);
    }
}

// Letter case counts for the password but not for the account: the owner's name in capitals gets
// in, the password with a small first letter does not.
INSTANTIATE_TEST_SUITE_P(
    Workgroup, Login,
    ::testing::Values(LoginCase{"owner", nullptr, nullptr, 0}, LoginCase{"ownerInOtherCase", "NJUDBXNGUZT", nullptr, 0},
                      LoginCase{"wrongPassword", nullptr, "Пароль-владельца 2", db::err::notValidAccount},
                      LoginCase{"emptyPassword", nullptr, "", db::err::notValidAccount},
                      LoginCase{"passwordInOtherCase", nullptr, "пароль-владельца 1", db::err::notValidAccount},
                      LoginCase{"wrongAccount", "adminzelmar", nullptr, db::err::notValidAccount},
                      LoginCase{"defaultAccount", "", nullptr, db::err::notValidAccount}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmptyFilesTest, AMissingOrForeignWorkgroupFileIsRefused)
{
    db::Engine& e = db::Engine::instance();
    e.reset();
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(password);
    // No path at all, a path without a file, and an existing database that is no workgroup file
    // all give the same 3028. The database being opened is a good one, so the error can only stem
    // from the workgroup setting.
    for (const QString& wg : {QString(), path(QStringLiteral("NONE.MDW")), files.main}) {
        // Each round starts from a reset engine and sets everything again, so no result depends on
        // the round before.
        e.reset();
        e.setSystemDB(wg);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(password);
        EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.main); }), 3028) << wg.toStdString();
    }
}

TEST_F(EmptyFilesTest, ThePasswordIsVerifiedOncePerProcessAndSettings)
{
    db::Engine& e = db::Engine::instance();
    e.reset();
    useEngine(files);
    // This open does the one full check of the login; the opens in the loop below rely on its
    // result.
    e.defaultWorkspace().openDatabase(files.main);
    // Later opens do not read the workgroup file again (it could even be gone meanwhile)...
    ASSERT_TRUE(QFile::rename(files.workgroup, files.workgroup + QStringLiteral(".away")));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 20; ++i)
        e.defaultWorkspace().openDatabase(files.main);
    // The limit covers all twenty opens together, so 50 ms each on average.
    EXPECT_LT(t.elapsed(), 1000);
    // The file has to be back before the password changes: the next open checks the login again,
    // and without the file it would end in 3028 instead of notValidAccount.
    ASSERT_TRUE(QFile::rename(files.workgroup + QStringLiteral(".away"), files.workgroup));
    // ...but other settings are checked again, also after the workspace was closed and made anew.
    e.defaultWorkspace().close();
    e.setDefaultPassword(QStringLiteral("другой"));
    EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.main); }), db::err::notValidAccount);
    e.defaultWorkspace().close();
    // The refusal just before must not stick either: with the right password the same file opens
    // again.
    e.setDefaultPassword(password);
    EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.main); }), 0);
    // Settings changed while the workspace is open apply to the next open; what is open stays.
    auto kept = e.defaultWorkspace().openDatabase(files.main);
    e.setDefaultPassword(QStringLiteral("третий"));
    EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.main); }), db::err::notValidAccount);
    EXPECT_TRUE(kept->isOpen());
    // A query shows that the connection still works, beyond what isOpen() reports. The count is 0
    // because this fixture's tables start empty.
    EXPECT_EQ(scalar(*kept, QStringLiteral("select count(*) from groupi")).toLong(), 0);
}

TEST_F(EmptyFilesTest, ClosingTheWorkspaceClosesItsDatabasesAndTheNextOneIsMadeAnew)
{
    db::Engine& e = db::Engine::instance();
    // The reference is kept past close() so that the closed workspace itself can be tested; asking
    // the engine again would give the new one.
    db::Workspace& ws = e.defaultWorkspace();
    auto maindb = ws.openDatabase(files.main);
    // Opened before the close to show that closing reaches down two levels, from the workspace
    // through the database to the recordset.
    auto rs = maindb->openRecordset(QStringLiteral("select * from groupi"), db::RecordsetType::Dynaset);
    ws.close();
    EXPECT_FALSE(ws.isOpen());
    EXPECT_FALSE(maindb->isOpen());
    EXPECT_EQ(errorOf([&] { maindb->execute(QStringLiteral("delete from groupi")); }), 3420);
    EXPECT_EQ(errorOf([&] { rs->eof(); }), 3420);
    EXPECT_EQ(errorOf([&] { ws.openDatabase(files.main); }), 3420);
    db::Workspace& again = e.defaultWorkspace();
    EXPECT_TRUE(again.isOpen());
    EXPECT_EQ(errorOf([&] { again.openDatabase(files.main); }), 0);
}

TEST_F(EmptyFilesTest, FilesThatAreNoDatabasesOfOursFailAtOpen)
{
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    // A path without a file has its own number, 3024; files that exist but are not accepted give
    // 3343 below.
    EXPECT_EQ(errorOf([&] { ws.openDatabase(path(QStringLiteral("NOTHERE.MDB"))); }), 3024);
    // A text file, an empty file, a SQLite file of another program, the workgroup file.
    QFile text(path(QStringLiteral("text.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    // SQLite itself takes a file of zero length for a new, empty database, so the refusal has to
    // come from a check beyond SQLite's own open.
    QFile empty(path(QStringLiteral("empty.mdb")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    {
        // Written through SQLite directly, past the engine. The result is a sound SQLite file with
        // a table named like one of ours, so neither the format nor a known table name is enough
        // to be accepted.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path(QStringLiteral("other.mdb"))).constData(), &other), SQLITE_OK);
        sqlite3_exec(other, "CREATE TABLE groupi (groupid INTEGER PRIMARY KEY, groupname TEXT)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(other);
    }
    for (const QString& f : {path(QStringLiteral("text.mdb")), path(QStringLiteral("empty.mdb")),
                             path(QStringLiteral("other.mdb")), files.workgroup})
        EXPECT_EQ(errorOf([&] { ws.openDatabase(f); }), 3343) << f.toStdString();
    // If the file could not be read, this would be an empty array and the comparison below would
    // fail.
    const QByteArray before = [&] {
        QFile f(path(QStringLiteral("text.mdb")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(before, QByteArray(4096, 'x')); // left as it was
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("text.mdb-wal"))));
}

TEST_F(EmptyFilesTest, ADatabaseOfAnotherOwnerIsRefused)
{
    db::Engine& e = db::Engine::instance();
    {
        // The block ends the raw connection before the engine opens the file. Only the owner entry
        // differs, hence 3033 and not the 3343 of a foreign file.
        RawFile raw(files.pictures, false);
        raw.exec(QStringLiteral("UPDATE msys_engine SET value = 'someone' WHERE key = 'owner'"));
    }
    EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.pictures); }), 3033);
}

TEST_F(SystemFilesTest, AReadOnlyDatabaseRefusesEveryWrite)
{
    auto ro = openMain(true);
    EXPECT_TRUE(ro->readOnly());
    EXPECT_GT(scalar(*ro, QStringLiteral("select count(*) from voprosi")).toLong(), 0);
    EXPECT_EQ(errorOf([&] { ro->execute(QStringLiteral("delete from oprosi")); }), db::err::readOnlyDatabase);
    EXPECT_EQ(errorOf([&] { ro->execute(QStringLiteral("insert into groupi(groupname) values ('x')")); }),
              db::err::readOnlyDatabase);
    EXPECT_EQ(errorOf([&] { ro->execute(QStringLiteral("update groupi set groupname='x'")); }),
              db::err::readOnlyDatabase);
    // Opening a dynaset is still allowed here; it reports that it is not updatable, and the
    // refusal comes with each attempt to change a row.
    auto rs = ro->openRecordset(QStringLiteral("select * from groupi"), db::RecordsetType::Dynaset);
    EXPECT_FALSE(rs->updatable());
    EXPECT_EQ(errorOf([&] { rs->edit(); }), db::err::readOnlyDatabase);
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), db::err::readOnlyDatabase);
    EXPECT_EQ(errorOf([&] { rs->deleteCurrent(); }), db::err::readOnlyDatabase);
    // Building a table definition is not refused, only appending it to the database is.
    db::TableDef t = ro->createTableDef(QStringLiteral("extra"));
    t.createField(QStringLiteral("a"), db::FieldType::Long);
    EXPECT_EQ(errorOf([&] { ro->appendTableDef(t); }), db::err::readOnlyDatabase);
    EXPECT_EQ(errorOf([&] { ro->deleteTableDef(QStringLiteral("groupi")); }), db::err::readOnlyDatabase);
    // Nothing changed.
    auto rw = openMain();
    // Still the two groups the fixture starts with, so the refused insert added none.
    EXPECT_EQ(scalar(*rw, QStringLiteral("select count(*) from groupi")).toLong(), 2);
    EXPECT_GT(scalar(*rw, QStringLiteral("select count(*) from oprosi")).toLong(), 0);
    // And the read-only database sees what others write.
    rw->execute(QStringLiteral("insert into groupi(groupname) values ('Новая')"));
    // Two groups plus the new one make 3, read through the connection that was open before the
    // insert.
    EXPECT_EQ(scalar(*ro, QStringLiteral("select count(*) from groupi")).toLong(), 3);
}

// The monitor and the statistics read the databases read-only; when they are the last to close a
// file, nothing of its write-ahead log may stay beside it in the user's folder.
TEST_F(SystemFilesTest, AReadOnlyDatabaseLeavesNoLogFilesBehind)
{
    {
        auto rw = openAnswers();
        rw->execute(QStringLiteral("insert into otveti(oprosid, voprosid) values (7, 8)"));
    }
    // Returns the endings found rather than a yes or no, so a failure names the file left over.
    // The first two belong to SQLite's write-ahead log, the third to its rollback journal.
    const auto sidecars = [&] {
        QStringList found;
        for (const char* ending : {"-wal", "-shm", "-journal"})
            if (QFile::exists(files.answers + QLatin1String(ending)))
                found << QLatin1String(ending);
        return found;
    };
    // The starting point must be clean, or the check after the read-only close could not tell
    // whose files it found.
    ASSERT_EQ(sidecars(), QStringList());
    {
        auto ro = openAnswers(true);
        EXPECT_TRUE(ro->readOnly());
        EXPECT_GT(scalar(*ro, QStringLiteral("select count(*) from otveti")).toLong(), 0);
        EXPECT_EQ(errorOf([&] { ro->execute(QStringLiteral("delete from otveti")); }), db::err::readOnlyDatabase);
        // This is the last connection to the file. SQLite normally removes the log at the last
        // close, but a connection opened read-only cannot do that by itself.
        ro->close();
    }
    EXPECT_EQ(sidecars(), QStringList());
    // Opened only after the check for leftover files, since this connection could create some of
    // its own. The row written at the start must still be in the database itself.
    RawFile raw(files.answers);
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM otveti WHERE oprosid = 7")), QList<QStringList>({{"1"}}));
}

TEST_F(EmptyFilesTest, AnExclusiveOpenNeedsTheFileToItself)
{
    db::Workspace& ws = db::Engine::instance().defaultWorkspace();
    {
        auto shared = ws.openDatabase(files.answers);
        // The second argument asks for exclusive use, which one ordinary open elsewhere is enough
        // to prevent, even within the same workspace.
        EXPECT_EQ(errorOf([&] { ws.openDatabase(files.answers, true); }), db::err::fileInUse);
    }
    // Succeeds because the shared database went out of scope with the block above.
    auto only = ws.openDatabase(files.answers, true);
    only->execute(QStringLiteral("insert into otveti(oprosid, voprosid) values (1, 2)"));
    EXPECT_EQ(scalar(*only, QStringLiteral("select count(*) from otveti")).toLong(), 1);
    // The rule holds the other way round too: an ordinary open fails while the exclusive one
    // lasts.
    EXPECT_EQ(errorOf([&] { ws.openDatabase(files.answers); }), db::err::fileInUse);
    only->close();
    // close() alone gives the file free; the variable is still in scope at this point.
    EXPECT_EQ(errorOf([&] { ws.openDatabase(files.answers); }), 0);
}
