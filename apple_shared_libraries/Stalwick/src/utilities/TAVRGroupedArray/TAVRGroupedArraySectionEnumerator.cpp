/*
 * Walks the section objects of a grouped array in either direction, one per call. The first call
 * records the change counter, the section count and the starting index; each later call compares
 * the counter before anything else, so a changed array throws even when every section has been
 * handed out.
 */
#include "utilities/TAVRGroupedArray/TAVRGroupedArraySectionEnumerator.h"

#include "base/ClassBuilder.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {
const base::Class& kClass = base::ClassBuilder<TAVRGroupedArraySectionEnumerator>::lazy(
    "TAVRGroupedArraySectionEnumerator", [](base::ClassBuilder<TAVRGroupedArraySectionEnumerator>& c) {
        c.protocol("TAVRGroupedArraySectionEnumerator");
    });
}  // namespace

std::shared_ptr<TAVRGroupedArraySectionEnumerator> TAVRGroupedArraySectionEnumerator::sectionEnumeratorForGroupedArray(
    std::shared_ptr<const TAVRGroupedArray> array, bool reverse) {
    return std::make_shared<TAVRGroupedArraySectionEnumerator>(std::move(array), reverse);
}

base::Value TAVRGroupedArraySectionEnumerator::nextSection() {
    if (!array_) return {};
    if (!started_) {
        started_ = true;
        mutations_ = *array_->_mutationsPtr();
        total_ = array_->countAllSections();
        // For an empty array in reverse this wraps to the largest value, as does the step below
        // after section 0. Neither is used as an index, because handed_ has then reached total_.
        cursor_ = reverse_ ? total_ - 1 : 0;
    } else if (*array_->_mutationsPtr() != mutations_) {
        throw base::InternalInconsistency(base::mutatedWhileEnumeratingMessage(*array_));
    }
    if (handed_ >= total_) return {};
    base::Value section = array_->sectionAtIndex(cursor_);
    ++handed_;
    cursor_ = reverse_ ? cursor_ - 1 : cursor_ + 1;
    return section;
}

base::Array TAVRGroupedArraySectionEnumerator::allSections() {
    base::Array out;
    for (base::Value v = nextSection(); !v.isNull(); v = nextSection()) out.push_back(std::move(v));
    return out;
}
