// The result list window on banks of 10,000, 100,000 and 1,000,000 attempts, beside raw SQLite
// running the same statement (as the engine translates it) in the same run. Plain timings, the
// fastest of a few rounds; memory as the growth of the resident set. See README.md.

#include "core/globals.h"
#include "core/systemfiles.h"
#include "platform/db/engine.h"
#include "platform/office/office.h"
#include "platform/office/workbook.h"
#include "platform/ui/busy.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/opener.h"
#include "results/frmresul.h"
#include "results/frmresul_text.h"
#include "results/querybuilder.h"
#include "results/resulreport.h"

#include "benchbank.h"
#include "rawsqlite.h"

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace
{

const QString password = QStringLiteral("bench-owner");

using benchsupport::exec;
using benchsupport::fastest;
using benchsupport::heapInUseMiB;
using benchsupport::translated;

// Only what the list joins: 5 disciplines of 10 tests (two rating level names), 40 groups of 100
// examinees whose family names repeat across groups and differ in case, ё/е and hyphens, the four
// status texts, and `attempts` attempts over 120 days and 600 start minutes.
core::SystemFiles makeBank(const QString& dir, int attempts)
{
    const core::SystemFiles f = core::createSystemFiles(dir, password);
    sqlite3* db = benchsupport::openRaw(f.main, false);
    exec(db, "BEGIN");
    benchsupport::addFiftyTests(db);
    for (int g = 1; g <= 40; ++g)
        exec(db, "INSERT INTO groupi(groupname) VALUES ('" + std::string(g % 2 ? "Группа " : "группа-") +
                     std::to_string(g) + "')");
    static const char* const stems[] = {"Ёлкин", "Елкин", "елкин", "Орлов", "Орлов-Петров", "Smith", "Иванов"};
    for (int u = 1; u <= 4000; ++u)
        exec(db, "INSERT INTO polsovateli(groupid, family, name, otche, parol) VALUES (" + std::to_string(1 + u % 40) +
                     ", '" + stems[u % 7] + " " + std::to_string(u % 300) + "', 'Имя', 'Отчество', 'x')");
    benchsupport::addStatusTexts(db);
    benchsupport::addAttempts(db, attempts, 4000, 37, 7919);
    exec(db, "COMMIT");
    sqlite3_close(db);
    return f;
}

// Every row of the statement stepped raw, every column read as text; the row count.
long rawRows(const QString& path, const std::string& sql)
{
    sqlite3* db = benchsupport::openRawWithFunctions(path);
    const benchsupport::RowsRead r = benchsupport::readEveryRow(db, sql);
    sqlite3_close(db);
    return r.rows + (r.bytes < 0 ? 1 : 0);
}

// The moment the grid's rows are first painted, from a start: the paint is let through the
// grid's own handling first, so the moment is taken when the rows stand on the screen.
class FirstRowsPainted : public QObject
{
  public:
    FirstRowsPainted(ui::FlexGrid* grid, const QElapsedTimer& since) : grid_(grid), since_(since)
    {
        grid_->viewport()->installEventFilter(this);
    }
    double seconds() const { return at_; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || inside_ || at_ >= 0 || grid_->rows() < 2)
            return false;
        inside_ = true;
        QCoreApplication::sendEvent(o, e);
        inside_ = false;
        at_ = double(since_.nsecsElapsed()) / 1e9;
        return true;
    }

  private:
    ui::FlexGrid* grid_;
    const QElapsedTimer& since_;
    bool inside_ = false;
    double at_ = -1;
};

struct Figures {
    int attempts = 0;
    double rawSorted = 0, rawUnsorted = 0, engineRead = 0, pausingRead = 0, orderKeys = 0, firstRows = 0, shown = 0,
           reorder = 0, view = 0, lastRow = 0, memory = 0;
    double listData = 0, listMemory = 0, book = 0, bookMemory = 0, xlsx = 0, pdf = 0;
};

Figures measure(const QString& dir, int attempts, int rounds)
{
    Figures f;
    f.attempts = attempts;
    // RUVIDADI_BENCH_BANKS names the folder of banks kept by an earlier run (RUVIDADI_BENCH_KEEP),
    // to measure again without making them.
    const QString kept = qEnvironmentVariable("RUVIDADI_BENCH_BANKS");
    const QString keptDir = kept.isEmpty() ? QString() : QDir(kept).filePath(QString::number(attempts));
    const bool reuse = !keptDir.isEmpty() && QFile::exists(core::systemFilesIn(keptDir).main);
    if (!reuse) {
        std::printf("Making the bank of %d attempts...\n", attempts);
        std::fflush(stdout);
    }
    const core::SystemFiles files = reuse ? core::systemFilesIn(keptDir) : makeBank(dir, attempts);
    benchsupport::useAsOwner(files, password);
    core::Globals& g = core::globals();
    g.dsn = files.main;
    g.dsn1 = files.answers;
    g.oprossql = results::oprosBase();

    const std::string sorted = translated(files.main, results::oprosBase() + results::orderClause(true, true, true));
    const std::string unsorted = translated(files.main, results::oprosBase());
    if (qEnvironmentVariableIsSet("RUVIDADI_BENCH_KEEP"))
        std::printf("sorted: %s\nunsorted: %s\n", sorted.c_str(), unsorted.c_str());
    f.rawSorted = fastest(rounds, [&] {
        if (rawRows(files.main, sorted) != attempts)
            std::printf("raw: wrong row count\n");
    });
    f.rawUnsorted = fastest(rounds, [&] { rawRows(files.main, unsorted); });

    // The window's two steps apart: the engine's snapshot of the attempts in key order, then the
    // order keys read from it and sorted.
    {
        auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(files.main, false, true);
        std::unique_ptr<db::Recordset> rs;
        f.engineRead = fastest(rounds, [&] {
            rs.reset();
            rs = maindb->openRecordset(results::oprosBase(), db::RecordsetType::Snapshot);
            rs->moveLast();
        });
        // The same read with the window served inside it, as the list reads under the busy pointer.
        f.pausingRead = fastest(rounds, [&] {
            const ui::Busy busy(ui::Busy::Engine::Pausing);
            rs.reset();
            rs = maindb->openRecordset(results::oprosBase(), db::RecordsetType::Snapshot);
            rs->moveLast();
        });
        // The keys alone, read and put in order, as the list reads them before its rows.
        f.orderKeys = fastest(rounds, [&] {
            const auto keys =
                maindb->openRecordset(results::listKeysQuery(results::oprosBase()), db::RecordsetType::ForwardOnly);
            const results::ResulOrder order(results::ResulOrder::OfKeys{}, *keys);
            if (order.rows(true, true, true).size() != size_t(attempts))
                std::printf("order: wrong row count\n");
        });
    }

    // From the window's opening (as "Показать" opens it) to its first rows painted.
    const double before = heapInUseMiB();
    std::unique_ptr<results::frmresul> w;
    f.firstRows = 1e9;
    f.shown = fastest(rounds, [&] {
        w.reset();
        w = std::make_unique<results::frmresul>();
        w->resize(1000, 700);
        QElapsedTimer since;
        const FirstRowsPainted painted(w->findChild<ui::FlexGrid*>(QStringLiteral("flxresul")), since);
        since.start();
        w->show();
        QApplication::processEvents();
        w->grab();
        if (w->resulcount() != attempts)
            std::printf("window: wrong row count %d\n", w->resulcount());
        if (painted.seconds() >= 0)
            f.firstRows = std::min(f.firstRows, painted.seconds());
    });
    f.memory = heapInUseMiB() - before;
    auto* grid = w->findChild<ui::FlexGrid*>(QStringLiteral("flxresul"));
    // A change of order, back and forth: "По дате" off, then on again.
    QAction* byDate = w->menuItem(QStringLiteral("mnuorderdate"));
    f.reorder = fastest(rounds, [&] {
        byDate->trigger();
        w->grab();
    });
    f.view = fastest(rounds, [&] {
        w->menuItem(QStringLiteral("mnuviewsmall"))->trigger();
        w->grab();
        w->menuItem(QStringLiteral("mnuviewbig"))->trigger();
        w->grab();
    });
    // Scrolling to the last row, then reading every cell of every row, as the printout and the
    // spreadsheet copy read them.
    f.lastRow = fastest(rounds, [&] {
        grid->scrollToBottom();
        w->grab();
        long chars = 0;
        for (int r = 1; r <= w->resulcount(); ++r)
            for (int c = 0; c < results::resulColumns; ++c)
                chars += grid->textMatrix(r, c).size();
        if (chars == 0)
            std::printf("no texts\n");
    });
    // The printout's and the copy's steps (RUVIDADI_BENCH_OUTPUTS; the printout of a million
    // attempts takes minutes): the rows read from the window, the workbook made of them and
    // written, the rows printed to PDF; the heap each step's result holds.
    if (qEnvironmentVariableIsSet("RUVIDADI_BENCH_OUTPUTS")) {
        const QString out = QDir(dir).filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        office::setDocumentsFolder(out);
        const ui::ScopedOpener opener; // nothing is shown
        double at = heapInUseMiB();
        std::optional<results::ResultListData> data;
        f.listData = fastest(1, [&] { data = results::resultListDataOf(*w); });
        f.listMemory = heapInUseMiB() - at;
        at = heapInUseMiB();
        std::optional<office::Workbook> book;
        f.book = fastest(1, [&] { book = results::resultWorkbook(*data); });
        f.bookMemory = heapInUseMiB() - at;
        f.xlsx = fastest(1, [&] {
            const QString error = office::writeXlsx(*book, QDir(out).filePath(QStringLiteral("list.xlsx")));
            if (!error.isEmpty())
                std::printf("xlsx: %s\n", qPrintable(error));
        });
        book.reset();
        f.pdf = fastest(1, [&] {
            auto printer = office::newQtPrinter(QStringLiteral("Результаты контроля"), true);
            results::printResultList(*printer, *data);
            const office::Delivery d = printer->endDoc();
            if (d.kind != office::Delivery::Kind::Saved)
                std::printf("pdf: %s\n", qPrintable(d.error));
            QFile::remove(d.path);
        });
        QFile::remove(QDir(out).filePath(QStringLiteral("list.xlsx")));
    }
    w.reset();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("ruvidadi-resul-bench-XXXXXX")));
    benchsupport::keepBanksWhenAsked(dir);
    std::vector<Figures> all;
    // RUVIDADI_BENCH_MAX limits the largest bank (for a quick look).
    const int most =
        qEnvironmentVariableIsSet("RUVIDADI_BENCH_MAX") ? qEnvironmentVariableIntValue("RUVIDADI_BENCH_MAX") : 1000000;
    for (int n : {10000, 100000, 1000000})
        if (n <= most)
            all.push_back(measure(dir.filePath(QString::number(n)), n, n >= 1000000 ? 2 : 3));
    std::printf("\n%-10s %12s %12s %12s %12s %12s %12s %12s %12s %12s %14s %12s\n", "attempts", "raw sorted",
                "raw unsorted", "engine read", "read, served", "order keys", "first rows", "shown", "reorder", "view",
                "read all cells", "memory");
    for (const Figures& f : all)
        std::printf("%-10d %9.0f ms %9.0f ms %9.0f ms %9.0f ms %9.0f ms %9.0f ms %9.0f ms %9.0f ms %9.0f ms %11.0f ms "
                    "%8.0f MiB\n",
                    f.attempts, f.rawSorted * 1000, f.rawUnsorted * 1000, f.engineRead * 1000, f.pausingRead * 1000,
                    f.orderKeys * 1000, f.firstRows * 1000, f.shown * 1000, f.reorder * 1000, f.view * 1000,
                    f.lastRow * 1000, f.memory);
    std::printf("Targets at 1,000,000: first rows and reorder each under 1 s, memory under 1024 MiB.\n");
    if (qEnvironmentVariableIsSet("RUVIDADI_BENCH_OUTPUTS")) {
        std::printf("\n%-10s %14s %12s %14s %12s %12s %12s\n", "attempts", "rows read", "their heap", "workbook made",
                    "its heap", "xlsx written", "PDF printed");
        for (const Figures& f : all)
            std::printf("%-10d %11.0f ms %8.0f MiB %11.0f ms %8.0f MiB %9.0f ms %9.0f ms\n", f.attempts,
                        f.listData * 1000, f.listMemory, f.book * 1000, f.bookMemory, f.xlsx * 1000, f.pdf * 1000);
    }
    return 0;
}
