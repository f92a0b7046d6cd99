// The rights of the files the engine makes: the system's files and their journals for the owner
// and the lab's group, whatever the umask of the user who made them; nobody else.

#include "platform/db/detail/filesystem.h"
#include "support/dbfixture.h"
#include "support/filemodes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

using namespace dbtest;

namespace
{

// Modes are compared whole, so a missing group bit and an extra bit for others both fail: 0660 is
// reading and writing for owner and group, and nothing else.
constexpr int group = 0660;
constexpr int owner = 0600;

// Runs each test body under the umask given as the parameter. The umask belongs to the whole
// process, so child programs started by a test inherit it too.
class NewFilesUnderUmask : public EmptyFilesTest, public ::testing::WithParamInterface<mode_t>
{
  protected:
    void SetUp() override
    {
        EmptyFilesTest::SetUp();
        // Set after the base SetUp, so the fixture's own files are made under the umask the
        // process already had and only what the test body makes is put to the proof.
        mask_ = std::make_unique<UmaskScope>(GetParam());
    }
    void TearDown() override
    {
        mask_.reset();
        EmptyFilesTest::TearDown();
    }

    // Gives back an open database holding table t with one Long field x, so a test can insert a
    // row at once. The caller decides when it closes, which matters where sidecar files are
    // examined.
    std::unique_ptr<db::Database> create(const QString& name,
                                         db::Engine::FileAccess access = db::Engine::FileAccess::OwnerAndGroup)
    {
        auto d = db::Engine::instance().createDatabase(path(name), QString(), access);
        db::TableDef t = d->createTableDef(QStringLiteral("t"));
        t.createField(QStringLiteral("x"), db::FieldType::Long);
        d->appendTableDef(t);
        return d;
    }

  private:
    std::unique_ptr<UmaskScope> mask_;
};

TEST_P(NewFilesUnderUmask, TheSystemsFilesAreForTheOwnerAndTheGroup)
{
    const core::SystemFiles set = core::createSystemFiles(path(QStringLiteral("set")), password);
    for (const QString& f : {set.main, set.answers, set.pictures, set.workgroup})
        EXPECT_EQ(modeOf(f), group) << f.toStdString();
}

TEST_P(NewFilesUnderUmask, ANewDatabaseHasExactlyTheRightsItWasCreatedWith)
{
    // The two rights guard both directions: a umask of 077 must not take the group's bits from the
    // shared file, and a umask of 0 must not leave the owner's file wider.
    create(QStringLiteral("shared.mdb"))->close();
    create(QStringLiteral("own.mdb"), db::Engine::FileAccess::OwnerOnly)->close();
    EXPECT_EQ(modeOf(path(QStringLiteral("shared.mdb"))), group);
    EXPECT_EQ(modeOf(path(QStringLiteral("own.mdb"))), owner);
}

// SQLite makes the log, index and journal files itself; they hold the same rows as the file.
TEST_P(NewFilesUnderUmask, TheLogAndIndexFilesTakeTheRightsOfTheDatabase)
{
    for (const auto& [name, access, mode] :
         {std::tuple{QStringLiteral("shared.mdb"), db::Engine::FileAccess::OwnerAndGroup, group},
          std::tuple{QStringLiteral("own.mdb"), db::Engine::FileAccess::OwnerOnly, owner}}) {
        // Must stay open while the modes are read: SQLite normally removes the -wal and -shm files
        // when the last connection closes.
        auto d = create(name, access);
        d->execute(QStringLiteral("insert into t (x) values (1)"));
        for (const char* suffix : {"-wal", "-shm"})
            EXPECT_EQ(modeOf(path(name) + QLatin1String(suffix)), mode) << name.toStdString() << suffix;
    }
}

TEST_P(NewFilesUnderUmask, TheRollbackJournalTakesTheRightsOfTheDatabase)
{
    // Has to stand before the databases are created, because the journal is chosen by the folder's
    // file system and only a share gets the rollback journal here.
    const db::fs::NetworkShareForTests share(dir.path());
    for (const auto& [name, access, mode] :
         {std::tuple{QStringLiteral("shared.mdb"), db::Engine::FileAccess::OwnerAndGroup, group},
          std::tuple{QStringLiteral("own.mdb"), db::Engine::FileAccess::OwnerOnly, owner}}) {
        auto d = create(name, access);
        // The -journal file lives only as long as the write transaction, so its mode is read
        // between the insert and the commit.
        d->beginTrans();
        d->execute(QStringLiteral("insert into t (x) values (1)"));
        EXPECT_EQ(modeOf(path(name) + QStringLiteral("-journal")), mode) << name.toStdString();
        d->commitTrans();
    }
}

TEST_P(NewFilesUnderUmask, TheFileToolMakesTheSetForTheGroupAndItsConfigurationForTheOwner)
{
    const QString set = path(QStringLiteral("tool"));
    const QString ini = path(QStringLiteral("velrconf.ini"));
    QProcess p; // started under this test's umask
    p.start(QStringLiteral(RUVIDADI_BIN_DIR "/ruvidadi-mkdb"),
            {QStringLiteral("--owner-password"), password, QStringLiteral("--config"), ini, set});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const char* name : {"ZEDO32.MDB", "OTVETI.MDB", "VOPRPICI.MDB", "ZELMAR32.MDW"})
        EXPECT_EQ(modeOf(QDir(set).filePath(QLatin1String(name))), group) << name;
    EXPECT_EQ(modeOf(ini), owner);
}

// Under 022 a plain request for 0660 would give 0640, and under 077 it would give 0600, so the
// rights hold only if they are set apart from the umask.
INSTANTIATE_TEST_SUITE_P(Umask, NewFilesUnderUmask, ::testing::Values(mode_t(0), mode_t(022), mode_t(077)),
                         [](const ::testing::TestParamInfo<mode_t>& i) {
                             // Spells the mask in octal, since a test name takes no punctuation:
                             // 022 is 18, whose digits are 0, 2 and 2, giving "umask0022".
                             return "umask0" + std::to_string(i.param >> 6) + std::to_string((i.param >> 3) & 7) +
                                    std::to_string(i.param & 7);
                         });

// A name that is a link, even one to nowhere, is never followed: the file would be made
// wherever the link points, with whatever rights that place gives.
TEST_F(EmptyFilesTest, ANewFileIsNeverMadeThroughALink)
{
    const QString elsewhere = path(QStringLiteral("elsewhere.mdb"));
    const QString link = path(QStringLiteral("link.mdb"));
    // The target does not exist, so a check that follows links would report the name as free; the
    // link itself must count as taken.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(errorOf([&] { db::Engine::instance().createDatabase(link, QString()); }), db::err::databaseExists);
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

} // namespace
