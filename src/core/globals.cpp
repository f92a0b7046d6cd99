#include "core/globals.h"

namespace core
{

Globals& globals()
{
    static Globals g;
    return g;
}

bool QuestionMemory::add(qint32 voprosid)
{
    if (ids_.contains(voprosid))
        return false;
    ids_.append(voprosid);
    return true;
}

bool QuestionMemory::remove(qint32 voprosid)
{
    return ids_.removeOne(voprosid);
}

void resetGlobals()
{
    globals() = Globals{};
}

} // namespace core
