#pragma once

// The one guard around every event handler of every window. Qt gives no meaning to an exception
// that leaves a slot, so nothing may: a handler that fails stops where it failed, and the user
// is told why.
//
//   - db::Error: a critical message "Описание: ...\nНомер: ...\nПричина: ..." (the engine's
//     description, number and source, one per line);
//   - ProgramEnd: the program ends with its exit code (endProgram), no message;
//   - any other exception: a critical message "Непредвиденная ошибка программы." with what the
//     exception says, when it says anything.
//
// Connecting a control's signal to a handler is one line; the handler is a member function of the
// receiver or any callable, and takes either all the signal's arguments or none:
//
//     connectGuarded(cmddiscadd, &QPushButton::clicked, this, &frmmenu::cmddiscaddClick);
//     connectGuarded(lstscenlist, &QListWidget::currentRowChanged, this, [this](int row) { ... });
//
// Code that runs outside a connection but on behalf of the user (a window's activation in its
// showEvent, a command called by another part of the program) goes through runGuarded:
//
//     runGuarded([this] { activate(); });

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace db
{
class Error;
}

namespace core
{

// Runs the handler; returns true when it ended without an exception.
bool runGuarded(const std::function<void()>& handler);

// What the guard tells the user about a failure of the engine; also for handlers that catch a
// db::Error themselves to go on after telling the user.
void showDatabaseFailure(const db::Error& error);

namespace detail
{

template <class Receiver, class Handler, class... Args>
void callHandler(Receiver* receiver, Handler& handler, Args&&... args)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Receiver*, Args...>)
            std::invoke(handler, receiver, std::forward<Args>(args)...);
        else
            std::invoke(handler, receiver);
    } else {
        if constexpr (std::is_invocable_v<Handler&, Args...>)
            std::invoke(handler, std::forward<Args>(args)...);
        else
            std::invoke(handler);
    }
}

} // namespace detail

// Connects signal to handler through the guard. The connection goes with the receiver, so a
// handler never runs on a window that is gone.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... args) mutable {
        runGuarded([&] { detail::callHandler(receiver, handler, std::forward<decltype(args)>(args)...); });
    });
}

} // namespace core
