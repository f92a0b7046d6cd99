#pragma once

#include <QString>

namespace ui {

// Windows, reports and documents name the font "Courier New Cyr" (also written "Courier new cyr"),
// which Linux does not have. Maps the name to a monospaced font with Cyrillic letters: Liberation
// Mono when installed, else DejaVu Sans Mono, else the system's fixed-pitch font. Returns the
// family chosen. Call once after the application object exists.
QString registerFontSubstitutions();

// The family that registerFontSubstitutions() maps to, without registering anything.
QString cyrillicMonospaceFamily();

} // namespace ui
