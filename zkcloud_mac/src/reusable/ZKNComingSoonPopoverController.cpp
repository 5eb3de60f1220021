/*
 * Supplies the balloon's colours, the text background being the same yellow at alpha 0, and
 * enables closing on click after the base class's own window loading.
 */
#include "reusable/ZKNComingSoonPopoverController.h"

#include "utilities/Color+Helpers.h"

ui::Color ZKNComingSoonPopoverController::popoverBackgroundColor() const { return rgbColorWithRed(235, 220, 137, 0.9); }
ui::Color ZKNComingSoonPopoverController::textBackgroundColor() const { return rgbColorWithRed(235, 220, 137, 0); }

void ZKNComingSoonPopoverController::windowDidLoad() {
    ZKNValidationErrorPopoverController::windowDidLoad();
    containerWindowController()->enableCloseOnClick();
}
