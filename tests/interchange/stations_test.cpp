// Testing stations at work while the administrator compacts the databases, imports a test,
// deletes attempts and saves questions, on a local disk and on a network share: every station is a program of its own
// (ruvidadi-test-station) that knows nothing of ours but the files' layout, as the stations of a computer lab do.

#include "editor/questionstore.h"
#include "interchange/compaction.h"
#include "interchange/exporttest.h"
#include "interchange/importtest.h"
#include "interchangefixture.h"
#include "platform/db/detail/filesystem.h"
#include "results/frmresul_text.h"

#include <QElapsedTimer>
#include <QProcess>
#include <map>
#include <optional>

using namespace ictest;

namespace
{

struct Station {
    QString name;
    int pauseMs; // between opening the files and the first write
    std::unique_ptr<QProcess> process;
};

std::unique_ptr<QProcess> startStation(const core::SystemFiles& f, const QString& name, int milliseconds, int pause,
                                       int seed)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(RUVIDADI_BIN_DIR "/ruvidadi-test-station"),
             {f.main, f.answers, name, QString::number(milliseconds), QString::number(pause), QString::number(seed)});
    return p;
}

struct Run {
    const char* name;
    bool share; // the folder taken for a network share: every file in the rollback journal
};

class Stations : public DemoBank, public ::testing::WithParamInterface<Run>
{
  protected:
    void SetUp() override
    {
        DemoBank::SetUp();
        if (GetParam().share)
            share.emplace(dir.path());
        db::Engine::instance().defaultWorkspace().close();
        for (const QString& f : {files.main, files.answers, files.pictures}) {
            RawFile raw(f, false);
            raw.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(walMode() ? "wal" : "delete")));
        }
        interchange::exportTest(files.main, files.pictures, demoTest, external());
        db::Engine::instance().defaultWorkspace().close();
    }

    bool walMode() const { return !GetParam().share; }
    QString external() const { return path(QStringLiteral("obmen.mdb")); }

    void startStations(int milliseconds)
    {
        int seed = 19;
        for (int pause : {0, 10, 50, 120}) {
            const QString name = QStringLiteral("station-%1").arg(stations.size() + 1);
            Station s{name, pause, startStation(files, name, milliseconds, pause, seed++)};
            ASSERT_TRUE(s.process->waitForStarted()) << s.name.toStdString();
            stations.push_back(std::move(s));
        }
    }

    // Attempts of nobody's, deleted again as the result list deletes attempts, so that each round
    // leaves room in both files for the compaction to give back.
    void addAndDeleteAttempts(int round)
    {
        QStringList ids;
        {
            RawFile m(files.main, false);
            RawFile a(files.answers, false);
            m.exec(QStringLiteral("BEGIN IMMEDIATE"));
            a.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (int i = 0; i < 40; ++i) {
                m.exec(QStringLiteral("INSERT INTO oprosi (polsovatelid, scenarioid, prerivan, ncomputer, zachet) "
                                      "VALUES (2, 1, 1, 'deleted', printf('%.200c', 'z'))"));
                const QString id = m.rows(QStringLiteral("SELECT max(oprosid) FROM oprosi WHERE ncomputer = "
                                                         "'deleted'"))
                                       .value(0)
                                       .value(0);
                a.exec(QStringLiteral("INSERT INTO otveti (oprosid, voprosid, textotvet, itog) "
                                      "SELECT %1, value, printf('%.200c', 'r'), %2 FROM json_each('[1,2,3,4,5]')")
                           .arg(id)
                           .arg(round));
                ids << id;
            }
            m.exec(QStringLiteral("COMMIT"));
            a.exec(QStringLiteral("COMMIT"));
        }
        const std::optional<results::DeleteStatements> d = results::deletionStatements(ids);
        ASSERT_TRUE(d);
        auto ws = db::Engine::instance().commandWorkspace();
        auto maindb = ws->openDatabase(files.main);
        auto answersdb = ws->openDatabase(files.answers);
        const results::AttemptDeletionResult r = results::deleteAttempts(*maindb, *answersdb, *d);
        ASSERT_EQ(r.outcome, results::AttemptDeletion::Done) << r.failure.description.toStdString();
    }

    // A new picture question of the test without questions, as the editor saves one: the
    // question in the main database, its picture in the pictures database.
    void saveAQuestion(int round)
    {
        auto ws = db::Engine::instance().commandWorkspace();
        auto maindb = ws->openDatabase(files.main);
        auto questions = editor::openQuestionSet(*maindb, editor::questionSetSql(emptyTest));
        int voprcount = editor::countQuestions(*questions);
        editor::DynasetSource answers(*maindb), items(*maindb);
        editor::SaveTarget target{*maindb,   questions, voprcount,
                                  answers,   items,     [&] { return ws->openDatabase(files.pictures); },
                                  emptyTest, dir.path()};
        editor::SaveRequest r;
        r.values.vopros = QStringLiteral("Вопрос %1").arg(round);
        r.values.numvopr = QString::number(round + 1);
        r.values.tipvopros = editor::questionkind::picture;
        r.frames.single[0] = {QStringLiteral("ответ"), true, QStringLiteral("1")};
        r.picture = everyByte(round + 1);
        editor::saveQuestion(target, r);
    }

    std::optional<db::fs::NetworkShareForTests> share;
    std::vector<Station> stations;
};

} // namespace

TEST_P(Stations, LoseNothingWhileTheAdministratorCompactsDeletesAndSaves)
{
    startStations(3000);
    const auto targets = interchange::compactionTargets(files.main, files.answers, files.pictures);
    int rounds = 0;
    QStringList compactionFailures;
    QList<qint32> imported;
    QElapsedTimer t;
    t.start();
    // At least two rounds, however slow the machine: the second finds the backups of the first.
    while (t.elapsed() < 3000 || rounds < 2) {
        addAndDeleteAttempts(rounds);
        saveAQuestion(rounds);
        imported << interchange::importTest(files.main, files.pictures, external()).scenarioid;
        for (const auto& target : targets) {
            try {
                (void)interchange::compactOne(target);
            } catch (const db::Error& e) {
                compactionFailures << target.path + QStringLiteral(": ") + e.description();
            }
        }
        ++rounds;
    }

    std::map<qint64, int> committed; // attempt id, answers
    for (Station& s : stations) {
        ASSERT_TRUE(s.process->waitForFinished(60000)) << s.name.toStdString();
        EXPECT_EQ(s.process->exitCode(), 0) << s.name.toStdString();
        const QList<QByteArray> lines = s.process->readAllStandardOutput().split('\n');
        int attempts = 0;
        bool done = false;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> w = line.split(' ');
            if (w[0] == "attempt") {
                ++attempts;
                EXPECT_TRUE(committed.emplace(w[1].toLongLong(), w[2].toInt()).second)
                    << "attempt id given twice: " << line.toStdString();
            } else if (w[0] == "opened") {
            } else if (w[0] == "done") {
                done = true;
            } else if (!line.isEmpty()) {
                ADD_FAILURE() << s.name.toStdString() << ": " << line.toStdString();
            }
        }
        EXPECT_TRUE(done) << s.name.toStdString() << s.process->readAllStandardError().toStdString();
        EXPECT_GT(attempts, 0) << s.name.toStdString();
    }
    EXPECT_EQ(compactionFailures, QStringList());

    RawFile m(files.main);
    RawFile a(files.answers);
    std::map<qint64, int> inMain, inAnswers;
    for (const QStringList& r : m.rows(QStringLiteral("SELECT oprosid, nvopr FROM oprosi WHERE ncomputer LIKE "
                                                      "'station-%' AND prerivan = 1")))
        inMain[r[0].toLongLong()] = r[1].toInt();
    for (const QStringList& r :
         a.rows(QStringLiteral("SELECT oprosid, count(*) FROM otveti WHERE textotvet LIKE 'station-%' GROUP BY 1")))
        inAnswers[r[0].toLongLong()] = r[1].toInt();
    EXPECT_EQ(inMain, committed);
    EXPECT_EQ(inAnswers, committed);
    // The deleted attempts stay deleted, and what was there before stays.
    EXPECT_EQ(m.rows(QStringLiteral("SELECT count(*) FROM oprosi WHERE ncomputer = 'deleted'")),
              QList<QStringList>({{"0"}}));
    EXPECT_EQ(a.rows(QStringLiteral("SELECT count(*) FROM otveti WHERE coalesce(textotvet, '') NOT LIKE 'station-%'")),
              QList<QStringList>({{"17"}}));
    {
        // Every question saved, each with its picture.
        QStringList saved, pictures;
        for (const QStringList& r : m.rows(QStringLiteral("SELECT voprosid, vopros FROM voprosi WHERE scenarioid = %1 "
                                                          "ORDER BY numvopr")
                                               .arg(emptyTest)))
            saved << r[1] + QLatin1Char(' ') +
                         RawFile(files.pictures)
                             .rows(QStringLiteral("SELECT length(voprpic) FROM voprpici WHERE voprosid = ") + r[0])
                             .value(0)
                             .value(0);
        for (int i = 0; i < rounds; ++i)
            pictures << QStringLiteral("Вопрос %1 %2").arg(i).arg(256 * (i + 1));
        EXPECT_EQ(saved, pictures);
    }
    // Every test imported once, whole, with its picture.
    EXPECT_EQ(m.rows(QStringLiteral("SELECT count(*) FROM scenarii WHERE scenario = (SELECT scenario FROM scenarii "
                                    "WHERE scenarioid = %1)")
                         .arg(demoTest)),
              QList<QStringList>({{QString::number(rounds + 1)}}));
    ASSERT_EQ(imported.size(), rounds);
    const QStringList first = describe(imported[0]);
    EXPECT_TRUE(first.join(QLatin1Char('\n')).contains(QStringLiteral("PIC ")))
        << first.join(QLatin1Char('\n')).toStdString();
    for (const qint32 id : imported)
        EXPECT_EQ(describe(id), first) << id;
    // The program's own opens kept the journal the file system asks for.
    for (const QString& f : {files.main, files.answers, files.pictures})
        EXPECT_EQ(RawFile(f).rows(QStringLiteral("PRAGMA journal_mode")),
                  QList<QStringList>({{walMode() ? "wal" : "delete"}}))
            << f.toStdString();
    for (const auto& target : targets)
        for (const QString& f : {target.path, target.backup()})
            EXPECT_EQ(RawFile(f).rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>({{"ok"}}))
                << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(JournalModes, Stations,
                         ::testing::Values(Run{"writeAheadLog", false}, Run{"rollbackJournalOnAShare", true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace
{

// On a network share every program meets the others through the file's locks alone, and one that
// has opened the file but reads nothing holds none: the compaction in place goes through while
// it waits, and its next write goes into the compacted file.
class StationOnAShare : public dbtest::SystemFilesTest
{
  protected:
    void SetUp() override
    {
        dbtest::SystemFilesTest::SetUp();
        share.emplace(dir.path());
        db::Engine::instance().defaultWorkspace().close();
        // Room to give back in the main and answers databases, the files put into WAL mode as a
        // local disk had them.
        for (const QString& f : {files.main, files.answers, files.pictures})
            RawFile(f, false).exec(QStringLiteral("PRAGMA journal_mode = wal"));
        RawFile(files.main, false)
            .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                                 "INSERT INTO scenarii(scenario, scencomment) SELECT 'Тест ' || i, printf('%.1500c', "
                                 "'x') FROM n; DELETE FROM scenarii WHERE scenario GLOB 'Тест *'"));
        RawFile(files.answers, false)
            .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                                 "INSERT INTO otveti (oprosid, voprosid, textotvet, itog) SELECT 900, i, "
                                 "printf('%.250c', 'y'), 1 FROM n; DELETE FROM otveti WHERE oprosid = 900"));
        // The program's first open on the share takes each file out of WAL mode.
        auto ws = db::Engine::instance().commandWorkspace();
        for (const QString& f : {files.main, files.answers, files.pictures})
            ws->openDatabase(f);
    }

    std::optional<db::fs::NetworkShareForTests> share;
};

QStringList journalFiles(const QString& file)
{
    QStringList out;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(file + QLatin1String(suffix)))
            out << file + QLatin1String(suffix);
    return out;
}

} // namespace

TEST_F(StationOnAShare, CompactionGoesThroughWhileAStationHoldsTheFilesIdleAndKeepsEveryFileOne)
{
    for (const QString& f : {files.main, files.answers, files.pictures})
        ASSERT_EQ(RawFile(f).rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"delete"}}));
    // Opens both files, waits a second and a half, then records one attempt.
    std::unique_ptr<QProcess> station = startStation(files, QStringLiteral("station-1"), 1, 1500, 7);
    ASSERT_TRUE(station->waitForStarted());
    QByteArray out;
    while (!out.contains("opened\n") && station->waitForReadyRead(30000))
        out += station->readAllStandardOutput();
    ASSERT_TRUE(out.contains("opened\n")) << out.toStdString();

    const auto targets = interchange::compactionTargets(files.main, files.answers, files.pictures);
    for (const auto& t : targets)
        interchange::compactOne(t);
    for (const QString& f : {files.main, files.answers})
        EXPECT_EQ(RawFile(f).rows(QStringLiteral("PRAGMA freelist_count")), QList<QStringList>({{"0"}}))
            << f.toStdString();

    ASSERT_TRUE(station->waitForFinished(60000));
    out += station->readAllStandardOutput();
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    EXPECT_EQ(lines[2], "done 1 0") << out.toStdString();
    const QList<QByteArray> attempt = lines[1].split(' ');
    ASSERT_EQ(attempt.value(0), "attempt") << out.toStdString();
    // The attempt went into the configured files, not into a file the compaction made.
    EXPECT_EQ(RawFile(files.main).rows(QStringLiteral("SELECT prerivan FROM oprosi WHERE oprosid = ") + attempt[1]),
              QList<QStringList>({{"1"}}));
    EXPECT_EQ(RawFile(files.answers).rows(QStringLiteral("SELECT count(*) FROM otveti WHERE oprosid = ") + attempt[1]),
              QList<QStringList>({{QString::fromLatin1(attempt[2])}}));
    // Each configured file kept the rollback journal; each backup is one file in it.
    for (const auto& t : targets)
        for (const QString& f : {t.path, t.backup()}) {
            EXPECT_EQ(RawFile(f).rows(QStringLiteral("PRAGMA journal_mode")), QList<QStringList>({{"delete"}}))
                << f.toStdString();
            EXPECT_EQ(RawFile(f).rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>({{"ok"}}))
                << f.toStdString();
            EXPECT_EQ(journalFiles(f), QStringList()) << f.toStdString();
        }
}
