#pragma once

// Small helpers the interchange commands share.

#include "core/catalogue.h"

#include <QString>

namespace interchange
{

// A text value as a statement carries it: between apostrophes, every apostrophe in it doubled,
// so that the text is stored as typed whatever it holds.
inline QString quotedText(const QString& text)
{
    return core::catalogue::textLiteral(text, QStringLiteral("'"));
}

} // namespace interchange
