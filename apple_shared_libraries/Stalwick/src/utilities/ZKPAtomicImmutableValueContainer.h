#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/Object.h"

// One slot holding an immutable value, replaced by compare-and-set without a mutex. Values compare by
// identity. A value read from the slot stays alive while the reader holds it, even when another thread
// replaces it at the same moment. Thread-safe.
template <class T>
class ZKPAtomicImmutableValueContainer : public base::Object {
public:
    using ValuePtr = std::shared_ptr<const T>;
    // Current value → new value. May run several times; must have no side effects.
    using SwapBlock = std::function<ValuePtr(const ValuePtr& current)>;

    ZKPAtomicImmutableValueContainer() = default;
    std::string className() const override { return "ZKPAtomicImmutableValueContainer"; }

    [[nodiscard]] ValuePtr value() const { return slot_.load(std::memory_order_seq_cst); }

    // Stores `newValue` only when the slot holds exactly `expectedOldValue`; answers whether it did.
    [[nodiscard]] bool compareAndSetValue(ValuePtr newValue, ValuePtr expectedOldValue) {
        return slot_.compare_exchange_strong(expectedOldValue, std::move(newValue), std::memory_order_seq_cst);
    }

    // Applies the block to the current value and stores its result, starting again with the then current
    // value whenever another writer came in between. Answers the stored value.
    ValuePtr swapUsingBlock(const SwapBlock& block) {
        ValuePtr current = value();
        for (;;) {
            ValuePtr next = block(current);
            if (next == current) return next;
            // On failure `current` becomes the value that won.
            if (slot_.compare_exchange_strong(current, next, std::memory_order_seq_cst)) return next;
        }
    }

    // The first value, before any other thread sees the container.
    void nonLockedSetValue(ValuePtr value) { slot_.store(std::move(value), std::memory_order_relaxed); }

private:
    std::atomic<std::shared_ptr<const T>> slot_;
};
