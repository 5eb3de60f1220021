#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Value.h"

namespace base::detail {

// Bounds what a reader of a format with shared references (binary property lists, keyed archives)
// builds: every value it makes is charged in bytes, and the total may not pass a fixed allowance plus a
// multiple of the input's size. Input that refers to one sub-object many times (an expansion bomb) is
// refused after a bounded amount of work and memory instead of expanding without end.
class DecodeBudget {
public:
    static constexpr std::uint64_t kAllowance = 1u << 20;
    // A value slot and a dictionary entry as the tree holds them (with the dictionary's key index).
    static constexpr std::uint64_t kValueCost = sizeof(Value);
    static constexpr std::uint64_t kEntryCost = sizeof(Dictionary::Entry) + 48;
    // One reference (1 byte at least) can become a dictionary entry holding a UID dictionary, so a plain
    // archive already takes about this many bytes per input byte.
    static constexpr std::uint64_t kFactor = 256;

    explicit DecodeBudget(std::uint64_t inputBytes) : left_(kAllowance + kFactor * inputBytes) {}

    // Takes `bytes` from the budget; false (and nothing taken) when it does not hold them.
    [[nodiscard]] bool charge(std::uint64_t bytes) {
        if (bytes > left_) {
            left_ = 0;
            return false;
        }
        left_ -= bytes;
        used_ += bytes;
        return true;
    }
    // Slots for `count` values or entries; false when the count alone passes the budget.
    [[nodiscard]] bool chargeEach(std::uint64_t count, std::uint64_t each) {
        if (count > left_ / each) {
            left_ = 0;
            return false;
        }
        return charge(count * each);
    }
    std::uint64_t used() const { return used_; }

private:
    std::uint64_t left_;
    std::uint64_t used_ = 0;
};

}  // namespace base::detail
