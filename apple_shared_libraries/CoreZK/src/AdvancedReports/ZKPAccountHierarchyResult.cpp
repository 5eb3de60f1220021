/*
 * Supplies an empty instance of the result's own class, and a shallow copy that takes the base
 * values first and then the account dictionary.
 */
#include "AdvancedReports/ZKPAccountHierarchyResult.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPAccountHierarchyResult::newInstance() const {
    return std::make_shared<ZKPAccountHierarchyResult>();
}

void ZKPAccountHierarchyResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
    if (auto value = dynamic_cast<const ZKPAccountHierarchyResult*>(&other))
        accountDictionary_ = value->accountDictionary_;
}
