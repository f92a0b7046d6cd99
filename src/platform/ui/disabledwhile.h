#pragma once

// A window takes no commands while a long command of its own yields to the window system, so
// that nothing can close its databases or change what the command reads under it.

#include <QWidget>

namespace ui
{

class DisabledWhile
{
  public:
    explicit DisabledWhile(QWidget& window) : window_(window), wasEnabled_(window.isEnabled())
    {
        window_.setEnabled(false);
    }
    ~DisabledWhile() { window_.setEnabled(wasEnabled_); }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

  private:
    QWidget& window_;
    bool wasEnabled_;
};

} // namespace ui
