#include "platform/ui/opener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace
{

// A shell script that stands for the desktop's opener: it notes its arguments, then ends as told.
QString opener(const QTemporaryDir& dir, const QString& body)
{
    const QString path = dir.filePath("opener.sh");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1\"\n%2\n").arg(dir.filePath("args"), body).toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

QString argumentsSeen(const QTemporaryDir& dir)
{
    QFile file(dir.filePath("args"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct CommandCase {
    const char* name;
    QString body; // of the script; empty: no such program
    bool opened;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandOpener : public testing::TestWithParam<CommandCase>
{
};

TEST_P(CommandOpener, OpensOnlyWhenTheProgramDoesNotFail)
{
    QTemporaryDir dir;
    const QString program = GetParam().body.isEmpty() ? dir.filePath("no-such-opener") : opener(dir, GetParam().body);
    ui::CommandOpener o(program, {QStringLiteral("--view")}, 30000);
    const QString document = dir.filePath("Результаты контроля.pdf");
    EXPECT_EQ(o.open(document), GetParam().opened);
    if (!GetParam().body.isEmpty())
        EXPECT_EQ(argumentsSeen(dir), QStringLiteral("--view\n") + document + u'\n');
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CommandOpener,
                         testing::Values(CommandCase{"Succeeds", QStringLiteral("exit 0"), true},
                                         // xdg-open's answer when no application is set for the type
                                         CommandCase{"ExitsWithFailure", QStringLiteral("exit 3"), false},
                                         CommandCase{"IsKilled", QStringLiteral("kill -9 $$"), false},
                                         CommandCase{"IsMissing", QString(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A viewer that the opener runs in its own place keeps running: the file is being shown.
TEST(CommandOpener, OneStillRunningAfterItsPatienceShowsTheFile)
{
    QTemporaryDir dir;
    ui::CommandOpener o(opener(dir, QStringLiteral("exec sleep 2")), {}, 1);
    EXPECT_TRUE(o.open(dir.filePath("report.odt")));
}

// While the opener decides, the window must still be painted: its wait serves the events that
// come in meanwhile, a repaint asked for and a timer due at once.
class PaintCounter : public QWidget
{
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(CommandOpener, ServesEventsWhileItWaits)
{
    QTemporaryDir dir;
    ui::CommandOpener o(opener(dir, QStringLiteral("sleep 0.3; exit 1")), {}, 30000);
    PaintCounter window;
    window.show();
    QCoreApplication::processEvents();
    ASSERT_GT(window.paints, 0) << "the window was never painted";
    const int paintsBefore = window.paints;
    window.update();
    bool served = false;
    QTimer::singleShot(0, [&] { served = true; });
    EXPECT_FALSE(o.open(dir.filePath("report.odt")));
    EXPECT_TRUE(served);
    EXPECT_GT(window.paints, paintsBefore);
}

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
