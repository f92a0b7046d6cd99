#pragma once

// The database error message of export and import: description, number and source of the
// engine's most recent error, one per line.

#include "platform/db/engine.h"

#include <QString>

namespace interchange
{

// "Описание:" + description, CR, "Номер:" + " " + number, CR, "Причина:" + source. A negative
// number shows its minus sign in place of the blank.
QString databaseErrorText(const db::ErrorInfo& e);

// Raised for input that the engine itself would not object to but that cannot be taken as it
// is (a file without the rows a test needs, for instance): shown in the same form.
[[noreturn]] void refuse(int number, const QString& description, const QString& source);

} // namespace interchange
