// The discipline frame of the main menu window: choosing, adding, editing and deleting disciplines.

#include "core/catalogue.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace core
{

namespace
{

const QString discDeleteQuestion = QStringLiteral(
    "ВНИМАНИЕ! Будут удалены все тесты, входящие в эту дисциплину, а также все опросы, проведенные по этим "
    "тестам. Вы уверены?");

// Signals stay blocked because Qt selects the first entry added by itself, which would run
// cbodisciplinaClick halfway through the fill. Each id is stored as item data, where currentData
// and findData look for it.
void fillSilently(QComboBox* combo, const std::vector<catalogue::ListItem>& items)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const auto& item : items)
        combo->addItem(item.text, item.id);
    combo->setCurrentIndex(-1);
}

} // namespace

bool frmmenu::disciplineSelected() const
{
    return Cbodisciplina->currentIndex() >= 0;
}

// Refills the combo and then selects with signals on: the change of index runs cbodisciplinaClick,
// and through disciplinapar the test list is loaded. The fill leaves the index at -1, so selecting
// row 0 is a real change and does raise the signal.
void frmmenu::disciplinselect()
{
    fillSilently(Cbodisciplina, {});
    const auto items = catalogue::readDisciplines(*maindb_);
    if (items.empty()) {
        discblankadd();
        return;
    }
    fillSilently(Cbodisciplina, items);
    if (!restoring_) {
        globals().curdisciplinaid = items.front().id;
        Cbodisciplina->setCurrentIndex(0);
    } else {
        // findData gives -1 for an id that is not in the list; the combo then stays empty and no
        // Click follows.
        Cbodisciplina->setCurrentIndex(Cbodisciplina->findData(globals().curdisciplinaid));
    }
}

void frmmenu::disciplinapar()
{
    if (!disciplineSelected())
        return;
    globals().curdisciplinaid = Cbodisciplina->currentData().toInt();
    scenselect();
}

void frmmenu::discblankadd()
{
    // With no discipline there is nothing to edit or delete and no discipline a test could belong
    // to; the test list must not go on showing the tests of a discipline that was just deleted.
    cmddiscedit->setEnabled(false);
    cmddiscdelete->setEnabled(false);
    {
        // Keeps row changes during the clearing from reaching lstscenlistClick.
        const QSignalBlocker blocker(lstscenlist);
        lstscenlist->clear();
    }
    scenblankadd();
}

void frmmenu::cbodisciplinaClick()
{
    disciplinapar();
}

// Mode 0 adds and -1 edits; cmddiscupdateClick reads it back from discmode_. The selected id is
// stored first, since the update needs it for its row and cancelling needs it to find the
// selection again.
void frmmenu::beginDiscEdit(qint16 mode)
{
    discmode_ = mode;
    if (disciplineSelected())
        globals().curdisciplinaid = Cbodisciplina->currentData().toInt();
    if (mode == 0)
        txtdisciplina->clear();
    else
        txtdisciplina->setText(Cbodisciplina->currentText());
    frascenlist->hide();
    frascenpar->hide();
    Cbodisciplina->hide();
    txtdisciplina->show();
    cmddiscadd->setEnabled(false);
    cmddiscedit->setEnabled(false);
    cmddiscdelete->setEnabled(false);
    cmddiscupdate->setEnabled(true);
    cmddisccancel->setEnabled(true);
}

void frmmenu::cmddiscaddClick()
{
    beginDiscEdit(0);
}

void frmmenu::cmddisceditClick()
{
    if (!disciplineSelected()) {
        ui::prompt().message(QStringLiteral("Выберите дисциплину."));
        return;
    }
    beginDiscEdit(-1);
}

// Back to browsing: the combo in place of the name box, the three commands available.
void frmmenu::returnToDisciplineBrowsing()
{
    frascenlist->show();
    frascenpar->show();
    Fradisciplina->setEnabled(true);
    Cbodisciplina->show();
    txtdisciplina->hide();
    cmddiscadd->setEnabled(true);
    cmddiscedit->setEnabled(true);
    cmddiscdelete->setEnabled(true);
    cmddiscupdate->setEnabled(false);
    cmddisccancel->setEnabled(false);
}

void frmmenu::cmddiscupdateClick()
{
    const QString name = txtdisciplina->text();
    const QString problem = catalogue::disciplineNameProblem(name);
    if (!problem.isEmpty()) {
        ui::prompt().message(problem);
        return;
    }
    // An exception from either call skips the return to browsing, so the name box stays open with
    // the typed text.
    if (discmode_ == -1)
        catalogue::updateDiscipline(*maindb_, name, globals().curdisciplinaid, quote_);
    else
        catalogue::insertDiscipline(*maindb_, name, quote_);
    returnToDisciplineBrowsing();
    // With the flag off, disciplinselect picks the first discipline of the list, not the one just
    // added or renamed.
    restoring_ = false;
    disciplinselect();
}

void frmmenu::cmddisccancelClick()
{
    returnToDisciplineBrowsing();
    // Has to follow returnToDisciplineBrowsing, which enables the edit and delete buttons;
    // discblankadd turns them off again when the list is empty.
    if (Cbodisciplina->count() == 0) {
        discblankadd();
        return;
    }
    Cbodisciplina->setCurrentIndex(Cbodisciplina->findData(globals().curdisciplinaid));
    // The combo was only hidden during the edit, so its index is normally unchanged (row 2 set to
    // row 2) and raises no signal; the tests are therefore reloaded by a direct call.
    disciplinapar();
}

void frmmenu::cmddiscdeleteClick()
{
    if (!disciplineSelected()) {
        ui::prompt().message(QStringLiteral("Выберите дисциплину."));
        return;
    }
    if (ui::prompt().message(discDeleteQuestion, ui::Buttons::OkCancel, ui::Icon::None) != ui::Answer::Ok)
        return;
    catalogue::deleteDiscipline(*maindb_, Cbodisciplina->currentData().toInt());
    // The stored id may now be that of the deleted discipline, so the refill must select the first
    // one left instead of searching for it. If none is left, disciplinselect goes to discblankadd.
    restoring_ = false;
    disciplinselect();
}

} // namespace core
