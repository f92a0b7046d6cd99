// The engine makes a set of files from whatever layout it is given, whole or not at all.

#include "platform/db/fileset.h"
#include "support/dbfixture.h"

#include <QDir>

using namespace dbtest;

namespace
{

// Leaves notNull, references and referencedColumn at the layout's own defaults; library() sets
// them on the returned copy where a column needs them.
db::ColumnLayout column(const char* name, db::FieldType type, db::ColumnLayout::Key key = db::ColumnLayout::Key::None)
{
    db::ColumnLayout c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.size = type == db::FieldType::Text ? 20 : 0;
    c.key = key;
    return c;
}

// A shelf of books and the books on it; the book names its shelf under a name of its own.
std::vector<db::TableLayout> library()
{
    db::ColumnLayout shelf = column("shelfref", db::FieldType::Long);
    // A relation needs both names, the table and the column in it. The key is shelfid while this
    // column is shelfref, so a key looked up under the referring column's own name would not be
    // found.
    shelf.references = QStringLiteral("shelves");
    shelf.referencedColumn = QStringLiteral("shelfid");
    db::ColumnLayout title = column("title", db::FieldType::Text);
    title.notNull = true;
    return {{QStringLiteral("shelves"),
             {column("shelfid", db::FieldType::Long, db::ColumnLayout::Key::AutoNumber),
              column("label", db::FieldType::Text)},
             {}},
            {QStringLiteral("books"),
             {column("bookid", db::FieldType::Long, db::ColumnLayout::Key::AutoNumber), shelf, title},
             {{QStringLiteral("shelfref")}}}};
}

class FileSet : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db::Engine::instance().reset();
    }
    // The engine is one shared instance, so it is reset on both sides of a test; here that happens
    // before the member dir is destroyed and removes its folder.
    void TearDown() override { db::Engine::instance().reset(); }

    db::NewFileSet set(std::vector<db::NewDatabase> databases) const
    {
        // filePath() just builds a path, so nothing here makes the sub folder; that is left to
        // createFileSet().
        return {dir.filePath(QStringLiteral("sub/owners.mdw")), QStringLiteral("keeper"), QString(),
                std::move(databases)};
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FileSet, MakesTheTablesOfTheLayoutItIsGiven)
{
    const QString books = dir.filePath(QStringLiteral("sub/books.db"));
    const QString empty = dir.filePath(QStringLiteral("sub/empty.db"));
    db::createFileSet(set({{books, library()}, {empty, {}}}), QStringLiteral("ключ"));

    db::Engine& e = db::Engine::instance();
    e.setSystemDB(dir.filePath(QStringLiteral("sub/owners.mdw")));
    e.setDefaultUser(QStringLiteral("keeper"));
    e.setDefaultPassword(QStringLiteral("ключ"));
    auto d = e.defaultWorkspace().openDatabase(books);
    EXPECT_EQ(d->tableDefs(), (QStringList{"shelves", "books"}));
    d->execute(QStringLiteral("insert into shelves (label) values ('верхняя')"));
    // The shelf inserted above is the first row of a new table, so its automatic key is 1.
    d->execute(QStringLiteral("insert into books (shelfref, title) values (1, 'Азбука')"));
    // The relation runs to the key named in the layout: deleting the shelf takes its books.
    d->execute(QStringLiteral("delete from shelves where shelfid=1"));
    auto rs = d->openRecordset(QStringLiteral("select count(*) as n from books"), db::RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(0).toLong(), 0);
    EXPECT_NE(errorOf([&] { d->execute(QStringLiteral("insert into books (shelfref) values (1)")); }), 0);
    EXPECT_TRUE(e.defaultWorkspace().openDatabase(empty)->tableDefs().isEmpty());
}

TEST_F(FileSet, AFailureLeavesNoFileOfTheSet)
{
    std::vector<db::TableLayout> broken = library();
    // back() is books, the last table, and the broken layout goes to the second database, so a
    // call that works in the given order has already made files it must take back.
    broken.back().columns.push_back(column("title", db::FieldType::Text)); // the same column twice
    const QString first = dir.filePath(QStringLiteral("sub/first.db"));
    const QString second = dir.filePath(QStringLiteral("sub/second.db"));
    EXPECT_NE(errorOf([&] {
                  db::createFileSet(set({{first, library()}, {second, broken}}), QStringLiteral("ключ"));
              }),
              0);
    // The list covers owners.mdw as well as the two databases. A sub folder that does not exist
    // also gives an empty list, so the test accepts the folder being left or removed.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files), QStringList());
}
