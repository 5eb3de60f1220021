#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/NotificationCenter.h"
#include "base/Object.h"
#include "base/ObserverToken.h"

namespace base {
class OperationQueue;
}

// A registration with the default notification centre that is attached to the observing object and
// ends when that object is destroyed. An instance is the removal record.
class ZKLAutoRemoveObserver : public base::Object {
public:
    using Selector = std::function<void(base::Object& observer, const base::Notification& notification)>;

    // Calls `selector` on `observer` for `name` from `sender` (null: any sender) while the observer lives.
    template <class T>
        requires std::derived_from<T, base::Object>
    static void addObserver(const std::shared_ptr<T>& observer, void (T::*selector)(const base::Notification&),
                            std::string_view name, const std::shared_ptr<void>& sender) {
        addObserver(std::static_pointer_cast<base::Object>(observer),
                    Selector([selector](base::Object& o, const base::Notification& n) { (static_cast<T&>(o).*selector)(n); }),
                    name, sender);
    }
    static void addObserver(const std::shared_ptr<base::Object>& observer, Selector selector, std::string_view name,
                            const std::shared_ptr<void>& sender);
    // Registers the block (on `queue` when given) until `owner` is destroyed.
    static void addObserver(base::Object& owner, std::string_view name, const std::shared_ptr<void>& sender,
                            const std::shared_ptr<base::OperationQueue>& queue, base::NotificationCenter::Block block);

    ZKLAutoRemoveObserver(const void* observer, const void* sender, std::string name, base::ObserverToken blockObserver);
    // Unregisters: the block's token when there is one, otherwise the observer for its name and sender.
    ~ZKLAutoRemoveObserver() override;
    ZKLAutoRemoveObserver(const ZKLAutoRemoveObserver&) = delete;
    ZKLAutoRemoveObserver& operator=(const ZKLAutoRemoveObserver&) = delete;

    std::string className() const override { return "ZKLAutoRemoveObserver"; }
    const void* notificationObserver() const { return observer_; }
    const void* notificationSender() const { return sender_; }
    const std::string& notificationName() const { return name_; }
    bool hasBlockObserver() const { return static_cast<bool>(blockObserver_); }

private:
    const void* observer_;  // unretained
    const void* sender_;    // unretained
    std::string name_;
    base::ObserverToken blockObserver_;
};
