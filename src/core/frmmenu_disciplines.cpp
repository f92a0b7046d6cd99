// The discipline frame of the main menu window: choosing, adding, editing and deleting disciplines.

#include "core/catalogue.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "platform/ui/busy.h"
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
    // The test list must not go on showing the tests of a discipline that was just deleted.
    const QSignalBlocker blocker(lstscenlist);
    lstscenlist->clear();
}

void frmmenu::cbodisciplinaClick()
{
    disciplinapar();
    // A pick of the user's; a fill's pick is followed by the state of the command that fills.
    if (catalogueOpen())
        setState(catalogueState());
}

void frmmenu::beginDiscEdit(State editing)
{
    if (disciplineSelected())
        globals().curdisciplinaid = Cbodisciplina->currentData().toInt();
    if (editing == State::AddingDiscipline)
        txtdisciplina->clear();
    else
        txtdisciplina->setText(Cbodisciplina->currentText());
    setState(editing);
}

void frmmenu::cmddiscaddClick()
{
    beginDiscEdit(State::AddingDiscipline);
}

void frmmenu::cmddisceditClick()
{
    if (!disciplineSelected()) {
        ui::prompt().message(QStringLiteral("Выберите дисциплину."));
        return;
    }
    beginDiscEdit(State::EditingDiscipline);
}

void frmmenu::cmddiscupdateClick()
{
    const QString name = txtdisciplina->text();
    const QString problem = catalogue::disciplineNameProblem(name);
    if (!problem.isEmpty()) {
        ui::prompt().message(problem);
        return;
    }
    if (state_ == State::EditingDiscipline)
        catalogue::updateDiscipline(*maindb_, name, globals().curdisciplinaid, quote_);
    else
        catalogue::insertDiscipline(*maindb_, name, quote_);
    // The name is written: a fill that fails must not leave it open to be saved a second time.
    setState(catalogueState());
    restoring_ = false;
    disciplinselect();
    setState(catalogueState());
}

void frmmenu::cmddisccancelClick()
{
    if (Cbodisciplina->count() == 0) {
        discblankadd();
    } else {
        Cbodisciplina->setCurrentIndex(Cbodisciplina->findData(globals().curdisciplinaid));
        disciplinapar();
    }
    setState(catalogueState());
}

void frmmenu::cmddiscdeleteClick()
{
    if (!disciplineSelected()) {
        ui::prompt().message(QStringLiteral("Выберите дисциплину."));
        return;
    }
    if (ui::prompt().message(discDeleteQuestion, ui::Buttons::OkCancel, ui::Icon::None) != ui::Answer::Ok)
        return;
    {
        // The discipline's tests go with it, and their attempts: seconds on a large bank, with
        // the window painting under the busy pointer.
        const ui::Busy busy(ui::Busy::Engine::Pausing);
        catalogue::deleteDiscipline(*maindb_, Cbodisciplina->currentData().toInt());
    }
    restoring_ = false;
    disciplinselect();
    setState(catalogueState());
}

} // namespace core
