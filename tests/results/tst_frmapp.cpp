/*
 * Checks the appeal window frmapp against a data bank that is built anew for each case. fill
 * stores one question of each type from 1 to 5, attempt records one sitting, and answers adds
 * seven answer rows, six of them not right. open then puts the attempt's id into the globals and
 * switches to the window, so the id must be set before the switch and the window registered before
 * that. With this data grid row 1 belongs to a deleted question and rows 2 to 6 to questions 1 to
 * 5, an offset the row numbers in the cases rely on. The later cases follow the button and menu
 * items to substitute windows and read printing and copying back from a recording office.
 */
#include "core/globals.h"
#include "core/navigation.h"
#include "platform/office/office.h"
#include "platform/office/worddocument.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/twips.h"
#include "prompt_qtest.h"
#include "results/frmapp.h"
#include "support/resultsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace results;
using db::Value;
using resultstest::Attempt;
using resultstest::Bank;
using resultstest::KeyVariant;
using resultstest::timeOfDay;

// Lets the data table carry a KeyVariant column and QFETCH read it back. The macro has to stand at
// global scope, outside the namespaces.
Q_DECLARE_METATYPE(resultstest::KeyVariant)

namespace
{

// Line feed first, then carriage return: the lists in the labels use this order, while the header
// separates its lines with "\r\n". Every list item is preceded by it, so a list starts with an
// empty line.
const QString br = QStringLiteral("\n\r");

struct Data {
    qint32 test = 0;
    qint32 user = 0;
    // q[n - 1] is the id of question number n, whatever order the questions were stored in.
    std::array<qint32, 5> q{}; // the questions numbered 1..5, of the types 1..5
};

// The test's five questions, one of each type, stored in the given key variant (the matching
// question has one variant).
Data fill(Bank& bank, KeyVariant v)
{
    Data d;
    bank.statuses();
    const qint32 disc = bank.discipline(QStringLiteral("Физика"));
    d.test = bank.test(disc, QStringLiteral("Механика"));
    d.user = bank.user(bank.group(QStringLiteral("ФИ-21")), QStringLiteral("Иванов"), Value("Иван"), Value("Ильич"));
    // Stored in another order than their numbers, so that the sort shows.
    d.q[4] = bank.sequenceQuestion(d.test, 5, {"первый", "второй", "третий"}, {3, 1, 2}, v);
    d.q[0] = bank.choiceQuestion(d.test, 1, 1, {"один", "два", "три"}, {2}, v);
    d.q[2] = bank.textQuestion(d.test, 3, {"да", "yes"}, v);
    d.q[1] = bank.choiceQuestion(d.test, 2, 2, {"a", "b", "c", "d"}, {1, 3}, v);
    // The key gives for each left item the number of its right item, 0 meaning no pair: {2, 1, 0}
    // reads 1б, 2а, and Л3 stays out of the right answer. П4 belongs to no left item.
    d.q[3] = bank.matchingQuestion(d.test, 4, {"Л1", "Л2", "Л3"}, {"П1", "П2", "П3", "П4"}, {2, 1, 0});
    return d;
}

// scentipcon is the one value the cases vary; it decides whether right answers are listed as well.
qint32 attempt(Bank& bank, const Data& d, qint32 scentipcon)
{
    Attempt a;
    a.polsovatelid = d.user;
    a.scenarioid = d.test;
    a.datebegin = Value::date(QDate(2024, 3, 5));
    a.timebegin = timeOfDay(9, 5);
    a.timeend = timeOfDay(9, 40, 12);
    // The totals are stored with the attempt: 1 right of 6 is 16.6666 percent, which the header
    // shows with a decimal comma as 16,6666.
    a.nvopr = Value(qint32(6));
    a.npravil = Value(qint32(1));
    a.procent = Value(16.6666);
    a.ocenka = Value(qint32(2));
    a.scentipcon = Value(scentipcon);
    return bank.attempt(a);
}

// Answers: every question wrong (0 or 2), one more right answer to question 1 in a second row,
// and one to a question deleted since.
void answers(Bank& bank, const Data& d, qint32 oprosid)
{
    // For a sequence the values are item numbers in the order given, and a 0 is passed over: {3,
    // 1, 0, 2} is shown as "3, 1, 2, ".
    bank.answer(oprosid, d.q[4], {3, 1, 0, 2}, Value(), 0);
    // For a choice question the place of a 1 is the option number. Places 3 and 4 are marked here,
    // the question has three options, and the grid shows "3".
    bank.answer(oprosid, d.q[0], {0, 0, 1, 1}, Value(), 2);
    bank.answer(oprosid, d.q[2], {}, Value("нет 'совсем'"), 0);
    // Marks 1 and 3 equal the key, yet the row is listed: the stored status 2 decides, not a new
    // comparison with the key. The -1 in fourth place does not count as a mark.
    bank.answer(oprosid, d.q[1], {1, 0, 1, -1}, Value(), 2);
    // Read like the matching key: item 1 with right item 2, item 2 without a pair, item 3 with
    // right item 1, so the grid shows "1б, 3а, ".
    bank.answer(oprosid, d.q[3], {2, 0, 1}, Value(), 0);
    // No question has this id, so the window has to list an answer whose question cannot be found.
    bank.answer(oprosid, 99999, {1}, Value(), 0);
    bank.answer(oprosid, d.q[0], {0, 1}, Value(), 1);
}

} // namespace

class tst_frmapp : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<Bank> bank;
    frmapp* w = nullptr;

    // Fills w for the case that calls it; the attempt and its answers must already be stored,
    // because the window builds its header and grid while opening.
    void open(qint32 oprosid)
    {
        core::globals().curoprosid = oprosid;
        w = qobject_cast<frmapp*>(core::switchwindow(core::WindowId::frmapp));
        QVERIFY(w);
        windowtest::settle();
    }
    ui::FlexGrid* grid() const { return w->findChild<ui::FlexGrid*>(QStringLiteral("flxapp")); }
    QLabel* label(const char* name) const { return w->findChild<QLabel*>(QString::fromLatin1(name)); }
    QStringList gridRow(int r) const
    {
        QStringList out;
        for (int c = 0; c < 4; ++c)
            out << grid()->textMatrix(r, c);
        return out;
    }
    // The row as the user clicks it.
    void clickRow(int r) const
    {
        // Moves the current cell first and then emits the signal itself, so no pixel position is
        // needed. Row 0 holds the captions, so answers start at r = 1.
        grid()->setCol(1);
        grid()->setRow(r);
        emit grid()->click();
    }

  private slots:
    void init()
    {
        bank = std::make_unique<Bank>();
        core::registerWindow(core::WindowId::frmapp, [] { return new frmapp; });
        resultstest::standIn(core::WindowId::frmresul, QStringLiteral("frmresul"));
        resultstest::standIn(core::WindowId::frmfind, QStringLiteral("frmfind"));
        resultstest::standIn(core::WindowId::frmmenu, QStringLiteral("frmmenu"));
    }
    void cleanup()
    {
        w = nullptr;
        bank.reset();
    }

    void headerAndGridOfTheAnswersNotRight()
    {
        const Data d = fill(*bank, KeyVariant::editor);
        const qint32 id = attempt(*bank, d, 0);
        answers(*bank, d, id);
        open(id);
        QCOMPARE(w->windowTitle(), QStringLiteral("АПЕЛЛЯЦИЯ"));
        QCOMPARE(w->header(), QStringLiteral("Тест: Механика\r\n"
                                             "Испытуемый: Иванов Иван Ильич  группа: ФИ-21\r\n"
                                             "Дата: 05.03.2024 Время начала: 9:05:00 Время окончания: 9:40:12\r\n"
                                             "Всего вопросов: 6 Правильных ответов: 1 (16,6666 %)\r\n"
                                             "Статус: Тестирование завершено   Оценка: 2"));
        // Seven answers are stored, the right one is left out, and the caption row makes it seven
        // again.
        QCOMPARE(grid()->rows(), 7);
        QCOMPARE(gridRow(0), (QStringList{"п/п", "№", "Ответ:", "Статус"}));
        // The deleted question's answer has number 0 and comes first.
        QCOMPARE(gridRow(1), (QStringList{"1", "0", "", "0"}));
        // Columns are the place in the list, the question number, the answer as text and the
        // stored status.
        QCOMPARE(gridRow(2), (QStringList{"2", "1", "3", "2"}));
        QCOMPARE(gridRow(3), (QStringList{"3", "2", "1, 3, ", "2"}));
        QCOMPARE(gridRow(4), (QStringList{"4", "3", "нет 'совсем'", "0"}));
        QCOMPARE(gridRow(5), (QStringList{"5", "4", "1б, 3а, ", "0"}));
        QCOMPARE(gridRow(6), (QStringList{"6", "5", "3, 1, 2, ", "0"}));
        QCOMPARE(grid()->colWidth(0), 500);
        QCOMPARE(grid()->colWidth(2), 1000);
        // The first row is current and its question (deleted) shown empty.
        QCOMPARE(grid()->row(), 1);
        QCOMPARE(grid()->col(), 1);
        QCOMPARE(w->approw(), 1);
        QCOMPARE(label("lblappvopros")->text(), QString());
        // Without a question the caption stays and nothing follows it. This differs from an empty
        // list, where the label has no text at all.
        QCOMPARE(label("lblappotvet")->text(), QStringLiteral("Правильный ответ: "));
        QVERIFY(!label("lblappalotvet")->isVisible());
        QVERIFY(!label("lblappsootvet")->isVisible());
        QCOMPARE(w->answerletters(), (QStringList{"а", "б", "в", "г", "д", "е"}));
    }

    void controlTypeDecidesWhichAnswersAreListed_data()
    {
        QTest::addColumn<int>("scentipcon");
        QTest::addColumn<int>("listed");
        QTest::newRow("mark") << 0 << 6;
        QTest::newRow("passfail") << 1 << 6;
        // Only control type 2 lists the right answer too, giving 7 rows; the unknown type 9
        // behaves like the mark type.
        QTest::newRow("rating") << 2 << 7;
        QTest::newRow("ratingright") << 3 << 6;
        QTest::newRow("ratingsquare") << 4 << 6;
        QTest::newRow("other") << 9 << 6;
    }
    void controlTypeDecidesWhichAnswersAreListed()
    {
        QFETCH(int, scentipcon);
        QFETCH(int, listed);
        const Data d = fill(*bank, KeyVariant::editor);
        const qint32 id = attempt(*bank, d, scentipcon);
        answers(*bank, d, id);
        open(id);
        QCOMPARE(w->appcount(), listed);
        QCOMPARE(w->apptipcon(), qint32(scentipcon));
        if (scentipcon == 2) {
            // The right answer to question 1 lies after the wrong one (equal numbers keep the
            // order of the question ids, and then of the query).
            QCOMPARE(gridRow(2), (QStringList{"2", "1", "3", "2"}));
            // The same question appears twice with different answers: this row comes from {0, 1}
            // with status 1, the one above from {0, 0, 1, 1} with status 2.
            QCOMPARE(gridRow(3), (QStringList{"3", "1", "2", "1"}));
        }
    }

    void eachQuestionWithItsRightAnswer_data()
    {
        QTest::addColumn<KeyVariant>("variant");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("vopros");
        QTest::addColumn<QString>("alternatives");
        QTest::addColumn<QString>("rightItems");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("alternativesShown");
        QTest::addColumn<bool>("rightItemsShown");
        // Both ways of storing the key must lead to the same texts, so the expected values do not
        // depend on v.
        for (KeyVariant v : {KeyVariant::editor, KeyVariant::textReader}) {
            const char* n = v == KeyVariant::editor ? "editor" : "textReader";
            QTest::addRow("single %s", n) << v << 2 << "Вопрос 1" << br + "1. один" + br + "2. два" + br + "3. три"
                                          << ""
                                          << "Правильный ответ: 2" << true << false;
            QTest::addRow("multiple %s", n)
                << v << 3 << "Вопрос 2" << br + "1. a" + br + "2. b" + br + "3. c" + br + "4. d"
                << ""
                << "Правильный ответ: 1, 3, " << true << false;
            QTest::addRow("text %s", n) << v << 4 << "Вопрос 3"
                                        << ""
                                        << ""
                                        << "Правильный ответ: да, yes, " << false << false;
            // Matching is the one type that shows both lists: numbers mark the left items, letters
            // the right ones, and the key joins them as 1б, 2а.
            QTest::addRow("matching %s", n) << v << 5 << "Вопрос 4" << br + "1. Л1" + br + "2. Л2" + br + "3. Л3"
                                            << br + "а) П1" + br + "б) П2" + br + "в) П3" + br + "г) П4"
                                            << "Правильный ответ: 1б, 2а, " << true << true;
            QTest::addRow("sequence %s", n)
                << v << 6 << "Вопрос 5" << br + "1. первый" + br + "2. второй" + br + "3. третий"
                << ""
                << "Правильный ответ: 3, 1, 2, " << true << false;
        }
    }
    void eachQuestionWithItsRightAnswer()
    {
        QFETCH(KeyVariant, variant);
        QFETCH(int, row);
        QFETCH(QString, vopros);
        QFETCH(QString, alternatives);
        QFETCH(QString, rightItems);
        QFETCH(QString, right);
        QFETCH(bool, alternativesShown);
        QFETCH(bool, rightItemsShown);
        const Data d = fill(*bank, variant);
        const qint32 id = attempt(*bank, d, 0);
        answers(*bank, d, id);
        open(id);
        clickRow(row);
        QCOMPARE(w->approw(), row);
        // Row 1 is the deleted question and q counts from 0, hence the 2: row 5 gives q[3],
        // question number 4.
        QCOMPARE(w->appvoprosid(), d.q[size_t(row - 2)]);
        QCOMPARE(label("lblappvopros")->text(), vopros);
        QCOMPARE(label("lblappalotvet")->text(), alternatives);
        QCOMPARE(label("lblappotvet")->text(), right);
        QCOMPARE(label("lblappalotvet")->isVisible(), alternativesShown);
        QCOMPARE(label("lblappsootvet")->isVisible(), rightItemsShown);
        if (rightItemsShown)
            QCOMPARE(label("lblappsootvet")->text(), rightItems);
        // The lists start 100 twips below the question; only a matching list is narrowed.
        const QLabel* q = label("lblappvopros");
        // Checked for the text question as well, so the list label is placed below the question
        // even when it stays hidden.
        QCOMPARE(label("lblappalotvet")->y(), q->y() + q->height() + ui::twipsToPixels(100));
        if (alternativesShown) {
            // The halving is done in twips and then converted back. A question 6000 twips wide,
            // for example, leaves 6000 / 2 - 600 = 2400 twips for the list.
            const int width = rightItemsShown ? ui::twipsToPixels(ui::pixelsToTwips(q->width()) / 2 - 600) : q->width();
            QCOMPARE(label("lblappalotvet")->width(), width);
        }
    }

    // The lists are as wide as the question (or half of it): whatever row is shown, every label
    // lies wholly inside the frame, so no line of a list is cut at the frame's edge.
    void everyLabelLiesInsideTheFrame_data()
    {
        QTest::addColumn<int>("row");
        // Row 1 is included, so the empty view of the deleted question is measured too.
        for (int r = 1; r <= 6; ++r)
            QTest::addRow("row %d", r) << r;
    }
    void everyLabelLiesInsideTheFrame()
    {
        QFETCH(int, row);
        const Data d = fill(*bank, KeyVariant::editor);
        const qint32 id = attempt(*bank, d, 0);
        answers(*bank, d, id);
        open(id);
        clickRow(row);
        // rect() is in the frame's own coordinates and geometry() in those of a label's parent, so
        // the comparison needs the labels to be direct children of the frame.
        const QRect frame = w->findChild<QGroupBox*>(QStringLiteral("fraapp"))->rect();
        for (const char* name : {"lblappname", "lblappvopros", "lblappalotvet", "lblappsootvet", "lblappotvet"}) {
            const QLabel* l = label(name);
            // Hidden labels are left out, since their geometry does not affect what the user sees.
            if (l->isVisible())
                QVERIFY2(frame.contains(l->geometry()), name);
        }
    }

    void questionOfAnotherTypeLeavesNoListsOfThePreviousOne()
    {
        const Data d = fill(*bank, KeyVariant::editor);
        // Type 7 lies outside the types 1 to 5 that fill creates. It has to be set before open,
        // because the grid texts are built from the type as well.
        bank->main().execute(QStringLiteral("update voprosi set tipotvet=7 where voprosid=%1").arg(d.q[4]));
        const qint32 id = attempt(*bank, d, 0);
        answers(*bank, d, id);
        open(id);
        // The matching question comes first because it fills both lists; text left over from it
        // would show up in the checks after the next click.
        clickRow(5); // matching
        QVERIFY(label("lblappsootvet")->isVisible());
        clickRow(6); // type 7
        QCOMPARE(label("lblappvopros")->text(), QStringLiteral("Вопрос 5"));
        QVERIFY(!label("lblappalotvet")->isVisible());
        QVERIFY(!label("lblappsootvet")->isVisible());
        QCOMPARE(label("lblappalotvet")->text(), QString());
        QCOMPARE(label("lblappsootvet")->text(), QString());
        QCOMPARE(label("lblappotvet")->text(), QStringLiteral("Правильный ответ: "));
        // The stored answer {3, 1, 0, 2} is not turned into text for this type, yet the row stays
        // in the grid.
        QCOMPARE(grid()->textMatrix(6, 2), QString());
    }

    void attemptWithoutListedAnswersStaysUsable()
    {
        const Data d = fill(*bank, KeyVariant::editor);
        const qint32 id = attempt(*bank, d, 0);
        bank->answer(id, d.q[0], {0, 1}, Value(), 1); // right, so not listed
        open(id);
        QCOMPARE(w->appcount(), 0);
        // Only the caption row is left, so there is no answer row to make current.
        QCOMPARE(grid()->rows(), 1);
        for (const char* name : {"lblappvopros", "lblappalotvet", "lblappsootvet", "lblappotvet"})
            QCOMPARE(label(name)->text(), QString());
        QVERIFY(!label("lblappalotvet")->isVisible());
        QVERIFY(!label("lblappsootvet")->isVisible());
        QVERIFY(w->header().startsWith(QStringLiteral("Тест: Механика")));
        // A click on the grid without answers must find no question to show and leave the labels
        // empty.
        emit grid()->click();
        QCOMPARE(label("lblappotvet")->text(), QString());
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdappnext")), Qt::LeftButton);
        windowtest::settle();
        QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmresul"));
    }

    void commandsChangeWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::newRow("otherAppeal") << "cmdappnext"
                                     << "frmresul";
        QTest::newRow("newSearch") << "mnuappnewpar"
                                   << "frmfind";
        QTest::newRow("exit") << "mnuappexit"
                              << "frmmenu";
    }
    void commandsChangeWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, target);
        const Data d = fill(*bank, KeyVariant::editor);
        const qint32 id = attempt(*bank, d, 0);
        answers(*bank, d, id);
        open(id);
        // One of the items is a push button and the others are menu items, so a name that matches
        // no button is looked up in the menu.
        if (auto* b = w->findChild<QPushButton*>(item))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            w->menuItem(item)->trigger();
        windowtest::settle();
        QCOMPARE(core::currentWindow()->objectName(), target);
        // Leaving the window must not clear the chosen attempt, whichever way it is left.
        QCOMPARE(core::globals().curoprosid, id);
    }

    void printAndCopyTakeTheShownAttempt()
    {
        const Data d = fill(*bank, KeyVariant::editor);
        const qint32 id = attempt(*bank, d, 0);
        answers(*bank, d, id);
        open(id);
        office::ScopedRecordingOffice rec;
        for (const char* name : {"mnuappprint", "mnuappword"})
            QVERIFY(w->menuItem(QString::fromLatin1(name))->isEnabled());
        w->menuItem(QStringLiteral("mnuappprint"))->trigger();
        w->menuItem(QStringLiteral("mnuappword"))->trigger();
        // Neither report may change the list: it holds the same 6 answers after both have walked
        // through it.
        QCOMPARE(w->appcount(), 6);
        QCOMPARE(rec->printouts.size(), size_t(1));
        QStringList printed;
        for (const auto& t : rec->printouts[0]->texts)
            printed << t.text;
        QVERIFY(printed.contains(QStringLiteral("Тест: Механика")));
        QCOMPARE(rec->documents.size(), size_t(1));
        const QStringList texts = rec->documents[0].second.texts();
        // The header is the second text, after the title, and section cuts out its first line.
        // value gives an empty string if there is no second text, so the case fails here and does
        // not run past the end.
        QCOMPARE(texts.value(1).section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Тест: Механика"));
        // One section per listed answer.
        const QString rule = QStringLiteral(") ") + QString(43, u'-');
        QCOMPARE(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.endsWith(rule); }),
                 w->appcount());
    }

    void picture()
    {
        const Data d = fill(*bank, KeyVariant::editor);
        const qint32 id = attempt(*bank, d, 0);
        answers(*bank, d, id);
        open(id);
        w->resize(800, 520);
        // Row 5 shows both lists of the matching question, row 3 below one list at full width.
        clickRow(5);
        // save returns false when the image cannot be written, so the case needs a writable /tmp.
        QVERIFY(w->grab().save(QStringLiteral("/tmp/results_frmapp.png")));
        clickRow(3);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/results_frmapp_multiple.png")));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc code has to be included after it.
QTEST_MAIN(tst_frmapp)
#include "tst_frmapp.moc"
