// Pauses of the engine's long work for the caller's windows (PauseEvery).

#include "platform/db/detail/pause.h"
#include "platform/db/engine.h"

namespace db
{

namespace
{

// Long work calls reached(), which runs the callback of this thread's innermost PauseEvery once
// its interval has passed.
thread_local PauseEvery* standing = nullptr;
thread_local bool inPause = false;

} // namespace

PauseEvery::PauseEvery(std::function<void()> pause, std::chrono::milliseconds interval)
    : pause_(std::move(pause)), interval_(interval), last_(std::chrono::steady_clock::now()), outer_(standing)
{
    standing = this;
}

PauseEvery::~PauseEvery()
{
    // Nested objects must end in reverse order of their making.
    standing = outer_;
}

bool PauseEvery::pausing()
{
    return inPause;
}

void PausePoint::reached() noexcept
{
    PauseEvery* p = standing;
    if (!p || inPause || !p->pause_)
        return;
    if (std::chrono::steady_clock::now() - p->last_ < p->interval_)
        return;
    inPause = true;
    // An exception escaping the callback would terminate the program, as reached() is noexcept.
    p->pause_();
    inPause = false;
    // Counted from the callback's end, so a slow one is not due again at once.
    p->last_ = std::chrono::steady_clock::now();
}

void PauseEvery::reached() noexcept
{
    PausePoint::reached();
}

int PausePoint::fromStatement(void*) noexcept
{
    reached();
    return 0;
}

} // namespace db
