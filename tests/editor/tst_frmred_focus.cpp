// The question editor worked from the keyboard: after "Добавить" or "Редактировать" the caret is
// in the question box whatever had the focus before, and Tab leads from it through the answer rows.

#include "support/frmredfixture.h"

using namespace frmredtest;

class tst_frmred_focus : public QObject
{
    Q_OBJECT

  private slots:
    void cleanup() { closeEditor(); }

    void theCaretStartsInTheQuestionBox_data();
    void theCaretStartsInTheQuestionBox();
};

void tst_frmred_focus::theCaretStartsInTheQuestionBox_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("focusBefore");
    QTest::addColumn<QString>("answerType");
    QTest::addColumn<QStringList>("tabStops");
    const QStringList single{"txtalotvet1_0", "optalotvet1_0", "rtbalotvet1_0", "txtalotvet1_1"};
    const QStringList multiple{"txtalotvet2_0", "chkalotvet2_0", "rtbalotvet2_0", "txtalotvet2_1"};
    // The grid keeps the focus after a click on a number; "|<" after browsing.
    QTest::newRow("add after a grid click") << "mnuredvoprosadd"
                                            << "flxredvoprnum" << QString() << single;
    QTest::newRow("add after browsing") << "mnuredvoprosadd"
                                        << "cmdredvoprfirst" << QString() << single;
    QTest::newRow("add, several answers") << "mnuredvoprosadd"
                                          << "flxredvoprnum" << QStringLiteral("несколько ответов") << multiple;
    QTest::newRow("edit after a grid click") << "mnuredvoprosedit"
                                             << "flxredvoprnum" << QString() << single;
}

void tst_frmred_focus::theCaretStartsInTheQuestionBox()
{
    QFETCH(QString, command);
    QFETCH(QString, focusBefore);
    QFETCH(QString, answerType);
    QFETCH(QStringList, tabStops);

    Bank bank;
    const qint32 scen = bank.addTest();
    bank.addQuestion(scen, 1, QStringLiteral("первый"));
    frmred* w = openEditor(scen);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    child<QWidget>(w, focusBefore)->setFocus();
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, focusBefore));

    QVERIFY(choose(w, command));
    auto* question = child<ui::TextBox>(w, "rtbredvopros");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(question));
    if (!answerType.isEmpty()) {
        QVERIFY(pick(w, "cboredvoprtip", answerType));
        question->setFocus();
    }
    // Typed keys land in the box, next to what an edited question held.
    const QString before = command == QLatin1String("mnuredvoprosadd") ? QString() : QStringLiteral("первый");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    QString typed = question->toPlainText();
    QVERIFY(typed.contains(QStringLiteral("abc")));
    QCOMPARE(typed.remove(QStringLiteral("abc")), before);

    QStringList reached;
    for (qsizetype i = 0; i < tabStops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(reached, tabStops);
}

QTEST_MAIN(tst_frmred_focus)
#include "tst_frmred_focus.moc"
