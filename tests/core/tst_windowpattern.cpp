// The pattern of a window and of its test. The window places its controls with the placement
// builder, connects every handler through the handler guard and keeps multi-line texts in the
// text box; the test builds the window, queues the answers of the prompts it will show, finds a
// control by its objectName, clicks it and checks what the window shows and stores.

#include "prompt_qtest.h"

#include "core/guard.h"
#include "platform/db/engine.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/textbox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(ui::Answer)

namespace
{

// Stands in for a window of the program: a comment box, a button that saves it, a button that
// asks before it acts, one whose work fails in the engine, and a status label.
class Frmdemo : public QWidget
{
  public:
    // What the window would write to its database.
    QString savedComment;

    explicit Frmdemo(const QString& storedComment)
    {
        setObjectName(QStringLiteral("Frmdemo"));
        setFixedSize(ui::sizeFromTwips(4800, 2400));
        rtbcomment_ = ui::place<ui::TextBox>(this, "rtbcomment", 120, 120, 4500, 975);
        auto* cmdsave = ui::button(this, "cmdsave", "Сохранить", 120, 1200, 1335, 375);
        auto* cmddelete = ui::button(this, "cmddelete", "Удалить", 1560, 1200, 1335, 375);
        auto* cmdfail = ui::button(this, "cmdfail", "Сбой", 3000, 1200, 1335, 375);
        lblstatus_ = ui::label(this, "lblstatus", "", 120, 1800, 4500, 255);

        core::connectGuarded(cmdsave, &QPushButton::clicked, this, &Frmdemo::cmdsaveClick);
        core::connectGuarded(cmddelete, &QPushButton::clicked, this, &Frmdemo::cmddeleteClick);
        core::connectGuarded(cmdfail, &QPushButton::clicked, this, &Frmdemo::cmdfailClick);

        rtbcomment_->setStoredText(storedComment);
    }

  private:
    void cmdsaveClick() { savedComment = rtbcomment_->storedText(); }

    void cmddeleteClick()
    {
        if (ui::prompt().message(QStringLiteral("Удалить запись?"), ui::Buttons::OkCancel) == ui::Answer::Ok)
            lblstatus_->setText(QStringLiteral("Запись удалена"));
        else
            lblstatus_->setText(QStringLiteral("Запись оставлена"));
    }

    void cmdfailClick()
    {
        lblstatus_->setText(QStringLiteral("Начато"));
        throw db::Error(3078, QStringLiteral("Ядро базы данных не может найти таблицу 'x'."));
    }

    ui::TextBox* rtbcomment_;
    QLabel* lblstatus_;
};

QPushButton* button(const QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

QString status(const QWidget& w)
{
    return w.findChild<QLabel*>(QStringLiteral("lblstatus"))->text();
}

} // namespace

class tst_windowpattern : public QObject
{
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

        Frmdemo window({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui::ScopedPrompt prompt;
        prompt->answerMessage(answer, QStringLiteral("Удалить запись?"));

        QVERIFY(button(window, "cmddelete"));
        QTest::mouseClick(button(window, "cmddelete"), Qt::LeftButton);

        QCOMPARE(::status(window), status);
        QCOMPARE(prompt->messages().size(), 1);
        QCOMPARE(prompt->messages().first().buttons, ui::Buttons::OkCancel);
        QCOMPARE(prompt->messages().first().caption, ui::applicationTitle);
    }

    // A question the test did not queue fails the test (here expected), and the window goes on as
    // if the user had pressed Cancel.
    void unscriptedQuestionFailsTheTest()
    {
        Frmdemo window({});
        window.show();
        ui::ScopedPrompt prompt;

        QEXPECT_FAIL("", "the question was not scripted", Continue);
        QTest::mouseClick(button(window, "cmddelete"), Qt::LeftButton);

        // The expected failure was used up by the click; had the click not failed, this passing
        // check would count as an unexpected pass and fail the test.
        QCOMPARE(::status(window), QStringLiteral("Запись оставлена"));
        QCOMPARE(prompt->failures().size(), 1);
    }

    // The guard tells the user what the engine said; the handler stopped where it failed and the
    // window goes on.
    void engineFailureIsShownAndTheWindowGoesOn()
    {
        Frmdemo window({});
        window.show();
        ui::ScopedPrompt prompt;
        prompt->answerMessage(ui::Answer::Ok,
                              QStringLiteral("Описание: Ядро базы данных не может найти таблицу 'x'.\nНомер: 3078\n"
                                             "Причина: Ruvidadi.Database"));
        QTest::mouseClick(button(window, "cmdfail"), Qt::LeftButton);
        QCOMPARE(prompt->messages().first().icon, ui::Icon::Critical);
        QCOMPARE(::status(window), QStringLiteral("Начато"));

        prompt->answerMessage(ui::Answer::Ok, QStringLiteral("Удалить запись?"));
        QTest::mouseClick(button(window, "cmddelete"), Qt::LeftButton);
        QCOMPARE(::status(window), QStringLiteral("Запись удалена"));
    }

    // A stored text comes back as stored unless the user changed it; typed lines are joined by CR LF.
    void commentIsSavedAsStoredUnlessTyped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed"); // empty: the user leaves the box alone
        QTest::addColumn<QString>("saved");
        QTest::newRow("untouched LF") << QStringLiteral("a\nb") << QString() << QStringLiteral("a\nb");
        QTest::newRow("untouched CR LF") << QStringLiteral("a\r\nb") << QString() << QStringLiteral("a\r\nb");
        QTest::newRow("typed") << QStringLiteral("a\nb") << QStringLiteral("c") << QStringLiteral("a\r\nbc");
    }

    void commentIsSavedAsStoredUnlessTyped()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        Frmdemo window(stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = window.findChild<ui::TextBox*>(QStringLiteral("rtbcomment"));
        QVERIFY(box);
        if (!typed.isEmpty()) {
            box->setFocus();
            box->moveCursor(QTextCursor::End);
            QTest::keyClicks(box, typed);
        }
        QTest::mouseClick(button(window, "cmdsave"), Qt::LeftButton);
        QCOMPARE(window.savedComment, saved);
    }
};

QTEST_MAIN(tst_windowpattern)
#include "tst_windowpattern.moc"
