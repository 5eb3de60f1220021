#pragma once

#include <memory>

// Told of presses of the companion's status item view.
class StatusItemViewDelegate {
public:
    virtual ~StatusItemViewDelegate() = default;
    virtual void statusItemPressed(const std::shared_ptr<void>& sender) = 0;
    virtual void statusItemCancelledPress(const std::shared_ptr<void>& sender) = 0;
};
