#pragma once

#include <cstdint>
#include <memory>

#include "base/Enumerator.h"

class TAVRGroupedArray;

// Hands out the objects of a grouped array section by section and row by row, or from the last row of the
// last section backwards. It fails with the mutation message when the array changes after its first step.
class TAVRGroupedArrayObjectEnumerator : public base::Enumerator {
public:
    TAVRGroupedArrayObjectEnumerator(std::shared_ptr<const TAVRGroupedArray> array, bool reverse)
        : array_(std::move(array)), reverse_(reverse) {}
    static std::shared_ptr<TAVRGroupedArrayObjectEnumerator> objectEnumeratorForGroupedArray(
        std::shared_ptr<const TAVRGroupedArray> array, bool reverse);

    base::Value nextObject() override;

private:
    std::shared_ptr<const TAVRGroupedArray> array_;
    bool reverse_;
    bool started_ = false;
    std::uint64_t mutations_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t handed_ = 0;
    std::uint64_t section_ = 0;
    std::uint64_t row_ = 0;
};
