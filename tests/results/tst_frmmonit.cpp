// The teacher's monitor as a user sees it: the rows of the attempts under way, "Обновить ", the
// exit to the main menu, and a fill that yields while the user clicks.

#include "core/frmmenu.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/twips.h"
#include "prompt_qtest.h"
#include "results/frmfind.h"
#include "results/frmmonit.h"
#include "support/statsbank.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using statstest::Bank;

namespace
{

// Besides the monitor itself, the menu is needed as the place the exit leads to, and the search
// window as the one opened from that menu afterwards.
void registerWindows()
{
    core::registerWindow(core::WindowId::frmmonit, [] { return new results::frmmonit; });
    core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });
    core::registerWindow(core::WindowId::frmfind, [] { return new results::frmfind; });
}

// A light handle on the open window. It does not own the window, and it looks its controls up on
// each call, so it may be used only while w is alive.
struct Monitor {
    QWidget* w = nullptr;
    ui::FlexGrid* grid() const { return w->findChild<ui::FlexGrid*>(QStringLiteral("flxmonit")); }
    QPushButton* refresh() const { return w->findChild<QPushButton*>(QStringLiteral("cmdmonitrefresh")); }
    QAction* exit() const { return w->findChild<QAction*>(QStringLiteral("mnumonitexit")); }
    // Collects a whole row as text, so a test can compare it with one list or cut out columns with
    // mid(). For example, mid(3, 3) gives the current percentage, the right answers and all
    // answers.
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < grid()->cols(); ++c)
            out << grid()->textMatrix(r, c);
        return out;
    }
};

// The window reads the bank while it opens, so tests store their attempts before this call and can
// check the grid straight after it.
Monitor openMonitor()
{
    Monitor m{core::switchwindow(core::WindowId::frmmonit)};
    return m;
}

// The position in this list is the column number used by the checks: 3 is the current percentage,
// 6 the number of marked questions, 7 and 8 the lowest and highest percentage.
const QStringList headers{QStringLiteral("№ п/п"),  QStringLiteral("Компьютер"), QStringLiteral("Фамилия И.О."),
                          QStringLiteral("% тек."), QStringLiteral("верно"),     QStringLiteral("ответы"),
                          QStringLiteral("всего"),  QStringLiteral("% мин."),    QStringLiteral("% макс.")};

// A test with `marked` marked questions and one unmarked; its first question's id.
qint32 addTestWithMarked(const Bank& bank, qint32& test, int marked)
{
    test = bank.addTest(QStringLiteral("Механика"));
    // The unmarked question makes the total differ from the number of questions: with marked = 20
    // the test has 21, yet the monitor must show 20. Callers record all their answers against this
    // question, so answers are counted by record, not by distinct or marked question.
    qint32 first = bank.addQuestion(test, 1, 1, false);
    for (int i = 0; i < marked; ++i)
        bank.addQuestion(test, i + 2, 1, true);
    return first;
}

} // namespace

// Lets db::Value travel through QVariant, which addColumn and QFETCH rely on. It has to stand at
// global scope, ahead of the test that uses it.
Q_DECLARE_METATYPE(db::Value)

class tst_frmmonit : public QObject
{
    Q_OBJECT

  private slots:
    // Runs before each test function and before each data row, so the factories are there whatever
    // was run earlier.
    void init() { registerWindows(); }
    void controlsAsDesigned();
    void rowOfAnAttemptUnderWay_data();
    void rowOfAnAttemptUnderWay();
    void onlyAttemptsUnderWayByFamily();
    void headerRowAloneThenRefreshGrows();
    void refreshReadsCountsAfresh();
    void exitClosesDatabasesAndLaterWindowsOpenThem();
    void fillDoesNotOverlapItselfOrTheExit();
    void closingDuringFillStopsIt();
    void demoBankPicture();
};

// Positions are compared after conversion by fromTwips, so the check follows the same scaling as
// the window instead of fixed pixel numbers.
void tst_frmmonit::controlsAsDesigned()
{
    Bank bank;
    const Monitor m = openMonitor();
    QCOMPARE(m.grid()->geometry(), ui::fromTwips(0, 0, 8415, 6135));
    QCOMPARE(m.refresh()->text(), QStringLiteral("Обновить ")); // the trailing blank belongs to it
    QCOMPARE(m.refresh()->geometry(), ui::fromTwips(8520, 0, 975, 615));
    auto* menu = m.w->findChild<QMenu*>(QStringLiteral("mnumonit"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Монитор"));
    // Comparing the whole list also shows that the menu has no other item.
    QCOMPARE(menu->actions(), QList<QAction*>{m.exit()});
    QCOMPARE(m.exit()->text(), QStringLiteral("Выход в меню"));
}

// With r right answers, n answers and m marked questions, the expected cells follow r/n for the
// current percentage, r/m for the lowest and (m - (n - r))/m for the highest: the result if
// everything still open were wrong, or right.
void tst_frmmonit::rowOfAnAttemptUnderWay_data()
{
    QTest::addColumn<db::Value>("name");
    QTest::addColumn<db::Value>("otche");
    QTest::addColumn<db::Value>("ncomputer");
    QTest::addColumn<int>("marked");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QStringList>("cells");

    using V = db::Value;
    // Four right of five answers: 4/5 gives 80,0. Of 20 marked questions 4/20 gives 20,0, and one
    // wrong answer leaves (20 - 1)/20, which is 95,0.
    QTest::newRow("someRight") << V("Иван") << V("Олегович") << V("К-1") << 20 << QList<int>{1, 1, 1, 1, 0}
                               << QStringList{"1", "К-1", "Петров И.О.", "80,0", "4", "5", "20", "20,0", "95,0"};
    // With no first name the initials are left out altogether, although the patronymic is there.
    // Without answers the current percentage is a plain "0", not "0,0", so there is no division by
    // zero, while the highest result is still 100,0.
    QTest::newRow("noAnswersYet") << V() << V("Олегович") << V() << 20 << QList<int>{}
                                  << QStringList{"1", "", "Петров", "0", "0", "0", "20", "0,0", "100,0"};
    // 1/16 is 6.25 percent, which binary holds exactly, so this is a true tie and must come out as
    // 6,2 and not 6,3. An empty patronymic gives no second initial.
    QTest::newRow("roundingTie") << V("Иван") << V("") << V("К-2") << 20 << (QList<int>{1} + QList<int>(15, 0))
                                 << QStringList{"1", "К-2", "Петров И.", "6,2", "1", "16", "20", "5,0", "25,0"};
    // When there are as many answers as marked questions nothing is open any more, so all three
    // percentages meet: two of three is 66,7. A null patronymic acts like an empty one.
    QTest::newRow("twoThirds") << V("Иван") << V() << V("К-3") << 3 << QList<int>{1, 1, 0}
                               << QStringList{"1", "К-3", "Петров И.", "66,7", "2", "3", "3", "66,7", "66,7"};
    // Only the result 1 is right. The 5 counts as an answer and lowers the highest percentage like
    // a wrong one: (4 - 1)/4 gives 75,0.
    QTest::newRow("otherResultIsAnAnswerNotRight")
        << V("Иван") << V("Олегович") << V("К-4") << 4 << QList<int>{1, 5}
        << QStringList{"1", "К-4", "Петров И.О.", "50,0", "1", "2", "4", "25,0", "75,0"};
    // With no marked questions the lowest and highest percentages have no divisor, so both cells
    // stay empty. The current percentage does not depend on them and is still 50,0.
    QTest::newRow("noMarkedQuestions") << V("Иван") << V("Олегович") << V("К-5") << 0 << QList<int>{1, 0}
                                       << QStringList{"1", "К-5", "Петров И.О.", "50,0", "1", "2", "0", "", ""};
    // Two wrong answers against one marked question give (1 - 2)/1, shown as -100,0: the highest
    // percentage is not held at zero.
    QTest::newRow("moreAnswersThanMarked")
        << V("Иван") << V("Олегович") << V("К-6") << 1 << QList<int>{0, 0, 1}
        << QStringList{"1", "К-6", "Петров И.О.", "33,3", "1", "3", "1", "100,0", "-100,0"};
}

void tst_frmmonit::rowOfAnAttemptUnderWay()
{
    QFETCH(db::Value, name);
    QFETCH(db::Value, otche);
    QFETCH(db::Value, ncomputer);
    QFETCH(int, marked);
    QFETCH(QList<int>, results);
    QFETCH(QStringList, cells);

    // Built anew for each data row, so the one attempt stored below is the only one listed and the
    // grid has exactly two rows with its header.
    Bank bank;
    qint32 test = 0;
    const qint32 q = addTestWithMarked(bank, test, marked);
    const qint32 user = bank.addUser(bank.addGroup(QStringLiteral("Г-1")), QStringLiteral("Петров"), name, otche);
    // The 0 is the status of an attempt under way; with another status the row would not be
    // listed.
    const qint32 opros = bank.addAttempt(user, test, 0, ncomputer);
    for (int itog : results)
        bank.addAnswer(opros, q, db::Value(qint32(itog)));

    const Monitor m = openMonitor();
    QVERIFY(m.w);
    QCOMPARE(m.w->windowTitle(), QStringLiteral("Монитор преподавателя"));
    QVERIFY(m.w->isMaximized());
    QCOMPARE(m.grid()->rows(), 2);
    QCOMPARE(m.grid()->cols(), 9);
    QCOMPARE(m.row(0), headers);
    QCOMPARE(m.row(1), cells);
}

// Яковлев is stored before Абрамов, so the expected order can come only from sorting by family
// name. Борисов has a finished attempt with an answer and must not appear, nor take a number in
// the first column.
void tst_frmmonit::onlyAttemptsUnderWayByFamily()
{
    Bank bank;
    qint32 test = 0;
    const qint32 q = addTestWithMarked(bank, test, 2);
    const qint32 g = bank.addGroup(QStringLiteral("Г-1"));
    const qint32 ya = bank.addUser(g, QStringLiteral("Яковлев"));
    const qint32 ab = bank.addUser(g, QStringLiteral("Абрамов"));
    const qint32 done = bank.addUser(g, QStringLiteral("Борисов"));
    const qint32 o1 = bank.addAttempt(ya, test, 0, db::Value("К-9"));
    bank.addAttempt(ab, test, 0, db::Value("К-1"));
    const qint32 finished = bank.addAttempt(done, test, 1, db::Value("К-5"));
    bank.addAnswer(o1, q, db::Value(qint32(1)));
    bank.addAnswer(finished, q, db::Value(qint32(1)));

    const Monitor m = openMonitor();
    QCOMPARE(m.grid()->rows(), 3);
    QCOMPARE(m.row(1).mid(0, 3), (QStringList{"1", "К-1", "Абрамов И.О."}));
    QCOMPARE(m.row(2).mid(0, 6), (QStringList{"2", "К-9", "Яковлев И.О.", "100,0", "1", "1"}));
    // The design widths, widened where the header needs more in this font.
    const int widths[] = {585, 1000, 1785, 600, 560, 645, 560, 615, 705};
    // The expected width is the larger of the design width and what the header text needs, so it
    // depends on the font but not on the texts of the rows below.
    for (int c = 0; c < 9; ++c) {
        QVERIFY(m.grid()->colWidth(c) >= widths[c]);
        QCOMPARE(m.grid()->colWidth(c), qMax(widths[c], ui::cellWidthFor(*m.grid(), m.grid()->textMatrix(0, c))));
    }
}

// The only attempt at first has status 1, which leaves the grid with its header. The two added
// later belong to the same user and must give two rows, as the list goes by attempt and not by
// person.
void tst_frmmonit::headerRowAloneThenRefreshGrows()
{
    Bank bank;
    qint32 test = 0;
    addTestWithMarked(bank, test, 3);
    const qint32 user = bank.addUser(bank.addGroup(QStringLiteral("Г-1")), QStringLiteral("Петров"));
    bank.addAttempt(user, test, 1);

    const Monitor m = openMonitor();
    QCOMPARE(m.grid()->rows(), 1);
    QCOMPARE(m.row(0), headers);

    bank.addAttempt(user, test, 0);
    bank.addAttempt(user, test, 0);
    // The refill is finished when the click returns, so the grid can be read without waiting.
    QTest::mouseClick(m.refresh(), Qt::LeftButton);
    QCOMPARE(m.grid()->rows(), 3);
    QCOMPARE(m.row(2).at(0), QStringLiteral("2"));
    QCOMPARE(m.row(2).at(6), QStringLiteral("3"));
}

void tst_frmmonit::refreshReadsCountsAfresh()
{
    Bank bank;
    qint32 test = 0;
    const qint32 q = addTestWithMarked(bank, test, 4);
    const qint32 user = bank.addUser(bank.addGroup(QStringLiteral("Г-1")), QStringLiteral("Петров"));
    const qint32 opros = bank.addAttempt(user, test, 0);
    const Monitor m = openMonitor();
    QCOMPARE(m.row(1).mid(3, 3), (QStringList{"0", "0", "0"}));

    bank.addAnswer(opros, q, db::Value(qint32(1)));
    bank.addAnswer(opros, q, db::Value(qint32(2)));
    QTest::mouseClick(m.refresh(), Qt::LeftButton);
    // One right answer of two gives 50,0. With four marked questions the bounds are 1/4 and (4 -
    // 1)/4, that is 25,0 and 75,0.
    QCOMPARE(m.row(1).mid(3), (QStringList{"50,0", "1", "2", "4", "25,0", "75,0"}));

    // An attempt that is no longer under way leaves the list at the next refresh.
    bank.execute(bank.files().main, QStringLiteral("update oprosi set prerivan=1 where oprosid=%1").arg(opros));
    QTest::mouseClick(m.refresh(), Qt::LeftButton);
    QCOMPARE(m.grid()->rows(), 1);
}

// Leaves the monitor through its menu, then opens the databases from other windows and directly,
// to show that the exit keeps no later use from working.
void tst_frmmonit::exitClosesDatabasesAndLaterWindowsOpenThem()
{
    Bank bank;
    qint32 test = 0;
    const qint32 q = addTestWithMarked(bank, test, 1);
    const qint32 user = bank.addUser(bank.addGroup(QStringLiteral("Г-1")), QStringLiteral("Петров"));
    bank.addAnswer(bank.addAttempt(user, test, 0), q, db::Value(qint32(1)));
    bank.insert(bank.files().main, "prertext", nullptr,
                {{"prerivan", db::Value(qint32(0))}, {"text", db::Value("идёт")}});
    core::globals().curscenarioid = test;
    core::globals().curscenario = QStringLiteral("Механика");

    const Monitor m = openMonitor();
    // A QPointer turns null when its object is destroyed, which makes the deletion of the window
    // visible here.
    const QPointer<QWidget> monitor = m.w;
    m.exit()->trigger();
    // No event loop runs between the statements of a test, so a deletion put off with deleteLater
    // has to be carried out by hand before it can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!monitor);
    auto* menu = qobject_cast<core::frmmenu*>(core::currentWindow());
    QVERIFY(menu);
    QVERIFY(menu->maindb()); // the menu took the default workspace anew and opened its database

    // "Опросы": the search window opens the main database and counts the attempts.
    menu->menuItem(QStringLiteral("mnuresopros"))->trigger();
    QWidget* find = core::currentWindow();
    QVERIFY(find);
    QCOMPARE(find->objectName(), QStringLiteral("frmfind"));
    QCOMPARE(find->findChild<QLineEdit*>(QStringLiteral("txtfindcount"))->text(), QStringLiteral("Найдено 1 опросов."));
    // Opens the answers database directly after the exit and finds the single answer stored at the
    // start.
    auto answers = db::Engine::instance().defaultWorkspace().openDatabase(core::globals().dsn1, false, true);
    QCOMPARE(answers->openRecordset(QStringLiteral("select count(*) as n from otveti"), db::RecordsetType::Snapshot)
                 ->value(QStringLiteral("n"))
                 .toLong(),
             1);
}

// Calls the fill directly and acts as an impatient user in the middle of it. While it runs, both
// the button and the exit must be disabled, and afterwards everything must be as after an
// undisturbed fill.
void tst_frmmonit::fillDoesNotOverlapItselfOrTheExit()
{
    Bank bank;
    qint32 test = 0;
    const qint32 q = addTestWithMarked(bank, test, 2);
    const qint32 g = bank.addGroup(QStringLiteral("Г-1"));
    for (const char* family : {"Акимов", "Белов", "Волков"}) {
        const qint32 o = bank.addAttempt(bank.addUser(g, QString::fromUtf8(family)), test, 0);
        bank.addAnswer(o, q, db::Value(qint32(1)));
    }
    const Monitor m = openMonitor();
    auto* monitor = qobject_cast<results::frmmonit*>(m.w);
    QVERIFY(monitor);

    // Clicked while the fill yields after its first row.
    bool sawFill = false, refreshEnabled = true, exitEnabled = true;
    // A zero timer fires at the first chance to process events, which comes inside flxfill. The
    // three flags start with the opposite of the expected values, so if the fill never yielded,
    // the checks below would fail.
    QTimer::singleShot(0, monitor, [&] {
        sawFill = monitor->filling();
        refreshEnabled = m.refresh()->isEnabled();
        exitEnabled = m.exit()->isEnabled();
        // Both attempts must come to nothing, as a disabled button ignores the mouse and trigger()
        // does nothing on a disabled action.
        QTest::mouseClick(m.refresh(), Qt::LeftButton);
        m.exit()->trigger();
    });
    monitor->flxfill();
    QVERIFY(sawFill);
    QVERIFY(!refreshEnabled);
    QVERIFY(!exitEnabled);
    QCOMPARE(core::currentWindow(), m.w); // the exit did not run
    QVERIFY(!monitor->filling());
    QVERIFY(m.refresh()->isEnabled());
    QVERIFY(m.exit()->isEnabled());
    // The header and three attempts, numbered 1 to 3 once each: a second fill started inside the
    // first would disturb this.
    QCOMPARE(m.grid()->rows(), 4);
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(m.row(r).at(0), QString::number(r));
    QCOMPARE(m.row(3).at(2), QStringLiteral("Волков И.О."));
    // The pointer shape must be the ordinary one again once the fill has ended.
    QCOMPARE(m.w->cursor().shape(), Qt::ArrowCursor);
}

// The window is closed from inside its own fill. The object has to outlive the call, since flxfill
// is still running on it, and may be destroyed only afterwards.
void tst_frmmonit::closingDuringFillStopsIt()
{
    Bank bank;
    qint32 test = 0;
    const qint32 q = addTestWithMarked(bank, test, 2);
    const qint32 g = bank.addGroup(QStringLiteral("Г-1"));
    for (const char* family : {"Акимов", "Белов", "Волков"})
        bank.addAnswer(bank.addAttempt(bank.addUser(g, QString::fromUtf8(family)), test, 0), q, db::Value(qint32(1)));
    const Monitor m = openMonitor();
    auto* monitor = qobject_cast<results::frmmonit*>(m.w);
    const QPointer<QWidget> alive = m.w;
    // Queued before the fill starts, so that close() runs at its first yield, after row 1 has been
    // written.
    QTimer::singleShot(0, monitor, [&] { monitor->close(); });
    monitor->flxfill();
    // Stopped after the row it was writing; the rest stays empty.
    QVERIFY(alive);
    // The grid already has its full number of rows when the fill stops, so row 3 can be read and
    // is empty.
    QCOMPARE(m.row(1).at(0), QStringLiteral("1"));
    QCOMPARE(m.row(3).at(0), QString());
    // Carries out the deferred deletion; from here on neither m nor monitor may be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
}

void tst_frmmonit::demoBankPicture()
{
    // The demonstration bank holds one attempt under way: two marked questions, both answered
    // right, which puts all three percentages at 100,0.
    Bank bank(true);
    const Monitor m = openMonitor();
    QCOMPARE(m.grid()->rows(), 2);
    QCOMPARE(m.row(1), (QStringList{"1", "КЛАСС1-03", "Ёлкин С.", "100,0", "2", "2", "2", "100,0", "100,0"}));
    QVERIFY(m.w->grab().save(QStringLiteral("/tmp/frmmonit.png")));
}

QTEST_MAIN(tst_frmmonit)
#include "tst_frmmonit.moc"
