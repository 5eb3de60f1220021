#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/SequenceChecker.h"
#include "ui/ActionTarget.h"

namespace ui {

class Toolbar;
class View;
class Window;

// The standard spaces, made by the toolbar itself.
inline constexpr std::string_view kToolbarSpaceItemIdentifier = "NSToolbarSpaceItem";
inline constexpr std::string_view kToolbarFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";

// One item of a toolbar: an identifier, labels, an image or a view of its own, an action to a target or
// along the responder chain. Items validate on the toolbar's validation passes.
class ToolbarItem : public UserInterfaceItem, public std::enable_shared_from_this<ToolbarItem> {
public:
    static std::shared_ptr<ToolbarItem> make(std::string itemIdentifier);
    explicit ToolbarItem(std::string itemIdentifier) : identifier_(std::move(itemIdentifier)) {}

    const std::string& itemIdentifier() const { return identifier_; }
    std::shared_ptr<Toolbar> toolbar() const { return toolbar_.lock(); }
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    const std::string& paletteLabel() const { return paletteLabel_; }
    void setPaletteLabel(std::string label) { paletteLabel_ = std::move(label); }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string toolTip) { toolTip_ = std::move(toolTip); }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    std::shared_ptr<View> view() const { return view_; }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }

    const std::string& action() const override { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }
    std::shared_ptr<ActionTarget> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<ActionTarget>& target) { target_ = target; }  // weakly
    std::int64_t tag() const override { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool autovalidates() const { return autovalidates_; }
    void setAutovalidates(bool autovalidates) { autovalidates_ = autovalidates; }

    // An item without a view of its own is enabled when its action would reach a target that does not
    // refuse it (validateToolbarItem, then validateUserInterfaceItem). Items with views validate
    // nothing unless a subclass does.
    virtual void validate();
    // As a click: the view's click when it is a control, else the action (when enabled).
    bool performClick();

    std::string describe() const;

    // Toolbar is the only caller.
    void setToolbar(const std::shared_ptr<Toolbar>& toolbar) { toolbar_ = toolbar; }

private:
    std::string identifier_;
    std::weak_ptr<Toolbar> toolbar_;
    std::string label_;
    std::string paletteLabel_;
    std::string toolTip_;
    std::string imageName_;
    std::shared_ptr<View> view_;
    std::string action_;
    std::weak_ptr<ActionTarget> target_;
    std::int64_t tag_ = 0;
    bool enabled_ = true;
    bool autovalidates_ = true;
};

// Makes the items of a toolbar. Every operation is optional.
class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;
    virtual std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar&, const std::string& /*identifier*/,
                                                               bool /*willBeInserted*/) {
        return nullptr;
    }
    // Empty allows any identifier.
    virtual std::vector<std::string> allowedItemIdentifiers(Toolbar&) { return {}; }
    virtual std::vector<std::string> defaultItemIdentifiers(Toolbar&) { return {}; }
    virtual void toolbarWillAddItem(Toolbar&, ToolbarItem&) {}
    virtual void toolbarDidRemoveItem(Toolbar&, ToolbarItem&) {}
};

enum class ToolbarDisplayMode { Default = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };

// A window's toolbar: items by identifier from its delegate, the default set once it has a window and a
// delegate, validation of its items on each pass (the application runs one after every event it
// dispatches). Main thread only.
class Toolbar : public std::enable_shared_from_this<Toolbar> {
public:
    static std::shared_ptr<Toolbar> make(std::string identifier);
    explicit Toolbar(std::string identifier) : identifier_(std::move(identifier)) {}

    const std::string& identifier() const { return identifier_; }
    void setDelegate(const std::shared_ptr<ToolbarDelegate>& delegate);  // weakly
    std::shared_ptr<ToolbarDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    ToolbarDisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(ToolbarDisplayMode mode) { displayMode_ = mode; }
    bool allowsUserCustomization() const { return allowsUserCustomization_; }
    void setAllowsUserCustomization(bool allows) { allowsUserCustomization_ = allows; }

    const std::vector<std::shared_ptr<ToolbarItem>>& items() const { return items_; }
    // The items shown: all of them while the toolbar is visible, none while hidden.
    std::vector<std::shared_ptr<ToolbarItem>> visibleItems() const;
    std::shared_ptr<ToolbarItem> itemWithIdentifier(std::string_view identifier) const;
    // Inserts the item the delegate makes for identifier (the toolbar makes the spaces); an identifier the
    // delegate does not allow or cannot make is not inserted. Answers whether it was.
    bool insertItemWithItemIdentifier(const std::string& identifier, std::size_t index);
    void removeItemAtIndex(std::size_t index);
    // Validates each visible item that autovalidates.
    void validateVisibleItems();

    // "Toolbar [Back] [Forward] (disabled) [space] [flexible space] [Refresh]".
    std::string describe() const;

    // Window is the only caller.
    void setWindow(const std::shared_ptr<Window>& window);

private:
    void loadDefaultItems();

    base::SequenceChecker sequence_;  // main thread only
    std::string identifier_;
    std::weak_ptr<ToolbarDelegate> delegate_;
    std::weak_ptr<Window> window_;
    bool visible_ = true;
    ToolbarDisplayMode displayMode_ = ToolbarDisplayMode::Default;
    bool allowsUserCustomization_ = false;
    std::vector<std::shared_ptr<ToolbarItem>> items_;
    bool loaded_ = false;
};

}  // namespace ui
