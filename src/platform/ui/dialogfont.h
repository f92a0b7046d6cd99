#pragma once

#include "platform/ui/fonts.h"

#include <QFont>
#include <QWidget>

namespace ui
{

// The places in twips were chosen for the 8-point dialog font; a window's controls take it from
// the widget that holds them.
inline void useDialogFont(QWidget* holder)
{
    QFont small = holder->font();
    small.setFamily(dialogFamily());
    small.setPointSizeF(8);
    holder->setFont(small);
}

} // namespace ui
