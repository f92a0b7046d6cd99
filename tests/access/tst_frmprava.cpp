// The access window as a user meets it: one closed row made for a pair when it is first shown,
// access allowed or refused at once, a typed interval checked and saved, typed changes dropped on
// cancel, and the availability label against the clock with its minute-boundary rule.

#include "access/frmprava.h"
#include "core/frmmenufixture.h"
#include "platform/ui/datalist.h"
#include "support/windowinput.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace frmmenutest;
using accesstest::act;
using accesstest::clickEntry;
using accesstest::enabledOf;
using accesstest::hiddenOf;
using accesstest::sorted;
using accesstest::type;

// Drives the access window through its controls, found by object name, and checks one state from
// several sides: the rows in prava_scen, the four interval boxes, the label's text and colour, and
// which buttons are enabled. init builds a fresh bank, registers the window, puts the test into
// the globals and fixes the clock; open() relies on that, since the window gets its test from the
// globals. Tests that need a stored row, another clock or another test name set it before open().
// The data-driven tests feed intervals, clock moments or sequences of steps through the same
// helpers.
Q_DECLARE_METATYPE(QDateTime)

namespace
{

// Builds the moment in UTC so that the time zone of the machine cannot shift a comparison.
// Left-out parts are zero: at(2026, 5, 4, 12) is exactly noon.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Takes a narrow literal so that loops can pass one name both here and to QVERIFY2, which prints
// it when a check fails.
QLineEdit* box(QWidget* w, const char* name)
{
    return child<QLineEdit>(w, QString::fromLatin1(name));
}

// Looks the list up again at each call, so no helper keeps a pointer to a window that a test has
// left.
ui::DataList* groups(QWidget* w)
{
    return child<ui::DataList>(w, QStringLiteral("dblprava"));
}

// The order is opening day, opening time, closing day, closing time. The expected lists,
// closedBoxes among them, depend on it.
QStringList boxes(QWidget* w)
{
    QStringList out;
    for (const char* b : {"mebpravadate1", "mebpravatime1", "mebpravadate2", "mebpravatime2"})
        out << box(w, b)->text();
    return out;
}

// Returns captions, not object names, so a comparison checks the wording along with the state. The
// result follows the order of the loop: with edit, open and close enabled it equals
// showingButtons, with update and cancel enabled it equals editingButtons.
QStringList enabledButtons(QWidget* w)
{
    QStringList out;
    for (const char* b : {"cmdpravaedit", "cmdpravaupdate", "cmdpravacancel", "cmdpravaopen", "cmdpravaclose"}) {
        auto* button = child<QPushButton>(w, QString::fromLatin1(b));
        if (button->isEnabled())
            out << button->text();
    }
    return out;
}

// Empty when there is no group to show, which withoutGroupsNothingActs relies on.
QString indicator(QWidget* w)
{
    return child<QLabel>(w, QStringLiteral("lblpravaind"))->text();
}

// WindowText is the palette role a QLabel draws its text with, so the colour can be compared
// exactly without reading pixels.
QColor indicatorColour(QWidget* w)
{
    return child<QLabel>(w, QStringLiteral("lblpravaind"))->palette().color(QPalette::WindowText);
}

// Every control the window names, and which of them the user can use in each state.
const QStringList labels{"lblpravascen", "lblpravaind",   "lblpravadate1", "lblpravatime1",
                         "lblpravas",    "lblpravadate2", "lblpravatime2", "lblpravapo"};
// Must stand below labels: objects at namespace scope in one file are initialised from top to
// bottom, and this list is built from that one. Its 23 names split without overlap into alwaysOn
// (13), showingControls (4) and editingControls (6). A control added to the window has to enter
// this list and one of those three, or the state test will not look at it.
const QStringList controls =
    labels + QStringList{"fraprava",      "txtpravascen",  "dblprava",     "mebpravadate1",  "mebpravatime1",
                         "mebpravadate2", "mebpravatime2", "cmdpravaedit", "cmdpravaupdate", "cmdpravacancel",
                         "cmdpravaopen",  "cmdpravaclose", "datdate",      "datprava",       "mnupravaexit"};
// The data sources are on but never shown; the frame and the test's name stay on throughout.
const QStringList alwaysOn = labels + QStringList{"fraprava", "txtpravascen", "datdate", "datprava", "mnupravaexit"};
// The showing and editing sets share no name: the list and the commands that start something are
// on in one state, the boxes with save and cancel in the other. The expected set is one of them
// plus alwaysOn, so 17 names while showing and 19 while editing.
const QStringList showingControls{"dblprava", "cmdpravaedit", "cmdpravaopen", "cmdpravaclose"};
const QStringList editingControls{"mebpravadate1", "mebpravatime1",  "mebpravadate2",
                                  "mebpravatime2", "cmdpravaupdate", "cmdpravacancel"};

// Kept in the order in which enabledButtons walks the buttons, since the lists are compared
// element by element.
const QStringList showingButtons{"Редактировать", "Разрешить немедленно", "Запретить немедленно"};
const QStringList editingButtons{"Сохранить", "Отменить"};
// A closed pair is stored as two equal moments, an interval with no length, so no clock reading
// can fall inside it. Hours are shown without a leading zero, days and months with one.
const QStringList closedBoxes{"12.12.1997", "0:00:00", "12.12.1997", "0:00:00"};
const QColor green(0, 255, 0);
const QColor red(255, 0, 0);

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each row of a data
// table, so rows of one table do not see each other's groups or stored intervals.
class tst_frmprava : public QObject
{
    Q_OBJECT

    std::unique_ptr<Bank> bank;
    // Id of the test made in init. setRow and stored use it as the scenarioid half of the pair, so
    // they reach rows of this test alone.
    qint32 test = 0;

    void exec(const QString& sql) { bank->main()->execute(sql); }
    qint32 addGroup(const QString& name) { return accesstest::addGroup(*bank, name); }
    // Puts a row in place before the window is opened, so the window finds the pair instead of
    // making a closed row for it. The moments go in as quoted text, day first. Both are passed to
    // one arg call, which fills %3 and %4 in a single pass.
    void setRow(qint32 groupid, const QDateTime& d1, const QDateTime& d2)
    {
        exec(QStringLiteral("insert into prava_scen(groupid, scenarioid, date1, date2) values (%1, %2, '%3', '%4')")
                 .arg(groupid)
                 .arg(test)
                 .arg(d1.toString(QStringLiteral("dd.MM.yyyy H:mm:ss")),
                      d2.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"))));
    }
    // The stored moments of a pair, one row each.
    QStringList stored(qint32 groupid) const
    {
        // Gives one "opening/closing" string per row. Comparing with a one-element list therefore
        // checks the values and also that the pair has no second row.
        QStringList out;
        auto d = bank->main();
        // The select has no order by, so with several rows their order is open. Callers compare a
        // single row or just the size.
        auto rs =
            d->openRecordset(QStringLiteral("select date1, date2 from prava_scen where groupid=%1 and scenarioid=%2")
                                 .arg(groupid)
                                 .arg(test),
                             db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toDate().toString(Qt::ISODate) + QLatin1Char('/') +
                       rs->value(1).toDate().toString(Qt::ISODate);
        return out;
    }
    // Needs init first: the window id must have a factory and the globals must name the test.
    // settle() runs before the pointer is returned, so callers look at the window after its first
    // showing.
    QWidget* open()
    {
        QWidget* w = core::switchwindow(core::WindowId::frmprava);
        settle();
        return w;
    }

  private slots:
    // The bank comes first because the test's id is taken from it, and the globals come before any
    // open() because the window reads them when it is shown.
    void init()
    {
        bank = std::make_unique<Bank>();
        core::registerWindow(core::WindowId::frmprava, [] { return new useraccess::frmprava; });
        test = bank->addTest(bank->addDiscipline(QStringLiteral("Физика")), QStringLiteral("Оптика"));
        core::globals().curscenarioid = test;
        core::globals().curscenario = QStringLiteral("Оптика");
        // Half past twelve is fixed so that the label does not depend on the day of the run. The
        // typed opening time of 12:29 in aTypedIntervalIsSaved is chosen against it.
        core::setClock([] { return at(2026, 5, 4, 12, 30); });
    }
    // The fixed clock is process-wide state; replacing the lambda with an empty function keeps one
    // test's moment from reaching the next.
    void cleanup()
    {
        bank.reset();
        core::setClock({});
    }

    // The first group is selected from the program, which raises the list's click on top of the
    // window's own showing: still one row for the pair.
    void aNewPairGetsOneClosedRow()
    {
        // "Б" is added before "а", yet "а" must come first in the list and be selected. Neither
        // the order of adding nor plain code order would give that, since the capital has the
        // lower code; the list follows the alphabet without regard to case.
        const qint32 b = addGroup(QStringLiteral("Б"));
        const qint32 a = addGroup(QStringLiteral("а"));
        QWidget* w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Разрешения на тесты"));
        QCOMPARE(box(w, "txtpravascen")->text(), QStringLiteral("Оптика"));
        QCOMPARE(groups(w)->listCount(), 2);
        QCOMPARE(groups(w)->text(), QStringLiteral("а"));
        // There are two groups but one row: opening the window makes a row for the selected group,
        // not for the whole list.
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen")), 1);
        QCOMPARE(stored(a), QStringList{"1997-12-12T00:00:00Z/1997-12-12T00:00:00Z"});
        QCOMPARE(boxes(w), closedBoxes);
        QCOMPARE(indicator(w), QStringLiteral("сейчас недоступен"));
        QCOMPARE(indicatorColour(w), red);
        QCOMPARE(enabledButtons(w), showingButtons);
        for (const char* b : {"mebpravadate1", "mebpravatime1", "mebpravadate2", "mebpravatime2"})
            QVERIFY2(!box(w, b)->isEnabled(), b);

        // The first visit to "Б" makes its row. Going back to "а" and to "Б" again must find the
        // rows that are there, so the total stays at two after three clicks.
        QVERIFY(clickEntry(w, "dblprava", QStringLiteral("Б")));
        QCOMPARE(stored(b).size(), 1);
        QVERIFY(clickEntry(w, "dblprava", QStringLiteral("а")));
        QVERIFY(clickEntry(w, "dblprava", QStringLiteral("Б")));
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen")), 2);
        // Another test's rows are not this test's.
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen where scenarioid<>%1").arg(test)), 0);
    }

    void anExistingRowIsShownAsStored()
    {
        const qint32 g = addGroup(QStringLiteral("А"));
        // The seconds in the closing moment show that they survive the way from the row to the
        // box. The clock's 12:30 lies between 8:15:00 and 18:00:30, hence the green label.
        setRow(g, at(2026, 5, 4, 8, 15), at(2026, 5, 4, 18, 0, 30));
        QWidget* w = open();
        QCOMPARE(boxes(w), (QStringList{"04.05.2026", "8:15:00", "04.05.2026", "18:00:30"}));
        QCOMPARE(indicator(w), QStringLiteral("сейчас доступен"));
        QCOMPARE(indicatorColour(w), green);
        // Still one row: the stored interval was used and no closed row was put beside it.
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen")), 1);
    }

    void allowAndRefuseAtOnce()
    {
        // This group is the one selected on opening. The test works on the second one, so a window
        // that fell back to the first entry after a command would fail the check of the list's
        // text.
        addGroup(QStringLiteral("А"));
        const qint32 g = addGroup(QStringLiteral("Б"));
        QWidget* w = open();
        QVERIFY(clickEntry(w, "dblprava", QStringLiteral("Б")));
        QVERIFY(press(w, QStringLiteral("cmdpravaopen")));
        // Allowing at once writes an interval wide enough to hold the fixed clock by decades on
        // both sides, and the boxes show it right away without a new click.
        QCOMPARE(stored(g), QStringList{"1997-02-23T00:00:00Z/2099-12-12T00:00:00Z"});
        QCOMPARE(boxes(w), (QStringList{"23.02.1997", "0:00:00", "12.12.2099", "0:00:00"}));
        QCOMPARE(indicator(w), QStringLiteral("сейчас доступен"));
        QCOMPARE(indicatorColour(w), green);
        QCOMPARE(enabledButtons(w), showingButtons);
        QCOMPARE(groups(w)->text(), QStringLiteral("Б"));

        QVERIFY(press(w, QStringLiteral("cmdpravaclose")));
        // Refusing writes the same two equal moments that a new pair gets, so a refused group
        // cannot be told from one that was never allowed.
        QCOMPARE(stored(g), QStringList{"1997-12-12T00:00:00Z/1997-12-12T00:00:00Z"});
        QCOMPARE(boxes(w), closedBoxes);
        QCOMPARE(indicator(w), QStringLiteral("сейчас недоступен"));
        QCOMPARE(indicatorColour(w), red);
        // One row for each of the two groups: both commands changed the existing row and added
        // none.
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen")), 2);
    }

    // The stored interval runs from 10:00 to 12:00. With the clock cut to whole minutes, the rows
    // agree with opening < now < closing, strict at both ends: 10:00:59 counts as 10:00 and is
    // still closed, 10:01 is open, 11:59:59 counts as 11:59 and is open, 12:00 is closed.
    void theLabelFollowsMinuteBoundaries_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("open");
        QTest::newRow("within the opening minute") << at(2026, 5, 4, 10, 0, 59) << false;
        QTest::newRow("the minute after opening") << at(2026, 5, 4, 10, 1) << true;
        QTest::newRow("the last second before closing") << at(2026, 5, 4, 11, 59, 59) << true;
        QTest::newRow("the closing moment") << at(2026, 5, 4, 12) << false;
        // 11:00 lies between the two times of day, so this row fails if the label compares times
        // without their days.
        QTest::newRow("the day before") << at(2026, 5, 3, 11) << false;
    }

    void theLabelFollowsMinuteBoundaries()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, open);
        // Replaces the clock from init, and does so before the window opens, because the label is
        // worked out when the group is shown.
        core::setClock([now] { return now; });
        const qint32 g = addGroup(QStringLiteral("А"));
        setRow(g, at(2026, 5, 4, 10), at(2026, 5, 4, 12));
        // this-> is needed because the fetched bool named open hides the member function.
        QWidget* w = this->open();
        QCOMPARE(indicator(w), open ? QStringLiteral("сейчас доступен") : QStringLiteral("сейчас недоступен"));
        QCOMPARE(indicatorColour(w), open ? green : red);
    }

    // Typed days are read day first whatever the separator, as a Russian workstation reads them.
    void aTypedIntervalIsSaved_data()
    {
        // The typed days and the expected ones are separate columns, because the boxes are
        // rewritten after a save: "4.5.2026" comes back with two-digit day and month, and the year
        // 26 comes back as 2026.
        QTest::addColumn<QString>("day1");
        QTest::addColumn<QString>("day2");
        QTest::addColumn<QString>("storedDays");
        QTest::addColumn<QString>("shownDay1");
        QTest::addColumn<QString>("shownDay2");
        QTest::newRow("points, short parts, two-digit year") << "4.5.2026"
                                                             << "30.06.26"
                                                             << "2026-05-04/2026-06-30"
                                                             << "04.05.2026"
                                                             << "30.06.2026";
        // 01/05 has to become 1 May. Read month first it would be 5 January, which is also a real
        // date, so nothing but the stored value can show the mistake.
        QTest::newRow("slashes") << "01/05/2026"
                                 << "01/09/2026"
                                 << "2026-05-01/2026-09-01"
                                 << "01.05.2026"
                                 << "01.09.2026";
        QTest::newRow("dashes and a two-digit year") << "1-5-2026"
                                                     << "1-9-26"
                                                     << "2026-05-01/2026-09-01"
                                                     << "01.05.2026"
                                                     << "01.09.2026";
    }

    void aTypedIntervalIsSaved()
    {
        QFETCH(QString, day1);
        QFETCH(QString, day2);
        QFETCH(QString, storedDays);
        QFETCH(QString, shownDay1);
        QFETCH(QString, shownDay2);
        const qint32 g = addGroup(QStringLiteral("А"));
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdpravaedit")));
        // While an interval is being edited the list is off, so the group cannot change between
        // typing and saving and the values go to the pair they were typed for.
        QCOMPARE(enabledButtons(w), editingButtons);
        QVERIFY(!groups(w)->isEnabled());
        type(w, "mebpravadate1", day1);
        // Spaces around the time and missing seconds are accepted: this is stored as 12:29:00. It
        // is also one minute before the fixed clock, so the case that opens on the clock's own day
        // already counts as open under the strict minute rule.
        type(w, "mebpravatime1", QStringLiteral(" 12:29 "));
        type(w, "mebpravadate2", day2);
        type(w, "mebpravatime2", QStringLiteral("18:00:15"));
        QVERIFY(press(w, QStringLiteral("cmdpravaupdate")));
        // Splits the expected days so that the times can be joined on: the first part gets
        // T12:29:00Z, the second T18:00:15Z, which gives the form that stored() returns.
        const QStringList days = storedDays.split(u'/');
        QCOMPARE(stored(g), QStringList{days[0] + "T12:29:00Z/" + days[1] + "T18:00:15Z"});
        QCOMPARE(boxes(w), (QStringList{shownDay1, "12:29:00", shownDay2, "18:00:15"}));
        QCOMPARE(indicator(w), QStringLiteral("сейчас доступен"));
        QCOMPARE(enabledButtons(w), showingButtons);
        // A save goes back to showing: the list is on again and the boxes are locked.
        QVERIFY(groups(w)->isEnabled());
        QVERIFY(!box(w, "mebpravadate1")->isEnabled());
    }

    // One day box and one time box are changed, from different ends of the interval. After the
    // cancel the four boxes must again agree with the stored row, which was not touched.
    void cancelDropsWhatWasTyped()
    {
        const qint32 g = addGroup(QStringLiteral("А"));
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdpravaedit")));
        type(w, "mebpravadate1", QStringLiteral("01.01.2026"));
        type(w, "mebpravatime2", QStringLiteral("23:59:59"));
        QVERIFY(press(w, QStringLiteral("cmdpravacancel")));
        QCOMPARE(boxes(w), closedBoxes);
        QCOMPARE(stored(g), QStringList{"1997-12-12T00:00:00Z/1997-12-12T00:00:00Z"});
        QCOMPARE(enabledButtons(w), showingButtons);
    }

    void badlyTypedMomentsAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // %1 takes the text exactly as it was typed, so the message lets the user find the box at
        // fault. The date and the time have different templates, each with an example of the
        // accepted form.
        const QString date =
            QStringLiteral("«%1» не является датой. Введите дату в виде ДД.ММ.ГГГГ, например 01.09.2026.");
        const QString time =
            QStringLiteral("«%1» не является временем суток. Введите время в виде Ч:ММ:СС, например 9:30:00.");
        QTest::newRow("no such opening day") << "mebpravadate1"
                                             << "30.02.2026" << date.arg("30.02.2026");
        QTest::newRow("no such closing day with slashes") << "mebpravadate2"
                                                          << "31/02/2026" << date.arg("31/02/2026");
        // Day first, this asks for month 31 and is refused. It is not read the other way round as
        // 31 December, because such a fallback would make the meaning of a date depend on its
        // numbers.
        QTest::newRow("a closing day typed month first") << "mebpravadate2"
                                                         << "12/31/2027" << date.arg("12/31/2027");
        QTest::newRow("an opening time past midnight") << "mebpravatime1"
                                                       << "24:30" << time.arg("24:30");
        // An empty time is an error here and does not stand for midnight.
        QTest::newRow("an empty closing time") << "mebpravatime2"
                                               << "" << time.arg("");
        QTest::newRow("words for a closing day") << "mebpravadate2"
                                                 << "'; drop table prava_scen" << date.arg("'; drop table prava_scen");
    }

    void badlyTypedMomentsAreRefused()
    {
        // This local name hides the box() helper, which is why the last check goes through child
        // directly.
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const qint32 g = addGroup(QStringLiteral("А"));
        QWidget* w = open();
        QVERIFY(press(w, QStringLiteral("cmdpravaedit")));
        // The four boxes first get valid values and then one is overwritten, so the refusal can
        // come from that box alone.
        type(w, "mebpravadate1", QStringLiteral("01.09.2026"));
        type(w, "mebpravatime1", QStringLiteral("8:00"));
        type(w, "mebpravadate2", QStringLiteral("30.06.2027"));
        type(w, "mebpravatime2", QStringLiteral("18:00"));
        type(w, qPrintable(box), typed);
        // The answer has to be lined up before the button is pressed, since the message appears
        // during the press.
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok, message);
        QVERIFY(press(w, QStringLiteral("cmdpravaupdate")));
        // One bad box stops the whole save: the three valid values are not written either.
        QCOMPARE(stored(g), QStringList{"1997-12-12T00:00:00Z/1997-12-12T00:00:00Z"});
        // The window stays in editing and keeps the typed text, so the user can correct it instead
        // of starting again.
        QCOMPARE(enabledButtons(w), editingButtons);
        QCOMPARE(child<QLineEdit>(w, box)->text(), typed);
    }

    // With no group there is no pair, so no row may be made and the boxes and the label stay
    // empty. press is expected to report false for the disabled buttons, and the loop checks that
    // for the five of them.
    void withoutGroupsNothingActs()
    {
        QWidget* w = open();
        QCOMPARE(groups(w)->listCount(), 0);
        QCOMPARE(enabledButtons(w), QStringList());
        for (const char* b : {"cmdpravaedit", "cmdpravaupdate", "cmdpravacancel", "cmdpravaopen", "cmdpravaclose"})
            QVERIFY2(!press(w, QString::fromLatin1(b)), b);
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QCOMPARE(indicator(w), QString());
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen")), 0);
    }

    // The steps are short texts carried out by act: "dblprava=Б" picks an entry,
    // "mebpravadate1:=..." types into a box, and a bare name presses that button. The enabled
    // column lists just what the state adds to alwaysOn.
    void everyControlFollowsTheState_data()
    {
        QTest::addColumn<bool>("withGroups");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("enabled");
        const QString notADate =
            QStringLiteral("«30.02.2026» не является датой. Введите дату в виде ДД.ММ.ГГГГ, например 01.09.2026.");
        const QStringList none;
        QTest::newRow("showing at opening") << true << none << "" << showingControls;
        QTest::newRow("showing another group") << true << QStringList{"dblprava=Б"} << "" << showingControls;
        QTest::newRow("showing after allowing at once") << true << QStringList{"cmdpravaopen"} << "" << showingControls;
        QTest::newRow("showing after refusing at once")
            << true << QStringList{"cmdpravaclose"} << "" << showingControls;
        QTest::newRow("editing") << true << QStringList{"cmdpravaedit"} << "" << editingControls;
        QTest::newRow("editing after a day that does not exist")
            << true << QStringList{"cmdpravaedit", "mebpravadate1:=30.02.2026", "cmdpravaupdate"} << notADate
            << editingControls;
        QTest::newRow("showing after a cancel")
            << true << QStringList{"cmdpravaedit", "cmdpravacancel"} << "" << showingControls;
        // Saving without typing sends the window's own display of the stored row back through the
        // reading of the boxes, so the two forms must agree.
        QTest::newRow("showing after a save")
            << true << QStringList{"cmdpravaedit", "cmdpravaupdate"} << "" << showingControls;
        // Without a group the list is on but empty, and every command has nothing to act on.
        QTest::newRow("no groups") << false << none << "" << QStringList{"dblprava"};
    }

    void everyControlFollowsTheState()
    {
        QFETCH(bool, withGroups);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);
        QFETCH(QStringList, enabled);
        if (withGroups) {
            addGroup(QStringLiteral("А"));
            addGroup(QStringLiteral("Б"));
        }
        QWidget* w = open();
        // The prompt stands in place even for rows without a message. The count below then catches
        // a message that nobody expected.
        ui::ScopedPrompt prompt;
        if (!message.isEmpty())
            prompt->answerMessage(ui::Answer::Ok, message);
        for (const QString& step : steps)
            QVERIFY2(act(w, step), qPrintable(step));
        QCOMPARE(prompt->messages().size(), message.isEmpty() ? 0 : 1);
        // The expected list is joined from two parts, so it is sorted before the comparison. A
        // control that is enabled by mistake fails it just as a missing one does.
        QCOMPARE(enabledOf(w, controls), sorted(enabled + alwaysOn));
        // The two data sources are enabled but hidden in each state, which is why they appear both
        // here and in alwaysOn.
        QCOMPARE(hiddenOf(w, controls), sorted(QStringList{"datdate", "datprava"}));
    }

    void reachedWithTheTestShownAndLeftBackToTheMenu()
    {
        addGroup(QStringLiteral("А"));
        // Clears what init put into the globals, so the test shown later must have come from the
        // choice made in the menu.
        core::globals().curscenarioid = 0;
        core::globals().curscenario.clear();
        core::frmmenu* menu = openMenu();
        QVERIFY(choose(menu, QStringLiteral("mnuscenselect")));
        QVERIFY(press(menu, QStringLiteral("cmdscenselect")));
        QVERIFY(choose(menu, QStringLiteral("mnuredparam")));
        QWidget* w = core::currentWindow();
        QCOMPARE(w->objectName(), QStringLiteral("frmprava"));
        QCOMPARE(box(w, "txtpravascen")->text(), QStringLiteral("Оптика"));
        // The name in the box could be right while the id is not. The row made on opening carries
        // the id, so this checks that the menu passed on both.
        QCOMPARE(bank->countMain(QStringLiteral("prava_scen where scenarioid=%1").arg(test)), 1);
        auto* exit = w->findChild<QAction*>(QStringLiteral("mnupravaexit"));
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("Выход в основное меню"));
        exit->trigger();
        // The exit action leads to a window change; settle() comes before currentWindow() is
        // asked.
        settle();
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmmenu"));
    }

    // The box is narrower than a long name; it shows the text around its cursor, so the cursor
    // must stand at the start for the name to be read from its beginning.
    void aLongTestNameShowsFromItsStart()
    {
        addGroup(QStringLiteral("А"));
        core::globals().curscenario =
            QStringLiteral("Оптика: интерференция и дифракция света, итоговый тест за первый семестр второго курса, "
                           "вариант для заочного отделения");
        QWidget* w = open();
        // Widths are compared below, and a widget has its laid-out size for certain once its
        // window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QLineEdit* name = box(w, "txtpravascen");
        // Guards the test itself: if the name fitted into the box, the cursor's place would prove
        // nothing about what the user sees.
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) > name->width());
        // QLineEdit::setText leaves the cursor at the end of the text, so the window has to move
        // it back after filling the box.
        QCOMPARE(name->cursorPosition(), 0);
    }

    void nothingIsCutOff()
    {
        addGroup(QStringLiteral("Группа с длинным названием 2026"));
        core::globals().curscenario = QStringLiteral("Оптика: интерференция и дифракция света, итоговый тест");
        QWidget* w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Allowing at once fills the boxes with a real interval and switches the label's wording
        // before the sizes are checked.
        QVERIFY(press(w, QStringLiteral("cmdpravaopen")));
        // Leaves a picture in the temporary folder for a look by eye; the next run writes over it.
        // A failed write fails the test.
        QVERIFY(w->grab().save(QDir::temp().filePath(QStringLiteral("frmprava.png"))));
        accesstest::verifyNothingCutOff(w);
    }
};

QTEST_MAIN(tst_frmprava)
#include "tst_frmprava.moc"
