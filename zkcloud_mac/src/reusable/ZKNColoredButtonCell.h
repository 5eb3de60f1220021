#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>

#include "base/SequenceChecker.h"
#include "ui/Cell.h"

// A button cell drawn as a three-part image of a named colour ("<colour>-left-normal" ... nine images for
// the normal, pressed and disabled looks; "metal-button" when no colour is named) with the title centred
// across it.
class ZKNColoredButtonCell : public ui::ButtonCell {
public:
    std::optional<std::string> buttonColor() const;
    void setButtonColor(std::optional<std::string> color);
    bool usesAttributedText() const { return usesAttributedText_; }
    void setUsesAttributedText(bool uses) { usesAttributedText_ = uses; }
    // The attributes of the plain title; the system's default attributes when none are set.
    const std::optional<ui::TextAttributes>& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(std::optional<ui::TextAttributes> attributes) {
        titleTextAttributes_ = std::move(attributes);
    }

    // Left, middle and right for normal, pressed and disabled, in that order.
    static std::array<std::string, 9> chooseButtonColor(const std::string& color);

    bool allowsMixedState() const override { return false; }
    void drawWithFrame(ui::GraphicsContext& context, const ui::Rect& frame, ui::View* controlView) override;

private:
    mutable base::Mutex lock_;  // buttonColor_ (atomic)
    std::optional<std::string> buttonColor_;
    bool usesAttributedText_ = false;
    std::optional<ui::TextAttributes> titleTextAttributes_;
};
