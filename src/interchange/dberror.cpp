/*
 * Turns an engine error into the three-line message text, and raises the module's own refusals as
 * the same error type.
 */
#include "interchange/dberror.h"

namespace interchange
{

QString databaseErrorText(const db::ErrorInfo& e)
{
    // So 3051 becomes " 3051", while -7 stays "-7".
    const QString number = e.number < 0 ? QString::number(e.number) : QStringLiteral(" ") + QString::number(e.number);
    return QStringLiteral("Описание:") + e.description + QChar(u'\n') + QStringLiteral("Номер:") + number +
           QChar(u'\n') + QStringLiteral("Причина:") + e.source;
}

void refuse(int number, const QString& description, const QString& source)
{
    throw db::Error(number, description, source); // recorded in the engine's error collection
}

} // namespace interchange
