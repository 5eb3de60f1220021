#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"
#include "ui/ActionTarget.h"
#include "ui/AttributedString.h"
#include "ui/Event.h"

namespace ui {

class Menu;

enum class ControlState : int { Mixed = -1, Off = 0, On = 1 };

// One item of a menu: title (plain or attributed), tag, action and target, represented object, state,
// hidden and enabled flags, key equivalent with its modifiers, tool tip, submenu. Main thread only.
class MenuItem : public base::Object, public UserInterfaceItem, public std::enable_shared_from_this<MenuItem> {
public:
    static std::shared_ptr<MenuItem> make(std::string title = {}, std::string action = {}, std::string keyEquivalent = {});
    static std::shared_ptr<MenuItem> separatorItem();
    std::string className() const override { return "MenuItem"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        title_ = std::move(title);
        noteShownChange();
    }
    const std::optional<AttributedString>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(std::optional<AttributedString> title) { attributedTitle_ = std::move(title); }
    std::int64_t tag() const override { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::string& action() const override { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }
    std::shared_ptr<ActionTarget> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<ActionTarget>& target) { target_ = target; }  // weakly
    const base::Value& representedObject() const { return representedObject_; }
    void setRepresentedObject(base::Value value) { representedObject_ = std::move(value); }
    ControlState state() const { return state_; }
    void setState(ControlState state) {
        state_ = state;
        noteShownChange();
    }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) {
        hidden_ = hidden;
        noteShownChange();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSeparatorItem() const { return separator_; }
    // The key, "q" or "Q" (a capital letter asks for Shift too); empty: none.
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) {
        keyEquivalent_ = std::move(key);
        noteShownChange();
    }
    // Command unless set.
    std::uint64_t keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(std::uint64_t mask) {
        keyMask_ = mask;
        noteShownChange();
    }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string toolTip) { toolTip_ = std::move(toolTip); }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    std::shared_ptr<Menu> submenu() const { return submenu_; }
    void setSubmenu(const std::shared_ptr<Menu>& submenu);
    bool hasSubmenu() const { return submenu_ != nullptr; }
    std::shared_ptr<Menu> menu() const { return menu_.lock(); }

    // Whether event (a key down) is this item's key equivalent: the key without regard to case and the
    // modifiers Shift, Control, Option and Command exactly as asked (a capital key adds Shift).
    bool matchesKeyEquivalent(const Event& event) const;
    // Moves on every change of what a menu bar shows of any menu: an item added, moved or removed, an item's
    // title, state, hidden flag, key equivalent, modifiers or submenu (not its enabled flag). A mirror of
    // the menus looks at them again only when it moved. Main thread only.
    static std::uint64_t shownChangeCount();

    // A copy, submenu copied too, in no menu.
    std::shared_ptr<MenuItem> copy() const;
    // "[x] Title ⌘Q" for the screen.
    std::string describe() const;

private:
    friend class Menu;
    static void noteShownChange();
    std::string title_;
    std::optional<AttributedString> attributedTitle_;
    std::int64_t tag_ = 0;
    std::string action_;
    std::weak_ptr<ActionTarget> target_;
    base::Value representedObject_;
    ControlState state_ = ControlState::Off;
    bool hidden_ = false;
    bool enabled_ = true;
    bool separator_ = false;
    std::string keyEquivalent_;
    std::uint64_t keyMask_ = kEventModifierFlagCommand;
    std::string toolTip_;
    std::string imageName_;
    std::shared_ptr<Menu> submenu_;
    std::weak_ptr<Menu> menu_;
};

}  // namespace ui
