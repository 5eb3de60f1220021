/*
 * Makes new sum values and copies the sum from another value; a source of a different class hands
 * over only its base part and leaves the sum alone.
 */
#include "AdvancedReports/advancedReportSamples/ZKPAdvancedReportSampleSumResultValue.h"

std::shared_ptr<ZKPAdvancedReportResult> ZKPAdvancedReportSampleSumResultValue::newInstance() const {
    return std::make_shared<ZKPAdvancedReportSampleSumResultValue>();
}

void ZKPAdvancedReportSampleSumResultValue::shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) {
    ZKPAdvancedReportResult::shallowImmutableCopyValueFrom(other);
    if (auto value = dynamic_cast<const ZKPAdvancedReportSampleSumResultValue*>(&other)) sum_ = value->sum_;
}
