/*
 * Holds an optional total beside what the base class keeps; it is empty until setSum is called, so
 * a sum not yet calculated can be told apart from a sum of zero.
 */
#pragma once

#include <optional>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "base/Decimal.h"

// The sample report's "sum" value.
class ZKPAdvancedReportSampleSumResultValue : public ZKPAdvancedReportResult {
public:
    std::string className() const override { return "ZKPAdvancedReportSampleSumResultValue"; }
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;
    const std::optional<base::Decimal>& sum() const { return sum_; }
    void setSum(std::optional<base::Decimal> sum) { sum_ = std::move(sum); }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::optional<base::Decimal> sum_;
};
