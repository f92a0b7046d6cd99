// The pattern of a window test: build the window, queue the answers of the prompts it will show,
// find a control by its objectName, click it, check what the window shows.

#include "prompt_qtest.h"

#include "platform/ui/prompt.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

Q_DECLARE_METATYPE(ui::Answer)

namespace {

// Stands in for a window of the program: a button that asks before it acts, and a label.
class Frmdemo : public QWidget {
public:
    Frmdemo()
    {
        auto* cmddelete = new QPushButton(QStringLiteral("Удалить"), this);
        cmddelete->setObjectName(QStringLiteral("cmddelete"));
        lblstatus_ = new QLabel(this);
        lblstatus_->setObjectName(QStringLiteral("lblstatus"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(cmddelete);
        layout->addWidget(lblstatus_);
        connect(cmddelete, &QPushButton::clicked, this, &Frmdemo::cmddeleteClick);
    }

private:
    void cmddeleteClick()
    {
        if (ui::prompt().message(QStringLiteral("Удалить запись?"), ui::Buttons::OkCancel) == ui::Answer::Ok)
            lblstatus_->setText(QStringLiteral("Запись удалена"));
        else
            lblstatus_->setText(QStringLiteral("Запись оставлена"));
    }

    QLabel* lblstatus_;
};

} // namespace

class TestWindowPattern : public QObject {
    Q_OBJECT

private slots:
    void clickAsksAndShowsTheOutcome_data()
    {
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<QString>("status");
        QTest::newRow("OK deletes") << ui::Answer::Ok << QStringLiteral("Запись удалена");
        QTest::newRow("Cancel keeps") << ui::Answer::Cancel << QStringLiteral("Запись оставлена");
    }

    void clickAsksAndShowsTheOutcome()
    {
        QFETCH(ui::Answer, answer);
        QFETCH(QString, status);

        Frmdemo window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui::ScopedPrompt prompt;
        prompt->answerMessage(answer, QStringLiteral("Удалить запись?"));

        auto* cmddelete = window.findChild<QPushButton*>(QStringLiteral("cmddelete"));
        QVERIFY(cmddelete);
        QTest::mouseClick(cmddelete, Qt::LeftButton);

        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblstatus"))->text(), status);
        QCOMPARE(prompt->messages().size(), 1);
        QCOMPARE(prompt->messages().first().buttons, ui::Buttons::OkCancel);
        QCOMPARE(prompt->messages().first().caption, ui::applicationTitle);
    }

    // A question the test did not queue fails the test (here expected), and the window goes on as
    // if the user had pressed Cancel.
    void unscriptedQuestionFailsTheTest()
    {
        Frmdemo window;
        window.show();
        ui::ScopedPrompt prompt;

        QEXPECT_FAIL("", "the question was not scripted", Continue);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmddelete")), Qt::LeftButton);

        // The expected failure was used up by the click; had the click not failed, this passing
        // check would count as an unexpected pass and fail the test.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblstatus"))->text(), QStringLiteral("Запись оставлена"));
        QCOMPARE(prompt->failures().size(), 1);
    }
};

QTEST_MAIN(TestWindowPattern)
#include "tst_windowpattern.moc"
