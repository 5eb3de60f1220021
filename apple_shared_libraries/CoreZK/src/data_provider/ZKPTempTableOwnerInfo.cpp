/*
 * Attaches an info to an arbitrary object without a field in that object, through a process-wide
 * table keyed by the object's address. Creating and looking up both take the mutex and go through
 * liveInfoLocked, which discards an entry whose owner has died. Owners are held weakly, so the
 * table does not prolong their lives.
 */
#include "data_provider/ZKPTempTableOwnerInfo.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "base/ClassBuilder.h"
#include "base/Format.h"

namespace {

// The process-wide sequence of owners; the first owner draws 1.
std::atomic<std::int64_t> gSequence{0};

// The infos attached to owners, by owner address. An entry counts only while its owner lives, so an
// address reused by a later object starts afresh.
struct Attachment {
    std::weak_ptr<base::Object> owner;
    std::shared_ptr<ZKPTempTableOwnerInfo> info;
};
std::mutex gAttachmentsMutex;
// Allocated once and never deleted, so the table stays usable by code that still runs during
// static destruction.
std::unordered_map<const base::Object*, Attachment>& attachments() {
    static auto* map = new std::unordered_map<const base::Object*, Attachment>();
    return *map;
}

// The caller must hold gAttachmentsMutex, since an expired entry found at this address is erased
// here.
std::shared_ptr<ZKPTempTableOwnerInfo> liveInfoLocked(const base::Object* owner) {
    auto& map = attachments();
    auto found = map.find(owner);
    if (found == map.end()) return nullptr;
    if (found->second.owner.expired()) {
        map.erase(found);
        return nullptr;
    }
    return found->second.info;
}

std::string pointerText(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

const base::Class& kClass =
    base::ClassBuilder<ZKPTempTableOwnerInfo>::lazy("ZKPTempTableOwnerInfo", [](auto&) {});

}  // namespace

std::string ZKPTempTableOwnerInfo::description() const {
    return base::format("<TempTableOwnerInfo %@ - #%lld - %@>", pointerText(this), static_cast<long long>(sequenceNumber_),
                        tableNameSuffix_);
}

std::shared_ptr<ZKPTempTableOwnerInfo> ZKPTempTableOwnerInfo::attachedInfo(const base::Object& owner) {
    std::lock_guard lock(gAttachmentsMutex);
    return liveInfoLocked(&owner);
}

std::shared_ptr<ZKPTempTableOwnerInfo> ZKPTempTableOwnerInfo::infoForOwner(const std::shared_ptr<base::Object>& owner) {
    if (!owner) return nullptr;
    std::lock_guard lock(gAttachmentsMutex);
    // Lookup and insertion happen under the same lock, so two threads asking for one owner get the
    // same info and draw one number.
    if (auto info = liveInfoLocked(owner.get())) return info;
    // Entries of owners that are gone go with the next new one.
    std::erase_if(attachments(), [](const auto& entry) { return entry.second.owner.expired(); });
    auto info = std::make_shared<ZKPTempTableOwnerInfo>();
    // fetch_add returns the value before the addition, hence the + 1. The number must be set
    // before the suffix, which reads it back: the first owner's suffix ends in "_1".
    info->setSequenceNumber(gSequence.fetch_add(1) + 1);
    info->setTableNameSuffix(base::format("_%@_%lld", pointerText(owner.get()),
                                          static_cast<long long>(info->sequenceNumber())));
    attachments()[owner.get()] = Attachment{owner, info};
    return info;
}

std::optional<std::string> tempTableOwnerInfo(const base::Object& owner) {
    if (auto info = ZKPTempTableOwnerInfo::attachedInfo(owner)) return info->description();
    return std::nullopt;
}
