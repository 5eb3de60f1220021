/*
 * Holds the list of numbers beside what the base class keeps, with the two overrides through which
 * code knowing only the base class can create and fill such a value.
 */
#pragma once

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "base/Value.h"

// The sample report's "list" value.
class ZKPAdvancedReportSampleListResultValue : public ZKPAdvancedReportResult {
public:
    std::string className() const override { return "ZKPAdvancedReportSampleListResultValue"; }
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;
    const base::Array& list() const { return list_; }
    void setList(base::Array list) { list_ = std::move(list); }

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    base::Array list_;
};
