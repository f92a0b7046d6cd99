#pragma once

// Start of the program, the one-time connection set-up and the clock.

#include <QDateTime>
#include <QString>
#include <functional>

namespace core
{

class Clsvelrconf;

// Reads velrconf.ini and checks the four configured files; when all are there, sets up the
// connection and opens the main menu window, otherwise the paths dialog. True when a window is
// open and the event loop is to run; false when the program has already ended (a missing
// velrconf.ini, or no window could be opened), programExitCode() then telling how.
bool main();

// The four files checked at start, in the order they are checked.
enum class ConfiguredFile { none = 0, dsn = 1, dsn1 = 2, dsn2 = 3, systemdatabase = 4 };

// The first configured file that is missing or has another name, or none when all four pass;
// the files after a failing one are not looked at.
ConfiguredFile firstFailingFile(const Clsvelrconf& conf);
// True when path names an existing file whose name on disk, in upper case, is upperName; the
// letter case of the name in path does not matter (platform::resolveNameCase).
bool isFileNamed(const QString& path, const QString& upperName);

// Once per run: copies the configured paths into program-wide state and gives the engine the
// workgroup file, the owner account and the unscrambled owner password. Later calls do nothing,
// even when velrconf.ini has changed since. A missing velrconf.ini raises ProgramEnd.
void dbconnect();

// The current date and time of day, to the second, as a naive value (Qt::UTC only so that no
// daylight-saving rule shifts it). Opens nothing.
QDateTime opendbnow();
using Clock = std::function<QDateTime()>;
// Tests fix the clock; an empty clock restores the system's.
void setClock(Clock clock);

} // namespace core
