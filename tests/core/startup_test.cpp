/*
 * Covers the configuration file that start-up reads and the scrambled owner password kept in it.
 * Clsvelrconf is fed raw bytes and its properties are compared, then it saves and the bytes, mode
 * and owner of the file are compared. Refused values and unwritable folders must raise
 * ConfigWriteError, and a file that is not there must tell the user and throw ProgramEnd. The
 * tests work in a temporary folder made anew for each of them, except for the password test, which
 * needs no file.
 */
#include "core/clsvelrconf.h"
#include "core/config.h"
#include "core/navigation.h"
#include "core/scrambler.h"
#include "platform/codepage.h"
#include "platform/db/support/filemodes.h"
#include "platform/paths.h"
#include "prompt_gtest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;

namespace
{

// Returns an empty array both for an empty file and for one that cannot be opened, so compare the
// result with content that is not empty.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The assertions leave only this helper, not the test that called it. The test carries on, but it
// is recorded as failed. The data is flushed when f is destroyed on return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Only names the ini file without creating it: a test that needs one writes it, and the tests for
// an absent file rely on its not being there.
class ConfigFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath(QStringLiteral("velrconf.ini"));
    }

    QTemporaryDir dir;
    QString ini;
};

} // namespace

// The file as raw bytes, then the expected values in the order in which the properties are
// compared. An empty text stands for a key that is absent, unusable or without a value.
struct ReadCase {
    const char* name;
    QByteArray file;
    QString dsn, dsn1, dsn2, pathpicture, systemdatabase, passwordbase;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface and not TestWithParam, because ConfigFile already derives from
// ::testing::Test and a second Test base would be ambiguous.
class ConfigReading : public ConfigFile, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ConfigReading, TakesTheValuesAsTheFileHasThem)
{
    const ReadCase& c = GetParam();
    writeBytes(ini, c.file);
    Clsvelrconf conf(ini);
    conf.readfromfile();
    EXPECT_EQ(conf.dsn(), c.dsn);
    EXPECT_EQ(conf.dsn1(), c.dsn1);
    EXPECT_EQ(conf.dsn2(), c.dsn2);
    EXPECT_EQ(conf.pathpicture(), c.pathpicture);
    EXPECT_EQ(conf.systemdatabase(), c.systemdatabase);
    EXPECT_EQ(conf.passwordbase(), c.passwordbase);
}

// The line is split at the first equals sign, so "PASSWORDBASE=ab=c=" yields "ab=c=". Spaces
// around the key are dropped and its case is ignored, but the value is kept to the letter: "  dsn
// = /a b/zedo32.mdb " gives a path with its leading and trailing space. A tab before the key is
// not dropped, so that line matches no key.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigReading,
    ::testing::Values(ReadCase{"sixKeysInOrder",
                               "DSN=/d/ZEDO32.MDB\r\nDSN1=/d/OTVETI.MDB\r\nDSN2=/d/VOPRPICI.MDB\r\nPATHPICTURE=/d\r\n"
                               "SYSTEMDATABASE=/d/ZELMAR32.MDW\r\nPASSWORDBASE=T`\r\n",
                               "/d/ZEDO32.MDB", "/d/OTVETI.MDB", "/d/VOPRPICI.MDB", "/d", "/d/ZELMAR32.MDW", "T`"},
                      ReadCase{"lowerCaseKeyWithSpacesAroundIt", "  dsn  = /a b/zedo32.mdb \r\n", " /a b/zedo32.mdb ",
                               "", "", "", "", ""},
                      ReadCase{"secondOccurrenceWins", "DSN=/first\r\nDSN=/second\r\n", "/second", "", "", "", "", ""},
                      ReadCase{"furtherEqualsBelongToTheValue", "PASSWORDBASE=ab=c=\r\n", "", "", "", "", "", "ab=c="},
                      ReadCase{"otherKeysAndLinesWithoutEqualsIgnored",
                               "[section]\r\nCOLOR=red\r\n=/nokey\r\n\r\nDSN1=/x/otveti.mdb\r\nDSN 1=/y\r\n", "",
                               "/x/otveti.mdb", "", "", "", ""},
                      ReadCase{"tabIsNoSpace", "\tDSN=/t\r\n", "", "", "", "", "", ""},
                      ReadCase{"emptyValue", "DSN1=\r\n", "", "", "", "", "", ""},
                      ReadCase{"linesEndedByLineFeedOnly", "DSN=/l/zedo32.mdb\nDSN2=/l/voprpici.mdb\n", "/l/zedo32.mdb",
                               "", "/l/voprpici.mdb", "", "", ""},
                      ReadCase{"lastLineWithoutEnd", "DSN2=/v", "", "", "/v", "", "", ""},
                      ReadCase{"cyrillicInWindows1251", "PATHPICTURE=/\xc1\xe0\xe7\xfb\r\n", "", "", "",
                               QStringLiteral("/Базы"), "", ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigFile, AKeyThatIsMissingLeavesThePropertyAsItWas)
{
    writeBytes(ini, "DSN=/new\r\n");
    Clsvelrconf conf(ini);
    // Set before reading, as the point is that reading does not clear it: the file has a DSN line
    // only, so "/new" arrives and "/kept" survives.
    conf.setDsn1(QStringLiteral("/kept"));
    conf.readfromfile();
    EXPECT_EQ(conf.dsn(), QStringLiteral("/new"));
    EXPECT_EQ(conf.dsn1(), QStringLiteral("/kept"));
}

TEST_F(ConfigFile, WritesSixLinesInTheFixedOrderEachEndedByCrLf)
{
    // Five lines out of order, one key in lower case, one unknown and no DSN1. After saving, OTHER
    // is gone, DSN1 appears with an empty value, and the keys stand in upper case in the fixed
    // order.
    writeBytes(ini, "PASSWORDBASE=QlUo\r\nOTHER=1\r\nsystemdatabase=/s/zelmar32.mdw\r\nDSN2=/p\r\nDSN=/m\r\n");
    Clsvelrconf conf(ini);
    conf.readfromfile();
    conf.setPathpicture(QStringLiteral("/Базы"));
    conf.savetofile();
    EXPECT_EQ(readBytes(ini), QByteArray("DSN=/m\r\nDSN1=\r\nDSN2=/p\r\nPATHPICTURE=/\xc1\xe0\xe7\xfb\r\n"
                                         "SYSTEMDATABASE=/s/zelmar32.mdw\r\nPASSWORDBASE=QlUo\r\n"));
}

TEST_F(ConfigFile, IsWrittenForTheOwnerOnly)
{
    writeBytes(ini, "DSN=/m\r\n");
    // Group and others may read the file at first, so the save has to narrow the rights; carrying
    // over the old mode would fail.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ReadOther);
    // Qt reports the rights of the owner and those of the current user as separate flags, so both
    // pairs are expected.
    const auto ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    // One hexadecimal digit each for owner, user, group and others, with 4 for reading and 2 for
    // writing. The mask leaves out execute, and ownerOnly comes to 0x6600 under it.
    const auto allButExecute = QFileDevice::Permissions(0x6666);
    Clsvelrconf(ini).savetofile();
    EXPECT_EQ(QFile::permissions(ini) & allButExecute, ownerOnly);

    const QString fresh = dir.filePath(QStringLiteral("fresh.ini"));
    Clsvelrconf(fresh).savetofile();
    EXPECT_EQ(QFile::permissions(fresh) & allButExecute, ownerOnly);

    // Whatever the umask of the user who writes it: rewritten, new, and as the file tool writes it.
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
        // With a umask of 0 a plainly created file would get 0666, and with 022 it would get 0644.
        // Both passes must end at 0600, so the mode cannot be left to the umask.
        const dbtest::UmaskScope scope(mask);
        Clsvelrconf(ini).savetofile();
        EXPECT_EQ(dbtest::modeOf(ini), 0600) << "umask " << mask;
        // The mask is part of the name so that each pass creates a file that did not exist before.
        // It is printed in decimal: 022 gives made-18.ini.
        const QString made = dir.filePath(QStringLiteral("made-%1.ini").arg(mask));
        Clsvelrconf(made).savetofile();
        EXPECT_EQ(dbtest::modeOf(made), 0600) << "umask " << mask;
        const QString demo = dir.filePath(QStringLiteral("demo-%1.ini").arg(mask));
        writeDemoConfig(demo, dir.filePath(QStringLiteral("data")), QStringLiteral("demo-owner"));
        EXPECT_EQ(dbtest::modeOf(demo), 0600) << "umask " << mask;
    }
}

TEST_F(ConfigFile, ARewriteKeepsTheOwnerAndGroupOfTheFile)
{
    // chown() to another user needs the superuser, so the test is skipped for everybody else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another user";
    writeBytes(ini, "DSN=/m\r\n");
    const uid_t user = 4321;
    const gid_t group = 4322;
    ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), user, group), 0);
    Clsvelrconf(ini).savetofile();
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
    // A file newly created by root would belong to root, so a save that replaces the old file has
    // to hand the new one to user 4321 and group 4322.
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(st.st_gid, group);
    // The mask strips the file type bits from st_mode and keeps the permission bits and the set-id
    // and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ConfigFile, AValueOutsideTheCodePageIsRefusedAndTheOldFileKept)
{
    const QByteArray before("DSN=/old\r\n");
    writeBytes(ini, before);
    Clsvelrconf conf(ini);
    conf.setPathpicture(QStringLiteral("/数据"));
    // EXPECT_THROW would not give access to the message, which has to name both the file and the
    // code page.
    try {
        conf.savetofile();
        FAIL() << "written";
    } catch (const ConfigWriteError& e) {
        EXPECT_TRUE(e.message().contains(ini));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Windows-1251")));
    }
    // The same bytes as before: the refusal has to come before the old content is touched.
    EXPECT_EQ(readBytes(ini), before);
}

TEST_F(ConfigFile, AControlCharacterInAnyValueIsRefusedAndTheOldFileKept)
{
    const QByteArray before("DSN=/old\r\n");
    using Setter = void (Clsvelrconf::*)(const QString&);
    // Written as it stands, the value would add a line of its own, "DSN=/b". As the last
    // occurrence of a key wins, a line break in DSN1 would change DSN at the next reading, so
    // every one of the six setters is tried.
    for (const Setter set :
         {&Clsvelrconf::setDsn, &Clsvelrconf::setDsn1, &Clsvelrconf::setDsn2, &Clsvelrconf::setPathpicture,
          &Clsvelrconf::setSystemdatabase, &Clsvelrconf::setPasswordbase}) {
        // Written anew for each setter, so that each round starts from the same bytes.
        writeBytes(ini, before);
        Clsvelrconf conf(ini);
        (conf.*set)(QStringLiteral("/a\nDSN=/b"));
        EXPECT_THROW(conf.savetofile(), ConfigWriteError);
        EXPECT_EQ(readBytes(ini), before);
    }
}

TEST_F(ConfigFile, AFolderThatCannotBeWrittenIsReported)
{
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/velrconf.ini"));
    try {
        Clsvelrconf(missingFolder).savetofile();
        FAIL() << "written";
    } catch (const ConfigWriteError& e) {
        // Only the start of the message is compared; what follows the path is left open.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удалось записать файл ") + missingFolder));
    }
}

// The prompt lives as long as the test, so an answer prepared in the body is there when
// readfromfile() asks.
class MissingConfig : public ConfigFile
{
  protected:
    ui::ScopedPrompt prompt;
};

TEST_F(MissingConfig, TellsTheUserAndEndsTheProgram)
{
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Отсутствует файл ") + ini);
    Clsvelrconf conf(ini);
    EXPECT_THROW(conf.readfromfile(), ProgramEnd);
    EXPECT_FALSE(QFile::exists(ini)); // nothing written
}

TEST_F(MissingConfig, AFolderOfThatNameCountsAsMissing)
{
    // The path exists but is a folder, so a check that only asks whether the path exists would
    // take it for the file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("velrconf.ini")));
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Отсутствует файл ") + ini);
    EXPECT_THROW(Clsvelrconf(ini).readfromfile(), ProgramEnd);
}

TEST_F(MissingConfig, TheDefaultFileLiesInTheProgramFolder)
{
    platform::setProgramFolder(dir.path());
    EXPECT_EQ(Clsvelrconf().iniPath(), dir.path() + QDir::separator() + QStringLiteral("velrconf.ini"));
    prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Отсутствует файл ") + ini);
    EXPECT_THROW(Clsvelrconf().readfromfile(), ProgramEnd);
    // The program folder is process-wide, and the temporary folder is deleted after the test. Left
    // in place, it would point later tests at a folder that is gone.
    platform::setProgramFolder({});
}

TEST_F(ConfigFile, DemoConfigurationNamesTheFourFilesAndTheScrambledPassword)
{
    const QString data = dir.filePath(QStringLiteral("demo"));
    writeDemoConfig(ini, data, QStringLiteral("demo-owner"));
    const QString sep = QDir::separator();
    // The expected bytes are UTF-8 while the file is written in Windows-1251. The two agree for
    // ASCII only, so the comparison relies on an ASCII temporary path.
    const QByteArray expected = ("DSN=" + data + sep + "ZEDO32.MDB\r\nDSN1=" + data + sep +
                                 "OTVETI.MDB\r\nDSN2=" + data + sep + "VOPRPICI.MDB\r\nPATHPICTURE=" + data +
                                 "\r\nSYSTEMDATABASE=" + data + sep + "ZELMAR32.MDW\r\nPASSWORDBASE=QlUo:^BVbG=TJ0\r\n")
                                    .toUtf8();
    EXPECT_EQ(readBytes(ini), expected);
    EXPECT_FALSE(readBytes(ini).contains("demo-owner"));
    // Group and others must have no rights at all, execute included, which is stricter than the
    // mask used in the permission test above.
    EXPECT_EQ(QFile::permissions(ini) & 0x0077, QFileDevice::Permissions());

    // A fresh object reads the file back, so the password makes the whole trip: scrambled,
    // written, read and unscrambled.
    Clsvelrconf back(ini);
    back.readfromfile();
    EXPECT_EQ(unscrambleOwnerPassword(back.passwordbase()), QStringLiteral("demo-owner"));
}

TEST(OwnerPassword, CyrillicPasswordsRoundTripThroughTheCodePage)
{
    const QString plain = QStringLiteral("Пароль");
    // Six Cyrillic letters, one byte each in the code page, become eight printable characters,
    // which fit into one line of the file.
    const QString scrambled = scrambleOwnerPassword(plain);
    EXPECT_EQ(scrambled, QStringLiteral(":ihE;X18"));
    EXPECT_EQ(unscrambleOwnerPassword(scrambled), plain);
    EXPECT_EQ(unscrambleOwnerPassword(QString()), QString());
    // Characters without a place in the code page are refused with the same exception that saving
    // uses.
    EXPECT_THROW(scrambleOwnerPassword(QStringLiteral("密码")), ConfigWriteError);
}
