#include "core/globals.h"
#include "core/navigation.h"
#include "platform/db/engine.h"
#include "platform/office/office.h"
#include "platform/ui/busy.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/scriptedprompt.h"
#include "prompt_qtest.h"
#include "results/frmresul.h"
#include "results/querybuilder.h"
#include "support/resultsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <functional>
#include <memory>
#include <set>

using namespace results;
using db::Value;
using resultstest::Attempt;
using resultstest::Bank;
using resultstest::timeOfDay;

namespace
{

// Attempts in the order of the full ordering (group, family, newest day, start time).
struct Data {
    std::vector<qint32> ids; // by the row they take in the first fill
    qint32 ratingTest = 0;
    qint32 test = 0;
    qint32 petrov = 0;
};

Data fill(Bank& bank)
{
    bank.statuses();
    const qint32 d = bank.discipline(QStringLiteral("Физика"));
    const qint32 t = bank.test(d, QStringLiteral("Механика"));
    const qint32 r = bank.test(d, QStringLiteral("Рейтинг"), {"слабо", "так себе", "средне", "хорошо", "блестяще"});
    const qint32 g1 = bank.group(QStringLiteral("А-1"));
    const qint32 g2 = bank.group(QStringLiteral("Б-2"));
    const qint32 ivanov = bank.user(g1, QStringLiteral("Иванов"), Value("Иван"), Value("Ильич"));
    const qint32 petrov = bank.user(g1, QStringLiteral("Петров"), Value(), Value("Петрович"));
    const qint32 sidorov = bank.user(g2, QStringLiteral("Сидоров"), Value("Сидор"));
    const qint32 orlov = bank.user(g2, QStringLiteral("Орлов"));
    Data data;
    data.ratingTest = r;
    data.test = t;
    data.petrov = petrov;
    auto add = [&](qint32 user, qint32 test, QDate day, Value begin, Value end, Value procent, Value ocenka,
                   Value scentipcon, Value zachet, qint32 status) {
        Attempt a;
        a.polsovatelid = user;
        a.scenarioid = test;
        a.datebegin = Value::date(day);
        a.timebegin = begin;
        a.timeend = end;
        a.procent = procent;
        a.ocenka = ocenka;
        a.scentipcon = scentipcon;
        a.zachet = zachet;
        a.prerivan = Value(status);
        return bank.attempt(a);
    };
    // Stored out of list order, so that the order comes from the clause.
    const qint32 p2 = add(petrov, t, QDate(2024, 3, 5), timeOfDay(9, 0), timeOfDay(9, 40, 5), Value(12.25),
                          Value(qint32(3)), Value(qint32(4)), Value(), 1);
    const qint32 i1 = add(ivanov, t, QDate(2024, 3, 6), timeOfDay(10, 0), timeOfDay(10, 30), Value(66.666),
                          Value(qint32(4)), Value(qint32(0)), Value(), 1);
    const qint32 o1 = add(orlov, r, QDate(2024, 3, 4), timeOfDay(23, 50), timeOfDay(0, 20, 5), Value(12.75),
                          Value(qint32(2)), Value(qint32(2)), Value(), 2);
    const qint32 i2 =
        add(ivanov, t, QDate(2024, 3, 5), timeOfDay(8, 0), Value(), Value(50.0), Value(qint32(3)), Value(), Value(), 0);
    const qint32 s1 = add(sidorov, t, QDate(2024, 3, 6), Value(), timeOfDay(11, 0), Value(), Value(qint32(5)),
                          Value(qint32(1)), Value("незачет"), 3);
    // Full order: А-1 Иванов (06.03 i1, 05.03 i2), Петров p2; Б-2 Орлов o1, Сидоров s1.
    data.ids = {i1, i2, p2, o1, s1};
    return data;
}

// Reads hidden columns too, so the id and the columns a narrower view leaves out are part of each
// comparison.
QStringList row(const frmresul* w, int r)
{
    QStringList out;
    for (int c = 0; c < resulColumns; ++c)
        out << w->cell(r, c);
    return out;
}

} // namespace

class tst_frmresul : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<Bank> bank;
    Data data;
    // Not owned here. It points to the window opened last, and open() replaces it.
    frmresul* w = nullptr;

    void open()
    {
        w = qobject_cast<frmresul*>(core::switchwindow(core::WindowId::frmresul));
        QVERIFY(w);
        windowtest::settle();
    }
    ui::FlexGrid* grid() const { return w->findChild<ui::FlexGrid*>(QStringLiteral("flxresul")); }
    void click(const char* name) const
    {
        QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    void choose(const char* item) const { w->menuItem(QString::fromLatin1(item))->trigger(); }
    std::vector<qint32> listedIds() const
    {
        std::vector<qint32> out;
        for (int r = 1; r <= w->resulcount(); ++r)
            out.push_back(w->cell(r, resulIdColumn).toInt());
        return out;
    }
    // `n` more attempts of Яковлев (В-3) on "Растворы" (Химия), on the days `day` gives.
    struct Extra {
        qint32 test = 0, user = 0;
    };
    Extra addAttempts(int n, const std::function<QDate(int)>& day = {}) const
    {
        const Extra e{bank->test(bank->discipline(QStringLiteral("Химия")), QStringLiteral("Растворы")),
                      bank->user(bank->group(QStringLiteral("В-3")), QStringLiteral("Яковлев"))};
        for (int i = 0; i < n; ++i) {
            Attempt a;
            a.polsovatelid = e.user;
            a.scenarioid = e.test;
            if (day)
                a.datebegin = db::Value::date(day(i));
            bank->attempt(a);
        }
        return e;
    }
    // Rows picked as a user does: the press row first, the row where the selection ends last.
    void pick(int from, int to) const
    {
        grid()->setRow(from);
        grid()->setCol(1);
        grid()->setRowSel(to);
    }

  private slots:
    void init()
    {
        bank = std::make_unique<Bank>();
        data = fill(*bank);
        core::globals().oprossql = oprosBase();
        core::registerWindow(core::WindowId::frmresul, [] { return new frmresul; });
        resultstest::standIn(core::WindowId::frmapp, QStringLiteral("frmapp"));
        resultstest::standIn(core::WindowId::frmfind, QStringLiteral("frmfind"));
        resultstest::standIn(core::WindowId::frmmenu, QStringLiteral("frmmenu"));
        open();
    }
    void cleanup()
    {
        w = nullptr;
        bank.reset();
    }

    // Shown by anyone, not only by switchwindow, the window is filled when the show returns.
    void aWindowShownDirectlyIsFilledWhenTheShowReturns()
    {
        frmresul direct;
        direct.show();
        QCOMPARE(direct.resulcount(), 5);
        QCOMPARE(direct.cell(5, 2), w->cell(5, 2));
    }

    // Compares every cell with values worked out from fill(), then the state right after a fill:
    // nothing picked, the widest view and all three orderings ticked.
    void fillWritesEveryCellOfEveryAttempt()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("РЕЗУЛЬТАТЫ"));
        QCOMPARE(w->resulcount(), 5);
        QCOMPARE(grid()->rows(), 6);
        QCOMPARE(row(w, 0), (QStringList{"№", "Группа", "Фамилия", "Название теста", "Код опроса", "Дата", "Время",
                                         "Длит.", "Всего", "Верно", " % ", "Оценка", "Статус"}));
        const QString i1 = QString::number(data.ids[0]), i2 = QString::number(data.ids[1]),
                      p2 = QString::number(data.ids[2]), o1 = QString::number(data.ids[3]),
                      s1 = QString::number(data.ids[4]);
        // 10:00 to 10:30 gives 0:30:00, and 66.666 is rounded to 66,7. Control type 0 shows the
        // mark with its word.
        QCOMPARE(row(w, 1), (QStringList{"1", "А-1", "Иванов И.И.", "Механика", i1, "06.03.2024", "10:00:00", "0:30:00",
                                         "10", "7", "66,7", "4 хорошо", "Тестирование завершено"}));
        // Under way: no duration; no control type counts as mark.
        QCOMPARE(row(w, 2), (QStringList{"2", "А-1", "Иванов И.И.", "Механика", i2, "05.03.2024", "8:00:00", "", "10",
                                         "7", "50", "3 удовл.", "Тестирование не завершено"}));
        // 12.25 is an exact tie and becomes 12,2, while 12.75 in the next row becomes 12,8, so
        // halves go to the even digit. Control type 4 words the mark 3 differently from the row
        // above.
        QCOMPARE(row(w, 3), (QStringList{"3", "А-1", "ПетровП.", "Механика", p2, "05.03.2024", "9:00:00", "0:40:05",
                                         "10", "7", "12,2", "3 удовлет.", "Тестирование завершено"}));
        // Past midnight; a rating level named by the test.
        QCOMPARE(row(w, 4), (QStringList{"4", "Б-2", "Орлов", "Рейтинг", o1, "04.03.2024", "23:50:00", "0:30:05", "10",
                                         "7", "12,8", "так себе", "Прервано по времени"}));
        // No start time: empty time and duration; pass/fail shows the stored wording.
        QCOMPARE(row(w, 5), (QStringList{"5", "Б-2", "Сидоров С.", "Механика", s1, "06.03.2024", "", "", "10", "7", "",
                                         "незачет", "Прервано преподавателем"}));
        // The header row is current after a fill, which is why appeal and deletion do nothing
        // until a row is picked.
        QCOMPARE(grid()->row(), 0);
        // The id is hidden but must stay in the grid, since appeal and deletion take the attempt
        // from this cell.
        QCOMPARE(grid()->colWidth(resulIdColumn), 0);
        QVERIFY(w->rsresul());
        QCOMPARE(w->resulsql(), oprosBase() + orderClause(true, true, true));
        QVERIFY(w->menuItem("mnuviewbig")->isChecked());
        QVERIFY(!w->menuItem("mnuviewsmall")->isChecked());
        for (const char* item : {"mnuordergroup", "mnuorderfamily", "mnuorderdate"})
            QVERIFY(w->menuItem(QString::fromLatin1(item))->isChecked());
    }

    // Each row names the items to untick, the clause expected from those left, and the resulting
    // order. The indexes 0 to 4 stand for i1, i2, p2, o1 and s1.
    void eachOrderingFillsAgainInItsOrder_data()
    {
        QTest::addColumn<QStringList>("untick");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QList<int>>("order"); // indexes into the full order
        // Without the day, the two attempts of Иванов go by start time alone, so i2 at 8:00 comes
        // before i1 at 10:00 despite its older day.
        QTest::newRow("groupFamily") << QStringList{"mnuorderdate"}
                                     << " order by groupi.groupname ,polsovateli.family, oprosi.timebegin"
                                     << QList<int>{1, 0, 2, 3, 4};
        // Within А-1 the newest day comes first: i1, then i2 at 8:00 and p2 at 9:00 on the day
        // before. Within Б-2 s1 is two days newer than o1.
        QTest::newRow("groupDate") << QStringList{"mnuorderfamily"}
                                   << " order by groupi.groupname ,oprosi.datebegin desc, oprosi.timebegin"
                                   << QList<int>{0, 1, 2, 4, 3};
        // Only start times count inside a group: 8:00, 9:00, 10:00 in А-1, then the empty time of
        // s1 ahead of 23:50 in Б-2.
        QTest::newRow("group") << QStringList{"mnuorderfamily", "mnuorderdate"}
                               << " order by groupi.groupname, oprosi.timebegin" << QList<int>{1, 2, 0, 4, 3};
        // Groups no longer matter, so Орлов of Б-2 comes between Иванов and Петров of А-1.
        QTest::newRow("familyDate") << QStringList{"mnuordergroup"}
                                    << "  order by polsovateli.family  ,oprosi.datebegin desc, oprosi.timebegin"
                                    << QList<int>{0, 1, 3, 2, 4};
        QTest::newRow("family") << QStringList{"mnuordergroup", "mnuorderdate"}
                                << "  order by polsovateli.family, oprosi.timebegin" << QList<int>{1, 0, 3, 2, 4};
        // Two attempts share 06.03; s1 has no start time and therefore precedes i1.
        QTest::newRow("dateOnly") << QStringList{"mnuordergroup", "mnuorderfamily"}
                                  << "  order by oprosi.datebegin desc, oprosi.timebegin" << QList<int>{4, 0, 1, 2, 3};
        // Start time stays in the clause even with nothing ticked, so the order is still defined:
        // empty, 8:00, 9:00, 10:00, 23:50.
        QTest::newRow("none") << QStringList{"mnuordergroup", "mnuorderfamily", "mnuorderdate"}
                              << "  order by oprosi.timebegin" << QList<int>{4, 1, 2, 0, 3};
    }
    void eachOrderingFillsAgainInItsOrder()
    {
        QFETCH(QStringList, untick);
        QFETCH(QString, clause);
        QFETCH(QList<int>, order);
        // Chosen before the orderings, to show at the end that filling again does not bring back
        // the view the window opened with.
        choose("mnuviewlarge");
        for (const QString& item : untick)
            w->menuItem(item)->trigger();
        for (const QString& item : untick)
            QVERIFY(!w->menuItem(item)->isChecked());
        // Compared character by character, including the double blanks, because the clause is
        // added to the query as plain text.
        QCOMPARE(w->resulsql(), oprosBase() + clause);
        std::vector<qint32> expected;
        for (int i : order)
            expected.push_back(data.ids[size_t(i)]);
        QCOMPARE(listedIds(), expected);
        // The view stays as chosen.
        QVERIFY(w->menuItem("mnuviewlarge")->isChecked());
        QCOMPARE(grid()->colWidth(6), 0);
        QVERIFY(grid()->colWidth(8) >= 555);
    }

    // An attempt recorded after the fill (by a station) is listed once the order changes; with
    // nothing new the order is made from what was read.
    void anOrderChosenAfterAStationWroteListsTheNewAttempt()
    {
        choose("mnuorderdate");
        QCOMPARE(w->resulcount(), 5);
        Attempt a;
        a.polsovatelid = data.petrov;
        a.scenarioid = data.test;
        a.datebegin = Value::date(QDate(2024, 3, 7));
        const qint32 added = bank->attempt(a);
        choose("mnuorderdate");
        QCOMPARE(w->resulcount(), 6);
        const std::vector<qint32> ids = listedIds();
        QCOMPARE(std::count(ids.begin(), ids.end(), added), 1);
        QCOMPARE(ids.front(), data.ids[0]);
    }

    // The orders the window offers, as rows of a table: the items left unticked.
    static void orderRows()
    {
        QTest::addColumn<QStringList>("untick");
        QTest::newRow("all three") << QStringList{};
        QTest::newRow("group and family") << QStringList{"mnuorderdate"};
        QTest::newRow("group and date") << QStringList{"mnuorderfamily"};
        QTest::newRow("group") << QStringList{"mnuorderfamily", "mnuorderdate"};
        QTest::newRow("family and date") << QStringList{"mnuordergroup"};
        QTest::newRow("family") << QStringList{"mnuordergroup", "mnuorderdate"};
        QTest::newRow("date") << QStringList{"mnuordergroup", "mnuorderfamily"};
        QTest::newRow("none") << QStringList{"mnuordergroup", "mnuorderfamily", "mnuorderdate"};
    }

    // Grid row r holds what row r of resulsql, ordered by the database under its collation,
    // holds: its 13 texts, and the values the printout reads of it.
    void checkRowsAreTheOrderedStatementsRows()
    {
        auto ordered = bank->main().openRecordset(w->resulsql(), db::RecordsetType::Snapshot);
        const ResulColumns columns(*ordered);
        db::Recordset* rs = w->rsresul();
        QVERIFY(rs);
        int r = 0;
        for (; !ordered->eof(); ordered->moveNext()) {
            ++r;
            QVERIFY(r <= w->resulcount());
            const auto texts = columns.texts(*ordered, r);
            QCOMPARE(row(w, r), QStringList(texts.begin(), texts.end()));
            for (const char* field : {"timebegin", "procent", "oprosid"})
                QVERIFY(w->attemptValue(r, QString::fromLatin1(field)) == ordered->value(QString::fromLatin1(field)));
        }
        QCOMPARE(r, w->resulcount());
    }

    void gridRowsAreTheRowsOfTheOrderedStatement_data() { orderRows(); }
    void gridRowsAreTheRowsOfTheOrderedStatement()
    {
        QFETCH(QStringList, untick);
        // What the rows held before the change of order (row 1 read last) is not shown after it.
        for (int r = w->resulcount(); r >= 1; --r)
            row(w, r);
        for (const QString& item : untick)
            w->menuItem(item)->trigger();
        checkRowsAreTheOrderedStatementsRows();
        // Reading the grid leaves a walk of the snapshot where it was, as the printout walks it.
        db::Recordset* rs = w->rsresul();
        QVERIFY(rs->eof());
        rs->moveFirst();
        rs->moveNext();
        QVERIFY(!w->cell(1, 2).isEmpty());
        QVERIFY(!w->attemptValue(w->resulcount(), QStringLiteral("oprosid")).isNull());
        QCOMPARE(rs->absolutePosition(), 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, w->attemptValue(0, QStringLiteral("oprosid")));
    }

    // The texts the collation orders in its own way (letter case, ё after е, hyphens, digits,
    // Latin before Cyrillic, shared beginnings), attempts equal in every key and missing days
    // and times: the list orders them as the database does.
    void trickyTextsAreOrderedAsTheDatabaseOrdersThem_data() { orderRows(); }
    void trickyTextsAreOrderedAsTheDatabaseOrdersThem()
    {
        QFETCH(QStringList, untick);
        const qint32 d = bank->discipline(QStringLiteral("Химия"));
        const qint32 t = bank->test(d, QStringLiteral("Тест"));
        const QStringList groups{"А1", "А 1", "А-10", "А-2", "б-3", "b-2", "Z-9", "10", "9", "ёж", "Еж"};
        const QStringList families{"Ёлкин", "елкин",      "Елкин", "ёлкин", "Елкина",  "Ель",     "Орлов-Петров",
                                   "Орлов", "Орлов Петр", "Smith", "smith", "Фёдоров", "Федоров", "Федорова",
                                   "10",    "9",          "Я",     "ъ",     "ы"};
        std::vector<qint32> groupIds;
        for (const QString& g : groups)
            groupIds.push_back(bank->group(g));
        std::vector<qint32> users;
        for (int i = 0; i < 40; ++i)
            users.push_back(bank->user(groupIds[size_t(i) % groupIds.size()], families[(i * 7) % families.size()]));
        for (int i = 0; i < 120; ++i) {
            Attempt a;
            a.polsovatelid = users[size_t((i * 11) % users.size())];
            a.scenarioid = t;
            a.datebegin = i % 17 == 0 ? Value() : Value::date(QDate(2024, 3, 1 + (i * 5) % 3));
            a.timebegin = i % 13 == 0 ? Value() : timeOfDay(9 + (i * 3) % 2, 0);
            bank->attempt(a);
        }
        open();
        for (const QString& item : untick)
            w->menuItem(item)->trigger();
        QCOMPARE(w->resulcount(), 125);
        checkRowsAreTheOrderedStatementsRows();
    }

    void viewsSetWidthsAndKeepTheRows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("view");
        QTest::newRow("small") << "mnuviewsmall" << int(ResulView::Small);
        QTest::newRow("large") << "mnuviewlarge" << int(ResulView::Large);
        QTest::newRow("big") << "mnuviewbig" << int(ResulView::Big);
    }
    // Changing the view may alter only widths and ticks; the texts and the number of attempts have
    // to stay the same.
    void viewsSetWidthsAndKeepTheRows()
    {
        QFETCH(QString, item);
        QFETCH(int, view);
        const QStringList before = row(w, 3);
        // The window opens in the big view, so testing that one directly would change nothing.
        // Going through the small view first makes it a real switch.
        if (item != "mnuviewsmall")
            choose("mnuviewsmall");
        w->menuItem(item)->trigger();
        // A shown column is at least as wide as designed; a hidden one has no width.
        const auto widths = viewWidths(ResulView(view));
        for (int c = 0; c < resulColumns; ++c) {
            if (widths[size_t(c)] == 0)
                QCOMPARE(grid()->colWidth(c), 0);
            else
                QVERIFY(grid()->colWidth(c) >= widths[size_t(c)]);
        }
        // Exactly one of the three items may be ticked, the one just triggered.
        for (const char* other : {"mnuviewsmall", "mnuviewlarge", "mnuviewbig"})
            QCOMPARE(w->menuItem(QString::fromLatin1(other))->isChecked(), item == QString::fromLatin1(other));
        QCOMPARE(w->view(), ResulView(view));
        QCOMPARE(row(w, 3), before);
        QCOMPARE(w->resulcount(), 5);
    }

    void searchThatFoundNothingShowsTheHeaderAlone()
    {
        core::globals().oprossql = oprosBase() + criterionFragment(2, {QStringLiteral("нет такой")});
        open();
        QCOMPARE(w->resulcount(), 0);
        QCOMPARE(grid()->rows(), 1);
        click("cmdresuldel");
        click("Cmdappbegin");
        windowtest::settle();
        QCOMPARE(core::currentWindow(), static_cast<QWidget*>(w));
        QCOMPARE(bank->count(bank->main(), QStringLiteral("oprosi")), 5);
    }

    void deletionOfAnUpwardSelectionRemovesThoseAttemptsAndTheirAnswers()
    {
        // Two answers for each of five attempts make ten; deleting three attempts must leave four.
        for (qint32 id : data.ids)
            for (qint32 q : {1, 2})
                bank->answer(id, q, {1}, Value(), 1);
        choose("mnuviewsmall");
        // The selection starts at row 5 and ends at row 3, so the deletion has to put the two ends
        // in order itself.
        pick(5, 3);
        click("cmdresuldel");
        // Rows 3, 4 and 5 went from both databases; the list was filled again in its view.
        QCOMPARE(w->resulcount(), 2);
        QCOMPARE(listedIds(), (std::vector<qint32>{data.ids[0], data.ids[1]}));
        QCOMPARE(bank->count(bank->main(), QStringLiteral("oprosi")), 2);
        QCOMPARE(bank->count(bank->answers(), QStringLiteral("otveti")), 4);
        // The four left must be those of the two remaining attempts; the total alone would not
        // tell whose answers went.
        QCOMPARE(bank->count(bank->answers(),
                             QStringLiteral("otveti where oprosid=%1 or oprosid=%2").arg(data.ids[0]).arg(data.ids[1])),
                 4);
        QVERIFY(w->menuItem("mnuviewsmall")->isChecked());
        QCOMPARE(grid()->colWidth(12), 0);
    }

    void deletingEveryAttemptLeavesTheHeaderRow()
    {
        pick(1, 5);
        click("cmdresuldel");
        QCOMPARE(w->resulcount(), 0);
        QCOMPARE(grid()->rows(), 1);
        QCOMPARE(bank->count(bank->main(), QStringLiteral("oprosi")), 0);
    }

    // The header row must never be taken for an attempt. After the fill it is the current row;
    // later the selection runs from row 2 up to row 0, and then not even row 2 may be deleted.
    void deletionWithTheHeaderRowCurrentDoesNothing()
    {
        click("cmdresuldel");
        QCOMPARE(w->resulcount(), 5);
        pick(2, 2);
        grid()->setRowSel(0);
        click("cmdresuldel");
        QCOMPARE(bank->count(bank->main(), QStringLiteral("oprosi")), 5);
    }

    void aFailedDeletionOfAnswersDeletesNothingAndIsReported()
    {
        bank->answer(data.ids[1], 1, {1}, Value(), 1);
        // The answers database has lost its table: the answers cannot go, so neither do the
        // attempts.
        bank->answers().deleteTableDef(QStringLiteral("otveti"));
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok);
        pick(2, 2);
        click("cmdresuldel");
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages()[0].text.contains(QStringLiteral("Номер:")));
        QVERIFY(prompt->messages()[0].text.contains(QStringLiteral("Описание:")));
        QCOMPARE(bank->count(bank->main(), QStringLiteral("oprosi")), 5);
        // The list is filled again only after both deletions went through: the attempt stays
        // listed for another try.
        QCOMPARE(w->resulcount(), 5);
        QCOMPARE(listedIds()[1], data.ids[1]);
    }

    void longFillAndDeletionKeepTheWindowServedOnItsOwnThread_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::newRow("fill") << false;
        QTest::newRow("deletion") << true;
    }

    // Inside the engine calls that read the list or delete its attempts, the window is served (a
    // zero timer fires) on the thread that runs the work, under the busy pointer; while the list
    // fills, the grid holds the header row alone or every row with the first ones as they end
    // up, and a close asked meanwhile waits.
    void longFillAndDeletionKeepTheWindowServedOnItsOwnThread()
    {
        QFETCH(bool, deletion);
        addAttempts(200);
        if (deletion) {
            open();
            QCOMPARE(w->resulcount(), 205);
            pick(1, w->resulcount());
        }

        bool headerOrAll = true, rowsWhileReading = false, onScreen = true, closeAsked = false;
        QString firstSeen;
        windowtest::Pauses pauses([&] {
            auto* now = qobject_cast<frmresul*>(core::currentWindow());
            QVERIFY(now);
            // The list is shown in its order while the rest of it is read: the grid holds the
            // header alone before the keys are read, then every row, the first ones readable.
            const ui::FlexGrid* g = now->findChild<ui::FlexGrid*>(QStringLiteral("flxresul"));
            onScreen = onScreen && now->windowHandle() && now->windowHandle()->isVisible();
            if (!deletion) {
                headerOrAll = headerOrAll && (g->rows() == 1 || g->rows() == 206);
                if (g->rows() == 206) {
                    rowsWhileReading = true;
                    firstSeen = g->textMatrix(1, 2) + u'|' + g->textMatrix(1, resulIdColumn);
                }
            }
            if (!closeAsked) {
                closeAsked = true;
                now->close();
            }
        });
        pauses.start();
        if (deletion)
            click("cmdresuldel");
        else
            open();
        pauses.stop();

        QVERIFY(pauses.served() > 0);
        QVERIFY(pauses.busyPointer());
        QVERIFY(onScreen);
        QVERIFY(headerOrAll);
        if (!deletion) {
            QVERIFY(rowsWhileReading);
            QCOMPARE(firstSeen, w->cell(1, 2) + u'|' + w->cell(1, resulIdColumn));
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(w->resulcount(), deletion ? 0 : 205);
        QCOMPARE(bank->count(bank->main(), QStringLiteral("oprosi")), deletion ? 0 : 205);
        const QPointer<frmresul> asked = w;
        QVERIFY(w->isVisible()); // the close waited for the end of the work
        QCoreApplication::processEvents();
        QVERIFY(!asked || !asked->isVisible());
    }

    // An attempt a station records while the list is read, after its keys and before its rows,
    // is in neither read: the rows are those the keys were read of, in the same places, and the
    // next change of order reads the list again with it.
    void anAttemptRecordedWhileTheListIsReadShowsAtTheNextFill()
    {
        const Extra e = addAttempts(200, [](int i) { return QDate(2024, 3, 1 + i % 28); });
        const qint32 t = e.test, u = e.user;
        qint32 recorded = 0;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] {
            auto* now = qobject_cast<frmresul*>(core::currentWindow());
            if (recorded || !now || now->findChild<ui::FlexGrid*>(QStringLiteral("flxresul"))->rows() < 2)
                return;
            Attempt a;
            a.polsovatelid = u;
            a.scenarioid = t;
            a.datebegin = db::Value::date(QDate(2030, 1, 1)); // his first, were it listed
            recorded = bank->attempt(a);
        });
        timer.start();
        open();
        timer.stop();
        QVERIFY(recorded != 0);
        QCOMPARE(w->resulcount(), 205);
        std::set<qint32> ids;
        for (int r = 1; r <= w->resulcount(); ++r) {
            const qint32 id = w->cell(r, resulIdColumn).toInt();
            QCOMPARE(w->attemptValue(r, QStringLiteral("oprosid")).toLong(), id);
            ids.insert(id);
        }
        QCOMPARE(ids.size(), size_t(205));
        QVERIFY(!ids.count(recorded));
        choose("mnuorderdate");
        QCOMPARE(w->resulcount(), 206);
        checkRowsAreTheOrderedStatementsRows();
    }

    void aFillThatFailsIsReportedAndPutsThePointerBack()
    {
        const std::chrono::milliseconds interval = ui::Busy::yieldInterval();
        ui::Busy::setYieldInterval(std::chrono::milliseconds(0));
        const auto restore = qScopeGuard([interval] { ui::Busy::setYieldInterval(interval); });
        bank->main().deleteTableDef(QStringLiteral("prertext"));
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok);
        open();
        QCOMPARE(prompt->messages().size(), 1);
        QVERIFY(prompt->messages()[0].text.contains(QStringLiteral("Описание:")));
        QCOMPARE(w->resulcount(), 0);
        QCOMPARE(grid()->rows(), 1);
        QVERIFY(!QGuiApplication::overrideCursor());
        // The grid goes on painting, under its captions.
        QVERIFY(grid()->updatesEnabled());
        QCOMPARE(grid()->textMatrix(0, 1), resulHeaders()[1]);
    }

    void appealRightAfterAFillDoesNothing()
    {
        core::globals().curoprosid = -5;
        click("Cmdappbegin");
        windowtest::settle();
        QCOMPARE(core::currentWindow(), static_cast<QWidget*>(w));
        QCOMPARE(core::globals().curoprosid, -5);
    }

    void appealHandsTheAttemptOfTheCurrentRow()
    {
        pick(4, 2); // the selection began at row 4
        click("Cmdappbegin");
        windowtest::settle();
        QCOMPARE(core::globals().curoprosid, data.ids[3]);
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmapp"));
    }

    void anIdCellWithoutAWholeNumberStopsAppealAndDeletion()
    {
        grid()->setTextMatrix(3, resulIdColumn, QStringLiteral("3 or 1=1"));
        core::globals().curoprosid = -5;
        pick(3, 3);
        click("Cmdappbegin");
        windowtest::settle();
        QCOMPARE(core::currentWindow(), static_cast<QWidget*>(w));
        QCOMPARE(core::globals().curoprosid, -5);
        // A selection that holds it deletes nothing at all, not even the rows around it.
        pick(2, 4);
        click("cmdresuldel");
        QCOMPARE(bank->count(bank->main(), QStringLiteral("oprosi")), 5);
        QCOMPARE(w->resulcount(), 5);
    }

    // The level names are read from the test at each fill and are not stored with the attempt, so
    // the mark 2 of row 4 shows the new title as soon as the list is opened again.
    void renamedRatingLevelShowsInEarlierAttempts()
    {
        bank->main().execute(QStringLiteral("update scenarii set msgzagolovok2='переименован' where scenarioid=%1")
                                 .arg(data.ratingTest));
        open();
        QCOMPARE(w->cell(4, 11), QStringLiteral("переименован"));
    }

    void newSearchAndExitChangeWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::newRow("newSearch") << "mnufilefind"
                                   << "frmfind";
        QTest::newRow("exit") << "mnufileexit"
                              << "frmmenu";
    }
    void newSearchAndExitChangeWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        const QString sql = core::globals().oprossql;
        w->menuItem(item)->trigger();
        windowtest::settle();
        QCOMPARE(core::currentWindow()->objectName(), target);
        QCOMPARE(core::globals().oprossql, sql);
    }

    void printoutAndCopyTakeTheList()
    {
        office::ScopedRecordingOffice rec;
        for (const char* name : {"mnufileprint", "mnufileexcel"})
            QVERIFY(w->menuItem(QString::fromLatin1(name))->isEnabled());
        choose("mnufileprint");
        choose("mnufileexcel");
        QCOMPARE(rec->printouts.size(), size_t(1));
        QStringList printed;
        for (const auto& t : rec->printouts[0]->texts)
            printed << t.text;
        QCOMPARE(w->cell(1, 2), QStringLiteral("Иванов И.И."));
        QVERIFY(printed.contains(w->cell(1, 2)));
        QVERIFY(printed.contains(w->cell(w->resulcount(), 2)));
        // The title and the headers above one row per attempt.
        QCOMPARE(rec->workbooks.size(), size_t(1));
        QCOMPARE(rec->workbooks[0].second.lastRow(), 3 + w->resulcount());
        QCOMPARE(rec->workbooks[0].second.displayText(4, 3), w->cell(1, 2));
    }

    // A printout or a copy of a long list goes on under the busy pointer with the window served
    // (a zero timer fires inside it), and takes every row, also where painting read the grid.
    void printoutAndCopyKeepTheWindowServed_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("printout") << QStringLiteral("mnufileprint");
        QTest::newRow("copy") << QStringLiteral("mnufileexcel");
    }
    void printoutAndCopyKeepTheWindowServed()
    {
        QFETCH(QString, item);
        addAttempts(100);
        open();
        QCOMPARE(w->resulcount(), 105);
        office::ScopedRecordingOffice rec;
        // As painting does: a row's cells read in the middle of the work.
        int at = 0;
        windowtest::Pauses pauses([&] { (void)w->cell(1 + ++at % w->resulcount(), 2); });
        pauses.start();
        choose(item.toLatin1().constData());
        pauses.stop();
        QVERIFY(pauses.servedUnderTheBusyPointer());
        if (item == QStringLiteral("mnufileprint")) {
            QCOMPARE(rec->printouts.size(), size_t(1));
            QStringList printed;
            for (const auto& p : rec->printouts[0]->texts)
                printed << p.text;
            // Each row prints its test once.
            QCOMPARE(printed.count(QStringLiteral("Растворы")), 100);
        } else {
            QCOMPARE(rec->workbooks.size(), size_t(1));
            const office::Workbook& book = rec->workbooks[0].second;
            QCOMPARE(book.lastRow(), 3 + w->resulcount());
            for (int r = 1; r <= w->resulcount(); ++r)
                QCOMPARE(book.displayText(3 + r, 3), w->cell(r, 2));
        }
    }

    // Checks the real text width in the grid's font plus four pixels, header included. Columns
    // with names and wording are left out, so those may be cut short.
    void datesTimesAndNumbersAreNotCutOff()
    {
        const QFontMetrics fm(grid()->font());
        for (int c : {0, 5, 6, 7, 8, 9, 10}) {
            for (int r = 0; r <= w->resulcount(); ++r)
                QVERIFY2(fm.horizontalAdvance(w->cell(r, c)) + 4 <= grid()->columnWidth(c),
                         qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
        }
    }

    // Scrolled to the last attempt and the last column, the header row still stands at the top of
    // the grid and the "№" column at its left.
    void headerRowAndNumberColumnStayInPlaceWhenScrolled()
    {
        Attempt a;
        a.polsovatelid = bank->user(bank->group(QStringLiteral("В-3")), QStringLiteral("Яковлев"));
        a.scenarioid = data.ratingTest;
        for (int i = 0; i < 60; ++i)
            bank->attempt(a);
        open();
        w->resize(500, 400);
        QCoreApplication::processEvents(); // the view lays out the new rows
        ui::FlexGrid* g = grid();
        const int last = w->resulcount();
        QCOMPARE(last, 65);
        g->scrollTo(g->model()->index(last, 12));
        QVERIFY(g->verticalScrollBar()->value() > 0);
        QVERIFY(g->horizontalScrollBar()->value() > 0);
        const QRect view = g->viewport()->rect();
        const QRect lastCell = g->visualRect(g->model()->index(last, 12));
        QVERIFY(view.contains(lastCell));
        const QRect header = g->visualRect(g->model()->index(0, 12));
        QCOMPARE(header.top(), 0);
        QCOMPARE(header.left(), lastCell.left());
        QCOMPARE(g->indexAt(header.center()), g->model()->index(0, 12));
        const QRect number = g->visualRect(g->model()->index(last, 0));
        QCOMPARE(number.left(), 0);
        QCOMPARE(number.top(), lastCell.top());
        QCOMPARE(g->indexAt(number.center()), g->model()->index(last, 0));
        QCOMPARE(w->cell(0, 12), QStringLiteral("Статус"));
        QVERIFY(w->grab().save(QStringLiteral("/tmp/results_frmresul_scrolled.png")));
    }

    void picture()
    {
        w->resize(900, 560);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/results_frmresul.png")));
    }
};

QTEST_MAIN(tst_frmresul)
#include "tst_frmresul.moc"
