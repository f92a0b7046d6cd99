// "Копировать в WORD" of the main menu window: the current test goes to the word processor, the
// window keeps its test and lists, and works on afterwards.

#include "core/frmmenufixture.h"
#include "interchange/commands.h"
#include "interchange/wordcopy.h"
#include "platform/office/office.h"

#include <QListWidget>
#include <QTest>

using namespace frmmenutest;

class tst_wordcopy : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;
    qint32 physics = 0, optics = 0;

  private slots:
    void init()
    {
        bank = std::make_unique<Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        interchange::registerCommands();
        physics = bank->addDiscipline(QStringLiteral("Физика"));
        bank->addTest(physics, QStringLiteral("Механика"));
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        const qint32 q = bank->addQuestion(optics);
        bank->addQuestion(optics);
        {
            auto d = bank->main();
            d->execute(QStringLiteral("update voprosi set tipvopros=2 where voprosid=") + QString::number(q));
        }
        bank->addPicture(q);
        core::Globals& g = core::globals();
        g.curdisciplinaid = physics;
        g.curscenarioid = optics;
        g.curscenario = QStringLiteral("Оптика");
    }
    void cleanup()
    {
        prompt.reset();
        bank.reset();
    }

    void copiesTheCurrentTestAndLeavesTheWindowAsItWas()
    {
        office::ScopedRecordingOffice rec;
        core::frmmenu* w = openMenu();
        QVERIFY(w->maindb());
        QVERIFY(choose(w, QStringLiteral("mnuscenword")));
        QCOMPARE(rec->documents.size(), size_t(1));
        QCOMPARE(rec->documents[0].first, QStringLiteral("Тест Оптика"));
        const QStringList texts = rec->documents[0].second.texts();
        QCOMPARE(texts.mid(0, 2), (QStringList{"Тема: Оптика", "Дисциплина: Физика"}));
        // Two question blocks; the stored bytes of the fixture are no picture, which a line says.
        QCOMPARE(texts.count(QString(59, u'*')), 2);
        QVERIFY(texts.contains(QStringLiteral("*2 (№1)")));
        QVERIFY((*prompt)->messages().isEmpty());
        QVERIFY(w->isEnabled());
        QCOMPARE(core::currentWindow(), w);
        QCOMPARE(core::globals().curscenarioid, optics);
        QVERIFY(w->maindb());
        // A second copy makes a second document; the first one is untouched.
        QVERIFY(choose(w, QStringLiteral("mnuscenword")));
        QCOMPARE(rec->documents.size(), size_t(2));
        QCOMPARE(rec->documents[0].second.texts(), texts);
    }

    void isOutOfReachWithoutACurrentTest()
    {
        office::ScopedRecordingOffice rec;
        core::globals().curscenarioid = 0;
        core::frmmenu* w = openMenu();
        QVERIFY(!choose(w, QStringLiteral("mnuscenword")));
        QVERIFY(rec->documents.empty());
    }
};

QTEST_MAIN(tst_wordcopy)
#include "tst_wordcopy.moc"
