#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Notification.h"
#include "base/ObserverToken.h"

namespace base {

class OperationQueue;

// Delivers notifications to observers registered by name and by sender (identity), or any of either.
// `post` calls the matching observers synchronously on the posting thread in registration order, over a
// snapshot: an observer added during a post is not called by it, one removed during a post is not called
// any more. Thread-safe.
class NotificationCenter : public std::enable_shared_from_this<NotificationCenter> {
public:
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    static std::shared_ptr<NotificationCenter> make();

    ~NotificationCenter();

    // Observes `name` (empty: every name) from `sender` (none: any sender). With a `queue` other than the
    // posting thread's current operation queue, the block runs as an operation on that queue and the
    // poster waits for it. Destroying the token removes the observer.
    [[nodiscard]] ObserverToken addObserver(std::string_view name, const std::shared_ptr<void>& sender,
                                            const std::shared_ptr<OperationQueue>& queue, Block block);
    [[nodiscard]] ObserverToken addObserver(std::string_view name, const std::shared_ptr<void>& sender,
                                            Block block) {
        return addObserver(name, sender, nullptr, std::move(block));
    }
    // An observer tied to `observer`: it is dropped once `observer` is gone, or by `removeObserver`.
    void addObserver(const std::shared_ptr<const void>& observer, std::string_view name,
                     const std::shared_ptr<void>& sender, Block block);
    // Removes `observer`'s registrations (those for `name` and `sender` only, when given).
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, std::string_view name, const void* sender);

    void post(const Notification& notification);
    void post(std::string_view name, std::shared_ptr<void> sender = {}, Dictionary userInfo = {});
    // The same for a sender that is a base::Object, which keeps its type (Notification::senderObject).
    template <class T>
        requires std::derived_from<T, Object>
    void post(std::string_view name, std::shared_ptr<T> sender, Dictionary userInfo = {}) {
        post(Notification(std::string(name), std::move(sender), std::move(userInfo)));
    }

    // Registered observers (for tests and diagnostics).
    std::size_t observerCount() const;

private:
    struct Impl;
    NotificationCenter();
    std::shared_ptr<Impl> impl_;
};

}  // namespace base
