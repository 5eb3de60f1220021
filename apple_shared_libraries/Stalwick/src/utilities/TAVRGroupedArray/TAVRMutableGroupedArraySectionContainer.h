#pragma once

#include <memory>

#include "utilities/TAVRGroupedArray/TAVRGroupedArraySectionContainer.h"

// The changeable section record of the changeable grouped arrays.
class TAVRMutableGroupedArraySectionContainer : public TAVRGroupedArraySectionContainer {
public:
    using TAVRGroupedArraySectionContainer::TAVRGroupedArraySectionContainer;
    static std::shared_ptr<TAVRMutableGroupedArraySectionContainer> sectionContainerWithSection(base::Value section);

    base::Array& mutableObjects() { return storage(); }
    void setMutableObjects(base::Array objects) { setObjects(std::move(objects)); }

    std::shared_ptr<base::Object> copy() const override;
};
