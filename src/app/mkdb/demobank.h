#pragma once

// The small demonstration bank that `ruvidadi-mkdb --demo` adds to a new set of files: two
// disciplines, a test with a question of each answer type and its answer keys, groups of
// examinees with their access, and attempts with their recorded answers. Stored as the editor
// and a testing station store them, so that every window has something to show.
//
// Each area of the bank is filled by a function of its own in demobank.cpp; a new area is one
// more function called from fillDemoBank.

#include "core/systemfiles.h"

#include <QString>

namespace demobank
{

// Adds the bank to a new, empty set of files through the engine, logged in as the owner (the
// engine's default workspace is left set up for that account and these files).
void fillDemoBank(const core::SystemFiles& files, const QString& ownerPassword);

} // namespace demobank
