// "Печать" and "Копировать в Excel" of the statistics window: what the window shows goes to the
// printer and the spreadsheet, before and after a computation and after "Другая статистика".

#include "core/navigation.h"
#include "platform/office/office.h"
#include "platform/ui/scriptedprompt.h"
#include "prompt_qtest.h"
#include "results/frmstat.h"
#include "results/statreport.h"
#include "support/statsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

// Checks what the statistics window prints and copies to the spreadsheet, using a recording office
// in place of real output. init() stores one attempt at a two-question test, one answer right and
// one wrong, and makes that test the current one before a window is opened. One test uses the menu
// straight after opening; the other computes first, goes back to the selection and then expects
// the computed table in both outputs.
class tst_statreport : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<statstest::Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;

    results::frmstat* open()
    {
        auto* w = qobject_cast<results::frmstat*>(core::switchwindow(core::WindowId::frmstat));
        windowtest::settle();
        return w;
    }
    static void press(results::frmstat* w, const char* name)
    {
        // The button's name doubles as the failure message, so a failed press tells which step of
        // the sequence broke.
        QVERIFY2(windowtest::press(w, QString::fromLatin1(name)), name);
    }

  private slots:
    void init()
    {
        bank = std::make_unique<statstest::Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        core::registerWindow(core::WindowId::frmstat, [] { return new results::frmstat; });
        const qint32 scen = bank->addTest(QStringLiteral("Алгебра"));
        const qint32 user = bank->addUser(bank->addGroup(QStringLiteral("ИВТ-31")), QStringLiteral("Петров"));
        const qint32 q1 = bank->addQuestion(scen, 1);
        const qint32 q2 = bank->addQuestion(scen, 2);
        const qint32 attempt = bank->addAttempt(user, scen);
        bank->addAnswer(attempt, q1, db::Value(qint32(1)));
        bank->addAnswer(attempt, q2, db::Value(qint32(0)));
        core::globals().curscenarioid = scen;
        core::globals().curscenario = QStringLiteral("Алгебра");
    }
    void cleanup()
    {
        prompt.reset();
        bank.reset();
    }

    void beforeAnyComputationTheHeadingAlone()
    {
        office::ScopedRecordingOffice rec;
        results::frmstat* w = open();
        QVERIFY(w);
        w->menuItem(QStringLiteral("mnustatprint"))->trigger();
        w->menuItem(QStringLiteral("mnustatexcel"))->trigger();
        QCOMPARE(rec->printouts.size(), size_t(1));
        QVERIFY(rec->printouts[0]->boxes.empty());
        QCOMPARE(rec->printouts[0]->texts.at(0).text, QStringLiteral("Тема: Алгебра"));
        QCOMPARE(rec->workbooks.size(), size_t(1));
        // Row 4 is the row in which the computed sheet has its column captions, so no question
        // rows follow. The printout differs: it has no boxes at all.
        QCOMPARE(rec->workbooks[0].second.lastRow(), 4);
        // The sheet has no space after the colon, while the printed heading has one; the two texts
        // are compared separately.
        QCOMPARE(rec->workbooks[0].second.displayText(2, 1), QStringLiteral("Тема:Алгебра"));
    }

    void theComputedStatisticsAlsoAfterReturningToTheSelection()
    {
        office::ScopedRecordingOffice rec;
        results::frmstat* w = open();
        press(w, "cmdstataddall");
        press(w, "cmdstatbegin");
        QCOMPARE(w->statcount(), 2);
        // Leaves the results before either output is asked for, so both must come from the
        // statistics kept by the window.
        press(w, "cmdstatresexit");
        w->menuItem(QStringLiteral("mnustatexcel"))->trigger();
        w->menuItem(QStringLiteral("mnustatprint"))->trigger();
        const office::Workbook& b = rec->workbooks.at(0).second;
        QStringList rows;
        // Starts at the caption row and runs to the last used row, so a surplus row would fail the
        // comparison too.
        for (int r = 4; r <= b.lastRow(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c)
                cells << b.displayText(r, c);
            rows << cells.join('|');
        }
        // Both questions were answered once: question 1 has 1 right of 1, 100 %, and question 2
        // has 0 of 1, 0 %.
        QCOMPARE(rows, (QStringList{"№ п/п|№ вопроса|Всего|Прав.|% прав.", "1|1|1|1|100 %", "2|2|1|0|0 %"}));
        // Captions and two questions, five columns wide: 3 * 5 = 15 boxes.
        QCOMPARE(rec->printouts.at(0)->boxes.size(), size_t(15));
        QCOMPARE(w->statcount(), 2); // the window is unchanged
        QVERIFY((*prompt)->messages().isEmpty());
    }
};

QTEST_MAIN(tst_statreport)
#include "tst_statreport.moc"
