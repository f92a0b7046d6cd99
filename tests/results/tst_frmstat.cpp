// The statistics window as a user sees it: the attempt selection, the computation on a bank
// worked out by hand, the question view, the second computation, and the hooks that the
// printout and the spreadsheet copy attach to.

#include "core/frmmenu.h"
#include "platform/db/engine.h"
#include "platform/office/office.h"
#include "platform/office/workbook.h"
#include "platform/ui/busy.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datalist.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/twips.h"
#include "prompt_qtest.h"
#include "results/frmstat.h"
#include "results/statreport.h"
#include "support/statsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <optional>

using statstest::Bank;
using statstest::KeyVariant;

namespace
{

// Drives the statistics window through real mouse clicks and compares what its controls show with
// a small bank whose numbers are worked out by hand. A test fills a bank, sets the current test in
// the process-wide globals, switches to the window and wraps the returned pointer in this helper,
// which finds controls by object name and owns nothing. The usual path is group list, source grid,
// selection grid, computation, results frame. The globals must be set before the switch, because
// the window takes its test from them when it opens.
struct Window {
    results::frmstat* w = nullptr;
    template <class T> T* get(const char* name) const { return w->findChild<T*>(QString::fromLatin1(name)); }
    ui::DataList* groups() const { return get<ui::DataList>("dblstatgroup"); }
    ui::DataGrid* source() const { return get<ui::DataGrid>("dbgstatsource"); }
    ui::DataGrid* dest() const { return get<ui::DataGrid>("dbgstatdest"); }
    ui::FlexGrid* grid() const { return get<ui::FlexGrid>("flxstat"); }
    QLabel* label(const char* name) const { return get<QLabel>(name); }
    QGroupBox* frame(const char* name) const { return get<QGroupBox>(name); }
    void press(const char* button) const { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }

    // Names come back in the order of the list, so a comparison with the result checks sorting as
    // well as content.
    QStringList groupNames() const
    {
        QStringList out;
        for (int i = 0; i < groups()->count(); ++i)
            out << groups()->item(i)->text();
        return out;
    }
    void clickGroup(const QString& name) const
    {
        const QList<QListWidgetItem*> found = groups()->findItems(name, Qt::MatchExactly);
        // A failed QVERIFY returns from this helper only; the failure is recorded and the calling
        // test goes on with its next statement.
        QVERIFY(!found.isEmpty());
        // The click goes to the viewport at the centre of the item. Nothing scrolls the list
        // first, so the item must lie in the visible part.
        QTest::mouseClick(groups()->viewport(), Qt::LeftButton, {}, groups()->visualItemRect(found.first()).center());
    }
    // The row counts from 0 and has to be in view. The add and remove buttons act on the current
    // row, so tests click a row before pressing them.
    static void clickRow(ui::DataGrid* g, int row)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 0)).center());
    }
    // The column is looked up by field name, such as family or oprosid, so neither captions nor
    // column order matter here.
    static QStringList column(ui::DataGrid* g, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < g->rows(); ++r)
            out << g->cellText(r, g->fieldColumn(field));
        return out;
    }
    static QStringList captions(ui::DataGrid* g)
    {
        QStringList out;
        for (int c = 0; c < g->colCount(); ++c)
            out << g->columnCaption(c);
        return out;
    }
    // Row 0 is the header, so the first row of results is 1. The click lands in column 1 because
    // column 0 is fixed.
    void clickStatRow(int row) const
    {
        ui::FlexGrid* g = grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
    }
    // The first part of the results frame that runs into another or out of the frame; empty when
    // every shown part lies inside the frame and apart from the others.
    QString viewClash() const
    {
        const QList<QWidget*> parts{label("lblstatvopros"),
                                    label("lblstatalotvet"),
                                    label("lblstatsootvet"),
                                    label("lblstatotvet"),
                                    get<QPushButton>("cmdstatresexit"),
                                    grid()};
        for (int i = 0; i < parts.size(); ++i) {
            // Hidden parts are left out. The children of a hidden frame count as hidden too, so
            // the results frame must be showing, or the answer is empty whatever the layout.
            if (!parts[i]->isVisible())
                continue;
            if (!frame("frastatres")->rect().contains(parts[i]->geometry()))
                return parts[i]->objectName() + QStringLiteral(" / frastatres");
            // Starting at i + 1 compares a pair once. QRect::intersects needs a shared pixel, so
            // parts that merely touch do not clash. The two names are returned so that a failed
            // comparison tells which parts met.
            for (int j = i + 1; j < parts.size(); ++j)
                if (parts[j]->isVisible() && parts[i]->geometry().intersects(parts[j]->geometry()))
                    return parts[i]->objectName() + QStringLiteral(" / ") + parts[j]->objectName();
        }
        return {};
    }
    // The header row and the fixed number column are included, so expected tables must start with
    // the captions.
    QList<QStringList> statRows() const
    {
        QList<QStringList> out;
        for (int r = 0; r < grid()->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < grid()->cols(); ++c)
                row << grid()->textMatrix(r, c);
            out << row;
        }
        return out;
    }
};

// Groups "Б-группа" (Смирнов, Андреев) and "А-группа" (Кузнецов) with attempts on "Механика",
// "В-группа" (Орлов) with an attempt on another test only. Questions of "Механика" by id: qa
// number 2 (matching), qb number 1 (multiple), qc number 2 (text), qd number 3 (deleted after it
// was answered), qe number 4 (sequence).
struct Arranged {
    Bank bank;
    // test is the one the numbers are counted for, other holds the attempt that must stay out, and
    // bare has no questions at all.
    qint32 test = 0, other = 0, bare = 0;
    // o1 is the first attempt of Смирнов, o2 of Андреев, o3 of Кузнецов. o4 is a second attempt of
    // Смирнов and gets no answers. oOther is the attempt of Орлов on the other test.
    qint32 o1 = 0, o2 = 0, o3 = 0, o4 = 0, oOther = 0;

    Arranged()
    {
        const qint32 g1 = bank.addGroup(QStringLiteral("Б-группа"));
        const qint32 g2 = bank.addGroup(QStringLiteral("А-группа"));
        const qint32 g3 = bank.addGroup(QStringLiteral("В-группа"));
        const qint32 smirnov = bank.addUser(g1, QStringLiteral("Смирнов"));
        const qint32 andreev = bank.addUser(g1, QStringLiteral("Андреев"));
        const qint32 kuznetsov = bank.addUser(g2, QStringLiteral("Кузнецов"));
        const qint32 orlov = bank.addUser(g3, QStringLiteral("Орлов"));
        test = bank.addTest(QStringLiteral("Механика"));
        other = bank.addTest(QStringLiteral("Оптика"));
        bare = bank.addTest(QStringLiteral("Пустой"));
        // The pairs {2, 1} join x with q and y with p, which the window prints as "1б, 2а, ".
        const qint32 qa = bank.addMatchingQuestion(test, 2, {QStringLiteral("x"), QStringLiteral("y")},
                                                   {QStringLiteral("p"), QStringLiteral("q")}, {2, 1});
        const qint32 qb =
            bank.addChoiceQuestion(test, 1, 2, {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")},
                                   {true, false, true}, KeyVariant::editor);
        // It shares number 2 with the matching question, so the answers to both fall into one row:
        // 3 for qa and 2 for qc make the total of 5.
        const qint32 qc = bank.addTextQuestion(test, 2, {QStringLiteral("да")}, KeyVariant::textReader);
        const qint32 qd = bank.addQuestion(test, 3);
        const qint32 qe =
            bank.addSequenceQuestion(test, 4, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                     {3, 1, 2}, KeyVariant::textReader);
        bank.addQuestion(other, 1);
        o1 = bank.addAttempt(smirnov, test);
        o2 = bank.addAttempt(andreev, test);
        o3 = bank.addAttempt(kuznetsov, test);
        o4 = bank.addAttempt(smirnov, test, 0);
        oOther = bank.addAttempt(orlov, other);
        using V = db::Value;
        // The itog of 5 for qe is there to be left out: the row of number 4 shows a total of 0.
        for (auto [q, itog] :
             std::initializer_list<std::pair<qint32, V>>{{qa, V(1)}, {qb, V(1)}, {qc, V(0)}, {qd, V(1)}, {qe, V(5)}})
            bank.addAnswer(o1, q, itog);
        // The 2 for qa adds to the total but not to the right answers, and the empty value for qe
        // adds to neither.
        for (auto [q, itog] :
             std::initializer_list<std::pair<qint32, V>>{{qa, V(2)}, {qb, V(1)}, {qc, V(1)}, {qe, V()}})
            bank.addAnswer(o2, q, itog);
        for (auto [q, itog] : std::initializer_list<std::pair<qint32, V>>{{qa, V(1)}, {qb, V(0)}, {qd, V(0)}})
            bank.addAnswer(o3, q, itog);
        // This answer names a question of "Механика" but belongs to an attempt on the other test.
        // If answers were gathered by question instead of by chosen attempt, number 2 would show 6
        // and 4 in place of 5 and 3.
        bank.addAnswer(oOther, qa, V(1));
        // The question goes only after its answers are stored, so two of them are left pointing at
        // nothing. They are counted under number 0: one right of two, 50 %.
        bank.execute(bank.files().main, QStringLiteral("delete from voprosi where voprosid=%1").arg(qd));

        // switchwindow creates windows through these factories. The main menu is registered too
        // because the exit command leads there.
        core::registerWindow(core::WindowId::frmstat, [] { return new results::frmstat; });
        core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });
    }

    // The default shownName differs from every test name in the bank, so a window that copied the
    // menu's text instead of reading the name of the test would be noticed. The cast gives null if
    // another window type comes back.
    Window open(qint32 scenarioid, const QString& shownName = QStringLiteral("Имя из меню")) const
    {
        core::globals().curscenarioid = scenarioid;
        core::globals().curscenario = shownName;
        return Window{qobject_cast<results::frmstat*>(core::switchwindow(core::WindowId::frmstat))};
    }
};

// The source grid and the selection grid are both compared with this list, so a change of columns
// has to be made in both.
const QStringList attemptCaptions{QStringLiteral("Фамилия"), QStringLiteral("Код"),   QStringLiteral("Дата"),
                                  QStringLiteral("Время"),   QStringLiteral("Прав."), QStringLiteral("Всего")};

// Results for o1, o2 and o3 together; o4 changes nothing as it has no answers. Percentages drop
// the fraction: 2 of 3 gives 66, not 67. Number 4 has answers but none that count, so it keeps a
// row with zeros and an empty percentage, which avoids a division by zero. Number 3 has no row
// because its question was deleted.
const QList<QStringList> workedOut{{"п/п", "№", "Всего", "Прав.", "% прав."},
                                   {"1", "0", "2", "1", "50 %"},
                                   {"2", "1", "3", "2", "66 %"},
                                   {"3", "2", "5", "3", "60 %"},
                                   {"4", "4", "0", "0", ""}};

} // namespace

// Qt Test runs the private slots as tests in the order of declaration and calls a slot ending in
// _data first to supply the rows of its namesake. The class has no fields: a test function builds
// its own bank and registers the windows it opens, so no test relies on the one before it.
class tst_frmstat : public QObject
{
    Q_OBJECT

  private slots:
    void controlsAsDesigned();
    void activationShowsTheTestAndTheFirstGroup();
    void selectionAddsOnceRemovesAndMixesGroups();
    void computationOfTheWorkedOutBank();
    void questionViewFollowsTheClickedRow();
    void nothingChosenShowsTheMessage();
    void otherStatisticsAndASecondComputation();
    void testWithoutAttemptsOrQuestions();
    void longReadsKeepTheWindowPainted_data();
    void longReadsKeepTheWindowPainted();
    void printoutAndCopyTakeTheLabelsAndTheGrid();
    void exitReturnsToTheMainMenu();
    void demoBankAsANewUser();
    void viewPartsStayApart_data();
    void viewPartsStayApart();
    void storedTextsShowAsStored();
    void databaseThatDoesNotOpen_data();
    void databaseThatDoesNotOpen();
    void longNumbersShowWhole();
    void longCommandsShowTheBusyPointer_data();
    void longCommandsShowTheBusyPointer();
};

// Walks one table of controls and compares class, caption and place with the design. The window is
// opened on "Механика", since the theme label takes its text from the bank.
void tst_frmstat::controlsAsDesigned()
{
    struct Control {
        const char *name, *kind, *caption;
        QRect place; // empty for menus and their items
    };
    using ui::fromTwips;
    // Places are relative to the parent widget, so the controls inside the two frames are measured
    // from the frame's corner. The two frames start at the same point and overlap on purpose, as
    // only one is shown at a time.
    const Control controls[] = {
        {"lblstatcaption", "QLabel", "Тема:", fromTwips(120, 0, 495, 255)},
        {"lblstattema", "QLabel", "Механика", fromTwips(720, 0, 8655, 255)},
        {"frastatselect", "QGroupBox", "", fromTwips(0, 360, 9495, 5775)},
        {"dblstatgroup", "ui::DataList", "", fromTwips(120, 240, 1335, 2205)},
        {"dbgstatsource", "ui::DataGrid", "", fromTwips(1560, 240, 7815, 2775)},
        {"cmdstatadd", "QPushButton", "Добавить", fromTwips(120, 2640, 1095, 375)},
        {"cmdstataddall", "QPushButton", "Добавить все", fromTwips(120, 3120, 1335, 375)},
        {"dbgstatdest", "ui::DataGrid", "", fromTwips(1560, 3120, 7815, 2535)},
        {"cmdstatdel", "QPushButton", "Удалить", fromTwips(240, 4080, 1095, 375)},
        {"cmdstatbegin", "QPushButton", "Статистика", fromTwips(240, 5280, 1095, 375)},
        {"frastatres", "QGroupBox", "", fromTwips(0, 360, 9495, 6135)},
        {"flxstat", "ui::FlexGrid", "", fromTwips(120, 240, 2775, 5535)},
        {"cmdstatresexit", "QPushButton", "Другая статистика", fromTwips(3120, 5400, 1695, 375)},
        {"mnustat", "QMenu", "Статистика", {}},
        {"mnustatprint", "QAction", "Печать", {}},
        {"mnustatexcel", "QAction", "Копировать в Excel", {}},
        {"mnustatexit", "QAction", "Выход в основное меню", {}},
    };
    Arranged a;
    const Window win = a.open(a.test);
    for (const Control& c : controls) {
        const QString name = QString::fromLatin1(c.name);
        const QString caption = QString::fromUtf8(c.caption);
        // Menu items are actions, not widgets, so the widget search below would miss them; they
        // are asked for through the window and have no place to compare.
        if (qstrcmp(c.kind, "QAction") == 0) {
            QAction* item = win.w->menuItem(name);
            QVERIFY2(item, c.name);
            QCOMPARE(item->text(), caption);
            continue;
        }
        QWidget* control = win.w->findChild<QWidget*>(name);
        QVERIFY2(control, c.name);
        // The exact class name is compared, so a plain Qt widget standing in for one of the ui
        // controls fails here even if it has the right name and place.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), QString::fromLatin1(c.kind));
        // A menu is a widget, but its position depends on the menu bar, so only its title is
        // checked.
        if (auto* menu = qobject_cast<QMenu*>(control)) {
            QCOMPARE(menu->title(), caption);
            continue;
        }
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), caption);
        else if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), caption);
        else if (auto* frame = qobject_cast<QGroupBox*>(control))
            QCOMPARE(frame->title(), caption);
        // QVERIFY2 is used for the message: with a shared loop, the failure has to say which
        // control is out of place.
        QVERIFY2(control->geometry() == c.place, c.name);
    }
    // The statistics grid has one fixed row and one fixed column.
    QCOMPARE(win.grid()->fixedRows(), 1);
    QCOMPARE(win.grid()->fixedCols(), 1);
}

// Checks the state right after opening, before any click: the first group is already chosen and
// its attempts are listed.
void tst_frmstat::activationShowsTheTestAndTheFirstGroup()
{
    Arranged a;
    const Window win = a.open(a.test);
    QVERIFY(win.w);
    QCOMPARE(win.w->windowTitle(), QStringLiteral("СТАТИСТИКА ТРУДНОСТИ ЗАДАНИЙ"));
    QVERIFY(win.w->isMaximized());
    QCOMPARE(win.label("lblstatcaption")->text(), QStringLiteral("Тема:"));
    QVERIFY(win.label("lblstatcaption")->font().underline());
    // The name of the test the numbers are counted for, not the text the menu last held.
    QCOMPARE(win.label("lblstattema")->text(), QStringLiteral("Механика"));
    QCOMPARE(win.w->stattema(), QStringLiteral("Механика"));
    // The groups are sorted by name although "Б-группа" was added first. "В-группа" is absent
    // because its only attempt is on another test.
    QCOMPARE(win.groupNames(), (QStringList{QStringLiteral("А-группа"), QStringLiteral("Б-группа")}));
    QCOMPARE(win.groups()->text(), QStringLiteral("А-группа"));
    QCOMPARE(Window::column(win.source(), QStringLiteral("family")), QStringList{QStringLiteral("Кузнецов")});
    QCOMPARE(Window::column(win.source(), QStringLiteral("oprosid")), QStringList{QString::number(a.o3)});
    QCOMPARE(Window::captions(win.source()), attemptCaptions);
    QVERIFY(win.dest()->isEmpty());
    QVERIFY(win.source()->readOnly());
    QVERIFY(win.dest()->readOnly());
    QVERIFY(win.frame("frastatselect")->isVisible());
    QVERIFY(!win.frame("frastatres")->isVisible());
    // The grid has two rows and two columns even with no results, so statcount, not the size of
    // the grid, tells whether something has been computed.
    QCOMPARE(win.w->statcount(), 0);
    QCOMPARE(win.w->statGridRows(), 2);
    QCOMPARE(win.w->statGridCols(), 2);
    for (const char* item : {"mnustatprint", "mnustatexcel", "mnustatexit"})
        QVERIFY(win.w->menuItem(QString::fromLatin1(item))->isEnabled());
}

void tst_frmstat::selectionAddsOnceRemovesAndMixesGroups()
{
    Arranged a;
    const Window win = a.open(a.test);
    win.clickGroup(QStringLiteral("Б-группа"));
    QCOMPARE(Window::column(win.source(), QStringLiteral("family")),
             (QStringList{QStringLiteral("Андреев"), QStringLiteral("Смирнов"), QStringLiteral("Смирнов")}));
    QCOMPARE(Window::captions(win.source()), attemptCaptions);
    // The attempt under way is listed like any other.
    QVERIFY(Window::column(win.source(), QStringLiteral("oprosid")).contains(QString::number(a.o4)));

    Window::clickRow(win.source(), 0);
    win.press("cmdstatadd");
    // The second click on the same row must change nothing: an attempt is held once, or its
    // answers would be counted twice.
    win.press("cmdstatadd");
    QCOMPARE(win.w->selection().ids(), QVector<qint32>{a.o2});
    QCOMPARE(Window::column(win.dest(), QStringLiteral("family")), QStringList{QStringLiteral("Андреев")});
    QCOMPARE(Window::captions(win.dest()), attemptCaptions);

    Window::clickRow(win.source(), 2);
    // The id is remembered because rows 1 and 2 both show Смирнов, so the name could not prove
    // that the same row is still current.
    const qint32 atRow2 = win.source()->value(QStringLiteral("oprosid")).toLong();
    // Adds the two attempts of Смирнов and skips o2, which is already chosen: 1 + 2 = 3. The
    // earlier choice stays at the front.
    win.press("cmdstataddall");
    QCOMPARE(win.w->selection().count(), 3);
    QCOMPARE(win.w->selection().ids().front(), a.o2);
    win.press("cmdstataddall");
    QCOMPARE(win.w->selection().count(), 3);
    // Adding a whole group must not move the current row of the source grid.
    QCOMPARE(win.source()->row(), 2);
    QCOMPARE(win.source()->value(QStringLiteral("oprosid")).toLong(), atRow2);

    win.clickGroup(QStringLiteral("А-группа"));
    Window::clickRow(win.source(), 0);
    win.press("cmdstatadd");
    QCOMPARE(Window::column(win.dest(), QStringLiteral("family")),
             (QStringList{QStringLiteral("Андреев"), QStringLiteral("Кузнецов"), QStringLiteral("Смирнов"),
                          QStringLiteral("Смирнов")}));
    // The selection grid is sorted by family, while the ids keep the order of adding: Кузнецов
    // stands second in the grid but last in the ids.
    QCOMPARE(win.w->selection().ids().back(), a.o3);

    const QVector<qint32> before = win.w->selection().ids();
    // Row 1 of the grid is Кузнецов, who is last in the ids. Removal that used the grid row as an
    // index into the ids would take out a different attempt.
    Window::clickRow(win.dest(), 1);
    win.press("cmdstatdel");
    QVector<qint32> expected = before;
    expected.removeAll(a.o3);
    QCOMPARE(win.w->selection().ids(), expected);
    QCOMPARE(win.dest()->rows(), 3);
    // No row is clicked between the presses, so the loop ends only if a removal leaves another row
    // current.
    while (!win.dest()->isEmpty())
        win.press("cmdstatdel");
    QCOMPARE(win.w->selection().count(), 0);
    win.press("cmdstatdel"); // nothing to remove
    QCOMPARE(win.w->selection().count(), 0);
}

// Chooses o1, o2 and o3 from two groups and compares the whole grid with the table worked out by
// hand.
void tst_frmstat::computationOfTheWorkedOutBank()
{
    Arranged a;
    const Window win = a.open(a.test);
    win.clickGroup(QStringLiteral("Б-группа"));
    for (int r = 0; r < win.source()->rows(); ++r) {
        // The two rows of Смирнов look alike by name, so each row is made current and judged by
        // its id to leave o4 out.
        Window::clickRow(win.source(), r);
        if (win.source()->value(QStringLiteral("oprosid")).toLong() != a.o4)
            win.press("cmdstatadd");
    }
    win.clickGroup(QStringLiteral("А-группа"));
    win.press("cmdstataddall");
    QCOMPARE(win.w->selection().count(), 3);

    win.press("cmdstatbegin");
    QVERIFY(win.frame("frastatres")->isVisible());
    // The results frame starts at the same corner as the selection frame and is taller, 6135 twips
    // against 5775, so nothing of the selection shows from behind it.
    QVERIFY(win.frame("frastatres")->geometry().contains(win.frame("frastatselect")->geometry()));
    QCOMPARE(win.statRows(), workedOut);
    // Four question numbers and one header row make the five grid rows checked next.
    QCOMPARE(win.w->statcount(), 4);
    QCOMPARE(win.w->statGridRows(), 5);
    QCOMPARE(win.w->statCell(3, 4), QStringLiteral("60 %"));
    // The first row is chosen by the computation itself, without a click.
    QCOMPARE(win.w->statrow(), 1);
    // Row 1 counts the answers to the deleted question: it names no question of the test.
    QCOMPARE(win.label("lblstatvopros")->text(), QString());
    // With no question to show, only the fixed beginning of the answer text is left.
    QCOMPARE(win.label("lblstatotvet")->text(), QStringLiteral("Правильный ответ: "));
    QVERIFY(!win.label("lblstatalotvet")->isVisible());
    QVERIFY(!win.label("lblstatsootvet")->isVisible());
}

void tst_frmstat::questionViewFollowsTheClickedRow()
{
    Arranged a;
    const Window win = a.open(a.test);
    win.clickGroup(QStringLiteral("Б-группа"));
    // Takes o1, o2 and o4, so all four numbers get a row without the other group.
    win.press("cmdstataddall");
    win.press("cmdstatbegin");
    QCOMPARE(win.w->statcount(), 4);

    // lists says whether the list of answers is shown, right whether the second list beside it is;
    // only the matching question has both.
    struct Expect {
        int row;
        const char *vopros, *alotvet, *otvet;
        bool lists, right;
    };
    // Row 3 stands for number 2, which qa and qc share, and the view shows qa. Row 2 prints "1, 3"
    // from the key true, false, true.
    for (const Expect& e :
         {Expect{2, "Выбор 1", "\n\r1. А\n\r2. Б\n\r3. В", "Правильный ответ: 1, 3, ", true, false},
          Expect{3, "Соответствие 2", "\n\r1. x\n\r2. y", "Правильный ответ: 1б, 2а, ", true, true},
          Expect{4, "Порядок 4", "\n\r1. a\n\r2. b\n\r3. c", "Правильный ответ: 3, 1, 2, ", true, false}}) {
        win.clickStatRow(e.row);
        QCOMPARE(win.w->statrow(), e.row);
        QCOMPARE(win.label("lblstatvopros")->text(), QString::fromUtf8(e.vopros));
        QCOMPARE(win.label("lblstatalotvet")->text(), QString::fromUtf8(e.alotvet));
        QCOMPARE(win.label("lblstatotvet")->text(), QString::fromUtf8(e.otvet));
        QCOMPARE(win.label("lblstatalotvet")->isVisible(), e.lists);
        QCOMPARE(win.label("lblstatsootvet")->isVisible(), e.right);
        // The lists start 100 twips below the question, however long it is.
        QCOMPARE(win.label("lblstatalotvet")->y(),
                 win.label("lblstatvopros")->geometry().bottom() + 1 + ui::twipsToPixels(100));
        if (e.right)
            QCOMPARE(win.label("lblstatsootvet")->text(), QStringLiteral("\n\rа) p\n\rб) q"));
    }
    // Row 4 is still chosen here. It has a single list, which takes the full width of the
    // question.
    QCOMPARE(win.label("lblstatalotvet")->width(), win.label("lblstatvopros")->width());
    win.clickStatRow(3);
    // A matching question needs room for two lists, so the first one shrinks to half the
    // question's width less 600 twips.
    QCOMPARE(win.label("lblstatalotvet")->width(), win.label("lblstatvopros")->width() / 2 - ui::twipsToPixels(600));

    win.clickStatRow(4);
    // The header row is no row of the statistics: the question of row 4 stays.
    ui::FlexGrid* g = win.grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 2)).center());
    QCOMPARE(g->row(), 4);
    QCOMPARE(win.w->statrow(), 4);
    QCOMPARE(win.label("lblstatvopros")->text(), QStringLiteral("Порядок 4"));
}

void tst_frmstat::nothingChosenShowsTheMessage()
{
    Arranged a;
    const Window win = a.open(a.test);
    ui::ScopedPrompt prompt;
    // The prompt has to be in place before the click, as it answers the message that the click
    // brings up.
    prompt->answerMessage(ui::Answer::Ok, results::noAnswersMessage);
    win.press("cmdstatbegin");
    QCOMPARE(prompt->messages().size(), 1);
    QCOMPARE(prompt->messages().front().buttons, ui::Buttons::Ok);
    QCOMPARE(prompt->messages().front().caption, ui::applicationTitle);
    QVERIFY(!win.frame("frastatres")->isVisible());
    QCOMPARE(win.w->statcount(), 0);
    // The grid keeps its two design rows: the message comes instead of a computation, not after an
    // empty one.
    QCOMPARE(win.w->statGridRows(), 2);
}

void tst_frmstat::otherStatisticsAndASecondComputation()
{
    Arranged a;
    const Window win = a.open(a.test);
    win.press("cmdstataddall"); // group А: o3
    win.press("cmdstatbegin");
    // o3 has three answers: the deleted question wrong, number 1 wrong, number 2 right. Number 4
    // gets no row because this attempt has no answer to it at all, unlike the zero row it gets
    // from o1 and o2.
    QCOMPARE(win.statRows(), (QList<QStringList>{{"п/п", "№", "Всего", "Прав.", "% прав."},
                                                 {"1", "0", "1", "0", "0 %"},
                                                 {"2", "1", "1", "0", "0 %"},
                                                 {"3", "2", "1", "1", "100 %"}}));
    win.press("cmdstatresexit");
    QVERIFY(!win.frame("frastatres")->isVisible());
    QVERIFY(win.frame("frastatselect")->isVisible());
    QCOMPARE(win.w->selection().ids(), QVector<qint32>{a.o3}); // kept
    QCOMPARE(win.w->statcount(), 3);                           // kept for the printout

    // o3 is still chosen, so adding this group completes the set behind the worked out table. The
    // grid must be rebuilt with four rows, not added to the three it had.
    win.clickGroup(QStringLiteral("Б-группа"));
    win.press("cmdstataddall");
    win.press("cmdstatbegin");
    QCOMPARE(win.statRows(), workedOut);

    // A selection whose attempts have no answers: the message, and the last results stay.
    win.press("cmdstatresexit");
    while (!win.dest()->isEmpty())
        win.press("cmdstatdel");
    // The source grid still lists "Б-группа"; only the id tells o4 from the other attempt of
    // Смирнов.
    for (int r = 0; r < win.source()->rows(); ++r) {
        Window::clickRow(win.source(), r);
        if (win.source()->value(QStringLiteral("oprosid")).toLong() == a.o4)
            win.press("cmdstatadd");
    }
    QCOMPARE(win.w->selection().ids(), QVector<qint32>{a.o4});
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok, results::noAnswersMessage);
    win.press("cmdstatbegin");
    QVERIFY(!win.frame("frastatres")->isVisible());
    // The computation finds no answers and must give up before it touches the old results, since
    // they can still be printed.
    QCOMPARE(win.w->statcount(), 4);
    QCOMPARE(win.statRows(), workedOut);
}

// Two empty cases that end differently: no attempts brings the message, a test with no questions
// brings none.
void tst_frmstat::testWithoutAttemptsOrQuestions()
{
    Arranged a;
    const qint32 withQuestions = a.bank.addTest(QStringLiteral("Без опросов"));
    a.bank.addQuestion(withQuestions, 1);
    {
        const Window win = a.open(withQuestions);
        QVERIFY(win.w);
        QVERIFY(win.groupNames().isEmpty());
        QVERIFY(win.source()->isEmpty());
        QVERIFY(win.dest()->isEmpty());
        // With both grids empty there is no current row, and all three buttons must do nothing.
        win.press("cmdstatadd");
        win.press("cmdstataddall");
        win.press("cmdstatdel");
        QCOMPARE(win.w->selection().count(), 0);
        // This prompt lives in the inner block, so it is gone before the second case sets up its
        // own, which expects silence.
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok, results::noAnswersMessage);
        win.press("cmdstatbegin");
        QVERIFY(!win.frame("frastatres")->isVisible());
    }
    // A test without questions ends the computation without a word.
    a.bank.addAttempt(a.bank.addUser(a.bank.addGroup(QStringLiteral("Г")), QStringLiteral("Юдин")), a.bare);
    const Window win = a.open(a.bare);
    win.press("cmdstataddall");
    // The count proves that an attempt was chosen, so the silence below is due to the missing
    // questions and not to an empty selection.
    QCOMPARE(win.w->selection().count(), 1);
    ui::ScopedPrompt prompt; // no message expected
    win.press("cmdstatbegin");
    QVERIFY(!win.frame("frastatres")->isVisible());
    QCOMPARE(win.w->statcount(), 0);
}

namespace
{

// Keeps the texts in the order they were printed and drops their positions.
QStringList printedTexts(const office::Printout& p)
{
    QStringList out;
    for (const office::PrintedText& t : p.texts)
        out << t.text;
    return out;
}

// Rows and columns of the sheet count from 1. Empty cells are kept as empty strings, so a shifted
// value changes the list.
QStringList sheetTexts(const office::Workbook& b)
{
    QStringList out;
    for (int r = 1; r <= b.lastRow(); ++r)
        for (int c = 1; c <= b.lastColumn(); ++c)
            out << b.displayText(r, c);
    return out;
}

// What the printout and the copy of these labels and this grid hold.
std::pair<QStringList, QStringList> outputsOf(const results::StatisticsData& stats)
{
    // The expected texts come from the same printing and sheet functions the program has. The test
    // therefore checks which labels and grid the window hands over, not how the pages look.
    office::RecordingOffice o;
    auto printer = o.printer(QString());
    results::printStatistics(*printer, stats);
    // The document is ended before its recorded texts are read.
    printer->endDoc();
    return {printedTexts(*o.printouts.at(0)), sheetTexts(results::statisticsWorkbook(stats))};
}

} // namespace

void tst_frmstat::printoutAndCopyTakeTheLabelsAndTheGrid()
{
    Arranged a;
    // Stands in for the real printer and spreadsheet until the end of the test, so it must exist
    // before the first menu command.
    office::ScopedRecordingOffice rec;
    auto outputs = [&rec] {
        // The last printout and the last workbook are taken, so both commands must run before a
        // comparison; otherwise one of the two would be from the earlier round.
        return std::pair{printedTexts(*rec->printouts.back()), sheetTexts(rec->workbooks.back().second)};
    };
    const Window win = a.open(a.test);
    win.w->menuItem(QStringLiteral("mnustatexcel"))->trigger();
    win.w->menuItem(QStringLiteral("mnustatprint"))->trigger();
    QCOMPARE(rec->printouts.size(), size_t(1));
    QCOMPARE(rec->workbooks.size(), size_t(1));
    // Before the first computation: the labels, and the grid still its empty design shape.
    QCOMPARE(win.w->statcaption(), QStringLiteral("Тема:"));
    QCOMPARE(win.w->stattema(), QStringLiteral("Механика"));
    QCOMPARE(win.w->statcount(), 0);
    QCOMPARE(win.w->statGridRows(), 2);
    QCOMPARE(win.w->statGridCols(), 2);
    // The third member is an empty grid: the two by two design shape must not reach the paper or
    // the sheet as rows of blanks.
    QCOMPARE(outputs(), outputsOf({QStringLiteral("Тема:"), QStringLiteral("Механика"), {}}));

    win.press("cmdstataddall");
    win.clickGroup(QStringLiteral("Б-группа"));
    win.press("cmdstataddall");
    win.press("cmdstatbegin");
    // Printing is done from the selection view on purpose: leaving the results must not lose them.
    win.press("cmdstatresexit");
    win.w->menuItem(QStringLiteral("mnustatprint"))->trigger();
    win.w->menuItem(QStringLiteral("mnustatexcel"))->trigger();
    QCOMPARE(rec->printouts.size(), size_t(2));
    QCOMPARE(win.w->statcount(), 4);
    QCOMPARE(outputs(), outputsOf({QStringLiteral("Тема:"), QStringLiteral("Механика"),
                                   std::vector<QStringList>(workedOut.begin(), workedOut.end())}));
    QCOMPARE(win.w->statCell(9, 0), QString()); // outside the grid
}

// The exit command switches windows, so success is judged by the type of the current window and
// not by the old pointer.
void tst_frmstat::exitReturnsToTheMainMenu()
{
    Arranged a;
    const Window win = a.open(a.test);
    win.w->menuItem(QStringLiteral("mnustatexit"))->trigger();
    QVERIFY(qobject_cast<core::frmmenu*>(core::currentWindow()));
}

// Follows the user's path from the main menu through a filled bank. It does not use the hand-made
// arrangement, so it registers both windows itself.
void tst_frmstat::demoBankAsANewUser()
{
    Bank bank(true);
    core::registerWindow(core::WindowId::frmstat, [] { return new results::frmstat; });
    core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });
    auto d = bank.main();
    // The id is looked up by the name of the test, so the test does not depend on the numbering in
    // the demo bank.
    const qint32 test =
        d->openRecordset(QStringLiteral("select scenarioid from scenarii where scenario='Основы информатики'"),
                         db::RecordsetType::Snapshot)
            ->value(0)
            .toLong();
    // As "Выбрать" in the main menu leaves it; then "Статистика" of the menu.
    core::globals().curscenarioid = test;
    core::globals().curscenario = QStringLiteral("Основы информатики");
    auto* menu = qobject_cast<core::frmmenu*>(core::switchwindow(core::WindowId::frmmenu));
    QVERIFY(menu);
    QAction* item = menu->menuItem(QStringLiteral("mnuresstat"));
    // Triggering a disabled action does nothing, so a disabled item would otherwise only show up
    // later as a wrong window.
    QVERIFY(item->isEnabled());
    item->trigger();
    Window win{qobject_cast<results::frmstat*>(core::currentWindow())};
    QVERIFY(win.w);
    QCOMPARE(win.groupNames(), (QStringList{QStringLiteral("ИВТ-11"), QStringLiteral("ИВТ-12")}));
    win.press("cmdstataddall");
    win.clickGroup(QStringLiteral("ИВТ-12"));
    win.press("cmdstataddall");
    QCOMPARE(win.dest()->rows(), 4);
    // The pictures are for looking at, but saving them is checked as well, so the test needs a
    // /tmp it can write to.
    QVERIFY(win.w->grab().save(QStringLiteral("/tmp/frmstat_select.png")));

    win.press("cmdstatbegin");
    QCOMPARE(win.w->statcount(), 5);
    // Goes from 1 to 5 to skip the header and looks at the layout of every question, since their
    // texts differ in length.
    for (int r = 1; r <= 5; ++r) {
        win.clickStatRow(r);
        QCOMPARE(win.w->statrow(), r);
        // Nothing of the view runs into another part of it.
        QCOMPARE(win.viewClash(), QString());
        QVERIFY(win.w->grab().save(QStringLiteral("/tmp/frmstat_row%1.png").arg(r)));
    }
}

// The right answer and "Другая статистика" stay where they were designed unless a long question,
// a long list or a right answer that wraps would run them into each other.
void tst_frmstat::viewPartsStayApart_data()
{
    // Names and types must agree with the QFETCH lines of the test. answerStays and exitStays say
    // whether the answer label and the button are expected at their design places.
    QTest::addColumn<int>("tipotvet");
    QTest::addColumn<QString>("vopros");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("answerStays");
    QTest::addColumn<bool>("exitStays");
    QTest::newRow("shortSingle") << 1 << QStringLiteral("Вопрос?") << 3 << true << true;
    QTest::newRow("matchingSixPairs") << 4 << QStringLiteral("Сопоставьте") << 6 << true << false;
    QTest::newRow("longQuestionManyAnswers")
        << 2 << QStringLiteral("Очень длинный вопрос. ").repeated(40) << 12 << false << false;
    QTest::newRow("textManyAccepted") << 3 << QStringLiteral("Ответ?") << 9 << true << false;
}

// Builds one question of the given kind and size, shows it and checks two things: no part overlaps
// another, and parts move only in the rows that expect it.
void tst_frmstat::viewPartsStayApart()
{
    QFETCH(int, tipotvet);
    QFETCH(QString, vopros);
    QFETCH(int, items);
    QFETCH(bool, answerStays);
    QFETCH(bool, exitStays);
    Bank bank;
    const qint32 test = bank.addTest(QStringLiteral("Т"));
    QStringList texts, rightTexts;
    std::vector<int> pairs;
    std::vector<bool> right;
    for (int i = 1; i <= items; ++i) {
        texts << QStringLiteral("ответ номер %1 подлиннее").arg(i);
        rightTexts << QStringLiteral("пара %1").arg(i);
        // Pairs run backwards: with 6 items they are 6, 5, 4, 3, 2, 1.
        pairs.push_back(items + 1 - i);
        // Type 1 has one right answer, the second; for the other types every item counts as right,
        // which makes the answer text long.
        right.push_back(tipotvet != 1 || i == 2);
    }
    qint32 q = 0;
    if (tipotvet == 4)
        q = bank.addMatchingQuestion(test, 1, texts, rightTexts, pairs);
    else if (tipotvet == 3)
        q = bank.addTextQuestion(test, 1, texts, KeyVariant::editor);
    else
        q = bank.addChoiceQuestion(test, 1, tipotvet, texts, right, KeyVariant::editor);
    // The text is put into the statement as it is, so a data row must hold no apostrophe and no
    // place marker such as %1.
    bank.execute(bank.files().main,
                 QStringLiteral("update voprosi set vopros='%1' where voprosid=%2").arg(vopros).arg(q));
    const qint32 user = bank.addUser(bank.addGroup(QStringLiteral("Г")), QStringLiteral("Юдин"));
    // A single answer gives a single row, which the computation chooses itself, so the question is
    // on view without a click.
    bank.addAnswer(bank.addAttempt(user, test), q, db::Value(qint32(1)));
    core::registerWindow(core::WindowId::frmstat, [] { return new results::frmstat; });
    core::globals().curscenarioid = test;
    const Window win{qobject_cast<results::frmstat*>(core::switchwindow(core::WindowId::frmstat))};
    win.press("cmdstataddall");
    win.press("cmdstatbegin");
    QVERIFY(win.w->grab().save(
        QStringLiteral("/tmp/frmstat_view_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));

    QCOMPARE(win.viewClash(), QString());
    auto* exit = win.get<QPushButton>("cmdstatresexit");
    // The comparison yields a bool that must equal the expected one. A label that moves without
    // need therefore fails just like one that stays when it should give way.
    QCOMPARE(win.label("lblstatotvet")->y() == ui::twipsToPixels(5160), answerStays);
    QCOMPARE(exit->y() == ui::twipsToPixels(5400), exitStays);
    // The frame keeps its design height exactly when the button keeps its place: both move
    // together, so the button stays inside.
    QCOMPARE(win.frame("frastatres")->height() == ui::twipsToPixels(6135), exitStays);
}

// A question about markup is shown with its tags, as it is stored and as the stations show it.
void tst_frmstat::storedTextsShowAsStored()
{
    Bank bank;
    // The name of the test carries tags too, so the theme label is covered along with the question
    // labels.
    const qint32 test = bank.addTest(QStringLiteral("<b>HTML</b> для начинающих"));
    const qint32 q =
        bank.addMatchingQuestion(test, 1, {QStringLiteral("<i>"), QStringLiteral("<b>")},
                                 {QStringLiteral("<u>жирный</u>"), QStringLiteral("<p>курсив</p>")}, {2, 1});
    bank.execute(bank.files().main,
                 QStringLiteral("update voprosi set vopros='Что делает тег <b>?' where voprosid=%1").arg(q));
    const qint32 user = bank.addUser(bank.addGroup(QStringLiteral("Г")), QStringLiteral("Юдин"));
    bank.addAnswer(bank.addAttempt(user, test), q, db::Value(qint32(1)));
    core::registerWindow(core::WindowId::frmstat, [] { return new results::frmstat; });
    core::globals().curscenarioid = test;
    const Window win{qobject_cast<results::frmstat*>(core::switchwindow(core::WindowId::frmstat))};
    win.press("cmdstataddall");
    win.press("cmdstatbegin");
    QCOMPARE(win.label("lblstatvopros")->text(), QStringLiteral("Что делает тег <b>?"));
    QCOMPARE(win.label("lblstatsootvet")->text(), QStringLiteral("\n\rа) <u>жирный</u>\n\rб) <p>курсив</p>"));
    // text() returns the stored string even when a label draws it as rich text, so the comparisons
    // above cannot tell the difference. Only the plain text format ensures that the tags are drawn
    // as characters.
    for (const char* name : {"lblstattema", "lblstatvopros", "lblstatalotvet", "lblstatsootvet", "lblstatotvet"}) {
        QVERIFY2(win.label(name)->textFormat() == Qt::PlainText, name);
    }
}

void tst_frmstat::databaseThatDoesNotOpen_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("mainDatabase") << false;
    QTest::newRow("answersDatabase") << true;
}

// The failure is reported when the window opens; "Статистика" then has nothing to count with.
void tst_frmstat::databaseThatDoesNotOpen()
{
    QFETCH(bool, answers);
    Arranged a;
    // A reference, so the next line changes the global path itself. The bank is filled before
    // that, while the path still leads to its file.
    QString& path = answers ? core::globals().dsn1 : core::globals().dsn;
    // The file name is kept and only the folder is wrong, so opening fails for a missing path.
    path = a.bank.dir() + QStringLiteral("/absent/") + QFileInfo(path).fileName();
    ui::ScopedPrompt prompt;
    prompt->answerMessage(ui::Answer::Ok);
    // The path must be broken before this line, because the databases are opened together with the
    // window.
    const Window win = a.open(a.test);
    QVERIFY(win.w);
    QCOMPARE(prompt->messages().size(), 1);
    win.press("cmdstataddall");
    win.press("cmdstatbegin");
    // Still the one message from opening: the two clicks add no second report and no message about
    // missing answers.
    QCOMPARE(prompt->messages().size(), 1);
    QVERIFY(!win.frame("frastatres")->isVisible());
    QCOMPARE(win.w->statcount(), 0);
}

// A question number or a count wider than its column's design width widens the column; the grid
// grows to show every column and the view beside it gives way.
void tst_frmstat::longNumbersShowWhole()
{
    Arranged a;
    // Seven digits are wider than the column was designed for. The question belongs to "Механика"
    // and is answered in o3, so it gets a row of its own.
    const qint32 q = a.bank.addQuestion(a.test, 1234567);
    a.bank.addAnswer(a.o3, q, db::Value(qint32(1)));
    const Window win = a.open(a.test);
    win.press("cmdstataddall"); // group А: o3
    win.press("cmdstatbegin");
    ui::FlexGrid* g = win.grid();
    // Rows are ordered by question number, so the largest number is in the last row.
    QCOMPARE(g->textMatrix(g->rows() - 1, 1), QStringLiteral("1234567"));
    int columns = 0;
    for (int c = 0; c < g->cols(); ++c) {
        columns += g->columnWidth(c);
        for (int r = 0; r < g->rows(); ++r)
            QVERIFY2(ui::cellWidthFor(*g, g->textMatrix(r, c)) <= g->colWidth(c), qPrintable(g->textMatrix(r, c)));
    }
    // If the viewport were narrower than the sum of the columns, the last ones could be seen only
    // by scrolling.
    QVERIFY(g->viewport()->width() >= columns);
    // The grid grows to the right, so the question label has to start beyond its new edge.
    QVERIFY(g->geometry().right() < win.label("lblstatvopros")->x());
}

// Each command that reads a list or counts answers, which takes seconds on a bank of a million
// attempts, shows the busy pointer while it runs and lets the window go on receiving its events
// (a timer set before the click fires inside the command, and sees the busy pointer); the pointer
// is back to normal when the command ends.
void tst_frmstat::longCommandsShowTheBusyPointer_data()
{
    // The command is the object name of the control to click, and the test uses it directly to
    // find the button.
    QTest::addColumn<QString>("command");
    QTest::newRow("group") << QStringLiteral("dblstatgroup");
    QTest::newRow("addOne") << QStringLiteral("cmdstatadd");
    QTest::newRow("addAll") << QStringLiteral("cmdstataddall");
    QTest::newRow("remove") << QStringLiteral("cmdstatdel");
    QTest::newRow("statistics") << QStringLiteral("cmdstatbegin");
}

void tst_frmstat::longCommandsShowTheBusyPointer()
{
    QFETCH(QString, command);
    Arranged a;
    const Window win = a.open(a.test);
    win.clickGroup(QStringLiteral("Б-группа"));
    // Removing and counting need a chosen attempt; with an empty selection they would end at once
    // and show nothing about a long command.
    if (command == QStringLiteral("cmdstatdel") || command == QStringLiteral("cmdstatbegin"))
        win.press("cmdstataddall");
    // Clears events left over from the preparation, so that the timer below is served by the
    // command and not by earlier work.
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::overrideCursor());

    bool fired = false;
    // Stays empty if no busy pointer was set when the timer fired, which is a different failure
    // from the timer not firing at all.
    std::optional<Qt::CursorShape> during;
    // A zero timer runs only when events are processed. The test does not process any before the
    // click, so firing shows that the command did.
    QTimer::singleShot(0, win.w, [&] {
        fired = true;
        if (const QCursor* c = QApplication::overrideCursor())
            during = c->shape();
    });
    // The other group is chosen, since "Б-группа" is already current.
    if (command == QStringLiteral("dblstatgroup"))
        win.clickGroup(QStringLiteral("А-группа"));
    else
        win.press(command.toLatin1().constData());
    QVERIFY(fired);
    QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    // An override pointer left behind would stay for the whole application, so every set must be
    // paired with a restore.
    QVERIFY(!QApplication::overrideCursor());
}

// On a large bank the groups and a group's attempts take seconds to read: inside those reads the
// engine lets the window paint, which stands on the screen by then, under the busy pointer.
void tst_frmstat::longReadsKeepTheWindowPainted_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("opening") << QString();
    QTest::newRow("group") << QStringLiteral("dblstatgroup");
    QTest::newRow("addAll") << QStringLiteral("cmdstataddall");
}

void tst_frmstat::longReadsKeepTheWindowPainted()
{
    QFETCH(QString, command);
    Arranged a;
    // The name sorts after the others, so this large group is not the one listed on opening and
    // has to be clicked.
    const qint32 many = a.bank.addUser(a.bank.addGroup(QStringLiteral("Г-группа")), QStringLiteral("Яковлев"));
    for (int i = 0; i < 300; ++i)
        a.bank.addAttempt(many, a.test);
    // Optional because the "opening" row must create the window inside the watched stretch, while
    // the other rows need it beforehand.
    std::optional<Window> win;
    if (!command.isEmpty()) {
        win = a.open(a.test);
        if (command == QStringLiteral("cmdstataddall"))
            win->clickGroup(QStringLiteral("Г-группа"));
    }

    bool onScreen = true;
    windowtest::Pauses pauses([&] {
        const QWidget* now = core::currentWindow();
        // Once false, the flag stays false, so one pause without a window on the screen fails the
        // test. The native handle is tested for null as it does not exist until the window is
        // created.
        onScreen = onScreen && now && now->windowHandle() && now->windowHandle()->isVisible();
    });
    pauses.start();
    if (command.isEmpty())
        win = a.open(a.test);
    else if (command == QStringLiteral("dblstatgroup"))
        win->clickGroup(QStringLiteral("Г-группа"));
    else
        win->press("cmdstataddall");
    pauses.stop();

    // Without this, a read that gave no pauses at all would pass, because onScreen starts as true.
    QVERIFY(pauses.served() > 0);
    QVERIFY(onScreen);
    QVERIFY(pauses.busyPointer());
    QVERIFY(!QApplication::overrideCursor());
    // "А-группа", "Б-группа" and the new one; "В-группа" has no attempt on this test.
    QCOMPARE(win->groupNames().size(), 3);
    // After mere opening the grid lists the first group, which has one attempt, so the 300 rows
    // are expected only for the other two cases.
    if (!command.isEmpty())
        QCOMPARE(win->source()->rows(), 300);
}

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(tst_frmstat)
#include "tst_frmstat.moc"
