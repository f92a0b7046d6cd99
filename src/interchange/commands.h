#pragma once

// The interchange and maintenance commands of the main menu window, attached to its items.

namespace interchange
{

// Attaches export, import, the two converters and the compaction to their menu items.
void registerCommands();

} // namespace interchange
