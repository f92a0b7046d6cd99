// The rating caption panel of the main menu window: the caption and the five rating levels of
// the current test, read and written through one record set.

#include "core/catalogue.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "platform/ui/prompt.h"
#include "platform/ui/textbox.h"

#include <QGroupBox>
#include <QTabWidget>

namespace core
{

void frmmenu::mnuraitingshowClick()
{
    if (!maindb_)
        openMaindb();
    // The old record set is dropped before the new one is opened, so if opening throws, rsraiting_
    // stays null and a later save returns without writing.
    rsraiting_.reset();
    rsraiting_ = maindb_->openRecordset(catalogue::raitingSql(globals().curscenarioid), db::RecordsetType::Dynaset,
                                        db::option::seeChanges);
    if (rsraiting_->eof()) {
        rsraiting_.reset();
        setState(State::TestShown);
        ui::prompt().message(QStringLiteral("Тест не найден в базе данных."), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    const catalogue::RatingTexts t = catalogue::readRating(*rsraiting_);
    rtbscenmsgraiting->setStoredText(t.caption);
    for (int i = 0; i < 5; ++i) {
        tabscenraiting->setTabText(i, t.zagolovok[i]);
        // The names cross over: rtbscenraiting holds the zagolovok text, which is also the tab
        // title, and rtbscenraitingzagolovok holds the raiting text. The save reads them back with
        // the same crossing, so change both together.
        rtbscenraiting[i]->setStoredText(t.zagolovok[i]);
        rtbscenraitingzagolovok[i]->setStoredText(t.raiting[i]);
    }
    setState(State::RatingCaptions);
}

void frmmenu::mnuraitinghideClick()
{
    // Closing the record set discards unsaved text; showing the panel again reads the captions
    // from the database.
    rsraiting_.reset();
    setState(State::TestShown);
}

void frmmenu::cmdscenraitingrecClick()
{
    if (!rsraiting_)
        return;
    catalogue::RatingTexts t;
    t.caption = rtbscenmsgraiting->storedText();
    for (int i = 0; i < 5; ++i) {
        t.zagolovok[i] = rtbscenraiting[i]->storedText();
        t.raiting[i] = rtbscenraitingzagolovok[i]->storedText();
    }
    // All eleven texts are checked together before the write, so a rejected one leaves the record
    // unchanged and the typed text in place.
    const QString problem = catalogue::ratingProblem(t);
    if (!problem.isEmpty()) {
        ui::prompt().message(problem, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    catalogue::writeRating(*rsraiting_, t);
    for (int i = 0; i < 5; ++i)
        tabscenraiting->setTabText(i, rtbscenraiting[i]->toPlainText());
}

void frmmenu::rtbscenraitingChange(int index)
{
    // One index, 0 to 4, picks both the tab and its title box.
    tabscenraiting->setTabText(index, rtbscenraiting[index]->toPlainText());
}

} // namespace core
