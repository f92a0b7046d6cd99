// A command's own workspace beside the default one: which databases each close releases, and the
// account a command's workspace opens under.

#include "support/dbfixture.h"

using namespace dbtest;

namespace
{

// What is closed in the end, and by which call.
enum class Ending { commandClose, commandGone, defaultClose };

struct EndingCase {
    const char* name;
    Ending ending;
    bool windowDbOpenAfter;  // the database opened on the default workspace
    bool commandDbOpenAfter; // the database opened on the command's workspace
};

class WorkspaceEnding : public SystemFilesTest, public ::testing::WithParamInterface<EndingCase>
{
};

} // namespace

TEST_P(WorkspaceEnding, ReleasesOnlyTheDatabasesOpenedThroughIt)
{
    const EndingCase& c = GetParam();
    db::Engine& e = db::Engine::instance();
    auto maindb = e.defaultWorkspace().openDatabase(files.main);
    auto browse = maindb->openRecordset(QStringLiteral("select * from disciplini order by disciplinaid"),
                                        db::RecordsetType::Dynaset);
    auto ws = e.commandWorkspace();
    ASSERT_TRUE(ws->isOpen());
    // The same file as the window's, through a connection of the command's own.
    auto own = ws->openDatabase(files.main);
    auto answers = ws->openDatabase(files.answers, false, true);
    own->execute(QStringLiteral("insert into disciplini(disciplina) values ('Из команды')"));

    switch (c.ending) {
    case Ending::commandClose:
        ws->close();
        EXPECT_FALSE(ws->isOpen());
        EXPECT_EQ(errorOf([&] { ws->openDatabase(files.main); }), 3420);
        break;
    case Ending::commandGone:
        ws.reset();
        break;
    case Ending::defaultClose:
        e.defaultWorkspace().close();
        break;
    }

    EXPECT_EQ(maindb->isOpen(), c.windowDbOpenAfter);
    EXPECT_EQ(own->isOpen(), c.commandDbOpenAfter);
    EXPECT_EQ(answers->isOpen(), c.commandDbOpenAfter);
    if (c.windowDbOpenAfter) {
        // Still usable, with what the command wrote.
        EXPECT_EQ(
            scalar(*maindb, QStringLiteral("select count(*) from disciplini where disciplina = 'Из команды'")).toLong(),
            1);
        EXPECT_EQ(errorOf([&] { browse->moveLast(); }), 0);
    } else {
        EXPECT_EQ(errorOf([&] { maindb->execute(QStringLiteral("delete from groupi")); }), 3420);
    }
    if (c.commandDbOpenAfter)
        EXPECT_EQ(
            scalar(*own, QStringLiteral("select count(*) from disciplini where disciplina = 'Из команды'")).toLong(),
            1);
    else
        EXPECT_EQ(errorOf([&] { own->execute(QStringLiteral("delete from groupi")); }), 3420);
    // The default workspace serves the windows that come next whatever was closed.
    EXPECT_EQ(errorOf([&] { e.defaultWorkspace().openDatabase(files.main); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Engine, WorkspaceEnding,
                         ::testing::Values(EndingCase{"commandCloses", Ending::commandClose, true, false},
                                           EndingCase{"commandGoes", Ending::commandGone, true, false},
                                           EndingCase{"defaultCloses", Ending::defaultClose, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmptyFilesTest, TwoCommandWorkspacesAreIndependent)
{
    db::Engine& e = db::Engine::instance();
    auto first = e.commandWorkspace();
    auto second = e.commandWorkspace();
    auto a = first->openDatabase(files.main);
    auto b = second->openDatabase(files.main);
    first->close();
    EXPECT_FALSE(a->isOpen());
    EXPECT_TRUE(b->isOpen());
    EXPECT_TRUE(second->isOpen());
}

TEST_F(EmptyFilesTest, ACommandWorkspaceOpensUnderTheEngineSettings)
{
    db::Engine& e = db::Engine::instance();
    // The settings of the connection set-up are those the command's workspace opens under.
    EXPECT_EQ(errorOf([&] { e.commandWorkspace()->openDatabase(files.main); }), 0);
    e.reset();
    e.setSystemDB(files.workgroup);
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(QStringLiteral("не тот"));
    EXPECT_EQ(errorOf([&] { e.commandWorkspace()->openDatabase(files.main); }), db::err::notValidAccount);
    // Another account than the owner's is refused by the database itself.
    e.reset();
    useEngine(files);
    {
        RawFile raw(files.answers, false);
        raw.exec(QStringLiteral("UPDATE msys_engine SET value = 'someone' WHERE key = 'owner'"));
    }
    auto ws = e.commandWorkspace();
    EXPECT_EQ(errorOf([&] { ws->openDatabase(files.answers); }), 3033);
    EXPECT_EQ(errorOf([&] { ws->openDatabase(files.main); }), 0);
    // A workspace keeps the settings it was made with; a later change applies to the next one.
    e.setDefaultPassword(QStringLiteral("другой"));
    EXPECT_EQ(errorOf([&] { ws->openDatabase(files.pictures); }), 0);
    EXPECT_EQ(errorOf([&] { e.commandWorkspace()->openDatabase(files.pictures); }), db::err::notValidAccount);
}
