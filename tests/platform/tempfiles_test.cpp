/*
 * Checks on the real file system that temporary folders and files are open to their owner only,
 * get fresh names and disappear afterwards. Most tests work inside a QTemporaryDir of their own,
 * so nothing they plant outlives them. Creation at a fixed path is tried against existing files
 * and links, which must stay as they were. The folder shared by the whole program is tested last;
 * since it goes away only at exit, the test program starts itself again as a child process.
 */
#include "platform/paths.h"
#include "platform/tempfiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{

// lstat describes a link itself and not what it points to. On failure the result is mode_t(-1),
// which no expected value equals.
mode_t rightsOf(const QString& path)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    // Drops the file type but keeps the set-id and sticky bits along with the permissions, so a
    // comparison with 0700 also requires those to be clear.
    return st.st_mode & 07777;
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, not the
// calling test. The file is closed, and so flushed, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TempFiles : public ::testing::Test
{
  protected:
    // GoogleTest builds a new fixture for each test, so each one gets an empty base, deleted
    // together with its content at the end.
    QTemporaryDir base;
};

TEST_F(TempFiles, FolderIsPrivateAndGoneAfterwards)
{
    // Kept outside the scope, since the path is still needed after the folder object is gone.
    QString path;
    {
        platform::TempFolder folder(base.path());
        ASSERT_TRUE(folder.isValid());
        path = folder.path();
        EXPECT_TRUE(QFileInfo(path).isDir());
        // The new folder lies directly in the base, not in some level between.
        EXPECT_EQ(QFileInfo(path).dir().absolutePath(), QDir(base.path()).absolutePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("ruvidadi-"));
        EXPECT_EQ(rightsOf(path), mode_t(0700));
        // Leaves a file behind, so the removal has to cope with a folder that is not empty.
        ASSERT_TRUE(folder.createFile("velrpict.tmp").has_value());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(TempFiles, TwoFoldersHaveDifferentNames)
{
    platform::TempFolder a(base.path()), b(base.path());
    ASSERT_TRUE(a.isValid() && b.isValid());
    EXPECT_NE(a.path(), b.path());
}

TEST_F(TempFiles, FolderInAMissingBaseIsNotValid)
{
    // A missing base is not created. The object then stays invalid and hands out no files, rather
    // than falling back to another place.
    platform::TempFolder folder(base.filePath("missing"));
    EXPECT_FALSE(folder.isValid());
    EXPECT_EQ(folder.createFile(), std::nullopt);
}

TEST_F(TempFiles, NewFileIsEmptyOwnerOnlyAndUnpredictablyNamed)
{
    platform::TempFolder folder(base.path());
    const auto a = folder.createFile("velrpict.tmp");
    // The same hint while the first file still exists: it must give a second file, not the first
    // one again.
    const auto b = folder.createFile("velrpict.tmp");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(QFileInfo(*a).size(), 0);
    EXPECT_EQ(rightsOf(*a), mode_t(0600));
}

TEST_F(TempFiles, WrittenFileHoldsExactlyTheBytes)
{
    platform::TempFolder folder(base.path());
    QByteArray bytes;
    // Covers each byte value once, so a stop at the zero byte or a translation of line ends would
    // show.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    const auto path = folder.writeFile("1234.tmp", bytes);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(contentOf(*path), bytes);
}

struct HintCase {
    const char* name;
    QString hint;
    // Anchored at both ends, so nothing may stand before or after the expected name.
    QString pattern;
};

void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.name;
}

class TempFileNames : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(TempFileNames, FollowTheHintInsideTheFolder)
{
    // Declared before the folder, so the folder is removed first and its base after it.
    QTemporaryDir base;
    platform::TempFolder folder(base.path());
    const auto path = folder.createFile(GetParam().hint);
    ASSERT_TRUE(path.has_value());
    // Whatever path the hint names, the file has to land in the folder itself.
    EXPECT_EQ(platform::folderOf(*path), folder.path());
    const QString name = platform::fileNameOf(*path);
    EXPECT_TRUE(QRegularExpression(GetParam().pattern).match(name).hasMatch()) << name.toStdString();
}

// Only the last part of a hint counts, with slashes and backslashes both separating: "../../etc/x
// y.png" leaves "x y.png", the blank becomes "_", and twelve characters go in before the
// extension, as in "x_y-" + twelve + ".png". A missing extension becomes ".tmp". An empty hint or
// a name starting with a dot, such as ".hidden", falls back to "tmp" for both parts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TempFileNames,
    ::testing::Values(HintCase{"editor_picture", "velrpict.tmp", "^velrpict-[a-z0-9]{12}\\.tmp$"},
                      HintCase{"question_id", "1234.tmp", "^1234-[a-z0-9]{12}\\.tmp$"},
                      HintCase{"no_hint", "", "^tmp-[a-z0-9]{12}\\.tmp$"},
                      HintCase{"no_extension", "picture", "^picture-[a-z0-9]{12}\\.tmp$"},
                      HintCase{"hint_naming_another_folder", "../../etc/x y.png", "^x_y-[a-z0-9]{12}\\.png$"},
                      HintCase{"windows_path_as_hint", "c:\\temp\\velrpict.tmp", "^velrpict-[a-z0-9]{12}\\.tmp$"},
                      HintCase{"dot_name", ".hidden", "^tmp-[a-z0-9]{12}\\.tmp$"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempFiles, PrePlantedLinkIsRefusedAndItsTargetUntouched)
{
    const QString target = base.filePath("target");
    writeFile(target, "precious");
    const QString link = base.filePath("velrpict.tmp");
    ASSERT_TRUE(QFile::link(target, link));

    // Opening the path in the ordinary way would follow the link and overwrite the target. The
    // link must also survive as a link, not be replaced by a new file.
    EXPECT_FALSE(platform::createExclusive(link, "overwritten"));
    EXPECT_EQ(contentOf(target), "precious");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(TempFiles, DanglingLinkIsRefusedAndNothingCreatedWhereItPoints)
{
    const QString target = base.filePath("nowhere");
    const QString link = base.filePath("velrpict.tmp");
    ASSERT_TRUE(QFile::link(target, link));

    // An existence check that follows links finds nothing here, and a plain create would then make
    // the target. The name itself being taken has to be enough for a refusal.
    EXPECT_FALSE(platform::createExclusive(link, "x"));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(TempFiles, ExistingFileIsRefusedAndKeepsItsContent)
{
    const QString path = base.filePath("velrpict.tmp");
    writeFile(path, "old");
    EXPECT_FALSE(platform::createExclusive(path, "new"));
    EXPECT_EQ(contentOf(path), "old");
}

TEST_F(TempFiles, ExclusiveFileIsCreatedWithItsBytes)
{
    const QString path = base.filePath("new.tmp");
    EXPECT_TRUE(platform::createExclusive(path, "abc"));
    EXPECT_EQ(contentOf(path), "abc");
    EXPECT_EQ(rightsOf(path), mode_t(0600));
}

TEST_F(TempFiles, RemovalDeletesALinkInsideButNotWhatItPointsTo)
{
    const QString outside = base.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(outside + "/keep.txt", "keep");
    {
        platform::TempFolder folder(base.path());
        // Links to a folder and to a file are both planted: the recursive removal must delete the
        // links without descending into the first or touching what the second names.
        ASSERT_TRUE(QFile::link(outside, folder.path() + "/link"));
        ASSERT_TRUE(QFile::link(outside + "/keep.txt", folder.path() + "/filelink"));
    }
    EXPECT_EQ(contentOf(outside + "/keep.txt"), "keep");
}

TEST(ProgramTempFolder, IsOneOwnerOnlyFolderForTheWholeRun)
{
    const QString folder = platform::tempFolder();
    ASSERT_FALSE(folder.isEmpty());
    // A second call returns the same folder instead of creating another.
    EXPECT_EQ(platform::tempFolder(), folder);
    EXPECT_EQ(rightsOf(folder), mode_t(0700));
    const auto path = platform::writeTempFile("velrpict.tmp", "GIF89a");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(platform::folderOf(*path), folder);
    EXPECT_EQ(contentOf(*path), "GIF89a");
    const auto empty = platform::createTempFile();
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(QFileInfo(*empty).size(), 0);
}

// Runs this test once more in a process of its own, which creates the folder and a file in it
// and ends normally; the folder must be gone afterwards.
TEST(ProgramTempFolder, IsRemovedWhenTheProgramEnds)
{
    // Tells the child from the parent; without this branch each run would start yet another. The
    // child returns normally, because the removal is tied to the ordinary end of the program.
    if (qEnvironmentVariableIsSet("RUVIDADI_TEMPFOLDER_CHILD")) {
        ASSERT_TRUE(platform::createTempFile("velrpict.tmp").has_value());
        std::printf("folder=%s\n", qUtf8Printable(platform::tempFolder()));
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RUVIDADI_TEMPFOLDER_CHILD", "1");
    child.setProcessEnvironment(env);
    // The filter limits the child to this one test, so its exit code speaks for nothing else.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ProgramTempFolder.IsRemovedWhenTheProgramEnds"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // GoogleTest writes its own lines to the same output, so the path is searched for and then cut
    // from after the seven characters of "folder=" to the end of the line.
    const qsizetype at = out.indexOf("folder=");
    ASSERT_GE(at, 0) << out.toStdString();
    const QString folder = out.mid(at + 7).section(u'\n', 0, 0);
    // Makes sure a real folder name was read; an empty or garbled path would not exist either and
    // would let the last check pass.
    EXPECT_TRUE(platform::fileNameOf(folder).startsWith("ruvidadi-")) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
