#include "utilities/TAVRGroupedArray/TAVRSortedMutableGroupedArray.h"

#include <algorithm>
#include <stdexcept>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"

namespace {

const base::Class& kClass = base::ClassBuilder<TAVRSortedMutableGroupedArray, TAVRMutableGroupedArray>::lazy(
    "TAVRSortedMutableGroupedArray",
    [](base::ClassBuilder<TAVRSortedMutableGroupedArray, TAVRMutableGroupedArray>& c) {
        c.protocol("Coding");
    });

auto lessBy(const TAVRComparator& order) {
    return [&order](const base::Value& a, const base::Value& b) { return order(a, b) < 0; };
}

}  // namespace

std::shared_ptr<TAVRSortedMutableGroupedArray> TAVRSortedMutableGroupedArray::groupedArray() {
    return std::make_shared<TAVRSortedMutableGroupedArray>();
}

std::shared_ptr<TAVRSortedMutableGroupedArray> TAVRSortedMutableGroupedArray::groupedArrayWithArray(
    const base::Array& objects) {
    return makeWithArray<TAVRSortedMutableGroupedArray>(objects);
}

std::shared_ptr<TAVRSortedMutableGroupedArray> TAVRSortedMutableGroupedArray::literal(const base::Value& list) {
    return makeWithLiteral<TAVRSortedMutableGroupedArray>(list);
}

std::shared_ptr<TAVRSortedMutableGroupedArray> TAVRSortedMutableGroupedArray::makeWithGroupedArray(
    const TAVRGroupedArray& other, bool copyItems) {
    return makeFromGroupedArray<TAVRSortedMutableGroupedArray>(other, copyItems);
}

// ---- Rules

const TAVRComparator& TAVRSortedMutableGroupedArray::sectionOrder() const {
    return sectionSortSelector_ ? sectionSelectorOrder_ : sectionSortComparator_;
}

const TAVRComparator& TAVRSortedMutableGroupedArray::objectOrder() const {
    return objectSortSelector_ ? objectSelectorOrder_ : objectSortComparator_;
}

void TAVRSortedMutableGroupedArray::setSectionSortSelector(std::optional<std::string> selector) {
    if (selector == sectionSortSelector_) return;
    sectionSortSelector_ = std::move(selector);
    sectionSelectorOrder_ = sectionSortSelector_ ? TAVRComparator::forSelector(*sectionSortSelector_) : nullptr;
    _sortSections();
}

void TAVRSortedMutableGroupedArray::setSectionSortComparator(TAVRComparator comparator) {
    if (comparator == sectionSortComparator_) return;
    sectionSortComparator_ = std::move(comparator);
    _sortSections();
}

void TAVRSortedMutableGroupedArray::setObjectSortSelector(std::optional<std::string> selector) {
    if (selector == objectSortSelector_) return;
    objectSortSelector_ = std::move(selector);
    objectSelectorOrder_ = objectSortSelector_ ? TAVRComparator::forSelector(*objectSortSelector_) : nullptr;
    _sortObjects();
}

void TAVRSortedMutableGroupedArray::setObjectSortComparator(TAVRComparator comparator) {
    if (comparator == objectSortComparator_) return;
    objectSortComparator_ = std::move(comparator);
    _sortObjects();
}

void TAVRSortedMutableGroupedArray::sort() {
    _sortSections();
    _sortObjects();
}

void TAVRSortedMutableGroupedArray::_sortSections() {
    if (!sortsSections()) return;
    const TAVRComparator& order = sectionOrder();
    std::stable_sort(sectionContainers_.begin(), sectionContainers_.end(),
                     [&](const auto& a, const auto& b) { return order(a->section_, b->section_) < 0; });
    sectionsInOrder_ = true;
    ++mutations_;
}

void TAVRSortedMutableGroupedArray::setSectionContainers(std::vector<TAVRSectionContainerRef> containers) {
    TAVRMutableGroupedArray::setSectionContainers(std::move(containers));
    sectionsInOrder_ = false;
}

std::uint64_t TAVRSortedMutableGroupedArray::indexOfSection(const base::Value& section) const {
    if (section.isNull() || !sortsSections()) return TAVRMutableGroupedArray::indexOfSection(section);
    const TAVRComparator& order = sectionOrder();
    const auto sectionLess = [&](const auto& a, const auto& b) { return order(a->section_, b->section_) < 0; };
    if (!sectionsInOrder_) {
        if (!std::is_sorted(sectionContainers_.begin(), sectionContainers_.end(), sectionLess))
            return TAVRMutableGroupedArray::indexOfSection(section);
        sectionsInOrder_ = true;
    }
    // The first equal section lies among those that compare the same (an order that calls unequal
    // sections the same leaves a longer run to look through).
    auto it = std::lower_bound(sectionContainers_.begin(), sectionContainers_.end(), section,
                               [&](const auto& c, const base::Value& s) { return order(c->section_, s) < 0; });
    const std::string* text = section.asString();
    for (; it != sectionContainers_.end() && order(section, (*it)->section_) >= 0; ++it) {
        const std::string* other = (*it)->section_.asString();
        if (text && other ? *text == *other : (*it)->section_ == section)
            return static_cast<std::uint64_t>(it - sectionContainers_.begin());
    }
    return base::kNotFound;
}

void TAVRSortedMutableGroupedArray::_sortObjects() {
    if (!sortsObjects()) return;
    const TAVRComparator& order = objectOrder();
    for (auto& c : sectionContainers_) {
        base::Array& list = c->storage();
        std::stable_sort(list.begin(), list.end(), lessBy(order));
    }
    ++mutations_;
}

// ---- Adding

base::Array& TAVRSortedMutableGroupedArray::_insertSortedSection(const base::Value& section) {
    return placeSortedSection(section).storage();
}

TAVRGroupedArraySectionContainer& TAVRSortedMutableGroupedArray::placeSortedSection(const base::Value& section) {
    if (section.isNull()) fail("Section should not be nil.");
    auto record = makeContainer(section, {});
    auto position = sectionContainers_.end();
    if (!sectionContainers_.empty()) {
        const TAVRComparator& order = sectionOrder();
        // After the last section that compares the same.
        position = std::upper_bound(sectionContainers_.begin(), sectionContainers_.end(), section,
                                    [&](const base::Value& s, const auto& c) { return order(s, c->section_) < 0; });
    }
    TAVRGroupedArraySectionContainer& placed = **sectionContainers_.insert(position, std::move(record));
    // An index in step keeps the earlier record of the same text (it comes first).
    if (sectionIndex_.mutations == mutations_ && sectionIndex_.count + 1 == sectionContainers_.size()) {
        if (const std::string* text = placed.section_.asString()) sectionIndex_.byText.try_emplace(*text, &placed);
        sectionIndex_.count = sectionContainers_.size();
    }
    return placed;
}

TAVRGroupedArraySectionContainer* TAVRSortedMutableGroupedArray::indexedSection(const std::string& text, bool& found) {
    found = false;
    if (containersHandedOut_ || !sortsSections()) return nullptr;
    SectionIndex& index = sectionIndex_;
    if (index.mutations != mutations_ || index.count != sectionContainers_.size()) {
        index.mutations.reset();
        if (++index.staleAdds <= sectionContainers_.size() / 4) return nullptr;
        // The first record of each text is the one a search finds: in order, the first equal one of those
        // that compare the same; out of order, the first equal one.
        index.byText.clear();
        index.byText.reserve(sectionContainers_.size());
        for (const auto& c : sectionContainers_)
            if (const std::string* t = c->section_.asString()) index.byText.try_emplace(*t, c.get());
        index.mutations = mutations_;
        index.count = sectionContainers_.size();
        index.staleAdds = 0;
    }
    const auto entry = index.byText.find(text);
    if (entry == index.byText.end()) {
        found = true;
        return nullptr;
    }
    // A record whose section was changed in place no longer answers for the text.
    const std::string* now = entry->second->section_.asString();
    if (!now || *now != text) {
        index.mutations.reset();
        return nullptr;
    }
    found = true;
    return entry->second;
}

void TAVRSortedMutableGroupedArray::_insertObject(base::Value object, base::Array* list) {
    if (object.isNull()) fail("Object should not be nil.");
    if (!list) fail("Array should not be nil.");
    if (list->empty()) {
        list->push_back(std::move(object));
        return;
    }
    const auto position = std::upper_bound(list->begin(), list->end(), object, lessBy(objectOrder()));
    list->insert(position, std::move(object));
}

void TAVRSortedMutableGroupedArray::addObject(base::Value object, const base::Value& section,
                                              std::uint64_t sectionIndexHint) {
    if (object.isNull()) fail("Object should not be nil.");
    if (section.isNull()) fail("Section should not be nil.");
    TAVRGroupedArraySectionContainer* record = nullptr;
    bool indexed = false;
    if (sectionIndexHint != base::kNotFound && sectionIndexHint < sectionContainers_.size() &&
        sectionContainers_[sectionIndexHint]->section_ == section) {
        record = sectionContainers_[sectionIndexHint].get();
    } else {
        if (const std::string* text = section.asString()) record = indexedSection(*text, indexed);
        if (!indexed) {
            if (const std::uint64_t index = indexOfSection(section); index != base::kNotFound)
                record = sectionContainers_[index].get();
        }
    }
    if (!record) {
        if (sortsSections()) {
            record = &placeSortedSection(section);
        } else {
            sectionContainers_.push_back(makeContainer(section, {}));
            record = sectionContainers_.back().get();
        }
    }
    if (sortsObjects()) record->appendInOrder(std::move(object), objectOrder());
    else record->storage().push_back(std::move(object));
    // The index stays in step with this change of the array's own.
    const bool inStep = sectionIndex_.mutations == mutations_;
    ++mutations_;
    if (inStep) sectionIndex_.mutations = mutations_;
}

void TAVRSortedMutableGroupedArray::addObjectToSectionAtIndex(base::Value object, std::uint64_t sectionIndex) {
    if (sectionIndex >= sectionContainers_.size()) fail("Index out of bounds!");
    if (!sortsObjects()) {
        TAVRMutableGroupedArray::addObjectToSectionAtIndex(std::move(object), sectionIndex);
        return;
    }
    if (object.isNull()) fail("Object should not be nil.");
    sectionContainers_[sectionIndex]->appendInOrder(std::move(object), objectOrder());
    ++mutations_;
}

// ---- Refused

void TAVRSortedMutableGroupedArray::refuse(const char* operation) const {
    const std::string kind = className();
    fail(base::format("%@ does not support %@.", kind, operation));
}

void TAVRSortedMutableGroupedArray::insertObject(base::Value, std::uint64_t, const base::Value&) {
    refuse("insertObject:atIndex:inSection:");
}
void TAVRSortedMutableGroupedArray::insertObject(base::Value, const std::optional<base::IndexPath>&) {
    refuse("insertObject:atIndexPath:");
}
void TAVRSortedMutableGroupedArray::replaceSectionAtIndex(std::uint64_t, base::Value) {
    refuse("replaceSectionAtIndex:withSection:");
}
void TAVRSortedMutableGroupedArray::replaceObjectAtIndexPath(const std::optional<base::IndexPath>&, base::Value) {
    refuse("replaceObjectAtIndexPath:withObject:");
}
void TAVRSortedMutableGroupedArray::moveSectionAtIndex(std::uint64_t, std::uint64_t) {
    refuse("moveSectionAtIndex:toIndex:");
}
void TAVRSortedMutableGroupedArray::moveObjectAtIndexPath(const std::optional<base::IndexPath>&,
                                                          const std::optional<base::IndexPath>&) {
    refuse("moveObjectAtIndexPath:toIndexPath:");
}
void TAVRSortedMutableGroupedArray::exchangeSectionAtIndex(std::uint64_t, std::uint64_t) {
    refuse("exchangeSectionAtIndex:withSectionAtIndex:");
}
void TAVRSortedMutableGroupedArray::exchangeObjectAtIndexPath(const std::optional<base::IndexPath>&,
                                                              const std::optional<base::IndexPath>&) {
    refuse("exchangeObjectAtIndexPath:withObjectAtIndexPath:");
}
void TAVRSortedMutableGroupedArray::sortUsingSectionComparator(const TAVRComparator&, const TAVRComparator&) {
    const std::string kind = className();
    fail(base::format("%@ does not support %@. Use the sort selector & comparator properties instead.", kind,
                      "sortUsingSectionComparator:objectComparator:"));
}

// ---- Copying and archiving

std::shared_ptr<base::Object> TAVRSortedMutableGroupedArray::mutableCopy() const {
    auto array = std::make_shared<TAVRSortedMutableGroupedArray>();
    array->sectionContainers_ = mutableContainerCopies();
    array->setSectionSortSelector(sectionSortSelector_);
    array->setSectionSortComparator(sectionSortComparator_);
    array->setObjectSortSelector(objectSortSelector_);
    array->setObjectSortComparator(objectSortComparator_);
    return array;
}

void TAVRSortedMutableGroupedArray::encodeWithCoder(base::Coder& coder) const {
    TAVRMutableGroupedArray::encodeWithCoder(coder);
    if (sectionSortSelector_) coder.encodeObject(base::Value(*sectionSortSelector_), "sectionSortSelector");
    if (objectSortSelector_) coder.encodeObject(base::Value(*objectSortSelector_), "objectSortSelector");
}

bool TAVRSortedMutableGroupedArray::initWithCoder(base::Coder& coder) {
    if (!TAVRMutableGroupedArray::initWithCoder(coder)) return false;
    sectionsInOrder_ = false;
    // The names come back without a re-sort; comparators are not archived.
    const base::Value section = coder.decodeObjectForKey("sectionSortSelector");
    const base::Value object = coder.decodeObjectForKey("objectSortSelector");
    if (const auto* name = section.asString()) {
        sectionSortSelector_ = *name;
        sectionSelectorOrder_ = TAVRComparator::forSelector(*name);
    }
    if (const auto* name = object.asString()) {
        objectSortSelector_ = *name;
        objectSelectorOrder_ = TAVRComparator::forSelector(*name);
    }
    return true;
}
