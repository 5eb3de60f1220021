#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportResult.h"
#include "AdvancedReports/ZKPAdvancedTaxCodeListReportSummary.h"

// A tax code list of the tax code summary report; absent when the key has no list (or its query failed).
class ZKPAdvancedTaxCodeListSummaryResult : public ZKPAdvancedReportResult {
public:
    using List = std::vector<std::shared_ptr<ZKPAdvancedTaxCodeListReportSummary>>;

    std::string className() const override { return "ZKPAdvancedTaxCodeListSummaryResult"; }

    const std::shared_ptr<const List>& list() const { return list_; }
    void setList(std::shared_ptr<const List> list) { list_ = std::move(list); }
    // Takes the list by reference.
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    std::shared_ptr<const List> list_;
};
