#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"

// A list guarded by a lock of its own (a client's pending notifications, newest first). A null entry is a
// blank placeholder: a notification coalesced out, which still costs its delivery task one turn.
class ZKPAdvancedReportLockedArray {
public:
    using Entry = std::shared_ptr<base::Object>;
    ZKPAdvancedReportLockedArray() = default;
    ZKPAdvancedReportLockedArray(const ZKPAdvancedReportLockedArray&) = delete;
    ZKPAdvancedReportLockedArray& operator=(const ZKPAdvancedReportLockedArray&) = delete;

    // A snapshot of the entries, front first.
    std::vector<Entry> snapshot() const;
    std::uint64_t count() const;

    // True while the calling thread holds the lock of some locked list or set (lock-order checks: a
    // report's result lock is never taken after it).
    static bool threadHoldsAListLock();

    // Holds the lock of a locked list or set for its lifetime, counting it for threadHoldsAListLock.
    class Guard {
    public:
        explicit Guard(base::Mutex& mutex);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        base::Mutex& mutex_;
    };

    base::Mutex& mutex() const { return mutex_; }
    // The entries; the caller holds mutex() through a Guard.
    std::vector<Entry>& entriesLocked();

private:
    mutable base::Mutex mutex_;
    std::vector<Entry> entries_;
};

// A set of objects (compared by identity) guarded by a lock of its own.
class ZKPAdvancedReportLockedSet {
public:
    using Entry = std::shared_ptr<base::Object>;
    ZKPAdvancedReportLockedSet() = default;
    ZKPAdvancedReportLockedSet(const ZKPAdvancedReportLockedSet&) = delete;
    ZKPAdvancedReportLockedSet& operator=(const ZKPAdvancedReportLockedSet&) = delete;
    std::uint64_t count() const;
    base::Mutex& mutex() const { return mutex_; }
    // The entries; the caller holds mutex() through a ZKPAdvancedReportLockedArray::Guard.
    std::set<Entry>& entriesLocked();

private:
    mutable base::Mutex mutex_;
    std::set<Entry> entries_;
};

// The locked-collection operations of the reports. Each holds the collection's lock for the whole
// operation; "front" is index 0, the last entry is the oldest.
using ZKPLockedEntry = std::shared_ptr<base::Object>;

// Inserts at the front; answers the new count.
std::uint64_t atomicPushObject(ZKPLockedEntry object, ZKPAdvancedReportLockedArray& array);
// Adds at the end; answers the new count.
std::uint64_t atomicAppendObject(ZKPLockedEntry object, ZKPAdvancedReportLockedArray& array);
// Removes and answers the last entry (none when empty); the new count through `newCount`.
ZKPLockedEntry atomicPopObjectFromArray(ZKPAdvancedReportLockedArray& array, std::uint64_t* newCount);
// Pops the last entry, then pushes `object` (when given) at the front; answers the popped entry.
ZKPLockedEntry atomicPopObjectFromMutableArray(ZKPAdvancedReportLockedArray& array, ZKPLockedEntry object,
                                               std::uint64_t* originalCount, std::uint64_t* newCount);
// Pops the last entry, then appends `object` (when given); answers the popped entry.
ZKPLockedEntry atomicPopObjectFromMutableArrayAndAppendObject(ZKPAdvancedReportLockedArray& array,
                                                              ZKPLockedEntry object, std::uint64_t* originalCount,
                                                              std::uint64_t* newCount);
// Hands back a copy of the content (when asked), blanks every entry (the list keeps its length) and
// pushes `object` (when given); the count before through `originalCount`; answers the new count.
std::uint64_t atomicReplaceAllObjectsInArrayWithNSNull(ZKPAdvancedReportLockedArray& array, ZKPLockedEntry object,
                                                       std::uint64_t* originalCount,
                                                       std::vector<ZKPLockedEntry>* originalContent);
// Hands back a copy (when asked), then blanks in place every notification of `key` whose value is none or
// whose value's present state shares a bit with `stateMask`; answers the count before. The caller holds
// the result lock of the report that owns the values.
std::uint64_t atomicMakeNullAllResultsInNotificationInfoArray(ZKPAdvancedReportLockedArray& array,
                                                              ZKPAdvancedReportResultState stateMask,
                                                              std::string_view key,
                                                              std::vector<ZKPLockedEntry>* originalContent);
// Removes every entry; answers the old count.
std::uint64_t atomicEmptyMutableArray(ZKPAdvancedReportLockedArray& array);
// Removes and answers every entry, front first.
std::vector<ZKPLockedEntry> atomicPopAllObjectsFromMutableArray(ZKPAdvancedReportLockedArray& array);

// Adds one object, or a list of objects, to the set; answers the new count.
std::uint64_t atomicPushObject(ZKPLockedEntry object, ZKPAdvancedReportLockedSet& set);
std::uint64_t atomicPushObjects(const std::vector<ZKPLockedEntry>& objects, ZKPAdvancedReportLockedSet& set);
// Removes every object and answers them; the old count through `originalCount`.
std::vector<ZKPLockedEntry> atomicPopAllObjectsFromMutableSet(ZKPAdvancedReportLockedSet& set,
                                                              std::uint64_t* originalCount);
// Removes every object; answers the old count.
std::uint64_t atomicEmptyMutableSet(ZKPAdvancedReportLockedSet& set);

// Debugging text: "N pending notifications-" and one indented line per entry: the key and state of a
// notification with a value, "[nil result]" for one without, "[NULL - coalesced out]" for a blank.
std::string atomicDumpResultsInArray(ZKPAdvancedReportLockedArray& array);
