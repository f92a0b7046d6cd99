#pragma once

// The database error message of export and import: description, number and source of the
// engine's most recent error, one per line.

#include "platform/db/engine.h"

#include <QString>

namespace interchange
{

// "Описание:" + description, "Номер:" + " " + number, "Причина:" + source, each on a line of its
// own. A negative number shows its minus sign in place of the blank. The lines are parted by a
// line feed: the message boxes here break lines only there, where those of the system's first
// platform broke them at a carriage return alone.
QString databaseErrorText(const db::ErrorInfo& e);

// Raised for input that the engine itself would not object to but that cannot be taken as it
// is (a file without the rows a test needs, for instance): shown in the same form.
[[noreturn]] void refuse(int number, const QString& description, const QString& source);

} // namespace interchange
