#include "platform/ui/busy.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace ui
{

namespace
{

// A few frames' time: the window keeps up with the screen, and the work loses nothing that can
// be measured to the yields.
std::chrono::milliseconds interval{50};

} // namespace

Busy::Busy(Engine engine)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Painted once before the pauses are armed: what that painting reads of a database must not
    // itself pause inside its statement.
    yield();
    if (engine == Engine::Pausing)
        pauses_.emplace(&Busy::yield, interval);
}

Busy::Busy(QWidget& window, Engine engine) : overOneWindow_(true), window_(&window)
{
    if (engine == Engine::Pausing)
        pauses_.emplace(&Busy::yield, interval);
    window.setCursor(Qt::WaitCursor);
}

Busy::~Busy()
{
    if (!overOneWindow_)
        QGuiApplication::restoreOverrideCursor();
    else if (window_)
        window_->unsetCursor();
}

void Busy::yield()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::chrono::milliseconds Busy::yieldInterval()
{
    return interval;
}

void Busy::setYieldInterval(std::chrono::milliseconds to)
{
    interval = to;
}

} // namespace ui
