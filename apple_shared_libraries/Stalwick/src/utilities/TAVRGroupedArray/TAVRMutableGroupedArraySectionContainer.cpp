#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArraySectionContainer.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<TAVRMutableGroupedArraySectionContainer, TAVRGroupedArraySectionContainer>::lazy(
        "TAVRMutableGroupedArraySectionContainer",
        [](base::ClassBuilder<TAVRMutableGroupedArraySectionContainer, TAVRGroupedArraySectionContainer>& c) {
            c.protocol("Coding");
        });
}  // namespace

std::shared_ptr<TAVRMutableGroupedArraySectionContainer>
TAVRMutableGroupedArraySectionContainer::sectionContainerWithSection(base::Value section) {
    return std::make_shared<TAVRMutableGroupedArraySectionContainer>(std::move(section), base::Array{});
}

std::shared_ptr<base::Object> TAVRMutableGroupedArraySectionContainer::copy() const {
    return std::make_shared<TAVRMutableGroupedArraySectionContainer>(section_, objects());
}
