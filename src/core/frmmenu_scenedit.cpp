// The test editing commands of the main menu window: add, edit, save, cancel, delete and choose.

#include "core/catalogue.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/startup.h"
#include "platform/regional.h"
#include "platform/ui/busy.h"
#include "platform/ui/prompt.h"
#include "platform/ui/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

namespace core
{

namespace
{

// Carries out the commands on a test: add, edit, save, cancel, delete and choose. Adding and
// editing both pass through beginScenEdit, which locks the list and the discipline, and differ at
// the save by scenmode_: 0 inserts a new test, -1 updates the one in curscenarioid. Save and
// cancel both unlock through enableTestBrowsing and show a test again. Commands that need a
// selected row check for it first and otherwise ask the user to choose one.
const QString scenDeleteQuestion = QStringLiteral(
    "ВНИМАНИЕ! Будут удалены все вопросы этого теста, а также все опросы, проведенные по этому тесту. Вы уверены?");

bool testSelected(const QListWidget* list)
{
    return list->currentRow() >= 0;
}

qint32 selectedTest(const QListWidget* list)
{
    // Needs a selected row, since currentItem is null without one; callers check testSelected
    // first.
    return list->currentItem()->data(Qt::UserRole).toInt();
}

void askToChooseTest()
{
    ui::prompt().message(QStringLiteral("Выберите тест в списке."), ui::Buttons::Ok, ui::Icon::Warning);
}

} // namespace

void frmmenu::beginScenEdit(State editing, const QString& status)
{
    lblscenparstatus->setText(status);
    setState(editing);
}

void frmmenu::cmdscenaddClick()
{
    if (!disciplineSelected()) {
        ui::prompt().message(QStringLiteral("Сначала добавьте дисциплину и выберите её."), ui::Buttons::Ok,
                             ui::Icon::Warning);
        return;
    }
    beginScenEdit(State::AddingTest, QStringLiteral("Создание нового сценария"));
    txtscenparname->clear();
    txtscenparauthor->clear();
    txtscenpardate->setText(regional::formatDate(opendbnow().date()));
    lblscenparallvopros->setText(QStringLiteral("0"));
    lblscenparpomvopros->setText(QStringLiteral("0"));
    txtscenparcrit3->setText(QStringLiteral("70"));
    txtscenparcrit4->setText(QStringLiteral("80"));
    txtscenparcrit5->setText(QStringLiteral("95"));
    txtscenparcritzachet->setText(QStringLiteral("70"));
    cboscenparnum->setCurrentIndex(1);
    cboscenpartipcon->setCurrentIndex(0);
    cboscenparporvopr->setCurrentIndex(1);
    txtscenparnumproc->setText(QStringLiteral("100"));
    txtscenparnumvalue->setText(QStringLiteral("20"));
    cboscenparindik->setCurrentIndex(1);
    cboscenparnaprav->setCurrentIndex(0);
    rtbscenparcomment->clear();
    cboscenparlimvopr->setCurrentIndex(1);
    cboscenparlimscen->setCurrentIndex(1);
    txtscenpartimescen->setText(QStringLiteral("2:00:00"));
    chkscenparprevent->setChecked(false);
}

void frmmenu::cmdsceneditClick()
{
    if (!testSelected(lstscenlist))
        return askToChooseTest();
    globals().curscenarioid = selectedTest(lstscenlist);
    beginScenEdit(State::EditingTest, QStringLiteral("Редактирование сценария"));
}

void frmmenu::cmdscenupdateClick()
{
    // Every box is read before anything is written: a box that cannot be read leaves the database
    // and the edit as they were.
    const auto values = scenparvalue();
    if (!values)
        return;
    // Read before the list is filled again: selecting in it returns the window to browsing.
    const bool editing = state_ == State::EditingTest;
    Globals& g = globals();
    if (editing)
        catalogue::updateScenario(*maindb_, *values, g.curscenarioid, quote_);
    else
        catalogue::insertScenario(*maindb_, *values, g.curdisciplinaid, quote_);

    fillScenList();
    if (editing)
        selectTestRow(g.curscenarioid);
    else
        lstscenlist->setCurrentRow(0);
    scenpar();
    setState(catalogueState());
}

void frmmenu::cmdscencancelClick()
{
    selectTestRow(globals().curscenarioid);
    restoring_ = false;
    scenselect();
    setState(catalogueState());
}

void frmmenu::cmdscendeleteClick()
{
    if (!testSelected(lstscenlist))
        return askToChooseTest();
    const Globals& g = globals();
    workspace_ = &db::Engine::instance().defaultWorkspace();
    // The two other files are opened first, so that a file that cannot be opened stops the
    // command before anything is deleted; both are closed again however the command ends.
    {
        const QScopedValueRollback answers(answersdb_, workspace_->openDatabase(g.dsn1));
        const QScopedValueRollback pictures(picturesdb_, workspace_->openDatabase(g.dsn2));
        if (ui::prompt().message(scenDeleteQuestion, ui::Buttons::OkCancel, ui::Icon::None) != ui::Answer::Ok)
            return;
        // A test taken a million times takes its attempts and twenty million answers with it,
        // half a minute of deleting: the window goes on painting under the busy pointer (it has
        // no control that reads the databases while it paints).
        const ui::Busy busy(ui::Busy::Engine::Pausing);
        catalogue::deleteScenario(*maindb_, *answersdb_, *picturesdb_, selectedTest(lstscenlist));
    }
    restoring_ = false;
    scenselect();
    setState(catalogueState());
}

void frmmenu::cmdscenselectClick()
{
    if (!testSelected(lstscenlist))
        return askToChooseTest();
    Globals& g = globals();
    g.curscenarioid = selectedTest(lstscenlist);
    g.curscenario = lstscenlist->currentItem()->text();
    setState(State::TestShown);
}

} // namespace core
