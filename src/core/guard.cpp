#include "core/guard.h"

#include "core/navigation.h"
#include "platform/db/engine.h"
#include "platform/ui/prompt.h"

#include <exception>

namespace core
{

namespace
{

const QString unexpectedFailure = QStringLiteral("Непредвиденная ошибка программы.");

// Telling the user may itself fail (no memory left, a prompt that throws); the guard's promise
// that nothing leaves the slot holds then too, the message is lost.
void tell(const QString& text)
{
    try {
        ui::prompt().message(text, ui::Buttons::Ok, ui::Icon::Critical);
    } catch (...) {
    }
}

} // namespace

void showDatabaseFailure(const db::Error& error)
{
    tell(QStringLiteral("Описание: %1\nНомер: %2\nПричина: %3")
             .arg(error.description())
             .arg(error.number())
             .arg(error.source()));
}

namespace
{

void settle(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ProgramEnd& end) {
        endProgram(end.exitCode);
    } catch (const db::Error& e) {
        showDatabaseFailure(e);
    } catch (const std::exception& e) {
        const QString what = QString::fromLocal8Bit(e.what()).trimmed();
        tell(what.isEmpty() ? unexpectedFailure : unexpectedFailure + QLatin1Char('\n') + what);
    } catch (...) {
        tell(unexpectedFailure);
    }
}

} // namespace

bool runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        // Settling the failure may fail in turn (closing the window on a ProgramEnd runs its own
        // code); that second failure is dropped rather than let out of the slot.
        try {
            settle(std::current_exception());
        } catch (...) {
        }
    }
    return false;
}

} // namespace core
