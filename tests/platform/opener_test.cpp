/*
 * Checks what ui::opener() answers to open(): a ScopedOpener swaps in a scripted one that records
 * the paths and returns a chosen result, and leaving its scope puts the previous one back. The
 * DesktopOpener tests install nothing, so they reach the opener in place by default and expect
 * false.
 */
#include "platform/ui/opener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace
{

TEST(ScriptedOpener, RecordsThePathsAndGivesTheChosenResult)
{
    ui::ScopedOpener opener;
    EXPECT_TRUE(ui::opener().open("/tmp/report.odt"));
    opener->setResult(false);
    EXPECT_FALSE(ui::opener().open("/tmp/list.xlsx"));
    EXPECT_EQ(opener->opened(), (QStringList{"/tmp/report.odt", "/tmp/list.xlsx"}));
}

TEST(ScopedOpener, PutsThePreviousOpenerBack)
{
    ui::ScopedOpener outer;
    {
        ui::ScopedOpener inner;
        ui::opener().open("/inner");
        EXPECT_EQ(inner->opened(), QStringList{"/inner"});
    }
    ui::opener().open("/outer");
    EXPECT_EQ(outer->opened(), QStringList{"/outer"});
}

TEST(DesktopOpener, CannotOpenAMissingFile)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ui::opener().open(dir.filePath("missing.odt")));
    EXPECT_FALSE(ui::opener().open(dir.path())); // a folder is no document
}

TEST(DesktopOpener, StartsNothingWithoutADisplay)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("report.odt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Stops here on another platform, before open() could start a program on a real desktop.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_FALSE(ui::opener().open(file.fileName()));
}

} // namespace
