#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/OperationQueue.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayObjectEnumerator.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArraySectionEnumerator.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

namespace {

const base::Class& kClass = base::ClassBuilder<TAVRGroupedArray>::lazy(
    "TAVRGroupedArray", [](base::ClassBuilder<TAVRGroupedArray>& c) { c.protocol("Coding"); });

constexpr const char* kIndexOutOfBounds = "Index out of bounds!";
constexpr const char* kSectionNil = "Section should not be nil.";
constexpr const char* kObjectNil = "Object should not be nil.";
constexpr const char* kBlockNil = "Block cannot be nil.";

// Value equality, with the common case of text section objects taken first.
bool equalSections(const base::Value& a, const base::Value& b) {
    const std::string* x = a.asString();
    const std::string* y = b.asString();
    if (x && y) return *x == *y;
    return a == b;
}

// Runs block calls on a worker queue of their own; waits for all of them when it goes, also when the
// enumeration ends by a failure.
class ConcurrentCalls {
public:
    // Objects a sorted array has not merged into order yet are merged now, before any block runs, so that
    // reads made from the blocks change nothing.
    explicit ConcurrentCalls(const std::vector<TAVRSectionContainerRef>& records)
        : queue_(base::OperationQueue::make("TAVRGroupedArray enumeration")) {
        for (const auto& r : records) (void)r->objects();  // (read for the merge)
    }
    ~ConcurrentCalls() { queue_->waitUntilAllOperationsAreFinished(); }
    ConcurrentCalls(const ConcurrentCalls&) = delete;
    ConcurrentCalls& operator=(const ConcurrentCalls&) = delete;
    void add(std::function<void()> call) { (void)queue_->addOperationWithBlock(std::move(call)); }  // (the operation is not needed)

private:
    std::shared_ptr<base::OperationQueue> queue_;
};

}  // namespace

// ---- Creation

std::shared_ptr<TAVRGroupedArray> TAVRGroupedArray::groupedArray() { return std::make_shared<TAVRGroupedArray>(); }

std::shared_ptr<TAVRGroupedArray> TAVRGroupedArray::groupedArrayWithArray(const base::Array& objects) {
    return makeWithArray<TAVRGroupedArray>(objects);
}

std::shared_ptr<TAVRGroupedArray> TAVRGroupedArray::literal(const base::Value& list) {
    return makeWithLiteral<TAVRGroupedArray>(list);
}

std::shared_ptr<TAVRGroupedArray> TAVRGroupedArray::makeWithGroupedArray(const TAVRGroupedArray& other, bool copyItems) {
    return makeFromGroupedArray<TAVRGroupedArray>(other, copyItems);
}

std::shared_ptr<TAVRGroupedArray> TAVRGroupedArray::makeBaseKind(std::vector<TAVRSectionContainerRef> containers) {
    auto array = std::make_shared<TAVRGroupedArray>();
    array->sectionContainers_ = std::move(containers);
    return array;
}

TAVRSectionContainerRef TAVRGroupedArray::makeContainer(base::Value section, base::Array objects) const {
    return std::make_shared<TAVRGroupedArraySectionContainer>(std::move(section), std::move(objects));
}

void TAVRGroupedArray::fillFromArray(const base::Array& objects) {
    if (objects.empty()) return;
    sectionContainers_.push_back(makeContainer(base::Value(std::make_shared<base::Object>()), objects));
}

void TAVRGroupedArray::fillFromLiteral(const base::Value& list) {
    const base::Array* items = list.asArray();
    if (!items) fail("Grouped array literal cannot be nil.");
    if (items->size() % 2 != 0)
        fail("Grouped array literal is invalid. There must be an array of objects for every section.");
    std::vector<TAVRSectionContainerRef> containers;
    containers.reserve(items->size() / 2);
    for (std::size_t i = 0; i < items->size(); i += 2) {
        const base::Value& section = (*items)[i];
        const base::Value& objects = (*items)[i + 1];
        const base::Array* list = objects.asArray();
        if (!list)
            fail(base::format("Grouped array literal is invalid. Expected an array of objects, but encountered the "
                              "following object instead: %@",
                              objects));
        if (list->empty())
            fail(base::format(
                "Grouped array literal is invalid. The array of objects in a section must not be empty. Section: %@",
                section));
        containers.push_back(makeContainer(section, *list));
    }
    sectionContainers_ = std::move(containers);
}

void TAVRGroupedArray::fillFromGroupedArray(const TAVRGroupedArray& other, bool copyItems) {
    std::vector<TAVRSectionContainerRef> containers;
    const std::uint64_t sections = other.countAllSections();
    containers.reserve(sections);
    for (std::uint64_t s = 0; s < sections; ++s) {
        const std::uint64_t count = other.countObjectsInSectionAtIndex(s);
        base::Array objects;
        objects.reserve(count);
        for (std::uint64_t r = 0; r < count; ++r) {
            const base::Value& o = other._objectAtIndexPair({s, r});
            objects.push_back(copyItems ? TAVRGroupedArraySectionContainer::copyItem(o) : o);
        }
        base::Value section = other.sectionAtIndex(s);
        containers.push_back(
            makeContainer(copyItems ? TAVRGroupedArraySectionContainer::copyItem(section) : std::move(section),
                          std::move(objects)));
    }
    sectionContainers_ = std::move(containers);
}

void TAVRGroupedArray::setSectionContainers(std::vector<TAVRSectionContainerRef> containers) {
    sectionContainers_ = std::move(containers);
}

void TAVRGroupedArray::fail(const std::string& message) { throw base::InternalInconsistency(message); }

void TAVRGroupedArray::checkMutations(std::uint64_t start) const {
    if (mutations_ != start) fail(base::mutatedWhileEnumeratingMessage(*this));
}

// ---- Primitives

std::uint64_t TAVRGroupedArray::countAllSections() const { return sectionContainers_.size(); }

base::Value TAVRGroupedArray::sectionAtIndex(std::uint64_t index) const {
    if (index >= sectionContainers_.size()) fail(kIndexOutOfBounds);
    return sectionContainers_[index]->section_;
}

std::uint64_t TAVRGroupedArray::countObjectsInSectionAtIndex(std::uint64_t index) const {
    if (index >= sectionContainers_.size()) fail(kIndexOutOfBounds);
    return sectionContainers_[index]->count();
}

const base::Value& TAVRGroupedArray::_objectAtIndexPair(TAVRIndexPair pair) const {
    if (pair.section >= sectionContainers_.size()) fail(kIndexOutOfBounds);
    const base::Array& objects = sectionContainers_[pair.section]->objects();
    if (pair.row >= objects.size()) fail(kIndexOutOfBounds);
    return objects[pair.row];
}

// ---- Sections

base::Array TAVRGroupedArray::allSections() const {
    const std::uint64_t n = countAllSections();
    base::Array out;
    out.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) out.push_back(sectionAtIndex(i));
    return out;
}

std::uint64_t TAVRGroupedArray::indexOfSection(const base::Value& section) const {
    if (section.isNull()) fail(kSectionNil);
    if (!fetchesOnRead()) {
        for (std::size_t i = 0; i < sectionContainers_.size(); ++i)
            if (equalSections(sectionContainers_[i]->section_, section)) return i;
        return base::kNotFound;
    }
    const std::uint64_t n = countAllSections();
    for (std::uint64_t i = 0; i < n; ++i)
        if (sectionAtIndex(i) == section) return i;
    return base::kNotFound;
}

bool TAVRGroupedArray::containsSection(const base::Value& section) const {
    return indexOfSection(section) != base::kNotFound;
}

std::uint64_t TAVRGroupedArray::countObjectsInSection(const base::Value& section) const {
    const std::uint64_t index = indexOfSection(section);
    return index == base::kNotFound ? 0 : countObjectsInSectionAtIndex(index);
}

std::optional<base::Array> TAVRGroupedArray::objectsInSection(const base::Value& section) const {
    const std::uint64_t index = indexOfSection(section);
    if (index == base::kNotFound) return std::nullopt;
    return objectsInSectionAtIndex(index);
}

base::Array TAVRGroupedArray::objectsInSectionAtIndex(std::uint64_t index) const {
    if (index >= countAllSections()) fail(kIndexOutOfBounds);
    const std::uint64_t n = countObjectsInSectionAtIndex(index);
    base::Array out;
    out.reserve(n);
    for (std::uint64_t r = 0; r < n; ++r) out.push_back(_objectAtIndexPair({index, r}));
    return out;
}

// ---- Objects

std::uint64_t TAVRGroupedArray::countAllObjects() const {
    const std::uint64_t n = countAllSections();
    std::uint64_t total = 0;
    for (std::uint64_t s = 0; s < n; ++s) total += countObjectsInSectionAtIndex(s);
    return total;
}

base::Array TAVRGroupedArray::allObjects() const {
    base::Array out;
    out.reserve(countAllObjects());
    const std::uint64_t n = countAllSections();
    for (std::uint64_t s = 0; s < n; ++s) {
        const std::uint64_t count = countObjectsInSectionAtIndex(s);
        for (std::uint64_t r = 0; r < count; ++r) out.push_back(_objectAtIndexPair({s, r}));
    }
    return out;
}

base::Value TAVRGroupedArray::objectAtIndexPath(const std::optional<base::IndexPath>& indexPath) const {
    if (!indexPath) fail("Index path should not be nil.");
    return _objectAtIndexPair({indexPath->indexAtPosition(0), indexPath->indexAtPosition(1)});
}

base::Value TAVRGroupedArray::objectAtIndex(std::uint64_t row, const base::Value& section) const {
    if (section.isNull()) fail(kSectionNil);
    return _objectAtIndexPair({indexOfSection(section), row});
}

base::Value TAVRGroupedArray::firstObject() const {
    if (countAllSections() == 0 || countObjectsInSectionAtIndex(0) == 0) return {};
    return _objectAtIndexPair({0, 0});
}

base::Value TAVRGroupedArray::lastObject() const {
    const std::uint64_t n = countAllSections();
    if (n == 0) return {};
    const std::uint64_t count = countObjectsInSectionAtIndex(n - 1);
    if (count == 0) return {};
    return _objectAtIndexPair({n - 1, count - 1});
}

std::optional<base::IndexPath> TAVRGroupedArray::indexPathOfObject(const base::Value& object) const {
    if (object.isNull()) fail(kObjectNil);
    const std::uint64_t n = countAllSections();
    for (std::uint64_t s = 0; s < n; ++s) {
        const std::uint64_t count = countObjectsInSectionAtIndex(s);
        for (std::uint64_t r = 0; r < count; ++r)
            if (_objectAtIndexPair({s, r}) == object) return indexPathForRow(r, s);
    }
    return std::nullopt;
}

bool TAVRGroupedArray::containsObject(const base::Value& object) const { return indexPathOfObject(object).has_value(); }

std::uint64_t TAVRGroupedArray::indexOfObject(const base::Value& object, const base::Value& section) const {
    if (object.isNull()) fail(kObjectNil);
    if (section.isNull()) fail(kSectionNil);
    const std::uint64_t s = indexOfSection(section);
    if (s == base::kNotFound) return base::kNotFound;
    const std::uint64_t count = countObjectsInSectionAtIndex(s);
    for (std::uint64_t r = 0; r < count; ++r)
        if (_objectAtIndexPair({s, r}) == object) return r;
    return base::kNotFound;
}

bool TAVRGroupedArray::containsObject(const base::Value& object, const base::Value& section) const {
    return indexOfObject(object, section) != base::kNotFound;
}

// ---- Enumeration

// state.extra: [0] objects handed out, [1] current section, [2] next row, [3] the section's object count,
// [4] the total read at the start.
std::size_t TAVRGroupedArray::countByEnumerating(base::FastEnumerationState& state, base::Value* buffer,
                                                 std::size_t capacity) {
    auto& handed = state.extra[0];
    auto& section = state.extra[1];
    auto& nextRow = state.extra[2];
    auto& sectionCount = state.extra[3];
    auto& total = state.extra[4];
    if (state.state == 0) {
        state.state = 1;
        state.mutationsPtr = &mutations_;
        total = countAllObjects();
        handed = 0;
        if (total == 0) return 0;
        section = 0;
        sectionCount = countObjectsInSectionAtIndex(0);
        nextRow = 0;
    }
    if (handed >= total || capacity == 0) return 0;
    while (nextRow >= sectionCount) {
        ++section;
        sectionCount = countObjectsInSectionAtIndex(section);
        nextRow = 0;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, sectionCount - nextRow));
    state.itemsPtr = batchItems(section, nextRow, n, buffer);
    nextRow += n;
    handed += n;
    return n;
}

const base::Value* TAVRGroupedArray::batchItems(std::uint64_t section, std::uint64_t row, std::size_t count,
                                                base::Value* buffer) const {
    if (fetchesOnRead()) {
        for (std::size_t i = 0; i < count; ++i) buffer[i] = _objectAtIndexPair({section, row + i});
        return buffer;
    }
    // A batch stays within one section: its rows lie side by side in the record's list.
    if (section >= sectionContainers_.size()) fail(kIndexOutOfBounds);
    const base::Array& objects = sectionContainers_[section]->objects();
    if (row + count > objects.size()) fail(kIndexOutOfBounds);
    return objects.data() + row;
}

std::shared_ptr<TAVRGroupedArraySectionEnumerator> TAVRGroupedArray::sectionEnumerator() const {
    return TAVRGroupedArraySectionEnumerator::sectionEnumeratorForGroupedArray(self(), false);
}

std::shared_ptr<TAVRGroupedArraySectionEnumerator> TAVRGroupedArray::reverseSectionEnumerator() const {
    return TAVRGroupedArraySectionEnumerator::sectionEnumeratorForGroupedArray(self(), true);
}

std::shared_ptr<TAVRGroupedArrayObjectEnumerator> TAVRGroupedArray::objectEnumerator() const {
    return TAVRGroupedArrayObjectEnumerator::objectEnumeratorForGroupedArray(self(), false);
}

std::shared_ptr<TAVRGroupedArrayObjectEnumerator> TAVRGroupedArray::reverseObjectEnumerator() const {
    return TAVRGroupedArrayObjectEnumerator::objectEnumeratorForGroupedArray(self(), true);
}

void TAVRGroupedArray::enumerateSectionsUsingBlock(const TAVRSectionBlock& block) const {
    enumerateSectionsWithOptions(0, block);
}

void TAVRGroupedArray::enumerateSectionsWithOptions(std::uint64_t options, const TAVRSectionBlock& block) const {
    if (!block) fail(kBlockNil);
    const std::uint64_t start = mutations_;
    const std::uint64_t n = countAllSections();
    const bool reverse = options & base::EnumerationReverse;
    std::optional<ConcurrentCalls> concurrent;
    if (options & base::EnumerationConcurrent) concurrent.emplace(sectionContainers_);
    for (std::uint64_t k = 0; k < n; ++k) {
        checkMutations(start);
        const std::uint64_t i = reverse ? n - 1 - k : k;
        base::Value section = sectionAtIndex(i);
        if (concurrent) {
            concurrent->add([block, section = std::move(section), i] {
                bool stop = false;
                block(section, i, stop);
            });
            continue;
        }
        bool stop = false;
        block(section, i, stop);
        if (stop) return;
    }
}

void TAVRGroupedArray::enumerateObjectsUsingBlock(const TAVRObjectBlock& block) const {
    enumerateObjectsWithOptions(0, block);
}

void TAVRGroupedArray::enumerateObjectsWithOptions(std::uint64_t options, const TAVRObjectBlock& block) const {
    if (!block) fail(kBlockNil);
    const std::uint64_t start = mutations_;
    const std::uint64_t n = countAllSections();
    const bool reverse = options & base::EnumerationReverse;
    const bool copies = fetchesOnRead();
    std::optional<ConcurrentCalls> concurrent;
    if (options & base::EnumerationConcurrent) concurrent.emplace(sectionContainers_);
    for (std::uint64_t k = 0; k < n; ++k) {
        checkMutations(start);
        const std::uint64_t s = reverse ? n - 1 - k : k;
        const std::uint64_t count = countObjectsInSectionAtIndex(s);
        for (std::uint64_t j = 0; j < count; ++j) {
            checkMutations(start);
            const std::uint64_t r = reverse ? count - 1 - j : j;
            const base::IndexPath path{s, r};
            if (concurrent) {
                concurrent->add([block, object = _objectAtIndexPair({s, r}), path] {
                    bool stop = false;
                    block(object, path, stop);
                });
                continue;
            }
            bool stop = false;
            if (copies) {
                const base::Value object = _objectAtIndexPair({s, r});
                block(object, path, stop);
            } else {
                block(_objectAtIndexPair({s, r}), path, stop);
            }
            if (stop) return;
        }
    }
}

void TAVRGroupedArray::enumerateObjectsInSectionAtIndex(std::uint64_t sectionIndex, const TAVRObjectBlock& block) const {
    enumerateObjectsInSectionAtIndex(sectionIndex, 0, block);
}

void TAVRGroupedArray::enumerateObjectsInSectionAtIndex(std::uint64_t sectionIndex, std::uint64_t options,
                                                        const TAVRObjectBlock& block) const {
    if (!block) fail(kBlockNil);
    if (sectionIndex >= countAllSections()) fail("Section index out of bounds!");
    const std::uint64_t start = mutations_;
    const std::uint64_t count = countObjectsInSectionAtIndex(sectionIndex);
    const bool reverse = options & base::EnumerationReverse;
    std::optional<ConcurrentCalls> concurrent;
    if (options & base::EnumerationConcurrent) concurrent.emplace(sectionContainers_);
    for (std::uint64_t j = 0; j < count; ++j) {
        checkMutations(start);
        const std::uint64_t r = reverse ? count - 1 - j : j;
        const base::IndexPath path{sectionIndex, r};
        base::Value object = _objectAtIndexPair({sectionIndex, r});
        if (concurrent) {
            concurrent->add([block, object = std::move(object), path] {
                bool stop = false;
                block(object, path, stop);
            });
            continue;
        }
        bool stop = false;
        block(object, path, stop);
        if (stop) return;
    }
}

std::uint64_t TAVRGroupedArray::indexOfSectionPassingTest(const TAVRSectionTest& test) const {
    if (!test) fail(kBlockNil);
    const std::uint64_t start = mutations_;
    const std::uint64_t n = countAllSections();
    for (std::uint64_t i = 0; i < n; ++i) {
        checkMutations(start);
        bool stop = false;
        if (test(sectionAtIndex(i), i, stop)) return i;
        if (stop) break;
    }
    return base::kNotFound;
}

std::optional<base::IndexPath> TAVRGroupedArray::indexPathOfObjectPassingTest(const TAVRObjectTest& test) const {
    if (!test) fail(kBlockNil);
    const std::uint64_t start = mutations_;
    const std::uint64_t n = countAllSections();
    for (std::uint64_t s = 0; s < n; ++s) {
        checkMutations(start);
        const std::uint64_t count = countObjectsInSectionAtIndex(s);
        for (std::uint64_t r = 0; r < count; ++r) {
            checkMutations(start);
            bool stop = false;
            const base::IndexPath path{s, r};
            const base::Value object = _objectAtIndexPair({s, r});
            if (test(object, path, stop)) return path;
            if (stop) return std::nullopt;
        }
    }
    return std::nullopt;
}

// ---- Derived arrays

std::vector<TAVRSectionContainerRef> TAVRGroupedArray::mutableContainerCopies() const {
    std::vector<TAVRSectionContainerRef> out;
    out.reserve(sectionContainers_.size());
    for (const auto& c : sectionContainers_)
        out.push_back(std::make_shared<TAVRMutableGroupedArraySectionContainer>(c->section_, c->objects()));
    return out;
}

std::shared_ptr<TAVRGroupedArray> TAVRGroupedArray::filteredGroupedArrayUsingSectionPredicate(
    const TAVRPredicate& sectionPredicate, const TAVRPredicate& objectPredicate) const {
    if (!sectionPredicate && !objectPredicate) return groupedArray();
    std::vector<TAVRSectionContainerRef> kept;
    for (const auto& c : sectionContainers_) {
        if (sectionPredicate && !sectionPredicate(c->section_)) continue;
        base::Array objects;
        if (objectPredicate) {
            for (const auto& o : c->objects())
                if (objectPredicate(o)) objects.push_back(o);
        } else {
            objects = c->objects();
        }
        if (objects.empty()) continue;
        kept.push_back(std::make_shared<TAVRGroupedArraySectionContainer>(c->section_, std::move(objects)));
    }
    return makeBaseKind(std::move(kept));
}

std::shared_ptr<TAVRGroupedArray> TAVRGroupedArray::sortedGroupedArrayUsingSectionComparator(
    const TAVRComparator& sectionComparator, const TAVRComparator& objectComparator) const {
    std::vector<TAVRSectionContainerRef> records;
    records.reserve(sectionContainers_.size());
    for (const auto& c : sectionContainers_)
        records.push_back(std::make_shared<TAVRGroupedArraySectionContainer>(c->section_, c->objects()));
    if (sectionComparator)
        std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
            return sectionComparator(a->section_, b->section_) < 0;
        });
    if (objectComparator)
        for (auto& r : records)
            std::stable_sort(r->objects_.begin(), r->objects_.end(),
                             [&](const base::Value& a, const base::Value& b) { return objectComparator(a, b) < 0; });
    return makeBaseKind(std::move(records));
}

// ---- Equality and text

bool TAVRGroupedArray::isEqual(const base::Object& other) const {
    if (const auto* array = dynamic_cast<const TAVRGroupedArray*>(&other)) return isEqualToGroupedArray(array);
    return this == &other;
}

bool TAVRGroupedArray::isEqualToGroupedArray(const TAVRGroupedArray* other) const {
    if (!other) return false;
    if (other == this) return true;
    const std::uint64_t n = countAllSections();
    if (n != other->countAllSections()) return false;
    for (std::uint64_t s = 0; s < n; ++s) {
        const base::Value a = sectionAtIndex(s);
        const base::Value b = other->sectionAtIndex(s);
        if (a.isNull() || b.isNull() || !(a == b)) return false;
        const std::uint64_t count = countObjectsInSectionAtIndex(s);
        if (count != other->countObjectsInSectionAtIndex(s)) return false;
        for (std::uint64_t r = 0; r < count; ++r) {
            const base::Value x = _objectAtIndexPair({s, r});
            const base::Value& y = other->_objectAtIndexPair({s, r});
            if (x.isNull() || y.isNull() || !(x == y)) return false;
        }
    }
    return true;
}

std::string TAVRGroupedArray::description() const {
    const std::string root = rootDescription();
    const std::string sections = descriptionForSections();
    return base::format("%@ {\n\t%@\n}", root, sections);
}

std::string TAVRGroupedArray::descriptionForSections() const {
    std::string out;
    const std::uint64_t n = countAllSections();
    for (std::uint64_t s = 0; s < n; ++s) {
        if (s) out += ",\n\t";
        const base::Value section = sectionAtIndex(s);
        const std::string objects = descriptionForObjectsInSectionAtIndex(s);
        out += base::format("%@ : [%@]", section, objects);
    }
    return out;
}

std::string TAVRGroupedArray::descriptionForObjectsInSectionAtIndex(std::uint64_t index) const {
    std::string out;
    const std::uint64_t count = countObjectsInSectionAtIndex(index);
    for (std::uint64_t r = 0; r < count; ++r) {
        if (r) out += ", ";
        out += _objectAtIndexPair({index, r}).description();
    }
    return out;
}

// ---- Copying and archiving

std::shared_ptr<base::Object> TAVRGroupedArray::copy() const {
    if (auto me = weak_from_this().lock()) return std::const_pointer_cast<TAVRGroupedArray>(me);
    return makeWithGroupedArray(*this);  // not shared: nothing to answer but an equal array
}

std::shared_ptr<base::Object> TAVRGroupedArray::mutableCopy() const {
    auto array = std::make_shared<TAVRMutableGroupedArray>();
    array->sectionContainers_ = mutableContainerCopies();
    return array;
}

void TAVRGroupedArray::encodeWithCoder(base::Coder& coder) const {
    base::Array records;
    records.reserve(sectionContainers_.size());
    for (const auto& c : sectionContainers_) records.emplace_back(std::static_pointer_cast<base::Object>(c));
    coder.encodeObject(base::Value(std::move(records)), "sectionContainers");
}

bool TAVRGroupedArray::initWithCoder(base::Coder& coder) {
    const base::Value decoded = coder.decodeObjectForKey("sectionContainers");
    std::vector<TAVRSectionContainerRef> containers;
    if (!decoded.isNull()) {
        const base::Array* list = decoded.asArray();
        if (!list) return false;
        containers.reserve(list->size());
        for (const auto& item : *list) {
            auto record = item.asObjectOf<TAVRGroupedArraySectionContainer>();
            if (!record) return false;
            containers.push_back(std::move(record));
        }
    }
    setSectionContainers(std::move(containers));
    return true;
}
