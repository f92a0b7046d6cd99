// "Печать" and "Копировать в EXCEL" of the result list: the list as the window holds it goes to
// the printer in the layout of the chosen view and to the spreadsheet, and the row the user chose
// stays chosen, so "Апелляция" still opens that attempt.

#include "core/globals.h"
#include "core/navigation.h"
#include "platform/office/office.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/scriptedprompt.h"
#include "prompt_qtest.h"
#include "results/frmresul.h"
#include "results/querybuilder.h"
#include "results/resulreport.h"
#include "support/resultsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

using db::Value;
using resultstest::Attempt;
using resultstest::timeOfDay;

// Drives the result list window over a small test database and checks what printing and copying to
// the spreadsheet leave in a recording office. init() stores three attempts, the middle one
// without start time or percentage, and sets the query the list is built from; a test that wants
// another list must change that query before open(). The tests then trigger the window's own menu
// items and read the recorded printout or workbook. The ids kept from init() tie a grid row back
// to its attempt.
class tst_resulreport : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<resultstest::Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;
    results::frmresul* w = nullptr;
    std::vector<qint32> ids;

    void open()
    {
        w = qobject_cast<results::frmresul*>(core::switchwindow(core::WindowId::frmresul));
        QVERIFY(w);
        windowtest::settle();
    }
    ui::FlexGrid* grid() const { return w->findChild<ui::FlexGrid*>(QStringLiteral("flxresul")); }

  private slots:
    void init()
    {
        bank = std::make_unique<resultstest::Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        bank->statuses();
        const qint32 t = bank->test(bank->discipline(QStringLiteral("Физика")), QStringLiteral("Механика"));
        const qint32 g = bank->group(QStringLiteral("А-1"));
        auto add = [&](const QString& family, Value begin, Value procent) {
            Attempt a;
            a.polsovatelid = bank->user(g, family, Value("Иван"), Value("Ильич"));
            a.scenarioid = t;
            a.timebegin = begin;
            a.procent = procent;
            return bank->attempt(a);
        };
        // A braced list is evaluated left to right, so the attempts are stored in this order and
        // ids[n] belongs to grid row n + 1. The percentages 12.25 and 12.75 are exact in binary,
        // which makes them true ties when rounded to one decimal.
        ids = {add(QStringLiteral("Андреев"), timeOfDay(9, 5), Value(12.25)),
               add(QStringLiteral("Борисов"), Value(), Value()),
               add(QStringLiteral("Васильев"), timeOfDay(11, 0), Value(12.75))};
        // Set afresh for each test, so the narrowed query of the empty-list test does not carry
        // over into another one.
        core::globals().oprossql = results::oprosBase();
        core::registerWindow(core::WindowId::frmresul, [] { return new results::frmresul; });
        resultstest::standIn(core::WindowId::frmapp, QStringLiteral("frmapp"));
        resultstest::standIn(core::WindowId::frmfind, QStringLiteral("frmfind"));
        resultstest::standIn(core::WindowId::frmmenu, QStringLiteral("frmmenu"));
    }
    void cleanup()
    {
        // The pointer is not owning; clearing it keeps a later test from using the window of this
        // one.
        w = nullptr;
        prompt.reset();
        bank.reset();
    }

    void printsInTheLayoutOfTheChosenView_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("boxesPerRow");
        QTest::newRow("short") << "mnuviewsmall"
                               << "Результаты контроля" << 7;
        QTest::newRow("medium") << "mnuviewlarge"
                                << "Краткие результаты контроля" << 9;
        QTest::newRow("full") << "mnuviewbig"
                              << "Подробные результаты контроля" << 12;
    }
    void printsInTheLayoutOfTheChosenView()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(int, boxesPerRow);
        office::ScopedRecordingOffice rec;
        open();
        w->menuItem(item)->trigger();
        w->menuItem(QStringLiteral("mnufileprint"))->trigger();
        // A failed QCOMPARE returns from the test, so the index below is reached only when there
        // is a printout.
        QCOMPARE(rec->printouts.size(), size_t(1));
        const office::Printout& p = *rec->printouts[0];
        QVERIFY(p.ended);
        QCOMPARE(p.texts.at(0).text, title);
        // One header row and three attempts make four rows: 7 * 4 = 28 boxes in the short layout,
        // 36 in the medium, 48 in the full one.
        QCOMPARE(int(p.boxes.size()), boxesPerRow * 4);
        QStringList texts;
        for (const auto& t : p.texts)
            texts << t.text;
        QVERIFY(texts.contains(QStringLiteral("Андреев И.И.")));
        // The grid shows a four-digit year and the paper two digits: 05.03.2024 gives "05.03." and
        // "24", so 05.03.24.
        QVERIFY(texts.contains(w->cell(1, 5).left(6) + w->cell(1, 5).mid(8, 2))); // two-digit year
        QVERIFY((*prompt)->messages().isEmpty());
    }

    void copiesTheListAndKeepsTheChosenRow()
    {
        office::ScopedRecordingOffice rec;
        open();
        w->menuItem(QStringLiteral("mnuviewsmall"))->trigger(); // the view changes nothing in the copy
        // Chosen before the copy, so that a copy which moves the current row is noticed below. Row
        // 2 is the attempt with the missing values.
        grid()->setRow(2);
        grid()->setCol(1);
        w->menuItem(QStringLiteral("mnufileexcel"))->trigger();
        QCOMPARE(rec->workbooks.size(), size_t(1));
        const office::Workbook& b = rec->workbooks[0].second;
        QCOMPARE(b.lastRow(), 6);
        // Three rows stand above the data, so grid row r lands in sheet row r + 3. Columns 1 and 2
        // move one to the right, while column 11 keeps its number.
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(b.displayText(r + 3, 2), w->cell(r, 1));
            QCOMPARE(b.displayText(r + 3, 3), w->cell(r, 2));
            QCOMPARE(b.displayText(r + 3, 11), w->cell(r, 11));
        }
        QCOMPARE(b.displayText(4, 6), QStringLiteral("9:05:00"));
        QCOMPARE(b.cell(5, 6).kind, office::Cell::Kind::Empty); // no start time
        // Ties go to the even digit: 12.25 becomes 12.2 and 12.75 becomes 12.8. Rounding halves up
        // would give 12.3 here and still pass for the third attempt.
        QCOMPARE(b.cell(4, 10).number, 12.2);
        // A missing percentage still arrives as a text cell, unlike the missing start time, which
        // leaves its cell empty.
        QCOMPARE(b.cell(5, 10).kind, office::Cell::Kind::Text);
        QCOMPARE(b.cell(6, 10).number, 12.8);
        QCOMPARE(grid()->row(), 2);
        w->findChild<QPushButton*>(QStringLiteral("Cmdappbegin"))->click();
        windowtest::settle();
        // Grid row 2 is ids[1], so the button acted on the row chosen before the copy.
        QCOMPARE(core::globals().curoprosid, ids[1]);
    }

    void anEmptyListIsItsHeadersOnPaperAndInTheSheet()
    {
        office::ScopedRecordingOffice rec;
        // Appended as a further condition, so oprosBase() has to end inside a WHERE clause. It
        // must be in place before open().
        core::globals().oprossql = results::oprosBase() + QStringLiteral(" and (oprosi.oprosid=0)");
        open();
        QCOMPARE(w->resulcount(), 0);
        w->menuItem(QStringLiteral("mnufileprint"))->trigger();
        w->menuItem(QStringLiteral("mnufileexcel"))->trigger();
        // No view was chosen here, and the header row has the 12 boxes of the full layout.
        QCOMPARE(rec->printouts.at(0)->boxes.size(), size_t(12));
        QCOMPARE(rec->workbooks.at(0).second.lastRow(), 3);
    }
};

QTEST_MAIN(tst_resulreport)
#include "tst_resulreport.moc"
