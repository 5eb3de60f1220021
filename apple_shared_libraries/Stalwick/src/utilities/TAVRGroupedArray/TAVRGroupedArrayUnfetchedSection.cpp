/*
 * Implements the placeholder for an unfetched section, whose identity is its index: equality
 * compares it and archives store it.
 */
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayUnfetchedSection.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"

namespace {
const base::Class& kClass = base::ClassBuilder<TAVRGroupedArrayUnfetchedSection>::lazy(
    "TAVRGroupedArrayUnfetchedSection",
    [](base::ClassBuilder<TAVRGroupedArrayUnfetchedSection>& c) { c.protocol("Coding"); });
}  // namespace

std::shared_ptr<TAVRGroupedArrayUnfetchedSection> TAVRGroupedArrayUnfetchedSection::unfetchedSectionAtIndex(
    std::uint64_t index) {
    return std::make_shared<TAVRGroupedArrayUnfetchedSection>(index);
}

bool TAVRGroupedArrayUnfetchedSection::isEqual(const base::Object& other) const {
    // An object of another class gives a null cast and so compares unequal.
    const auto* placeholder = dynamic_cast<const TAVRGroupedArrayUnfetchedSection*>(&other);
    return placeholder && placeholder->index_ == index_;
}

void TAVRGroupedArrayUnfetchedSection::encodeWithCoder(base::Coder& coder) const {
    coder.encodeInt64(static_cast<std::int64_t>(index_), "index");
}

bool TAVRGroupedArrayUnfetchedSection::initWithCoder(base::Coder& coder) {
    const std::int64_t index = coder.decodeInt64ForKey("index");
    // The index is stored signed. A negative one is refused because the conversion would make it
    // huge: -1 would become 18446744073709551615. index_ keeps its value then.
    if (index < 0) return false;
    index_ = static_cast<std::uint64_t>(index);
    return true;
}
