#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/accounting/ZKPEntityBase.h"

// The entries met on one walk up a parent chain (accounts, classes, departments, items). Cached data may
// hold a cycle; a walk stops at the first entry met twice as if its parent were missing, and the cycle is
// logged as one error line naming the operation. An entry counts as met again when it is the same object
// or has the same internal id. The operation's text outlives the guard (callers pass a literal).
class ZKPParentChainGuard {
public:
    explicit ZKPParentChainGuard(std::string_view operation) : operation_(operation) {}

    // Records the entry; false (with the error line, once per walk) when it was met before. Null is never
    // met before.
    bool firstMeeting(const ZKPEntityBase* entry);

private:
    // firstMeeting once the inline entries are full.
    bool firstMeetingBeyondInline(const ZKPEntityBase* entry);
    // The entry was met before: the error line (once), false.
    bool metAgain(const ZKPEntityBase* entry);

    std::string_view operation_;
    // Chains are short: the entries met so far, searched in turn, inline up to kInline.
    static constexpr std::size_t kInline = 8;
    std::array<const ZKPEntityBase*, kInline> inline_;
    std::size_t count_ = 0;
    std::vector<const ZKPEntityBase*> more_;
    bool logged_ = false;
};

inline bool ZKPParentChainGuard::firstMeeting(const ZKPEntityBase* entry) {
    if (!entry) return true;
    if (count_ >= kInline) return firstMeetingBeyondInline(entry);
    const auto& id = entry->internalId();
    const bool hasId = id && !id->empty();
    for (std::size_t i = 0; i < count_; ++i) {
        const ZKPEntityBase* met = inline_[i];
        if (met == entry || (hasId && met->internalId() == id)) return metAgain(entry);
    }
    inline_[count_++] = entry;
    return true;
}

// The entries whose archive is being written on this thread, from the outermost in. Writing an entry's
// parent into its archive recurses through the archiver; a parent already being written (a cycle in cached
// data) is written as missing, with one error line.
class ZKPParentChainEncodingScope {
public:
    explicit ZKPParentChainEncodingScope(const ZKPEntityBase& entry);
    ~ZKPParentChainEncodingScope();
    ZKPParentChainEncodingScope(const ZKPParentChainEncodingScope&) = delete;
    ZKPParentChainEncodingScope& operator=(const ZKPParentChainEncodingScope&) = delete;

    // The parent to archive: the candidate, or null when it is already being written.
    template <class T>
    static std::shared_ptr<T> parentToEncode(std::shared_ptr<T> candidate) {
        return candidate && isBeingEncoded(*candidate) ? nullptr : candidate;
    }

private:
    static bool isBeingEncoded(const ZKPEntityBase& candidate);
};

// Whether holding `candidate` as the parent of `entry` would close a cycle of held parents: the walk up from
// the candidate through heldParent (no cache reads) reaches the entry or an entry of its id. A parent read
// from the cache is kept only when it closes none, so that cached data never makes owners of each other.
template <class T, class HeldParent>
bool zkpWouldCloseParentCycle(const T& entry, const std::shared_ptr<T>& candidate, HeldParent heldParent) {
    std::unordered_set<const T*> seen;
    for (std::shared_ptr<T> node = candidate; node && seen.insert(node.get()).second;
         node = heldParent(*node)) {
        if (node.get() == &entry) return true;
        if (node->internalId() && !node->internalId()->empty() && node->internalId() == entry.internalId())
            return true;
    }
    return false;
}
