/*
 * Makes new list values and copies the list from another value; a source of a different class
 * hands over only its base part and leaves the list alone.
 */
#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSampleListResultValue.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportSampleListResultValue::newInstance() const {
    return std::make_shared<ZKPAdvancedReportSampleListResultValue>();
}

void ZKPAdvancedReportSampleListResultValue::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
    if (auto value = dynamic_cast<const ZKPAdvancedReportSampleListResultValue*>(&other)) list_ = value->list_;
}
