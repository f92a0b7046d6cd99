// The journal a database is kept in, chosen by the file system it lies on: write-ahead logging on
// a local disk, the rollback journal on a network share; a file another program holds is left in
// the journal it has, and the open says so.

#include "platform/db/detail/filesystem.h"
#include "support/dbfixture.h"

#include <QDir>
#include <linux/magic.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbtest;
using db::fs::Journal;

namespace
{

// One file system type number, as statfs reports it, and the journal expected for it. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct FileSystemCase {
    const char* name;
    quint64 type;
    Journal journal;
};

void PrintTo(const FileSystemCase& c, std::ostream* os)
{
    *os << c.name;
}

class JournalForFileSystem : public ::testing::TestWithParam<FileSystemCase>
{
};

TEST_P(JournalForFileSystem, IsChosenByTheTypeOfTheFolder)
{
    // The choice depends on the number alone, so types that are not mounted on this machine can be
    // tested as well.
    EXPECT_EQ(db::fs::journalFor(GetParam().type), GetParam().journal);
}

// Write-ahead logging is expected only for types known to be local, because its index is memory
// shared between processes of one computer. Network, cluster and FUSE types get the rollback
// journal, and so does an unknown number. In the sign-extended case 0xFF534D42 has its top bit set
// and widens to 0xFFFFFFFFFF534D42, which must still be matched.
INSTANTIATE_TEST_SUITE_P(Types, JournalForFileSystem,
                         ::testing::Values(FileSystemCase{"nfs", NFS_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"smb", SMB_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"cifs", CIFS_SUPER_MAGIC, Journal::Rollback},
                                           // where f_type is a signed word the top bit spreads into the high half
                                           FileSystemCase{"cifs_sign_extended", 0xFFFFFFFFFF534D42ull,
                                                          Journal::Rollback},
                                           FileSystemCase{"smb2", SMB2_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"ninep", V9FS_MAGIC, Journal::Rollback},
                                           FileSystemCase{"openafs", AFS_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"kafs", AFS_FS_MAGIC, Journal::Rollback},
                                           FileSystemCase{"coda", CODA_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"ceph", CEPH_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"lustre", 0x0BD00BD0, Journal::Rollback},
                                           FileSystemCase{"gfs2", 0x01161970, Journal::Rollback},
                                           FileSystemCase{"ocfs2", OCFS2_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"gpfs", 0x47504653, Journal::Rollback},
                                           FileSystemCase{"fuse", FUSE_SUPER_MAGIC, Journal::Rollback},
                                           FileSystemCase{"vboxsf", 0x786F4256, Journal::Rollback},
                                           FileSystemCase{"ext4", EXT4_SUPER_MAGIC, Journal::WriteAheadLog},
                                           FileSystemCase{"xfs", XFS_SUPER_MAGIC, Journal::WriteAheadLog},
                                           FileSystemCase{"btrfs", BTRFS_SUPER_MAGIC, Journal::WriteAheadLog},
                                           FileSystemCase{"tmpfs", TMPFS_MAGIC, Journal::WriteAheadLog},
                                           FileSystemCase{"overlayfs", OVERLAYFS_SUPER_MAGIC, Journal::WriteAheadLog},
                                           FileSystemCase{"zfs", 0x2FC12FC1, Journal::WriteAheadLog},
                                           FileSystemCase{"f2fs", F2FS_SUPER_MAGIC, Journal::WriteAheadLog},
                                           FileSystemCase{"vfat", MSDOS_SUPER_MAGIC, Journal::WriteAheadLog},
                                           FileSystemCase{"unknown", 0x12345678, Journal::Rollback}),
                         [](const ::testing::TestParamInfo<FileSystemCase>& i) { return std::string(i.param.name); });

TEST(JournalAt, AFolderThatCannotBeAskedGetsTheJournalThatIsSafeEverywhere)
{
    // The folder does not exist, so there is no type to choose by, and the answer must be the
    // rollback journal.
    EXPECT_EQ(db::fs::journalAt(QStringLiteral("/no/such/folder/ZEDO32.MDB")), Journal::Rollback);
    const QString temp = QDir::tempPath();
    const std::optional<quint64> type = db::fs::folderFileSystem(temp);
    ASSERT_TRUE(type.has_value());
    // Compared with the choice for the folder's own type rather than with a fixed journal, so the
    // test holds whatever file system the temporary folder lies on.
    EXPECT_EQ(db::fs::journalAt(temp + QStringLiteral("/ZEDO32.MDB")), db::fs::journalFor(*type));
}

// The header's write and read versions: 1 for the rollback journal, 2 for write-ahead logging.
int headerJournal(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The two versions are bytes 18 and 19 of the SQLite header, hence the 20 bytes. A file that
    // cannot be opened, is shorter (an empty one, say) or has differing versions gives -1, which
    // equals neither constant below.
    const QByteArray h = f.read(20);
    return h.size() == 20 && h[18] == h[19] ? h[18] : -1;
}
constexpr int rollbackHeader = 1;
constexpr int walHeader = 2;

// Another program holding the file through plain SQLite: it opens the file, runs `sql` and keeps
// the connection (and whatever transaction `sql` left open) until the object goes.
class OtherProgram
{
  public:
    // Uses a forked process because SQLite's file locks on Unix belong to a process. One pipe
    // brings back the child's verdict; the other carries no data, and closing it tells the child
    // to finish. If a pipe or the fork fails, ready() stays false and the test stops at its
    // assertion.
    OtherProgram(const QString& path, const char* sql)
    {
        int toParent[2];
        int fromParent[2];
        if (::pipe(toParent) != 0 || ::pipe(fromParent) != 0)
            return;
        // Encoded before the fork, so the child needs nothing from Qt.
        const QByteArray file = QFile::encodeName(path);
        pid_ = ::fork();
        // The child must close its own copy of the writing end of fromParent: while it held one,
        // its read below would never meet the end of the pipe and end() would wait forever.
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(fromParent[1]);
            sqlite3* db = nullptr;
            // Stays 'f' unless both the open and the SQL succeed; only 'r' makes the object ready.
            char state = 'f';
            if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(db, 5000);
                if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
                    state = 'r';
            }
            (void)!::write(toParent[1], &state, 1);
            // Nothing is ever written here, so the read blocks until the parent closes its end,
            // which also happens if the test process dies.
            char c;
            while (::read(fromParent[0], &c, 1) > 0) {
            }
            // Closing rolls back a transaction that `sql` left open. The child then leaves by
            // _exit, so the exit handlers and buffered output copied from the test program do not
            // run a second time.
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(toParent[1]);
        ::close(fromParent[0]);
        go_ = fromParent[1];
        char state = 0;
        // Blocks until the child has run its SQL, so its locks are in place when the constructor
        // returns. A child that dies early closes the pipe, the read returns 0 and the object is
        // not ready.
        ready_ = pid_ > 0 && ::read(toParent[0], &state, 1) == 1 && state == 'r';
        ::close(toParent[0]);
    }
    ~OtherProgram() { end(); }
    // A copy would close the same descriptor and wait for the same child twice.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool ready() const { return ready_; }
    // May be called by the test and again by the destructor; the fields set to -1 make the second
    // call do nothing. The pipe is closed before the wait, since the child leaves only then. On
    // return the child is gone and its locks with it.
    void end()
    {
        if (go_ >= 0)
            ::close(go_);
        go_ = -1;
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool ready_ = false;
};

class JournalOfAFile : public EmptyFilesTest
{
};

TEST_F(JournalOfAFile, OnANetworkShareANewDatabaseKeepsTheRollbackJournal)
{
    const db::fs::NetworkShareForTests share(dir.path());
    const QString p = path(QStringLiteral("new.mdb"));
    auto d = db::Engine::instance().createDatabase(p, QString());
    db::TableDef t = d->createTableDef(QStringLiteral("t"));
    t.createField(QStringLiteral("x"), db::FieldType::Long);
    d->appendTableDef(t);
    d->execute(QStringLiteral("insert into t (x) values (1)"));
    // Checked after a table and a row were written, so the header is on disk and any log would
    // have appeared.
    EXPECT_EQ(headerJournal(p), rollbackHeader);
    EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-shm")));
}

TEST_F(JournalOfAFile, OnANetworkShareAFileInWalModeIsTakenOutOfItByAnyOpen)
{
    for (const bool readOnly : {false, true}) {
        // Each pass needs a file still in WAL mode, and the first pass has already converted the
        // main file, so the read-only pass takes the answers file.
        const QString p = readOnly ? files.answers : files.main;
        ASSERT_EQ(headerJournal(p), walHeader);
        {
            const db::fs::NetworkShareForTests share(dir.path());
            auto d = db::Engine::instance().defaultWorkspace().openDatabase(p, false, readOnly);
            // Read while the database is still open, which shows that the open itself made the
            // change and not the close. A read-only open must make it too.
            EXPECT_EQ(headerJournal(p), rollbackHeader) << "read-only " << readOnly;
            d->close();
        }
        EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-wal")));
        EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-shm")));
    }
}

// Taking the file out of WAL mode needs it to itself; the program that holds it would go on
// writing a log nobody else reads.
TEST_F(JournalOfAFile, OnANetworkShareAFileAnotherProgramHoldsInWalModeIsLeftAsItIs)
{
    ASSERT_EQ(headerJournal(files.main), walHeader);
    // The query is finished, but in WAL mode a connection that has read keeps a shared lock on the
    // file until it closes, and that is enough to prevent the change of journal.
    OtherProgram station(files.main, "SELECT count(*) FROM msys_engine");
    ASSERT_TRUE(station.ready());
    const db::fs::NetworkShareForTests share(dir.path());
    // Caught by hand because the text is checked along with the number: it must name the file and
    // say that it lies in a network folder.
    try {
        openMain();
        ADD_FAILURE() << "opened a file in WAL mode on a share while another program holds it";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::err::fileInUse);
        EXPECT_TRUE(e.description().contains(files.main)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("сетевой папке"))) << e.description().toStdString();
    }
    // The refused open must have changed nothing; once the other program ends, the same open
    // succeeds and converts the file.
    EXPECT_EQ(headerJournal(files.main), walHeader);

    station.end();
    openMain()->close();
    EXPECT_EQ(headerJournal(files.main), rollbackHeader);
}

// On a local disk the rollback journal is safe too: the file is used as it is, and the open
// leaves word of it in the engine's errors.
TEST_F(JournalOfAFile, OnALocalDiskAFileAnotherProgramHoldsInARollbackJournalIsUsedAsItIs)
{
    // The temporary connection closes at the end of this statement, so it does not itself hold the
    // file when the other program comes.
    RawFile(files.main, false).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    ASSERT_EQ(headerJournal(files.main), rollbackHeader);
    // The update changes no value but keeps a write transaction open. In a rollback journal others
    // may still read beside it, so the count below works, while the switch to WAL, which needs the
    // file alone, cannot be made.
    OtherProgram station(files.main, "BEGIN IMMEDIATE; UPDATE msys_engine SET value = value WHERE key = 'format'");
    ASSERT_TRUE(station.ready());
    auto maindb = openMain();
    EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from scenarii")).toLong(), 0);
    EXPECT_EQ(headerJournal(files.main), rollbackHeader);
    const auto& errors = db::Engine::instance().errors();
    ASSERT_FALSE(errors.empty());
    // The same number that is thrown on a share is only recorded here, and the database stays
    // usable.
    EXPECT_EQ(errors.front().number, db::err::fileInUse);
    EXPECT_TRUE(errors.front().description.contains(files.main)) << errors.front().description.toStdString();
    maindb->close();

    // With the holder gone, the next open finds the file free and moves it to write-ahead logging,
    // so the header goes from 1 to 2.
    station.end();
    openMain()->close();
    EXPECT_EQ(headerJournal(files.main), walHeader);
}

} // namespace
