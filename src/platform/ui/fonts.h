#pragma once

#include <QFont>
#include <QString>

namespace ui
{

// Windows, reports and documents name the font "Courier New Cyr" (also written "Courier new cyr"),
// which Linux does not have. Maps the name to a monospaced font with Cyrillic letters: Liberation
// Mono when installed, else DejaVu Sans Mono, else the system's fixed-pitch font. Returns the
// family chosen. Call once after the application object exists.
QString registerFontSubstitutions();

// The family that registerFontSubstitutions() maps to, without registering anything.
QString cyrillicMonospaceFamily();

// The windows were laid out for the dialog font "MS Sans Serif", which registerFontSubstitutions()
// also maps: to Liberation Sans (the metrics of Arial, close to the design's) when installed,
// else DejaVu Sans, else the application's font.
QString dialogFamily();

// The 8-point dialog font the windows' twips places were chosen for; a window sets it on its
// central widget, since a wider font runs captions into the boxes beside them.
QFont dialogFont();

} // namespace ui
