/*
 * Carries a customer list's rows together with three sums and their counts, so a reader gets both
 * from one value. The figures come in through the setters, copyFiguresFrom or the copy from
 * another result, and are held as given, not computed from the rows.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "AdvancedReports/ZKPAdvancedReportResultGroupedArray.h"
#include "base/Decimal.h"

// Named only by reference here, so the data source's full header is needed in the .cpp alone.
class ZKPCustomersReportDataSource;

// The value of the customer list keys: the sparse grouped array over the list's data source and the
// list's summary figures.
class ZKPCustomersReportListResult : public ZKPAdvancedReportResultGroupedArray {
public:
    std::string className() const override { return "ZKPCustomersReportListResult"; }

    const std::optional<base::Decimal>& totalSales() const { return totalSales_; }
    void setTotalSales(std::optional<base::Decimal> value) { totalSales_ = std::move(value); }
    std::int64_t totalSalesCount() const { return totalSalesCount_; }
    void setTotalSalesCount(std::int64_t count) { totalSalesCount_ = count; }
    const std::optional<base::Decimal>& openBalance() const { return openBalance_; }
    void setOpenBalance(std::optional<base::Decimal> value) { openBalance_ = std::move(value); }
    std::int64_t openBalanceCount() const { return openBalanceCount_; }
    void setOpenBalanceCount(std::int64_t count) { openBalanceCount_ = count; }
    const std::optional<base::Decimal>& overdueBalance() const { return overdueBalance_; }
    void setOverdueBalance(std::optional<base::Decimal> value) { overdueBalance_ = std::move(value); }
    std::int64_t overdueBalanceCount() const { return overdueBalanceCount_; }
    void setOverdueBalanceCount(std::int64_t count) { overdueBalanceCount_ = count; }

    // The grouped array, then the six figures.
    void shallowImmutableCopyValueFrom(const ZKPAdvancedReportResult& other) override;
    // The six figures of the data source.
    void copyFiguresFrom(const ZKPCustomersReportDataSource& dataSource);

protected:
    // Starts with no sums and zero counts. The class matters because shallowImmutableCopyValueFrom
    // takes the figures only from a source of this class or a subclass.
    std::shared_ptr<ZKPAdvancedReportResult> newInstance() const override {
        return std::make_shared<ZKPCustomersReportListResult>();
    }

private:
    // An empty sum means that none was set, which differs from a sum of zero; the counts start at
    // 0 and cannot tell the two apart.
    std::optional<base::Decimal> totalSales_;
    std::int64_t totalSalesCount_ = 0;
    std::optional<base::Decimal> openBalance_;
    std::int64_t openBalanceCount_ = 0;
    std::optional<base::Decimal> overdueBalance_;
    std::int64_t overdueBalanceCount_ = 0;
};
