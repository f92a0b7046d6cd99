// The shell of the main menu window: its menus, Activate, the change to other
// windows and the commands hosted for other parts of the program.

#include "core/frmmenu.h"
#include "platform/ui/fonts.h"

#include "core/catalogue.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/navigation.h"
#include "platform/ui/prompt.h"
#include "platform/ui/textbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <map>

namespace core
{

namespace
{

// The commands attached by the layer above, by the name of their item.
std::map<QString, frmmenu::Command>& commands()
{
    static std::map<QString, frmmenu::Command> registry;
    return registry;
}

// Qt's combo selects its first entry by itself when filled; the catalogue's fills chain on the
// Click of a selection, so entries are added silently and the selection is left empty.
void addSilently(QComboBox* combo, const QStringList& entries)
{
    const QSignalBlocker blocker(combo);
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
}

} // namespace

frmmenu::frmmenu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmmenu"));
    setWindowTitle(QStringLiteral("ОСНОВНОЕ МЕНЮ"));
    buildMenus();
    auto* central = new QWidget(this);
    // The places in twips were chosen for the 8-point dialog font; a wider one runs the captions
    // into the boxes beside them.
    central->setFont(ui::dialogFont());
    setCentralWidget(central);
    buildDisciplineFrame(central);
    buildScenListFrame(central);
    buildScenParFrame(central);
    buildRaitingFrame(central);
    connectControls();
}

frmmenu::~frmmenu()
{
    // Record sets go before the databases they were opened on.
    rsraiting_.reset();
    answersdb_.reset();
    picturesdb_.reset();
    maindb_.reset();
}

void frmmenu::setCommand(const QString& itemName, Command command)
{
    if (command)
        commands()[itemName] = std::move(command);
    else
        commands().erase(itemName);
}

void frmmenu::clearCommands()
{
    commands().clear();
}

const QStringList& frmmenu::hostedItems()
{
    static const QStringList items{QStringLiteral("mnuscenword"),       QStringLiteral("mnuscenexport"),
                                   QStringLiteral("mnuscenimport"),     QStringLiteral("mnutoolsconvfrompelk"),
                                   QStringLiteral("mnutoolsconvtotxt"), QStringLiteral("mnutoolsbdcompact")};
    return items;
}

QAction* frmmenu::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

void frmmenu::releaseMaindb()
{
    // The rating caption panel stays as it is, texts typed and not yet recorded included; only
    // its record set goes with the database, and reopenMaindb opens it again.
    rsraiting_.reset();
    maindb_.reset();
}

void frmmenu::reopenMaindb()
{
    try {
        openMaindb();
    } catch (...) {
        if (state_ == State::RatingCaptions)
            setState(State::TestShown); // nothing left to record the captions into
        throw;
    }
    if (state_ != State::RatingCaptions)
        return;
    rsraiting_ = maindb_->openRecordset(catalogue::raitingSql(globals().curscenarioid), db::RecordsetType::Dynaset,
                                        db::option::seeChanges);
    if (rsraiting_->eof()) {
        rsraiting_.reset();
        setState(State::TestShown);
    }
}

QString frmmenu::answerletter(int sonum) const
{
    if (sonum < 1 || sonum > answerletters_.size())
        return {};
    return answerletters_.at(sonum - 1);
}

void frmmenu::openMaindb()
{
    workspace_ = &db::Engine::instance().defaultWorkspace();
    maindb_.reset();
    maindb_ = workspace_->openDatabase(globals().dsn);
}

void frmmenu::connectControls()
{
    auto onItem = [this](const char* name, void (frmmenu::*handler)()) {
        connectGuarded(menuItem(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    onItem("mnuscenselect", &frmmenu::mnuscenselectClick);
    onItem("mnuscenexit", &frmmenu::mnuscenexitClick);
    onItem("mnuredparam", &frmmenu::mnuredparamClick);
    onItem("mnuredvopr", &frmmenu::mnuredvoprClick);
    onItem("mnuresopros", &frmmenu::mnuresoprosClick);
    onItem("mnuresstat", &frmmenu::mnuresstatClick);
    onItem("mnusyspols", &frmmenu::mnusyspolsClick);
    onItem("mnusysparol", &frmmenu::mnusysparolClick);
    onItem("mnutoolsmonit", &frmmenu::mnutoolsmonitClick);
    onItem("mnuraitingshow", &frmmenu::mnuraitingshowClick);
    onItem("mnuraitinghide", &frmmenu::mnuraitinghideClick);
    onItem("mnuhelpprog", &frmmenu::mnuhelpprogClick);
    for (const QString& name : hostedItems())
        connectGuarded(menuItem(name), &QAction::triggered, this, [this, name] { runHosted(name); });

    connectGuarded(cmddiscadd, &QPushButton::clicked, this, &frmmenu::cmddiscaddClick);
    connectGuarded(cmddiscedit, &QPushButton::clicked, this, &frmmenu::cmddisceditClick);
    connectGuarded(cmddiscupdate, &QPushButton::clicked, this, &frmmenu::cmddiscupdateClick);
    connectGuarded(cmddisccancel, &QPushButton::clicked, this, &frmmenu::cmddisccancelClick);
    connectGuarded(cmddiscdelete, &QPushButton::clicked, this, &frmmenu::cmddiscdeleteClick);
    connectGuarded(cmdscenselect, &QPushButton::clicked, this, &frmmenu::cmdscenselectClick);
    connectGuarded(cmdscenadd, &QPushButton::clicked, this, &frmmenu::cmdscenaddClick);
    connectGuarded(cmdscenedit, &QPushButton::clicked, this, &frmmenu::cmdsceneditClick);
    connectGuarded(cmdscenupdate, &QPushButton::clicked, this, &frmmenu::cmdscenupdateClick);
    connectGuarded(cmdscencancel, &QPushButton::clicked, this, &frmmenu::cmdscencancelClick);
    connectGuarded(cmdscendelete, &QPushButton::clicked, this, &frmmenu::cmdscendeleteClick);
    connectGuarded(cmdscenraitingrec, &QPushButton::clicked, this, &frmmenu::cmdscenraitingrecClick);

    // A selection made by the user or by the program raises the Click; clearing and filling do not
    // (they run with the signals blocked).
    auto onSelect = [this](QComboBox* c, void (frmmenu::*handler)()) {
        connectGuarded(c, &QComboBox::currentIndexChanged, this, [this, handler](int index) {
            if (index >= 0)
                (this->*handler)();
        });
    };
    onSelect(Cbodisciplina, &frmmenu::cbodisciplinaClick);
    onSelect(cboscenparlimscen, &frmmenu::cboscenparlimscenClick);
    onSelect(cboscenparnum, &frmmenu::cboscenparnumClick);
    connectGuarded(lstscenlist, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstscenlistClick();
    });
    connectGuarded(lstscenlist, &QListWidget::itemDoubleClicked, this, &frmmenu::cmdscenselectClick);

    for (int i = 0; i < 5; ++i)
        connectGuarded(rtbscenraiting[i], &QPlainTextEdit::textChanged, this, [this, i] { rtbscenraitingChange(i); });
}

void frmmenu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Activate belongs to the opening of the window, not to every return of the focus to it.
    if (activated_)
        return;
    activated_ = true;
    runGuarded([this] { activate(); });
}

void frmmenu::activate()
{
    answerletters_ = QStringList{QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"),
                                 QStringLiteral("г"), QStringLiteral("д"), QStringLiteral("е")};
    quote_ = QStringLiteral("'");

    const QStringList yesNo{QStringLiteral("да"), QStringLiteral("нет")};
    for (QComboBox* c : {cboscenparindik, cboscenparnaprav, cboscenparlimvopr, cboscenparlimscen})
        addSilently(c, yesNo);
    addSilently(cboscenpartipcon,
                {QStringLiteral("оценка"), QStringLiteral("зачет/незачет"), QStringLiteral("рейтинговый"),
                 QStringLiteral("рейт.-полож.ответы"), QStringLiteral("рейт.-квадрат")});
    addSilently(cboscenparporvopr, {QStringLiteral("по возрастанию"), QStringLiteral("случайный")});
    addSilently(cboscenparnum, {QStringLiteral("числом"), QStringLiteral("процентом")});

    txtdisciplina->setGeometry(Cbodisciplina->geometry());
    txtscenparnumproc->setText(QStringLiteral("100"));
    txtscenparnumvalue->setText(QStringLiteral("20"));

    if (globals().curscenarioid == 0) {
        setState(State::MenuBarOnly);
        return;
    }
    // The frames hide before the main database is opened: one that cannot be opened leaves none
    // of them shown.
    setState(State::TestShown);
    const QScopedValueRollback restoring(restoring_, true);
    openMaindb();
    disciplinselect();
    scenselect();
    setState(State::TestShown); // the parameter frame shows once the list has selected the test
}

void frmmenu::runHosted(const QString& itemName)
{
    const auto it = commands().find(itemName);
    if (it == commands().end())
        return;
    const Command command = it->second; // the command may replace its own entry
    command(*this);
}

// Each change of window ends the command: this window is closed by it, so nothing may touch the
// window afterwards.
void frmmenu::mnuhelpprogClick()
{
    switchwindow(WindowId::frmAbout);
}

void frmmenu::mnuredparamClick()
{
    if (!windowAvailable(WindowId::frmprava))
        return;
    globals().curscenario = txtscenparname->text();
    switchwindow(WindowId::frmprava);
}

void frmmenu::mnuredvoprClick()
{
    switchwindow(WindowId::frmred);
}

void frmmenu::mnuresoprosClick()
{
    switchwindow(WindowId::frmfind);
}

void frmmenu::mnuresstatClick()
{
    switchwindow(WindowId::frmstat);
}

void frmmenu::mnusyspolsClick()
{
    switchwindow(WindowId::frmpols);
}

void frmmenu::mnusysparolClick()
{
    // The item is disabled for good; a programmatic trigger must not reach the window either.
    if (!menuItem(QStringLiteral("mnusysparol"))->isEnabled())
        return;
    switchwindow(WindowId::frmsyspass);
}

void frmmenu::mnutoolsmonitClick()
{
    switchwindow(WindowId::frmmonit);
}

void frmmenu::mnuscenexitClick()
{
    close();
    endProgram(0);
}

} // namespace core
