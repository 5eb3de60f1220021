/*
 * Holds the slower part of the walk guard, used once its inline array is full, and the per-thread
 * stack of entries being archived. The encoding check replays that stack through a fresh guard, so
 * both share one rule for sameness.
 */
#include "model/accounting/ZKPParentChainGuard.h"

#include <algorithm>
#include <vector>

#include "base/Format.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPLogger.h"

bool ZKPParentChainGuard::firstMeetingBeyondInline(const ZKPEntityBase* entry) {
    const auto& id = entry->internalId();
    const bool hasId = id && !id->empty();
    // An absent or empty id matches nothing; such entries are compared by address alone.
    const auto metBefore = [&](const ZKPEntityBase* met) {
        return met == entry || (hasId && met->internalId() == id);
    };
    if (std::any_of(inline_.begin(), inline_.end(), metBefore) ||
        std::any_of(more_.begin(), more_.end(), metBefore))
        return metAgain(entry);
    more_.push_back(entry);
    // Counting on past kInline keeps later calls on this path: the ninth entry makes it 9.
    ++count_;
    return true;
}

bool ZKPParentChainGuard::metAgain(const ZKPEntityBase* entry) {
    if (!logged_) {
        logged_ = true;
        ZKP_LOG_ERROR(base::format("%@: the parent chain returns to %@ %@; the walk stops there", operation_,
                                   entry->className(), entry->internalId()));
    }
    return false;
}

namespace {

std::vector<const ZKPEntityBase*>& encodingStack() {
    thread_local std::vector<const ZKPEntityBase*> stack;
    return stack;
}

}  // namespace

ZKPParentChainEncodingScope::ZKPParentChainEncodingScope(const ZKPEntityBase& entry) {
    encodingStack().push_back(&entry);
}

// Pops the last entry, whichever it is, so scopes must end in reverse order of creation.
ZKPParentChainEncodingScope::~ZKPParentChainEncodingScope() { encodingStack().pop_back(); }

bool ZKPParentChainEncodingScope::isBeingEncoded(const ZKPEntityBase& candidate) {
    ZKPParentChainGuard guard("encodeWithCoder:");
    for (const ZKPEntityBase* entry : encodingStack()) (void)guard.firstMeeting(entry);  // each written once
    return !guard.firstMeeting(&candidate);
}
