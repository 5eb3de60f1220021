#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

// A changeable grouped array that keeps its sections, the objects of each section, or both, in order
// while objects are added. Each level is ordered by a sort selector (the name of a comparison operation
// the items answer, see TAVRComparator::forSelector) or by a comparator; a set selector wins. Changing a
// rule re-sorts its level. An added item goes after the last item that compares the same. Operations that
// would put an item at a place of the caller's choosing are refused.
class TAVRSortedMutableGroupedArray : public TAVRMutableGroupedArray {
public:
    TAVRSortedMutableGroupedArray() = default;

    static std::shared_ptr<TAVRSortedMutableGroupedArray> groupedArray();
    static std::shared_ptr<TAVRSortedMutableGroupedArray> groupedArrayWithArray(const base::Array& objects);
    static std::shared_ptr<TAVRSortedMutableGroupedArray> literal(const base::Value& list);
    static std::shared_ptr<TAVRSortedMutableGroupedArray> makeWithGroupedArray(const TAVRGroupedArray& other,
                                                                               bool copyItems = false);

    // ---- Rules
    const std::optional<std::string>& sectionSortSelector() const { return sectionSortSelector_; }
    void setSectionSortSelector(std::optional<std::string> selector);
    const TAVRComparator& sectionSortComparator() const { return sectionSortComparator_; }
    void setSectionSortComparator(TAVRComparator comparator);
    const std::optional<std::string>& objectSortSelector() const { return objectSortSelector_; }
    void setObjectSortSelector(std::optional<std::string> selector);
    const TAVRComparator& objectSortComparator() const { return objectSortComparator_; }
    void setObjectSortComparator(TAVRComparator comparator);

    bool sortsSections() const { return sectionSortSelector_.has_value() || static_cast<bool>(sectionSortComparator_); }
    bool usesComparatorForSections() const { return !sectionSortSelector_.has_value(); }
    bool sortsObjects() const { return objectSortSelector_.has_value() || static_cast<bool>(objectSortComparator_); }
    bool usesComparatorForObjects() const { return !objectSortSelector_.has_value(); }

    // Re-sorts the sections, then the objects of every section.
    void sort();

    // While the sections are in order (they are kept so as they are added; a list set or decoded is
    // checked once; changes through mutableSectionContainers() must keep it), a section is found by
    // binary search among those that compare the same.
    std::uint64_t indexOfSection(const base::Value& section) const override;
    void setSectionContainers(std::vector<TAVRSectionContainerRef> containers) override;

    // ---- Adding
    using TAVRMutableGroupedArray::addObject;
    void addObject(base::Value object, const base::Value& section, std::uint64_t sectionIndexHint) override;
    void addObjectToSectionAtIndex(base::Value object, std::uint64_t sectionIndex) override;

    // ---- Refused
    void insertObject(base::Value object, std::uint64_t row, const base::Value& section) override;
    void insertObject(base::Value object, const std::optional<base::IndexPath>& indexPath) override;
    void replaceSectionAtIndex(std::uint64_t index, base::Value section) override;
    void replaceObjectAtIndexPath(const std::optional<base::IndexPath>& indexPath, base::Value object) override;
    void moveSectionAtIndex(std::uint64_t from, std::uint64_t to) override;
    void moveObjectAtIndexPath(const std::optional<base::IndexPath>& from,
                               const std::optional<base::IndexPath>& to) override;
    void exchangeSectionAtIndex(std::uint64_t first, std::uint64_t second) override;
    void exchangeObjectAtIndexPath(const std::optional<base::IndexPath>& first,
                                   const std::optional<base::IndexPath>& second) override;
    void sortUsingSectionComparator(const TAVRComparator& sectionComparator,
                                    const TAVRComparator& objectComparator) override;

    // ---- Copying and archiving
    // A new sorted array with the same rules (each rule re-sorts its level as it is set).
    std::shared_ptr<base::Object> mutableCopy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    // Places a new, empty section in order; answers its list.
    base::Array& _insertSortedSection(const base::Value& section);
    // Places the object in order in the list (after the last object that compares the same).
    void _insertObject(base::Value object, base::Array* list);
    void _sortSections();
    void _sortObjects();

private:
    // The rule of a level: the selector's comparison when a selector is set, else the comparator.
    const TAVRComparator& sectionOrder() const;
    const TAVRComparator& objectOrder() const;
    [[noreturn]] void refuse(const char* operation) const;
    TAVRGroupedArraySectionContainer& placeSortedSection(const base::Value& section);
    // The record of the text section an object is added to, through the index of sections by text:
    // `found` says whether the index answered (then a null record means there is no such section).
    TAVRGroupedArraySectionContainer* indexedSection(const std::string& text, bool& found);

    // The records of text sections by text, the first of each text, so that adding to a section needs no
    // search. It is in step while `mutations` is the mutation counter (which every change moves) and the
    // number of records is `count`; out of step it is built again after as many adds as a quarter of the
    // records, so that building costs at most four insertions an add. A copy starts unbuilt.
    struct SectionIndex {
        std::unordered_map<std::string, TAVRGroupedArraySectionContainer*> byText;
        std::optional<std::uint64_t> mutations;
        std::size_t count = 0;
        std::size_t staleAdds = 0;

        SectionIndex() = default;
        SectionIndex(const SectionIndex&) {}
        SectionIndex& operator=(const SectionIndex&) {
            byText.clear();
            mutations.reset();
            staleAdds = 0;
            return *this;
        }
    };
    SectionIndex sectionIndex_;

    std::optional<std::string> sectionSortSelector_;
    std::optional<std::string> objectSortSelector_;
    TAVRComparator sectionSortComparator_;
    TAVRComparator objectSortComparator_;
    TAVRComparator sectionSelectorOrder_;  // made from sectionSortSelector_
    TAVRComparator objectSelectorOrder_;   // made from objectSortSelector_
    // Whether the sections are known to be in the section order (false: to be checked before a search).
    mutable bool sectionsInOrder_ = true;
};
