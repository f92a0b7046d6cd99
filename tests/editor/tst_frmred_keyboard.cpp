// The question editor under the keyboard: the number grid's highlighted cell, the focus after
// "Добавить" and "Редактировать", the Tab order through the answer rows, and what the answers'
// number boxes accept.

#include "support/frmredfixture.h"

#include <QItemSelectionModel>

using namespace frmredtest;

namespace
{

// Runs steps as a user does: "cell:K" clicks grid cell K (from 0), "type:BOX=TEXT" types into a
// box, "cmd…" presses a browse button, any other step chooses a menu item.
bool run(frmred* w, const QStringList& steps)
{
    // Steps run in order and the first one that fails ends the run, because each later step counts
    // on the state the earlier ones left in the editor.
    for (const QString& s : steps) {
        bool ok = true;
        if (s.startsWith(QLatin1String("cell:"))) {
            // Both "cell:" and "type:" are five characters long, hence mid(5) here and below.
            // "cell:2" gives 2, the third cell. The click reports nothing back, so ok stays true.
            clickCell(w, s.mid(5).toInt());
        } else if (s.startsWith(QLatin1String("type:"))) {
            // "type:rtbredvopros=новый" splits into the box name and the text. A step must hold an
            // "=", and the typed text must not contain another one, since just the first two parts
            // are used.
            const QStringList kv = s.mid(5).split(QLatin1Char('='));
            ok = type(w, kv[0], kv[1]);
        } else if (s.startsWith(QLatin1String("cmd"))) {
            ok = press(w, s);
        } else {
            ok = choose(w, s);
        }
        if (!ok) {
            // The caller's QVERIFY shows no more than that run() returned false, so the step is
            // named here.
            qWarning("step %s not possible", qPrintable(s));
            return false;
        }
    }
    return true;
}

QString focusName()
{
    // No widget has the focus while the window is inactive. The text "(none)" then turns up in the
    // failed comparison instead of a null pointer being followed.
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("(none)");
}

// Opens the editor on a new test whose questions are numbered from 1 and read "q1", "q2" and so
// on; the edit rows expect these texts. Returns null if the editor does not open or its window
// does not become active, so callers check the result first.
frmred* openActive(const Bank& bank, int questions)
{
    const qint32 scen = bank.addTest();
    for (int n = 1; n <= questions; ++n)
        bank.addQuestion(scen, n, QStringLiteral("q%1").arg(n));
    frmred* w = openEditor(scen);
    if (!w)
        return nullptr;
    // QApplication::focusWidget() and the key events sent to it depend on an active window, so the
    // wait has to succeed before any step runs.
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

} // namespace

class tst_frmred_keyboard : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this after each data row, also when a QVERIFY has left the test early, so the
    // next row starts without the previous editor.
    void cleanup() { closeEditor(); }

    void theGridHighlightsTheShownQuestion_data();
    void theGridHighlightsTheShownQuestion();
    void addAndEditPutTheCaretInTheQuestion_data();
    void addAndEditPutTheCaretInTheQuestion();
    void tabRunsThroughTheAnswerRows_data();
    void tabRunsThroughTheAnswerRows();
    void numberBoxesTakeWholeNumbersInRange_data();
    void numberBoxesTakeWholeNumbersInRange();
};

// Cells in the steps count from 0, while position counts from 1 as the status line does: "cell:2"
// shows question 3.
void tst_frmred_keyboard::theGridHighlightsTheShownQuestion_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::newRow("opening") << QStringList{} << 1 << 5;
    QTest::newRow("cell 3") << QStringList{"cell:2"} << 3 << 5;
    QTest::newRow("last, previous") << QStringList{"cmdredvoprlast", "cmdredvoprprevious"} << 4 << 5;
    QTest::newRow("next from the first") << QStringList{"cmdredvoprnext"} << 2 << 5;
    QTest::newRow("saved add") << QStringList{"mnuredvoprosadd", "type:rtbredvopros=новый", "mnuredvoprosupdate"} << 6
                               << 6;
    QTest::newRow("saved edit") << QStringList{"cell:1", "mnuredvoprosedit", "mnuredvoprosupdate"} << 2 << 5;
    // Cancelling does not go back to question 1, which was shown before the add, but lands on the
    // last one, 5 of 5.
    QTest::newRow("cancelled add") << QStringList{"mnuredvoprosadd", "mnuredvoproscancel"} << 5 << 5;
    // Deleting question 2 of 5 leaves four, and the last of them is shown rather than the
    // neighbour of the deleted one.
    QTest::newRow("delete") << QStringList{"cell:1", "mnuredvoprosdelete"} << 4 << 4;
}

void tst_frmred_keyboard::theGridHighlightsTheShownQuestion()
{
    QFETCH(QStringList, steps);
    QFETCH(int, position);
    QFETCH(int, count);
    Bank bank;
    frmred* w = openActive(bank, 5);
    QVERIFY(w);
    QVERIFY(run(w, steps));
    QCOMPARE(status(w), QStringLiteral("Вопрос № %1 из %2").arg(position).arg(count));
    ui::FlexGrid* g = grid(w);
    // The status line counts from 1 and the grid's columns from 0, so "Вопрос № 4 из 5" goes with
    // column 3.
    QCOMPARE(g->col(), position - 1);
    QCOMPARE(g->colSel(), position - 1);
    // What the user sees highlighted is that one cell.
    QList<int> highlighted;
    for (const QModelIndex& i : g->selectionModel()->selectedIndexes())
        highlighted << i.column();
    // Comparing the whole selection catches a grid that moves col() but leaves the old cell
    // highlighted as well.
    QCOMPARE(highlighted, QList<int>{position - 1});
    // Qt keeps the current index apart from the selection, and keyboard movement starts from the
    // current index, so it is compared too.
    QCOMPARE(g->currentIndex().column(), position - 1);
}

void tst_frmred_keyboard::addAndEditPutTheCaretInTheQuestion_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("before"); // the question text before typing
    QTest::newRow("add") << QStringList{"mnuredvoprosadd"} << QString();
    QTest::newRow("add after a grid click") << QStringList{"cell:2", "mnuredvoprosadd"} << QString();
    QTest::newRow("second add after a save")
        << QStringList{"mnuredvoprosadd", "type:rtbredvopros=первый", "type:rtbalotvet1_0=да", "mnuredvoprosupdate",
                       "mnuredvoprosadd"}
        << QString();
    QTest::newRow("add after a cancelled add")
        << QStringList{"mnuredvoprosadd", "type:txtredvoprnum=9", "mnuredvoproscancel", "mnuredvoprosadd"} << QString();
    QTest::newRow("edit") << QStringList{"cell:1", "mnuredvoprosedit"} << "q2";
    // The first edit saves question 1 under its own number; "cmdredvoprlast" then moves to
    // question 3, which is why the second edit starts from "q3".
    QTest::newRow("second edit after a save") << QStringList{"mnuredvoprosedit", "type:txtredvoprnum=1",
                                                             "mnuredvoprosupdate", "cmdredvoprlast", "mnuredvoprosedit"}
                                              << "q3";
}

void tst_frmred_keyboard::addAndEditPutTheCaretInTheQuestion()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, before);
    Bank bank;
    frmred* w = openActive(bank, 3);
    QVERIFY(w);
    QVERIFY(run(w, steps));
    QCOMPARE(focusName(), QStringLiteral("rtbredvopros"));
    // What the user types now goes into the question.
    keyIn(QApplication::focusWidget(), QStringLiteral("ввод"));
    const QString now = text(w, "rtbredvopros");
    // "ввод" has four letters, so an edited "q2" must grow from 2 to 6 characters: nothing was
    // replaced and nothing went elsewhere. Where in the text the caret stood is left open.
    QCOMPARE(now.size(), before.size() + 4);
    QVERIFY2(now.contains(QStringLiteral("ввод")), qPrintable(now));
}

void tst_frmred_keyboard::tabRunsThroughTheAnswerRows_data()
{
    QTest::addColumn<QString>("answerType");
    QTest::addColumn<QStringList>("chain"); // the focus after each Tab from the question box
    // These controls follow the answer rows in each chain. The strip ends with the question box,
    // so a full chain proves that Tab comes round to where it started.
    const QStringList strip{"cboredoletip",    "cboredvoprtip", "txtredvoprnum",
                            "chkredvoprmetka", "flxredvoprnum", "rtbredvopros"};
    QStringList single, multiple, text, matching, sequence;
    // Here the order runs row by row: number, mark, text, then the next row. Eight rows of three
    // and the six of the strip make 30 Tabs.
    for (int i = 0; i < 8; ++i)
        single << indexed("txtalotvet1", i) << indexed("optalotvet1", i) << indexed("rtbalotvet1", i);
    for (int i = 0; i < 9; ++i)
        multiple << indexed("txtalotvet2", i) << indexed("chkalotvet2", i) << indexed("rtbalotvet2", i);
    for (int i = 0; i < 7; ++i)
        text << indexed("rtbalotvet3", i);
    // Matching runs column by column instead: five left-hand texts, six right-hand texts, then the
    // five key boxes, 16 stops before the strip.
    for (int i = 0; i < 5; ++i)
        matching << indexed("rtbalotvet4", i);
    for (int j = 0; j < 6; ++j)
        matching << indexed("rtbsootvet4", j);
    for (int i = 0; i < 5; ++i)
        matching << indexed("cboredprav4", i);
    for (int i = 0; i < 9; ++i)
        sequence << indexed("rtbalotvet5", i);
    for (int p = 0; p < 9; ++p)
        sequence << indexed("cboredprav5", p);
    QTest::newRow("single") << QStringLiteral("один ответ") << single + strip;
    QTest::newRow("multiple") << QStringLiteral("несколько ответов") << multiple + strip;
    QTest::newRow("text") << QStringLiteral("текстовый ответ") << text + strip;
    QTest::newRow("matching") << QStringLiteral("соответствие") << matching + strip;
    QTest::newRow("sequence") << QStringLiteral("последовательность") << sequence + strip;
}

void tst_frmred_keyboard::tabRunsThroughTheAnswerRows()
{
    QFETCH(QString, answerType);
    QFETCH(QStringList, chain);
    Bank bank;
    frmred* w = openActive(bank, 2);
    QVERIFY(w);
    QVERIFY(choose(w, "mnuredvoprosadd"));
    QVERIFY(pick(w, "cboredvoprtip", answerType));
    // Picking the answer type may have moved the focus, and the chain counts from the question
    // box.
    child<QWidget>(w, "rtbredvopros")->setFocus();
    QStringList reached;
    for (int i = 0; i < chain.size(); ++i) {
        // Each Tab goes to the widget that has the focus at that moment, as a real key press
        // would, so one wrong stop shifts the rest of the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << focusName();
    }
    QCOMPARE(reached, chain);
}

void tst_frmred_keyboard::numberBoxesTakeWholeNumbersInRange_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    for (const char* box : {"txtalotvet1_0", "txtalotvet2_3"}) {
        const QByteArray b(box);
        QTest::newRow(b + " letters") << box << "abc"
                                      << "0";
        // Characters are accepted or refused one by one: "1" stays, "x" is dropped, "2" follows,
        // giving 12.
        QTest::newRow(b + " letters among digits") << box << "1x2"
                                                   << "12";
        QTest::newRow(b + " two digits") << box << "42"
                                         << "42";
        QTest::newRow(b + " negative") << box << "-99"
                                       << "-99";
        // The third digit is refused and 12 stays; the value is not pulled to the nearest bound.
        QTest::newRow(b + " beyond the spin's bound") << box << "123"
                                                      << "12";
        QTest::newRow(b + " decimal comma") << box << "1,5"
                                            << "15";
        QTest::newRow(b + " plus sign") << box << "+7"
                                        << "7";
        // This character counts as a digit in Unicode, so a test such as QChar::isDigit() would
        // let it in. The box must take ASCII digits alone.
        QTest::newRow(b + " other script's digit") << box << QStringLiteral("٣") << "0";
    }
}

void tst_frmred_keyboard::numberBoxesTakeWholeNumbersInRange()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Bank bank;
    frmred* w = openActive(bank, 1);
    QVERIFY(w);
    QVERIFY(choose(w, "mnuredvoprosadd"));
    // The "txtalotvet2" boxes belong to the type with several answers, so that type is picked
    // first. The other box is used with the type a new question starts with.
    if (box.startsWith(QLatin1String("txtalotvet2")))
        QVERIFY(pick(w, "cboredvoprtip", QStringLiteral("несколько ответов")));
    QVERIFY(type(w, box, typed));
    QCOMPARE(text(w, box), shown);
    // An empty box stays possible: it counts as 0.
    QVERIFY(type(w, box, QString()));
    QCOMPARE(text(w, box), QString());
}

QTEST_MAIN(tst_frmred_keyboard)
#include "tst_frmred_keyboard.moc"
