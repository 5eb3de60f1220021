#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class MenuItem;
class ToolbarItem;

// What sends an action and can be validated: menu items, toolbar items, controls.
class UserInterfaceItem {
public:
    virtual ~UserInterfaceItem() = default;
    virtual const std::string& action() const = 0;
    virtual std::int64_t tag() const = 0;
};

// Anything an action can be sent to: responders, delegates, controllers. An action is named like the
// operation it runs ("performClose:"). Validation answers are optional: none means "does not validate"
// (the item is enabled), as for an object that does not implement the validation operation.
class ActionTarget {
public:
    virtual ~ActionTarget() = default;

    virtual bool respondsToAction(std::string_view action) const { return handlers_.contains(std::string(action)); }
    // Runs the action; sender is the item that sent it (may be none).
    virtual void performAction(std::string_view action, UserInterfaceItem* sender) {
        if (auto it = handlers_.find(std::string(action)); it != handlers_.end()) it->second(sender);
    }
    virtual std::optional<bool> validateMenuItem(MenuItem&) { return std::nullopt; }
    virtual std::optional<bool> validateToolbarItem(ToolbarItem&) { return std::nullopt; }
    virtual std::optional<bool> validateUserInterfaceItem(const UserInterfaceItem&) { return std::nullopt; }

    // Registers a handler for an action, for targets that are not subclasses of their own.
    void setActionHandler(std::string action, std::function<void(UserInterfaceItem*)> handler) {
        if (handler) handlers_[std::move(action)] = std::move(handler);
        else handlers_.erase(action);
    }

private:
    std::map<std::string, std::function<void(UserInterfaceItem*)>, std::less<>> handlers_;
};

}  // namespace ui
