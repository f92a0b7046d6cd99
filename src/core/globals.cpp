/*
 * Holds the one program-wide state object, created on first use.
 */
#include "core/globals.h"

namespace core
{

Globals& globals()
{
    static Globals g;
    return g;
}

void resetGlobals()
{
    // Assigns in place, so references already taken from globals() stay valid.
    globals() = Globals{};
}

} // namespace core
