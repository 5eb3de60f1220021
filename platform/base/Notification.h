#pragma once

#include <concepts>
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
    // A sender given as a base::Object keeps that type, so that its class can be asked for.
    template <class T>
        requires std::derived_from<T, Object>
    Notification(std::string name, std::shared_ptr<T> object, Dictionary userInfo = {})
        : name(std::move(name)), object(object), userInfo(std::move(userInfo)), senderObject_(std::move(object)),
          senderAddress_(this->object.get()) {}

    // The sender as `T` (the caller knows its type).
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return std::static_pointer_cast<T>(object);
    }

    // The sender when it was given as a base::Object; null for none, for a sender of another type, and when
    // `object` has been replaced since.
    std::shared_ptr<Object> senderObject() const {
        return object && object.get() == senderAddress_ ? senderObject_ : nullptr;
    }

private:
    std::shared_ptr<Object> senderObject_;
    const void* senderAddress_ = nullptr;
};

}  // namespace base
