#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Coding.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayUnfetchedObject.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArrayUnfetchedSection.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArraySectionContainer.h"

namespace {

const base::Class& kClass = base::ClassBuilder<TAVRSparseGroupedArray, TAVRGroupedArray>::lazy(
    "TAVRSparseGroupedArray",
    [](base::ClassBuilder<TAVRSparseGroupedArray, TAVRGroupedArray>& c) { c.protocol("Coding"); });

constexpr const char* kIndexOutOfBounds = "Index out of bounds!";

base::Value placeholder() { return base::Value(TAVRGroupedArrayUnfetchedObject::sharedInstance()); }

bool isUnfetchedSection(const base::Value& section) {
    return section.isObject() && section.asObjectOf<TAVRGroupedArrayUnfetchedSection>() != nullptr;
}

}  // namespace

TAVRSparseGroupedArray::TAVRSparseGroupedArray() {
    (void)TAVRGroupedArrayUnfetchedObject::sharedInstance();  // the one placeholder comes to life with the first array
}

std::shared_ptr<TAVRSparseGroupedArray> TAVRSparseGroupedArray::groupedArray() {
    return std::make_shared<TAVRSparseGroupedArray>();
}

std::shared_ptr<TAVRSparseGroupedArray> TAVRSparseGroupedArray::groupedArrayWithDataSource(
    std::shared_ptr<TAVRSparseGroupedArrayDataSource> dataSource) {
    auto array = std::make_shared<TAVRSparseGroupedArray>();
    array->dataSource_ = std::move(dataSource);
    return array;
}

void TAVRSparseGroupedArray::literal(const base::Value&) {
    fail("TAVRSparseGroupedArray does not support the literal syntax.");
}

void TAVRSparseGroupedArray::makeWithGroupedArray(const TAVRGroupedArray&) {
    fail("TAVRSparseGroupedArray does not support the initWithGroupedArray: initializer.");
}

void TAVRSparseGroupedArray::makeWithGroupedArray(const TAVRGroupedArray&, bool) {
    fail("TAVRSparseGroupedArray does not support the initWithGroupedArray:copyItems: initializer.");
}

std::shared_ptr<TAVRObjectFetchCache> TAVRSparseGroupedArray::objectFetchCache() const {
    if (!objectFetchCache_) objectFetchCache_ = std::make_shared<TAVRObjectFetchCache>();
    return objectFetchCache_;
}

void TAVRSparseGroupedArray::disableMassFetchAssertionsAndPerform(const std::function<void()>& block) {
    disableMassFetchAssertions_ = true;
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{disableMassFetchAssertions_};
    if (block) block();
}

TAVRSectionContainerRef TAVRSparseGroupedArray::makeContainer(base::Value section, base::Array objects) const {
    return std::make_shared<TAVRMutableGroupedArraySectionContainer>(std::move(section), std::move(objects));
}

void TAVRSparseGroupedArray::setSectionContainers(std::vector<TAVRSectionContainerRef> containers) {
    for (auto& c : containers)
        if (c && !dynamic_cast<TAVRMutableGroupedArraySectionContainer*>(c.get()))
            c = std::static_pointer_cast<TAVRGroupedArraySectionContainer>(c->mutableCopy());
    std::erase(containers, nullptr);
    sectionContainers_ = std::move(containers);
}

// ---- Primitives

std::uint64_t TAVRSparseGroupedArray::countAllSections() const {
    return dataSource_ ? dataSource_->countAllSections() : sectionContainers_.size();
}

std::uint64_t TAVRSparseGroupedArray::countObjectsInSectionAtIndex(std::uint64_t index) const {
    if (!dataSource_) return TAVRGroupedArray::countObjectsInSectionAtIndex(index);
    return dataSource_->countObjectsInSectionAtIndex(index);
}

base::Value TAVRSparseGroupedArray::sectionAtIndex(std::uint64_t index) const {
    auto& records = sectionContainers_;
    if (index < records.size() && !isUnfetchedSection(records[index]->section_)) return records[index]->section_;
    base::Value fetched = dataSource_ ? dataSource_->fetchSectionAtIndex(index) : base::Value();
    // A section the counts do not promise would have every slot below it padded: it is out of bounds.
    if (!fetched.isNull() && index >= dataSource_->countAllSections()) fetched = base::Value();
    if (fetched.isNull()) {
        if (index >= records.size()) fail(kIndexOutOfBounds);
        fail("Section fetch failed when attempting to get the section at an index which contained a placeholder "
             "section.");
    }
    while (records.size() < index)
        records.push_back(makeContainer(base::Value(TAVRGroupedArrayUnfetchedSection::unfetchedSectionAtIndex(records.size())),
                                        base::Array{placeholder()}));
    auto record = makeContainer(fetched, base::Array{placeholder()});
    // A placeholder record is replaced; objects already fetched into it are fetched again when read.
    if (index < records.size()) records[index] = std::move(record);
    else records.push_back(std::move(record));
    return fetched;
}

TAVRGroupedArraySectionContainer& TAVRSparseGroupedArray::recordForObjectsOf(std::uint64_t section) const {
    if (section >= sectionContainers_.size()) (void)sectionAtIndex(section);  // (fetched for its record)
    return *sectionContainers_[section];
}

bool TAVRSparseGroupedArray::holds(const base::IndexPath& path) const {
    if (path.length() != 2 || path.section() >= sectionContainers_.size()) return false;
    const base::Array& list = sectionContainers_[path.section()]->objects_;
    return path.row() < list.size() && !TAVRGroupedArrayUnfetchedObject::isPlaceholder(list[path.row()]);
}

const base::Value& TAVRSparseGroupedArray::fetchObject(std::uint64_t section, std::uint64_t row) const {
    base::Array& list = recordForObjectsOf(section).objects_;
    const base::IndexPath path{section, row};
    if (row < list.size() && !TAVRGroupedArrayUnfetchedObject::isPlaceholder(list[row])) {
        if (objectFetchCache_) objectFetchCache_->removeObjectForKey(path);
        return list[row];
    }
    // An object read ahead leaves the cache as it is taken; after a data source's answer the path is
    // taken out of the cache too, in case the data source filed something there.
    std::optional<base::Value> taken;
    if (objectFetchCache_) taken = objectFetchCache_->takeObjectForKey(path);
    const bool fromCache = taken && !taken->isNull();
    base::Value fetched;
    if (!fromCache && dataSource_) {
        // What the data source reads ahead of an object this array holds already would never be handed
        // out (a held object is answered as it is): such objects are not kept in the cache.
        TAVRObjectFetchCache& cache = *objectFetchCache();
        cache.setAdmission([this](const base::IndexPath& p) { return !holds(p); });
        struct Admit {
            TAVRObjectFetchCache& cache;
            ~Admit() { cache.setAdmission({}); }
        } admitAll{cache};
        fetched = dataSource_->fetchObjectAtIndexPath(path, cache);
    }
    base::Value* found = fromCache ? &*taken : (fetched.isNull() ? nullptr : &fetched);
    // An object beyond the section's count would have every slot below it padded: it is out of bounds.
    // Row 0 is checked too: an empty section's record still holds its one placeholder.
    const auto beyondCount = [&] {
        return dataSource_ && row >= dataSource_->countObjectsInSectionAtIndex(section);
    };
    if (found && (row >= list.size() || row == 0) && beyondCount()) found = nullptr;
    if (!found) {
        // A failed read leaves the cache as it was: a taken entry goes back unless the data source
        // filed another there.
        if (taken && (fromCache || !objectFetchCache_->objectForKey(path)))
            objectFetchCache_->setObject(std::move(*taken), path);
        if (row >= list.size() || beyondCount()) fail(kIndexOutOfBounds);
        fail("Object fetch failed when attempting to get the object at an index path which contained a placeholder "
             "object.");
    }
    if (!fromCache && objectFetchCache_) objectFetchCache_->removeObjectForKey(path);
    while (list.size() < row) list.push_back(placeholder());
    if (row == list.size()) list.push_back(std::move(*found));
    else list[row] = std::move(*found);
    return list[row];
}

const base::Value& TAVRSparseGroupedArray::_objectAtIndexPair(TAVRIndexPair pair) const {
    return fetchObject(pair.section, pair.row);
}

base::Value TAVRSparseGroupedArray::objectAtIndexPath(const std::optional<base::IndexPath>& indexPath) const {
    if (!indexPath) fail("indexPath should not be nil.");
    return fetchObject(indexPath->indexAtPosition(0), indexPath->indexAtPosition(1));
}

std::uint64_t TAVRSparseGroupedArray::indexOfSection(const base::Value& section) const {
    if (section.isNull()) fail("Section should not be nil.");
    if (dataSource_ && dataSource_->answersIndexOfSection()) return dataSource_->indexOfSection(section);
    return TAVRGroupedArray::indexOfSection(section);
}

std::optional<base::IndexPath> TAVRSparseGroupedArray::indexPathOfObject(const base::Value& object) const {
    if (object.isNull()) fail("Object should not be nil.");
    if (dataSource_ && dataSource_->answersIndexPathOfObject()) return dataSource_->indexPathOfObject(object);
    return TAVRGroupedArray::indexPathOfObject(object);
}

// ---- Copying and archiving

std::shared_ptr<base::Object> TAVRSparseGroupedArray::copy() const {
    auto array = std::make_shared<TAVRSparseGroupedArray>();
    array->sectionContainers_ = mutableContainerCopies();
    array->dataSource_ = dataSource_;
    return array;
}

std::shared_ptr<base::Object> TAVRSparseGroupedArray::mutableCopy() const {
    fail("TAVRSparseGroupedArray does not support mutable copying.");
}

void TAVRSparseGroupedArray::encodeWithCoder(base::Coder& coder) const {
    TAVRGroupedArray::encodeWithCoder(coder);
    // Only a data source that can be archived goes into the archive.
    if (auto object = std::dynamic_pointer_cast<base::Object>(dataSource_);
        object && dynamic_cast<const base::Coding*>(object.get()))
        coder.encodeObject(base::Value(object), "dataSource");
}

bool TAVRSparseGroupedArray::initWithCoder(base::Coder& coder) {
    if (!TAVRGroupedArray::initWithCoder(coder)) return false;
    const base::Value source = coder.decodeObjectForKey("dataSource");
    if (!source.isNull()) {
        dataSource_ = std::dynamic_pointer_cast<TAVRSparseGroupedArrayDataSource>(source.asObject());
        if (!dataSource_) return false;
    }
    return true;
}
