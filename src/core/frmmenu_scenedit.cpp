// The test editing commands of the main menu window: add, edit, save, cancel, delete and choose.

#include "core/catalogue.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/startup.h"
#include "platform/regional.h"
#include "platform/ui/prompt.h"
#include "platform/ui/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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

// Locks everything that could change the current test or discipline during an edit, and leaves
// only save and cancel among the test commands.
void frmmenu::beginScenEdit(const QString& status)
{
    frascenpar->show();
    frascenpar->setEnabled(true);
    Fradisciplina->setEnabled(false);
    lblscenparstatus->setText(status);
    lblscenparstatus->show();
    lstscenlist->setEnabled(false);
    cmdscenselect->setEnabled(false);
    cmdscenadd->setEnabled(false);
    cmdscenedit->setEnabled(false);
    cmdscendelete->setEnabled(false);
    cmdscenupdate->setEnabled(true);
    cmdscencancel->setEnabled(true);
    cmddiscadd->setEnabled(false);
    cmddiscedit->setEnabled(false);
    cmddiscdelete->setEnabled(false);
}

void frmmenu::cmdscenaddClick()
{
    if (!disciplineSelected()) {
        ui::prompt().message(QStringLiteral("Сначала добавьте дисциплину и выберите её."), ui::Buttons::Ok,
                             ui::Icon::Warning);
        return;
    }
    beginScenEdit(QStringLiteral("Создание нового сценария"));
    txtscenparname->clear();
    txtscenparauthor->clear();
    txtscenpardate->setText(regional::formatDate(opendbnow().date()));
    lblscenparallvopros->setText(QStringLiteral("0"));
    lblscenparpomvopros->setText(QStringLiteral("0"));
    txtscenparcrit3->setText(QStringLiteral("70"));
    txtscenparcrit4->setText(QStringLiteral("80"));
    txtscenparcrit5->setText(QStringLiteral("95"));
    txtscenparcritzachet->setText(QStringLiteral("70"));
    // Index 1 is the percent mode. It is chosen before the amounts are set below, so the texts
    // written there are the ones that remain.
    cboscenparnum->setCurrentIndex(1);
    cboscenpartipcon->setCurrentIndex(0);
    cboscenparporvopr->setCurrentIndex(1);
    txtscenparnumproc->setText(QStringLiteral("100"));
    txtscenparnumvalue->setText(QStringLiteral("20"));
    cboscenparindik->setCurrentIndex(1);
    cboscenparnaprav->setCurrentIndex(0);
    rtbscenparcomment->clear();
    cboscenparlimvopr->setCurrentIndex(1);
    // Index 1 means no time limit. The time box still gets 2:00:00, because scenparvalue reads it
    // even when it is hidden.
    cboscenparlimscen->setCurrentIndex(1);
    txtscenpartimescen->setText(QStringLiteral("2:00:00"));
    chkscenparprevent->setChecked(false);
    // Only the mode is set: curscenarioid keeps the earlier test, as the new one has no id yet.
    scenmode_ = 0;
}

void frmmenu::cmdsceneditClick()
{
    if (!testSelected(lstscenlist))
        return askToChooseTest();
    beginScenEdit(QStringLiteral("Редактирование сценария"));
    // Fixes the id that the save will update; the list is already locked, so it cannot move in
    // between.
    globals().curscenarioid = selectedTest(lstscenlist);
    scenmode_ = -1;
}

// After a save or a cancel: the list and its commands available again, the edit commands not.
void frmmenu::enableTestBrowsing()
{
    lstscenlist->setEnabled(true);
    cmdscenselect->setEnabled(true);
    cmdscenadd->setEnabled(true);
    cmdscenedit->setEnabled(true);
    cmdscendelete->setEnabled(true);
    cmdscenupdate->setEnabled(false);
    cmdscencancel->setEnabled(false);
    cmddiscadd->setEnabled(true);
    cmddiscedit->setEnabled(true);
    cmddiscdelete->setEnabled(true);
}

void frmmenu::cmdscenupdateClick()
{
    // Every box is read before anything is written: a box that cannot be read leaves the database
    // and the edit as they were.
    const auto values = scenparvalue();
    if (!values)
        return;
    Globals& g = globals();
    if (scenmode_ == -1)
        catalogue::updateScenario(*maindb_, *values, g.curscenarioid, quote_);
    else
        catalogue::insertScenario(*maindb_, *values, g.curdisciplinaid, quote_);

    // Rebuilt from the database so that a new or renamed test appears.
    fillScenList();
    // An updated test is found again by its id. After an insert curscenarioid still holds the
    // earlier test, so it cannot be used to find the row.
    if (scenmode_ == -1)
        selectTestRow(g.curscenarioid);
    else
        lstscenlist->setCurrentRow(0);

    enableTestBrowsing();
    frascenpar->setEnabled(false);
    Fradisciplina->setEnabled(true);
    lblscenparstatus->hide();
    // Reads the saved test back, so the boxes show what the database now holds.
    scenpar();
}

void frmmenu::cmdscencancelClick()
{
    lblscenparstatus->hide();
    enableTestBrowsing();
    selectTestRow(globals().curscenarioid);
    frascenpar->setEnabled(false);
    Fradisciplina->setEnabled(true);
    // With the flag off, scenselect refills the list, selects its first row and overwrites the
    // boxes, which drops what was typed.
    restoring_ = false;
    scenselect();
}

void frmmenu::cmdscendeleteClick()
{
    if (!testSelected(lstscenlist))
        return askToChooseTest();
    const Globals& g = globals();
    workspace_ = &db::Engine::instance().defaultWorkspace();
    // The two other files are opened first, so that a file that cannot be opened stops the
    // command before anything is deleted.
    struct CloseOnExit {
        // Holds references to the two members and is set up before the first file is opened. If
        // the second open throws, or the user declines, whatever was opened is closed again.
        std::unique_ptr<db::Database>& a;
        std::unique_ptr<db::Database>& b;
        ~CloseOnExit()
        {
            a.reset();
            b.reset();
        }
    } closeOnExit{answersdb_, picturesdb_};
    answersdb_ = workspace_->openDatabase(g.dsn1);
    picturesdb_ = workspace_->openDatabase(g.dsn2);
    // Any answer but OK leaves here with nothing deleted, and the guard closes both files.
    if (ui::prompt().message(scenDeleteQuestion, ui::Buttons::OkCancel, ui::Icon::None) != ui::Answer::Ok)
        return;
    catalogue::deleteScenario(*maindb_, *answersdb_, *picturesdb_, selectedTest(lstscenlist));
    // Closed before the list is rebuilt; the guard then finds both pointers empty and does
    // nothing.
    answersdb_.reset();
    picturesdb_.reset();
    // curscenarioid may still name the deleted test, so scenselect must take the first row instead
    // of looking for it.
    restoring_ = false;
    scenselect();
}

void frmmenu::cmdscenselectClick()
{
    if (!testSelected(lstscenlist))
        return askToChooseTest();
    // Turns on what mnuscenselectClick turned off, and also mnuscenexport, mnuresstat and
    // mnutoolsconvtotxt.
    setItemsEnabled({QStringLiteral("mnuscenexport"), QStringLiteral("mnuscenimport"), QStringLiteral("mnured"),
                     QStringLiteral("mnures"), QStringLiteral("mnuresstat"), QStringLiteral("mnusys"),
                     QStringLiteral("mnutools"), QStringLiteral("mnutoolsconvtotxt"), QStringLiteral("mnuhelp"),
                     QStringLiteral("mnuraiting"), QStringLiteral("mnuscenword")},
                    true);
    Globals& g = globals();
    g.curscenarioid = selectedTest(lstscenlist);
    g.curscenario = lstscenlist->currentItem()->text();
    Fradisciplina->hide();
    frascenlist->hide();
    // The parameter frame is not hidden with the other two: it goes on showing the chosen test,
    // with its boxes locked.
    frascenpar->setEnabled(false);
}

} // namespace core
