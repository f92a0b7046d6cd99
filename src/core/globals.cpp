#include "core/globals.h"

namespace core
{

Globals& globals()
{
    static Globals g;
    return g;
}

void QuestionMemory::trim()
{
    ids_.resize(qMax<qint32>(0, qMin<qint32>(count_, qint32(ids_.size()))));
}

bool QuestionMemory::add(qint32 voprosid)
{
    trim();
    if (ids_.contains(voprosid))
        return false;
    ids_.append(voprosid);
    count_ = qint32(ids_.size());
    return true;
}

bool QuestionMemory::remove(qint32 voprosid)
{
    trim();
    const bool held = ids_.removeOne(voprosid);
    count_ = qint32(ids_.size());
    return held;
}

void QuestionMemory::clear()
{
    count_ = 0;
    trim();
}

QVector<qint32> QuestionMemory::ids() const
{
    return ids_.mid(0, qMax<qint32>(0, qMin<qint32>(count_, qint32(ids_.size()))));
}

void resetGlobals()
{
    // Assigns in place, so references already taken from globals() stay valid.
    globals() = Globals{};
}

} // namespace core
