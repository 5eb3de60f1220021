/*
 * Supplies the table and column names with which the sectioned base class reads purchases grouped
 * by the category of their lines; this class adds no query of its own.
 */
#include "AdvancedReports/ZKPPurchasesReportByCategoryDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReportByCategoryDataSource, ZKPPurchasesReportBySectionDataSource>::lazy(
        "ZKPPurchasesReportByCategoryDataSource", [](auto&) {});
}

std::string_view ZKPPurchasesReportByCategoryDataSource::indexTableBaseName() const { return "purchasesreport_bycategory"; }

std::string_view ZKPPurchasesReportByCategoryDataSource::sectionTableBaseName() const {
    return "purchasesreport_bycategorysections";
}

std::vector<std::string> ZKPPurchasesReportByCategoryDataSource::sectionColumns() const {
    // Pairs by position with sectionFields: lineRootAccountId, the root account of the line and
    // not of the payment, lands in accountId.
    return {"lineRootAccountId", "accountName", "total"};
}

std::vector<std::string> ZKPPurchasesReportByCategoryDataSource::sectionFields() const {
    return {"accountId", "accountName", "total"};
}
