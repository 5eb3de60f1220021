#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Button.h"

// An image button that shows its hover image while the pointer is over it and its normal image otherwise.
// Images are kept by name. Main thread only.
class HoverButton : public ui::Button {
public:
    // Entered and exited, active in the active application, enabled during a mouse drag.
    static constexpr std::uint64_t kTrackingOptions =
        ui::kTrackingMouseEnteredAndExited | ui::kTrackingActiveInActiveApp | ui::kTrackingEnabledDuringMouseDrag;

    static std::shared_ptr<HoverButton> make(ui::Rect frame = {});
    explicit HoverButton(ui::Rect frame = {});

    const std::string& normalImage() const { return normalImage_; }
    // Also what the button shows now.
    void setNormalImage(std::string name);
    const std::string& activeImage() const { return activeImage_; }
    void setActiveImage(std::string name) { activeImage_ = std::move(name); }
    const std::string& hoverImage() const { return hoverImage_; }
    void setHoverImage(std::string name) { hoverImage_ = std::move(name); }
    std::uint64_t trackingArea() const { return trackingArea_; }

    void awakeFromNib() override;
    void updateTrackingAreas() override;
    void mouseEntered(const ui::Event& event) override;
    void mouseExited(const ui::Event& event) override;

private:
    void installTrackingArea();

    std::uint64_t trackingArea_ = 0;
    std::string normalImage_;
    std::string activeImage_;
    std::string hoverImage_;
};
