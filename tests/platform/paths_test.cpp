/*
 * Pins down how paths are split, joined, rewritten and matched against names on disk. Most checks
 * are tables of cases run by a parameterized test, with the case name used both as test name and
 * in failure messages. Splitting, joining and replacing an ending are checked as pure text work on
 * paths that need not exist, while the letter case tests build a temporary folder first. The
 * program folder is state shared by the whole process, so its test has to put it back.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

struct SplitCase {
    const char* name;
    QString path;
    QString fileName;
    QString folder;
    QString extension;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class PathSplit : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(PathSplit, AcceptsEitherSeparator)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(platform::fileNameOf(c.path), c.fileName);
    EXPECT_EQ(platform::folderOf(c.path), c.folder);
    EXPECT_EQ(platform::extensionOf(c.path), c.extension);
}

// The split is made at the last separator of either kind and the folder keeps its own separators:
// "D:\tests/sub\doc.rtf" gives "D:\tests/sub". The extension is what follows the last dot of the
// file name, so "/a.b/c" has none and "b.tar.gz" has "gz". A file in the root and a name alone
// both give an empty folder, so the folder cannot tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathSplit,
    ::testing::Values(SplitCase{"native", "/home/u/base/zedo32.mdb", "zedo32.mdb", "/home/u/base", "mdb"},
                      SplitCase{"windows", "D:\\tests\\Zedo32.MDB", "Zedo32.MDB", "D:\\tests", "MDB"},
                      SplitCase{"mixed", "D:\\tests/sub\\doc.rtf", "doc.rtf", "D:\\tests/sub", "rtf"},
                      SplitCase{"root_file", "/zedo32.mdb", "zedo32.mdb", "", "mdb"},
                      SplitCase{"drive_root_file", "C:\\zedo32.mdb", "zedo32.mdb", "C:", "mdb"},
                      SplitCase{"name_alone", "velrconf.ini", "velrconf.ini", "", "ini"},
                      SplitCase{"no_extension", "D:\\tests\\algebra", "algebra", "D:\\tests", ""},
                      SplitCase{"dot_in_folder_only", "/a.b/c", "c", "/a.b", ""},
                      SplitCase{"two_dots", "/a/b.tar.gz", "b.tar.gz", "/a", "gz"},
                      SplitCase{"trailing_separator", "/a/b/", "", "/a/b", ""}, SplitCase{"empty", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct JoinCase {
    const char* name;
    QString folder;
    QString file;
    QString joined;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.name;
}

class PathJoin : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(PathJoin, PutsTheNativeSeparatorBetween)
{
    EXPECT_EQ(platform::joinPath(GetParam().folder, GetParam().file), GetParam().joined);
}

// One separator is put in whatever the folder ends with, so "/base/" gives a double one. An empty
// folder means the root, not the current folder: a bare "velrconf.ini" split and joined again
// would become "/velrconf.ini".
INSTANTIATE_TEST_SUITE_P(Cases, PathJoin,
                         ::testing::Values(JoinCase{"folder", "/home/u/base", "zedo32.mdb", "/home/u/base/zedo32.mdb"},
                                           JoinCase{"empty_folder_is_the_root", "", "zedo32.mdb", "/zedo32.mdb"},
                                           JoinCase{"folder_typed_with_a_final_separator", "/base/", "otveti.mdb",
                                                    "/base//otveti.mdb"},
                                           JoinCase{"empty_name", "/base", "", "/base/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, JoiningTheSplitPartsGivesThePathBack)
{
    // The round trip holds for these because they are absolute and use the native separator;
    // "/zedo32.mdb" depends on an empty folder joining as the root.
    for (const QString& p : {QStringLiteral("/home/u/zedo32.mdb"), QStringLiteral("/zedo32.mdb")})
        EXPECT_EQ(platform::joinPath(platform::folderOf(p), platform::fileNameOf(p)), p);
}

TEST(Paths, StoredWindowsSeparatorsBecomeNative)
{
    // The expected values take "/" as the native separator, as the join cases do.
    EXPECT_EQ(platform::toNativeSeparators("docs\\sub\\q1.doc"), "docs/sub/q1.doc");
    EXPECT_EQ(platform::toNativeSeparators("/already/native"), "/already/native");
}

struct FourCase {
    const char* name;
    QString path;
    QString ending;
    QString result;
};

void PrintTo(const FourCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplaceLastFour : public ::testing::TestWithParam<FourCase>
{
};

TEST_P(ReplaceLastFour, DropsFourCharactersWhateverTheyAre)
{
    EXPECT_EQ(platform::replaceLastFour(GetParam().path, GetParam().ending), GetParam().result);
}

// The cut goes by count and does not look for a dot: "algebra.mdb" loses ".mdb", but "algebra"
// loses "ebra" and becomes "alg_pic.mdb". A path shorter than four characters is dropped whole,
// which leaves just the ending.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceLastFour,
    ::testing::Values(FourCase{"picture_companion", "D:\\tests\\algebra.mdb", "_pic.mdb", "D:\\tests\\algebra_pic.mdb"},
                      FourCase{"no_extension", "D:\\tests\\algebra", "_pic.mdb", "D:\\tests\\alg_pic.mdb"},
                      FourCase{"compacted_copy_keeps_case", "/base/ZEDO32.MDB", "_c.mdb", "/base/ZEDO32_c.mdb"},
                      FourCase{"backup", "/base/otveti.mdb", "_backup.mdb", "/base/otveti_backup.mdb"},
                      FourCase{"shorter_than_four", "abc", "_c.mdb", "_c.mdb"},
                      FourCase{"empty", "", "_c.mdb", "_c.mdb"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCaseCase {
    const char* name;
    QStringList onDisk; // files in the folder; a name ending in "/" is a folder
    QString asWritten;  // the path as written, under the folder
    QString found;      // what it resolves to under the folder; empty: the path as written, unchanged
};

void PrintTo(const NameCaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class NameCase : public ::testing::TestWithParam<NameCaseCase>
{
};

TEST_P(NameCase, FindsTheNameOnDiskWhateverItsLetterCase)
{
    const NameCaseCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& entry : c.onDisk) {
        if (entry.endsWith(u'/')) {
            // A folder must come before its files in onDisk, because opening a QFile for writing
            // does not create missing parent folders.
            ASSERT_TRUE(QDir(dir.path()).mkpath(entry));
            continue;
        }
        // Leaves an empty file behind when f goes out of scope; just the name matters here.
        QFile f(dir.filePath(entry));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << entry.toStdString();
    }
    const QString written = dir.path() + u'/' + c.asWritten;
    const QString expected = c.found.isEmpty() ? written : dir.path() + u'/' + c.found;
    EXPECT_EQ(platform::resolveNameCase(written), expected);
}

// Letter case is forgiven in the last part of the path but not in its folders, so
// "базы/ZEDO32.MDB" stays as written when the disk has "Базы". An exact name wins over a variant,
// and two variants with no exact one count as not found, since neither can be preferred. The cases
// with two variants need a file system that tells letter case apart. Unlike in the split
// functions, a backslash is an ordinary character of the name here.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameCase,
    ::testing::Values(NameCaseCase{"exact", {"ZEDO32.MDB"}, "ZEDO32.MDB", "ZEDO32.MDB"},
                      NameCaseCase{"lowerInConfigurationUpperOnDisk", {"ZEDO32.MDB"}, "zedo32.mdb", "ZEDO32.MDB"},
                      NameCaseCase{"mixedOnDisk", {"Otveti.Mdb", "other.mdb"}, "OTVETI.MDB", "Otveti.Mdb"},
                      NameCaseCase{
                          "cyrillicName", {"Базы/", "Базы/ВОПРОСЫ.mdb"}, "Базы/вопросы.MDB", "Базы/ВОПРОСЫ.mdb"},
                      NameCaseCase{"folderAsWrittenOnly", {"Базы/", "Базы/ZEDO32.MDB"}, "базы/ZEDO32.MDB", ""},
                      NameCaseCase{"twoVariantsExactWins", {"zedo32.mdb", "ZEDO32.MDB"}, "zedo32.mdb", "zedo32.mdb"},
                      NameCaseCase{"twoVariantsNoneExactIsMissing", {"zedo32.MDB", "ZEDO32.mdb"}, "zedo32.mdb", ""},
                      NameCaseCase{"noSuchName", {"zedo32.mdb.bak", "zedo3.mdb"}, "ZEDO32.MDB", ""},
                      NameCaseCase{"aFolderIsFoundToo", {"PICS/"}, "pics", "PICS"},
                      NameCaseCase{"missingFolder", {}, "nowhere/ZEDO32.MDB", ""},
                      NameCaseCase{"backslashBelongsToTheName", {"A\\ZEDO32.MDB"}, "a\\zedo32.mdb", "A\\ZEDO32.MDB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, AnEmptyPathResolvesToNothing)
{
    EXPECT_EQ(platform::resolveNameCase(QString()), QString());
}

TEST(Paths, ProgramFolderCanBeReplacedForATestAndRestored)
{
    const QString real = QCoreApplication::applicationDirPath();
    EXPECT_EQ(platform::programFolder(), real);
    platform::setProgramFolder("/tmp/elsewhere");
    EXPECT_EQ(platform::programFolder(), "/tmp/elsewhere");
    // An empty folder brings back the real one; without this call later tests in the same process
    // would still see "/tmp/elsewhere".
    platform::setProgramFolder({});
    EXPECT_EQ(platform::programFolder(), real);
}

} // namespace
