#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sys {

// Banners shown by the desktop's notification service (org.freedesktop.Notifications on the session
// bus). A thread of its own carries the bus traffic: every call returns at once and none waits for the
// service. While the service is absent the calls do nothing. Created and used on one thread.
class DesktopNotifications {
public:
    // Called on the main thread with the token of the banner a person clicked.
    using ActivateHandler = std::function<void(std::uint64_t token)>;

    // Absent when the session has no bus (no address and no bus socket in the runtime folder).
    static std::unique_ptr<DesktopNotifications> connectToSessionBus(ActivateHandler onActivate);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Shows the banner of `token`, replacing the one shown for it before.
    void show(std::uint64_t token, const std::string& title, const std::string& body);
    void close(std::uint64_t token);

    struct Impl;

private:
    explicit DesktopNotifications(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sys
