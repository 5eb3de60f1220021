#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "base/Object.h"
#include "base/SequenceChecker.h"

// One slot holding an immutable value, replaced by compare-and-set. Values compare by identity. A value
// read from the slot stays alive while the reader holds it, even when another thread replaces it at the
// same moment. Thread-safe.
//
// The slot's lock is held only to copy or exchange one shared pointer (never while a block runs, and old
// values are released outside it); the standard library's atomic shared pointer is not used because
// libstdc++ 12 reads it under a bit lock released with relaxed ordering, which is a data race.
template <class T>
class ZKPAtomicImmutableValueContainer : public base::Object {
public:
    using ValuePtr = std::shared_ptr<const T>;
    // Current value → new value. May run several times; must have no side effects.
    using SwapBlock = std::function<ValuePtr(const ValuePtr& current)>;

    ZKPAtomicImmutableValueContainer() = default;
    std::string className() const override { return "ZKPAtomicImmutableValueContainer"; }

    [[nodiscard]] ValuePtr value() const {
        std::lock_guard lock(mutex_);
        return slot_;
    }

    // Stores `newValue` only when the slot holds exactly `expectedOldValue`; answers whether it did.
    [[nodiscard]] bool compareAndSetValue(ValuePtr newValue, const ValuePtr& expectedOldValue) {
        ValuePtr current = expectedOldValue;
        return exchangeIfCurrent(current, std::move(newValue));
    }

    // Applies the block to the current value and stores its result, starting again with the then current
    // value whenever another writer came in between. Answers the stored value.
    ValuePtr swapUsingBlock(const SwapBlock& block) {
        ValuePtr current = value();
        for (;;) {
            ValuePtr next = block(current);
            if (next == current) return next;
            // On failure `current` becomes the value that won.
            if (exchangeIfCurrent(current, next)) return next;
        }
    }

    // The first value, before any other thread sees the container.
    void nonLockedSetValue(ValuePtr value) {
        std::lock_guard lock(mutex_);
        slot_.swap(value);
    }

private:
    // When the slot holds `expected` (same object and owner), stores `next`; otherwise `expected` becomes
    // the current value. The replaced value is released after the lock.
    bool exchangeIfCurrent(ValuePtr& expected, ValuePtr next) {
        ValuePtr released;  // destroyed after the lock
        std::lock_guard lock(mutex_);
        if (slot_ == expected && !slot_.owner_before(expected) && !expected.owner_before(slot_)) {
            released = std::exchange(slot_, std::move(next));
            return true;
        }
        released = std::exchange(expected, slot_);
        return false;
    }

    mutable base::Mutex mutex_;
    ValuePtr slot_;
};
