#pragma once

#include <functional>
#include <memory>

namespace ui {

class StatusItem;
class View;

// The status item as a tray icon over the StatusNotifierItem protocol on the session bus: its view drawn as
// the icon, a person's activation of the icon a click on the view. Without a session bus, or with no tray host
// (StatusNotifierWatcher) listening, there is no icon and no error; the icon registers when a host appears.
// Main thread only (GIO's callbacks come through the main context).
class StatusNotifierItem {
public:
    using Click = std::function<void(const std::shared_ptr<View>& view)>;
    explicit StatusNotifierItem(Click click);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Shows item (none: takes the icon away) and redraws the icon when its view changed.
    void update(const std::shared_ptr<StatusItem>& item);
    bool isRegistered() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
