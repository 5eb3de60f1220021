/*
 * Supplies the table and column names with which the sectioned base class reads purchases grouped
 * by date; the size of a group is not known here.
 */
#include "AdvancedReports/ZKPPurchasesReportByDateDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReportByDateDataSource, ZKPPurchasesReportBySectionDataSource>::lazy(
        "ZKPPurchasesReportByDateDataSource", [](auto&) {});
}

std::string_view ZKPPurchasesReportByDateDataSource::indexTableBaseName() const { return "purchasesreport_bydate"; }

std::string_view ZKPPurchasesReportByDateDataSource::sectionTableBaseName() const {
    return "purchasesreport_bydatesections";
}

std::vector<std::string> ZKPPurchasesReportByDateDataSource::sectionColumns() const {
    // Two columns only, as a date group has no separate name; the order must match sectionFields,
    // which receives the values by position.
    return {"txnDateGroup", "total"};
}

std::vector<std::string> ZKPPurchasesReportByDateDataSource::sectionFields() const { return {"txnDateGroup", "total"}; }
