#pragma once

// Changing windows. One working window is open at a time; switchwindow closes and releases the
// current one, then creates, loads and shows the target. Windows of later subsystems register
// their factory at start; a target without a factory is not reachable yet and the call does
// nothing.

#include <QWidget>
#include <functional>

namespace core {

enum class WindowId { frmmenu, Frmpath, frmAbout, frmsyspass, frmprava, frmred, frmfind, frmstat, frmpols,
                      frmmonit, frmresul, frmapp };

using WindowFactory = std::function<QWidget*()>;

void registerWindow(WindowId id, WindowFactory factory);
bool windowAvailable(WindowId id);

// The window open now (nullptr before the first and after the last).
QWidget* currentWindow();

// Closes the current window (if any), then creates and shows the target: maximized for the
// working windows, at design size for the about box and the paths dialog. Returns the new
// window, or nullptr when the target has no factory (nothing changes then).
QWidget* switchwindow(WindowId target);

// Shows the first window of the run (from main).
QWidget* openFirstWindow(WindowId target);

} // namespace core
