#pragma once

// The main menu window "ОСНОВНОЕ МЕНЮ": the hub every working window returns to, with the
// catalogue of disciplines and tests, the rating captions of the current test and the commands
// of interchange and maintenance. A new window is created for every visit, so nothing of it
// outlives the visit; what passes between visits is program-wide state.

#include "platform/db/engine.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace ui
{
class TextBox;
}

namespace core
{

namespace catalogue
{
struct ScenarioValues;
}

// The window's common file dialogs keep the last path chosen in them while the window lives.
struct CommonDialog {
    QString fileName;
};

class frmmenu : public QMainWindow
{
    Q_OBJECT

  public:
    explicit frmmenu(QWidget* parent = nullptr);
    ~frmmenu() override;

    // Commands that run inside this window but are built in the interchange layer above it
    // (export, import, the converters, the word-processor copy, compaction) attach to their menu
    // item by its name, all from that layer's one table. An item without a command does nothing
    // when chosen; an empty command detaches the item.
    using Command = std::function<void(frmmenu&)>;
    static void setCommand(const QString& itemName, Command command);
    static void clearCommands();
    static const QStringList& hostedItems();

    // What those commands use of the window. The main database is open whenever a test is
    // current and after "Выбрать, параметры"; null otherwise, or when it could not be opened.
    db::Database* maindb() const { return maindb_.get(); }
    // Compaction needs the main database closed; the window reopens it afterwards.
    void releaseMaindb();
    void reopenMaindb();
    QStringList& answerletters() { return answerletters_; }
    // The letter of the right-hand item with position `sonum` (1 to 6); empty outside that range.
    QString answerletter(int sonum) const;
    const QString& quote() const { return quote_; }
    CommonDialog& cdlpelk() { return cdlpelk_; }
    CommonDialog& Cdlopenfile() { return Cdlopenfile_; }

    QAction* menuItem(const QString& name) const;

    // What the user is doing in the window. Each state gives every control and menu item whose
    // enabling or showing changes: the table of frmmenu_state.cpp.
    enum class State {
        MenuBarOnly,       // opened without a current test
        TestShown,         // the current test shown read-only: opened with one, or chosen with "Выбрать"
        RatingCaptions,    // the current test's rating captions edited in their panel
        Browsing,          // the catalogue on a discipline with tests
        EmptyDiscipline,   // the catalogue on a discipline without tests, or with none selected
        NoDiscipline,      // the catalogue with no discipline at all
        AddingDiscipline,  // a new discipline's name typed in place of the combo
        EditingDiscipline, // a discipline's name edited in place of the combo
        AddingTest,        // a new test's parameters typed in the parameter frame
        EditingTest,       // the shown test's parameters edited in the parameter frame
    };

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Window shell.
    void buildMenus();
    void buildDisciplineFrame(QWidget* parent);
    void buildScenListFrame(QWidget* parent);
    void buildScenParFrame(QWidget* parent);
    void buildRaitingFrame(QWidget* parent);
    void connectControls();
    void activate();
    void setState(State state);
    State catalogueState() const;
    bool catalogueOpen() const;
    void runHosted(const QString& itemName);
    void openMaindb();

    void mnuhelpprogClick();
    void mnuredparamClick();
    void mnuredvoprClick();
    void mnuresoprosClick();
    void mnuresstatClick();
    void mnusyspolsClick();
    void mnusysparolClick();
    void mnutoolsmonitClick();
    void mnuscenexitClick();

    // Disciplines.
    void disciplinselect();
    void disciplinapar();
    void discblankadd();
    void cbodisciplinaClick();
    void cmddiscaddClick();
    void cmddisceditClick();
    void cmddiscupdateClick();
    void cmddisccancelClick();
    void cmddiscdeleteClick();
    void beginDiscEdit(State editing);
    bool disciplineSelected() const;

    // Test list and parameters.
    void mnuscenselectClick();
    void scenselect();
    void scenpar();
    std::optional<catalogue::ScenarioValues> scenparvalue();
    void lstscenlistClick();
    void cboscenparlimscenClick();
    void cboscenparnumClick();
    void fillScenList();
    void selectTestRow(qint32 id);

    // Test editing commands.
    void cmdscenaddClick();
    void cmdsceneditClick();
    void cmdscenupdateClick();
    void cmdscencancelClick();
    void cmdscendeleteClick();
    void cmdscenselectClick();
    void beginScenEdit(State editing, const QString& status);

    // Rating captions.
    void mnuraitingshowClick();
    void mnuraitinghideClick();
    void cmdscenraitingrecClick();
    void rtbscenraitingChange(int index);

    // Window-level state.
    QStringList answerletters_;
    QString quote_;
    db::Workspace* workspace_ = nullptr;
    std::unique_ptr<db::Database> maindb_;
    std::unique_ptr<db::Database> answersdb_;
    std::unique_ptr<db::Database> picturesdb_;
    std::unique_ptr<db::Recordset> rsraiting_;
    bool restoring_ = false;
    State state_ = State::MenuBarOnly;
    bool activated_ = false;
    CommonDialog cdlpelk_;
    CommonDialog Cdlopenfile_;

    // Discipline frame.
    QGroupBox* Fradisciplina = nullptr;
    QLabel* lbldisciplin = nullptr;
    QComboBox* Cbodisciplina = nullptr;
    QLineEdit* txtdisciplina = nullptr;
    QPushButton* cmddiscadd = nullptr;
    QPushButton* cmddiscedit = nullptr;
    QPushButton* cmddiscupdate = nullptr;
    QPushButton* cmddiscdelete = nullptr;
    QPushButton* cmddisccancel = nullptr;

    // Test list frame.
    QGroupBox* frascenlist = nullptr;
    QListWidget* lstscenlist = nullptr;
    QPushButton* cmdscenselect = nullptr;
    QPushButton* cmdscenadd = nullptr;
    QPushButton* cmdscenedit = nullptr;
    QPushButton* cmdscenupdate = nullptr;
    QPushButton* cmdscencancel = nullptr;
    QPushButton* cmdscendelete = nullptr;

    // Parameter frame.
    QGroupBox* frascenpar = nullptr;
    QLineEdit* txtscenparname = nullptr;
    QLineEdit* txtscenparauthor = nullptr;
    QLineEdit* txtscenpardate = nullptr;
    ui::TextBox* rtbscenparcomment = nullptr;
    QLabel* lblscenparallvopros = nullptr;
    QLabel* lblscenparpomvopros = nullptr;
    QComboBox* cboscenparnum = nullptr;
    QLabel* lblnumproc = nullptr;
    QLineEdit* txtscenparnumproc = nullptr;
    QLabel* lblnumvalue = nullptr;
    QLineEdit* txtscenparnumvalue = nullptr;
    QComboBox* cboscenpartipcon = nullptr;
    QComboBox* cboscenparporvopr = nullptr;
    QComboBox* cboscenparindik = nullptr;
    QComboBox* cboscenparnaprav = nullptr;
    QComboBox* cboscenparlimvopr = nullptr;
    QComboBox* cboscenparlimscen = nullptr;
    QLabel* lbltimescen = nullptr;
    QLineEdit* txtscenpartimescen = nullptr;
    QLineEdit* txtscenparcrit3 = nullptr;
    QLineEdit* txtscenparcrit4 = nullptr;
    QLineEdit* txtscenparcrit5 = nullptr;
    QLineEdit* txtscenparcritzachet = nullptr;
    QCheckBox* chkscenparprevent = nullptr;
    QLineEdit* txtscenparid = nullptr;
    QLabel* lblscenparstatus = nullptr;

    // Rating caption panel.
    QGroupBox* frascenraiting = nullptr;
    QLabel* lblscenmsgraiting = nullptr;
    ui::TextBox* rtbscenmsgraiting = nullptr;
    std::array<QLabel*, 5> lblscenraiting{};
    std::array<ui::TextBox*, 5> rtbscenraiting{};
    QPushButton* cmdscenraitingrec = nullptr;
    QTabWidget* tabscenraiting = nullptr;
    std::array<ui::TextBox*, 5> rtbscenraitingzagolovok{};
};

} // namespace core
