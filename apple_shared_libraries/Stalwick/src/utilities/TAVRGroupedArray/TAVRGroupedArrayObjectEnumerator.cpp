/*
 * Walks a grouped array one object per call, keeping its place as a section index and a row. The
 * first call records the array's change counter and total object count, then finds the first
 * section that has objects from the chosen end. Later calls compare the counter, then step from
 * the last position. The count handed out decides the end, so stepping never runs past either end.
 */
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayObjectEnumerator.h"

#include "base/ClassBuilder.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {
const base::Class& kClass = base::ClassBuilder<TAVRGroupedArrayObjectEnumerator>::lazy(
    "TAVRGroupedArrayObjectEnumerator", [](auto&) {});
}  // namespace

std::shared_ptr<TAVRGroupedArrayObjectEnumerator> TAVRGroupedArrayObjectEnumerator::objectEnumeratorForGroupedArray(
    std::shared_ptr<const TAVRGroupedArray> array, bool reverse) {
    return std::make_shared<TAVRGroupedArrayObjectEnumerator>(std::move(array), reverse);
}

base::Value TAVRGroupedArrayObjectEnumerator::nextObject() {
    if (!array_) return {};
    if (!started_) {
        started_ = true;
        mutations_ = *array_->_mutationsPtr();
        total_ = array_->countAllObjects();
        if (total_ == 0) return {};
        // Empty sections are stepped over; with objects left there is always a section that has some.
        if (reverse_) {
            section_ = array_->countAllSections() - 1;
            while (array_->countObjectsInSectionAtIndex(section_) == 0) --section_;
            row_ = array_->countObjectsInSectionAtIndex(section_) - 1;
        } else {
            while (array_->countObjectsInSectionAtIndex(section_) == 0) ++section_;
        }
    } else {
        if (*array_->_mutationsPtr() != mutations_)
            throw base::InternalInconsistency(base::mutatedWhileEnumeratingMessage(*array_));
        // This test must come before the step: in reverse, after row 0 of the first filled
        // section, the search below would take section_ below zero.
        if (handed_ >= total_) return {};
        // Step from the item handed out last.
        if (reverse_) {
            // With section sizes 2, 0, 1 the reverse walk starts at (2,0), passes over section 1
            // and goes on at (0,1), then (0,0).
            if (row_ == 0) {
                std::uint64_t count = 0;
                while (count == 0) count = array_->countObjectsInSectionAtIndex(--section_);
                row_ = count - 1;
            } else {
                --row_;
            }
        } else if (row_ + 1 >= array_->countObjectsInSectionAtIndex(section_)) {
            do ++section_;
            while (array_->countObjectsInSectionAtIndex(section_) == 0);
            row_ = 0;
        } else {
            ++row_;
        }
    }
    if (handed_ >= total_) return {};
    base::Value object = array_->_objectAtIndexPair({section_, row_});
    ++handed_;
    return object;
}
