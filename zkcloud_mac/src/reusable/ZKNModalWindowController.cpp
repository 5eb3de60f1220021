/*
 * Gives a modal window a borderless, rounded look and marks messages passed from parent to child
 * as answered with yes.
 */
#include "reusable/ZKNModalWindowController.h"

#include "base/Error.h"
#include "reusable/ColorView.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNMessage.h"
#include "utilities/ZKPLogger.h"

void ZKNModalWindowController::roundCornersAndClearBackground() {
    auto w = window();
    if (!w) return;
    // The rounded, nearly opaque panel needs a ColorView as content; with another content view the
    // window itself still becomes clear and borderless.
    if (auto content = std::dynamic_pointer_cast<ColorView>(w->contentView())) {
        content->setBackgroundColor(ui::Color{0.9, 0.9, 0.9, 0.98});
        content->setCornerRadius(2.5);
    }
    w->setOpaque(false);
    w->setBackgroundColor(ui::Color::clear());
    w->setStyleMask(ui::kWindowStyleBorderless);
    w->setMovable(true);
    // Without a title bar, the background is what the window can be dragged by.
    w->setMovableByWindowBackground(true);
}

std::shared_ptr<ZKNMessage> ZKNModalWindowController::parentToChild(const std::shared_ptr<ZKNMessage>& message) {
    if (!message) {
        ZKP_LOG_ERROR("message cannot be nil");
        throw base::InternalInconsistency("parentToChild: message cannot be nil");
    }
    // Changes the caller's own message and returns the same object, not a copy.
    message->setResponseCode(kResponseYES);
    return message;
}
