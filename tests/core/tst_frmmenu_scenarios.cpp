// The test list and the parameter frame of the main menu window, and the test editing commands:
// showing a test, add, edit, save, cancel, delete across the three files, and "Выбрать".

#include "frmmenufixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace frmmenutest;

namespace
{

// Queued with the answer by the deletion tests below. Its wording differs from the question asked
// for a whole discipline.
const QString scenDeleteQuestion = QStringLiteral(
    "ВНИМАНИЕ! Будут удалены все вопросы этого теста, а также все опросы, проведенные по этому тесту. Вы уверены?");

// What a control shows, whatever its kind.
QString shown(const QWidget* w, const QString& name)
{
    // The control is found as a plain QWidget and then tried against each kind in turn. None of
    // these classes derives from another, so the order of the casts does not affect the result.
    QWidget* c = child<QWidget>(w, name);
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return e->text();
    if (auto* b = qobject_cast<QComboBox*>(c))
        return b->currentText();
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->text();
    // A plain text edit returns its lines separated by a bare LF, whatever line ends the text had
    // when it was set.
    if (auto* t = qobject_cast<QPlainTextEdit*>(c))
        return t->toPlainText();
    // The state of a check box is turned into a word, so it can stand in the same tables of
    // control name and expected text as the other controls.
    if (auto* k = qobject_cast<QCheckBox*>(c))
        return k->isChecked() ? QStringLiteral("ticked") : QStringLiteral("cleared");
    // qFatal() ends the whole test program and not just the current test. A wrong control name in
    // a table is a mistake in the test itself.
    qFatal("unknown control %s", qPrintable(name));
}

// Writes straight into the control. That works on a hidden or disabled box too, so a test has to
// start adding or editing first if it wants to act as a user could. Combos are changed with pick()
// instead.
void setText(const QWidget* w, const QString& name, const QString& text)
{
    QWidget* c = child<QWidget>(w, name);
    if (auto* e = qobject_cast<QLineEdit*>(c))
        e->setText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(c))
        t->setPlainText(text);
    else
        qFatal("not a text box: %s", qPrintable(name));
}

// One row of showingATest(): how the stored test differs from the usual one, and what the frame
// has to show for it. The two lists name the controls that must be visible or hidden. Controls
// left out of all three are not checked for that case.
struct DisplayCase {
    const char* situation;
    // Changes the row of the test as it is being added. Left empty when the bank's own values are
    // the case to show.
    std::function<void(db::Recordset&)> stored;
    QList<QPair<QString, QString>> expected;
    QStringList visible;
    QStringList hidden;
};

// Lets the cases name a column with a plain literal. Column names are ASCII, so fromLatin1() is
// enough.
void set(db::Recordset& rs, const char* column, const db::Value& v)
{
    rs.setValue(QString::fromLatin1(column), v);
}

// The list is built on the first call and kept until the program ends, so an index taken in
// showingATest_data() and a reference taken in showingATest() refer to the same case.
const QList<DisplayCase>& displayCases()
{
    // The first case also documents the values a test gets from the bank when nothing is changed;
    // later tests rely on them, for instance 60 for criteria3 and 80 for numproc. Two formats to
    // note: a creation date at midnight is shown without a time, while 10:15 adds "10:15:00", and
    // the hours of the time limit have no leading zero, as in "0:45:10".
    static const QList<DisplayCase> cases{
        {"stored values",
         {},
         {{"txtscenparname", "Оптика"},
          {"txtscenparauthor", "Автор"},
          {"rtbscenparcomment", "Комментарий"},
          {"txtscenpardate", "01.09.2023"},
          {"cboscenparnaprav", "да"},
          {"cboscenparindik", "да"},
          {"cboscenparlimvopr", "нет"},
          {"cboscenparlimscen", "да"},
          {"txtscenpartimescen", "1:30:00"},
          {"txtscenparcrit3", "60"},
          {"txtscenparcrit4", "75"},
          {"txtscenparcrit5", "90"},
          {"txtscenparcritzachet", "65"},
          {"cboscenpartipcon", "оценка"},
          {"cboscenparporvopr", "случайный"},
          {"cboscenparnum", "процентом"},
          {"txtscenparnumproc", "80"},
          {"chkscenparprevent", "cleared"}},
         {"txtscenpartimescen", "lblscenpartimescen", "txtscenparnumproc", "lblscenparnumproc"},
         {"txtscenparnumvalue", "lblscenparnumvalue", "lblscenparstatus"}},
        {"empty yes/no values show нет",
         [](db::Recordset& rs) {
             // An empty value counts as "нет". With limscen at "нет" the time box is hidden, yet
             // it is still filled with the stored 1:30:00, because hidden boxes take part in
             // saving.
             for (const char* c : {"naprav", "indik", "limvopr", "limscen"})
                 set(rs, c, db::Value());
         },
         {{"cboscenparnaprav", "нет"},
          {"cboscenparindik", "нет"},
          {"cboscenparlimvopr", "нет"},
          {"cboscenparlimscen", "нет"},
          {"txtscenpartimescen", "1:30:00"}},
         {},
         {"txtscenpartimescen", "lblscenpartimescen"}},
        {"time with a date part shows its time of day",
         [](db::Recordset& rs) { set(rs, "timescen", db::Value::date(QDate(2001, 2, 3), QTime(0, 45, 10))); },
         {{"txtscenpartimescen", "0:45:10"}},
         {"txtscenpartimescen"},
         {}},
        {"empty time leaves the box empty",
         [](db::Recordset& rs) { set(rs, "timescen", db::Value()); },
         {{"txtscenpartimescen", ""}},
         {},
         {}},
        {"by number",
         [](db::Recordset& rs) { set(rs, "tipnum", db::Value(qint32(0))); },
         {{"cboscenparnum", "числом"}, {"txtscenparnumvalue", "15"}},
         {"txtscenparnumvalue", "lblscenparnumvalue"},
         {"txtscenparnumproc", "lblscenparnumproc"}},
        {"creation date with a time of day",
         [](db::Recordset& rs) { set(rs, "datesozd", db::Value::date(QDate(2023, 9, 1), QTime(10, 15))); },
         {{"txtscenpardate", "01.09.2023 10:15:00"}},
         {},
         {}},
        {"rating control and ascending order",
         [](db::Recordset& rs) {
             set(rs, "tipcon", db::Value(qint32(4)));
             set(rs, "porvoprosov", db::Value(qint32(0)));
             set(rs, "prevent2", db::Value(true));
         },
         {{"cboscenpartipcon", "рейт.-квадрат"},
          {"cboscenparporvopr", "по возрастанию"},
          {"chkscenparprevent", "ticked"}},
         {},
         {}},
        {"empty thresholds and control type",
         [](db::Recordset& rs) {
             set(rs, "criteria3", db::Value());
             set(rs, "criteriazachet", db::Value());
             set(rs, "tipcon", db::Value());
         },
         {{"txtscenparcrit3", ""}, {"txtscenparcritzachet", ""}, {"cboscenpartipcon", "оценка"}},
         {},
         {}},
        {"apostrophes in the texts",
         [](db::Recordset& rs) {
             set(rs, "scenauthor", db::Value(QStringLiteral("О'Брайен")));
             set(rs, "scencomment", db::Value(QStringLiteral("'a'\n'b'")));
         },
         {{"txtscenparauthor", "О'Брайен"}, {"rtbscenparcomment", "'a'\n'b'"}},
         {},
         {}},
    };
    return cases;
}

} // namespace

// The tests move between two states of the window, browsing and editing, and verifyBrowsing() and
// verifyEditing() describe them. Results are read from the controls, from core::globals() and from
// the database files, since a save must agree in all three and a deletion reaches beyond the main
// file.
class tst_frmmenu_scenarios : public QObject
{
    Q_OBJECT

  private:
    // Made anew in init() and released in cleanup(), for each test function and each data row.
    std::unique_ptr<Bank> bank;
    std::unique_ptr<ui::ScopedPrompt> prompt;
    qint32 physics = 0, algebra = 0, biology = 0;
    // init() does not set optics. A test that needs "Оптика" adds it and assigns the id before
    // opening the window; otherwise the member holds whatever an earlier test left in it.
    qint32 mechanics = 0, optics = 0, cells = 0;

    // The catalogue opened on the physics tests, with `test` shown.
    core::frmmenu* catalogueOn(const QString& test = QStringLiteral("Механика"))
    {
        // Each step that fails gives null. "Физика" is picked explicitly, because the catalogue
        // would otherwise open on the first discipline by name, "Алгебра", which has no tests.
        core::frmmenu* w = openMenu();
        if (!w || !choose(w, QStringLiteral("mnuscenselect")))
            return nullptr;
        if (!pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Физика")))
            return nullptr;
        // Picking a discipline already makes its first test current, so the click on the list is
        // left out when that is the wanted one.
        if (currentTestText(w) != test && !pickTest(w, test))
            return nullptr;
        return w;
    }
    // Reads one column of one test from the database and not from the window. The column name
    // serves twice: in the select list and as the name under which the value is fetched.
    db::Value stored(qint32 scenarioid, const QString& column) const
    {
        return bank->value(QStringLiteral("select %1 from scenarii where scenarioid=%2").arg(column).arg(scenarioid),
                           column);
    }
    // Finds a test by its exact name. The name is taken by value because its apostrophes are
    // doubled for the SQL literal: Д'Артаньян becomes 'Д''Артаньян'.
    qint32 idOf(QString name) const
    {
        name.replace(QLatin1Char('\''), QStringLiteral("''"));
        return bank
            ->value(QStringLiteral("select scenarioid from scenarii where scenario='%1'").arg(name),
                    QStringLiteral("scenarioid"))
            .toLong();
    }
    // Whether anything in this process still holds the file open: an exclusive open is refused then.
    static bool heldOpen(const QString& path)
    {
        // Every db::Error counts as held open, whatever its cause, so the answer has meaning only
        // for an existing file that could otherwise be opened.
        try {
            db::Engine::instance().defaultWorkspace().openDatabase(path, true);
            return false;
        } catch (const db::Error&) {
            return true;
        }
    }
    // Counts in all three files, to tell that nothing changed.
    QList<int> everything() const
    {
        // The order is tests, questions, attempts, answers, pictures. Keeping them in one list
        // lets a single comparison cover the three files.
        return {bank->countMain(QStringLiteral("scenarii")), bank->countMain(QStringLiteral("voprosi")),
                bank->countMain(QStringLiteral("oprosi")), bank->countAnswers(QStringLiteral("otveti")),
                bank->countPictures(QStringLiteral("voprpici"))};
    }
    static void verifyBrowsing(const QWidget* w)
    {
        // This fits a catalogue with a current test. With an empty test list the select, edit and
        // delete commands are off, so those states are checked separately.
        for (const char* b : {"cmdscenselect", "cmdscenadd", "cmdscenedit", "cmdscendelete", "cmddiscadd",
                              "cmddiscedit", "cmddiscdelete"})
            QVERIFY2(usable(child<QPushButton>(w, b)), b);
        for (const char* b : {"cmdscenupdate", "cmdscencancel"})
            QVERIFY2(!usable(child<QPushButton>(w, b)), b);
        // The list and the discipline frame are open for choosing, while the parameter frame is
        // shown read-only and its status line is hidden.
        QVERIFY(usable(child<QListWidget>(w, "lstscenlist")));
        QVERIFY(child<QGroupBox>(w, "Fradisciplina")->isEnabled());
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isEnabled());
        QVERIFY(!child<QLabel>(w, "lblscenparstatus")->isVisible());
    }
    static void verifyEditing(const QWidget* w, const QString& status)
    {
        // The reverse of browsing: just save and cancel are available. The list and the discipline
        // frame are locked so that the test being edited cannot be swapped for another underneath
        // the boxes.
        for (const char* b : {"cmdscenselect", "cmdscenadd", "cmdscenedit", "cmdscendelete", "cmddiscadd",
                              "cmddiscedit", "cmddiscdelete"})
            QVERIFY2(!usable(child<QPushButton>(w, b)), b);
        for (const char* b : {"cmdscenupdate", "cmdscencancel"})
            QVERIFY2(usable(child<QPushButton>(w, b)), b);
        QVERIFY(!child<QListWidget>(w, "lstscenlist")->isEnabled());
        QVERIFY(!child<QGroupBox>(w, "Fradisciplina")->isEnabled());
        QVERIFY(child<QGroupBox>(w, "frascenpar")->isEnabled());
        QVERIFY(child<QLabel>(w, "lblscenparstatus")->isVisible());
        // The status text is what tells adding from editing, as the buttons are in the same state
        // for both.
        QCOMPARE(child<QLabel>(w, "lblscenparstatus")->text(), status);
    }

  private slots:
    void init()
    {
        bank = std::make_unique<Bank>();
        prompt = std::make_unique<ui::ScopedPrompt>();
        // A fixed clock makes the creation date of a new test predictable: 5 March 2024. The time
        // of day, 15:20:07, is there to show that it is not stored.
        core::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(15, 20, 7), Qt::UTC); });
        physics = bank->addDiscipline(QStringLiteral("Физика"));
        // Has no tests, and serves the cases with an empty list.
        algebra = bank->addDiscipline(QStringLiteral("Алгебра"));
        biology = bank->addDiscipline(QStringLiteral("Биология"));
        // The one physics test made here. Tests that need a second one add "Оптика", which sorts
        // after it.
        mechanics = bank->addTest(physics, QStringLiteral("Механика"));
        cells = bank->addTest(biology, QStringLiteral("Клетка"));
    }
    void cleanup()
    {
        // Released in the reverse of the order in which init() made them.
        prompt.reset();
        bank.reset();
    }

    void showingATest_data()
    {
        // The data column carries just the index; the case itself, with its function, stays in
        // displayCases().
        QTest::addColumn<int>("index");
        for (int i = 0; i < displayCases().size(); ++i)
            QTest::newRow(displayCases()[i].situation) << i;
    }
    void showingATest()
    {
        QFETCH(int, index);
        const DisplayCase& c = displayCases()[index];
        // The test has to be stored before the window is opened, so that the catalogue finds it
        // when it lists the physics tests.
        optics = bank->addTest(physics, QStringLiteral("Оптика"), c.stored);
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        QVERIFY(w);
        QCOMPARE(shown(w, "txtscenparid"), QString::number(optics));
        for (const auto& [control, text] : c.expected)
            QCOMPARE(shown(w, control), text);
        // The control name goes along as the message, as the loop would otherwise not show which
        // control failed.
        for (const QString& v : c.visible)
            QVERIFY2(child<QWidget>(w, v)->isVisible(), qPrintable(v));
        for (const QString& h : c.hidden)
            QVERIFY2(!child<QWidget>(w, h)->isVisible(), qPrintable(h));
        // A control inside a disabled frame reports itself as disabled, so the two checks that
        // follow hold for a frame that is read-only as a whole.
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isEnabled());
        QVERIFY(!child<QComboBox>(w, "cboscenparlimvopr")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "txtscenparid")->isEnabled());
    }

    void clickingATestMakesItCurrentAndShowsItsCounts()
    {
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        // The second argument sets the mark that lblscenparpomvopros counts. Three questions, two
        // of them marked, give 3 and 2 for "Оптика"; the single unmarked one gives 1 and 0 for
        // "Механика".
        bank->addQuestion(optics, true);
        bank->addQuestion(optics, true);
        bank->addQuestion(optics, false);
        bank->addQuestion(mechanics, false);
        core::frmmenu* w = catalogueOn();
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), (QStringList{"Механика", "Оптика"}));
        QCOMPARE(core::globals().curscenarioid, mechanics);
        QCOMPARE(shown(w, "lblscenparallvopros"), QStringLiteral("1"));
        QCOMPARE(shown(w, "lblscenparpomvopros"), QStringLiteral("0"));
        QVERIFY(pickTest(w, QStringLiteral("Оптика")));
        // One click on the list is enough to move curscenarioid, and the parameters and counts
        // follow it.
        QCOMPARE(core::globals().curscenarioid, optics);
        QCOMPARE(shown(w, "txtscenparname"), QStringLiteral("Оптика"));
        QCOMPARE(shown(w, "lblscenparallvopros"), QStringLiteral("3"));
        QCOMPARE(shown(w, "lblscenparpomvopros"), QStringLiteral("2"));
        // Only "Выбрать" names the current test.
        QCOMPARE(core::globals().curscenario, QString());
    }

    void disciplineWithoutTestsOffersOnlyAdding()
    {
        core::frmmenu* w = catalogueOn();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Алгебра")));
        auto* list = child<QListWidget>(w, "lstscenlist");
        QCOMPARE(list->count(), 0);
        QVERIFY(!list->isEnabled());
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(usable(child<QPushButton>(w, "cmdscenadd")));
        for (const char* b : {"cmdscenselect", "cmdscenedit", "cmdscenupdate", "cmdscencancel", "cmdscendelete"})
            QVERIFY2(!usable(child<QPushButton>(w, b)), b);
        // An empty list has no test to make current, so curscenarioid keeps the test of the
        // previous discipline while curdisciplinaid already names the new one. Code that reads
        // both must not assume that they belong together.
        QCOMPARE(core::globals().curscenarioid, mechanics);
        QCOMPARE(core::globals().curdisciplinaid, algebra);
    }

    void newTestStartsWithItsDefaults()
    {
        core::frmmenu* w = catalogueOn();
        QVERIFY(pick(w, QStringLiteral("cboscenparnum"), QStringLiteral("числом")) == false); // read-only frame
        // Adding starts from the test shown before, so the list below checks that its values have
        // all been replaced by the defaults.
        QVERIFY(press(w, QStringLiteral("cmdscenadd")));
        verifyEditing(w, QStringLiteral("Создание нового сценария"));
        // The hidden boxes have defaults as well: 20 in txtscenparnumvalue and 2:00:00 in
        // txtscenpartimescen. They are needed because a save writes hidden boxes too.
        const QList<QPair<QString, QString>> expected{
            {"txtscenparname", ""},         {"txtscenparauthor", ""},          {"txtscenpardate", "05.03.2024"},
            {"lblscenparallvopros", "0"},   {"lblscenparpomvopros", "0"},      {"txtscenparcrit3", "70"},
            {"txtscenparcrit4", "80"},      {"txtscenparcrit5", "95"},         {"txtscenparcritzachet", "70"},
            {"cboscenparnum", "процентом"}, {"cboscenpartipcon", "оценка"},    {"cboscenparporvopr", "случайный"},
            {"txtscenparnumproc", "100"},   {"txtscenparnumvalue", "20"},      {"cboscenparindik", "нет"},
            {"cboscenparnaprav", "да"},     {"rtbscenparcomment", ""},         {"cboscenparlimvopr", "нет"},
            {"cboscenparlimscen", "нет"},   {"txtscenpartimescen", "2:00:00"}, {"chkscenparprevent", "cleared"}};
        for (const auto& [control, text] : expected)
            QCOMPARE(shown(w, control), text);
        // Visibility follows the combos: "нет" for the time limit hides the time box, and
        // "процентом" shows the percent box and hides the count.
        QVERIFY(!child<QLineEdit>(w, "txtscenpartimescen")->isVisible());
        QVERIFY(child<QLineEdit>(w, "txtscenparnumproc")->isVisible());
        QVERIFY(!child<QLineEdit>(w, "txtscenparnumvalue")->isVisible());
        // The frame is enabled by now, so this combo is disabled in its own right: its value
        // cannot be changed here even while adding or editing.
        QVERIFY(!child<QComboBox>(w, "cboscenparlimvopr")->isEnabled());
    }

    void savingANewTest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("current");
        // After adding, the first test by name becomes current, whichever was added. "акустика"
        // comes before "Механика", so here it is the new one.
        QTest::newRow("sorts first") << "акустика" << QStringList{"акустика", "Механика"} << "акустика";
        QTest::newRow("apostrophe in the name")
            << "Д'Артаньян" << QStringList{"Д'Артаньян", "Механика"} << "Д'Артаньян";
        // The new test sorts last, so "Механика" is current after the save. The stored values are
        // still checked on the new row, which is found by its name.
        QTest::newRow("sorts last") << "Ядерная физика" << QStringList{"Механика", "Ядерная физика"} << "Механика";
    }
    void savingANewTest()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, order);
        QFETCH(QString, current);
        core::frmmenu* w = catalogueOn();
        QVERIFY(press(w, QStringLiteral("cmdscenadd")));
        // Apostrophes go into three different text columns, which covers the quoting of each and
        // not just of the name.
        setText(w, "txtscenparname", name);
        setText(w, "txtscenparauthor", QStringLiteral("Д'Артаньян"));
        setText(w, "rtbscenparcomment", QStringLiteral("Первая строка\nO'Neil"));
        QVERIFY(press(w, QStringLiteral("cmdscenupdate")));

        // The id is looked up in the database, as the new test need not be the current one after
        // the save.
        const qint32 id = idOf(name);
        QVERIFY(id != 0);
        QCOMPARE(stored(id, "scenario").toText(), name);
        QCOMPARE(stored(id, "scenauthor").toText(), QStringLiteral("Д'Артаньян"));
        // A typed comment stores its line break as CR LF.
        QCOMPARE(stored(id, "scencomment").toText(), QStringLiteral("Первая строка\r\nO'Neil"));
        // The date box holds 05.03.2024 without a time, so midnight is stored and the 15:20:07 of
        // the clock is lost.
        QCOMPARE(stored(id, "datesozd").toDate(), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));
        QCOMPARE(stored(id, "timescen").toDate().time(), QTime(2, 0));
        QCOMPARE(stored(id, "naprav").toBool(), true);
        QCOMPARE(stored(id, "indik").toBool(), false);
        QCOMPARE(stored(id, "limvopr").toBool(), false);
        QCOMPARE(stored(id, "limscen").toBool(), false);
        QCOMPARE(stored(id, "criteria3").toLong(), 70);
        QCOMPARE(stored(id, "criteria4").toLong(), 80);
        QCOMPARE(stored(id, "criteria5").toLong(), 95);
        QCOMPARE(stored(id, "criteriazachet").toLong(), 70);
        // The combos are stored as numbers: "оценка" is 0 here, "случайный" is 1 and "процентом"
        // is 1.
        QCOMPARE(stored(id, "tipcon").toLong(), 0);
        QCOMPARE(stored(id, "porvoprosov").toLong(), 1);
        QCOMPARE(stored(id, "tipnum").toLong(), 1);
        QCOMPARE(stored(id, "numproc").toLong(), 100);
        QCOMPARE(stored(id, "numvop").toLong(), 20);
        // A new test belongs to the discipline picked in the catalogue.
        QCOMPARE(stored(id, "disciplinaid").toLong(), physics);
        QCOMPARE(stored(id, "prevent2").toBool(), false);
        // Saving does not put an empty text into this column: it stays null.
        QVERIFY(stored(id, "msgzagolovok1").isNull());

        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), order);
        QCOMPARE(currentTestText(w), current);
        // The global, the list and the name box must all point to the same test, be it the new one
        // or "Механика".
        QCOMPARE(core::globals().curscenarioid, idOf(current));
        QCOMPARE(shown(w, "txtscenparname"), current);
        verifyBrowsing(w);
    }

    void aNewTestNeedsNothingButItsDefaults()
    {
        core::frmmenu* w = catalogueOn();
        QVERIFY(press(w, QStringLiteral("cmdscenadd")));
        QVERIFY(press(w, QStringLiteral("cmdscenupdate")));
        // Two tests from init() and the new one.
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), 3);
        // The new test has no name to be found by, so it is taken as the one with the highest id.
        const qint32 id =
            bank->value(QStringLiteral("select max(scenarioid) as m from scenarii"), QStringLiteral("m")).toLong();
        // Empty boxes are written as empty text, not left empty.
        for (const char* column : {"scenario", "scenauthor", "scencomment"}) {
            QVERIFY2(!stored(id, column).isNull(), column);
            QCOMPARE(stored(id, column).toText(), QString());
        }
        // The empty name sorts first, and for that reason the new test is also the current one.
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), (QStringList{"", "Механика"}));
        QCOMPARE(core::globals().curscenarioid, id);
    }

    void savingAnEditedTest()
    {
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        QVERIFY(press(w, QStringLiteral("cmdscenedit")));
        verifyEditing(w, QStringLiteral("Редактирование сценария"));
        setText(w, "txtscenparname", QStringLiteral("Аэродинамика"));
        setText(w, "txtscenpardate", QStringLiteral("17.11.2022"));
        // The mode is picked before the count is typed, because picking it puts 20 into the box.
        // In the other order the 33 would be overwritten.
        QVERIFY(pick(w, QStringLiteral("cboscenparnum"), QStringLiteral("числом")));
        QCOMPARE(shown(w, "txtscenparnumvalue"), QStringLiteral("20"));
        setText(w, "txtscenparnumvalue", QStringLiteral("33"));
        // Typed while the box is still visible; the pick on the next line hides it. The save must
        // store 0:45 all the same, together with limscen set to false.
        setText(w, "txtscenpartimescen", QStringLiteral("0:45:00"));
        QVERIFY(pick(w, QStringLiteral("cboscenparlimscen"), QStringLiteral("нет")));
        QVERIFY(!child<QLineEdit>(w, "txtscenpartimescen")->isVisible());
        QVERIFY(pick(w, QStringLiteral("cboscenpartipcon"), QStringLiteral("зачет/незачет")));
        QVERIFY(pick(w, QStringLiteral("cboscenparindik"), QStringLiteral("нет")));
        // A decimal comma is accepted and the value is rounded to a whole number: 77,5 is stored
        // as 78.
        setText(w, "txtscenparcrit4", QStringLiteral("77,5"));
        child<QCheckBox>(w, "chkscenparprevent")->setChecked(true);
        QVERIFY(press(w, QStringLiteral("cmdscenupdate")));

        QCOMPARE(stored(optics, "scenario").toText(), QStringLiteral("Аэродинамика"));
        QCOMPARE(stored(optics, "datesozd").toDate().date(), QDate(2022, 11, 17));
        // "числом" is stored as 0, the counterpart of 1 for "процентом".
        QCOMPARE(stored(optics, "tipnum").toLong(), 0);
        QCOMPARE(stored(optics, "numvop").toLong(), 33);
        // The hidden boxes are saved as they stand.
        QCOMPARE(stored(optics, "numproc").toLong(), 80);
        QCOMPARE(stored(optics, "timescen").toDate().time(), QTime(0, 45));
        QCOMPARE(stored(optics, "limscen").toBool(), false);
        QCOMPARE(stored(optics, "tipcon").toLong(), 1);
        QCOMPARE(stored(optics, "indik").toBool(), false);
        QCOMPARE(stored(optics, "criteria4").toLong(), 78);
        QCOMPARE(stored(optics, "prevent2").toBool(), true);
        QCOMPARE(stored(optics, "disciplinaid").toLong(), physics);
        // "Механика", "Клетка" and "Оптика" under its new name: the save changed the row and added
        // none.
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), 3);

        // The edited test stays current, shown as read back.
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), (QStringList{"Аэродинамика", "Механика"}));
        QCOMPARE(currentTestText(w), QStringLiteral("Аэродинамика"));
        QCOMPARE(core::globals().curscenarioid, optics);
        // The box shows the stored 78 and not the typed 77,5, so the frame was filled again from
        // the database after the save.
        QCOMPARE(shown(w, "txtscenparcrit4"), QStringLiteral("78"));
        QCOMPARE(shown(w, "txtscenparnumvalue"), QStringLiteral("33"));
        QCOMPARE(shown(w, "txtscenpardate"), QStringLiteral("17.11.2022"));
        verifyBrowsing(w);
    }

    // The testing stations show a comment as it is stored: saving a test after changing another
    // box writes the comment back byte for byte, whatever its line ends; a typed one gets CR LF.
    void untouchedCommentKeepsItsLineEnds_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QStringLiteral("строка 1\r\nстрока 2") << QStringList{"строка 1", "строка 2"};
        QTest::newRow("LF") << QStringLiteral("строка 1\nстрока 2") << QStringList{"строка 1", "строка 2"};
        // An empty line in the middle and a line end at the very end are the places where
        // splitting and joining lines could drop something.
        QTest::newRow("blank and trailing lines") << QStringLiteral("a\r\n\r\nb\r\n") << QStringList{"a", "", "b", ""};
    }
    void untouchedCommentKeepsItsLineEnds()
    {
        QFETCH(QString, comment);
        QFETCH(QStringList, lines);
        // The lambda refers to a local variable by reference. That is enough here, as the change
        // applies to the row while addTest() is running.
        optics = bank->addTest(physics, QStringLiteral("Оптика"),
                               [&](db::Recordset& rs) { set(rs, "scencomment", db::Value(comment)); });
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        // In the box the lines are separated by LF in all three rows, so the text of the box alone
        // cannot tell how the comment was stored.
        QCOMPARE(shown(w, "rtbscenparcomment").split(QLatin1Char('\n')), lines);
        QVERIFY(press(w, QStringLiteral("cmdscenedit")));
        // Another box is changed, so that the save has something to write while the comment stays
        // untouched.
        setText(w, "txtscenparauthor", QStringLiteral("Другой автор"));
        QVERIFY(press(w, QStringLiteral("cmdscenupdate")));
        QCOMPARE(stored(optics, "scenauthor").toText(), QStringLiteral("Другой автор"));
        // Here the LF row must come back with LF, although a typed comment gets CR LF. The save
        // therefore has to know the stored comment and not rebuild it from the box.
        QCOMPARE(stored(optics, "scencomment").toText().toUtf8(), comment.toUtf8());

        QVERIFY(press(w, QStringLiteral("cmdscenedit")));
        // Adding one character makes the comment a typed one, and all its line ends become CR LF.
        // In the last row the lines a, empty, b, empty give "a\r\n\r\nb\r\n!".
        setText(w, "rtbscenparcomment", lines.join(QLatin1Char('\n')) + QStringLiteral("!"));
        QVERIFY(press(w, QStringLiteral("cmdscenupdate")));
        QCOMPARE(stored(optics, "scencomment").toText(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("!"));
    }

    // Stored naprav, indik, limvopr, limscen (empty when invalid), what the combos show, what an
    // unchanged save writes back. "Лимиты  на вопросы" cannot be changed here and keeps its value.
    void yesNoValuesAreSavedAsShown_data()
    {
        QTest::addColumn<QVariantList>("storedValues");
        QTest::addColumn<QStringList>("shownTexts");
        QTest::addColumn<QVariantList>("savedValues");
        // An invalid QVariant stands for an empty column. Shown as "нет", it is written back as
        // false, so opening and saving a test without changes still turns empty values into real
        // ones.
        QTest::newRow("empty values") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}
                                      << QStringList{"нет", "нет", "нет", "нет"}
                                      << QVariantList{false, false, false, false};
        // The combo for limvopr is locked, but its "да" must survive the save and not fall back to
        // a default.
        QTest::newRow("limits on questions")
            << QVariantList{false, false, true, false} << QStringList{"нет", "нет", "да", "нет"}
            << QVariantList{false, false, true, false};
        QTest::newRow("all set") << QVariantList{true, true, true, true} << QStringList{"да", "да", "да", "да"}
                                 << QVariantList{true, true, true, true};
    }
    void yesNoValuesAreSavedAsShown()
    {
        QFETCH(QVariantList, storedValues);
        QFETCH(QStringList, shownTexts);
        QFETCH(QVariantList, savedValues);
        const char* columns[] = {"naprav", "indik", "limvopr", "limscen"};
        const char* combos[] = {"cboscenparnaprav", "cboscenparindik", "cboscenparlimvopr", "cboscenparlimscen"};
        // Both arrays follow the order of the value lists, so index i means the same setting in
        // the columns, the combos and the data.
        optics = bank->addTest(physics, QStringLiteral("Оптика"), [&](db::Recordset& rs) {
            for (int i = 0; i < 4; ++i)
                set(rs, columns[i], storedValues[i].isValid() ? db::Value(storedValues[i].toBool()) : db::Value());
        });
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        QVERIFY(w);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(shown(w, combos[i]), shownTexts[i]);
        QVERIFY(press(w, QStringLiteral("cmdscenedit")));
        // Checked during editing: the rest of the frame is open, but this combo is not.
        QVERIFY(!usable(child<QComboBox>(w, "cboscenparlimvopr")));
        QVERIFY(press(w, QStringLiteral("cmdscenupdate")));
        for (int i = 0; i < 4; ++i) {
            const db::Value v = stored(optics, QString::fromLatin1(columns[i]));
            // Null is checked apart from the value, since in the first row an empty column has to
            // become a stored false.
            QVERIFY2(!v.isNull(), columns[i]);
            QVERIFY2(v.toBool() == savedValues[i].toBool(), columns[i]);
        }
    }

    void numberModeReplacesTheTextOfItsBox()
    {
        core::frmmenu* w = catalogueOn();
        QVERIFY(press(w, QStringLiteral("cmdscenedit")));
        setText(w, "txtscenparnumproc", QStringLiteral("55"));
        // Switching the mode writes the default of the newly shown box, here 20, over what it
        // held. The box being hidden keeps its text, so the 55 is still there.
        QVERIFY(pick(w, QStringLiteral("cboscenparnum"), QStringLiteral("числом")));
        QCOMPARE(shown(w, "txtscenparnumvalue"), QStringLiteral("20"));
        QCOMPARE(shown(w, "txtscenparnumproc"), QStringLiteral("55"));
        QVERIFY(pick(w, QStringLiteral("cboscenparnum"), QStringLiteral("процентом")));
        // Switching back overwrites the 55 with 100: a typed value does not survive a change of
        // mode and back.
        QCOMPARE(shown(w, "txtscenparnumproc"), QStringLiteral("100"));
        QVERIFY(child<QLineEdit>(w, "txtscenparnumproc")->isVisible());
        QVERIFY(!child<QLineEdit>(w, "txtscenparnumvalue")->isVisible());
    }

    void aBoxThatCannotBeReadStopsTheSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("threshold") << "txtscenparcrit3"
                                   << "много"
                                   << "В поле «3, %» должно стоять целое число.";
        // The bank's tests count by percent, so this box is hidden during the row. It is checked
        // all the same, since the save writes it too.
        QTest::newRow("empty count") << "txtscenparnumvalue"
                                     << ""
                                     << "В поле «Число» должно стоять целое число.";
        // Well formed, but February has no 31st day: the date has to exist and not just look like
        // one.
        QTest::newRow("date") << "txtscenpardate"
                              << "31.02.2024"
                              << "В поле «Дата создания» должна стоять дата.";
        QTest::newRow("time") << "txtscenpartimescen"
                              << "25 часов"
                              << "В поле «Время на тест» должно стоять время.";
        // 300 characters against the limit of 255. Here the box is the name box itself, so the
        // long text replaces "Изменено".
        QTest::newRow("long name") << "txtscenparname" << QString(300, QChar(u'щ'))
                                   << "Текст в поле «Название» длиннее 255 символов.";
    }
    void aBoxThatCannotBeReadStopsTheSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        core::frmmenu* w = catalogueOn();
        QVERIFY(press(w, QStringLiteral("cmdscenedit")));
        // The name is changed first, so a save that wrote some boxes before finding the bad one
        // would show up in the stored name.
        setText(w, "txtscenparname", QStringLiteral("Изменено"));
        setText(w, box, text);
        (*prompt)->answerMessage(ui::Answer::Ok, message);
        QVERIFY(press(w, QStringLiteral("cmdscenupdate")));
        QCOMPARE(stored(mechanics, "scenario").toText(), QStringLiteral("Механика"));
        QCOMPARE(stored(mechanics, "criteria3").toLong(), 60);
        // Still editing, nothing lost.
        verifyEditing(w, QStringLiteral("Редактирование сценария"));
        // The rejected text stays in its box for correction and is not replaced by the stored
        // value.
        QCOMPARE(shown(w, box), text);
    }

    void cancelWritesNothingAndTheFirstTestBecomesCurrent_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("after add") << "cmdscenadd";
        QTest::newRow("after edit") << "cmdscenedit";
    }
    void cancelWritesNothingAndTheFirstTestBecomesCurrent()
    {
        QFETCH(QString, command);
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        QVERIFY(press(w, command));
        setText(w, "txtscenparname", QStringLiteral("Изменено"));
        QVERIFY(press(w, QStringLiteral("cmdscencancel")));
        // Three tests: the two from init() and "Оптика". After a cancelled add there must be no
        // fourth.
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), 3);
        QCOMPARE(stored(optics, "scenario").toText(), QStringLiteral("Оптика"));
        // The cancel goes to the first test by name and not back to "Оптика", which was shown when
        // the command was pressed. The global and the name box move with it.
        QCOMPARE(currentTestText(w), QStringLiteral("Механика"));
        QCOMPARE(core::globals().curscenarioid, mechanics);
        QCOMPARE(shown(w, "txtscenparname"), QStringLiteral("Механика"));
        verifyBrowsing(w);
    }

    void cancelledAddInADisciplineWithoutTests()
    {
        core::frmmenu* w = catalogueOn();
        QVERIFY(pick(w, QStringLiteral("Cbodisciplina"), QStringLiteral("Алгебра")));
        // Adding shows the parameter frame, which is hidden while the discipline has no tests.
        // With no test to fall back to, the cancel has to hide it again and leave the list
        // disabled.
        QVERIFY(press(w, QStringLiteral("cmdscenadd")));
        QVERIFY(child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(press(w, QStringLiteral("cmdscencancel")));
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(usable(child<QPushButton>(w, "cmdscenadd")));
        QVERIFY(!usable(child<QPushButton>(w, "cmdscenselect")));
        QVERIFY(!child<QListWidget>(w, "lstscenlist")->isEnabled());
        QVERIFY(usable(child<QPushButton>(w, "cmddiscadd")));
    }

    void deleteAnsweredCancelChangesNothing()
    {
        // One question, attempt, answer and picture, so that each of the five counts has a row to
        // lose.
        const qint32 q = bank->addQuestion(mechanics);
        bank->addAnswer(bank->addAttempt(mechanics), q);
        bank->addPicture(q);
        core::frmmenu* w = catalogueOn();
        const QList<int> before = everything();
        (*prompt)->answerMessage(ui::Answer::Cancel, scenDeleteQuestion);
        QVERIFY(press(w, QStringLiteral("cmdscendelete")));
        // The question offers OK and Cancel and carries no icon, as for a discipline.
        QCOMPARE((*prompt)->messages().first().buttons, ui::Buttons::OkCancel);
        QCOMPARE((*prompt)->messages().first().icon, ui::Icon::None);
        QCOMPARE(everything(), before);
        QCOMPARE(currentTestText(w), QStringLiteral("Механика"));
        // Only the main database stays open.
        QVERIFY(!heldOpen(bank->files().answers));
        QVERIFY(!heldOpen(bank->files().pictures));
        QVERIFY(heldOpen(bank->files().main));
    }

    void deleteRemovesTheTestFromAllThreeFiles()
    {
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        // Two questions of "Оптика" and one of "Механика". Each table gets rows of both tests, so
        // the checks can tell deleting too little from deleting too much.
        const qint32 q1 = bank->addQuestion(optics);
        const qint32 q2 = bank->addQuestion(optics);
        const qint32 q3 = bank->addQuestion(mechanics);
        const qint32 a1 = bank->addAttempt(optics);
        const qint32 a2 = bank->addAttempt(mechanics);
        bank->addAnswer(a1, q1);
        bank->addAnswer(a1, q2);
        bank->addAnswer(a2, q3);
        bank->addPicture(q2);
        bank->addPicture(q3);

        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        (*prompt)->answerMessage(ui::Answer::Ok, scenDeleteQuestion);
        QVERIFY(press(w, QStringLiteral("cmdscendelete")));

        // "Механика" and "Клетка" remain. Questions go from 3 to 1, attempts from 2 to 1, answers
        // from 3 to 1 and pictures from 2 to 1.
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), 2);
        QCOMPARE(bank->countMain(QStringLiteral("voprosi")), 1);
        QCOMPARE(bank->countMain(QStringLiteral("oprosi")), 1);
        QCOMPARE(bank->countAnswers(QStringLiteral("otveti")), 1);
        // The total alone would not show which answer is left; this condition makes sure it is the
        // one to q3. The pictures are checked in the same way.
        QCOMPARE(bank->countAnswers(QStringLiteral("otveti where voprosid=%1").arg(q3)), 1);
        QCOMPARE(bank->countPictures(QStringLiteral("voprpici")), 1);
        QCOMPARE(bank->countPictures(QStringLiteral("voprpici where voprosid=%1").arg(q3)), 1);
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), QStringList{"Механика"});
        QCOMPARE(core::globals().curscenarioid, mechanics);
        verifyBrowsing(w);
        // The deletion opens the other two files for its work and must let go of them afterwards,
        // or an exclusive open would be refused.
        QVERIFY(!heldOpen(bank->files().answers));
        QVERIFY(!heldOpen(bank->files().pictures));
    }

    // A test with many attempts and answers is deleted with the window served under the busy
    // pointer (a zero timer fires inside the deletion), and all of it goes.
    void deleteOfALargeTestKeepsTheWindowServed()
    {
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        const qint32 q = bank->addQuestion(optics);
        // Each attempt gets one answer, so there are 300 rows to delete in the main file and
        // another 300 in the answers file.
        for (int i = 0; i < 300; ++i)
            bank->addAnswer(bank->addAttempt(optics), q);
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        (*prompt)->answerMessage(ui::Answer::Ok, scenDeleteQuestion);
        windowtest::Pauses pauses;
        // Runs for the length of the press alone, so the result speaks for the deletion and not
        // for opening the window.
        pauses.start();
        QVERIFY(press(w, QStringLiteral("cmdscendelete")));
        pauses.stop();
        QVERIFY(pauses.servedUnderTheBusyPointer());
        QCOMPARE(bank->countMain(QStringLiteral("oprosi where scenarioid=%1").arg(optics)), 0);
        QCOMPARE(bank->countAnswers(QStringLiteral("otveti where voprosid=%1").arg(q)), 0);
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), QStringList{"Механика"});
    }

    void deleteOfATestWithoutQuestionsTouchesOnlyTheMainDatabase()
    {
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        const qint32 q = bank->addQuestion(mechanics);
        // The answer is given attempt number 900 directly, without an attempt being added for it.
        // Together with the picture it belongs to a question of "Механика".
        bank->addAnswer(900, q);
        bank->addPicture(q);
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        (*prompt)->answerMessage(ui::Answer::Ok, scenDeleteQuestion);
        QVERIFY(press(w, QStringLiteral("cmdscendelete")));
        QCOMPARE(bank->countMain(QStringLiteral("scenarii")), 2);
        // With no questions in the deleted test, there are no question ids to delete by in the
        // other files. The rows of the other test must not be swept away by an empty condition.
        QCOMPARE(bank->countAnswers(QStringLiteral("otveti")), 1);
        QCOMPARE(bank->countPictures(QStringLiteral("voprpici")), 1);
    }

    void deleteOfTheLastTestLeavesOnlyAdding()
    {
        // "Механика" is the one physics test, so its deletion leaves the discipline with an empty
        // list.
        core::frmmenu* w = catalogueOn();
        (*prompt)->answerMessage(ui::Answer::Ok, scenDeleteQuestion);
        QVERIFY(press(w, QStringLiteral("cmdscendelete")));
        auto* list = child<QListWidget>(w, "lstscenlist");
        QCOMPARE(list->count(), 0);
        QVERIFY(!list->isEnabled());
        QVERIFY(usable(child<QPushButton>(w, "cmdscenadd")));
        for (const char* b : {"cmdscenselect", "cmdscenedit", "cmdscendelete"})
            QVERIFY2(!usable(child<QPushButton>(w, b)), b);
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isVisible());
    }

    void deleteStopsBeforeAnythingWhenAnotherFileCannotBeOpened()
    {
        const qint32 q = bank->addQuestion(mechanics);
        bank->addAnswer(910, q);
        core::frmmenu* w = catalogueOn();
        // dsn1 is pointed at a file that does not exist after the window has opened, so that the
        // failure comes up inside the deletion.
        core::globals().dsn1 = bank->files().answers + QStringLiteral(".missing");
        const QList<int> before = everything();
        (*prompt)->answerMessage(ui::Answer::Ok);
        QVERIFY(press(w, QStringLiteral("cmdscendelete")));
        QCOMPARE((*prompt)->messages().size(), 1);
        // The single message is a description of the error, not the deletion question: the other
        // file is opened before the user is asked and before any row is deleted.
        QVERIFY((*prompt)->messages().first().text.startsWith(QStringLiteral("Описание: ")));
        QCOMPARE(everything(), before);
    }

    void chooseMakesTheTestCurrentForTheWholeProgram()
    {
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        core::frmmenu* w = catalogueOn(QStringLiteral("Оптика"));
        QVERIFY(press(w, QStringLiteral("cmdscenselect")));
        QCOMPARE(core::globals().curscenarioid, optics);
        // Choosing a test fills in its name, which a plain click on the list leaves empty.
        QCOMPARE(core::globals().curscenario, QStringLiteral("Оптика"));
        QCOMPARE(core::globals().curdisciplinaid, physics);
        // The catalogue frames disappear and the parameter frame stays as a read-only view of the
        // chosen test.
        QVERIFY(!child<QGroupBox>(w, "Fradisciplina")->isVisible());
        QVERIFY(!child<QGroupBox>(w, "frascenlist")->isVisible());
        QVERIFY(child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isEnabled());
        QCOMPARE(shown(w, "txtscenparname"), QStringLiteral("Оптика"));
        // With a test chosen, these menu commands can be reached.
        QVERIFY(reachable(w, QStringLiteral("mnuredvopr")));
        QVERIFY(reachable(w, QStringLiteral("mnuraitingshow")));
    }

    void doubleClickOnATestChoosesIt()
    {
        optics = bank->addTest(physics, QStringLiteral("Оптика"));
        core::frmmenu* w = catalogueOn();
        auto* list = child<QListWidget>(w, "lstscenlist");
        // first() needs a match, which the test added above provides.
        QListWidgetItem* item = list->findItems(QStringLiteral("Оптика"), Qt::MatchExactly).first();
        // The rectangle of an item is given in viewport coordinates, so the mouse events below are
        // sent to the viewport and not to the list widget.
        const QPoint at = list->visualItemRect(item).center();
        // The single click comes first and makes the item current, as it would with a real mouse;
        // the double click then chooses it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        settle();
        QCOMPARE(core::globals().curscenario, QStringLiteral("Оптика"));
        QCOMPARE(core::globals().curscenarioid, optics);
        QVERIFY(!child<QGroupBox>(w, "frascenlist")->isVisible());
    }

    void reopeningTheCatalogueDropsAnUnsavedEdit()
    {
        core::frmmenu* w = catalogueOn();
        QVERIFY(press(w, QStringLiteral("cmdscenedit")));
        setText(w, "txtscenparname", QStringLiteral("не сохранять"));
        // Choosing the catalogue again ends the edit without saving. The name box is filled anew
        // from the stored test, so the typed name is gone from the window as well.
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        verifyBrowsing(w);
        QCOMPARE(shown(w, "txtscenparname"), QStringLiteral("Механика"));
        QCOMPARE(stored(mechanics, "scenario").toText(), QStringLiteral("Механика"));
    }

    void reopeningWhenTheCurrentTestIsGoneShowsNoParameters()
    {
        // Both globals are set before the window opens, and the test they name is then deleted
        // directly in the database, leaving an id without a row.
        core::globals().curscenarioid = mechanics;
        core::globals().curdisciplinaid = physics;
        bank->main()->execute(QStringLiteral("delete from scenarii where scenarioid=%1").arg(mechanics));
        // Leaves a test in the list that could be selected by mistake in place of the deleted one.
        bank->addTest(physics, QStringLiteral("Оптика"));
        // The window is opened without catalogueOn(), which would pick a discipline and so change
        // the state to be checked.
        core::frmmenu* w = openMenu();
        QVERIFY(w);
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isVisible());
        QVERIFY(choose(w, QStringLiteral("mnuscenselect")));
        QCOMPARE(listTexts(child<QListWidget>(w, "lstscenlist")), QStringList{"Оптика"});
        // Row -1 means no selection: a current test that is not found is not replaced by the first
        // one, so the parameter frame has nothing to show.
        QCOMPARE(child<QListWidget>(w, "lstscenlist")->currentRow(), -1);
        QVERIFY(!child<QGroupBox>(w, "frascenpar")->isVisible());
        // Picking a test by hand brings the parameter frame back.
        QVERIFY(pickTest(w, QStringLiteral("Оптика")));
        QVERIFY(child<QGroupBox>(w, "frascenpar")->isVisible());
    }
};

// As the class is declared in a .cpp file with Q_OBJECT, its moc code is included here, after the
// class.
QTEST_MAIN(tst_frmmenu_scenarios)
#include "tst_frmmenu_scenarios.moc"
