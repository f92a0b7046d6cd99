/*
 * Drives the search window frmfind through its buttons and compares the shown count, the stored
 * criteria and the SQL text with five known attempts. init stores the attempts before it opens the
 * window, because the window counts them while opening. A case opens the panel of a criterion
 * numbered from 0 to 6, moves values between the lists lstselect_0 and lstselect_1, and leaves
 * with OK or cancel, after which the window counts again. The query then lies in
 * core::globals().oprossql, where the result list can find it. Order matters throughout: adding a
 * selection of several values reverses it, and OK reverses the chosen list once more.
 */
#include "core/globals.h"
#include "core/navigation.h"
#include "prompt_qtest.h"
#include "results/frmfind.h"
#include "results/querybuilder.h"
#include "support/resultsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace results;
using db::Value;
using resultstest::Attempt;
using resultstest::Bank;
using resultstest::timeOfDay;

namespace
{

using windowtest::child;

// Reads the entries from top to bottom, so comparisons with it check the order as well as the
// content.
QStringList texts(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The attempts every case starts from.
struct Data {
    qint32 tPhys1 = 0, tPhys2 = 0, tHist = 0;
};

// Stores five attempts: four in physics and one in history, two by Иванов and three by Д'Артаньян.
// The apostrophes in a group and a family name show whether the SQL text quotes them. The expected
// counts in the cases are worked out from this set, so a change here changes them too.
Data fill(Bank& bank)
{
    Data d;
    bank.statuses();
    const qint32 phys = bank.discipline(QStringLiteral("Физика"));
    const qint32 hist = bank.discipline(QStringLiteral("История"));
    d.tPhys1 = bank.test(phys, QStringLiteral("Контрольная"));
    d.tPhys2 = bank.test(phys, QStringLiteral("Оптика"));
    // Two tests of one name in different disciplines.
    d.tHist = bank.test(hist, QStringLiteral("Контрольная"));
    const qint32 g1 = bank.group(QStringLiteral("ФИ-21"));
    const qint32 g2 = bank.group(QStringLiteral("O'Neil"));
    const qint32 u1 = bank.user(g1, QStringLiteral("Иванов"), Value("Иван"));
    const qint32 u2 = bank.user(g2, QStringLiteral("Д'Артаньян"));
    auto add = [&](qint32 u, qint32 t, QDate day, const Value& time, qint32 status) {
        Attempt a;
        a.polsovatelid = u;
        a.scenarioid = t;
        a.datebegin = Value::date(day);
        a.timebegin = time;
        a.prerivan = Value(status);
        bank.attempt(a);
    };
    add(u1, d.tPhys1, QDate(2024, 3, 5), timeOfDay(9, 0), 1);
    add(u1, d.tPhys2, QDate(2024, 3, 6), timeOfDay(10, 30), 1);
    add(u2, d.tHist, QDate(2024, 3, 6), timeOfDay(9, 0), 2);
    // This attempt must count in searches but add no entry to the list of times.
    add(u2, d.tPhys1, QDate(2024, 2, 28), Value(), 3); // no start time
    Attempt a;
    a.polsovatelid = u2;
    a.scenarioid = d.tPhys2;
    a.datebegin = Value();
    a.prerivan = Value(qint32(1));
    // timebegin is not set here and keeps the default of Attempt. The search for 9:00:00 expects 3
    // attempts: two with that time given above, and this one.
    bank.attempt(a); // no start day either
    return d;
}

} // namespace

class tst_frmfind : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<Bank> bank;
    Data data;
    frmfind* w = nullptr;

    // Also called a second time within a case after leaving the window; w then points to the
    // window opened last.
    void open()
    {
        w = qobject_cast<frmfind*>(core::switchwindow(core::WindowId::frmfind));
        QVERIFY(w);
        windowtest::settle();
    }
    QListWidget* available() const { return child<QListWidget>(w, QStringLiteral("lstselect_0")); }
    QListWidget* chosen() const { return child<QListWidget>(w, QStringLiteral("lstselect_1")); }
    // The count is read from the text of a disabled field, so the cases compare the whole sentence
    // and not a number.
    QString count() const { return child<QLineEdit>(w, QStringLiteral("txtfindcount"))->text(); }
    void click(const QString& name) const { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    void openPanel(int k) const { click(QStringLiteral("cmdfind_%1").arg(k)); }
    // Selects the first entry of each value.
    void select(QListWidget* l, const QStringList& values) const
    {
        // The old selection goes first, so that the next add or remove moves just the given
        // values. A value that is not in the list is skipped without a failure.
        l->clearSelection();
        for (const QString& v : values) {
            const auto found = l->findItems(v, Qt::MatchExactly);
            if (!found.isEmpty())
                found.first()->setSelected(true);
        }
    }
    // Picks the values in the available list, in this order, with ">" one by one.
    void choose(int k, const QStringList& values) const
    {
        // Adding one by one keeps the given order in the chosen list, and OK then stores it
        // reversed: choosing O'Neil, ФИ-21 makes the criterion ФИ-21, O'Neil.
        openPanel(k);
        for (const QString& v : values) {
            select(available(), {v});
            click(QStringLiteral("cmdselectadd"));
        }
        click(QStringLiteral("cmdselectok"));
    }

  private slots:
    void init()
    {
        bank = std::make_unique<Bank>();
        // Has to come before open, since the first count is taken when the window opens.
        data = fill(*bank);
        core::registerWindow(core::WindowId::frmfind, [] { return new frmfind; });
        resultstest::standIn(core::WindowId::frmresul, QStringLiteral("frmresul"));
        resultstest::standIn(core::WindowId::frmmenu, QStringLiteral("frmmenu"));
        open();
    }
    void cleanup()
    {
        w = nullptr;
        bank.reset();
    }

    void opensWithTheCountOfAllAttempts()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("ОПРОСЫ"));
        QCOMPARE(count(), QStringLiteral("Найдено 5 опросов."));
        // With no criterion chosen, both queries are the bare base texts without a condition.
        QCOMPARE(core::globals().oprossql, oprosBase());
        QCOMPARE(w->countsql(), countBase());
        QVERIFY(child<QGroupBox>(w, QStringLiteral("frafind"))->isVisible());
        QVERIFY(!child<QGroupBox>(w, QStringLiteral("fraselect"))->isVisible());
        QVERIFY(!child<QLineEdit>(w, QStringLiteral("txtfindcount"))->isEnabled());
        for (int k = 0; k < criterionCount; ++k)
            QCOMPARE(child<QLabel>(w, QStringLiteral("lblfind_%1").arg(k))->text(), criteria()[size_t(k)].label);
    }

    void panelOffersTheValuesOfEachCriterion_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("disciplines") << 0 << QStringList{"История", "Физика"};
        // The name appears once per test, so two tests of one name in different disciplines give
        // two equal entries.
        QTest::newRow("testsNotDistinct") << 1 << QStringList{"Контрольная", "Оптика", "Контрольная"};
        QTest::newRow("groups") << 2 << QStringList{"O'Neil", "ФИ-21"};
        // Families come in the order they were stored, not by alphabet, unlike the disciplines and
        // groups above.
        QTest::newRow("families") << 3 << QStringList{"Иванов", "Д'Артаньян"};
        QTest::newRow("datesNewestFirstWithoutEmpty") << 4 << QStringList{"06.03.2024", "05.03.2024", "28.02.2024"};
        // Latest time first. Five attempts give two entries: equal times are merged and the
        // attempt without a time is left out.
        QTest::newRow("timesWithoutEmpty") << 5 << QStringList{"10:30:00", "9:00:00"};
        QTest::newRow("statuses") << 6
                                  << QStringList{"Прервано по времени", "Прервано преподавателем",
                                                 "Тестирование завершено", "Тестирование не завершено"};
    }
    void panelOffersTheValuesOfEachCriterion()
    {
        QFETCH(int, k);
        QFETCH(QStringList, values);
        openPanel(k);
        QVERIFY(child<QGroupBox>(w, QStringLiteral("fraselect"))->isVisible());
        QVERIFY(!child<QGroupBox>(w, QStringLiteral("frafind"))->isVisible());
        QCOMPARE(child<QLabel>(w, QStringLiteral("lblselect_0"))->text(), criteria()[size_t(k)].availableLabel);
        QCOMPARE(child<QLabel>(w, QStringLiteral("lblselect_1"))->text(), criteria()[size_t(k)].chosenLabel);
        QCOMPARE(texts(available()), values);
        QCOMPARE(texts(chosen()), QStringList());
        // The buttons follow the lists: values are available, so adding is possible, and nothing
        // is chosen yet, so both remove buttons are off.
        QVERIFY(child<QPushButton>(w, QStringLiteral("cmdselectadd"))->isEnabled());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdselectremove"))->isEnabled());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdselectremoveall"))->isEnabled());
    }

    void chosenValuesNarrowTheCount_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("discipline") << 0 << QStringList{"Физика"} << "Найдено 4 опросов."
                                    << " and (disciplini.disciplina='Физика')";
        // An apostrophe within a value is doubled in the SQL text; otherwise it would end the
        // string literal early.
        QTest::newRow("groupWithApostrophe") << 2 << QStringList{"O'Neil"} << "Найдено 3 опросов."
                                             << " and (groupi.groupname='O''Neil')";
        QTest::newRow("familyWithApostrophe") << 3 << QStringList{"Д'Артаньян"} << "Найдено 3 опросов."
                                              << " and (polsovateli.family='Д''Артаньян')";
        // Values of one criterion are joined with "or" inside one pair of brackets. The dates
        // appear in reverse of the order chosen, because OK turns the list round.
        QTest::newRow("twoDates") << 4 << QStringList{"05.03.2024", "28.02.2024"} << "Найдено 2 опросов."
                                  << " and (datevalue(oprosi.datebegin)=datevalue('28.02.2024') or "
                                     "datevalue(oprosi.datebegin)=datevalue('05.03.2024'))";
        QTest::newRow("time") << 5 << QStringList{"9:00:00"} << "Найдено 3 опросов."
                              << " and (timevalue(oprosi.timebegin)=timevalue('9:00:00'))";
        // The word after the number does not change its form, so a single attempt is also reported
        // as "опросов".
        QTest::newRow("status") << 6 << QStringList{"Прервано по времени"} << "Найдено 1 опросов."
                                << " and (prertext.text='Прервано по времени')";
    }
    void chosenValuesNarrowTheCount()
    {
        QFETCH(int, k);
        QFETCH(QStringList, values);
        QFETCH(QString, count);
        QFETCH(QString, fragment);
        choose(k, values);
        // The fetched column count hides the method of the same name, hence this->.
        QCOMPARE(this->count(), count);
        QCOMPARE(core::globals().oprossql, oprosBase() + fragment);
        // Both queries receive the same condition, so the number shown agrees with the list that
        // the other query will fetch.
        QCOMPARE(w->countsql(), countBase() + fragment);
    }

    void addMovesSelectedEntriesInReverseAndOkReversesAgain()
    {
        openPanel(6);
        select(available(), {"Прервано по времени", "Прервано преподавателем", "Тестирование завершено"});
        click(QStringLiteral("cmdselectadd"));
        // Three entries added in one step arrive last one first, the reverse of their order in the
        // available list.
        QCOMPARE(texts(chosen()),
                 (QStringList{"Тестирование завершено", "Прервано преподавателем", "Прервано по времени"}));
        QCOMPARE(texts(available()), QStringList{"Тестирование не завершено"});
        click(QStringLiteral("cmdselectok"));
        // OK reverses the chosen list, which undoes the first reversal and restores the order of
        // the available list.
        QCOMPARE(w->criterion(6),
                 (QStringList{"Прервано по времени", "Прервано преподавателем", "Тестирование завершено"}));
        // The three chosen statuses cover all five attempts, so the condition removes none of
        // them.
        QCOMPARE(count(), QStringLiteral("Найдено 5 опросов."));
        // Opened again the panel shows the criterion as it stands; OK without a change reverses it.
        openPanel(6);
        QCOMPARE(texts(chosen()), w->criterion(6));
        click(QStringLiteral("cmdselectok"));
        QCOMPARE(w->criterion(6),
                 (QStringList{"Тестирование завершено", "Прервано преподавателем", "Прервано по времени"}));
    }

    void okAfterChoosingInOrderGivesTheReverseOrder()
    {
        choose(2, {"O'Neil", "ФИ-21"});
        QCOMPARE(w->criterion(2), (QStringList{"ФИ-21", "O'Neil"}));
        // The values stand in the SQL text in the criterion's order, not in the order of choosing.
        QCOMPARE(core::globals().oprossql,
                 oprosBase() + " and (groupi.groupname='ФИ-21' or groupi.groupname='O''Neil')");
    }

    void addAllAndRemoveAllKeepOrderAndAppend()
    {
        openPanel(0);
        click(QStringLiteral("cmdselectaddall"));
        // Unlike adding a selection, adding all keeps the order of the available list.
        QCOMPARE(texts(chosen()), (QStringList{"История", "Физика"}));
        QCOMPARE(available()->count(), 0);
        // With the available list empty there is nothing left to add, so both add buttons go off.
        QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdselectadd"))->isEnabled());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdselectaddall"))->isEnabled());
        select(chosen(), {"История"});
        click(QStringLiteral("cmdselectremove"));
        QCOMPARE(texts(available()), QStringList{"История"});
        click(QStringLiteral("cmdselectremoveall"));
        // Returned values go to the end, not back into sorted order.
        QCOMPARE(texts(available()), (QStringList{"История", "Физика"}));
        QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdselectremove"))->isEnabled());
    }

    void addWithNothingSelectedChangesNothing()
    {
        openPanel(2);
        // Cleared explicitly, so that the case does not depend on what the panel selects when it
        // opens.
        available()->clearSelection();
        click(QStringLiteral("cmdselectadd"));
        QCOMPARE(texts(available()), (QStringList{"O'Neil", "ФИ-21"}));
        QCOMPARE(chosen()->count(), 0);
    }

    void cancelKeepsTheCriterionYetCountsAgain()
    {
        choose(0, {"Физика"});
        QCOMPARE(count(), QStringLiteral("Найдено 4 опросов."));
        openPanel(0);
        // Changes both lists in the panel; if cancel stored them, the criterion would become empty
        // or name both disciplines.
        click(QStringLiteral("cmdselectremoveall"));
        click(QStringLiteral("cmdselectaddall"));
        // A testing station records an attempt meanwhile.
        Attempt a;
        // Relies on the first user stored by fill having the id 1.
        a.polsovatelid = 1;
        a.scenarioid = data.tPhys2;
        bank->attempt(a);
        click(QStringLiteral("cmdselectcancel"));
        QCOMPARE(w->criterion(0), QStringList{"Физика"});
        // The new attempt is in physics, so the kept criterion now finds 4 + 1 = 5. Without a new
        // count on cancel the field would still say 4.
        QCOMPARE(count(), QStringLiteral("Найдено 5 опросов."));
        QVERIFY(child<QGroupBox>(w, QStringLiteral("frafind"))->isVisible());
    }

    void oneOfTwoTestsOfTheSameNameStaysAvailable()
    {
        choose(1, {"Контрольная"});
        openPanel(1);
        // Each chosen value takes one equal entry out of the available list, not all of them: the
        // first Контрольная is gone and the one after Оптика remains.
        QCOMPARE(texts(available()), (QStringList{"Оптика", "Контрольная"}));
        QCOMPARE(texts(chosen()), QStringList{"Контрольная"});
    }

    void chosenDisciplinesNarrowTheTestsAndGroupsTheFamilies()
    {
        choose(0, {"История"});
        openPanel(1);
        // Only the history test is offered, though the physics test has the same name.
        QCOMPARE(texts(available()), QStringList{"Контрольная"});
        click(QStringLiteral("cmdselectcancel"));
        choose(2, {"ФИ-21"});
        openPanel(3);
        // The families are limited by the chosen group in the same way as the tests by the chosen
        // discipline.
        QCOMPARE(texts(available()), QStringList{"Иванов"});
    }

    void testChosenBeforeItsDisciplineKeepsItsName()
    {
        choose(1, {"Оптика"});
        QCOMPARE(count(), QStringLiteral("Найдено 2 опросов."));
        choose(0, {"История"});
        QCOMPARE(w->criterion(1), QStringList{"Оптика"});
        // A later choice of discipline does not drop the test chosen earlier. Criteria are joined
        // with "and", and no attempt has the test Оптика in the discipline История, so the result
        // is 0.
        QCOMPARE(count(), QStringLiteral("Найдено 0 опросов."));
    }

    void activationAgainCountsAgain()
    {
        choose(6, {"Тестирование завершено"});
        Attempt a;
        a.polsovatelid = 1;
        a.scenarioid = data.tPhys1;
        bank->attempt(a);
        // Stands for a return to the window that is already open: the criteria stay and only the
        // count is taken anew, here 3 + 1 = 4.
        w->activate();
        QCOMPARE(count(), QStringLiteral("Найдено 4 опросов."));
        QCOMPARE(w->criterion(6), QStringList{"Тестирование завершено"});
    }

    void showHandsTheQueryToTheResultList()
    {
        choose(0, {"Физика"});
        // Taken before the window changes, so that the comparison afterwards shows whether the
        // change altered the query.
        const QString sql = core::globals().oprossql;
        click(QStringLiteral("cmdfindshow"));
        windowtest::settle();
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmresul"));
        QCOMPARE(core::globals().oprossql, sql);
    }

    void exitReturnsToTheMainMenuAndKeepsTheQuery()
    {
        choose(2, {"ФИ-21"});
        const QString sql = core::globals().oprossql;
        w->findChild<QAction*>(QStringLiteral("mnufindexit"))->trigger();
        windowtest::settle();
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmmenu"));
        // Leaving keeps the query as it was; it is the next opening that sets it back to the base
        // text.
        QCOMPARE(core::globals().oprossql, sql);
        // A new opening starts with empty criteria.
        open();
        QCOMPARE(w->criterion(2), QStringList());
        QCOMPARE(core::globals().oprossql, oprosBase());
    }

    void picture()
    {
        w->resize(800, 600);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/results_frmfind.png")));
        choose(2, {"ФИ-21"});
        // Opened after a group has been chosen, so the second picture shows the panel with one
        // status moved across.
        openPanel(6);
        select(available(), {"Прервано по времени"});
        click(QStringLiteral("cmdselectadd"));
        QVERIFY(w->grab().save(QStringLiteral("/tmp/results_frmfind_panel.png")));
    }
};

QTEST_MAIN(tst_frmfind)
#include "tst_frmfind.moc"
