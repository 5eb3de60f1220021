/*
 * Creates and copies the purchases result. A copy shares the source's lookup by pointer; when the
 * source is another class, the lookup already held stays as it was.
 */
#include "AdvancedReports/ZKPPurchasesReportResult.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPPurchasesReportResult::newInstance() const {
    return std::make_shared<ZKPPurchasesReportResult>();
}

void ZKPPurchasesReportResult::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResultGroupedArray::shallowImmutableCopyValueFrom(other);
    if (auto source = dynamic_cast<const ZKPPurchasesReportResult*>(&other))
        sectionLookupDictionary_ = source->sectionLookupDictionary_;
}
