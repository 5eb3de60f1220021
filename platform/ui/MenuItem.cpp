/*
 * Creates and copies menu items, matches them against key events and prints them. One counter
 * shared by all items moves when something a menu bar shows has changed, so a mirror can compare
 * numbers instead of walking the menus. The links between an item, its menu and its submenu are
 * set here and in Menu::insertItem, whichever happens second completing the chain.
 */
#include "ui/MenuItem.h"

#include "base/Ascii.h"
#include "base/SequenceChecker.h"
#include "ui/Menu.h"

namespace ui {
namespace {

// A plain integer without locking, which relies on main-thread use.
std::uint64_t gShownChanges = 0;

}  // namespace

std::uint64_t MenuItem::shownChangeCount() { return gShownChanges; }

void MenuItem::noteShownChange() { ++gShownChanges; }

std::shared_ptr<MenuItem> MenuItem::make(std::string title, std::string action, std::string keyEquivalent) {
    auto item = std::make_shared<MenuItem>();
    item->title_ = std::move(title);
    item->action_ = std::move(action);
    item->keyEquivalent_ = std::move(keyEquivalent);
    return item;
}

std::shared_ptr<MenuItem> MenuItem::separatorItem() {
    auto item = make();
    item->separator_ = true;
    // Menu::update skips separators, so validation does not turn this on again.
    item->enabled_ = false;
    return item;
}

void MenuItem::setSubmenu(const std::shared_ptr<Menu>& submenu) {
    ZK_DCHECK_MAIN_THREAD();
    // The old submenu must let go first, or it would still name this item's menu as its parent.
    if (submenu_) submenu_->supermenu_.reset();
    submenu_ = submenu;
    // Empty while the item is in no menu; insertItem fills it in later.
    if (submenu_) submenu_->supermenu_ = menu_;
    noteShownChange();
}

bool MenuItem::matchesKeyEquivalent(const Event& event) const {
    ZK_DCHECK_MAIN_THREAD();
    if (event.type != EventType::KeyDown || keyEquivalent_.empty()) return false;
    // Bits outside the mask are dropped on both sides, so other flags in the event cannot prevent
    // a match.
    std::uint64_t wanted = keyMask_ & kKeyEquivalentModifierMask;
    // With the Command mask, "q" wants Command alone and "Q" wants Command and Shift.
    if (keyEquivalent_.size() == 1 && base::isAsciiUpper(keyEquivalent_[0])) wanted |= kEventModifierFlagShift;
    if ((event.modifierFlags & kKeyEquivalentModifierMask) != wanted) return false;
    // Case can be ignored because Shift was already compared above.
    return base::asciiEqualsIgnoringCase(event.charactersIgnoringModifiers, keyEquivalent_);
}

std::shared_ptr<MenuItem> MenuItem::copy() const {
    ZK_DCHECK_MAIN_THREAD();
    auto item = std::make_shared<MenuItem>();
    // Fields are written directly, not through the setters, so copying an item without a submenu
    // leaves the change count alone.
    item->title_ = title_;
    item->attributedTitle_ = attributedTitle_;
    item->tag_ = tag_;
    item->action_ = action_;
    // The target is shared with the original and still held weakly.
    item->target_ = target_;
    item->representedObject_ = representedObject_;
    item->state_ = state_;
    item->hidden_ = hidden_;
    item->enabled_ = enabled_;
    item->separator_ = separator_;
    item->keyEquivalent_ = keyEquivalent_;
    item->keyMask_ = keyMask_;
    item->toolTip_ = toolTip_;
    item->imageName_ = imageName_;
    // The setter gives the copied submenu its upward link, empty until the copy joins a menu.
    if (submenu_) item->setSubmenu(submenu_->copy());
    return item;
}

std::string MenuItem::describe() const {
    ZK_DCHECK_MAIN_THREAD();
    if (separator_) return "-----";
    std::string out;
    out += state_ == ControlState::On ? "[x] " : state_ == ControlState::Mixed ? "[-] " : "[ ] ";
    // An attributed title wins over the plain one.
    out += attributedTitle_ ? attributedTitle_->string() : title_;
    if (!keyEquivalent_.empty()) {
        std::uint64_t mask = keyMask_;
        // Same capital-letter rule as in matchesKeyEquivalent: "S" with Command prints as
        // "Shift-Cmd-S", "s" as "Cmd-S".
        if (keyEquivalent_.size() == 1 && base::isAsciiUpper(keyEquivalent_[0])) mask |= kEventModifierFlagShift;
        out += " ";
        if (mask & kEventModifierFlagControl) out += "Ctrl-";
        if (mask & kEventModifierFlagOption) out += "Opt-";
        if (mask & kEventModifierFlagShift) out += "Shift-";
        if (mask & kEventModifierFlagCommand) out += "Cmd-";
        out += base::asciiUppercased(keyEquivalent_);
    }
    if (!enabled_) out += " (disabled)";
    if (submenu_) out += " >";
    return out;
}

}  // namespace ui
