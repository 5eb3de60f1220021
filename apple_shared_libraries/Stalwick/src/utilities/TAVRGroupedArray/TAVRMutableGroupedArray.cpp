/*
 * Implements the changes to a grouped array that can be edited in place. Changes by section object
 * first look up the matching record, while changes by index or index path address it directly;
 * both then edit the list obtained from storage(), which is in order by then. Arguments are
 * checked before the edit, and the change counter is moved so that running enumerators notice.
 * Removing the last object of a section also removes its record. One call may move the counter
 * several times, so only a difference in it has meaning, not its amount.
 */
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

#include <algorithm>
#include <stdexcept>

#include "base/ClassBuilder.h"

namespace {

const base::Class& kClass = base::ClassBuilder<TAVRMutableGroupedArray, TAVRGroupedArray>::lazy(
    "TAVRMutableGroupedArray",
    [](base::ClassBuilder<TAVRMutableGroupedArray, TAVRGroupedArray>& c) { c.protocol("Coding"); });

constexpr const char* kIndexOutOfBounds = "Index out of bounds!";
constexpr const char* kSectionNil = "Section should not be nil.";
constexpr const char* kObjectNil = "Object should not be nil.";
constexpr const char* kIndexPathNil = "Index path should not be nil.";
constexpr const char* kSectionIndexOutOfBounds = "Section index out of bounds!";

// Iterator arithmetic takes a signed offset. Callers check the range first, as nothing is checked
// here.
std::ptrdiff_t at(std::uint64_t i) { return static_cast<std::ptrdiff_t>(i); }

}  // namespace

std::shared_ptr<TAVRMutableGroupedArray> TAVRMutableGroupedArray::groupedArray() {
    return std::make_shared<TAVRMutableGroupedArray>();
}

// This and the neighbouring creation functions hide the base class's statics of the same names, so
// the caller gets the changeable type without a cast.
std::shared_ptr<TAVRMutableGroupedArray> TAVRMutableGroupedArray::groupedArrayWithArray(const base::Array& objects) {
    return makeWithArray<TAVRMutableGroupedArray>(objects);
}

std::shared_ptr<TAVRMutableGroupedArray> TAVRMutableGroupedArray::literal(const base::Value& list) {
    return makeWithLiteral<TAVRMutableGroupedArray>(list);
}

std::shared_ptr<TAVRMutableGroupedArray> TAVRMutableGroupedArray::makeWithGroupedArray(const TAVRGroupedArray& other,
                                                                                       bool copyItems) {
    return makeFromGroupedArray<TAVRMutableGroupedArray>(other, copyItems);
}

// New sections added by the methods below get their records here, so they are of the changeable
// kind that setSectionContainers also enforces.
TAVRSectionContainerRef TAVRMutableGroupedArray::makeContainer(base::Value section, base::Array objects) const {
    return std::make_shared<TAVRMutableGroupedArraySectionContainer>(std::move(section), std::move(objects));
}

void TAVRMutableGroupedArray::setSectionContainers(std::vector<TAVRSectionContainerRef> containers) {
    // Records already of the changeable kind are taken over as they are and stay shared with
    // whoever else holds them; others are replaced by a changeable copy. Null entries are skipped
    // here and dropped afterwards, so the other methods can dereference every record.
    for (auto& c : containers)
        if (c && !dynamic_cast<TAVRMutableGroupedArraySectionContainer*>(c.get()))
            c = std::static_pointer_cast<TAVRGroupedArraySectionContainer>(c->mutableCopy());
    std::erase(containers, nullptr);
    sectionContainers_ = std::move(containers);
    ++mutations_;
}

base::Array* TAVRMutableGroupedArray::_objectsArrayForSection(const base::Value& section,
                                                               std::uint64_t sectionIndexHint) {
    // The hint is only a shortcut: it counts when it is in range and the record there has an equal
    // section. A stale hint merely costs the search below. The returned pointer refers to a list
    // inside a separately held record, so growing sectionContainers_ does not move it.
    if (sectionIndexHint != base::kNotFound && sectionIndexHint < sectionContainers_.size() &&
        sectionContainers_[sectionIndexHint]->section_ == section)
        return &sectionContainers_[sectionIndexHint]->storage();
    const std::uint64_t index = indexOfSection(section);
    if (index == base::kNotFound) return nullptr;
    return &sectionContainers_[index]->storage();
}

// ---- Adding and inserting

void TAVRMutableGroupedArray::addObject(base::Value object, const base::Value& section) {
    addObject(std::move(object), section, base::kNotFound);
}

void TAVRMutableGroupedArray::addObject(base::Value object, const base::Value& section, std::uint64_t sectionIndexHint) {
    if (object.isNull()) fail(kObjectNil);
    if (section.isNull()) fail(kSectionNil);
    base::Array* list = _objectsArrayForSection(section, sectionIndexHint);
    if (!list) {
        // The record is empty only until the push below, which follows at once to keep the rule
        // that a section has objects.
        sectionContainers_.push_back(makeContainer(section, {}));
        list = &sectionContainers_.back()->storage();
    }
    list->push_back(std::move(object));
    ++mutations_;
}

void TAVRMutableGroupedArray::addObjectToSectionAtIndex(base::Value object, std::uint64_t sectionIndex) {
    if (sectionIndex >= sectionContainers_.size()) fail(kIndexOutOfBounds);
    if (object.isNull()) throw std::invalid_argument("object cannot be nil");
    sectionContainers_[sectionIndex]->storage().push_back(std::move(object));
    ++mutations_;
}

void TAVRMutableGroupedArray::addObjectsFromArray(const base::Array& objects, const base::Value& section) {
    // Looking the section up once lets each add compare just the hinted record. If the section is
    // absent, the hint is kNotFound: the first add creates it and the later ones search for it. An
    // empty list creates no section.
    const std::uint64_t hint = indexOfSection(section);
    // By position up to the size at the start: the list may be one of this array's own.
    const std::size_t count = objects.size();
    // The temporary is built before the add can grow and reallocate the very list being read.
    for (std::size_t i = 0; i < count; ++i) addObject(base::Value(objects[i]), section, hint);
}

// Takes the objects out of the caller's list. Unlike the overload above it walks with iterators,
// so the list must not be one of this array's own: appending to it would invalidate them.
void TAVRMutableGroupedArray::addObjectsFromArray(base::Array&& objects, const base::Value& section) {
    const std::uint64_t hint = indexOfSection(section);
    for (auto& object : objects) addObject(std::move(object), section, hint);
}

void TAVRMutableGroupedArray::insertObject(base::Value object, std::uint64_t row, const base::Value& section) {
    if (object.isNull()) fail(kObjectNil);
    if (section.isNull()) fail(kSectionNil);
    const std::uint64_t index = indexOfSection(section);
    if (index == base::kNotFound) {
        // A section that does not exist yet has no rows, so 0 is the only position its first
        // object can take.
        if (row != 0) fail(kIndexOutOfBounds);
        sectionContainers_.push_back(makeContainer(section, base::Array{std::move(object)}));
    } else {
        base::Array& list = sectionContainers_[index]->storage();
        // A row equal to the size is allowed and appends: a list of 3 accepts rows 0 to 3.
        if (row > list.size()) fail(kIndexOutOfBounds);
        list.insert(list.begin() + at(row), std::move(object));
    }
    ++mutations_;
}

void TAVRMutableGroupedArray::insertObject(base::Value object, const std::optional<base::IndexPath>& indexPath) {
    if (object.isNull()) fail(kObjectNil);
    // fail() does not return, which makes the dereference on the next line valid.
    if (!indexPath) fail(kIndexPathNil);
    const std::uint64_t s = indexPath->indexAtPosition(0), r = indexPath->indexAtPosition(1);
    // An index path can only name an existing section; unlike the overload taking a section
    // object, this one never creates one.
    if (s >= sectionContainers_.size()) fail(kSectionIndexOutOfBounds);
    base::Array& list = sectionContainers_[s]->storage();
    if (r > list.size()) fail("Object index out of bounds!");
    list.insert(list.begin() + at(r), std::move(object));
    ++mutations_;
}

// ---- Replacing, moving, exchanging

void TAVRMutableGroupedArray::replaceSectionAtIndex(std::uint64_t index, base::Value section) {
    if (section.isNull()) fail(kSectionNil);
    if (index >= sectionContainers_.size()) fail(kIndexOutOfBounds);
    sectionContainers_[index]->section_ = std::move(section);
    ++mutations_;
}

void TAVRMutableGroupedArray::replaceObjectAtIndexPath(const std::optional<base::IndexPath>& indexPath,
                                                       base::Value object) {
    if (object.isNull()) fail(kObjectNil);
    if (!indexPath) fail(kIndexPathNil);
    const std::uint64_t s = indexPath->indexAtPosition(0), r = indexPath->indexAtPosition(1);
    if (s >= sectionContainers_.size()) fail(kSectionIndexOutOfBounds);
    base::Array& list = sectionContainers_[s]->storage();
    // The row must already exist, so the size itself is refused here, unlike when inserting.
    if (r >= list.size()) fail("Object index out of bounds!");
    list[r] = std::move(object);
    ++mutations_;
}

void TAVRMutableGroupedArray::moveSectionAtIndex(std::uint64_t from, std::uint64_t to) {
    if (from >= sectionContainers_.size()) fail("From index out of bounds!");
    if (to >= sectionContainers_.size()) fail("To index out of bounds!");
    TAVRSectionContainerRef record = std::move(sectionContainers_[from]);
    sectionContainers_.erase(sectionContainers_.begin() + at(from));
    // The target index is the record's place in the finished order. Moving 0 to 2 in A, B, C, D
    // first leaves B, C, D and then gives B, C, A, D. The last index is valid too, being the end
    // of the shortened list.
    sectionContainers_.insert(sectionContainers_.begin() + at(to), std::move(record));
    ++mutations_;
}

void TAVRMutableGroupedArray::moveObjectAtIndexPath(const std::optional<base::IndexPath>& from,
                                                    const std::optional<base::IndexPath>& to) {
    if (!from) fail("From index path should not be nil!");
    if (!to) fail("To index path should not be nil!");
    const std::uint64_t fs = from->indexAtPosition(0), fr = from->indexAtPosition(1);
    const std::uint64_t ts = to->indexAtPosition(0), tr = to->indexAtPosition(1);
    if (fs >= sectionContainers_.size()) fail("From index path section out of bounds!");
    if (ts >= sectionContainers_.size()) fail("To index path section out of bounds!");
    base::Array& source = sectionContainers_[fs]->storage();
    if (fr >= source.size()) fail("From index path row out of bounds!");
    const std::uint64_t destinationCount = sectionContainers_[ts]->count();
    // Within one section the object is taken out first, so the last row of the shortened list is the end.
    if (fs == ts ? tr >= destinationCount : tr > destinationCount) fail("To index path row out of bounds!");
    // All checks are done by now, so a refused move has not yet taken the object out. Within one
    // section, moving row 0 to row 2 of a, b, c leaves b, c and then gives b, c, a.
    base::Value object = std::move(source[fr]);
    source.erase(source.begin() + at(fr));
    insertObject(std::move(object), to);
    // Removal must wait until after the insertion, because the target path counts sections as they
    // were before the move. With X holding a and Y holding b, moving (0,0) to (1,1) makes Y hold
    // b, a; dropping X first would put section 1 out of range. The object ends up at (0,1). A lone
    // object moved within its own section has been put back, so that section stays.
    if (sectionContainers_[fs]->count() == 0) removeSectionAtIndex(fs);
    ++mutations_;
}

void TAVRMutableGroupedArray::exchangeSectionAtIndex(std::uint64_t first, std::uint64_t second) {
    if (first >= sectionContainers_.size()) fail("Index 1 out of bounds!");
    if (second >= sectionContainers_.size()) fail("Index 2 out of bounds!");
    // Only the record pointers trade places, so each section keeps its objects.
    std::swap(sectionContainers_[first], sectionContainers_[second]);
    ++mutations_;
}

void TAVRMutableGroupedArray::exchangeObjectAtIndexPath(const std::optional<base::IndexPath>& first,
                                                        const std::optional<base::IndexPath>& second) {
    if (!first) fail("Index path 1 should not be nil!");
    if (!second) fail("Index path 2 should not be nil!");
    const std::uint64_t s1 = first->indexAtPosition(0), r1 = first->indexAtPosition(1);
    const std::uint64_t s2 = second->indexAtPosition(0), r2 = second->indexAtPosition(1);
    if (s1 >= sectionContainers_.size()) fail("Index path 1 section out of bounds!");
    if (s2 >= sectionContainers_.size()) fail("Index path 2 section out of bounds!");
    // Both paths may name the same section; a and b are then the same list and the swap works
    // within it.
    base::Array& a = sectionContainers_[s1]->storage();
    base::Array& b = sectionContainers_[s2]->storage();
    if (r1 >= a.size()) fail("Index path 1 row out of bounds!");
    if (r2 >= b.size()) fail("Index path 2 row out of bounds!");
    std::swap(a[r1], b[r2]);
    ++mutations_;
}

// ---- Removing

void TAVRMutableGroupedArray::removeAllObjects() {
    sectionContainers_.clear();
    ++mutations_;
}

void TAVRMutableGroupedArray::removeSection(const base::Value& section) {
    const std::uint64_t index = indexOfSection(section);
    // An absent section is no error and leaves the counter alone, so running enumerators go on.
    if (index != base::kNotFound) removeSectionAtIndex(index);
}

void TAVRMutableGroupedArray::removeSectionAtIndex(std::uint64_t index) {
    if (index >= sectionContainers_.size()) fail(kIndexOutOfBounds);
    // This may free the record along with its list, so callers holding a reference to that list
    // must not use it afterwards.
    sectionContainers_.erase(sectionContainers_.begin() + at(index));
    ++mutations_;
}

void TAVRMutableGroupedArray::removeEmptySections() {
    // Going from the back keeps the indexes still to be visited valid, since an erase shifts only
    // the records after it.
    for (std::size_t i = sectionContainers_.size(); i-- > 0;)
        if (sectionContainers_[i]->count() == 0) removeSectionAtIndex(i);
}

void TAVRMutableGroupedArray::removeObject(const base::Value& object) {
    if (object.isNull()) fail(kObjectNil);
    const base::Value target = object;  // the argument may be one of the objects removed
    // Every equal object goes, in all sections. Emptied records are left in place during this loop
    // and swept up after it, because erasing them here would disturb the iteration.
    for (auto& c : sectionContainers_) std::erase(c->storage(), target);
    ++mutations_;
    removeEmptySections();
}

void TAVRMutableGroupedArray::removeObject(const base::Value& object, const base::Value& section) {
    if (object.isNull()) fail(kObjectNil);
    if (section.isNull()) fail(kSectionNil);
    const std::uint64_t index = indexOfSection(section);
    // With no equal section nothing changes and the counter stays. Once the section is found the
    // counter moves, even if no object in it matches.
    if (index == base::kNotFound) return;
    const base::Value target = object;
    std::erase(sectionContainers_[index]->storage(), target);
    ++mutations_;
    if (sectionContainers_[index]->count() == 0) removeSectionAtIndex(index);
}

void TAVRMutableGroupedArray::removeObjectAtIndex(std::uint64_t row, const base::Value& section) {
    if (section.isNull()) fail(kSectionNil);
    const std::uint64_t index = indexOfSection(section);
    // An absent section returns before the row is looked at, so a row is only refused as out of
    // bounds when its section exists.
    if (index == base::kNotFound) return;
    base::Array& list = sectionContainers_[index]->storage();
    if (row >= list.size()) fail(kIndexOutOfBounds);
    list.erase(list.begin() + at(row));
    ++mutations_;
    // The test reads the list while its record still exists; nothing touches the list after the
    // removal.
    if (list.empty()) removeSectionAtIndex(index);
}

void TAVRMutableGroupedArray::removeObjectAtIndexPath(const std::optional<base::IndexPath>& indexPath) {
    if (!indexPath) fail(kIndexPathNil);
    const std::uint64_t s = indexPath->indexAtPosition(0), r = indexPath->indexAtPosition(1);
    if (s >= sectionContainers_.size()) fail(kSectionIndexOutOfBounds);
    base::Array& list = sectionContainers_[s]->storage();
    if (r >= list.size()) fail("Row index out of bounds!");
    list.erase(list.begin() + at(r));
    ++mutations_;
    if (list.empty()) removeSectionAtIndex(s);
}

// ---- Filtering and sorting

void TAVRMutableGroupedArray::filterUsingSectionPredicate(const TAVRPredicate& sectionPredicate,
                                                          const TAVRPredicate& objectPredicate) {
    // Moved before any predicate runs, so enumerators notice the call even if a predicate throws
    // partway or neither predicate is given.
    ++mutations_;
    if (!sectionPredicate && !objectPredicate) return;
    // Records are only marked in this pass and dropped in the next, so indexes stay steady while
    // the predicates run. A missing predicate accepts everything.
    std::vector<bool> marked(sectionContainers_.size(), false);
    for (std::size_t i = 0; i < sectionContainers_.size(); ++i) {
        auto& c = *sectionContainers_[i];
        if (sectionPredicate && !sectionPredicate(c.section_)) {
            marked[i] = true;
            // The objects of a rejected section are not offered to the object predicate.
            continue;
        }
        if (objectPredicate) {
            base::Array& list = c.storage();
            std::erase_if(list, [&](const base::Value& o) { return !objectPredicate(o); });
            // A section whose objects were all rejected goes too. Keeping even numbers in A with
            // 1, 2 and B with 3 leaves A with 2 and drops B.
            marked[i] = list.empty();
        }
    }
    std::vector<TAVRSectionContainerRef> kept;
    kept.reserve(sectionContainers_.size());
    // Moving the kept pointers leaves nulls behind in the old vector, which is replaced as a whole
    // right after.
    for (std::size_t i = 0; i < sectionContainers_.size(); ++i)
        if (!marked[i]) kept.push_back(std::move(sectionContainers_[i]));
    sectionContainers_ = std::move(kept);
}

void TAVRMutableGroupedArray::sortUsingSectionComparator(const TAVRComparator& sectionComparator,
                                                         const TAVRComparator& objectComparator) {
    // Sorting moves whole records, so objects follow their section, and sections that compare the
    // same keep their relative order. Without a comparator that level is left as it is.
    if (sectionComparator)
        std::stable_sort(sectionContainers_.begin(), sectionContainers_.end(), [&](const auto& a, const auto& b) {
            return sectionComparator(a->section_, b->section_) < 0;
        });
    if (objectComparator)
        for (auto& c : sectionContainers_) {
            // storage() first places objects still waiting from ordered appends, so ties are
            // resolved from the order a reader would have seen.
            base::Array& list = c->storage();
            std::stable_sort(list.begin(), list.end(),
                             [&](const base::Value& a, const base::Value& b) { return objectComparator(a, b) < 0; });
        }
    ++mutations_;
}

// ---- Copying

std::shared_ptr<base::Object> TAVRMutableGroupedArray::copy() const {
    std::vector<TAVRSectionContainerRef> records;
    records.reserve(sectionContainers_.size());
    for (const auto& c : sectionContainers_)
        records.push_back(std::make_shared<TAVRGroupedArraySectionContainer>(c->section_, c->objects()));
    return makeBaseKind(std::move(records));
}

std::shared_ptr<base::Object> TAVRMutableGroupedArray::mutableCopy() const {
    auto array = std::make_shared<TAVRMutableGroupedArray>();
    // Assigned directly rather than through the setter: the copies are already changeable, and the
    // new array's counter starts at 0.
    array->sectionContainers_ = mutableContainerCopies();
    return array;
}
