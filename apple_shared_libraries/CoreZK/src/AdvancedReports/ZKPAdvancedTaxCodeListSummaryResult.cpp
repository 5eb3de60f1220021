/*
 * Makes an empty result of this class and fills it from another by sharing its list pointer; a
 * source of another class gives only its base fields.
 */
#include "AdvancedReports/ZKPAdvancedTaxCodeListSummaryResult.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedTaxCodeListSummaryResult::newInstance() const {
    return std::make_shared<ZKPAdvancedTaxCodeListSummaryResult>();
}

void ZKPAdvancedTaxCodeListSummaryResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
    if (auto source = dynamic_cast<const ZKPAdvancedTaxCodeListSummaryResult*>(&other)) list_ = source->list_;
}
