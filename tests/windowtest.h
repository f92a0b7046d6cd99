#pragma once

// Acting on a window as its user does, for the window tests of every folder: finding a named
// control, pressing a button and choosing a menu item only where the user could, letting the
// windows a change replaced go, and looking inside a long command as the window system sees it.

#include "platform/db/engine.h"
#include "platform/ui/busy.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

namespace windowtest
{

// Windows replaced by a change are released once control is back in the event loop.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The named control; a test that names a control the window lacks is wrong, so it stops there.
template <class T> T* child(const QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

inline bool usable(const QWidget* c)
{
    return c->isVisible() && c->isEnabled();
}

// A mouse click on the named button; false when the user could not click it.
inline bool press(const QWidget* w, const QString& buttonName)
{
    auto* b = child<QPushButton>(w, buttonName);
    if (!usable(b))
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Usable when the item, every menu above it and the menu bar are enabled.
inline bool reachable(const QMainWindow* w, const QString& name)
{
    QAction* a = w->findChild<QAction*>(name);
    if (!a)
        qFatal("no menu item %s", qPrintable(name));
    while (a) {
        if (!a->isEnabled())
            return false;
        QAction* above = nullptr;
        for (QMenu* m : w->findChildren<QMenu*>()) {
            if (m->actions().contains(a))
                above = m->menuAction();
        }
        a = above;
    }
    return w->menuWidget() == nullptr || w->menuWidget()->isEnabled();
}

// Chooses the item where the user could, and lets go of the windows the command replaced.
inline bool choose(QMainWindow* w, const QString& name)
{
    if (!reachable(w, name))
        return false;
    w->findChild<QAction*>(name)->trigger();
    settle();
    return true;
}

// While it is started: the engine lets the window system in at every chance it has, and a zero
// timer fires at each of those pauses, counts it, checks the busy pointer and runs `atPause`,
// so a test sees what a user would see inside a long command.
class Pauses
{
  public:
    explicit Pauses(std::function<void()> atPause = {})
        : interval_(ui::Busy::yieldInterval()), atPause_(std::move(atPause))
    {
        ui::Busy::setYieldInterval(std::chrono::milliseconds(0));
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!db::PauseEvery::pausing())
                return;
            ++served_;
            const QCursor* c = QGuiApplication::overrideCursor();
            busyPointer_ = busyPointer_ && c && c->shape() == Qt::WaitCursor;
            if (atPause_)
                atPause_();
        });
    }
    ~Pauses() { ui::Busy::setYieldInterval(interval_); }
    Pauses(const Pauses&) = delete;
    Pauses& operator=(const Pauses&) = delete;

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    int served() const { return served_; }
    // Whether every pause saw the busy pointer.
    bool busyPointer() const { return busyPointer_; }
    // What a long command owes its user: served at least once, under the busy pointer every time,
    // and the pointer back once it ended.
    bool servedUnderTheBusyPointer() const { return served_ > 0 && busyPointer_ && !QGuiApplication::overrideCursor(); }

  private:
    std::chrono::milliseconds interval_;
    std::function<void()> atPause_;
    QTimer timer_;
    int served_ = 0;
    bool busyPointer_ = true;
};

} // namespace windowtest
