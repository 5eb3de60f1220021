#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPInvoicesReport.h"
#include "AdvancedReports/ZKPInvoicesReportResultDataSource.h"
#include "base/Decimal.h"

// The data source of the five invoice lists. The calculation builds the open table (every open invoice,
// by due date: 60+ days past due, 31-60, 1-30, due within 7 days, within 30, after 30, then the undated)
// and the paid table, and counts and sums the aging buckets; every section is a contiguous range of one
// of the tables.
class ZKPInvoiceReportListResultDataSource : public ZKPInvoicesReportResultDataSource {
public:
    // Where a section of a key comes from.
    struct SectionSpec {
        std::uint64_t type = 0;
        std::int64_t count = 0;
        std::string_view titleKey;
        std::string_view defaultTitle;
        std::optional<base::Decimal> sum;  // none for the paid section
        bool paidTable = false;
        SectionRange range;
    };

    std::string className() const override { return "ZKPInvoiceReportListResultDataSource"; }

    std::int64_t overdueCount = 0;
    base::Decimal overdueBalance;
    std::int64_t openNotOverdueCount = 0;
    base::Decimal openNotOverdueBalance;
    std::int64_t paidCount = 0;
    std::int64_t oneToThirtyCount = 0;
    base::Decimal oneToThirtyBalance;
    std::int64_t thirtyOneToSixtyCount = 0;
    base::Decimal thirtyOneToSixtyBalance;
    std::int64_t sixtyPlusCount = 0;
    base::Decimal sixtyPlusBalance;
    std::int64_t withinSevenCount = 0;
    base::Decimal withinSevenBalance;
    std::int64_t withinThirtyCount = 0;
    base::Decimal withinThirtyBalance;
    std::int64_t afterThirtyCount = 0;
    base::Decimal afterThirtyBalance;

    // The sections the key can have, in order, counted or not.
    std::vector<SectionSpec> sectionSpecsForKey() const;
    // The key's section of the type; none for a type the key does not list (for the paid key every
    // type is the paid section).
    std::optional<SectionSpec> sectionSpecForType(std::uint64_t type) const;

    std::string openTableName() { return tableNameForBaseName(kOpenIncludingOverdueInvoiceIdsTable); }
    std::string paidTableName() { return tableNameForBaseName(kPaidInvoiceIdsTable); }

    // ---- TAVRSparseGroupedArrayDataSource
    std::uint64_t countObjectsInSectionAtIndex(std::uint64_t sectionIndex) override;
    base::Value fetchSectionAtIndex(std::uint64_t sectionIndex) override;
    base::Value fetchObjectAtIndexPath(const base::IndexPath& indexPath, TAVRObjectFetchCache& cache) override;
    bool answersIndexPathOfObject() const override { return true; }
    std::optional<base::IndexPath> indexPathOfObject(const base::Value& object) override;

protected:
    void didMake(const std::shared_ptr<ZKPInvoicesReportResultDataSource>& self) override;
    std::vector<std::uint64_t> makeSectionTypes() const override;

private:
    std::optional<SectionSpec> specAtSectionIndex(std::uint64_t sectionIndex);
};
