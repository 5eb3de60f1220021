#pragma once

#include <string>

#include <memory>

#include "ui/Cell.h"
#include "ui/Control.h"
#include "ui/MenuItem.h"

namespace ui {

enum class ButtonType { MomentaryPushIn = 7, PushOnPushOff = 1, Toggle = 2, Switch = 3, Radio = 4 };

// A push button, a checkbox (Switch) or a radio button: title, image, state, key equivalent.
class Button : public Control {
public:
    static std::shared_ptr<Button> make(std::string title = {}, Rect frame = {}, ButtonType type = ButtonType::MomentaryPushIn);
    static std::shared_ptr<Button> checkbox(std::string title, Rect frame = {}) { return make(std::move(title), frame, ButtonType::Switch); }
    using Control::Control;

    const std::string& title() const { return stringValue(); }
    void setTitle(std::string title) { setStringValue(std::move(title)); }
    ButtonType buttonType() const { return type_; }
    void setButtonType(ButtonType type) { type_ = type; }
    ControlState state() const { return state_; }
    void setState(ControlState state) { state_ = state; }
    bool allowsMixedState() const { return allowsMixed_; }
    void setAllowsMixedState(bool allows) { allowsMixed_ = allows; }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
    std::uint64_t keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(std::uint64_t mask) { keyMask_ = mask; }

    // A cell that draws the button in place of the plain look; it takes the button's title, enabled,
    // highlighted and state as they are set and when it draws.
    const std::shared_ptr<ButtonCell>& cell() const { return cell_; }
    void setCell(std::shared_ptr<ButtonCell> cell);
    void setStringValue(std::string value) override;

    // Checkboxes and toggles change state first (Off, On, then Mixed when allowed), then the action goes.
    void performClick() override;
    bool performKeyEquivalent(const Event& event) override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    std::string describe() const override;

private:
    ButtonType type_ = ButtonType::MomentaryPushIn;
    ControlState state_ = ControlState::Off;
    bool allowsMixed_ = false;
    std::string imageName_;
    bool highlighted_ = false;
    std::string keyEquivalent_;
    std::uint64_t keyMask_ = 0;
    std::shared_ptr<ButtonCell> cell_;
};

}  // namespace ui
