/*
 * Keeps a bounded list with the newest object in front, so adding works at the start, removal at
 * the end, and a search meets the newest match first.
 */
#include "utilities/ZKPQueue.h"

#include "base/ClassBuilder.h"

namespace {

const base::Class& kQueueEntry =
    base::ClassBuilder<ZKPQueueEntry>::lazy("ZKPQueueEntry", [](base::ClassBuilder<ZKPQueueEntry>& c) {
        c.property("key", &ZKPQueueEntry::key, &ZKPQueueEntry::setKey)
            .property("value", &ZKPQueueEntry::value, &ZKPQueueEntry::setValue);
    });
const base::Class& kQueue = base::ClassBuilder<ZKPQueue>::lazy("ZKPQueue", [](auto&) {});

}  // namespace

void ZKPQueue::enqueue(base::Value object) {
    if (object.isNull()) return;
    // Room is made before inserting: with capacity 2, adding C to [B, A] drops A and leaves [C,
    // B]. With capacity 0 or less the second test fails too, and nothing is stored.
    if (static_cast<std::int64_t>(array_.size()) >= capacity_) (void)dequeue();  // the oldest is dropped
    if (static_cast<std::int64_t>(array_.size()) < capacity_) array_.insert(array_.begin(), std::move(object));
}

base::Value ZKPQueue::dequeue() {
    if (array_.empty()) return {};
    base::Value oldest = std::move(array_.back());
    array_.pop_back();
    return oldest;
}

base::Value ZKPQueue::findObjectForKey(std::string_view key, const base::Value& value) const {
    for (const base::Value& object : array_) {
        const base::Value property = base::valueForKey(object, key);
        if (!property.isNull() && property == value) return object;
    }
    return {};
}
