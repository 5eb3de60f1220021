#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPInvoicesReportResultDataSource.h"
#include "base/Decimal.h"

namespace base {
class Class;
}

// The data source of the invoice summaries by customer and by month: one section of summary rows read
// 500 at a time from the summary table, with the totals of the table and every row read once at the end
// of the calculation.
class ZKPInvoiceReportSummaryResultDataSource : public ZKPInvoicesReportResultDataSource {
public:
    std::string className() const override { return "ZKPInvoiceReportSummaryResultDataSource"; }

    const base::Decimal& totalAmount() const { return totalAmount_; }
    void setTotalAmount(base::Decimal value) { totalAmount_ = std::move(value); }
    const base::Decimal& totalOpenBalance() const { return totalOpenBalance_; }
    void setTotalOpenBalance(base::Decimal value) { totalOpenBalance_ = std::move(value); }
    std::int64_t itemCount() const { return itemCount_; }
    void setItemCount(std::int64_t value) { itemCount_ = value; }
    const std::vector<std::shared_ptr<base::Object>>& allSummaries() const { return allSummaries_; }
    void setAllSummaries(std::vector<std::shared_ptr<base::Object>> value) { allSummaries_ = std::move(value); }

    // The row class, by customer or by month, and the summary table's base name; set before the
    // calculation reads anything.
    const base::Class* itemKlass() const { return itemKlass_; }
    void setItemKlass(const base::Class* klass);
    const std::string& tableBaseName() const { return tableBaseName_; }
    void setTableBaseName(std::string name) { tableBaseName_ = std::move(name); }
    std::string tableName() { return tableNameForBaseName(tableBaseName_); }

    // ---- TAVRSparseGroupedArrayDataSource
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t sectionIndex) override;
    base::Value fetchSectionAtIndex(std::uint64_t sectionIndex) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    // The row's place in section 0, found by its customer id or its month number.
    bool answersIndexPathOfObject() const override { return true; }
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

protected:
    void didMake(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& self) override;
    std::vector<std::uint64_t> makeSectionTypes() const override;

private:
    base::Decimal totalAmount_;
    base::Decimal totalOpenBalance_;
    std::int64_t itemCount_ = 0;
    std::vector<std::shared_ptr<base::Object>> allSummaries_;
    std::weak_ptr<ZKPInvoicesReportResultDataSource> self_;
    const base::Class* itemKlass_ = nullptr;
    std::string tableBaseName_;
};
