#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "base/SequenceChecker.h"

namespace base {

namespace detail {
// Every live slot, so that tests can empty them all at once.
void registerSharedSlot(void* slot, void (*reset)(void*));
void unregisterSharedSlot(void* slot);
}  // namespace detail

// Empties every SharedSlot of the process (tests call it between tests).
void resetSharedSlotsForTesting();

// One process-wide object shared by pointer: get() answers the pointer by value under a lock, set()
// replaces it and reset() empties it. A replaced object is released after the lock is let go, so its
// destructor may use the slot. A slot made with a maker answers a new object from it when empty.
template <class T>
class SharedSlot {
public:
    using Maker = std::function<std::shared_ptr<T>()>;

    explicit SharedSlot(Maker makeWhenEmpty = {}) : make_(std::move(makeWhenEmpty)) {
        detail::registerSharedSlot(this, [](void* slot) { static_cast<SharedSlot*>(slot)->reset(); });
    }
    ~SharedSlot() { detail::unregisterSharedSlot(this); }
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> get() const {
        std::lock_guard lock(mutex_);
        if (!value_ && make_) value_ = make_();
        return value_;
    }
    void set(std::shared_ptr<T> value) {
        std::shared_ptr<T> dropped;
        std::lock_guard lock(mutex_);
        dropped = std::exchange(value_, std::move(value));
    }
    void reset() { set(nullptr); }

    // Installs a changed copy of the held object (of a default one when empty): `change` edits the copy
    // outside the lock. When another set() came in between, the change is made again on what it installed,
    // so that neither is lost.
    template <class Change>
    void update(Change&& change) {
        using Value = std::remove_const_t<T>;
        for (;;) {
            const std::shared_ptr<T> seen = get();
            auto changed = seen ? std::make_shared<Value>(*seen) : std::make_shared<Value>();
            change(*changed);
            std::shared_ptr<T> dropped;
            std::lock_guard lock(mutex_);
            if (value_ != seen) continue;
            dropped = std::exchange(value_, std::move(changed));
            return;
        }
    }

private:
    const Maker make_;
    mutable base::Mutex mutex_;
    mutable std::shared_ptr<T> value_;
};

// The base of a value type with one process-wide instance in a SharedSlot, such as the set of hooks the
// application installs at start: shared() answers the installed one (a default one until then), install()
// replaces it and update() installs a changed copy of it.
template <class Derived>
class SharedValue {
public:
    static std::shared_ptr<const Derived> shared() { return slot().get(); }
    static void install(Derived value) { slot().set(std::make_shared<const Derived>(std::move(value))); }
    static void update(const std::function<void(Derived&)>& change) { slot().update(change); }

private:
    static SharedSlot<const Derived>& slot() {
        static SharedSlot<const Derived> instance([] { return std::make_shared<const Derived>(); });
        return instance;
    }
};

}  // namespace base
