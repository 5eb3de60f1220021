#include "model/accounting/ZKPParentChainGuard.h"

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
