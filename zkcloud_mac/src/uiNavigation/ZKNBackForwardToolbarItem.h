#pragma once

#include "uiNavigation/ZKNToolbarItem.h"

// The back and forward items: enabled when the controller chain, asked for the toolbar's window,
// does not answer NO.
class ZKNBackForwardToolbarItem : public ZKNToolbarItem {
public:
    using ZKNToolbarItem::ZKNToolbarItem;
    void validate() override;
};
