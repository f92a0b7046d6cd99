/*
 * Starts the program: it creates the Qt application, tells core how to build each window,
 * registers the interchange commands and hands control to core::main. The registrations come
 * before that call, so that a window or command is known by the time the start-up code may ask for
 * it.
 */
#include "access/frmpols.h"
#include "access/frmprava.h"
#include "core/frmabout.h"
#include "core/frmmenu.h"
#include "core/frmpath.h"
#include "core/frmsyspass.h"
#include "core/navigation.h"
#include "core/startup.h"
#include "editor/frmred.h"
#include "interchange/commands.h"
#include "platform/ui/fonts.h"
#include "results/frmapp.h"
#include "results/frmfind.h"
#include "results/frmmonit.h"
#include "results/frmresul.h"
#include "results/frmstat.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruvidadi"));
    // The program ends when its last window closes, which the window changes decide, not Qt.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::registerFontSubstitutions();

    // Each function builds its window only when called, so registering creates none; every call
    // gives a new object, which passes to the caller. A new WindowId needs its line here.
    core::registerWindow(core::WindowId::frmmenu, [] { return new core::frmmenu; });
    core::registerWindow(core::WindowId::frmAbout, [] { return new core::frmAbout; });
    core::registerWindow(core::WindowId::frmsyspass, [] { return new core::frmsyspass; });
    core::registerWindow(core::WindowId::Frmpath, [] { return new core::Frmpath; });
    core::registerWindow(core::WindowId::frmred, [] { return new editor::frmred; });
    core::registerWindow(core::WindowId::frmpols, [] { return new useraccess::frmpols; });
    core::registerWindow(core::WindowId::frmprava, [] { return new useraccess::frmprava; });
    core::registerWindow(core::WindowId::frmfind, [] { return new results::frmfind; });
    core::registerWindow(core::WindowId::frmresul, [] { return new results::frmresul; });
    core::registerWindow(core::WindowId::frmapp, [] { return new results::frmapp; });
    core::registerWindow(core::WindowId::frmmonit, [] { return new results::frmmonit; });
    core::registerWindow(core::WindowId::frmstat, [] { return new results::frmstat; });
    interchange::registerCommands();

    // When core::main returns false, the event loop is not entered and the process ends with the
    // exit code core holds.
    if (!core::main())
        return core::programExitCode();
    return QApplication::exec();
}
