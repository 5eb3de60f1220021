#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AdvancedReports/ZKPInvoicesReportResult.h"
#include "base/Decimal.h"

// A value of the open and overdue totals: the count and balance of the open invoices (overdue ones
// included) and of the overdue ones.
class ZKPInvoicesReportCountAndBalanceResult : public ZKPInvoicesReportResult {
public:
    std::string className() const override { return "ZKPInvoicesReportCountAndBalanceResult"; }

    const base::Decimal& overdueBalance() const { return overdueBalance_; }
    void setOverdueBalance(base::Decimal balance) { overdueBalance_ = std::move(balance); }
    const base::Decimal& openBalance() const { return openBalance_; }
    void setOpenBalance(base::Decimal balance) { openBalance_ = std::move(balance); }
    std::int64_t overdueCount() const { return overdueCount_; }
    void setOverdueCount(std::int64_t count) { overdueCount_ = count; }
    std::int64_t openCount() const { return openCount_; }
    void setOpenCount(std::int64_t count) { openCount_ = count; }

    // The grouped array over the data source and, from the totals' data source, its four values.
    void populateResultValueFrom(const std::shared_ptr<TAVRSparseGroupedArrayDataSource>& dataSource) override;
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;

protected:
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override;

private:
    base::Decimal overdueBalance_;
    base::Decimal openBalance_;
    std::int64_t overdueCount_ = 0;
    std::int64_t openCount_ = 0;
};
