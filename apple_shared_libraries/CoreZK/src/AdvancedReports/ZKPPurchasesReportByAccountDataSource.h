/*
 * Declares only the naming hooks that tie the sectioned list to its account tables; counting,
 * reading and lookup are inherited.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPPurchasesReportBySectionDataSource.h"

// Purchases by the top-level account they were paid from.
class ZKPPurchasesReportByAccountDataSource : public ZKPPurchasesReportBySectionDataSource {
public:
    std::string className() const override { return "ZKPPurchasesReportByAccountDataSource"; }

    std::string_view indexTableBaseName() const override;
    // Must name a table whose row n + 1 summarises section n, since the base reads sections by
    // rowid.
    std::string_view sectionTableBaseName() const override;
    std::vector<std::string> sectionColumns() const override;
    std::vector<std::string> sectionFields() const override;
};
