#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Object.h"
#include "base/Value.h"

namespace sys {

// Key of the launch options under which the application finds the notification whose click started it.
inline constexpr std::string_view kLaunchUserNotificationKey = "LaunchUserNotification";

// A banner of the user notification centre: texts, user info, when to deliver it and whether it was
// presented on screen.
struct UserNotification : public base::Object {
    std::string className() const override { return "UserNotification"; }

    std::string identifier;
    std::string title;
    std::string subtitle;
    std::string informativeText;
    std::string soundName;
    base::Dictionary userInfo;
    std::optional<base::Date> deliveryDate;  // scheduled notifications; set to now when delivered
    bool presented = false;

    static std::shared_ptr<UserNotification> make(std::string title = {}, std::string informativeText = {}) {
        auto n = std::make_shared<UserNotification>();
        n->title = std::move(title);
        n->informativeText = std::move(informativeText);
        return n;
    }
};

}  // namespace sys
