#pragma once

#include <cstdint>
#include <memory>

#include "base/Enumerator.h"

class TAVRGroupedArray;

// Hands out the section objects of a grouped array, first to last or last to first. It fails with the
// mutation message when the array changes after its first step.
class TAVRGroupedArraySectionEnumerator : public base::Enumerator {
public:
    TAVRGroupedArraySectionEnumerator(std::shared_ptr<const TAVRGroupedArray> array, bool reverse)
        : array_(std::move(array)), reverse_(reverse) {}
    static std::shared_ptr<TAVRGroupedArraySectionEnumerator> sectionEnumeratorForGroupedArray(
        std::shared_ptr<const TAVRGroupedArray> array, bool reverse);

    // The next section object; null at the end.
    base::Value nextSection();
    // The sections not handed out yet; they are consumed.
    base::Array allSections();
    base::Value nextObject() override { return nextSection(); }
    base::Array allObjects() override { return allSections(); }

private:
    std::shared_ptr<const TAVRGroupedArray> array_;
    bool reverse_;
    bool started_ = false;
    std::uint64_t mutations_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t handed_ = 0;
    std::uint64_t cursor_ = 0;
};
