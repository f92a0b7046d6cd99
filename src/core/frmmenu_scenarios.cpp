// The test list and the parameter frame of the main menu window: opening the catalogue, listing
// the tests of the current discipline, showing a test and reading its boxes back for a save.

#include "core/catalogue.h"
#include "core/frmmenu.h"
#include "core/globals.h"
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
#include <QSignalBlocker>

namespace core
{

// An add or edit that was not saved is dropped when the catalogue is opened again: the state set
// at the end brings both frames back to browsing.
void frmmenu::mnuscenselectClick()
{
    openMaindb();
    rsraiting_.reset(); // the catalogue hides the rating caption panel
    const QScopedValueRollback restoring(restoring_, globals().curscenarioid != 0);
    disciplinselect();
    scenselect();
    setState(catalogueState());
}

void frmmenu::fillScenList()
{
    // Read before the list is cleared, so an exception here leaves the old rows in place.
    const auto items = catalogue::readScenarioList(*maindb_, globals().curdisciplinaid);
    // Without the blocker, clearing and filling would raise row changes, and scenpar would run on
    // a half-built list.
    const QSignalBlocker blocker(lstscenlist);
    lstscenlist->clear();
    for (const auto& entry : items) {
        auto* item = new QListWidgetItem(entry.text, lstscenlist);
        // The id travels with the row, and every later step takes it from here, not from the row
        // number.
        item->setData(Qt::UserRole, entry.id);
    }
    // Leaves no row selected, so the row the caller picks next counts as a change.
    lstscenlist->setCurrentRow(-1);
}

// Selecting raises the list's Click when the row changes; no row is selected for an id the list
// does not hold.
void frmmenu::selectTestRow(qint32 id)
{
    int found = -1;
    // Stops at the first match. If none is found, -1 goes to the list and clears the selection.
    for (int row = 0; row < lstscenlist->count() && found < 0; ++row) {
        if (lstscenlist->item(row)->data(Qt::UserRole).toInt() == id)
            found = row;
    }
    lstscenlist->setCurrentRow(found);
}

void frmmenu::scenselect()
{
    fillScenList();
    // A discipline without tests leaves the current test as it was.
    if (lstscenlist->count() == 0)
        return;
    if (restoring_) {
        selectTestRow(globals().curscenarioid);
    } else {
        lstscenlist->setCurrentRow(0);
        globals().curscenarioid = lstscenlist->item(0)->data(Qt::UserRole).toInt();
    }
    scenpar();
}

void frmmenu::lstscenlistClick()
{
    scenpar();
    // A pick of the user's; a fill's pick is followed by the state of the command that fills.
    if (catalogueOpen())
        setState(catalogueState());
}

void frmmenu::scenpar()
{
    const int row = lstscenlist->currentRow();
    // No row when the catalogue was rebuilt for a current test that is no longer listed; the
    // parameter frame then stays hidden.
    if (row < 0)
        return;
    Globals& g = globals();
    g.curscenarioid = lstscenlist->item(row)->data(Qt::UserRole).toInt();
    const auto r = catalogue::readScenario(*maindb_, g.curscenarioid);
    if (!r) {
        ui::prompt().message(QStringLiteral("Тест не найден в базе данных."), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    txtscenparid->setText(catalogue::numberText(r->scenarioid));
    rtbscenparcomment->setStoredText(r->scencomment.toText());
    txtscenparauthor->setText(r->scenauthor.toText());
    txtscenparname->setText(r->scenario.toText());
    txtscenpardate->setText(catalogue::dateText(r->datesozd));
    cboscenparnaprav->setCurrentIndex(catalogue::yesNoIndex(r->naprav));
    cboscenparindik->setCurrentIndex(catalogue::yesNoIndex(r->indik));
    cboscenparlimvopr->setCurrentIndex(catalogue::yesNoIndex(r->limvopr));
    cboscenparlimscen->setCurrentIndex(catalogue::yesNoIndex(r->limscen));
    txtscenpartimescen->setText(catalogue::timeText(r->timescen));
    txtscenparcrit3->setText(catalogue::numberText(r->criteria3));
    txtscenparcrit4->setText(catalogue::numberText(r->criteria4));
    txtscenparcrit5->setText(catalogue::numberText(r->criteria5));
    txtscenparcritzachet->setText(catalogue::numberText(r->criteriazachet));
    cboscenpartipcon->setCurrentIndex(catalogue::comboIndex(r->tipcon, 5, true));
    cboscenparporvopr->setCurrentIndex(catalogue::comboIndex(r->porvoprosov, 2, false));
    const int mode = catalogue::comboIndex(r->tipnum, 2, false);
    cboscenparnum->setCurrentIndex(mode);
    if (mode == 0) {
        txtscenparnumvalue->setText(catalogue::numberText(r->numvop));
        lblnumvalue->show();
        txtscenparnumvalue->show();
        lblnumproc->hide();
        txtscenparnumproc->hide();
    } else if (mode == 1) {
        txtscenparnumproc->setText(catalogue::numberText(r->numproc));
        lblnumproc->show();
        txtscenparnumproc->show();
        lblnumvalue->hide();
        txtscenparnumvalue->hide();
    }
    // An empty prevent2 leaves the box as it was.
    if (!r->prevent2.isNull())
        chkscenparprevent->setChecked(r->prevent2.toBool());

    lblscenparallvopros->setText(QString::number(catalogue::countQuestions(*maindb_, g.curscenarioid)));
    lblscenparpomvopros->setText(QString::number(catalogue::countMarkedQuestions(*maindb_, g.curscenarioid)));
}

void frmmenu::cboscenparlimscenClick()
{
    // Index 0 means that the time is limited; any other index, including no selection, hides the
    // time box and its caption.
    const bool limited = cboscenparlimscen->currentIndex() == 0;
    txtscenpartimescen->setVisible(limited);
    lbltimescen->setVisible(limited);
}

void frmmenu::cboscenparnumClick()
{
    // Each change of mode puts the default back, 20 questions or 100 percent, so a value typed
    // earlier for that mode is lost.
    if (cboscenparnum->currentIndex() == 0) {
        txtscenparnumvalue->setText(QStringLiteral("20"));
        txtscenparnumvalue->show();
        lblnumvalue->show();
        txtscenparnumproc->hide();
        lblnumproc->hide();
    } else {
        txtscenparnumproc->setText(QStringLiteral("100"));
        txtscenparnumproc->show();
        lblnumproc->show();
        txtscenparnumvalue->hide();
        lblnumvalue->hide();
    }
}

std::optional<catalogue::ScenarioValues> frmmenu::scenparvalue()
{
    if (!disciplineSelected()) {
        ui::prompt().message(QStringLiteral("Выберите дисциплину, к которой относится тест."), ui::Buttons::Ok,
                             ui::Icon::Warning);
        return std::nullopt;
    }
    // The boxes are collected as raw text and indexes; readScenarioInput alone decides whether
    // they can be read.
    catalogue::ScenarioInput in;
    in.name = txtscenparname->text();
    in.author = txtscenparauthor->text();
    in.comment = rtbscenparcomment->storedText();
    in.date = txtscenpardate->text();
    in.crit3 = txtscenparcrit3->text();
    in.crit4 = txtscenparcrit4->text();
    in.crit5 = txtscenparcrit5->text();
    in.critzachet = txtscenparcritzachet->text();
    in.naprav = cboscenparnaprav->currentIndex();
    in.indik = cboscenparindik->currentIndex();
    in.limvopr = cboscenparlimvopr->currentIndex();
    in.limscen = cboscenparlimscen->currentIndex();
    in.time = txtscenpartimescen->text();
    in.tipcon = cboscenpartipcon->currentIndex();
    in.porvoprosov = cboscenparporvopr->currentIndex();
    in.tipnum = cboscenparnum->currentIndex();
    // Both amounts are passed on, the hidden one too, together with the mode in tipnum.
    in.numproc = txtscenparnumproc->text();
    in.numvop = txtscenparnumvalue->text();
    in.prevent2 = chkscenparprevent->isChecked();
    auto result = catalogue::readScenarioInput(in);
    // An empty result makes cmdscenupdateClick stop, and the edit stays open with what was typed.
    if (!result.values) {
        ui::prompt().message(result.message, ui::Buttons::Ok, ui::Icon::Warning);
        return std::nullopt;
    }
    // Set only after every check has passed. cmdscenupdateClick inserts under this id, so it must
    // call this method before it writes.
    globals().curdisciplinaid = Cbodisciplina->currentData().toInt();
    return result.values;
}

} // namespace core
