#pragma once

#include <memory>
#include <string>

#include "ui/Toolbar.h"

// A toolbar item of the company window that validates itself from the front company session: enabled,
// and both segments of a segmented-control view enabled, exactly while the session's interface is not
// locked.
class ZKNToolbarItem : public ui::ToolbarItem {
public:
    using ui::ToolbarItem::ToolbarItem;
    void validate() override;
};
