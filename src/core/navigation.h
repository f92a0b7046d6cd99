#pragma once

// Changing windows. One working window is open at a time; switchwindow closes and releases the
// current one, then creates, loads and shows the target. Windows of later subsystems register
// their factory at start; a target without a factory is not reachable yet and the call does
// nothing.

#include <QWidget>
#include <functional>

namespace core
{

enum class WindowId {
    frmmenu,
    Frmpath,
    frmAbout,
    frmsyspass,
    frmprava,
    frmred,
    frmfind,
    frmstat,
    frmpols,
    frmmonit,
    frmresul,
    frmapp
};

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

// The end of the program. It ends when no window of it is open: when the current window is
// closed other than by switchwindow (its close box, "Выход из программы", the paths dialog), or
// when something raises ProgramEnd. The window system's own "quit on last window closed" is
// switched off, because switchwindow closes one window before it opens the next.
//
// Raised where the program must end at once (a missing velrconf.ini). switchwindow and
// openFirstWindow catch it from a window's creation and showing; in an event handler the handler
// guard (core/guard.h) passes it to endProgram.
struct ProgramEnd {
    int exitCode = 0;
};

// Closes the current window without opening another, so no further event of the program runs,
// and leaves the event loop with the exit code (when it runs; before it runs, main sees
// programEnded() and does not start it).
void endProgram(int exitCode = 0);
bool programEnded();
int programExitCode();

// Tests: forget the current window (deleted now) and an earlier end; the factories stay.
void resetNavigation();

} // namespace core
