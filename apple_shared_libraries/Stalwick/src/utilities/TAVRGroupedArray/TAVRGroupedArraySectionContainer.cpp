/*
 * Implements one section's record: its section object, its object list and the delayed ordering of
 * that list. Objects added through appendInOrder wait at the end of the list, and mergePending
 * puts them in place when objects() or storage() next asks for it. Copying and encoding read
 * through objects(), so they see the finished order. The pending state is mutable because even a
 * const read may have to complete it.
 */
#include "utilities/TAVRGroupedArray/TAVRGroupedArraySectionContainer.h"

#include <algorithm>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArraySectionContainer.h"

namespace {
const base::Class& kClass = base::ClassBuilder<TAVRGroupedArraySectionContainer>::lazy(
    "TAVRGroupedArraySectionContainer",
    [](base::ClassBuilder<TAVRGroupedArraySectionContainer>& c) { c.protocol("Coding"); });
}  // namespace

std::shared_ptr<TAVRGroupedArraySectionContainer> TAVRGroupedArraySectionContainer::initWithSectionContainer(
    const TAVRGroupedArraySectionContainer& other, bool copyItems) {
    auto record = std::make_shared<TAVRGroupedArraySectionContainer>();
    if (!copyItems) {
        record->section_ = other.section_;
        // Going through objects() rather than objects_ merges what is pending in the other record,
        // since its pending order is not carried over.
        record->objects_ = other.objects();
        return record;
    }
    record->section_ = copyItem(other.section_);
    const base::Array& objects = other.objects();
    record->objects_.reserve(objects.size());
    for (const auto& o : objects) record->objects_.push_back(copyItem(o));
    return record;
}

std::shared_ptr<TAVRGroupedArraySectionContainer> TAVRGroupedArraySectionContainer::sectionContainerWithSection(
    base::Value section) {
    return std::make_shared<TAVRGroupedArraySectionContainer>(std::move(section), base::Array{});
}

base::Value TAVRGroupedArraySectionContainer::copyItem(const base::Value& item) {
    // Only the item itself is asked for a copy; whatever it refers to is left to its own copy().
    if (auto object = item.asObject())
        if (const auto* copying = dynamic_cast<const base::Copying*>(object.get())) return base::Value(copying->copy());
    return item;
}

std::shared_ptr<base::Object> TAVRGroupedArraySectionContainer::copy() const {
    return std::make_shared<TAVRGroupedArraySectionContainer>(section_, objects());
}

std::shared_ptr<base::Object> TAVRGroupedArraySectionContainer::mutableCopy() const {
    return std::make_shared<TAVRMutableGroupedArraySectionContainer>(section_, objects());
}

void TAVRGroupedArraySectionContainer::encodeWithCoder(base::Coder& coder) const {
    if (!section_.isNull()) coder.encodeObject(section_, "section");
    coder.encodeObject(base::Value(objects()), "objects");
}

bool TAVRGroupedArraySectionContainer::initWithCoder(base::Coder& coder) {
    section_ = coder.decodeObjectForKey("section");
    const base::Value objects = coder.decodeObjectForKey("objects");
    // Every section holds at least one object; anything else is not an archive of ours.
    const base::Array* list = objects.asArray();
    // Refusing here leaves objects_ as it was, but section_ has already been overwritten, so a
    // record that answered false is not usable.
    if (section_.isNull() || !list || list->empty()) return false;
    setObjects(*list);
    return true;
}

// The list must already be ordered by the same comparator, because the later merge relies on it.
// Adding many objects between two reads then costs one merge instead of one search and shift per
// object.
void TAVRGroupedArraySectionContainer::appendInOrder(base::Value object, const TAVRComparator& order) {
    if (!pendingOrder_) {
        if (objects_.empty()) {  // nothing to merge with
            objects_.push_back(std::move(object));
            return;
        }
        pendingOrder_ = order;
        orderedCount_ = objects_.size();
    } else if (!(pendingOrder_ == order)) {
        // Objects waiting under the previous comparator are placed by it first; one pending tail
        // can only have one order. orderedCount_ is taken before the append, so the new object
        // falls in the tail.
        mergePending();
        pendingOrder_ = order;
        orderedCount_ = objects_.size();
    }
    objects_.push_back(std::move(object));
}

void TAVRGroupedArraySectionContainer::mergePending() const {
    const TAVRComparator order = std::move(pendingOrder_);
    // A moved-from comparator has no promised state, so it is cleared explicitly; otherwise the
    // next read could try to merge again.
    pendingOrder_ = nullptr;
    const auto less = [&order](const base::Value& a, const base::Value& b) { return order(a, b) < 0; };
    const auto middle = objects_.begin() + static_cast<std::ptrdiff_t>(orderedCount_);
    // Stable: among equal objects the earlier ones (already placed, then in arrival order) stay first.
    // A few objects (one, when the list is read after every add) are put in place one by one, each
    // after the last equal one before it: the same order, without sorting and merging the whole list.
    constexpr std::size_t kInsertedOneByOne = 8;
    if (objects_.size() - orderedCount_ <= kInsertedOneByOne) {
        // Everything before next is already ordered. With 1, 3, 5 placed and 3, 2 waiting, the 3
        // is rotated in after the first 3, giving 1, 3, 3, 5, and the 2 then goes between 1 and 3.
        for (auto next = middle; next != objects_.end(); ++next)
            std::rotate(std::upper_bound(objects_.begin(), next, *next, less), next, next + 1);
        return;
    }
    std::stable_sort(middle, objects_.end(), less);
    std::inplace_merge(objects_.begin(), middle, objects_.end(), less);
}
