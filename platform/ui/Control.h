#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ActionTarget.h"
#include "ui/AttributedString.h"
#include "ui/View.h"

namespace ui {

// A view that sends an action to a target (or along the responder chain) when a person uses it.
class Control : public View, public UserInterfaceItem {
public:
    using View::View;

    const std::string& action() const override { return action_; }
    void setAction(std::string action) { action_ = std::move(action); }
    std::shared_ptr<ActionTarget> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<ActionTarget>& target) { target_ = target; }  // weakly
    std::int64_t tag() const override { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& stringValue() const { return stringValue_; }
    virtual void setStringValue(std::string value) { stringValue_ = std::move(value); }
    const TextAttributes& textAttributes() const { return attributes_; }
    void setFont(const Font& font) { attributes_.font = font; }
    const Font& font() const { return attributes_.font; }
    void setTextColor(const Color& color) { attributes_.foreground = color; }
    void setAlignment(TextAlignment alignment) { attributes_.alignment = alignment; }

    // Sends the action (when enabled); answers whether someone ran it.
    bool sendAction();
    // As a person's click: nothing when disabled or hidden.
    virtual void performClick();

protected:
    void mouseDown(const Event& event) override;

private:
    std::string action_;
    std::weak_ptr<ActionTarget> target_;
    std::int64_t tag_ = 0;
    bool enabled_ = true;
    std::string stringValue_;
    TextAttributes attributes_;
};

}  // namespace ui
