// The question editor window on a test of 2,000 questions with answers: opening it, moving to the
// last question and back, and renumbering, each against raw SQLite doing the same reads and writes
// in the same run. Runs the window offscreen; prints the times and ratios. See README.md.

#include "core/globals.h"
#include "core/navigation.h"
#include "core/systemfiles.h"
#include "editor/frmred.h"
#include "editor/questionstore.h"
#include "platform/db/engine.h"
#include "platform/ui/fonts.h"
#include "platform/ui/prompt.h"

#include "benchbank.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Builds one temporary bank and times the question editor on it three ways: through the window
// itself, through the engine calls without controls, and through prepared SQLite statements.
// `main` runs these parts one after another on the same file, so each part inherits the question
// numbers the previous one left. Every renumbering is therefore preceded by `spreadNumbers`,
// outside the clock. The figures are minimums over the same number of rounds, and `report` divides
// each by its raw counterpart. The raw part has an order of its own: `openSet` fills the id list
// that the later raw steps use.
const QString password = QStringLiteral("bench-owner");
constexpr int questionCount = 2000;
constexpr int answersPerQuestion = 4;
constexpr int rounds = 7;

using Clock = std::chrono::steady_clock;

// Converts to fractional milliseconds; the floating-point representation keeps the part below one
// millisecond, which an integer duration cast would drop.
double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The fastest of the rounds, so that a busy machine does not decide the figure.
double fastest(const std::function<double()>& once)
{
    // Starts above any real time, so the first round always replaces it.
    double best = 1e300;
    for (int i = 0; i < rounds; ++i)
        best = std::min(best, once());
    return best;
}

// Answers every message with Ok and every file request with nothing chosen, so a message raised
// during a timed step returns at once instead of waiting for a click in a run without a screen.
class OkPrompt : public ui::Prompt
{
  public:
    ui::Answer message(const QString&, ui::Buttons, ui::Icon, const QString&) override { return ui::Answer::Ok; }
    std::optional<QString> openFile(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const ui::FileRequest&) override { return std::nullopt; }
};

// Ends the whole program on the first SQL error, so no figure is printed for a bank that was only
// partly filled or renumbered. It serves direct SQL only; the prepared statements below do not
// pass through it.
void exec(sqlite3* db, const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), err);
        sqlite3_free(err);
        std::exit(1);
    }
}

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 250);
    exec(db, "PRAGMA synchronous=NORMAL");
    exec(db, "PRAGMA foreign_keys=ON");
    return db;
}

// A test of 2,000 single-choice questions, each with four answers and their key rows.
void fill(const core::SystemFiles& files)
{
    sqlite3* db = openRaw(files.main);
    // One transaction around all rows; without it each of the 2,000 questions, 8,000 answers and
    // 8,000 key rows would be a commit of its own.
    exec(db, "BEGIN");
    exec(db, "INSERT INTO disciplini(disciplina) VALUES ('Физика')");
    exec(db, "INSERT INTO scenarii(scenario, disciplinaid, tipcon) VALUES ('Большой тест', 1, 0)");
    exec(db, "INSERT INTO voprosi(vopros, tipotvet, heightvopr, numvopr, pometka, scenarioid, tipvopros) VALUES "
             "('x', 4, 1, 1, 0, 1, 0)");
    // The key rows inserted below all name sootvetid 1, and this row names voprosid 1. Both
    // therefore have to go into fresh tables, before the loop.
    exec(db, "INSERT INTO sootveti(sootvet, voprosid, sonum) VALUES ('право', 1, 1)");
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO voprosi(vopros, tipotvet, heightvopr, timevopr, numvopr, pometka, scenarioid, "
                       "tipvopros) VALUES (?1, 1, 1, '1899-12-30 00:01:00', ?2, 0, 1, 0)",
                       -1, &q, nullptr);
    sqlite3_stmt* a = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO alotveti(alotvet, voprosid, alnum) VALUES (?1, ?2, ?3)", -1, &a, nullptr);
    sqlite3_stmt* k = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO vopr_alotveti(voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) VALUES "
                       "(?1, ?2, 1, 1, ?3, 0)",
                       -1, &k, nullptr);
    for (int n = 1; n <= questionCount; ++n) {
        const std::string text = "Вопрос номер " + std::to_string(n) + ": какой из ответов верен?";
        sqlite3_bind_text(q, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(q, 2, n * 2); // numbers with gaps, so renumbering changes every row
        sqlite3_step(q);
        sqlite3_reset(q);
        // Taken before the answers are inserted, because each later insert on this connection
        // changes the last row id. The key row below relies on the same rule when it picks up the
        // id of the answer just written.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (int i = 1; i <= answersPerQuestion; ++i) {
            const std::string answer = "Ответ " + std::to_string(i);
            sqlite3_bind_text(a, 1, answer.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(a, 2, id);
            sqlite3_bind_int(a, 3, i);
            sqlite3_step(a);
            sqlite3_reset(a);
            sqlite3_bind_int64(k, 1, id);
            sqlite3_bind_int64(k, 2, sqlite3_last_insert_rowid(db));
            // Binds 1 for the second answer and 0 for the other three, so each question has
            // exactly one right answer.
            sqlite3_bind_int(k, 3, i == 2);
            sqlite3_step(k);
            sqlite3_reset(k);
        }
    }
    sqlite3_finalize(q);
    sqlite3_finalize(a);
    sqlite3_finalize(k);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// What the window reads and writes, done with prepared statements.
struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* answers = nullptr;
    // Question ids in numvopr order, filled by `openSet`. It must have run before `renumber`, and
    // before a caller takes `front()` or `back()`, which are undefined on an empty list.
    std::vector<sqlite3_int64> ids;

    explicit Raw(const QString& path)
    {
        // The two statements kept here are prepared once, outside the timed rounds; only the row
        // query in `show` is prepared again for each question.
        db = openRaw(path);
        sqlite3_prepare_v2(db,
                           "SELECT voprosid, heightvopr, timevopr, pometka, numvopr, tipotvet, vopros, scenarioid, "
                           "tipvopros, linkvopros FROM voprosi WHERE scenarioid = 1 ORDER BY numvopr",
                           -1, &set, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT k.pravilnost, a.alotvet, a.alnum, k.pornomer FROM vopr_alotveti k, alotveti a "
                           "WHERE a.alotvetid = k.alotvetid AND k.voprosid = ?1 ORDER BY a.alnum",
                           -1, &answers, nullptr);
    }
    ~Raw()
    {
        sqlite3_finalize(set);
        sqlite3_finalize(answers);
        sqlite3_close(db);
    }
    // The question set, every column of every row.
    void openSet()
    {
        // Cleared first because `openSet` runs once per round; otherwise the ids would pile up and
        // `renumber` would go over each question several times.
        ids.clear();
        while (sqlite3_step(set) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(set, 0));
            // Asking for the text makes SQLite fetch and convert the value, so the time covers
            // reading the columns and not just stepping over rows. Column 0 was already read as
            // the id.
            for (int c = 1; c < 10; ++c)
                (void)sqlite3_column_text(set, c);
        }
        sqlite3_reset(set);
    }
    // One question shown: its row again and its answers.
    void show(sqlite3_int64 id)
    {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM voprosi WHERE voprosid = ?1", -1, &row, nullptr);
        sqlite3_bind_int64(row, 1, id);
        while (sqlite3_step(row) == SQLITE_ROW)
            for (int c = 0; c < 10; ++c)
                (void)sqlite3_column_text(row, c);
        sqlite3_finalize(row);
        sqlite3_bind_int64(answers, 1, id);
        while (sqlite3_step(answers) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c)
                (void)sqlite3_column_text(answers, c);
        // Makes the shared statement ready for the next id; a new value cannot be bound to a
        // statement that is still in progress.
        sqlite3_reset(answers);
    }
    void renumber()
    {
        // Takes the write lock at the start, so a wait for another connection happens here and not
        // at the first update.
        exec(db, "BEGIN IMMEDIATE");
        sqlite3_stmt* up = nullptr;
        sqlite3_prepare_v2(db, "UPDATE voprosi SET numvopr = ?1 WHERE voprosid = ?2", -1, &up, nullptr);
        // Gives 1, 2, 3, ... in list order: after `spreadNumbers` the third question goes from 6
        // back to 3. Doubling does not change the order, so ids read before it still stand in the
        // right sequence.
        int v = 1;
        for (sqlite3_int64 id : ids) {
            sqlite3_bind_int(up, 1, v++);
            sqlite3_bind_int64(up, 2, id);
            sqlite3_step(up);
            sqlite3_reset(up);
        }
        sqlite3_finalize(up);
        exec(db, "COMMIT");
    }
};

// Numbers 2, 4, 6, ... again, so that every renumbering round rewrites every question.
void spreadNumbers(const QString& path)
{
    // Uses a connection of its own and closes it again, so it can be called from the window,
    // engine and raw rounds alike.
    sqlite3* db = openRaw(path);
    exec(db, "UPDATE voprosi SET numvopr = numvopr * 2 WHERE scenarioid = 1");
    sqlite3_close(db);
}

// The ratio is ours over raw: 12 ms against 4 ms prints 3.00.
void report(const char* step, double ours, double raw)
{
    std::printf("  %-40s %8.2f ms   raw SQLite %8.2f ms   ratio %5.2f\n", step, ours, raw, ours / raw);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is constructed, since Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::registerFontSubstitutions();
    ui::setPrompt(std::make_unique<OkPrompt>());

    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("ruvidadi-editor-bench-XXXXXX")));
    const core::SystemFiles files = core::createSystemFiles(dir.path(), password);
    fill(files);
    benchsupport::useAsOwner(files, password);
    // The window is constructed without arguments, so the bank, the folder and the current test
    // are handed to it through these globals before the first round.
    core::Globals& g = core::globals();
    g.dsn = files.main;
    g.dsn1 = files.answers;
    g.dsn2 = files.pictures;
    g.pathpicture = dir.path();
    g.dbstarted = 1;
    g.curscenarioid = 1;
    g.curscenario = QStringLiteral("Большой тест");

    double openWindow = 1e300, openActivate = 1e300, last = 1e300, first = 1e300, renumber = 1e300;
    for (int r = 0; r < rounds; ++r) {
        // `openWindow` runs from here and covers construction and showing, while `openActivate`
        // starts at t1 and covers showing alone.
        auto t0 = Clock::now();
        auto* w = new editor::frmred;
        auto t1 = Clock::now();
        w->show(); // the activation runs here
        auto t2 = Clock::now();
        openWindow = std::min(openWindow, ms(t2 - t0));
        openActivate = std::min(openActivate, ms(t2 - t1));
        // Found by object name; `findChild` returns null when no child has that name, so renaming
        // a button in the window means changing it here too.
        auto* lastButton = w->findChild<QPushButton*>(QStringLiteral("cmdredvoprlast"));
        auto* firstButton = w->findChild<QPushButton*>(QStringLiteral("cmdredvoprfirst"));
        t0 = Clock::now();
        // `click()` calls directly connected slots before it returns, so t1 is taken after their
        // work is done.
        lastButton->click();
        t1 = Clock::now();
        firstButton->click();
        t2 = Clock::now();
        last = std::min(last, ms(t1 - t0));
        first = std::min(first, ms(t2 - t1));
        spreadNumbers(files.main);
        t0 = Clock::now();
        w->menuItem(QStringLiteral("mnuredservicenumvopr"))->trigger();
        renumber = std::min(renumber, ms(Clock::now() - t0));
        // The window goes before the next round builds another, and the events still queued are
        // handled outside any timed step.
        delete w;
        QCoreApplication::processEvents();
    }

    // The window's database work alone, through the engine: what the activation, a move and the
    // renumbering read and write, without the controls.
    double engineOpen = 1e300, engineMove = 1e300, engineRenumber = 1e300;
    {
        auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files.main);
        // Stands in for showing a question: it reads six fields by name and then the answers,
        // leaving out all work on controls.
        auto showRow = [&](db::Recordset& q) {
            for (const char* f : {"tipvopros", "tipotvet", "voprosid", "numvopr", "vopros", "pometka"})
                (void)q.value(QString::fromLatin1(f));
            (void)editor::readAnswers(*maindb, q.value(QStringLiteral("voprosid")).toLong(), 1);
        };
        for (int r = 0; r < rounds; ++r) {
            auto t0 = Clock::now();
            auto q = editor::openQuestionSet(*maindb, editor::questionSetSql(1));
            (void)editor::countQuestions(*q);
            // Puts the cursor on the first question after the counting, so that `showRow` reads
            // the same row in each round.
            q->moveFirst();
            showRow(*q);
            engineOpen = std::min(engineOpen, ms(Clock::now() - t0));
            t0 = Clock::now();
            q->moveLast();
            showRow(*q);
            engineMove = std::min(engineMove, ms(Clock::now() - t0));
            spreadNumbers(files.main);
            t0 = Clock::now();
            editor::renumber(*maindb, *q);
            engineRenumber = std::min(engineRenumber, ms(Clock::now() - t0));
        }
    }

    Raw raw(files.main);
    // Has to be the first raw measurement, because its `openSet` fills `raw.ids` for the two that
    // follow.
    const double rawOpen = fastest([&] {
        const auto t0 = Clock::now();
        raw.openSet();
        raw.show(raw.ids.front());
        return ms(Clock::now() - t0);
    });
    const double rawMove = fastest([&] {
        const auto t0 = Clock::now();
        raw.show(raw.ids.back());
        return ms(Clock::now() - t0);
    });
    const double rawRenumber = fastest([&] {
        spreadNumbers(files.main);
        const auto t0 = Clock::now();
        raw.renumber();
        return ms(Clock::now() - t0);
    });

    std::printf("Question editor, a test of %d questions with %d answers each (fastest of %d rounds)\n", questionCount,
                answersPerQuestion, rounds);
    std::printf("The database work through the engine:\n");
    report("open: question set and first question", engineOpen, rawOpen);
    report("move: a question and its answers", engineMove, rawMove);
    report("renumber", engineRenumber, rawRenumber);
    std::printf("The whole window (controls filled, grid built, boxes measured):\n");
    // The window rows are divided by the same raw times as the engine rows above, so their ratios
    // also contain the cost of the controls.
    report("open (window built and activated)", openWindow, rawOpen);
    report("open (activation alone)", openActivate, rawOpen);
    report("move to the last question", last, rawMove);
    report("move back to the first question", first, rawMove);
    report("renumber (and show the question)", renumber, rawRenumber);
    return 0;
}
