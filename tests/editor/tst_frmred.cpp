// The question editor window: opening and browsing, the display of stored questions, the layout
// of the answer rows, and one question of each answer type created as a user would.

#include "support/frmredfixture.h"

#include "platform/ui/documentcontainer.h"
#include "platform/ui/imagebox.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace frmredtest;

// Qt Test runs each private slot as a test, feeds it from the slot of the same name ending in
// _data where there is one, and calls cleanup after each run. The Bank is a local of each test, so
// it is already destroyed, and the program state reset, when cleanup closes the window.
class tst_frmred : public QObject
{
    Q_OBJECT

  private slots:
    // Runs even when a failed comparison has left the test early, so no window is carried over
    // into the next test.
    void cleanup() { closeEditor(); }

    void opensOnTheFirstQuestionWithAGridOfPositions();
    void anEmptyTestOpensWithOnlyAddEnabled();
    void captionNamesTheTest_data();
    void captionNamesTheTest();
    void gridShowsPositionsNotNumbers();
    void movingPastTheEndsStaysOnTheQuestion();
    void keyCombosListTheirEntries();
    void everyComboEntryShowsWhole();
    void displayOfStoredKeys();
    void longAnswersPushTheRowsBelowDown();
    void typingRestacksOnlyItsOwnColumn();
    void aLinkedDocumentThatIsMissing();
    void aPreviewedDocumentLeavesTheRowsAboveTheKeyRow();
    void createOneQuestionOfEachTypeAsAUser_data();
    void createOneQuestionOfEachTypeAsAUser();
    void onTheDemoBank();
};

// Covers the state right after opening, before any click: the first question shown, one grid cell
// per question, and the controls allowed while browsing. It then moves once through the grid and
// once through a button.
void tst_frmred::opensOnTheFirstQuestionWithAGridOfPositions()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    // Numbers and positions coincide here, 1 to 12, so this test cannot tell them apart;
    // gridShowsPositionsNotNumbers does.
    for (int n = 1; n <= 12; ++n)
        bank.addQuestion(scen, n, QStringLiteral("Вопрос %1").arg(n));
    frmred* w = openEditor(scen);
    QVERIFY(w);
    QCOMPARE(status(w), QStringLiteral("Вопрос № 1 из 12"));
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("Вопрос 1"));
    ui::FlexGrid* g = grid(w);
    QCOMPARE(g->rows(), 1);
    QCOMPARE(g->cols(), 12);
    for (int k = 0; k < 12; ++k) {
        QCOMPARE(g->textMatrix(0, k), QString::number(k + 1));
        QCOMPARE(g->colWidth(k), 400);
    }
    // Twelve cells overflow the strip: its scroll bar takes room below the numbers, never over them.
    QTRY_VERIFY(g->horizontalScrollBar()->isVisible());
    // The rectangle is in viewport coordinates, and the viewport excludes the scroll bar. bottom()
    // is the last pixel row inside the cell, so the strict comparison still lets a cell fill the
    // viewport exactly.
    const QRect cell = g->visualRect(g->model()->index(0, 0));
    QVERIFY(cell.height() >= g->fontMetrics().height());
    QVERIFY(cell.bottom() < g->viewport()->height());
    QCOMPARE(w->mode(), frmred::Mode::browsing);
    for (const char* b : {"cmdredvoprfirst", "cmdredvoprprevious", "cmdredvoprnext", "cmdredvoprlast"})
        QVERIFY(usable(child<QPushButton>(w, QLatin1String(b))));
    for (const char* m : {"mnuredvoprosadd", "mnuredvoprosedit", "mnuredvoprosdelete"})
        QVERIFY(reachable(w, QLatin1String(m)));
    // These items stay unreachable here: nothing is being edited that could be saved or cancelled,
    // and the question is not a linked one.
    for (const char* m : {"mnuredvoprosupdate", "mnuredvoproscancel", "mnuredvoprosolelink"})
        QVERIFY(!reachable(w, QLatin1String(m)));
    // While browsing the whole question frame is disabled, which is why other tests choose edit or
    // add before they type.
    QVERIFY(!child<QWidget>(w, "fraredvopr")->isEnabled());
    // Columns count from 0, so column 2 is the third question.
    clickCell(w, 2);
    QCOMPARE(status(w), QStringLiteral("Вопрос № 3 из 12"));
    QVERIFY(press(w, "cmdredvoprlast"));
    QCOMPARE(status(w), QStringLiteral("Вопрос № 12 из 12"));
    QCOMPARE(text(w, "txtredvoprnum"), QStringLiteral("12"));
}

// With no questions there is no current row, so the counters show 0, the fields are blank and
// adding is the one question command left.
void tst_frmred::anEmptyTestOpensWithOnlyAddEnabled()
{
    Bank bank;
    frmred* w = openEditor(bank.addTest());
    QCOMPARE(status(w), QStringLiteral("Вопрос № 0 из 0"));
    QCOMPARE(grid(w)->cols(), 0);
    QVERIFY(reachable(w, "mnuredvoprosadd"));
    // The item's name is the failure message, since the loop would otherwise not show which one
    // was reachable.
    for (const char* m :
         {"mnuredvoprosedit", "mnuredvoprosdelete", "mnuredvoprosupdate", "mnuredvoproscancel", "mnuredvoprosolelink"})
        QVERIFY2(!reachable(w, QLatin1String(m)), m);
    // Tests isEnabled rather than usable, because usable would also be false for a button that is
    // merely hidden.
    for (const char* b : {"cmdredvoprfirst", "cmdredvoprprevious", "cmdredvoprnext", "cmdredvoprlast"})
        QVERIFY(!child<QPushButton>(w, QLatin1String(b))->isEnabled());
    QCOMPARE(text(w, "txtredvoprnum"), QString());
    QCOMPARE(text(w, "chkredvoprmetka"), QStringLiteral("off"));
    clickCell(w, 0); // nothing to click: nothing happens
    QCOMPARE(status(w), QStringLiteral("Вопрос № 0 из 0"));
    // The picture is for looking at only; whether it was saved is not tested, and each run
    // overwrites it.
    w->grab().save(QDir::temp().filePath(QStringLiteral("frmred-empty.png")));
    // Renumbering an empty test does nothing and reports no success (no prompt is scripted).
    ui::ScopedPrompt prompt;
    // choose returns true only for a reachable item, so this also shows that renumbering stays
    // enabled on an empty test.
    QVERIFY(choose(w, "mnuredservicenumvopr"));
    QCOMPARE(prompt->messages().size(), 0);
}

void tst_frmred::captionNamesTheTest_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("named") << QStringLiteral("Оптика");
    // With an empty name the caption keeps its fixed part, including the trailing dash and space.
    QTest::newRow("empty") << QString();
}

void tst_frmred::captionNamesTheTest()
{
    QFETCH(QString, name);
    Bank bank;
    // addTest stores its default name in both rows, while openEditor puts the row's name into the
    // program state. The empty row therefore shows that the caption follows the program state and
    // not the stored test.
    frmred* w = openEditor(bank.addTest(), name);
    QCOMPARE(w->windowTitle(), QStringLiteral("Редактор вопросов - ") + name);
}

// The numbers 5, 7, 7 and 20 must fill columns 0 to 3 labelled 1 to 4.
void tst_frmred::gridShowsPositionsNotNumbers()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    bank.addQuestion(scen, 5, QStringLiteral("пятый"));
    bank.addQuestion(scen, 7, QStringLiteral("седьмой"));
    // A duplicate number on purpose: finding a question by its number would stop at the first 7,
    // so only movement by position reaches this one.
    bank.addQuestion(scen, 7, QStringLiteral("второй седьмой"));
    bank.addQuestion(scen, 20, QStringLiteral("двадцатый"));
    frmred* w = openEditor(scen);
    QCOMPARE(grid(w)->cols(), 4);
    // The question numbered 20 is fourth in order, so its cell reads 4.
    QCOMPARE(grid(w)->textMatrix(0, 3), QStringLiteral("4"));
    clickCell(w, 2);
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("второй седьмой"));
    QCOMPARE(text(w, "txtredvoprnum"), QStringLiteral("7"));
}

// press fails on a disabled button, so this also requires the arrows to stay enabled at both ends.
// From question 1, three steps forward go to 2, then 3, then stay on 3.
void tst_frmred::movingPastTheEndsStaysOnTheQuestion()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    for (int n = 1; n <= 3; ++n)
        bank.addQuestion(scen, n, QStringLiteral("q%1").arg(n));
    frmred* w = openEditor(scen);
    QVERIFY(press(w, "cmdredvoprprevious"));
    QCOMPARE(status(w), QStringLiteral("Вопрос № 1 из 3"));
    QVERIFY(press(w, "cmdredvoprnext"));
    QVERIFY(press(w, "cmdredvoprnext"));
    QVERIFY(press(w, "cmdredvoprnext"));
    QCOMPARE(status(w), QStringLiteral("Вопрос № 3 из 3"));
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("q3"));
    QVERIFY(press(w, "cmdredvoprfirst"));
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("q1"));
}

// The combos are filled without any question present, so an empty test is enough.
void tst_frmred::keyCombosListTheirEntries()
{
    Bank bank;
    frmred* w = openEditor(bank.addTest());
    for (int i = 0; i < 5; ++i) {
        auto* c = child<QComboBox>(w, indexed("cboredprav4", i));
        // Seven entries are a blank and the six letters from "а" to "е". The blank is a single
        // space, not an empty string, and the tests that read an unset key compare with that
        // space.
        QCOMPARE(c->count(), 7);
        QCOMPARE(c->itemText(0), QStringLiteral(" "));
        QCOMPARE(c->itemText(6), QStringLiteral("е"));
    }
    for (int p = 0; p < 9; ++p) {
        auto* c = child<QComboBox>(w, indexed("cboredprav5", p));
        // With ten entries and "9" at index 9, one place remains before the digits for the blank.
        QCOMPARE(c->count(), 10);
        QCOMPARE(c->itemText(9), QStringLiteral("9"));
    }
}

// A closed combo shows its chosen entry in its edit field; no entry of the strip's or the key
// rows' combos may be cut off there.
void tst_frmred::everyComboEntryShowsWhole()
{
    Bank bank;
    frmred* w = openEditor(bank.addTest());
    QStringList names{QStringLiteral("cboredoletip"), QStringLiteral("cboredvoprtip")};
    for (int i = 0; i < 5; ++i)
        names << indexed("cboredprav4", i);
    for (int p = 0; p < 9; ++p)
        names << indexed("cboredprav5", p);
    for (const QString& name : names) {
        auto* c = child<QComboBox>(w, name);
        // The style option is built by hand because QComboBox keeps its own initialiser protected.
        // It describes a closed, non-editable combo, whose edit field excludes the arrow.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        opt.frame = c->hasFrame();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // The label is drawn one pixel in from each side of the field.
        const int room = field.width() - 2;
        // Goes through every entry, not just the current one, since any of them may become the
        // chosen text. With a field of 40 px the room is 38, so a 38 px entry passes and a 39 px
        // one fails.
        for (int e = 0; e < c->count(); ++e) {
            const int needed = c->fontMetrics().horizontalAdvance(c->itemText(e));
            QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: «%2» needs %3 px, the field has %4")
                                                    .arg(name, c->itemText(e))
                                                    .arg(needed)
                                                    .arg(room)));
        }
    }
}

void tst_frmred::displayOfStoredKeys()
{
    // A matching question stored with alnum 1, 2, 4 and a key naming a missing right-hand item;
    // a sequence question keyed the way the text reader writes it, with a blank position.
    Bank bank;
    const qint32 scen = bank.addTest();
    // The line break is stored as a bare "\n" and comes back from the text box as "\r\n" further
    // down.
    const qint32 m = bank.addQuestion(scen, 1, QStringLiteral("Сопоставьте\nстолицы"), editor::answertype::matching);
    const qint32 l1 = bank.addItem(QStringLiteral("alotveti"), m, QStringLiteral("Франция"), 1);
    bank.addItem(QStringLiteral("alotveti"), m, QStringLiteral("Италия"), 2);
    // Third item but numbered 4: the boxes fill in order, so its text lands in box index 2, while
    // its key goes by number to combo index 3. Combo index 2 belongs to the unused number 3 and
    // stays blank.
    const qint32 l4 = bank.addItem(QStringLiteral("alotveti"), m, QStringLiteral("Испания"), 4);
    const qint32 r1 = bank.addItem(QStringLiteral("sootveti"), m, QStringLiteral("Париж"), 1);
    // Second right-hand item but numbered 5: its text shows in box index 1, yet the key that
    // points to it shows the fifth letter, "д", for which there is no item in fifth place.
    const qint32 r5 = bank.addItem(QStringLiteral("sootveti"), m, QStringLiteral("Мадрид"), 5);
    bank.addKey(m, l1, db::Value(r1), 1, true, db::Value());
    bank.addKey(m, l4, db::Value(r5), 1, true, db::Value());
    const qint32 s = bank.addQuestion(scen, 2, QStringLiteral("Порядок"), editor::answertype::sequence);
    const qint32 i1 = bank.addItem(QStringLiteral("alotveti"), s, QStringLiteral("раз"), 1);
    const qint32 i2 = bank.addItem(QStringLiteral("alotveti"), s, QStringLiteral("два"), 2);
    const qint32 i3 = bank.addItem(QStringLiteral("alotveti"), s, QStringLiteral("три"), 3);
    // For a sequence, the combo index is the position less one and the entry is the item's number.
    // The right-hand id only fills the column; it belongs to the other question.
    bank.addKey(s, i1, db::Value(r1), 1, true, db::Value(qint32(1)));
    // Marked not right, so it must not show. No right row names position 2, which leaves the
    // second combo blank.
    bank.addKey(s, i2, db::Value(r1), 1, false, db::Value(qint32(1)));
    bank.addKey(s, i3, db::Value(r1), 1, true, db::Value(qint32(3)));
    frmred* w = openEditor(scen);
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("Сопоставьте\r\nстолицы"));
    QVERIFY(child<QWidget>(w, "fraredtip4")->isVisible());
    QVERIFY(child<QWidget>(w, "fraredtip4otvet")->isVisible());
    QCOMPARE(text(w, "cboredvoprtip"), QStringLiteral("соответствие"));
    QCOMPARE(text(w, indexed("rtbalotvet4", 2)), QStringLiteral("Испания"));
    QCOMPARE(text(w, indexed("rtbsootvet4", 1)), QStringLiteral("Мадрид"));
    QCOMPARE(text(w, indexed("cboredprav4", 0)), QStringLiteral("а"));
    QCOMPARE(text(w, indexed("cboredprav4", 2)), QStringLiteral(" "));
    QCOMPARE(text(w, indexed("cboredprav4", 3)), QStringLiteral("д"));
    // Moving to a question of another type must hide the old type's frame as well as show the new
    // one.
    QVERIFY(press(w, "cmdredvoprnext"));
    QVERIFY(child<QWidget>(w, "fraredtip5")->isVisible());
    QVERIFY(!child<QWidget>(w, "fraredtip4")->isVisible());
    QCOMPARE(text(w, indexed("cboredprav5", 0)), QStringLiteral("1"));
    QCOMPARE(text(w, indexed("cboredprav5", 1)), QStringLiteral(" "));
    QCOMPARE(text(w, indexed("cboredprav5", 2)), QStringLiteral("3"));
}

// The rows are stacked by measured height, so a tall answer moves everything below it, including
// the controls beside each answer.
void tst_frmred::longAnswersPushTheRowsBelowDown()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    const qint32 q = bank.addQuestion(scen, 1, QStringLiteral("Вопрос"), editor::answertype::single);
    // Eighteen repeats of 14 characters make 252, enough to wrap over several lines.
    const QString longText = QString(QStringLiteral("длинный ответ ")).repeated(18);
    const qint32 a1 = bank.addItem(QStringLiteral("alotveti"), q, longText, 1);
    const qint32 a2 = bank.addItem(QStringLiteral("alotveti"), q, QStringLiteral("короткий"), 2);
    bank.addKey(q, a1, db::Value(), 1, false, db::Value(qint32(0)));
    bank.addKey(q, a2, db::Value(), 1, true, db::Value(qint32(0)));
    frmred* w = openEditor(scen);
    const QRect b0 = frmred::twipsOf(child<QWidget>(w, indexed("rtbalotvet1", 0)));
    const QRect b1 = frmred::twipsOf(child<QWidget>(w, indexed("rtbalotvet1", 1)));
    QCOMPARE(b0.top(), 180);
    QVERIFY2(b0.height() > 2 * b1.height(), qPrintable(QStringLiteral("%1 %2").arg(b0.height()).arg(b1.height())));
    // Rows are 50 apart, counted from the end of the box above: if the first box were 900 high,
    // the second would start at 180 + 900 + 50 = 1130. The sum uses height because QRect::bottom()
    // is one less than top plus height.
    QCOMPARE(b1.top(), b0.top() + b0.height() + 50);
    // The option button, number box and spin of a row must share the top of its answer box, or
    // they would end up beside another answer.
    for (const char* companion : {"optalotvet1", "txtalotvet1", "udalotvet1"})
        QCOMPARE(frmred::twipsOf(child<QWidget>(w, indexed(companion, 1))).top(), b1.top());
    // The second item is the one keyed as right, so its option button is on.
    QCOMPARE(text(w, indexed("optalotvet1", 1)), QStringLiteral("on"));
    // The frame starts at the question text's bottom.
    const QRect qt = frmred::twipsOf(child<QWidget>(w, "rtbredvopros"));
    QCOMPARE(frmred::twipsOf(child<QWidget>(w, "fraredtip1")).top(), qt.top() + qt.height());
    QCOMPARE(qt.top(), 120);
    w->grab().save(QDir::temp().filePath(QStringLiteral("frmred-long.png")));
}

// Follows the layout while the user types, in four stages on one question: the matching columns,
// the question text, the accepted-answer boxes and the spin. Each stage relies on the mode and
// answer type left by the one before.
void tst_frmred::typingRestacksOnlyItsOwnColumn()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    bank.addQuestion(scen, 1, QStringLiteral("Вопрос"), editor::answertype::matching);
    frmred* w = openEditor(scen);
    // Typing needs an enabled frame, so editing must start first; otherwise the type helper
    // returns false.
    QVERIFY(choose(w, "mnuredvoprosedit"));
    // Looks the control up and measures it on each call, so the values compared are current ones
    // and not those from before the typing.
    auto top = [w](const QString& name) { return frmred::twipsOf(child<QWidget>(w, name)).top(); };
    auto height = [w](const QString& name) { return frmred::twipsOf(child<QWidget>(w, name)).height(); };
    // Both second rows are measured before anything is typed; the left one must move and the right
    // one must not.
    const int right1 = top(indexed("rtbsootvet4", 1));
    const int left1 = top(indexed("rtbalotvet4", 1));
    const QString lines = QStringLiteral("строка\nстрока\nстрока");
    QVERIFY(type(w, indexed("rtbalotvet4", 0), lines));
    QVERIFY(top(indexed("rtbalotvet4", 1)) > left1);
    // The label beside a left item moves with it, although only the box above was typed into.
    QCOMPARE(top(indexed("lblredalmetka4", 1)), top(indexed("rtbalotvet4", 1)));
    QCOMPARE(top(indexed("rtbsootvet4", 1)), right1);
    QCOMPARE(top(indexed("rtbalotvet4", 0)), 180);

    // The question text pushes the frame down; the key row stays.
    const int frame = top("fraredtip4");
    // The key row is measured before the question text grows, to show that it does not follow the
    // frame.
    const int keys = top("fraredtip4otvet");
    QVERIFY(type(w, "rtbredvopros", lines));
    QVERIFY(top("fraredtip4") > frame);
    QCOMPARE(top("fraredtip4"), top("rtbredvopros") + height("rtbredvopros"));
    QCOMPARE(top("fraredtip4otvet"), keys);

    // An accepted-answer box keeps its height while typed into; showing the question again measures it.
    QVERIFY(pick(w, "cboredvoprtip", QStringLiteral("текстовый ответ")));
    // Measured after the type is switched, when the boxes of the text answer type are the ones
    // shown.
    const int before = height(indexed("rtbalotvet3", 0));
    QVERIFY(type(w, indexed("rtbalotvet3", 0), lines));
    QCOMPARE(height(indexed("rtbalotvet3", 0)), before);
    // Saving shows the question again, and that is the moment the box is measured and grows.
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    QVERIFY(height(indexed("rtbalotvet3", 0)) > before);

    // The spin steps the number box beside its answer.
    QVERIFY(choose(w, "mnuredvoprosedit"));
    QVERIFY(pick(w, "cboredvoprtip", QStringLiteral("один ответ")));
    // The spin is a compound control; its upper arrow is a child button named "up".
    auto* up = child<QWidget>(w, indexed("udalotvet1", 0))->findChild<QAbstractButton*>(QStringLiteral("up"));
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    // Two steps up give 2, so the count starts from 0.
    QCOMPARE(text(w, indexed("txtalotvet1", 0)), QStringLiteral("2"));
}

// A missing file must not stop the question from opening: the document area, the path and the
// question text all still show.
void tst_frmred::aLinkedDocumentThatIsMissing()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    const qint32 q = bank.addQuestion(scen, 1, QStringLiteral("Смотрите документ"), 1, editor::questionkind::linked);
    // The link is set by a separate statement because addQuestion has no parameter for it. The
    // doubled backslash is C++ escaping, so one is stored.
    bank.main()->execute(QStringLiteral("update voprosi set linkvopros='docs\\нет.doc' where voprosid=%1").arg(q));
    frmred* w = openEditor(scen); // no message is scripted: none may come
    QVERIFY(child<QWidget>(w, "Oleredvopros")->isVisible());
    QVERIFY(child<QWidget>(w, "txtredvoprosolelink")->isVisible());
    // Only the end of the path is compared, which leaves open how the folder part is shown.
    QVERIFY(text(w, "txtredvoprosolelink").endsWith(QStringLiteral("нет.doc")));
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("Смотрите документ"));
}

// The key row of a sequence question stands at a fixed place over the lower part of the question
// area: a previewed document above nine one-line items must leave every item row above it.
void tst_frmred::aPreviewedDocumentLeavesTheRowsAboveTheKeyRow()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    // The document goes under the bank's own folder, which was set as the program's folder, so
    // that the relative link can be found there.
    QDir(bank.folder()).mkpath(QStringLiteral("docs"));
    {
        // The block ends the life of the file object, which writes out and closes the file before
        // the editor reads it.
        QFile f(QDir(bank.folder()).filePath(QStringLiteral("docs/a.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("строка 1\nстрока 2\nстрока 3\nстрока 4\nстрока 5\nстрока 6\n").toUtf8());
    }
    const qint32 q = bank.addQuestion(scen, 1, QStringLiteral("Расставьте"), editor::answertype::sequence,
                                      editor::questionkind::linked);
    bank.main()->execute(QStringLiteral("update voprosi set linkvopros='docs/a.txt' where voprosid=%1").arg(q));
    // Nine items use every row and every key position of a sequence question, the tallest stack of
    // one-line items possible.
    for (int i = 1; i <= 9; ++i) {
        const qint32 a = bank.addItem(QStringLiteral("alotveti"), q, QStringLiteral("шаг %1").arg(i), i);
        bank.addKey(q, a, db::Value(), 1, true, db::Value(qint32(i)));
    }
    frmred* w = openEditor(scen);
    // Without a real preview the document area might take less room, and the comparison below
    // would prove little.
    QVERIFY(child<ui::DocumentContainer>(w, "Oleredvopros")->previewed());
    const int keyTop = frmred::twipsOf(child<QWidget>(w, "fraredtip5otvet")).top();
    const int frameTop = frmred::twipsOf(child<QWidget>(w, "fraredtip5")).top();
    for (int i = 0; i < 9; ++i) {
        const QRect r = frmred::twipsOf(child<QWidget>(w, indexed("rtbalotvet5", i)));
        // Item rows are measured within their frame while the key row is measured beside the
        // frame, so the frame's top is added first. A row at 1500 and 285 high in a frame at 2000
        // ends at 3785, and the key row may start there but no higher.
        QVERIFY2(frameTop + r.top() + r.height() <= keyTop, qPrintable(QStringLiteral("item %1").arg(i + 1)));
    }
}

// One row per answer type. Each gives what the user enters and the exact rows expected in the
// database, in the order they are written.
void tst_frmred::createOneQuestionOfEachTypeAsAUser_data()
{
    QTest::addColumn<QString>("answerType");
    QTest::addColumn<QStringList>("boxes");   // control=text typed
    QTest::addColumn<QStringList>("choices"); // control=entry picked, or a control to tick
    QTest::addColumn<QStringList>("answers"); // alotveti rows
    QTest::addColumn<QStringList>("rights");  // sootveti rows
    QTest::addColumn<QStringList>("key");     // alnum|sonum or ph|blok|pravilnost|pornomer

    // The key "1|ph|1|True|0" reads: item 1, placeholder right-hand id, block 1, right, pornomer
    // 0. The 3 typed into the third number box is stored as pornomer even though that answer is
    // wrong.
    QTest::newRow("single") << QStringLiteral("один ответ")
                            << QStringList{"rtbalotvet1_0=Ом", "rtbalotvet1_1=Вольт", "rtbalotvet1_2=Ампер",
                                           "txtalotvet1_2=3"}
                            << QStringList{"optalotvet1_0"} << QStringList{"1|Ом", "2|Вольт", "3|Ампер"}
                            << QStringList{} << QStringList{"1|ph|1|True|0", "2|ph|1|False|0", "3|ph|1|False|3"};
    // Items 1 and 3 are ticked and stored as right; the unticked one still gets a key row, marked
    // False.
    QTest::newRow("multiple") << QStringLiteral("несколько ответов")
                              << QStringList{"rtbalotvet2_0=Медь", "rtbalotvet2_1=Стекло", "rtbalotvet2_2=Железо"}
                              << QStringList{"chkalotvet2_0", "chkalotvet2_2"}
                              << QStringList{"1|Медь", "2|Стекло", "3|Железо"} << QStringList{}
                              << QStringList{"1|ph|1|True|0", "2|ph|1|False|0", "3|ph|1|True|0"};
    // Each accepted answer gets a block of its own, 1 and then 2. All are right and pornomer is
    // Null, so nothing has to be ticked.
    QTest::newRow("textanswer") << QStringLiteral("текстовый ответ")
                                << QStringList{"rtbalotvet3_0=Ньютон", "rtbalotvet3_1=ньютон"} << QStringList{}
                                << QStringList{"1|Ньютон", "2|ньютон"} << QStringList{}
                                << QStringList{"1|ph|1|True|Null", "2|ph|2|True|Null"};
    // The chosen pairs come first: "б" gives item 1 the right-hand item 2, and "а" gives item 2
    // the right-hand item 1. Then the first left item is written against each of the three
    // right-hand items as False, so the pair 1|2 appears once as right and once as not.
    QTest::newRow("matching") << QStringLiteral("соответствие")
                              << QStringList{"rtbalotvet4_0=Сила", "rtbalotvet4_1=Масса", "rtbsootvet4_0=кг",
                                             "rtbsootvet4_1=Н", "rtbsootvet4_2=м"}
                              << QStringList{"cboredprav4_0=б", "cboredprav4_1=а"} << QStringList{"1|Сила", "2|Масса"}
                              << QStringList{"1|кг", "2|Н", "3|м"}
                              << QStringList{"1|2|1|True|Null", "2|1|1|True|Null", "1|1|1|False|Null",
                                             "1|2|1|False|Null", "1|3|1|False|Null"};
    // First comes one False row per item, all with pornomer 1, then one True row per position. The
    // second combo holds 3, so item 3 is not second but third: the last row reads "2|ph|1|True|3"
    // for the third combo, which holds 2, and position 2 goes to item 3.
    QTest::newRow("sequence") << QStringLiteral("последовательность")
                              << QStringList{"rtbalotvet5_0=вдох", "rtbalotvet5_1=выдох", "rtbalotvet5_2=пауза"}
                              << QStringList{"cboredprav5_0=1", "cboredprav5_1=3", "cboredprav5_2=2"}
                              << QStringList{"1|вдох", "2|выдох", "3|пауза"} << QStringList{}
                              << QStringList{"1|ph|1|False|1", "2|ph|1|False|1", "3|ph|1|False|1",
                                             "1|ph|1|True|1",  "3|ph|1|True|2",  "2|ph|1|True|3"};
}

// Goes the whole way round: enter a question through the window, compare the stored rows, then
// leave and reopen to see that the same values are displayed.
void tst_frmred::createOneQuestionOfEachTypeAsAUser()
{
    QFETCH(QString, answerType);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, rights);
    QFETCH(QStringList, key);

    // On the demonstration bank, reached through the main menu's "Вопросы".
    Bank bank(true);
    const qint32 scen = bank.mainValue(QStringLiteral("select min(scenarioid) from scenarii"));
    const QString name =
        bank.mainRows(QStringLiteral("select scenario from scenarii where scenarioid=%1").arg(scen)).value(0);
    const qint32 disc =
        bank.mainValue(QStringLiteral("select disciplinaid from scenarii where scenarioid=%1").arg(scen));
    // The lowest right-hand id in the bank is what key rows hold when the answer type has no
    // right-hand items. It is read before the new question exists, so it can only belong to an
    // older one.
    const qint32 placeholder = bank.mainValue(QStringLiteral("select min(sootvetid) from sootveti"));
    const int before = bank.mainValue(QStringLiteral("select count(*) from voprosi where scenarioid=%1").arg(scen));
    // A new question takes the highest number plus one, not the count plus one; the two differ
    // when the numbers have gaps.
    const int nextNumber =
        bank.mainValue(QStringLiteral("select max(numvopr) from voprosi where scenarioid=%1").arg(scen)) + 1;

    // Null when the menu item is disabled, so the test also requires the menu to allow editing for
    // this test.
    frmred* w = openFromMenu(scen, name, disc);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Редактор вопросов - ") + name);
    QVERIFY(choose(w, "mnuredvoprosadd"));
    QCOMPARE(w->mode(), frmred::Mode::adding);
    QCOMPARE(status(w), QStringLiteral("Новый вопрос ..."));
    QCOMPARE(text(w, "txtredvoprnum"), QString::number(nextNumber));
    // A new question starts out marked, and the stored row is later expected to hold True for
    // pometka.
    QCOMPARE(text(w, "chkredvoprmetka"), QStringLiteral("on"));
    // The type comes first, since it decides which answer boxes are visible, and the helpers
    // refuse hidden ones.
    QVERIFY(pick(w, "cboredvoprtip", answerType));
    QVERIFY(type(w, "rtbredvopros", QStringLiteral("Текст вопроса: ") + answerType));
    for (const QString& b : boxes) {
        const QStringList kv = b.split(QLatin1Char('='));
        QVERIFY2(type(w, kv[0], kv[1]), qPrintable(kv[0]));
    }
    for (const QString& c : choices) {
        const QStringList kv = c.split(QLatin1Char('='));
        // Two parts mean an entry to pick from a list; a name alone means a button to click.
        if (kv.size() == 2)
            QVERIFY2(pick(w, kv[0], kv[1]), qPrintable(kv[0]));
        else
            QVERIFY2(tick(w, kv[0]), qPrintable(kv[0]));
    }
    w->grab().save(QDir::temp().filePath(QStringLiteral("frmred-%1.png").arg(QLatin1String(QTest::currentDataTag()))));
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    QCOMPARE(w->mode(), frmred::Mode::browsing);
    // The saved question becomes the current one and is the last. One argument fills both places:
    // with 10 questions before, the line ends in 11 and 11.
    QCOMPARE(status(w), QStringLiteral("Вопрос № %1 из %1").arg(before + 1));

    // The newest question has the highest id, which holds because nothing else is added in
    // between.
    const qint32 q = bank.mainValue(QStringLiteral("select max(voprosid) from voprosi where scenarioid=%1").arg(scen));
    QCOMPARE(bank.mainRows(
                 QStringLiteral("select alnum, alotvet from alotveti where voprosid=%1 order by alotvetid").arg(q)),
             answers);
    QCOMPARE(bank.mainRows(
                 QStringLiteral("select sonum, sootvet from sootveti where voprosid=%1 order by sootvetid").arg(q)),
             rights);
    QStringList stored;
    auto d = bank.main();
    // Ordering by the key row's own id makes the comparison cover the order of writing as well as
    // the contents.
    auto rs = d->openRecordset(QStringLiteral("select a.alnum, k.sootvetid, k.blok, k.pravilnost, k.pornomer from "
                                              "vopr_alotveti k, alotveti a where k.alotvetid=a.alotvetid and "
                                              "k.voprosid=%1 order by k.vopr_alotvetid")
                                   .arg(q),
                               db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 s = rs->value(1).toLong();
        // Ids differ from bank to bank, so a real right-hand id is turned into its item number and
        // the placeholder into "ph" before comparing.
        const QString soot = s == placeholder
                                 ? QStringLiteral("ph")
                                 : QString::number(bank.mainValue(
                                       QStringLiteral("select sonum from sootveti where sootvetid=%1").arg(s)));
        const db::Value p = rs->value(4);
        stored << QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(rs->value(0).toText(), soot, rs->value(2).toText(), rs->value(3).toText(),
                           p.isNull() ? QStringLiteral("Null") : p.toText());
    }
    QCOMPARE(stored, key);
    QCOMPARE(bank.mainRows(
                 QStringLiteral("select numvopr, pometka, tipvopros, vopros from voprosi where voprosid=%1").arg(q)),
             QStringList{QStringLiteral("%1|True|0|Текст вопроса: ").arg(nextNumber) + answerType});

    // Leave, come back, and find it as entered.
    QVERIFY(choose(w, "mnuredexit"));
    QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmmenu"));
    // The pointer is replaced because the first editor window has been left and must not be used
    // again.
    w = openFromMenu(scen, name, disc);
    QVERIFY(w);
    // The new question has the highest number, so the last button reaches it.
    QVERIFY(press(w, "cmdredvoprlast"));
    QCOMPARE(text(w, "cboredvoprtip"), answerType);
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("Текст вопроса: ") + answerType);
    for (const QString& b : boxes) {
        const QStringList kv = b.split(QLatin1Char('='));
        QCOMPARE(text(w, kv[0]), kv[1]);
    }
    for (const QString& c : choices) {
        const QStringList kv = c.split(QLatin1Char('='));
        // A choice without a value was a click, so its button must read "on"; a list must show the
        // entry picked.
        QCOMPARE(text(w, kv[0]), kv.size() == 2 ? kv[1] : QStringLiteral("on"));
    }
    w->grab().save(
        QDir::temp().filePath(QStringLiteral("frmred-%1-shown.png").arg(QLatin1String(QTest::currentDataTag()))));
}

// Walks through every question of the first demo test by its grid cell, saving a picture of each
// for viewing.
void tst_frmred::onTheDemoBank()
{
    Bank bank(true);
    const qint32 scen = bank.mainValue(QStringLiteral("select min(scenarioid) from scenarii"));
    frmred* w = openEditor(scen, QStringLiteral("Основы информатики"));
    const int count = bank.mainValue(QStringLiteral("select count(*) from voprosi where scenarioid=%1").arg(scen));
    // With no questions the loop below would pass without testing anything.
    QVERIFY(count > 0);
    QCOMPARE(status(w), QStringLiteral("Вопрос № 1 из %1").arg(count));
    for (int k = 0; k < count; ++k) {
        clickCell(w, k);
        // Column k must show question k + 1, and the total must not change along the way.
        QCOMPARE(status(w), QStringLiteral("Вопрос № %1 из %2").arg(k + 1).arg(count));
        w->grab().save(QDir::temp().filePath(QStringLiteral("frmred-demo-%1.png").arg(k + 1)));
    }
}

// Supplies main with a QApplication and runs the slots above. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frmred)
#include "tst_frmred.moc"
