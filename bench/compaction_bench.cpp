// Compaction of the three databases against raw SQLite doing the same work in the same run: a
// main database with free pages (deleted tests) and an answers database of 2,000,000 answers,
// once as it only grew and once with a tenth of its attempts deleted. See README.md beside this
// file.

#include "core/systemfiles.h"
#include "interchange/compaction.h"
#include "platform/db/engine.h"
#include "rawsqlite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace
{

const QString password = QStringLiteral("bench-owner");
constexpr int answerCount = 2000000;

using benchsupport::exec;

void execOn(const QString& file, const std::string& sql)
{
    sqlite3* db = benchsupport::openRaw(file, false);
    exec(db, sql);
    sqlite3_close(db);
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

// What the command does to one file, done by hand with raw SQLite: a durable copy of the file
// beside it, and VACUUM of the file where it has room to give back.
void rawCompaction(const QString& file, const QString& copy)
{
    QFile::remove(copy);
    QFile::copy(file, copy);
    {
        QFile c(copy);
        c.open(QIODevice::ReadWrite);
        ::fsync(c.handle());
    }
    sqlite3* db = benchsupport::openRaw(file, false);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA freelist_count", -1, &s, nullptr);
    const bool room = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int64(s, 0) > 0;
    sqlite3_finalize(s);
    if (room)
        exec(db, "VACUUM");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    QTemporaryDir dir;
    const core::SystemFiles f = core::createSystemFiles(dir.path(), password);
    db::Engine& e = db::Engine::instance();
    e.setSystemDB(f.workgroup);
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(password);
    e.defaultWorkspace().close();

    std::fprintf(stderr, "filling the databases...\n");
    // The main database: 3,000 tests with long comments, two of three deleted again.
    execOn(f.main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO scenarii(scenario, scencomment) SELECT 'Тест ' || i, printf('%.3000c', 'x') FROM n; "
                   "DELETE FROM scenarii WHERE scenarioid % 3 > 0");
    // The answers database: 2,000,000 answers of 20 per attempt, as stations write them.
    execOn(f.answers, "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(answerCount) +
                          ") INSERT INTO otveti(oprosid, voprosid, al1, al2, al3, al4, al5, al6, al7, al8, al9, "
                          "textotvet, itog) SELECT i / 20, i % 5000, 1, 0, 1, 0, 0, 0, 0, 0, 0, "
                          "CASE WHEN i % 5 = 0 THEN 'ответ ' || i END, i % 3 FROM n; COMMIT");
    const qint64 mainSize = QFileInfo(f.main).size();
    const qint64 answersSize = QFileInfo(f.answers).size();
    const auto targets = interchange::compactionTargets(f.main, f.answers, f.pictures);

    // Each measurement on a fresh copy of the files, ours and raw on the same bytes.
    const auto copies = [&](const char* suffix) {
        for (const QString& file : {f.main, f.answers, f.pictures}) {
            const QString copy = file + QLatin1String(suffix);
            QFile::remove(copy);
            QFile::copy(file, copy);
        }
    };
    const auto restore = [&](const char* suffix) {
        for (const QString& file : {f.main, f.answers, f.pictures}) {
            for (const QString& gone : {file, targets[0].backup(), targets[1].backup(), targets[2].backup()})
                QFile::remove(gone);
            QFile::copy(file + QLatin1String(suffix), file);
        }
    };
    copies(".orig");

    struct Figure {
        const char* name;
        double ours, raw;
    };
    std::vector<Figure> figures;
    const auto measure = [&](const char* name) {
        double ours = 1e30, raw = 1e30;
        for (int round = 0; round < 3; ++round) {
            copies(".round");
            const double o = timed([&] {
                for (const auto& t : targets)
                    interchange::compactOne(t);
            });
            restore(".round");
            const double r = timed([&] {
                for (const auto& t : targets)
                    rawCompaction(t.path, t.backup());
            });
            restore(".round");
            ours = std::min(ours, o);
            raw = std::min(raw, r);
        }
        figures.push_back({name, ours, raw});
    };
    measure("three databases, answers grown only");
    execOn(f.answers, "DELETE FROM otveti WHERE oprosid % 10 = 0");
    measure("three databases, a tenth of the answers deleted");
    restore(".orig");

    std::printf("main database %.1f MB with %.0f%% free pages; answers database %.0f MB, %d answers\n\n",
                mainSize / 1048576.0, 100.0 * 2 / 3, answersSize / 1048576.0, answerCount);
    std::printf("%-50s %10s %10s %7s\n", "work", "ours, s", "raw, s", "ratio");
    for (const Figure& fig : figures)
        std::printf("%-50s %10.3f %10.3f %7.2f\n", fig.name, fig.ours, fig.raw, fig.ours / fig.raw);
    std::printf("\n(raw: a durable file copy as the backup and VACUUM where the file has free pages)\n");
    return 0;
}
