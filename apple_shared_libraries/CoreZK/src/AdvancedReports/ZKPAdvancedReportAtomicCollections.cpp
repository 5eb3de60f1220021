/*
 * Runs compound operations on shared lists and sets, each inside a single lock hold, so the
 * counts, copies and popped entries it hands back describe one moment. The operations open a
 * Guard, fetch the container through entriesLocked and work on that reference until the Guard
 * goes. Pushing at the front and popping at the end makes a list a first-in, first-out queue.
 * Blanked list entries keep their place in it, while sets take no null at all.
 */
#include "AdvancedReports/ZKPAdvancedReportAtomicCollections.h"

#include <algorithm>
#include <iterator>

#include "AdvancedReports/ZKPAdvancedReportNotificationInfo.h"
#include "base/Format.h"

namespace {
// A count and not a flag, because one thread may hold the locks of several collections at once.
// Being per thread, it needs no lock of its own.
thread_local int listLocksHeld = 0;
}

using Guard = ZKPAdvancedReportLockedArray::Guard;

ZKPAdvancedReportLockedArray::Guard::Guard(base::Mutex& mutex) : mutex_(mutex) {
    mutex_.lock();
    // Counted after the lock is taken, so a thread still waiting for the lock does not pass for a
    // holder.
    ++listLocksHeld;
}

ZKPAdvancedReportLockedArray::Guard::~Guard() {
    --listLocksHeld;
    mutex_.unlock();
}

bool ZKPAdvancedReportLockedArray::threadHoldsAListLock() { return listLocksHeld > 0; }

// The reference outlives this call but not the caller's Guard: once that is gone, another thread
// may change the vector under it.
std::vector<ZKPAdvancedReportLockedArray::Entry>& ZKPAdvancedReportLockedArray::entriesLocked() {
    ZK_DCHECK_HELD(mutex_);
    return entries_;
}

std::vector<ZKPAdvancedReportLockedArray::Entry> ZKPAdvancedReportLockedArray::snapshot() const {
    Guard guard(mutex_);
    // The pointers are copied, not the objects: the copy keeps each entry alive after it leaves
    // the list, yet shares it with other holders.
    return entries_;
}

std::uint64_t ZKPAdvancedReportLockedArray::count() const {
    Guard guard(mutex_);
    return entries_.size();
}

std::set<ZKPAdvancedReportLockedSet::Entry>& ZKPAdvancedReportLockedSet::entriesLocked() {
    ZK_DCHECK_HELD(mutex_);
    return entries_;
}

std::uint64_t ZKPAdvancedReportLockedSet::count() const {
    Guard guard(mutex_);
    return entries_.size();
}

// ---- Lists

std::uint64_t atomicPushObject(ZKPLockedEntry object, ZKPAdvancedReportLockedArray& array) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    // A null object is stored here as a blank, whereas the popping operations read null as nothing
    // to push. Inserting at the front shifts every entry, so the cost grows with the list.
    entries.insert(entries.begin(), std::move(object));
    return entries.size();
}

std::uint64_t atomicAppendObject(ZKPLockedEntry object, ZKPAdvancedReportLockedArray& array) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    entries.push_back(std::move(object));
    return entries.size();
}

namespace {
// Null comes back both for an empty list and for a popped blank. The operations with an original
// count let the caller tell them apart: it is 0 just for the empty list.
ZKPLockedEntry popLast(std::vector<ZKPLockedEntry>& entries) {
    if (entries.empty()) return nullptr;
    auto last = std::move(entries.back());
    entries.pop_back();
    return last;
}
}  // namespace

ZKPLockedEntry atomicPopObjectFromArray(ZKPAdvancedReportLockedArray& array, std::uint64_t* newCount) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    auto popped = popLast(entries);
    if (newCount) *newCount = entries.size();
    return popped;
}

ZKPLockedEntry atomicPopObjectFromMutableArray(ZKPAdvancedReportLockedArray& array, ZKPLockedEntry object,
                                               std::uint64_t* originalCount, std::uint64_t* newCount) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    if (originalCount) *originalCount = entries.size();
    // Popping goes first, so that on an empty list the new object is not popped straight back out.
    // With [b, a] and c this answers a and leaves [c, b], both counts being 2.
    auto popped = popLast(entries);
    if (object) entries.insert(entries.begin(), std::move(object));
    if (newCount) *newCount = entries.size();
    return popped;
}

ZKPLockedEntry atomicPopObjectFromMutableArrayAndAppendObject(ZKPAdvancedReportLockedArray& array,
                                                              ZKPLockedEntry object, std::uint64_t* originalCount,
                                                              std::uint64_t* newCount) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    if (originalCount) *originalCount = entries.size();
    auto popped = popLast(entries);
    // The appended object takes the place of the popped one and is next to be popped: [c, b, a]
    // with x answers a and leaves [c, b, x].
    if (object) entries.push_back(std::move(object));
    if (newCount) *newCount = entries.size();
    return popped;
}

std::uint64_t atomicReplaceAllObjectsInArrayWithNSNull(ZKPAdvancedReportLockedArray& array, ZKPLockedEntry object,
                                                       std::uint64_t* originalCount,
                                                       std::vector<ZKPLockedEntry>* originalContent) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    // Copied before the fill, which would otherwise leave just nulls to hand back.
    if (originalContent) *originalContent = entries;
    if (originalCount) *originalCount = entries.size();
    std::fill(entries.begin(), entries.end(), nullptr);
    // The new object comes after the blanking so it survives it: [b, a] with c becomes [c, null,
    // null], with an original count of 2 and an answer of 3.
    if (object) entries.insert(entries.begin(), std::move(object));
    return entries.size();
}

std::uint64_t atomicMakeNullAllResultsInNotificationInfoArray(ZKPAdvancedReportLockedArray& array,
                                                              ZKPAdvancedReportResultState stateMask,
                                                              std::string_view key,
                                                              std::vector<ZKPLockedEntry>* originalContent) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    if (originalContent) *originalContent = entries;
    for (auto& entry : entries) {
        const auto* info = dynamic_cast<const ZKPAdvancedReportNotificationInfo*>(entry.get());
        // The cast gives null for blanks and for objects of another kind, so both are passed over,
        // as is a notification with another key.
        if (!info || info->key() != key) continue;
        // One shared bit is enough: mask 6 blanks states 2 and 4 but not 1. A mask of 0 still
        // blanks notifications without a result.
        if (!info->result() || (info->result()->state() & stateMask) != 0) entry = nullptr;
    }
    return entries.size();
}

std::uint64_t atomicEmptyMutableArray(ZKPAdvancedReportLockedArray& array) {
    Guard guard(array.mutex());
    auto& entries = array.entriesLocked();
    const auto count = entries.size();
    // References are dropped with the lock held, so an object whose last reference was here is
    // destroyed under the lock.
    entries.clear();
    return count;
}

std::vector<ZKPLockedEntry> atomicPopAllObjectsFromMutableArray(ZKPAdvancedReportLockedArray& array) {
    Guard guard(array.mutex());
    // The references move to the caller in one step, so no entry is destroyed under the lock and
    // none can be added unseen between reading and emptying.
    return std::exchange(array.entriesLocked(), {});
}

// ---- Sets

std::uint64_t atomicPushObject(ZKPLockedEntry object, ZKPAdvancedReportLockedSet& set) {
    Guard guard(set.mutex());
    auto& entries = set.entriesLocked();
    // Pushing an object already in the set leaves the count as it was.
    if (object) entries.insert(std::move(object));
    return entries.size();
}

std::uint64_t atomicPushObjects(const std::vector<ZKPLockedEntry>& objects, ZKPAdvancedReportLockedSet& set) {
    Guard guard(set.mutex());
    auto& entries = set.entriesLocked();
    for (const auto& object : objects)
        if (object) entries.insert(object);
    return entries.size();
}

std::vector<ZKPLockedEntry> atomicPopAllObjectsFromMutableSet(ZKPAdvancedReportLockedSet& set,
                                                              std::uint64_t* originalCount) {
    Guard guard(set.mutex());
    auto taken = std::exchange(set.entriesLocked(), {});
    if (originalCount) *originalCount = taken.size();
    // The order is that of the set, by pointer and not by time of insertion. Set elements are
    // const, so the pointers are copied out.
    return {taken.begin(), taken.end()};
}

std::uint64_t atomicEmptyMutableSet(ZKPAdvancedReportLockedSet& set) {
    Guard guard(set.mutex());
    auto& entries = set.entriesLocked();
    const auto count = entries.size();
    entries.clear();
    return count;
}

// ---- Debugging

std::string atomicDumpResultsInArray(ZKPAdvancedReportLockedArray& array) {
    Guard guard(array.mutex());
    const auto& entries = array.entriesLocked();
    auto text = base::format("%lu pending notifications-\n", static_cast<unsigned long>(entries.size()));
    for (const auto& entry : entries) {
        text += "   ";
        const auto* info = dynamic_cast<const ZKPAdvancedReportNotificationInfo*>(entry.get());
        // The blank test must come first: info is null for a blank too, and the next branch
        // dereferences entry.
        if (!entry)
            text += "[NULL - coalesced out]";
        else if (!info)
            text += entry->description();
        else if (!info->result())
            text += "[nil result]";
        else
            text += info->key().value_or("") + " - " + info->result()->stateString();
        text += "\n";
    }
    return text;
}
