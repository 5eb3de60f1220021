/*
 * Stops mouse-downs by handling them without calling the base class.
 */
#include "reusable/VrlViewCoverView.h"

void VrlViewCoverView::mouseDown(const ui::Event&) {}
