#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArraySectionContainer.h"

// The changeable grouped array: adds, inserts, replaces, moves, exchanges, removes, filters and sorts in
// place. Whatever empties a section removes it. Every change moves the mutation counter, so that an
// enumeration running over the array fails at its next step.
class TAVRMutableGroupedArray : public TAVRGroupedArray {
public:
    TAVRMutableGroupedArray() = default;

    static std::shared_ptr<TAVRMutableGroupedArray> groupedArray();
    static std::shared_ptr<TAVRMutableGroupedArray> groupedArrayWithArray(const base::Array& objects);
    static std::shared_ptr<TAVRMutableGroupedArray> literal(const base::Value& list);
    static std::shared_ptr<TAVRMutableGroupedArray> makeWithGroupedArray(const TAVRGroupedArray& other,
                                                                         bool copyItems = false);

    // The records, every one a TAVRMutableGroupedArraySectionContainer. Once the list is handed out the
    // array stops trusting what it has noted about it (the sorted array's index of sections by text).
    std::vector<TAVRSectionContainerRef>& mutableSectionContainers() {
        containersHandedOut_ = true;
        return sectionContainers_;
    }
    void setMutableSectionContainers(std::vector<TAVRSectionContainerRef> containers) {
        setSectionContainers(std::move(containers));
    }
    // Records of the base kind are replaced by changeable copies.
    void setSectionContainers(std::vector<TAVRSectionContainerRef> containers) override;

    // ---- Adding and inserting
    void addObject(base::Value object, const base::Value& section);
    virtual void addObject(base::Value object, const base::Value& section, std::uint64_t sectionIndexHint);
    virtual void addObjectToSectionAtIndex(base::Value object, std::uint64_t sectionIndex);
    void addObjectsFromArray(const base::Array& objects, const base::Value& section);
    // The same, taking the objects over.
    void addObjectsFromArray(base::Array&& objects, const base::Value& section);
    virtual void insertObject(base::Value object, std::uint64_t row, const base::Value& section);
    virtual void insertObject(base::Value object, const std::optional<base::IndexPath>& indexPath);

    // ---- Replacing, moving, exchanging
    virtual void replaceSectionAtIndex(std::uint64_t index, base::Value section);
    virtual void replaceObjectAtIndexPath(const std::optional<base::IndexPath>& indexPath, base::Value object);
    virtual void moveSectionAtIndex(std::uint64_t from, std::uint64_t to);
    virtual void moveObjectAtIndexPath(const std::optional<base::IndexPath>& from,
                                       const std::optional<base::IndexPath>& to);
    virtual void exchangeSectionAtIndex(std::uint64_t first, std::uint64_t second);
    virtual void exchangeObjectAtIndexPath(const std::optional<base::IndexPath>& first,
                                           const std::optional<base::IndexPath>& second);

    // ---- Removing
    void removeAllObjects();
    void removeSection(const base::Value& section);
    void removeSectionAtIndex(std::uint64_t index);
    void removeObject(const base::Value& object);
    void removeObject(const base::Value& object, const base::Value& section);
    void removeObjectAtIndex(std::uint64_t row, const base::Value& section);
    void removeObjectAtIndexPath(const std::optional<base::IndexPath>& indexPath);

    // ---- Filtering and sorting in place
    void filterUsingSectionPredicate(const TAVRPredicate& sectionPredicate, const TAVRPredicate& objectPredicate);
    virtual void sortUsingSectionComparator(const TAVRComparator& sectionComparator,
                                            const TAVRComparator& objectComparator);

    // A new base-kind array that does not follow later changes.
    std::shared_ptr<base::Object> copy() const override;
    // A new array of this kind.
    std::shared_ptr<base::Object> mutableCopy() const override;

    // The changeable list of the section's objects, found through the hint when it is right; null when no
    // section is equal.
    base::Array* _objectsArrayForSection(const base::Value& section, std::uint64_t sectionIndexHint);

protected:
    TAVRSectionContainerRef makeContainer(base::Value section, base::Array objects) const override;
    // Removes every record whose list is empty, each as a removal of its own.
    void removeEmptySections();

    bool containersHandedOut_ = false;  // mutableSectionContainers() was called
};
