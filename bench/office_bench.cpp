// The printouts and copies on large inputs: the result list of 10,000 attempts copied to a
// spreadsheet and printed to PDF, and the word-processor copy of a test of 500 questions with 50
// pictures. Plain timings (the fastest of several rounds), each beside raw SQLite reading the
// rows that the output is made of, in the same run; see README.md.

#include "core/systemfiles.h"
#include "interchange/wordcopy.h"
#include "platform/db/engine.h"
#include "platform/office/office.h"
#include "platform/ui/fonts.h"
#include "platform/ui/opener.h"
#include "rawsqlite.h"
#include "results/resulreport.h"

#include <sqlite3.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace
{

const QString password = QStringLiteral("bench-owner");
constexpr int attemptCount = 10000;
// The five answer types take turns, which gives 100 questions of each.
constexpr int questionCount = 500;
constexpr int pictureEvery = 10; // 50 picture questions
constexpr int rounds = 3;

using benchsupport::exec;
using benchsupport::openRaw;

// Fixes the number of rounds for this program. There is no separate preparation step, so whatever
// must stay out of a figure has to be done before the call.
double fastest(const std::function<void()>& f)
{
    return benchsupport::fastest(rounds, f);
}

// Draws a pattern from the seed and returns it as PNG bytes. The question number is the seed, so
// the 50 pictures all differ.
QByteArray picture(int seed)
{
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * seed) & 255, (y * 3 + seed) & 255, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds the whole input in its constructor: the test, its pictures and the engine's settings. The
// temporary folder goes when the object does, so anything that holds a file in it open must be
// destroyed earlier.
struct Bank {
    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("ruvidadi-office-bench-XXXXXX"))};
    core::SystemFiles files;

    Bank()
    {
        files = core::createSystemFiles(dir.path(), password);
        sqlite3* m = openRaw(files.main, false);
        exec(m, "BEGIN");
        exec(m, "INSERT INTO disciplini(disciplinaid, disciplina) VALUES (1, 'Физика')");
        exec(m, "INSERT INTO scenarii(scenarioid, scenario, scenauthor, datesozd, disciplinaid, tipcon) VALUES (1, "
                "'Механика', 'Автор', '2024-09-01 00:00:00', 1, 0)");
        // Ids are assigned by hand from these two counters, so no insert has to be asked for its
        // rowid. They run across all questions: the answers end at 4 × 500 = 2000.
        int item = 0, right = 0;
        // The placeholder right-hand item of the keys belongs to a question of another test.
        exec(m, "INSERT INTO scenarii(scenarioid, scenario, disciplinaid, tipcon) VALUES (2, 'Другой', 1, 0)");
        // Id 9999 lies beyond the test's own ids, 1 to 500, and the row sits in test 2, so
        // selections by scenarioid 1 do not pick it up.
        exec(m, "INSERT INTO voprosi(voprosid, vopros, tipotvet, heightvopr, numvopr, scenarioid, tipvopros) VALUES "
                "(9999, 'заглушка', 4, 1, 1, 2, 0)");
        exec(m, "INSERT INTO sootveti(sootvetid, sootvet, voprosid, sonum) VALUES (1, 'заглушка', 9999, 1)");
        // Item 1 is now taken by the placeholder, so the first real item gets id 2.
        right = 1;
        for (int q = 1; q <= questionCount; ++q) {
            const int type = 1 + (q - 1) % 5;
            // Every tenth question has a picture, and as 10 is a multiple of 5 these are all of
            // type 5.
            const int kind = q % pictureEvery == 0 ? 2 : 0;
            exec(m, "INSERT INTO voprosi(voprosid, vopros, tipotvet, heightvopr, numvopr, scenarioid, tipvopros) "
                    "VALUES (" +
                        std::to_string(q) + ", 'Текст вопроса номер " + std::to_string(q) +
                        ", достаточно длинный, чтобы занять строку', " + std::to_string(type) + ", 1, " +
                        std::to_string(q) + ", 1, " + std::to_string(kind) + ")");
            // The id that the first item of this question will get, needed below when the answers
            // are matched. For question 4 it is 2 and its items are 2 to 5; for question 9 it is
            // 6.
            int firstRight = right + 1;
            if (type == 4)
                for (int j = 1; j <= 4; ++j)
                    exec(m, "INSERT INTO sootveti(sootvetid, sootvet, voprosid, sonum) VALUES (" +
                                std::to_string(++right) + ", 'Правый " + std::to_string(j) + "', " + std::to_string(q) +
                                ", " + std::to_string(j) + ")");
            for (int i = 1; i <= 4; ++i) {
                ++item;
                exec(m, "INSERT INTO alotveti(alotvetid, alotvet, voprosid, alnum) VALUES (" + std::to_string(item) +
                            ", 'Ответ " + std::to_string(i) + "', " + std::to_string(q) + ", " + std::to_string(i) +
                            ")");
                // Matches are shifted by one: in question 4 the answers 1, 2, 3, 4 go to items 3,
                // 4, 5, 2. The other types point to the placeholder, item 1.
                const int sootvet = type == 4 ? firstRight + (i % 4) : 1;
                // Types 3 and 4 have all four answers marked, type 2 the second and the fourth,
                // types 1 and 5 just the second.
                const bool marked = type == 4 || type == 3 || i == 2 || (type == 2 && i == 4);
                exec(m, "INSERT INTO vopr_alotveti(voprosid, alotvetid, sootvetid, blok, pravilnost, pornomer) VALUES "
                        "(" +
                            std::to_string(q) + ", " + std::to_string(item) + ", " + std::to_string(sootvet) + ", 1, " +
                            (marked ? "1" : "0") + ", " + std::to_string(i) + ")");
            }
        }
        exec(m, "COMMIT");
        sqlite3_close(m);

        sqlite3* p = openRaw(files.pictures, false);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(p, "INSERT INTO voprpici(voprosid, voprpic) VALUES (?1, ?2)", -1, &st, nullptr);
        exec(p, "BEGIN");
        // The same questions as those given kind 2 above: 10, 20 and so on up to 500. Both loops
        // must keep using pictureEvery in the same way.
        for (int q = pictureEvery; q <= questionCount; q += pictureEvery) {
            const QByteArray bytes = picture(q);
            sqlite3_bind_int(st, 1, q);
            // SQLITE_TRANSIENT makes SQLite take its own copy. The byte array dies at the end of
            // the turn, while a binding survives sqlite3_reset.
            sqlite3_bind_blob(st, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        exec(p, "COMMIT");
        // Finalized before the close, as sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(st);
        sqlite3_close(p);

        // The engine is shared by the whole program and must know the workgroup, user and password
        // before main opens the bank through it.
        db::Engine& e = db::Engine::instance();
        e.setSystemDB(files.workgroup);
        e.setDefaultUser(core::ownerAccount);
        e.setDefaultPassword(password);
    }
};

// Raw SQLite reading what the copy of a test reads: the header, the questions, each question's
// lists and key, each picture.
void rawTestRead(const Bank& bank)
{
    sqlite3* m = openRaw(bank.files.main, true);
    sqlite3* p = openRaw(bank.files.pictures, true);
    // Steps through all rows and asks for the length of each column, so the values are really
    // fetched; a number is turned into text for this. The callers need the reading and ignore the
    // sum.
    auto walk = [](sqlite3* db, const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                bytes += size_t(sqlite3_column_bytes(st, c));
        sqlite3_finalize(st);
        return bytes;
    };
    walk(m, "SELECT d.disciplina, s.scenario, s.scenauthor, s.datesozd FROM scenarii s, disciplini d WHERE "
            "s.disciplinaid=d.disciplinaid AND s.scenarioid=1");
    walk(m, "SELECT voprosid, numvopr, tipotvet, vopros, tipvopros, linkvopros FROM voprosi WHERE scenarioid=1 ORDER "
            "BY numvopr");
    // The ids are known to be 1 to 500 from the fill, so the loop counts instead of using the rows
    // of the query above. The lists take one query per question.
    for (int q = 1; q <= questionCount; ++q) {
        const std::string id = std::to_string(q);
        walk(m, "SELECT k.pravilnost, a.alotvetid, a.alotvet FROM alotveti a, vopr_alotveti k WHERE "
                "k.alotvetid=a.alotvetid AND k.voprosid=" +
                    id);
        // True for questions 4, 9, 14 and so on, the ones of type 4, which alone have items of
        // their own.
        if ((q - 1) % 5 == 3)
            walk(m, "SELECT DISTINCT s.sootvetid, s.sootvet, s.sonum FROM sootveti s, vopr_alotveti k WHERE "
                    "k.sootvetid=s.sootvetid AND k.voprosid=" +
                        id + " ORDER BY s.sonum");
        if (q % pictureEvery == 0)
            walk(p, "SELECT voprpic FROM voprpici WHERE voprosid=" + id);
    }
    sqlite3_close(p);
    sqlite3_close(m);
}

// The rows are made in memory and not read from the bank, so the spreadsheet and PDF figures cover
// the output work without any database reading.
results::ResultListData resultList()
{
    results::ResultListData d;
    d.view = results::ResulView::Big;
    // Thirteen headers; the cells of a row below must keep the same number and order.
    d.headers = QStringList{"№",     "Группа", "Фамилия", "Название теста", "Код опроса", "Дата", "Время", "Длит.",
                            "Всего", "Верно",  " % ",     "Оценка",         "Статус"};
    for (int i = 1; i <= attemptCount; ++i) {
        results::ResultRow r;
        // For i = 125 this gives group 5, surname 125, part 6, start 9:05:00, 25 right answers and
        // 50 percent.
        r.cells = QStringList{QString::number(i),
                              QStringLiteral("ИВТ-%1").arg(i % 40),
                              QStringLiteral("Фамилия%1 И.О.").arg(i % 500),
                              QStringLiteral("Механика, часть %1").arg(i % 7),
                              QString::number(i),
                              QStringLiteral("01.10.2024"),
                              QStringLiteral("9:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                              QStringLiteral("0:20:00"),
                              QStringLiteral("50"),
                              QString::number(i % 50),
                              QString::number((i % 50) * 2),
                              QStringLiteral("4 хорошо"),
                              QStringLiteral("Тест завершен")};
        // The start time and the percentage are stored a second time as typed values, computed
        // from i just as the text cells are, so the two stay in agreement.
        r.timebegin = db::Value::date(db::Value::zeroDay(), QTime(9, i % 60));
        r.procent = double((i % 50) * 2);
        d.rows.push_back(std::move(r));
    }
    return d;
}

// Raw SQLite reading 10,000 attempt rows of the size of a result list row.
double rawListRead(const QString& folder)
{
    // The file lies in the bank's temporary folder and is removed along with it.
    const QString path = QDir(folder).filePath(QStringLiteral("raw-list.sqlite"));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    exec(db, "CREATE TABLE IF NOT EXISTS r(a TEXT, b TEXT, c TEXT, d INTEGER, e TEXT, f TEXT, g TEXT, h INTEGER, i "
             "INTEGER, j REAL, k INTEGER, l TEXT)");
    exec(db, "BEGIN");
    for (int i = 0; i < attemptCount; ++i)
        exec(db, "INSERT INTO r VALUES ('ИВТ', 'Фамилия', 'Механика', " + std::to_string(i) +
                     ", '2024-10-01 00:00:00', '1899-12-30 09:00:00', '1899-12-30 09:20:00', 50, 40, 80.0, 4, "
                     "'Тест завершен')");
    exec(db, "COMMIT");
    // Just the query is timed; the table is filled before. No index exists on the sort columns, so
    // each round sorts the 10,000 rows again.
    const double t = fastest([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM r ORDER BY a, b, e DESC, f", -1, &st, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 12; ++c)
                bytes += size_t(sqlite3_column_bytes(st, c));
        sqlite3_finalize(st);
    });
    sqlite3_close(db);
    return t;
}

// The verdict compares the output time alone with 2 seconds, and exactly 2 seconds counts as over.
// The ratio is for information.
void report(const char* what, double seconds, double raw)
{
    std::printf("%-58s %8.3f s   raw SQLite %8.4f s   ratio %7.1f   %s\n", what, seconds, raw, seconds / raw,
                seconds < 2.0 ? "under 2 s" : "OVER 2 s");
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. The
    // offscreen plugin needs no display; a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::registerFontSubstitutions();
    ui::ScopedOpener opener; // nothing is shown
    // Declared before maindb so that it is destroyed after it: the database is let go before the
    // folder is deleted.
    Bank bank;
    office::setDocumentsFolder(bank.dir.filePath(QStringLiteral("docs")));

    // Built once, outside the timings, and shared by the spreadsheet and the PDF measurement.
    const results::ResultListData list = resultList();
    const double rawList = rawListRead(bank.dir.path());
    // The time covers building the workbook, writing the file and removing it. An error is
    // reported on stderr but does not stop the run.
    const double xlsx = fastest([&] {
        const QString error = office::writeXlsx(results::resultWorkbook(list), bank.dir.filePath("list.xlsx"));
        if (!error.isEmpty())
            std::fprintf(stderr, "xlsx: %s\n", qPrintable(error));
        QFile::remove(bank.dir.filePath("list.xlsx"));
    });
    const double pdf = fastest([&] {
        auto printer = office::newQtPrinter(QStringLiteral("Результаты контроля"), true);
        results::printResultList(*printer, list);
        const office::Delivery d = printer->endDoc();
        if (d.kind != office::Delivery::Kind::Saved)
            std::fprintf(stderr, "pdf: %s\n", qPrintable(d.error));
        // The path comes from the delivery, since the printer and not this code chose the file
        // name. Removing the file keeps rounds from piling up.
        QFile::remove(d.path);
    });

    // Both databases are opened and closed inside the timed function, so the raw figure includes
    // that.
    const double rawTest = fastest([&] { rawTestRead(bank); });
    // Opened once before the rounds, so its opening is not part of the word-processor figure.
    auto maindb = db::Engine::instance().defaultWorkspace().openDatabase(bank.files.main);
    int pictures = 0;
    const double word = fastest([&] {
        // A new document for each round; a shared one would collect the questions and pictures of
        // all three.
        office::WordDocument doc;
        const auto outcome = interchange::copyTestToDocument(
            interchange::WordCopySources{*maindb, bank.files.pictures, bank.dir.path(), 1}, doc);
        if (outcome.questions != questionCount)
            std::fprintf(stderr, "word copy: %d questions, %s\n", outcome.questions, qPrintable(outcome.error));
        // Taken from the last round and printed as a check: 500 / 10 = 50 pictures are expected.
        pictures = int(doc.pictures().size());
        const QString error = office::writeOdt(doc, bank.dir.filePath("test.odt"));
        if (!error.isEmpty())
            std::fprintf(stderr, "odt: %s\n", qPrintable(error));
        QFile::remove(bank.dir.filePath("test.odt"));
    });

    std::printf("Fastest of %d rounds.\n", rounds);
    // The spreadsheet and the PDF share one baseline, as both are made from the same 10,000 rows.
    report("result list, 10,000 attempts, spreadsheet copy (.xlsx)", xlsx, rawList);
    report("result list, 10,000 attempts, full layout printed to PDF", pdf, rawList);
    std::printf("(%d pictures in the document)\n", pictures);
    report("copy of a test, 500 questions, 50 pictures (.odt)", word, rawTest);
    return 0;
}
