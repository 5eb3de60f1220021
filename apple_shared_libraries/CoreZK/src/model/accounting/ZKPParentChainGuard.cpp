#include "model/accounting/ZKPParentChainGuard.h"

#include <vector>

#include "base/Format.h"
#include "model/accounting/ZKPEntityBase.h"
#include "utilities/ZKPLogger.h"

bool ZKPParentChainGuard::firstMeeting(const ZKPEntityBase* entry) {
    if (!entry) return true;
    const auto& id = entry->internalId();
    const bool metObject = !objects_.insert(entry).second;
    const bool metId = id && !id->empty() && !ids_.insert(*id).second;
    if (!metObject && !metId) return true;
    if (!logged_) {
        logged_ = true;
        ZKP_LOG_ERROR(base::format("%@: the parent chain returns to %@ %@; the walk stops there", operation_,
                                   entry->className(), id));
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

ZKPParentChainEncodingScope::~ZKPParentChainEncodingScope() { encodingStack().pop_back(); }

bool ZKPParentChainEncodingScope::isBeingEncoded(const ZKPEntityBase& candidate) {
    ZKPParentChainGuard guard("encodeWithCoder:");
    for (const ZKPEntityBase* entry : encodingStack()) (void)guard.firstMeeting(entry);  // each written once
    return !guard.firstMeeting(&candidate);
}
