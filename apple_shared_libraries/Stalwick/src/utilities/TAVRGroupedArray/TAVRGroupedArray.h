#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Coding.h"
#include "base/Copying.h"
#include "base/Enumerator.h"
#include "base/IndexPath.h"
#include "base/NotFound.h"
#include "base/Object.h"
#include "base/Value.h"
#include "utilities/TAVRGroupedArray/TAVRComparator.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArraySectionContainer.h"

class TAVRGroupedArraySectionEnumerator;
class TAVRGroupedArrayObjectEnumerator;
class TAVRMutableGroupedArray;

// (section index, row)
struct TAVRIndexPair {
    std::uint64_t section = 0;
    std::uint64_t row = 0;
};

using TAVRSectionBlock = std::function<void(const base::Value& section, std::uint64_t index, bool& stop)>;
using TAVRObjectBlock = std::function<void(const base::Value& object, const base::IndexPath& indexPath, bool& stop)>;
using TAVRSectionTest = std::function<bool(const base::Value& section, std::uint64_t index, bool& stop)>;
using TAVRObjectTest = std::function<bool(const base::Value& object, const base::IndexPath& indexPath, bool& stop)>;
using TAVRPredicate = std::function<bool(const base::Value& item)>;

// A sectioned collection: an ordered list of sections, each an arbitrary section object (a null Value is
// "absent") owning an ordered, non-empty list of objects. Sections and objects compare by Value equality
// (an object's isEqual). This kind never changes once built.
//
// Programming errors (an index out of range, an absent argument, a change during an enumeration) throw
// base::InternalInconsistency with a fixed message and change nothing.
class TAVRGroupedArray : public base::Object,
                         public base::Coding,
                         public base::Copying,
                         public base::MutableCopying,
                         public base::FastEnumeration,
                         public std::enable_shared_from_this<TAVRGroupedArray> {
public:
    TAVRGroupedArray() = default;
    ~TAVRGroupedArray() override = default;

    static std::shared_ptr<TAVRGroupedArray> groupedArray();
    // One section, whose section object is a fresh anonymous object, holding the list's objects; an empty
    // list gives an empty array.
    static std::shared_ptr<TAVRGroupedArray> groupedArrayWithArray(const base::Array& objects);
    // A flat list alternating section object and (non-empty) list of its objects.
    static std::shared_ptr<TAVRGroupedArray> literal(const base::Value& list);
    static std::shared_ptr<TAVRGroupedArray> makeWithGroupedArray(const TAVRGroupedArray& other, bool copyItems = false);
    static base::IndexPath indexPathForRow(std::uint64_t row, std::uint64_t section) { return base::IndexPath{section, row}; }

    // The records; the setter takes the list as it is.
    const std::vector<TAVRSectionContainerRef>& sectionContainers() const { return sectionContainers_; }
    virtual void setSectionContainers(std::vector<TAVRSectionContainerRef> containers);
    // The counter that every change of a changeable kind moves.
    const std::uint64_t* _mutationsPtr() const { return &mutations_; }

    // ---- Primitives: every read below reaches the storage through these.
    virtual std::uint64_t countAllSections() const;
    virtual base::Value sectionAtIndex(std::uint64_t index) const;
    virtual std::uint64_t countObjectsInSectionAtIndex(std::uint64_t index) const;
    // The stored object; the reference lasts until the array next changes or fetches.
    virtual const base::Value& _objectAtIndexPair(TAVRIndexPair pair) const;

    // ---- Sections
    base::Array allSections() const;
    virtual std::uint64_t indexOfSection(const base::Value& section) const;
    bool containsSection(const base::Value& section) const;
    std::uint64_t countObjectsInSection(const base::Value& section) const;
    // Null when no section is equal.
    std::optional<base::Array> objectsInSection(const base::Value& section) const;
    base::Array objectsInSectionAtIndex(std::uint64_t index) const;

    // ---- Objects
    std::uint64_t countAllObjects() const;
    base::Array allObjects() const;
    virtual base::Value objectAtIndexPath(const std::optional<base::IndexPath>& indexPath) const;
    base::Value objectAtIndex(std::uint64_t row, const base::Value& section) const;
    base::Value firstObject() const;
    base::Value lastObject() const;
    virtual std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) const;
    bool containsObject(const base::Value& object) const;
    std::uint64_t indexOfObject(const base::Value& object, const base::Value& section) const;
    bool containsObject(const base::Value& object, const base::Value& section) const;

    // ---- Enumeration
    std::size_t countByEnumerating(base::FastEnumerationState& state, base::Value* buffer, std::size_t capacity) override;
    std::shared_ptr<TAVRGroupedArraySectionEnumerator> sectionEnumerator() const;
    std::shared_ptr<TAVRGroupedArraySectionEnumerator> reverseSectionEnumerator() const;
    std::shared_ptr<TAVRGroupedArrayObjectEnumerator> objectEnumerator() const;
    std::shared_ptr<TAVRGroupedArrayObjectEnumerator> reverseObjectEnumerator() const;
    void enumerateSectionsUsingBlock(const TAVRSectionBlock& block) const;
    void enumerateSectionsWithOptions(std::uint64_t options, const TAVRSectionBlock& block) const;
    void enumerateObjectsUsingBlock(const TAVRObjectBlock& block) const;
    void enumerateObjectsWithOptions(std::uint64_t options, const TAVRObjectBlock& block) const;
    void enumerateObjectsInSectionAtIndex(std::uint64_t sectionIndex, const TAVRObjectBlock& block) const;
    void enumerateObjectsInSectionAtIndex(std::uint64_t sectionIndex, std::uint64_t options,
                                          const TAVRObjectBlock& block) const;
    std::uint64_t indexOfSectionPassingTest(const TAVRSectionTest& test) const;
    std::optional<base::IndexPath> indexPathOfObjectPassingTest(const TAVRObjectTest& test) const;

    // ---- Derived arrays, equality, text (the results are of the base kind)
    std::shared_ptr<TAVRGroupedArray> filteredGroupedArrayUsingSectionPredicate(const TAVRPredicate& sectionPredicate,
                                                                               const TAVRPredicate& objectPredicate) const;
    std::shared_ptr<TAVRGroupedArray> sortedGroupedArrayUsingSectionComparator(const TAVRComparator& sectionComparator,
                                                                              const TAVRComparator& objectComparator) const;
    bool isEqual(const base::Object& other) const override;
    bool isEqualToGroupedArray(const TAVRGroupedArray* other) const;
    std::string description() const override;
    std::string descriptionForSections() const;
    std::string descriptionForObjectsInSectionAtIndex(std::uint64_t index) const;

    // ---- Copying and archiving
    // The base kind answers itself.
    std::shared_ptr<base::Object> copy() const override;
    // A new TAVRMutableGroupedArray.
    std::shared_ptr<base::Object> mutableCopy() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

protected:
    // Fills an empty array from a flat literal list (the checks of literal construction).
    void fillFromLiteral(const base::Value& list);
    void fillFromArray(const base::Array& objects);
    void fillFromGroupedArray(const TAVRGroupedArray& other, bool copyItems);
    // A record of the kind this array holds.
    virtual TAVRSectionContainerRef makeContainer(base::Value section, base::Array objects) const;
    // Whether reads fetch what they touch (the sparse kind): the records then hold only part of the
    // content, reads go through the primitives, and a read may move objects read before, so readers hand
    // out copies instead of references. Otherwise the records hold everything and are read directly.
    virtual bool fetchesOnRead() const { return false; }
    // The objects a bulk-iteration batch hands out: `count` rows of section `section` from `row`.
    virtual const base::Value* batchItems(std::uint64_t section, std::uint64_t row, std::size_t count,
                                          base::Value* buffer) const;
    // Throws the message when the counter moved since `start`.
    void checkMutations(std::uint64_t start) const;
    [[noreturn]] static void fail(const std::string& message);
    std::string rootDescription() const { return base::Object::description(); }
    std::shared_ptr<TAVRGroupedArray> self() const {
        return std::const_pointer_cast<TAVRGroupedArray>(shared_from_this());
    }
    // Creation of the kind T (the class operations of each kind).
    template <class T>
    static std::shared_ptr<T> makeWithArray(const base::Array& objects) {
        auto array = std::make_shared<T>();
        array->fillFromArray(objects);
        return array;
    }
    template <class T>
    static std::shared_ptr<T> makeWithLiteral(const base::Value& list) {
        auto array = std::make_shared<T>();
        array->fillFromLiteral(list);
        return array;
    }
    template <class T>
    static std::shared_ptr<T> makeFromGroupedArray(const TAVRGroupedArray& other, bool copyItems) {
        auto array = std::make_shared<T>();
        array->fillFromGroupedArray(other, copyItems);
        return array;
    }
    // A base-kind array over the records.
    static std::shared_ptr<TAVRGroupedArray> makeBaseKind(std::vector<TAVRSectionContainerRef> containers);
    // Each record as its own changeable copy.
    std::vector<TAVRSectionContainerRef> mutableContainerCopies() const;

    mutable std::vector<TAVRSectionContainerRef> sectionContainers_;
    std::uint64_t mutations_ = 0;
};
