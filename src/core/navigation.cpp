#include "core/navigation.h"

#include "platform/db/engine.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <exception>
#include <map>

namespace core
{

namespace
{

struct Navigation {
    std::map<WindowId, WindowFactory> factories;
    QWidget* current = nullptr;
    bool ended = false;
    int exitCode = 0;
};

Navigation& nav()
{
    static Navigation n;
    return n;
}

bool opensAtDesignSize(WindowId id)
{
    return id == WindowId::frmAbout || id == WindowId::Frmpath;
}

// A window that goes while it is still the current one was closed by the user or by its own
// exit command: no window is left, so the program ends. A window replaced by switchwindow is no
// longer current when it goes.
void watch(QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(w, &QObject::destroyed, [w] {
        Navigation& n = nav();
        if (n.current != w)
            return;
        n.current = nullptr;
        if (!n.ended)
            endProgram(0);
    });
}

// Closing the window lets its own close handling run; the object itself goes when control is
// back in the event loop, since the handler that asked for the change is still running in it.
void retire(QWidget* w)
{
    if (!w)
        return;
    w->close();
    w->deleteLater();
}

void failedToOpen(const QString& what)
{
    ui::prompt().message(QStringLiteral("Не удалось открыть окно программы.\n") + what, ui::Buttons::Ok,
                         ui::Icon::Critical);
    endProgram(1);
}

} // namespace

void registerWindow(WindowId id, WindowFactory factory)
{
    nav().factories[id] = std::move(factory);
}

bool windowAvailable(WindowId id)
{
    const auto it = nav().factories.find(id);
    return it != nav().factories.end() && it->second;
}

QWidget* currentWindow()
{
    return nav().current;
}

// Without a window manager (a bare X server, a kiosk session) "maximized" is only a hint that
// nobody carries out; giving the window the screen's free area first makes it fill the screen
// either way.
static void showMaximizedEverywhere(QWidget* w)
{
    if (QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->setGeometry(screen->availableGeometry());
    w->showMaximized();
}

QWidget* switchwindow(WindowId target)
{
    Navigation& n = nav();
    if (n.ended || !windowAvailable(target))
        return nullptr;
    // Closing the last window would otherwise let the window system end the run between the
    // two windows.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    QWidget* old = n.current;
    n.current = nullptr;
    retire(old);

    try {
        QWidget* w = n.factories[target]();
        if (!w) {
            endProgram(0);
            return nullptr;
        }
        watch(w);
        n.current = w;
        if (opensAtDesignSize(target))
            w->show();
        else
            showMaximizedEverywhere(w);
        return n.current; // nullptr when the window ended the program while it opened
    } catch (const ProgramEnd& end) {
        endProgram(end.exitCode);
    } catch (const db::Error& e) {
        failedToOpen(e.description());
    } catch (const std::exception& e) {
        failedToOpen(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

QWidget* openFirstWindow(WindowId target)
{
    return switchwindow(target);
}

void endProgram(int exitCode)
{
    Navigation& n = nav();
    if (n.ended)
        return;
    n.ended = true;
    n.exitCode = exitCode;
    QWidget* w = n.current;
    n.current = nullptr;
    retire(w);
    QCoreApplication::exit(exitCode); // does nothing before the event loop runs
}

bool programEnded()
{
    return nav().ended;
}

int programExitCode()
{
    return nav().exitCode;
}

void resetNavigation()
{
    Navigation& n = nav();
    QWidget* w = n.current;
    n.current = nullptr;
    delete w;
    n.ended = false;
    n.exitCode = 0;
}

} // namespace core
