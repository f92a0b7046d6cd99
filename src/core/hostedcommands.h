#pragma once

// Commands that run inside a window but are built elsewhere (printouts, office copies, the
// interchange commands) attach to the window's menu item by the item's name. The window runs
// what is attached when the item is chosen; an item without a command does nothing.
//
//     static core::HostedCommands<frmresul>& commands();   // one registry per window class
//     commands().set("mnufileprint", [](frmresul& w) { ... });
//     commands().run("mnufileprint", *this);

#include <QString>
#include <functional>
#include <map>

namespace core
{

template <class Window> class HostedCommands
{
  public:
    using Command = std::function<void(Window&)>;

    // An empty command detaches the item.
    void set(const QString& itemName, Command command)
    {
        if (command)
            commands_[itemName] = std::move(command);
        else
            commands_.erase(itemName);
    }
    void clear() { commands_.clear(); }
    bool has(const QString& itemName) const { return commands_.count(itemName) > 0; }

    void run(const QString& itemName, Window& window) const
    {
        const auto it = commands_.find(itemName);
        if (it == commands_.end())
            return;
        const Command command = it->second; // the command may replace its own entry
        command(window);
    }

  private:
    std::map<QString, Command> commands_;
};

} // namespace core
