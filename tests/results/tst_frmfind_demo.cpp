// A new user's first review on the demonstration bank, through the real windows: "Опросы" from the
// main menu, a group and a day, "Показать", another order and view, an appeal and back, and one
// attempt deleted. Each window is also saved as a picture (/tmp/results_demo_*.png) to be looked at.

#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/navigation.h"
#include "platform/ui/flexgrid.h"
#include "prompt_qtest.h"
#include "results/frmapp.h"
#include "results/frmfind.h"
#include "results/frmresul.h"
#include "support/resultsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace results;

namespace
{

using windowtest::child;

// Finds the button by its object name inside `w` and sends it a real left click, so the window's
// own signal handling runs instead of a slot called directly.
void click(const QWidget* w, const char* name)
{
    QTest::mouseClick(child<QPushButton>(w, QString::fromLatin1(name)), Qt::LeftButton);
}

// Pending events are settled before the current window is read, because a click or menu item may
// have just asked for a change of window. Call it after each such step and use the pointer it
// returns.
QWidget* current()
{
    windowtest::settle();
    return core::currentWindow();
}

// QVERIFY here returns from this helper only: a picture that can't be written marks the test
// failed, but the caller goes on with its next step.
void save(QWidget* w, const char* name)
{
    QVERIFY(w->grab().save(QStringLiteral("/tmp/results_demo_%1.png").arg(QString::fromLatin1(name))));
}

} // namespace

// One slot walks through the whole visit, and each step starts from the window and the selection
// the previous one left, so the steps can't be reordered or run apart.
class tst_frmfind_demo : public QObject
{
    Q_OBJECT

  private slots:
    void reviewAsANewUser()
    {
        resultstest::Bank bank(resultstest::Start::demo);
        core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });
        core::registerWindow(core::WindowId::frmfind, [] { return new frmfind; });
        core::registerWindow(core::WindowId::frmresul, [] { return new frmresul; });
        core::registerWindow(core::WindowId::frmapp, [] { return new frmapp; });
        // Counted before anything is deleted: it is the total the unfiltered search must announce,
        // and the base for the check after the deletion.
        const int all = bank.count(bank.main(), QStringLiteral("oprosi"));

        QWidget* menu = core::switchwindow(core::WindowId::frmmenu);
        windowtest::settle();
        menu->findChild<QAction*>(QStringLiteral("mnuresopros"))->trigger();
        QWidget* find = current();
        QCOMPARE(find->objectName(), QStringLiteral("frmfind"));
        QCOMPARE(child<QLineEdit>(find, QStringLiteral("txtfindcount"))->text(),
                 QStringLiteral("Найдено %1 опросов.").arg(all));
        save(find, "frmfind");

        // A group, then one of the days offered.
        click(find, "cmdfind_2");
        auto* available = child<QListWidget>(find, QStringLiteral("lstselect_0"));
        const auto group = available->findItems(QStringLiteral("ПМ-22"), Qt::MatchExactly);
        QCOMPARE(group.size(), 1);
        group.first()->setSelected(true);
        click(find, "cmdselectadd");
        save(find, "frmfind_panel");
        click(find, "cmdselectok");
        click(find, "cmdfind_4");
        // The list widget that offered the groups now offers the days, so the pointer taken
        // earlier still serves.
        QVERIFY(available->count() >= 6);
        const auto day = available->findItems(QStringLiteral("08.10.2024"), Qt::MatchExactly);
        QCOMPARE(day.size(), 1);
        day.first()->setSelected(true);
        click(find, "cmdselectadd");
        click(find, "cmdselectok");
        // The expected number comes from a separate query, not from the windows under test. The
        // date literal puts the month first: #10/8/2024# is the day listed as 08.10.2024.
        const int found = bank.count(bank.main(), QStringLiteral("oprosi, polsovateli, groupi where "
                                                                 "oprosi.polsovatelid=polsovateli.polsovatelid and "
                                                                 "polsovateli.groupid=groupi.groupid and "
                                                                 "groupi.groupname='ПМ-22' and "
                                                                 "oprosi.datebegin=#10/8/2024#"));
        // The steps below need at least two attempts: the order check compares neighbouring rows,
        // and row 2 is the one deleted.
        QVERIFY(found > 1);
        QCOMPARE(child<QLineEdit>(find, QStringLiteral("txtfindcount"))->text(),
                 QStringLiteral("Найдено %1 опросов.").arg(found));
        save(find, "frmfind_chosen");

        click(find, "cmdfindshow");
        auto* list = qobject_cast<frmresul*>(current());
        QVERIFY(list);
        QCOMPARE(list->resulcount(), found);
        // Row 0 holds the headers, so attempts take rows 1 to `found`: with 5 found, rows 1 to 5.
        for (int r = 1; r <= found; ++r) {
            QCOMPARE(list->cell(r, 1), QStringLiteral("ПМ-22"));
            QCOMPARE(list->cell(r, 5), QStringLiteral("08.10.2024"));
        }
        list->resize(1000, 560);
        save(list, "frmresul");

        // Sorted by family name alone, then the short view.
        list->menuItem(QStringLiteral("mnuordergroup"))->trigger();
        list->menuItem(QStringLiteral("mnuorderdate"))->trigger();
        // Equal neighbours are allowed, since one person may have several attempts on the chosen
        // day.
        for (int r = 2; r <= found; ++r)
            QVERIFY(list->cell(r - 1, 2).localeAwareCompare(list->cell(r, 2)) <= 0);
        list->menuItem(QStringLiteral("mnuviewsmall"))->trigger();
        save(list, "frmresul_small");

        // An appeal of the first attempt, then back to the list.
        auto* grid = child<ui::FlexGrid>(list, QStringLiteral("flxresul"));
        // Column 4 holds the attempt's id. It is read before the click, while the list is still
        // the current window, to be compared with the id handed over in the globals.
        const qint32 first = list->cell(1, 4).toInt();
        grid->setRow(1);
        grid->setCol(1);
        click(list, "Cmdappbegin");
        auto* appeal = qobject_cast<frmapp*>(current());
        QVERIFY(appeal);
        QCOMPARE(core::globals().curoprosid, first);
        QVERIFY(appeal->header().startsWith(QStringLiteral("Тест: Основы информатики")));
        appeal->resize(900, 520);
        save(appeal, "frmapp");
        // Row 2 exists only when there is a second entry, so an attempt with a single one skips
        // this part and its picture.
        if (appeal->appcount() > 1) {
            auto* answers = child<ui::FlexGrid>(appeal, QStringLiteral("flxapp"));
            answers->setCol(1);
            answers->setRow(2);
            // The signal is emitted directly, without a mouse press that would pick a cell, so row
            // and column must be set first.
            emit answers->click();
            QVERIFY(child<QLabel>(appeal, QStringLiteral("lblappotvet"))
                        ->text()
                        .startsWith(QStringLiteral("Правильный ответ: ")));
            save(appeal, "frmapp_second");
        }
        click(appeal, "cmdappnext");
        // The way back gives a new window, so `list` and, further down, `grid` are fetched again;
        // the earlier pointers must not be used from here on.
        list = qobject_cast<frmresul*>(current());
        QVERIFY(list);
        // A new list: the full view and all three orders again, from the same search.
        QVERIFY(list->menuItem(QStringLiteral("mnuviewbig"))->isChecked());
        QVERIFY(list->menuItem(QStringLiteral("mnuordergroup"))->isChecked());
        QCOMPARE(list->resulcount(), found);

        // One attempt deleted.
        grid = child<ui::FlexGrid>(list, QStringLiteral("flxresul"));
        // Kept before the deletion, because afterwards row 2 no longer shows this attempt.
        const qint32 gone = list->cell(2, 4).toInt();
        grid->setRow(2);
        grid->setCol(1);
        click(list, "cmdresuldel");
        QCOMPARE(list->resulcount(), found - 1);
        // The attempt must be gone from the main database and its answers from the answers
        // database. The total falling by exactly one shows that no other attempt went with it.
        QCOMPARE(bank.count(bank.main(), QStringLiteral("oprosi where oprosid=%1").arg(gone)), 0);
        QCOMPARE(bank.count(bank.answers(), QStringLiteral("otveti where oprosid=%1").arg(gone)), 0);
        QCOMPARE(bank.count(bank.main(), QStringLiteral("oprosi")), all - 1);

        list->menuItem(QStringLiteral("mnufileexit"))->trigger();
        QCOMPARE(current()->objectName(), QStringLiteral("frmmenu"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QTEST_MAIN(tst_frmfind_demo)
#include "tst_frmfind_demo.moc"
