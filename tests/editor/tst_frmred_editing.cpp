// The question editor's commands: save (refused boxes, a failed write, another answer type),
// cancel, delete, renumbering, memory and paste, and the choice of a linked document or picture.

#include "support/frmredfixture.h"

#include "editor/questionstore.h"
#include "platform/ui/documentcontainer.h"
#include "platform/ui/imagebox.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <sqlite3.h>

using namespace frmredtest;

namespace
{

// The path is handed back so that the call can be nested inside fileBytes() or used as the file a
// dialog answers with. The default size of 60 by 40 serves tests that compare bytes; a test that
// checks dimensions passes its own size.
QString writePng(const QString& path, QColor color, QSize size = QSize(60, 40))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    img.save(path, "PNG");
    return path;
}

// Gives the raw contents of a file, so a picture read back from the database can be compared byte
// for byte with its source. Comparing decoded images would not notice a picture that had been
// encoded again on the way.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Qt Test runs the private slots in declaration order and takes the rows for a slot from the one
// with the same name plus "_data". Each test builds its own Bank, so the questions of one test do
// not reach another; what the tests share is the navigation and the globals behind
// core::globals().
class tst_frmred_editing : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this after each test function and each data row, also when a failed check has
    // returned early, so a window left open by one test is closed before the next begins. The
    // test's Bank is a local and has already been destroyed by then.
    void cleanup() { closeEditor(); }

    void refusedBoxesKeepTheWindowInEditing_data();
    void refusedBoxesKeepTheWindowInEditing();
    void aSaveThatFailsMidwayLeavesTheOldQuestion();
    void changingTheAnswerType();
    void cancelShowsTheStoredQuestion();
    void renumberingWithTheMessage();
    void memoryAndPasteIntoAnotherTest();
    void deleteRemovesRecordedAnswersAndPicture();
    void deleteOfAQuestionWithManyAnswersKeepsTheWindowServed();
    void attachAPictureAndSeeIt();
    void aRejectedPictureIsNotRemembered();
    void linkedDocumentsInsideAndOutsideTheFolder();
    void leavingWhileAddingStoresNothing();
};

void tst_frmred_editing::refusedBoxesKeepTheWindowInEditing_data()
{
    // The column names must match the QFETCH names in the test. A row gives the box to spoil, the
    // text typed there and the exact message the save has to show.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("question number") << "txtredvoprnum"
                                     << "два"
                                     << "Номер вопроса должен быть целым числом, а не «два». Вопрос не сохранён.";
    // The box refuses other characters as they are typed; a lone minus is what it lets through.
    QTest::newRow("answer number box") << "txtalotvet1_0"
                                       << "-"
                                       << "Ответ 1: в поле номера должно быть целое число, а не «-». Вопрос не "
                                          "сохранён.";
    // One character over the limit of 255. The letter takes two bytes in UTF-8, 512 in all, so the
    // 256 in the message shows that characters are counted and not bytes.
    QTest::newRow("answer of 256 characters") << "rtbalotvet1_0" << QString(256, QChar(u'ж'))
                                              << "Ответ 1: текст длиннее 255 символов (256). Сократите его; вопрос "
                                                 "не сохранён.";
}

void tst_frmred_editing::refusedBoxesKeepTheWindowInEditing()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Bank bank;
    const qint32 scen = bank.addTest();
    bank.addQuestion(scen, 1, QStringLiteral("Старый"));
    frmred* w = openEditor(scen);
    QVERIFY(choose(w, "mnuredvoprosedit"));
    QVERIFY(type(w, "rtbredvopros", QStringLiteral("Новый")));
    // A valid answer is typed first and the row's bad value after it, so the bad value is the one
    // fault in the window. In the third row the box is this same one, and the 256 letters replace
    // the text typed here.
    QVERIFY(type(w, "rtbalotvet1_0", QStringLiteral("ответ")));
    QVERIFY(type(w, box, typed));
    {
        ui::ScopedPrompt prompt;
        // The answer has to be in place before the save is chosen, because the message comes up
        // while that command runs.
        prompt->answerMessage(ui::Answer::Ok, message);
        QVERIFY(choose(w, "mnuredvoprosupdate"));
    }
    QCOMPARE(w->mode(), frmred::Mode::editing);
    // After a refusal the focus must be in the box that was refused, so the user can correct it at
    // once.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, box));
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("Новый"));
    // The window keeps the new text while the database keeps the old one, and the count of zero
    // shows that the valid parts of the edit were not written ahead of the refused one.
    QCOMPARE(bank.mainRows(QStringLiteral("select vopros from voprosi")), QStringList{"Старый"});
    QCOMPARE(bank.mainValue(QStringLiteral("select count(*) from alotveti")), 0);
    // Put right, the same edit saves.
    QVERIFY(type(w, box, box == QLatin1String("rtbalotvet1_0") ? QStringLiteral("ответ") : QStringLiteral("1")));
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    QCOMPARE(w->mode(), frmred::Mode::browsing);
    QCOMPARE(bank.mainRows(QStringLiteral("select vopros from voprosi")), QStringList{"Новый"});
}

void tst_frmred_editing::aSaveThatFailsMidwayLeavesTheOldQuestion()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    const qint32 q1 = bank.addQuestion(scen, 1, QStringLiteral("Первый"));
    bank.addQuestion(scen, 2, QStringLiteral("Второй"));
    const qint32 a = bank.addItem(QStringLiteral("alotveti"), q1, QStringLiteral("старый ответ"), 1);
    bank.addKey(q1, a, db::Value(), 1, true, db::Value(qint32(0)));
    frmred* w = openEditor(scen);
    QVERIFY(choose(w, "mnuredvoprosedit"));
    QVERIFY(type(w, "rtbredvopros", QStringLiteral("Изменённый")));
    // Number 2 already belongs to the second question, so this save must also move that question
    // to 3. A failed save therefore has to leave the numbers of two questions as they were,
    // besides the text and answers of the edited one.
    QVERIFY(type(w, "txtredvoprnum", QStringLiteral("2")));
    for (int i = 0; i < 3; ++i)
        QVERIFY(type(w, indexed("rtbalotvet1", i), QStringLiteral("новый %1").arg(i)));
    {
        // The file refuses the third key row of the question.
        sqlite3* raw = nullptr;
        // A separate connection to the same file, with the name in UTF-8 as SQLite expects. The
        // trigger is stored in the database itself, so it also acts on the editor's connection,
        // and it stays until it is dropped. This connection is closed before the save so that it
        // cannot hold a lock.
        QCOMPARE(sqlite3_open(bank.files().main.toUtf8().constData(), &raw), SQLITE_OK);
        // The trigger counts the key rows the question has before each insert: at 0 and 1 the row
        // goes in, at 2 the insert is aborted. Three answers are typed so that the save gets far
        // enough to meet it.
        QCOMPARE(sqlite3_exec(raw,
                              "CREATE TRIGGER fail_third BEFORE INSERT ON vopr_alotveti WHEN (SELECT count(*) FROM "
                              "vopr_alotveti WHERE voprosid = NEW.voprosid) >= 2 BEGIN SELECT RAISE(ABORT, 'disk "
                              "full'); END",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(raw);
    }
    // The left join keeps a question without answers in the result, so the second question is
    // watched too. With the answer ids included, an old answer replaced by a row of the same text
    // under a new id would also show as a change.
    const QString all = QStringLiteral("select v.numvopr, v.vopros, a.alotvetid, a.alotvet from voprosi v left join "
                                       "alotveti a on a.voprosid=v.voprosid order by v.voprosid");
    const QStringList before = bank.mainRows(all);
    {
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok);
        QVERIFY(choose(w, "mnuredvoprosupdate"));
        // Just the opening of the message is compared, since the rest depends on the error being
        // reported. It is read inside the block because the prompt ends with it.
        QVERIFY(prompt->messages().first().text.startsWith(QStringLiteral("Описание:")));
    }
    QCOMPARE(bank.mainRows(all), before);
    QCOMPARE(w->mode(), frmred::Mode::editing);
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("Изменённый"));
    // With the fault gone the same save goes through.
    {
        sqlite3* raw = nullptr;
        sqlite3_open(bank.files().main.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "DROP TRIGGER fail_third", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    // Nothing is typed again: the save works from what the window still held after the failure.
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    QCOMPARE(w->mode(), frmred::Mode::browsing);
    QCOMPARE(bank.mainRows(QStringLiteral("select numvopr, vopros from voprosi order by numvopr")),
             (QStringList{"2|Изменённый", "3|Второй"}));
    // Three rows and not four: the stored answer has been replaced and not kept beside the new
    // ones.
    QCOMPARE(bank.mainValue(QStringLiteral("select count(*) from alotveti where voprosid=%1").arg(q1)), 3);
}

void tst_frmred_editing::changingTheAnswerType()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    const qint32 q = bank.addQuestion(scen, 1, QStringLiteral("Вопрос"), editor::answertype::matching);
    const qint32 l = bank.addItem(QStringLiteral("alotveti"), q, QStringLiteral("лево"), 1);
    const qint32 r = bank.addItem(QStringLiteral("sootveti"), q, QStringLiteral("право"), 1);
    // The stored question is a complete matching pair: a left item, a right item and a key row
    // that joins them. The change of type then has rows in both answer tables to deal with.
    bank.addKey(q, l, db::Value(r), 1, true, db::Value());
    frmred* w = openEditor(scen);
    QCOMPARE(text(w, indexed("rtbalotvet4", 0)), QStringLiteral("лево"));
    QVERIFY(choose(w, "mnuredvoprosedit"));
    QVERIFY(pick(w, "cboredvoprtip", QStringLiteral("один ответ")));
    QVERIFY(child<QWidget>(w, "fraredtip1")->isVisible());
    QVERIFY(!child<QWidget>(w, "fraredtip4")->isVisible());
    QVERIFY(!child<QWidget>(w, "fraredtip4otvet")->isVisible());
    QCOMPARE(text(w, indexed("rtbalotvet1", 0)), QString()); // the other frame's boxes stay where they were
    QVERIFY(type(w, indexed("rtbalotvet1", 0), QStringLiteral("да")));
    QVERIFY(type(w, indexed("rtbalotvet1", 1), QStringLiteral("нет")));
    // The second answer is marked, not the first, so a window that merely fell back to its first
    // option after the save would fail the check at the end.
    QVERIFY(tick(w, indexed("optalotvet1", 1)));
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    QCOMPARE(bank.mainRows(QStringLiteral("select tipotvet from voprosi")), QStringList{"1"});
    QCOMPARE(bank.mainRows(QStringLiteral("select alotvet from alotveti order by alnum")), (QStringList{"да", "нет"}));
    // Saving as a single-answer question replaces the left-hand answers but leaves the right-hand
    // item in its table. A change to how the save clears old answers will show up here.
    QCOMPARE(bank.mainRows(QStringLiteral("select sootvet from sootveti")), QStringList{"право"});
    QCOMPARE(text(w, "cboredvoprtip"), QStringLiteral("один ответ"));
    QCOMPARE(text(w, indexed("optalotvet1", 1)), QStringLiteral("on"));
    QCOMPARE(text(w, indexed("optalotvet1", 0)), QStringLiteral("off"));
}

void tst_frmred_editing::cancelShowsTheStoredQuestion()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    bank.addQuestion(scen, 1, QStringLiteral("первый"));
    // The gap between 1 and 7 tells two rules apart: a new question is offered the highest number
    // plus one, 8, and not the number of questions plus one, which would be 3.
    bank.addQuestion(scen, 7, QStringLiteral("седьмой"));
    frmred* w = openEditor(scen);
    QVERIFY(choose(w, "mnuredvoprosedit"));
    QVERIFY(type(w, "rtbredvopros", QStringLiteral("набранное")));
    QVERIFY(choose(w, "mnuredvoproscancel"));
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("первый"));
    // Both type lists must be locked again once editing ends.
    QVERIFY(!child<QComboBox>(w, "cboredoletip")->isEnabled());
    QVERIFY(!child<QComboBox>(w, "cboredvoprtip")->isEnabled());
    QVERIFY(choose(w, "mnuredvoprosadd"));
    QCOMPARE(text(w, "txtredvoprnum"), QStringLiteral("8"));
    QVERIFY(choose(w, "mnuredvoproscancel"));
    // Adding began while the first question was shown, yet cancelling it lands on the last
    // question and not on the one left behind.
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("седьмой"));
    QCOMPARE(bank.mainValue(QStringLiteral("select count(*) from voprosi")), 2);
}

void tst_frmred_editing::renumberingWithTheMessage()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    // Two questions share number 3, so the numbers alone do not say which comes first. The test
    // does not assume an order: it reads the texts in grid order into listed and expects
    // renumbering to keep exactly that order, turning 3, 3, 10 into 1, 2, 3.
    bank.addQuestion(scen, 3, QStringLiteral("a"));
    bank.addQuestion(scen, 3, QStringLiteral("b"));
    bank.addQuestion(scen, 10, QStringLiteral("c"));
    frmred* w = openEditor(scen);
    QVERIFY(press(w, "cmdredvoprlast"));
    QStringList listed;
    for (int k = 0; k < 3; ++k) {
        clickCell(w, k);
        listed << text(w, "rtbredvopros");
    }
    {
        ui::ScopedPrompt prompt;
        prompt->answerMessage(
            ui::Answer::Ok,
            QStringLiteral("Перенумерация прошла успешно. Вопросы имеют последовательные номера, начиная с 1."));
        QVERIFY(choose(w, "mnuredservicenumvopr"));
    }
    QCOMPARE(bank.mainRows(QStringLiteral("select numvopr, vopros from voprosi order by numvopr")),
             (QStringList{"1|" + listed[0], "2|" + listed[1], "3|" + listed[2]}));
    // The loop ended on the third cell, so that question was current when the command ran. It must
    // still be shown afterwards, now with number 3 in place of 10.
    QCOMPARE(text(w, "rtbredvopros"), listed[2]);
    QCOMPARE(text(w, "txtredvoprnum"), QStringLiteral("3"));
}

void tst_frmred_editing::memoryAndPasteIntoAnotherTest()
{
    Bank bank;
    const qint32 first = bank.addTest(QStringLiteral("Первый тест"));
    const qint32 second = bank.addTest(QStringLiteral("Второй тест"));
    // Questions are numbered from 1 and grid columns from 0, so column k holds question k + 1. The
    // selections below rely on this. The counts also rely on the question memory being empty when
    // the test starts.
    for (int n = 1; n <= 5; ++n)
        bank.addQuestion(first, n, QStringLiteral("вопрос %1").arg(n));
    const qint32 q3 = bank.mainValue(QStringLiteral("select voprosid from voprosi where vopros='вопрос 3'"));
    const qint32 q4 = bank.mainValue(QStringLiteral("select voprosid from voprosi where vopros='вопрос 4'"));
    // Question 3 is a matching question with a picture kind; question 4 a picture question.
    bank.main()->execute(QStringLiteral("update voprosi set tipotvet=4 where voprosid=%1").arg(q3));
    const qint32 l = bank.addItem(QStringLiteral("alotveti"), q3, QStringLiteral("лево"), 1);
    const qint32 r = bank.addItem(QStringLiteral("sootveti"), q3, QStringLiteral("право"), 1);
    bank.addKey(q3, l, db::Value(r), 1, true, db::Value());
    // A second key row for the same pair, marked wrong where the first is marked right. The copy
    // must carry over both, in this order.
    bank.addKey(q3, l, db::Value(r), 1, false, db::Value());
    bank.main()->execute(QStringLiteral("update voprosi set tipvopros=2 where voprosid=%1").arg(q4));
    const QByteArray picture = fileBytes(writePng(QDir(bank.folder()).filePath(QStringLiteral("p.png")), Qt::green));
    bank.addPicture(q4, picture);

    frmred* w = openEditor(first, QStringLiteral("Первый тест"));
    // The selection runs backwards, from column 3 to column 1, and must still take in columns 1, 2
    // and 3, which are questions 2, 3 and 4.
    selectCells(w, 3, 1); // from cell 4 back to cell 2
    QVERIFY(choose(w, "mnuredvoprmemadd"));
    for (int k = 0; k < 5; ++k)
        QCOMPARE(cellColour(w, k), (k >= 1 && k <= 3) ? QColor(0, 0, 255) : QColor(0, 0, 0));
    QCOMPARE(core::globals().voprmemcount, 3);
    selectCells(w, 1, 3);
    QVERIFY(choose(w, "mnuredvoprmemadd"));
    // Adding the same three again leaves the count at 3: a question already in memory is not
    // entered twice.
    QCOMPARE(core::globals().voprmemcount, 3);
    selectCells(w, 2, 2);
    QVERIFY(choose(w, "mnuredvoprmemdel"));
    QCOMPARE(cellColour(w, 2), QColor(0, 0, 0));
    // The first voprmemcount entries are the ones that count, so the list is cut to that length
    // before comparing. Taking out the middle question closes the gap, leaving questions 2 and 4
    // in their order.
    QCOMPARE(
        core::globals().voprmem.mid(0, core::globals().voprmemcount),
        (QVector<qint32>{bank.mainValue(QStringLiteral("select voprosid from voprosi where vopros='вопрос 2'")), q4}));
    // This selection mixes a question already out of memory (3) with one still in it (4). Question
    // 2 alone remains, and the additions below rebuild the order 2, 3, 4 that the paste is
    // expected to follow.
    selectCells(w, 2, 3);
    QVERIFY(choose(w, "mnuredvoprmemdel"));
    selectCells(w, 1, 2);
    QVERIFY(choose(w, "mnuredvoprmemadd")); // memory: вопрос 2, вопрос 3
    selectCells(w, 3, 3);
    QVERIFY(choose(w, "mnuredvoprmemadd")); // and вопрос 4
    QVERIFY(choose(w, "mnuredexit"));

    // A new window of the other test shows every cell black; the paste copies the three.
    bank.addQuestion(second, 1, QStringLiteral("свой"));
    w = openEditor(second, QStringLiteral("Второй тест"));
    // While the paste lets pending events run, no command of the window can start.
    bool ranDuringPaste = false, usableDuringPaste = false;
    // A zero timer fires as soon as events are processed, which here happens within the paste
    // command. The window is its context object, so the timer goes with the window.
    QTimer::singleShot(0, w, [&] {
        ranDuringPaste = true;
        usableDuringPaste = reachable(w, "mnuredvoprospaste") || reachable(w, "mnuredvoprosadd") ||
                            child<QWidget>(w, "cmdredvoprlast")->isEnabled();
    });
    QVERIFY(choose(w, "mnuredvoprospaste"));
    // Without this check the next one could pass for nothing, since usableDuringPaste starts as
    // false and would stay so if the timer never ran.
    QVERIFY(ranDuringPaste);
    QVERIFY(!usableDuringPaste);
    QVERIFY(reachable(w, "mnuredvoprospaste"));
    QCOMPARE(
        bank.mainRows(
            QStringLiteral("select numvopr, vopros from voprosi where scenarioid=%1 order by numvopr").arg(second)),
        (QStringList{"1|свой", "2|вопрос 2", "3|вопрос 3", "4|вопрос 4"}));
    QCOMPARE(grid(w)->cols(), 4);
    // The copies are not shown as remembered, although the questions they were made from are still
    // in memory.
    for (int k = 0; k < 4; ++k)
        QCOMPARE(cellColour(w, k), QColor(0, 0, 0));
    QCOMPARE(status(w), QStringLiteral("Вопрос № 4 из 4"));
    QCOMPARE(w->mode(), frmred::Mode::browsing);
    const qint32 c3 = bank.mainValue(
        QStringLiteral("select voprosid from voprosi where scenarioid=%1 and vopros='вопрос 3'").arg(second));
    const qint32 c4 = bank.mainValue(
        QStringLiteral("select voprosid from voprosi where scenarioid=%1 and vopros='вопрос 4'").arg(second));
    // All three tables are tied to the copied question's id. A key row that still pointed at the
    // answers of the original would drop out of the join and leave fewer than two rows.
    QCOMPARE(bank.mainRows(QStringLiteral("select a.alotvet, s.sootvet, k.pravilnost from vopr_alotveti k, alotveti "
                                          "a, sootveti s where k.alotvetid=a.alotvetid and k.sootvetid=s.sootvetid "
                                          "and k.voprosid=%1 and a.voprosid=%1 and s.voprosid=%1 order by "
                                          "k.vopr_alotvetid")
                               .arg(c3)),
             (QStringList{"лево|право|True", "лево|право|False"}));
    auto pics = bank.pictures();
    QCOMPARE(Bank::rows(*pics, QStringLiteral("select count(*) from voprpici where voprosid=%1").arg(c4)),
             QStringList{"1"});
    auto rs = pics->openRecordset(QStringLiteral("select voprpic from voprpici where voprosid=%1").arg(c4),
                                  db::RecordsetType::Snapshot);
    QCOMPARE(rs->value(0).toBinary(), picture);
    // The memory stays: pasting again makes further copies.
    QVERIFY(choose(w, "mnuredvoprospaste"));
    // Four questions after the first paste and three more copies make 7.
    QCOMPARE(bank.mainValue(QStringLiteral("select count(*) from voprosi where scenarioid=%1").arg(second)), 7);
}

void tst_frmred_editing::deleteRemovesRecordedAnswersAndPicture()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    bank.addQuestion(scen, 1, QStringLiteral("q1"));
    const qint32 q2 = bank.addQuestion(scen, 2, QStringLiteral("q2"), 1, editor::questionkind::picture);
    bank.addQuestion(scen, 3, QStringLiteral("q3"));
    bank.addPicture(q2, fileBytes(writePng(QDir(bank.folder()).filePath(QStringLiteral("p.png")), Qt::green)));
    bank.addRecordedAnswer(q2);
    frmred* w = openEditor(scen);
    // Column 1 is the second question. Once it is deleted the third moves into its place and is
    // shown, so the status reads 2 of 2.
    clickCell(w, 1);
    QVERIFY(choose(w, "mnuredvoprosdelete"));
    QCOMPARE(status(w), QStringLiteral("Вопрос № 2 из 2"));
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("q3"));
    auto answers = bank.answers();
    auto pics = bank.pictures();
    // Recorded answers and pictures are read through connections of their own, apart from the main
    // one, so removing the question from the main tables does not show that these rows went too.
    QCOMPARE(Bank::rows(*answers, QStringLiteral("select count(*) from otveti")), QStringList{"0"});
    QCOMPARE(Bank::rows(*pics, QStringLiteral("select count(*) from voprpici")), QStringList{"0"});
    // Two more deletions empty the test. The window must then offer adding, but neither editing
    // nor deleting.
    QVERIFY(choose(w, "mnuredvoprosdelete"));
    QVERIFY(choose(w, "mnuredvoprosdelete"));
    QCOMPARE(status(w), QStringLiteral("Вопрос № 0 из 0"));
    QVERIFY(!reachable(w, "mnuredvoprosedit"));
    QVERIFY(!reachable(w, "mnuredvoprosdelete"));
    QVERIFY(reachable(w, "mnuredvoprosadd"));
}

// A question answered many times is deleted with the window served under the busy pointer (a
// zero timer fires inside the deletion), and its answers go.
void tst_frmred_editing::deleteOfAQuestionWithManyAnswersKeepsTheWindowServed()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    const qint32 q = bank.addQuestion(scen, 1, QStringLiteral("q1"));
    bank.addQuestion(scen, 2, QStringLiteral("q2"));
    {
        auto d = bank.answers();
        // One row is seeded and the loop copies the existing rows eight times, doubling them each
        // time: 2, 4, 8 and so on up to 256 recorded answers. The block closes this connection
        // before the editor opens.
        d->execute(QStringLiteral("insert into otveti(oprosid, voprosid, itog) values(1, %1, 1)").arg(q));
        for (int i = 0; i < 8; ++i)
            d->execute(QStringLiteral("insert into otveti(oprosid, voprosid, itog) select oprosid + 1, voprosid, itog "
                                      "from otveti where voprosid=%1")
                           .arg(q));
    }
    frmred* w = openEditor(scen);
    windowtest::Pauses pauses;
    // Watching starts right before the deletion and stops right after it, so the pauses seen
    // belong to that command and not to the opening of the window.
    pauses.start();
    QVERIFY(choose(w, "mnuredvoprosdelete"));
    pauses.stop();
    QVERIFY(pauses.servedUnderTheBusyPointer());
    QCOMPARE(text(w, "rtbredvopros"), QStringLiteral("q2"));
    auto answers = bank.answers();
    QCOMPARE(Bank::rows(*answers, QStringLiteral("select count(*) from otveti")), QStringList{"0"});
}

void tst_frmred_editing::attachAPictureAndSeeIt()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    bank.addQuestion(scen, 1, QStringLiteral("обычный"));
    const QString png = writePng(QDir(bank.folder()).filePath(QStringLiteral("рисунок.png")), Qt::red, QSize(90, 45));
    frmred* w = openEditor(scen);
    QVERIFY(choose(w, "mnuredvoprosadd"));
    QVERIFY(type(w, "rtbredvopros", QStringLiteral("Что на рисунке?")));
    QVERIFY(pick(w, "cboredoletip", QStringLiteral("с карт.")));
    {
        ui::ScopedPrompt prompt;
        prompt->answerOpenFile(png);
        QVERIFY(choose(w, "mnuredvoprosolelink"));
    }
    auto* image = child<ui::ImageBox>(w, "Imageredvopros");
    QVERIFY(image->isVisible());
    QCOMPARE(image->pictureSize(), QSize(90, 45));
    // Positions are compared in twips. The picture stands at 120, 120 and the question's text box
    // must begin exactly at its lower edge, without overlap or gap.
    const QRect img = frmred::twipsOf(image);
    QCOMPARE(img.topLeft(), QPoint(120, 120));
    QCOMPARE(frmred::twipsOf(child<QWidget>(w, "rtbredvopros")).top(), img.top() + img.height());
    QVERIFY(type(w, indexed("rtbalotvet1", 0), QStringLiteral("красное")));
    // The screenshot is there to be looked at; no check depends on it.
    w->grab().save(QDir::temp().filePath(QStringLiteral("frmred-picture.png")));
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    const qint32 q = bank.mainValue(QStringLiteral("select max(voprosid) from voprosi"));
    auto pics = bank.pictures();
    auto rs = pics->openRecordset(QStringLiteral("select voprpic from voprpici where voprosid=%1").arg(q),
                                  db::RecordsetType::Snapshot);
    QVERIFY(!rs->eof());
    QCOMPARE(rs->value(0).toBinary(), fileBytes(png));
    // The recordset is released before the database it was read from, and both before the window
    // is closed and opened again.
    rs.reset();
    pics.reset();

    // Leave and come back: the picture is shown from the database; the plain question before it
    // shows no image, and a picture question without a stored picture shows an empty one.
    QVERIFY(choose(w, "mnuredexit"));
    // Added while no editor is open, so the next window loads it from the database. It is the
    // third question and therefore sits in column 2.
    const qint32 empty = bank.addQuestion(scen, 3, QStringLiteral("без рисунка"), 1, editor::questionkind::picture);
    (void)empty;
    w = openEditor(scen);
    image = child<ui::ImageBox>(w, "Imageredvopros");
    QVERIFY(!image->isVisible());
    clickCell(w, 1);
    QVERIFY(image->isVisible());
    QCOMPARE(image->pictureSize(), QSize(90, 45));
    clickCell(w, 2);
    QVERIFY(image->isVisible());
    QVERIFY(!image->hasPicture());
}

void tst_frmred_editing::aRejectedPictureIsNotRemembered()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    const QString good = writePng(QDir(bank.folder()).filePath(QStringLiteral("a.png")), Qt::blue);
    const QString bad = QDir(bank.folder()).filePath(QStringLiteral("not-a-picture.png"));
    {
        QFile f(bad);
        f.open(QIODevice::WriteOnly);
        // The name ends in .png but the content is plain text, so the file must be judged by what
        // it holds.
        f.write("just text");
    }
    frmred* w = openEditor(scen);
    QVERIFY(choose(w, "mnuredvoprosadd"));
    QVERIFY(pick(w, "cboredoletip", QStringLiteral("с карт.")));
    {
        // Cancel before any file was chosen sets nothing: the kind stays, no picture is pending.
        ui::ScopedPrompt prompt;
        prompt->cancelFileDialog(ui::FileDialog::Open);
        QVERIFY(choose(w, "mnuredvoprosolelink"));
    }
    QCOMPARE(text(w, "cboredoletip"), QStringLiteral("с карт."));
    {
        ui::ScopedPrompt prompt;
        prompt->answerOpenFile(good);
        QVERIFY(choose(w, "mnuredvoprosolelink"));
    }
    {
        // A file that is no picture: back to "обыч.", the good picture stays the chosen one.
        ui::ScopedPrompt prompt;
        prompt->answerOpenFile(bad);
        QVERIFY(choose(w, "mnuredvoprosolelink"));
    }
    QCOMPARE(text(w, "cboredoletip"), QStringLiteral("обыч."));
    QVERIFY(!child<QWidget>(w, "Imageredvopros")->isVisible());
    // With the picture hidden, the text box moves back up to 120, the place the picture would
    // otherwise take.
    QCOMPARE(frmred::twipsOf(child<QWidget>(w, "rtbredvopros")).top(), 120);
    // The kind is set back to a picture without choosing a file again. The saved bytes then show
    // that the earlier good file was still the pending one.
    QVERIFY(pick(w, "cboredoletip", QStringLiteral("с карт.")));
    QVERIFY(type(w, indexed("rtbalotvet1", 0), QStringLiteral("синее")));
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    auto pics = bank.pictures();
    auto rs = pics->openRecordset(QStringLiteral("select voprpic from voprpici"), db::RecordsetType::Snapshot);
    QVERIFY(!rs->eof());
    QCOMPARE(rs->value(0).toBinary(), fileBytes(good));
}

void tst_frmred_editing::linkedDocumentsInsideAndOutsideTheFolder()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    QDir(bank.folder()).mkpath(QStringLiteral("docs"));
    const QString inside = QDir(bank.folder()).filePath(QStringLiteral("docs/условие.txt"));
    {
        QFile f(inside);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("Текст условия задачи").toUtf8());
    }
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("secret.txt"));
    {
        QFile f(outside);
        f.open(QIODevice::WriteOnly);
        f.write("outside");
    }
    // A link inside the folder that leads out of it.
    const QString sneaky = QDir(bank.folder()).filePath(QStringLiteral("docs/link.txt"));
    QFile::link(outside, sneaky);

    frmred* w = openEditor(scen);
    QVERIFY(choose(w, "mnuredvoprosadd"));
    QVERIFY(type(w, "rtbredvopros", QStringLiteral("Прочтите условие")));
    QVERIFY(pick(w, "cboredoletip", QStringLiteral("слож.")));
    {
        ui::ScopedPrompt prompt;
        prompt->answerOpenFile(inside);
        QVERIFY(choose(w, "mnuredvoprosolelink"));
    }
    auto* ole = child<ui::DocumentContainer>(w, "Oleredvopros");
    QVERIFY(ole->isVisible());
    QVERIFY(ole->previewed());
    // The box shows the full path of the chosen file, while the save stores it relative to the
    // bank's folder, as docs/условие.txt.
    QCOMPARE(text(w, "txtredvoprosolelink"), inside);
    const QRect c = frmred::twipsOf(ole);
    QCOMPARE(frmred::twipsOf(child<QWidget>(w, "rtbredvopros")).top(), c.top() + c.height());
    QVERIFY(type(w, indexed("rtbalotvet1", 0), QStringLiteral("понял")));
    w->grab().save(QDir::temp().filePath(QStringLiteral("frmred-linked.png")));
    QVERIFY(choose(w, "mnuredvoprosupdate"));
    QCOMPARE(bank.mainRows(QStringLiteral("select tipvopros, linkvopros from voprosi")),
             QStringList{QStringLiteral("1|docs/условие.txt")});
    QVERIFY(ole->previewed()); // shown again from the stored path

    // Outside the folder: the message, the whole path stored, nothing previewed.
    QVERIFY(choose(w, "mnuredvoprosedit"));
    {
        ui::ScopedPrompt prompt;
        prompt->answerOpenFile(outside);
        QVERIFY(choose(w, "mnuredvoprosolelink"));
    }
    QVERIFY(!ole->previewed());
    {
        ui::ScopedPrompt prompt;
        // The message about the path is expected at the save and not when the file is chosen. It
        // does not stop the save, which goes on to store the full path.
        prompt->answerMessage(ui::Answer::Ok, editor::linkPathMessage);
        QVERIFY(choose(w, "mnuredvoprosupdate"));
    }
    QCOMPARE(bank.mainRows(QStringLiteral("select linkvopros from voprosi")), QStringList{outside});
    // A symbolic link inside the folder that points out of it is not previewed either.
    QVERIFY(ui::DocumentContainer::resolvedInside(sneaky, bank.folder()).isEmpty());
    // The opposite case: a file that really lies in the folder must resolve, or a function that
    // returned an empty path for everything would pass the checks around it.
    QVERIFY(!ui::DocumentContainer::resolvedInside(inside, bank.folder()).isEmpty());
    // The first ".." leads from docs back to the folder and the second to its parent, so x would
    // lie beside the folder although the path begins with the folder's name.
    QVERIFY(ui::DocumentContainer::resolvedInside(bank.folder() + QStringLiteral("/docs/../../x"), bank.folder())
                .isEmpty());
}

void tst_frmred_editing::leavingWhileAddingStoresNothing()
{
    Bank bank;
    const qint32 scen = bank.addTest();
    frmred* w = openEditor(scen);
    QVERIFY(choose(w, "mnuredvoprosadd"));
    // With no questions in the test, the first number offered is 1.
    QCOMPARE(text(w, "txtredvoprnum"), QStringLiteral("1"));
    QVERIFY(type(w, "rtbredvopros", QStringLiteral("не сохранять")));
    QVERIFY(choose(w, "mnuredexit"));
    QCOMPARE(core::currentWindow()->objectName(), QStringLiteral("frmmenu"));
    QCOMPARE(bank.mainValue(QStringLiteral("select count(*) from voprosi")), 0);
}

// The class with Q_OBJECT is defined in this source file, so the generated .moc file has to be
// included after it.
QTEST_MAIN(tst_frmred_editing)
#include "tst_frmred_editing.moc"
