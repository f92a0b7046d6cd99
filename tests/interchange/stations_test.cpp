// Testing stations at work while the administrator compacts the databases, deletes attempts and
// saves questions:
// every station is a program of its own (ruvidadi-test-station) that knows nothing of ours but the
// files' layout, as the stations of a computer lab do.

#include "editor/questionstore.h"
#include "interchange/compaction.h"
#include "interchangefixture.h"
#include "results/frmresul_text.h"

#include <QElapsedTimer>
#include <QProcess>
#include <map>

using namespace ictest;

namespace
{

struct Station {
    QString name;
    int pauseMs; // between opening the files and the first write
    std::unique_ptr<QProcess> process;
};

struct Run {
    const char* name;
    const char* journalMode; // the mode the files are in while the stations work
};

class Stations : public dbtest::SystemFilesTest, public ::testing::WithParamInterface<Run>
{
  protected:
    void SetUp() override
    {
        dbtest::SystemFilesTest::SetUp();
        db::Engine::instance().defaultWorkspace().close();
        for (const QString& f : {files.main, files.answers, files.pictures}) {
            RawFile raw(f, false);
            raw.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(GetParam().journalMode)));
        }
    }

    bool walMode() const { return QLatin1String(GetParam().journalMode) == QLatin1String("wal"); }

    void startStations(int milliseconds)
    {
        int seed = 19;
        for (int pause : {0, 10, 50, 120}) {
            Station s{QStringLiteral("station-%1").arg(stations.size() + 1), pause, std::make_unique<QProcess>()};
            s.process->start(QStringLiteral(RUVIDADI_BIN_DIR "/ruvidadi-test-station"),
                             {files.main, files.answers, s.name, QString::number(milliseconds), QString::number(pause),
                              QString::number(seed++)});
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
        if (walMode()) {
            auto ws = db::Engine::instance().commandWorkspace();
            ws->openDatabase(files.main)->execute(d->main);
            ws->openDatabase(files.answers)->execute(d->answers);
        } else {
            // The engine would put a file nobody else holds into WAL mode.
            RawFile(files.main, false).exec(d->main);
            RawFile(files.answers, false).exec(d->answers);
        }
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

    std::vector<Station> stations;
};

} // namespace

TEST_P(Stations, LoseNothingWhileTheAdministratorCompactsDeletesAndSaves)
{
    startStations(3000);
    const auto targets = interchange::compactionTargets(files.main, files.answers, files.pictures);
    int rounds = 0;
    QStringList compactionFailures;
    QElapsedTimer t;
    t.start();
    // At least two rounds, however slow the machine: the second finds the backups of the first.
    while (t.elapsed() < 3000 || rounds < 2) {
        addAndDeleteAttempts(rounds);
        // The engine would put a file nobody else holds into WAL mode.
        if (walMode())
            saveAQuestion(rounds);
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
    if (walMode()) {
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
    for (const auto& target : targets)
        for (const QString& f : {target.path, target.backup()})
            EXPECT_EQ(RawFile(f).rows(QStringLiteral("PRAGMA integrity_check")), QList<QStringList>({{"ok"}}))
                << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(JournalModes, Stations,
                         ::testing::Values(Run{"writeAheadLog", "wal"}, Run{"rollbackJournal", "delete"}),
                         [](const auto& info) { return std::string(info.param.name); });
