#pragma once

// The one way a long command stays painted. While a Busy stands the busy pointer shows, and the
// command's long work yields to the window system between its own steps through yield(); a
// command whose one engine call reads a million rows or runs a long statement lets the engine
// yield inside that call too (Pausing). A yield paints and serves timers and posted events but
// holds the user's input back until the command ends, so that nothing starts under it and
// nothing closes the databases it works on. All of it runs on the one user-interface thread.

#include "platform/db/engine.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>

namespace ui
{

class Busy
{
  public:
    // Pausing only where nothing painted meanwhile reads the connections the work runs on, which
    // would be read inside the engine's statement; a list of plain cells, a snapshot's copy and
    // the data-bound lists and grids (they paint from copies of the rows they were given) are
    // safe.
    enum class Engine { Uninterrupted, Pausing };

    // The busy pointer over every window of the program; the windows are painted once before the
    // work starts.
    explicit Busy(Engine engine = Engine::Uninterrupted);
    // The hourglass as the mouse pointer of `window` alone, as the monitor and the compaction show
    // it; back to the window's default at the end, when the window is still there. The work starts
    // at once: such a command yields where its own steps allow it.
    explicit Busy(QWidget& window, Engine engine = Engine::Uninterrupted);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

    static void yield();

    // How long the engine's work runs between two yields (tests let it yield at every chance).
    static std::chrono::milliseconds yieldInterval();
    static void setYieldInterval(std::chrono::milliseconds interval);

  private:
    bool overOneWindow_ = false;
    QPointer<QWidget> window_; // that window, while it is there
    std::optional<db::PauseEvery> pauses_;
};

} // namespace ui
