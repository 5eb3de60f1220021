#pragma once

#include <cstddef>
#include <memory>

#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "base/Value.h"
#include "utilities/TAVRGroupedArray/TAVRComparator.h"

class TAVRMutableGroupedArraySectionContainer;

// One section of a grouped array: the section object and its ordered objects.
class TAVRGroupedArraySectionContainer : public base::Object,
                                         public base::Coding,
                                         public base::Copying,
                                         public base::MutableCopying {
public:
    TAVRGroupedArraySectionContainer() = default;
    TAVRGroupedArraySectionContainer(base::Value section, base::Array objects)
        : section_(std::move(section)), objects_(std::move(objects)) {}
    // A record made from another; with copyItems the section object and every object are copied.
    static std::shared_ptr<TAVRGroupedArraySectionContainer> initWithSectionContainer(
        const TAVRGroupedArraySectionContainer& other, bool copyItems);
    // A record with the section and an empty list.
    static std::shared_ptr<TAVRGroupedArraySectionContainer> sectionContainerWithSection(base::Value section);

    const base::Value& section() const { return section_; }
    void setSection(base::Value section) { section_ = std::move(section); }
    const base::Array& objects() const {
        if (pendingOrder_) mergePending();
        return objects_;
    }
    void setObjects(base::Array objects) {
        pendingOrder_ = nullptr;
        objects_ = std::move(objects);
    }
    std::size_t count() const { return objects_.size(); }

    std::shared_ptr<base::Object> copy() const override;
    std::shared_ptr<base::Object> mutableCopy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    // A copy of the value: objects that adopt base::Copying are asked for their copy, others are shared.
    static base::Value copyItem(const base::Value& item);

protected:
    friend class TAVRGroupedArray;
    friend class TAVRMutableGroupedArray;
    friend class TAVRSortedMutableGroupedArray;
    friend class TAVRSparseGroupedArray;

    // The list, for the family's changes: in order.
    base::Array& storage() {
        if (pendingOrder_) mergePending();
        return objects_;
    }
    // Appends an object that belongs at its ordered place after every object that compares the same. The
    // place is found when the list is next read: the objects appended since then are ordered among
    // themselves and merged into the list, which puts each after the last equal one as if it had been
    // inserted at once.
    void appendInOrder(base::Value object, const TAVRComparator& order);

    base::Value section_;
    mutable base::Array objects_;

private:
    void mergePending() const;

    // Set while objects_ ends with objects appended in order but not yet merged (from orderedCount_ on).
    mutable TAVRComparator pendingOrder_;
    mutable std::size_t orderedCount_ = 0;
};

using TAVRSectionContainerRef = std::shared_ptr<TAVRGroupedArraySectionContainer>;
