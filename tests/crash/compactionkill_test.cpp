// Compaction cut off by a kill at every step of its own and at many file changes of SQLite's:
// each run is a child process (this executable again) that raises SIGKILL at its point. Whatever
// the point, every configured database is there, whole, with every row it held, and the next run
// goes through with the fixed message.

#include "interchange/compaction.h"
#include "interchange/interchangefixture.h"
#include "support/killvfs.h"

#include "childprocess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <iostream>

using namespace ictest;

namespace
{

// Every table's rows in a fixed order, values quoted as SQL literals (blobs in hex).
QList<QStringList> contents(const QString& file)
{
    RawFile f(file, false);
    QList<QStringList> out;
    for (const QStringList& t : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY "
                                                      "name"))) {
        QStringList cols;
        for (const QStringList& c : f.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t[0])))
            cols << QStringLiteral("quote(\"%1\")").arg(c[0]);
        out << QStringList{t[0]};
        QList<QStringList> rows =
            f.rows(QStringLiteral("SELECT %1 FROM \"%2\"").arg(cols.join(QLatin1Char(',')), t[0]));
        std::sort(rows.begin(), rows.end());
        out << rows;
    }
    return out;
}

QString integrity(const QString& file)
{
    RawFile f(file, false);
    return f.rows(QStringLiteral("PRAGMA integrity_check")).value(0).value(0);
}

struct Point {
    long io = 0;   // kill before SQLite's file change (write, sync, truncation, deletion) of this number
    long step = 0; // or before the compaction step of this number (over the three databases)
};

struct Child {
    Point point;
    QString folder;
    std::unique_ptr<QProcess> process;
};

std::unique_ptr<QProcess> startChild(const QString& folder, const Point& p)
{
    return testsupport::startThisProgram(QStringLiteral("CompactionKillChild.Run"),
                                         {{QStringLiteral("RUVIDADI_KILL_DIR"), folder},
                                          {QStringLiteral("RUVIDADI_KILL_IO"), QString::number(p.io)},
                                          {QStringLiteral("RUVIDADI_KILL_STEP"), QString::number(p.step)}});
}

struct Mode {
    const char* name;
    const char* journalMode;
};

class CompactionKill : public dbtest::SystemFilesTest, public ::testing::WithParamInterface<Mode>
{
  protected:
    void SetUp() override
    {
        dbtest::SystemFilesTest::SetUp();
        db::Engine::instance().defaultWorkspace().close();
        for (const QString& f : {files.main, files.answers, files.pictures})
            RawFile(f, false).exec(
                QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(GetParam().journalMode)));
        // A second run: backups from the first, rows since, room left by deletions in the main and
        // answers databases (the pictures database has none: it is not rewritten), and a
        // compacted copy left by a run cut off before.
        for (const auto& t : targets(files))
            interchange::compactOne(t);
        {
            RawFile m(files.main, false);
            m.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                "INSERT INTO scenarii(scenario, scencomment) SELECT 'Тест ' || i, printf('%.1500c', 'x') FROM n; "
                "DELETE FROM scenarii WHERE scenario GLOB 'Тест *' AND scenarioid % 3 > 0"));
            RawFile a(files.answers, false);
            a.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                "INSERT INTO otveti (oprosid, voprosid, textotvet, itog) SELECT 100 + i % 7, i, printf('%.250c', "
                "'y'), 1 FROM n; DELETE FROM otveti WHERE oprosid > 103"));
        }
        QFile stray(path(QStringLiteral("OTVETI_c.mdb")));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("left by a run that was cut off");
    }

    static std::vector<interchange::CompactionTarget> targets(const core::SystemFiles& f)
    {
        return interchange::compactionTargets(f.main, f.answers, f.pictures);
    }

    // A copy of the prepared folder for one child.
    QString copyOfFolder(int n)
    {
        const QString to = path(QStringLiteral("run%1").arg(n));
        QDir().mkpath(to);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::copy(path(name), to + QLatin1Char('/') + name);
        return to;
    }

    void runAll(std::vector<Child>& children)
    {
        constexpr size_t parallel = 8;
        for (size_t first = 0; first < children.size(); first += parallel) {
            const size_t end = std::min(children.size(), first + parallel);
            for (size_t i = first; i < end; ++i)
                children[i].process = startChild(children[i].folder, children[i].point);
            for (size_t i = first; i < end; ++i)
                ASSERT_TRUE(children[i].process->waitForFinished(120000));
        }
    }
};

} // namespace

TEST(CompactionKillChild, Run)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString folder = env.value(QStringLiteral("RUVIDADI_KILL_DIR"));
    if (folder.isEmpty())
        GTEST_SKIP() << "the child process of the compaction kill tests";
    crashtest::installKillVfs();
    crashtest::armKill(env.value(QStringLiteral("RUVIDADI_KILL_IO")).toLong());
    const long killAtStep = env.value(QStringLiteral("RUVIDADI_KILL_STEP")).toLong();
    const core::SystemFiles f = core::systemFilesIn(folder);
    dbtest::useEngine(f);
    long steps = 0;
    const auto targets = interchange::compactionTargets(f.main, f.answers, f.pictures);
    size_t compacted = 0;
    for (const auto& t : targets) {
        interchange::compactOne(t, [&](interchange::CompactionStep) {
            if (++steps == killAtStep)
                ::raise(SIGKILL);
        });
        ++compacted;
    }
    std::cout << "kinds " << crashtest::fileChangeKinds() << "\nsteps " << steps << "\nmessage "
              << interchange::compactionMessage(targets, compacted).toStdString() << std::endl;
}

TEST_P(CompactionKill, LeavesEveryDatabaseWholeWithEveryRowAndTheNextRunGoesThrough)
{
    const core::SystemFiles prepared = files;
    std::map<QString, QList<QStringList>> before, backupBefore;
    for (const auto& t : targets(prepared)) {
        const QString name = QFileInfo(t.path).fileName();
        before[name] = contents(t.path);
        backupBefore[name] = contents(t.backup());
    }

    // A run to the end tells the points there are.
    std::vector<Child> dry(1);
    dry[0].folder = copyOfFolder(0);
    runAll(dry);
    ASSERT_EQ(dry[0].process->exitStatus(), QProcess::NormalExit);
    const QByteArray out = dry[0].process->readAllStandardOutput();
    ASSERT_TRUE(out.contains("steps ")) << out.toStdString() << dry[0].process->readAllStandardError().toStdString();
    const std::string kinds = out.mid(out.indexOf("kinds ") + 6).split('\n').value(0).toStdString();
    const long steps = out.mid(out.indexOf("steps ") + 6).split('\n').value(0).trimmed().toLong();
    ASSERT_EQ(steps, 3 * 7);

    std::vector<Child> children;
    for (long s = 1; s <= steps; ++s)
        children.push_back({Point{0, s}, {}, {}});
    // Every sync and truncation, the write after each, and writes in between at even spaces.
    const long total = static_cast<long>(kinds.size());
    const long spacing = std::max<long>(1, total / 24);
    for (long i = 0; i < total; ++i)
        if (kinds[i] != 'w' || (i > 0 && kinds[i - 1] != 'w') || i % spacing == 0)
            children.push_back({Point{i + 1, 0}, {}, {}});
    for (size_t i = 0; i < children.size(); ++i)
        children[i].folder = copyOfFolder(static_cast<int>(i) + 1);
    runAll(children);

    for (Child& c : children) {
        SCOPED_TRACE(c.point.io ? "file change " + std::to_string(c.point.io) + " of " + kinds
                                : "step " + std::to_string(c.point.step));
        ASSERT_EQ(c.process->exitStatus(), QProcess::CrashExit) << c.process->readAllStandardOutput().toStdString();
        const core::SystemFiles f = core::systemFilesIn(c.folder);
        for (const auto& t : targets(f)) {
            const QString name = QFileInfo(t.path).fileName();
            ASSERT_TRUE(QFileInfo::exists(t.path)) << name.toStdString();
            EXPECT_EQ(integrity(t.path), QStringLiteral("ok")) << name.toStdString();
            EXPECT_EQ(contents(t.path), before[name]) << name.toStdString();
            // The backup name holds the backup of the run before or the new one, whole.
            ASSERT_TRUE(QFileInfo::exists(t.backup())) << name.toStdString();
            EXPECT_EQ(integrity(t.backup()), QStringLiteral("ok")) << name.toStdString();
            const QList<QStringList> backup = contents(t.backup());
            EXPECT_TRUE(backup == before[name] || backup == backupBefore[name]) << name.toStdString();
        }
    }

    // The next run, in each folder as it was left.
    for (Child& c : children)
        c.point = Point{};
    runAll(children);
    for (Child& c : children) {
        const core::SystemFiles f = core::systemFilesIn(c.folder);
        const QString out = QString::fromUtf8(c.process->readAllStandardOutput());
        SCOPED_TRACE(c.folder.toStdString() + "\n" + out.toStdString());
        EXPECT_EQ(c.process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(c.process->exitCode(), 0);
        const auto t = targets(f);
        EXPECT_TRUE(out.contains(QStringLiteral("\nmessage Базы данных: ") + t[0].path + QStringLiteral(" , ") +
                                 t[1].path + QStringLiteral(" и ") + t[2].path +
                                 QStringLiteral(" успешно сжаты. На всякий случай, исходные базы данных сохранены под "
                                                "именами: ") +
                                 t[0].backup() + QStringLiteral(" , ") + t[1].backup() + QStringLiteral(" и ") +
                                 t[2].backup() + QStringLiteral(".\n")));
        for (const auto& target : t) {
            const QString name = QFileInfo(target.path).fileName();
            EXPECT_EQ(integrity(target.path), QStringLiteral("ok")) << name.toStdString();
            EXPECT_EQ(contents(target.path), before[name]) << name.toStdString();
            EXPECT_EQ(contents(target.backup()), before[name]) << name.toStdString();
            EXPECT_FALSE(QFileInfo::exists(target.compacted())) << name.toStdString();
        }
        EXPECT_EQ(RawFile(f.main).rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(JournalModes, CompactionKill,
                         ::testing::Values(Mode{"writeAheadLog", "wal"}, Mode{"rollbackJournal", "delete"}),
                         [](const auto& info) { return std::string(info.param.name); });
