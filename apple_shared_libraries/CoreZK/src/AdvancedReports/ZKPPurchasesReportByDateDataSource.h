/*
 * Declares the naming hooks for the date-grouped list and inherits everything else from the
 * sectioned base.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "AdvancedReports/ZKPPurchasesReportBySectionDataSource.h"

// Purchases by day, week or month of their date.
class ZKPPurchasesReportByDateDataSource : public ZKPPurchasesReportBySectionDataSource {
public:
    std::string className() const override { return "ZKPPurchasesReportByDateDataSource"; }

    std::string_view indexTableBaseName() const override;
    std::string_view sectionTableBaseName() const override;
    std::vector<std::string> sectionColumns() const override;
    // Needs one entry for each entry of sectionColumns, in the same order.
    std::vector<std::string> sectionFields() const override;
};
