// "Печать" and "Копировать в WORD" of the appeal window: the shown attempt goes to the printer and
// to the word processor with the texts the window shows, and the window works on afterwards.

#include "core/globals.h"
#include "core/navigation.h"
#include "platform/office/office.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/scriptedprompt.h"
#include "prompt_qtest.h"
#include "results/appealreport.h"
#include "results/frmapp.h"
#include "support/resultsbank.h"
#include "windowtest.h"

#include <QAction>
#include <QTest>

using db::Value;
using resultstest::KeyVariant;

// init opens the appeal window on an attempt with two wrong answers. Both cases then trigger one
// menu item under a recording office and read back what it received. They also check the grid
// cursor and approw, because the report moves through the same grid the user is looking at.
class tst_appealreport : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<resultstest::Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;
    // Created by the registered factory during core::switchwindow; the tests never delete it, and
    // cleanup only drops the pointer.
    results::frmapp* w = nullptr;
    qint32 attempt = 0;

  private slots:
    void init()
    {
        bank = std::make_unique<resultstest::Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        bank->statuses();
        const qint32 t = bank->test(bank->discipline(QStringLiteral("Физика")), QStringLiteral("Механика"));
        // Question 3 is stored and answered before question 1, so the order 1, 3 expected later
        // has to come from sorting by number.
        const qint32 single = bank->choiceQuestion(t, 3, 1, {"один", "два"}, {2}, KeyVariant::editor);
        const qint32 multiple = bank->choiceQuestion(t, 1, 2, {"а", "б", "в"}, {1, 3}, KeyVariant::textReader);
        resultstest::Attempt a;
        a.polsovatelid = bank->user(bank->group(QStringLiteral("А-1")), QStringLiteral("Иванов"), Value("Иван"));
        a.scenarioid = t;
        attempt = bank->attempt(a);
        // The last argument is the stored status. 0 and 2 both count as not right, so both answers
        // are listed and appcount is 2.
        bank->answer(attempt, single, {1}, Value(), 0);
        bank->answer(attempt, multiple, {1, 1}, Value(), 2);
        core::registerWindow(core::WindowId::frmapp, [] { return new results::frmapp; });
        resultstest::standIn(core::WindowId::frmresul, QStringLiteral("frmresul"));
        resultstest::standIn(core::WindowId::frmfind, QStringLiteral("frmfind"));
        resultstest::standIn(core::WindowId::frmmenu, QStringLiteral("frmmenu"));
        // switchwindow takes no attempt id, so the global has to be set before the window is
        // opened.
        core::globals().curoprosid = attempt;
        w = qobject_cast<results::frmapp*>(core::switchwindow(core::WindowId::frmapp));
        QVERIFY(w);
        windowtest::settle();
    }
    void cleanup()
    {
        w = nullptr;
        prompt.reset();
        bank.reset();
    }

    void printsTheShownAttempt()
    {
        office::ScopedRecordingOffice rec;
        QCOMPARE(w->appcount(), 2);
        w->menuItem(QStringLiteral("mnuappprint"))->trigger();
        QCOMPARE(rec->printouts.size(), size_t(1));
        QStringList texts;
        for (const auto& t : rec->printouts[0]->texts)
            texts << t.text;
        QCOMPARE(texts.first(), QStringLiteral("АПЕЛЛЯЦИЯ"));
        // The printout holds the header's first line as a text of its own, whereas the Word
        // document holds the whole header as one text.
        QVERIFY(texts.contains(w->header().split(QStringLiteral("\r\n")).first()));
        // In the order of the grid: question 1 first, then question 3.
        const qsizetype first = texts.indexOf(QStringLiteral("Вопрос 1"));
        const qsizetype second = texts.indexOf(QStringLiteral("Вопрос 3"));
        // indexOf gives -1 for a missing text and the title has index 0, so first > 0 excludes
        // both; second > first then proves that the second heading exists too.
        QVERIFY(first > 0 && second > first);
        QVERIFY(texts.contains(QStringLiteral("Ответ: ") + w->grid().textMatrix(1, 2)));
        // A multiple choice key ends with a separator after its last number, a single choice key
        // does not.
        QVERIFY(texts.contains(QStringLiteral("Правильный ответ: 1, 3, ")));
        QVERIFY(texts.contains(QStringLiteral("Правильный ответ: 2")));
        QVERIFY(rec->printouts[0]->ended);
        // The report walked the answers: the last one's "Ответ:" cell is current, the first question still shown.
        QCOMPARE(w->grid().row(), 2);
        QCOMPARE(w->grid().col(), 2);
        QCOMPARE(w->approw(), 1);
    }

    void copiesTheShownAttemptAndStaysUsable()
    {
        office::ScopedRecordingOffice rec;
        w->menuItem(QStringLiteral("mnuappword"))->trigger();
        QCOMPARE(rec->documents.size(), size_t(1));
        const QStringList texts = rec->documents[0].second.texts();
        QCOMPARE(texts.mid(0, 2), (QStringList{"АПЕЛЛЯЦИЯ", w->header()}));
        // The heading gives the place in the list, then the question number: the second listed
        // answer belongs to question 3, hence 2 (№3).
        QVERIFY(texts.contains(QStringLiteral("1 (№1) ") + QString(43, u'-')));
        QVERIFY(texts.contains(QStringLiteral("2 (№3) ") + QString(43, u'-')));
        QVERIFY(texts.contains(QStringLiteral("Ответ тестируемого: ") + w->grid().textMatrix(2, 2)));
        QCOMPARE(texts.last(), QStringLiteral("Правильный ответ: 2"));
        QVERIFY(w->isEnabled());
        QVERIFY((*prompt)->messages().isEmpty());
        QCOMPARE(w->grid().row(), 2);
        QCOMPARE(w->grid().col(), 2);
        QCOMPARE(w->approw(), 1);
    }
};

QTEST_MAIN(tst_appealreport)
#include "tst_appealreport.moc"
