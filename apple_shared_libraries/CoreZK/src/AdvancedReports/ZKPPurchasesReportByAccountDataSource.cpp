/*
 * Supplies the table and column names with which the sectioned base class reads purchases grouped
 * by account; the queries and the index arithmetic stay in the base.
 */
#include "AdvancedReports/ZKPPurchasesReportByAccountDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReportByAccountDataSource, ZKPPurchasesReportBySectionDataSource>::lazy(
        "ZKPPurchasesReportByAccountDataSource", [](auto&) {});
}

std::string_view ZKPPurchasesReportByAccountDataSource::indexTableBaseName() const { return "purchasesreport_byaccount"; }

std::string_view ZKPPurchasesReportByAccountDataSource::sectionTableBaseName() const {
    return "purchasesreport_byaccountsections";
}

std::vector<std::string> ZKPPurchasesReportByAccountDataSource::sectionColumns() const {
    // Matched by position with sectionFields, so rootAccountId fills the field accountId. Change
    // both lists together.
    return {"rootAccountId", "accountName", "total"};
}

std::vector<std::string> ZKPPurchasesReportByAccountDataSource::sectionFields() const {
    return {"accountId", "accountName", "total"};
}
