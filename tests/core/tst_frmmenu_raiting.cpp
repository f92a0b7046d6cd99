// The rating caption panel of the main menu window: showing the eleven texts of the current test,
// retitling the tabs as the short names are typed, writing with "Запись" and hiding.

#include "frmmenufixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace frmmenutest;

// Each test opens the window with one test current, shows the panel through its menu command,
// changes boxes and, where writing matters, presses cmdscenraitingrec. Results are read back from
// the scenarii row as well as from the boxes, because typing changes the tab titles at once but
// the row only on writing.
class tst_frmmenu_raiting : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;
    // The discipline and its two tests: one with all eleven texts filled, one created without
    // them.
    qint32 physics = 0, rated = 0, plain = 0;

    // The main menu window returning with `test` current.
    core::frmmenu* menuWith(qint32 test)
    {
        // Both ids are set before the window is opened, since it takes its current test from them;
        // setting them later would not be the same case.
        core::globals().curdisciplinaid = physics;
        core::globals().curscenarioid = test;
        return openMenu();
    }
    static QPlainTextEdit* box(const QWidget* w, const QString& name) { return child<QPlainTextEdit>(w, name); }
    // Boxes count from 0, columns and captions from 1: index 2 is the label "Закладка 3:" and the
    // column msgzagolovok3.
    static QPlainTextEdit* shortName(const QWidget* w, int i)
    {
        return box(w, QStringLiteral("rtbscenraiting_%1").arg(i));
    }
    // The names cross over: the boxes rtbscenraitingzagolovok_0 to _4 show msgraiting1 to
    // msgraiting5, while the short names in rtbscenraiting_0 to _4 come from msgzagolovok1 to
    // msgzagolovok5.
    static QPlainTextEdit* levelText(const QWidget* w, int i)
    {
        return box(w, QStringLiteral("rtbscenraitingzagolovok_%1").arg(i));
    }
    static QTabWidget* tabs(const QWidget* w) { return child<QTabWidget>(w, QStringLiteral("tabscenraiting")); }
    static QStringList tabTitles(const QWidget* w)
    {
        QStringList out;
        for (int i = 0; i < tabs(w)->count(); ++i)
            out << tabs(w)->tabText(i);
        return out;
    }
    // The column name goes into the statement as text and is then used again to read the value
    // from the result.
    QString stored(qint32 test, const QString& column) const
    {
        return bank->value(QStringLiteral("select %1 from scenarii where scenarioid=%2").arg(column).arg(test), column)
            .toText();
    }

  private slots:
    void init()
    {
        bank = std::make_unique<Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        physics = bank->addDiscipline(QStringLiteral("Физика"));
        // The callback fills further columns of the new row; these are the texts that the tests
        // expect in the panel.
        rated = bank->addTest(physics, QStringLiteral("Рейтинг"), [](db::Recordset& rs) {
            rs.setValue(QStringLiteral("tipcon"), db::Value(qint32(2)));
            rs.setValue(QStringLiteral("msgcaption"), db::Value(QStringLiteral("Ваш уровень:")));
            const char* names[] = {"Новичок", "Ученик", "Знаток", "Мастер", "Гуру"};
            for (int i = 0; i < 5; ++i) {
                rs.setValue(QStringLiteral("msgzagolovok%1").arg(i + 1), db::Value(QString::fromUtf8(names[i])));
                rs.setValue(QStringLiteral("msgraiting%1").arg(i + 1),
                            db::Value(QStringLiteral("Текст %1").arg(i + 1)));
            }
        });
        // Added without a callback, so the caption columns get no value from here and stand for a
        // test that has never had a rating text.
        plain = bank->addTest(physics, QStringLiteral("Без рейтинга"));
    }
    void cleanup()
    {
        prompt.reset();
        bank.reset();
    }

    void panelIsHiddenUntilShown()
    {
        core::frmmenu* w = menuWith(rated);
        QVERIFY(!child<QGroupBox>(w, "frascenraiting")->isVisible());
        QCOMPARE(child<QLabel>(w, "lblscenmsgraiting")->text(), QStringLiteral("Надпись:"));
        // The captions count from 1, so label 0 reads "Закладка 1:". The refusal of a long name
        // quotes such a caption.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(child<QLabel>(w, QStringLiteral("lblscenraiting_%1").arg(i))->text(),
                     QStringLiteral("Закладка %1:").arg(i + 1));
        QCOMPARE(child<QPushButton>(w, "cmdscenraitingrec")->text(), QStringLiteral("Запись"));
    }

    void showingFillsTheBoxesAndTheTabs()
    {
        core::frmmenu* w = menuWith(rated);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        QVERIFY(child<QGroupBox>(w, "frascenraiting")->isVisible());
        QCOMPARE(box(w, "rtbscenmsgraiting")->toPlainText(), QStringLiteral("Ваш уровень:"));
        const QStringList names{"Новичок", "Ученик", "Знаток", "Мастер", "Гуру"};
        // The short names serve twice, as tab titles and as the contents of their own boxes; both
        // are compared with one list.
        QCOMPARE(tabTitles(w), names);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(shortName(w, i)->toPlainText(), names[i]);
            QCOMPARE(levelText(w, i)->toPlainText(), QStringLiteral("Текст %1").arg(i + 1));
        }
    }

    void emptyColumnsShowEmptyBoxesAndUntitledTabs()
    {
        core::frmmenu* w = menuWith(plain);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        // Five empty titles, not an empty list: the tabs remain even without names.
        QCOMPARE(tabTitles(w), QStringList(5, QString()));
        QVERIFY(box(w, "rtbscenmsgraiting")->toPlainText().isEmpty());
        for (int i = 0; i < 5; ++i) {
            QVERIFY(shortName(w, i)->toPlainText().isEmpty());
            QVERIFY(levelText(w, i)->toPlainText().isEmpty());
        }
    }

    void typingAShortNameRetitlesItsTabAtOnce()
    {
        core::frmmenu* w = menuWith(rated);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        // setPlainText emits textChanged just as typing does, so the title follows without any
        // write.
        shortName(w, 2)->setPlainText(QStringLiteral("Эксперт"));
        QCOMPARE(tabTitles(w), (QStringList{"Новичок", "Ученик", "Эксперт", "Мастер", "Гуру"}));
        // Hiding without "Запись" keeps what is stored.
        QVERIFY(choose(w, QStringLiteral("mnuraitinghide")));
        QVERIFY(!child<QGroupBox>(w, "frascenraiting")->isVisible());
        QCOMPARE(stored(rated, "msgzagolovok3"), QStringLiteral("Знаток"));
        // Showing again reloads from the row: the typed "Эксперт" is gone, and both box and title
        // are back to "Знаток".
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        QCOMPARE(shortName(w, 2)->toPlainText(), QStringLiteral("Знаток"));
        QCOMPARE(tabs(w)->tabText(2), QStringLiteral("Знаток"));
    }

    void writeStoresTheElevenTextsAndCanBeRepeated()
    {
        core::frmmenu* w = menuWith(plain);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        // The apostrophes check that the text reaches the row unchanged although SQL uses them to
        // delimit text.
        box(w, "rtbscenmsgraiting")->setPlainText(QStringLiteral("Итог 'теста'"));
        for (int i = 0; i < 5; ++i) {
            shortName(w, i)->setPlainText(QStringLiteral("Уровень %1").arg(i + 1));
            // The box holds a bare line feed, while the row is expected to have CR LF, because
            // changed text is converted when written.
            levelText(w, i)->setPlainText(QStringLiteral("Описание\nуровня %1").arg(i + 1));
        }
        QVERIFY(press(w, QStringLiteral("cmdscenraitingrec")));
        QCOMPARE(stored(plain, "msgcaption"), QStringLiteral("Итог 'теста'"));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(stored(plain, QStringLiteral("msgzagolovok%1").arg(i + 1)),
                     QStringLiteral("Уровень %1").arg(i + 1));
            QCOMPARE(stored(plain, QStringLiteral("msgraiting%1").arg(i + 1)),
                     QStringLiteral("Описание\r\nуровня %1").arg(i + 1));
        }
        QCOMPARE(tabs(w)->tabText(4), QStringLiteral("Уровень 5"));
        QVERIFY(child<QGroupBox>(w, "frascenraiting")->isVisible());
        // The other test is untouched.
        QCOMPARE(stored(rated, "msgzagolovok1"), QStringLiteral("Новичок"));

        // A second write needs no new "Показать заголовки"; an emptied box writes empty text.
        shortName(w, 0)->setPlainText(QString());
        levelText(w, 1)->setPlainText(QStringLiteral("Снова"));
        QVERIFY(press(w, QStringLiteral("cmdscenraitingrec")));
        QCOMPARE(stored(plain, "msgzagolovok1"), QString());
        QCOMPARE(stored(plain, "msgraiting2"), QStringLiteral("Снова"));
        // Not touched between the two writes, so it must keep the value from the first one.
        QCOMPARE(stored(plain, "msgzagolovok2"), QStringLiteral("Уровень 2"));
    }

    // "Запись" writes the texts of the boxes nobody changed back as they are stored, line ends
    // and all; the changed box stores its line breaks as CR LF.
    void untouchedBoxesKeepTheirLineEnds()
    {
        const QString caption = QStringLiteral("Ваш\r\nуровень:");
        // Bare line feeds in one column and CR LF in another: converting every box on writing
        // would spoil the first, and writing the box text as it is would spoil the second.
        const QString lf = QStringLiteral("Текст\nс LF");
        const QString crlf = QStringLiteral("Текст\r\nс CR LF\r\n");
        const qint32 test = bank->addTest(physics, QStringLiteral("Строки"), [&](db::Recordset& rs) {
            rs.setValue(QStringLiteral("msgcaption"), db::Value(caption));
            rs.setValue(QStringLiteral("msgzagolovok1"), db::Value(QStringLiteral("Имя\r\nуровня")));
            rs.setValue(QStringLiteral("msgraiting1"), db::Value(lf));
            rs.setValue(QStringLiteral("msgraiting2"), db::Value(crlf));
            rs.setValue(QStringLiteral("msgraiting3"), db::Value(QStringLiteral("Было")));
        });
        core::frmmenu* w = menuWith(test);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        // QPlainTextEdit returns line breaks as a single line feed, so the original line ends
        // cannot be recovered from the box and have to come from the stored text.
        QCOMPARE(box(w, "rtbscenmsgraiting")->toPlainText(), QStringLiteral("Ваш\nуровень:"));
        QCOMPARE(levelText(w, 1)->toPlainText(), QStringLiteral("Текст\nс CR LF\n"));
        // The only box changed, and so the only one whose line break is turned into CR LF.
        levelText(w, 2)->setPlainText(QStringLiteral("Стало\nдве строки"));
        QVERIFY(press(w, QStringLiteral("cmdscenraitingrec")));

        QCOMPARE(stored(test, "msgcaption").toUtf8(), caption.toUtf8());
        QCOMPARE(stored(test, "msgzagolovok1").toUtf8(), QStringLiteral("Имя\r\nуровня").toUtf8());
        // The decisive case: still a bare line feed after the write, although the changed box
        // beside it got CR LF.
        QCOMPARE(stored(test, "msgraiting1").toUtf8(), lf.toUtf8());
        QCOMPARE(stored(test, "msgraiting2").toUtf8(), crlf.toUtf8());
        QCOMPARE(stored(test, "msgraiting3"), QStringLiteral("Стало\r\nдве строки"));
    }

    void aShortNameTooLongIsRefused()
    {
        core::frmmenu* w = menuWith(rated);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        // One character over the limit of 255, in the box with index 1, hence "Закладка 2:" in the
        // message.
        shortName(w, 1)->setPlainText(QString(256, QChar(u'ы')));
        // A valid change made together with the refused one. The caption must stay as it was too,
        // which shows that a refusal writes none of the texts and not just leaves out the long
        // one.
        box(w, "rtbscenmsgraiting")->setPlainText(QStringLiteral("Новая надпись"));
        (*prompt)->answerMessage(ui::Answer::Ok, QStringLiteral("Текст в поле «Закладка 2:» длиннее 255 символов."));
        QVERIFY(press(w, QStringLiteral("cmdscenraitingrec")));
        QCOMPARE(stored(rated, "msgzagolovok2"), QStringLiteral("Ученик"));
        QCOMPARE(stored(rated, "msgcaption"), QStringLiteral("Ваш уровень:"));
        QVERIFY(child<QGroupBox>(w, "frascenraiting")->isVisible());
    }

    void hidingBeforeShowingOnlyKeepsThePanelHidden()
    {
        core::frmmenu* w = menuWith(rated);
        // Hiding is accepted although the panel was never shown, and it leaves the parameter frame
        // visible and raises no message.
        QVERIFY(choose(w, QStringLiteral("mnuraitinghide")));
        QVERIFY(!child<QGroupBox>(w, "frascenraiting")->isVisible());
        QVERIFY(child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY((*prompt)->messages().isEmpty());
    }

    void openingTheCatalogueClosesThePanel()
    {
        core::frmmenu* w = menuWith(rated);
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        shortName(w, 0)->setPlainText(QStringLiteral("не записано"));
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        QVERIFY(!child<QGroupBox>(w, "frascenraiting")->isVisible());
        // While the catalogue is open the panel cannot be called up; panelWorksOnTheTestChosenLast
        // first selects a test with cmdscenselect.
        QVERIFY(!reachable(w, QStringLiteral("mnuraitingshow")));
        QCOMPARE(stored(rated, "msgzagolovok1"), QStringLiteral("Новичок"));
    }

    void panelWorksOnTheTestChosenLast()
    {
        // Opens with the test that has no texts, then switches to the other. "Гуру" in the last
        // box therefore proves that the panel reads the test chosen later and not the one current
        // at opening.
        core::frmmenu* w = menuWith(plain);
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        QVERIFY(pickTest(w, QStringLiteral("Рейтинг")));
        QVERIFY(press(w, QStringLiteral("cmdscenselect")));
        QVERIFY(choose(w, QStringLiteral("mnuraitingshow")));
        QCOMPARE(shortName(w, 4)->toPlainText(), QStringLiteral("Гуру"));
    }
};

// Supplies main() for this test program; the moc output is included after it because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(tst_frmmenu_raiting)
#include "tst_frmmenu_raiting.moc"
