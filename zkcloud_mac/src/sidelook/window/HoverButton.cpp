/*
 * Swaps the image name as the pointer enters and leaves a tracking area laid over the bounds. The
 * constructor, the nib wake-up and tracking-area updates share one installer, which removes the
 * previous area first, so that areas never pile up on the button.
 */
#include "base/SequenceChecker.h"
#include "sidelook/window/HoverButton.h"

std::shared_ptr<HoverButton> HoverButton::make(ui::Rect frame) { return std::make_shared<HoverButton>(frame); }

HoverButton::HoverButton(ui::Rect frame) : ui::Button(frame) { installTrackingArea(); }

void HoverButton::installTrackingArea() {
    ZK_DCHECK_MAIN_THREAD();
    if (trackingArea_) removeTrackingArea(trackingArea_);
    trackingArea_ = addTrackingArea(bounds(), kTrackingOptions);
}

void HoverButton::setNormalImage(std::string name) {
    ZK_DCHECK_MAIN_THREAD();
    normalImage_ = std::move(name);
    setImageName(normalImage_);
}

void HoverButton::awakeFromNib() { installTrackingArea(); }

void HoverButton::updateTrackingAreas() { installTrackingArea(); }

void HoverButton::mouseEntered(const ui::Event&) { setImageName(hoverImage_); }

void HoverButton::mouseExited(const ui::Event&) { setImageName(normalImage_); }
