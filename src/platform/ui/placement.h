#pragma once

// The one way to put a window's controls at their design places. Places are in twips (left, top,
// width, height, as the design tables give them) and every control gets its name as objectName,
// so that a control's line in a window's layout code reads like its row in the design table:
//
//     frascenlist = ui::frame(central, "frascenlist", 0, 720, 9375, 2415);
//     lstscenlist = ui::place<QListWidget>(frascenlist, "lstscenlist", 120, 240, 7575, 2010);
//     cmdscenadd = ui::button(frascenlist, "cmdscenadd", "Добавить", 7800, 600, 1455, 255);
//     ui::caption(frascenpar, {}, "Название", 120, 360, ui::Underlined);
//     rtbscenparcomment = ui::place<ui::TextBox>(frascenpar, "rtbscenparcomment", 3240, 960, 6015, 975);
//
//     QMenu* m = ui::menuTitle(menuBar(), "mnuscen", "Тест");
//     ui::menuItem(m, "mnuscenselect", "Выбрать, параметры");
//     ui::menuSeparator(m, "mnudefice1");
//
// An element i of a control array is named "name_i": ui::indexedName("rtbscenraiting", i).
// A name is plain ASCII; a text given as a char literal is UTF-8.

#include "platform/ui/twips.h"

#include <QAnyStringView>
#include <QLabel>
#include <QString>
#include <type_traits>

class QAction;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace ui
{

// Gives an existing control its name and its place.
QWidget* placeWidget(QWidget* widget, QAnyStringView name, int left, int top, int width, int height);

// A new control of type W on parent, named and at its place.
// Labels show their text as plain text: many of them show stored texts (questions, answers, names),
// and a stored "<b>" is part of the text, not markup.
template <class W> W* place(QWidget* parent, QAnyStringView name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    if constexpr (std::is_base_of_v<QLabel, W>)
        w->setTextFormat(Qt::PlainText);
    placeWidget(w, name, left, top, width, height);
    return w;
}

QPushButton* button(QWidget* parent, QAnyStringView name, QAnyStringView caption, int left, int top, int width,
                    int height);

enum CaptionStyle { Plain, Underlined };

// A label of fixed size.
QLabel* label(QWidget* parent, QAnyStringView name, QAnyStringView text, int left, int top, int width, int height,
              CaptionStyle style = Plain);

// A caption label placed by its top-left corner and as wide as its text (the design's caption
// labels size themselves to their text). A caption without a name of its own takes {}.
QLabel* caption(QWidget* parent, QAnyStringView name, QAnyStringView text, int left, int top,
                CaptionStyle style = Plain);

// A frame; the title is shown on its border.
QGroupBox* frame(QWidget* parent, QAnyStringView name, int left, int top, int width, int height,
                 QAnyStringView title = {});

// Menu titles and submenus carry the name on the menu and on its action (the menu bar's entry),
// so that either can be found and the entry enabled or disabled; items are QActions.
QMenu* menuTitle(QMenuBar* bar, QAnyStringView name, QAnyStringView text);
QMenu* submenu(QMenu* menu, QAnyStringView name, QAnyStringView text);
QAction* menuItem(QMenu* menu, QAnyStringView name, QAnyStringView text);
QAction* menuSeparator(QMenu* menu, QAnyStringView name);

// The captions were drawn for a narrower font than Linux has: a control whose text does not fit
// its design width grows to the right rather than cut it.
void growToText(QWidget* widget);

// "name_i", the name of element i of a control array.
QString indexedName(QAnyStringView name, int index);

} // namespace ui
