// File names in another letter case than on disk: configurations name the files in lower case
// while the file tool creates them in upper case, and every way the engine reaches a file takes
// either.

#include "support/dbfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace dbtest;

namespace
{

QString withName(const QString& path, QString (*spell)(const QString&))
{
    const QFileInfo fi(path);
    return fi.path() + u'/' + spell(fi.fileName());
}

QString lower(const QString& name)
{
    return name.toLower();
}

QString capitalized(const QString& name)
{
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString asCreated(const QString& name)
{
    return name;
}

// The files of a folder, without the sidecar files of databases in use.
QStringList databaseFiles(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    names.removeIf([](const QString& n) { return n.endsWith(u"-wal") || n.endsWith(u"-shm"); });
    return names;
}

struct SpellingCase {
    const char* name;
    QString (*spell)(const QString&);
};

void PrintTo(const SpellingCase& c, std::ostream* os)
{
    *os << c.name;
}

class NameSpelling : public SystemFilesTest, public ::testing::WithParamInterface<SpellingCase>
{
  protected:
    QString spelled(const QString& path) const { return withName(path, GetParam().spell); }
};

} // namespace

TEST_P(NameSpelling, OpensLogsInCopiesAndCompactsTheFilesOnDisk)
{
    db::Engine& e = db::Engine::instance();
    e.reset();
    e.setSystemDB(spelled(files.workgroup));
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(password);
    {
        auto maindb = e.defaultWorkspace().openDatabase(spelled(files.main));
        EXPECT_EQ(maindb->name(), spelled(files.main)); // known by the name it was opened with
        EXPECT_EQ(scalar(*maindb, QStringLiteral("select count(*) from disciplini")).toLong(), 2);
        maindb->execute(QStringLiteral("insert into groupi(groupname) values ('Записана')"));
        auto answers = e.defaultWorkspace().openDatabase(spelled(files.answers), false, true);
        auto pictures = e.defaultWorkspace().openDatabase(spelled(files.pictures), true);
        // One file, whatever the spelling: an exclusive open meets the shared one.
        EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.main, true); }), db::err::fileInUse);
        EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.pictures); }), db::err::fileInUse);
        // A copy is made of the file on disk while it is held.
        EXPECT_EQ(errorOf([&] { e.copyDatabase(spelled(files.main), path(QStringLiteral("copy.mdb"))); }), 0);
    }
    // The row went into the file on disk; no second file was made under the other spelling.
    RawFile raw(files.main);
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT count(*) FROM groupi WHERE groupname = 'Записана'")),
              QList<QStringList>({{"1"}}));
    e.defaultWorkspace().close();
    e.copyDatabase(spelled(files.answers), path(QStringLiteral("otveti_c.mdb")));
    EXPECT_EQ(errorOf([&] { e.compactInPlace(spelled(files.main)); }), 0);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("otveti_c.mdb"))));
    EXPECT_EQ(databaseFiles(dir.path()),
              QStringList({"OTVETI.MDB", "VOPRPICI.MDB", "ZEDO32.MDB", "ZELMAR32.MDW", "copy.mdb", "otveti_c.mdb"}));
}

INSTANTIATE_TEST_SUITE_P(Engine, NameSpelling,
                         ::testing::Values(SpellingCase{"asCreated", asCreated}, SpellingCase{"lowerCase", lower},
                                           SpellingCase{"capitalized", capitalized}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmptyFilesTest, ANameTakenInAnotherCaseIsNotFree)
{
    db::Engine& e = db::Engine::instance();
    const QByteArray before = [&] {
        QFile f(files.answers);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(errorOf([&] { e.createDatabase(withName(files.answers, lower), QStringLiteral("ru")); }),
              db::err::databaseExists);
    EXPECT_EQ(errorOf([&] { e.copyDatabase(files.main, withName(files.answers, capitalized)); }),
              db::err::databaseExists);
    QFile f(files.answers);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(databaseFiles(dir.path()), QStringList({"OTVETI.MDB", "VOPRPICI.MDB", "ZEDO32.MDB", "ZELMAR32.MDW"}));
}

TEST_F(EmptyFilesTest, TwoNamesDifferingOnlyInCase)
{
    db::Engine& e = db::Engine::instance();
    // The exact name is the one taken.
    ASSERT_TRUE(QFile::copy(files.main, path(QStringLiteral("zedo32.mdb"))));
    {
        auto exact = e.defaultWorkspace().openDatabase(path(QStringLiteral("zedo32.mdb")));
        exact->execute(QStringLiteral("insert into groupi(groupname) values ('В копии')"));
    }
    {
        RawFile upper(files.main);
        EXPECT_EQ(upper.rows(QStringLiteral("SELECT count(*) FROM groupi")), QList<QStringList>({{"0"}}));
    }
    // With none exact, which one is meant cannot be told: the file counts as missing.
    EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(path(QStringLiteral("Zedo32.mdb"))); }), 3024);
    EXPECT_EQ(errorOf([&] { e.copyDatabase(path(QStringLiteral("Zedo32.mdb")), path(QStringLiteral("c.mdb"))); }),
              3024);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.mdb"))));
}
