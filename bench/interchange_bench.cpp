// Interchange and maintenance against raw SQLite doing the same work in the same run: export,
// import, the text writer and reader on a test of 5,000 questions with answers and 200 pictures,
// and compaction of a 200 MB answers database against copying the file. Each figure is the best
// of three rounds; see README.md beside this file.

#include "core/systemfiles.h"
#include "interchange/compaction.h"
#include "interchange/exporttest.h"
#include "interchange/importtest.h"
#include "interchange/textreader.h"
#include "interchange/textwriter.h"
#include "platform/db/engine.h"

#include <sqlite3.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace
{

// The bank is created with this password and useEngine hands the same one to the engine, so both
// must keep using this constant.
const QString password = QStringLiteral("bench-owner");
// The five answer types take turns, so this makes 1,000 questions of each. A count that is not a
// multiple of 5 would give uneven shares.
constexpr int questionCount = 5000;
constexpr int pictureEvery = 25; // 200 picture questions
constexpr int pictureBytes = 20000;
constexpr qint64 answersTarget = 200LL * 1024 * 1024;

// The caller owns the handle and must close it. Foreign key enforcement and the synchronous level
// belong to the connection, not to the file, so they are set again on each opening. A lock held by
// another connection is waited for up to 250 ms before the statement fails as busy.
sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(db, 250);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    return db;
}

// Takes one statement or several separated by semicolons. An SQL error ends the whole program with
// status 1, so a round that broke off halfway cannot leave a figure in the table.
void exec(sqlite3* db, const std::string& sql)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), msg ? msg : "");
        std::exit(1);
    }
}

// The engine is one shared instance, so what is set here holds for the openDatabase calls in main.
// It needs the workgroup path and therefore runs after the bank is created.
void useEngine(const core::SystemFiles& f)
{
    db::Engine& e = db::Engine::instance();
    e.reset();
    e.setSystemDB(f.workgroup);
    e.setDefaultUser(core::ownerAccount);
    e.setDefaultPassword(password);
}

// One test of questionCount questions of all five answer types, with the editor's key rows.
void fillTest(const core::SystemFiles& f)
{
    sqlite3* db = openRaw(f.main);
    // One transaction covers the whole fill. Without it each of the 49,000 inserts made by the
    // loop (5,000 questions, 17,000 answers, 3,000 pair items, 24,000 key rows) would be a commit
    // of its own.
    exec(db, "BEGIN");
    // From here on ids are written as literals: discipline 1, tests 1 and 2, question 1 and its
    // pair item 1. They hold for a new bank whose numbering starts at 1.
    exec(db, "INSERT INTO disciplini(disciplina) VALUES ('Информатика')");
    exec(db, "INSERT INTO scenarii(scenario, scencomment, disciplinaid, scenauthor, datesozd) VALUES ('Большой тест', "
             "'', 1, 'Автор', '2024-09-01 00:00:00')");
    // Test 2 receives the questions of the text reader and of its raw counterpart, so test 1 keeps
    // exactly the questions made below.
    exec(db, "INSERT INTO scenarii(scenario, disciplinaid) VALUES ('Приёмник', 1)");
    exec(db, "INSERT INTO voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr, tipvopros) "
             "VALUES ('заготовка', 4, 0, 2, 0, 1, '1899-12-30 00:01:00', 0)");
    // Keys of questions that have no pairs of their own name this item, id 1, as their sootvetid,
    // so it is written before them.
    exec(db, "INSERT INTO sootveti(sootvet, voprosid, sonum) VALUES ('заготовка', 1, 1)");
    sqlite3* pics = openRaw(f.pictures);
    exec(pics, "BEGIN");
    const std::string picture(pictureBytes, '\x5a');
    for (int n = 1; n <= questionCount; ++n) {
        // The types cycle from 1 to 5: question 5 gets type 5 and question 6 gets type 1 again.
        const int type = 1 + (n - 1) % 5;
        // Since 25 is a multiple of 5, all picture questions (25, 50, 75 and so on) are of type 5.
        const int kind = n % pictureEvery == 0 ? 2 : 0;
        exec(db, "INSERT INTO voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr, tipvopros) "
                 "VALUES ('Вопрос номер " +
                     std::to_string(n) + " о том, что следует выбрать из предложенного', " + std::to_string(type) +
                     ", " + std::to_string(n) + ", 1, 0, 1, '1899-12-30 00:01:00', " + std::to_string(kind) + ")");
        // Must be read before the next insert on this connection changes it. The placeholder
        // question took id 1, so question n gets id n + 1 in a new bank.
        const std::string v = std::to_string(sqlite3_last_insert_rowid(db));
        std::vector<std::string> a, s;
        const int answers = type == 3 ? 2 : type == 4 ? 3 : 4;
        for (int k = 1; k <= answers; ++k) {
            exec(db, "INSERT INTO alotveti(alotvet, voprosid, alnum) VALUES ('Ответ " + std::to_string(k) + "', " + v +
                         ", " + std::to_string(k) + ")");
            a.push_back(std::to_string(sqlite3_last_insert_rowid(db)));
        }
        if (type == 4)
            for (int j = 1; j <= 3; ++j) {
                exec(db, "INSERT INTO sootveti(sootvet, voprosid, sonum) VALUES ('Пара " + std::to_string(j) + "', " +
                             v + ", " + std::to_string(j) + ")");
                s.push_back(std::to_string(sqlite3_last_insert_rowid(db)));
            }
        // The arguments are spliced in as SQL text, which is why ids are passed as strings and why
        // por can be the word NULL.
        auto key = [&](const std::string& al, const std::string& so, int blok, int right, const std::string& por) {
            exec(db, "INSERT INTO vopr_alotveti(voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) VALUES (" +
                         v + ", " + al + ", " + so + ", " + std::to_string(blok) + ", " + std::to_string(right) + ", " +
                         por + ")");
        };
        for (int k = 0; k < answers; ++k) {
            switch (type) {
            case 1:
                // Type 1 has one right answer, the first; the comparison turns into 1 or 0 for
                // pravilnost.
                key(a[k], "1", 1, k == 0, std::to_string(k + 1));
                break;
            case 2:
                key(a[k], "1", 1, k < 2, std::to_string(k + 1));
                break;
            case 3:
                // Each of the two answers stands in a blok of its own, 1 and 2, and both rows are
                // marked right.
                key(a[k], "1", k + 1, 1, "0");
                break;
            case 4:
                // The pairs are shifted by one, so answers 1, 2, 3 match items 2, 3, 1 and the
                // right match is not the one with the same number.
                key(a[k], s[(k + 1) % 3], 1, 1, "NULL");
                break;
            default:
                // Two rows for each answer: a wrong one with place 1, and a right one that gives
                // the order. With k from 0 to 3 the right rows put answers 2, 3, 4, 1 in places 1,
                // 2, 3, 4.
                key(a[k], "1", 1, 0, "1");
                key(a[(k + 1) % 4], "1", 1, 1, std::to_string(k + 1));
            }
        }
        // Three more rows join the first answer to each item of the question as wrong, so a type 4
        // question has six key rows. The first answer and item 2 thus appear both as right and as
        // wrong.
        if (type == 4)
            for (const std::string& j : s)
                key(a[0], j, 1, 0, "NULL");
        if (kind == 2) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(pics, "INSERT INTO voprpici(voprosid, voprpic) VALUES (?1, ?2)", -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, std::stoll(v));
            // SQLITE_STATIC makes SQLite keep the pointer without copying. That works because the
            // buffer outlives the statement, which is finalized in this block.
            sqlite3_bind_blob(st, 2, picture.data(), static_cast<int>(picture.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
    }
    // Both databases must be committed before they are closed, as closing a connection rolls back
    // its open transaction. The pictures are tied to the questions by voprosid alone, across two
    // files.
    exec(db, "COMMIT");
    exec(pics, "COMMIT");
    sqlite3_close(db);
    sqlite3_close(pics);
}

void fillAnswers(const core::SystemFiles& f)
{
    sqlite3* db = openRaw(f.answers);
    exec(db, "BEGIN");
    // Rows of about 150 bytes until the file holds the target size.
    const int rows = static_cast<int>(answersTarget / 150);
    // One recursive query generates all 1,398,101 rows inside SQLite. Twenty consecutive rows
    // share an oprosid (rows 20 to 39 get 1), voprosid runs from 0 to 4999, and the printf yields
    // 100 letters x, to which the row number is added so that the texts differ.
    exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
                 ") INSERT INTO otveti(oprosid, voprosid, al1, al2, al3, al4, al5, al6, al7, al8, al9, textotvet, "
                 "itog) SELECT i / 20, i % 5000, 1, 0, 1, 0, 0, 0, 0, 0, 0, printf('%.100c', 'x') || i, i % 3 FROM n");
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Returns the shortest time in seconds. An empty prepare, passed as {}, is skipped. At least one
// round is needed, or the starting value of 1e30 comes back.
double bestOf(int rounds, const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        if (prepare)
            prepare();
        // The clock starts after prepare, so removing old files does not count as work.
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

struct Figure {
    const char* name;
    double ours, raw;
    // Text for the last column of the table; no code compares the times with it.
    const char* target;
};

} // namespace

int main()
{
    // Holds the bank, the exports and the copies, and is deleted with its contents when main
    // returns.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("ruvidadi-ibench-XXXXXX")));
    const core::SystemFiles f = core::createSystemFiles(dir.filePath(QStringLiteral("bank")), password);
    std::fprintf(stderr, "filling the bank...\n");
    fillTest(f);
    useEngine(f);
    std::vector<Figure> figures;
    // The export writes this file and both import measurements read it, so the export has to come
    // first.
    const QString ext = dir.filePath(QStringLiteral("export.mdb"));

    // Export: the engine's command against raw SQLite copying the same rows into a new file.
    const double exportOurs = bestOf(3, {}, [&] { interchange::exportTest(f.main, f.pictures, 1, ext); });
    const double exportRaw = bestOf(
        3,
        [&] {
            // CREATE TABLE would fail on tables left by the previous round, and exec would then
            // end the program.
            QFile::remove(dir.filePath(QStringLiteral("raw.mdb")));
            QFile::remove(dir.filePath(QStringLiteral("raw_pic.mdb")));
        },
        [&] {
            sqlite3* db = openRaw(dir.filePath(QStringLiteral("raw.mdb")));
            // The new file is the main database of this connection; m and p are the sources, and c
            // is a second new file for the pictures, made by the ATTACH.
            exec(db, "ATTACH '" + f.main.toStdString() + "' AS m; ATTACH '" + f.pictures.toStdString() +
                         "' AS p; ATTACH '" + dir.filePath(QStringLiteral("raw_pic.mdb")).toStdString() + "' AS c");
            exec(db, "BEGIN");
            // CREATE TABLE AS copies the rows but no indexes or constraints. The join with the
            // questions is needed because a picture row carries no test id.
            exec(db, "CREATE TABLE c.voprpici AS SELECT pp.* FROM p.voprpici pp JOIN m.voprosi USING (voprosid) "
                     "WHERE m.voprosi.scenarioid = 1");
            exec(db, "CREATE TABLE disciplini AS SELECT * FROM m.disciplini WHERE disciplinaid = 1");
            exec(db, "CREATE TABLE scenarii AS SELECT * FROM m.scenarii WHERE scenarioid = 1");
            exec(db, "CREATE TABLE voprosi AS SELECT * FROM m.voprosi WHERE scenarioid = 1");
            for (const char* t : {"alotveti", "sootveti", "vopr_alotveti"})
                exec(db, std::string("CREATE TABLE ") + t + " AS SELECT x.* FROM m." + t +
                             " x JOIN m.voprosi v USING (voprosid) WHERE v.scenarioid = 1");
            exec(db, "COMMIT");
            sqlite3_close(db);
        });
    figures.push_back({"export", exportOurs, exportRaw, "< 2 s"});

    // Import: the command against raw inserts of the same rows with their ids looked up.
    const double importOurs = bestOf(3, {}, [&] { interchange::importTest(f.main, f.pictures, ext); });
    // Each round adds one more test to the bank. The later measurements are not affected by these
    // copies, as they select by scenarioid 1 or 2.
    const double importRaw = bestOf(3, {}, [&] {
        sqlite3* db = openRaw(f.main);
        exec(db, "ATTACH '" + ext.toStdString() + "' AS x");
        exec(db, "BEGIN");
        exec(db, "INSERT INTO scenarii(scenario, disciplinaid) SELECT scenario, 1 FROM x.scenarii");
        // The id of the new test, read before the question inserts replace it; it is bound to
        // parameter 4 below.
        const std::string s = std::to_string(sqlite3_last_insert_rowid(db));
        // The lists of a question found through an index, as the engine's import finds them in memory.
        exec(db, "CREATE TEMP TABLE xa AS SELECT * FROM x.alotveti; CREATE INDEX temp.ixa ON xa(voprosid)");
        exec(db, "CREATE TEMP TABLE xk AS SELECT * FROM x.vopr_alotveti; CREATE INDEX temp.ixk ON xk(voprosid)");
        sqlite3_stmt* q = nullptr;
        // Reads from the attached file while the loop inserts into the bank's own voprosi, so the
        // scan never meets the rows it adds. A table name without a prefix means the main database
        // when both have it.
        sqlite3_prepare_v2(db, "SELECT voprosid, vopros, tipotvet, numvopr FROM x.voprosi", -1, &q, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO voprosi(vopros, tipotvet, numvopr, scenarioid) VALUES (?1, ?2, ?3, ?4)", -1,
                           &ins, nullptr);
        sqlite3_stmt* a = nullptr;
        // Parameter 1 is the question's id in the exported file and parameter 2 its new id in the
        // bank. The ORDER BY inserts the answers in the order of their old ids.
        sqlite3_prepare_v2(db,
                           "INSERT INTO alotveti(alotvet, voprosid, alnum) SELECT alotvet, ?2, alnum FROM "
                           "xa WHERE voprosid = ?1 ORDER BY alotvetid",
                           -1, &a, nullptr);
        sqlite3_stmt* k = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO vopr_alotveti(voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) "
                           "SELECT ?2, alotvetid, sootvetid, blok, pravilnost, pornomer FROM xk WHERE "
                           "voprosid = ?1",
                           -1, &k, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            // The values go from one statement to the other with their own types, without a detour
            // through C++ strings.
            sqlite3_bind_value(ins, 1, sqlite3_column_value(q, 1));
            sqlite3_bind_value(ins, 2, sqlite3_column_value(q, 2));
            sqlite3_bind_value(ins, 3, sqlite3_column_value(q, 3));
            sqlite3_bind_text(ins, 4, s.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
            // Kept in a variable because the answer inserts below move the last rowid on, and the
            // key rows still need the question's id.
            const sqlite3_int64 nv = sqlite3_last_insert_rowid(db);
            for (sqlite3_stmt* st : {a, k}) {
                sqlite3_bind_int64(st, 1, sqlite3_column_int64(q, 0));
                sqlite3_bind_int64(st, 2, nv);
                sqlite3_step(st);
                // A statement that has been stepped takes no new bindings until it is reset.
                sqlite3_reset(st);
            }
        }
        // The statements go before the DROP and the close: an open SELECT can block a DROP TABLE,
        // and sqlite3_close refuses a connection that still has statements.
        for (sqlite3_stmt* st : {q, ins, a, k})
            sqlite3_finalize(st);
        exec(db, "COMMIT");
        exec(db, "DROP TABLE temp.xa; DROP TABLE temp.xk");
        sqlite3_close(db);
    });
    figures.push_back({"import", importOurs, importRaw, "< 2 s"});

    // Text writer: the command into memory against raw queries of the same lists formatted.
    QByteArray text;
    const double writeOurs = bestOf(3, {}, [&] {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(f.main, false, true);
        interchange::writeTestText(*maindb, 1, out,
                                   {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г"),
                                    QStringLiteral("д"), QStringLiteral("е")});
        // The last round's output is kept as the input of the text reader measurement.
        text = out.data();
    });
    const double writeRaw = bestOf(3, {}, [&] {
        sqlite3* db = openRaw(f.main);
        std::string out;
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT voprosid, numvopr, tipotvet, vopros FROM voprosi WHERE scenarioid = 1 ORDER BY "
                           "numvopr",
                           -1, &q, nullptr);
        sqlite3_stmt* a = nullptr;
        // The join gives one row for each key row, not for each answer, so a type 5 question
        // yields eight lines here.
        sqlite3_prepare_v2(db,
                           "SELECT k.pravilnost, a.alotvet FROM alotveti a, vopr_alotveti k WHERE k.alotvetid = "
                           "a.alotvetid AND k.voprosid = ?1",
                           -1, &a, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            // The text pointer is valid just until the next step or reset of q, so it is copied
            // into the output at once.
            out += "№ " + std::to_string(sqlite3_column_int(q, 1)) + " \r\n* " +
                   std::to_string(sqlite3_column_int(q, 2)) + " \r\n" +
                   reinterpret_cast<const char*>(sqlite3_column_text(q, 3)) + "\r\n";
            sqlite3_bind_int64(a, 1, sqlite3_column_int64(q, 0));
            for (int i = 1; sqlite3_step(a) == SQLITE_ROW; ++i)
                out += std::to_string(i) + ")" + reinterpret_cast<const char*>(sqlite3_column_text(a, 1)) + "\r\n";
            sqlite3_reset(a);
            out += "!\r\n";
        }
        sqlite3_finalize(q);
        sqlite3_finalize(a);
        sqlite3_close(db);
    });
    figures.push_back({"text writer", writeOurs, writeRaw, "< 2 s"});

    // Text reader: the command on the written file against raw inserts of the same rows, one
    // transaction per question as the reader keeps them.
    int stored = 0;
    // The rounds are not undone: each adds its questions to test 2 again. The stored count is that
    // of the last round and is printed in the summary.
    const double readOurs = bestOf(3, {}, [&] {
        auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(f.main);
        stored = interchange::readTestText(*maindb, 2, text).stored;
    });
    const double readRaw = bestOf(3, {}, [&] {
        sqlite3* db = openRaw(f.main);
        // Nine inserts per question, one question, four answers and four keys, which makes 45,000
        // rows in 5,000 commits a round.
        for (int n = 1; n <= questionCount; ++n) {
            exec(db, "BEGIN");
            exec(db, "INSERT INTO voprosi(vopros, tipotvet, numvopr, scenarioid, pometka, heightvopr, timevopr) VALUES "
                     "('Вопрос', 1, " +
                         std::to_string(n) + ", 2, 1, 1, '1899-12-30 00:01:00')");
            const std::string v = std::to_string(sqlite3_last_insert_rowid(db));
            for (int k = 1; k <= 4; ++k) {
                exec(db, "INSERT INTO alotveti(voprosid, alnum, alotvet) VALUES (" + v + ", " + std::to_string(k) +
                             ", 'Ответ')");
                // The last rowid here is the answer just inserted; the string is built before the
                // key insert runs and changes it.
                exec(db, "INSERT INTO vopr_alotveti(voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) "
                         "VALUES (" +
                             v + ", " + std::to_string(sqlite3_last_insert_rowid(db)) + ", 1, 1, 0, 0)");
            }
            exec(db, "COMMIT");
        }
        sqlite3_close(db);
    });
    figures.push_back({"text reader", readOurs, readRaw, "< 2 s"});

    // Compaction of the answers database against copying the file.
    std::fprintf(stderr, "filling the answers database...\n");
    fillAnswers(f);
    // From here on the answers file is copied and compacted as a whole, so the engine's default
    // workspace is closed first.
    db::Engine::instance().defaultWorkspace().close();
    // Taken before the compactions and the DELETE, so the summary shows the size as filled.
    const qint64 size = QFileInfo(f.answers).size();
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    // QFile::copy does not overwrite. Without the removal, rounds 2 and 3 would fail at once and
    // their tiny times would win as the best.
    const double copyTime = bestOf(
        3, [&] { QFile::remove(copy); }, [&] { QFile::copy(f.answers, copy); });
    // A copy that is on the disk when it ends, as the compacted copy is before it takes the name.
    const double durableCopyTime = bestOf(
        3, [&] { QFile::remove(copy); },
        [&] {
            QFile::copy(f.answers, copy);
            // QFile::copy leaves no handle behind, so the copy is opened again to get a
            // descriptor; fsync then flushes the file's data whichever descriptor wrote it.
            QFile c(copy);
            c.open(QIODevice::ReadWrite);
            ::fsync(c.handle());
        });
    QFile::remove(copy);
    // Index 1 stands for the answers database, the second of the three paths passed in.
    const auto target = interchange::compactionTargets(f.main, f.answers, f.pictures)[1];
    // Has to run before the DELETE further down, which changes what a compaction of this file has
    // to do.
    const double compactOurs = bestOf(3, {}, [&] { interchange::compactOne(target); });
    const double vacuumRaw = bestOf(
        3, [&] { QFile::remove(copy); },
        [&] {
            sqlite3* db = openRaw(f.answers);
            // VACUUM INTO fails if the target already exists with content, hence the removal
            // before each round.
            exec(db, "VACUUM INTO '" + copy.toStdString() + "'");
            sqlite3_close(db);
        });
    QFile::remove(copy);
    // A file with room to give back (a tenth of the attempts deleted) is rebuilt, not copied.
    {
        sqlite3* db = openRaw(f.answers);
        // Rows 20 to 39 belong to attempt 1 and stay; rows 200 to 219 belong to attempt 10 and go.
        exec(db, "DELETE FROM otveti WHERE oprosid % 10 = 0");
        sqlite3_close(db);
    }
    // A single round, because the first compaction gives the room back and a second would measure
    // a different case.
    const double compactFreed = bestOf(1, {}, [&] { interchange::compactOne(target); });
    figures.push_back({"compaction", compactOurs, copyTime, ">= half the speed of the copy"});
    // This line and the next repeat the compaction time against other baselines. The freed line
    // uses the VACUUM INTO time measured on the full file, before the DELETE.
    figures.push_back({"- durable", compactOurs, durableCopyTime, "(against a copy synced to disk)"});
    figures.push_back({"- vacuum", compactOurs, vacuumRaw, "(against raw VACUUM INTO)"});
    figures.push_back({"- freed", compactFreed, vacuumRaw, "(a file with free pages, against raw VACUUM INTO)"});

    std::printf("test of %d questions, %d pictures of %d bytes; answers database %.0f MB; %d questions read back\n\n",
                questionCount, questionCount / pictureEvery, pictureBytes, size / 1048576.0, stored);
    std::printf("%-12s %10s %10s %7s  %s\n", "work", "ours, s", "raw, s", "ratio", "target");
    for (const Figure& fig : figures)
        std::printf("%-12s %10.3f %10.3f %7.2f  %s\n", fig.name, fig.ours, fig.raw, fig.ours / fig.raw, fig.target);
    std::printf("\n(compaction: raw is copying the file; a ratio of at most 2 meets the target)\n");
    return 0;
}
