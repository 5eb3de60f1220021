#pragma once

#include <memory>
#include <string>
#include <utility>

#include "base/Value.h"

namespace base {

// A posted notification: a name, the sender (compared by identity; may be none) and a user-info dictionary.
struct Notification {
    std::string name;
    std::shared_ptr<void> object;
    Dictionary userInfo;

    Notification() = default;
    Notification(std::string name, std::shared_ptr<void> object = {}, Dictionary userInfo = {})
        : name(std::move(name)), object(std::move(object)), userInfo(std::move(userInfo)) {}

    // The sender as `T` (the caller knows its type).
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return std::static_pointer_cast<T>(object);
    }
};

}  // namespace base
