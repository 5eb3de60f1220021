/*
 * Supplies the customer hierarchy result's empty instance and its shallow copy, in which the base
 * fields are copied first and the dictionary is then shared, not duplicated.
 */
#include "AdvancedReports/ZKPCustomerHierarchyResult.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPCustomerHierarchyResult::newInstance() const {
    return std::make_shared<ZKPCustomerHierarchyResult>();
}

void ZKPCustomerHierarchyResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
    if (auto value = dynamic_cast<const ZKPCustomerHierarchyResult*>(&other))
        customerDictionary_ = value->customerDictionary_;
}
