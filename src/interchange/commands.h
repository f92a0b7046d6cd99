#pragma once

// The commands of the main menu window that this layer builds: export, import, the two
// converters, the word-processor copy and the compaction. The window lies a layer below and
// cannot call them, so they attach to its items by name, all from the one table here.

#include <span>

namespace core
{
class frmmenu;
}

namespace interchange
{

struct MenuCommand {
    const char* item; // the object name of the main menu's item
    void (*click)(core::frmmenu& window);
};

// Every command of the table, one per item.
std::span<const MenuCommand> menuCommands();

// Attaches every command of the table to its item.
void registerCommands();

} // namespace interchange
