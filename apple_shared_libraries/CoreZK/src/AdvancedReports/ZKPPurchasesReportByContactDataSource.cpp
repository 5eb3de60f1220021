/*
 * Picks the pair of tables for a list grouped by contact, from the entity type held in the data
 * source. The type is consulted at each call, so it has to be set before a table is named, filled
 * or read.
 */
#include "AdvancedReports/ZKPPurchasesReportByContactDataSource.h"

#include "base/ClassBuilder.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPPurchasesReportByContactDataSource, ZKPPurchasesReportBySectionDataSource>::lazy(
        "ZKPPurchasesReportByContactDataSource", [](auto&) {});
}

std::string_view ZKPPurchasesReportByContactDataSource::indexTableBaseName() const {
    if (entityType_ == "Vendor") return "purchasesreport_byvendor";
    if (entityType_ == "Customer") return "purchasesreport_bycustomer";
    // An empty base name becomes an empty table name, and the row reads then return nothing
    // instead of running a query.
    return {};
}

std::string_view ZKPPurchasesReportByContactDataSource::sectionTableBaseName() const {
    if (entityType_ == "Vendor") return "purchasesreport_byvendorsections";
    if (entityType_ == "Customer") return "purchasesreport_bycustomersections";
    return {};
}

std::vector<std::string> ZKPPurchasesReportByContactDataSource::sectionColumns() const {
    // Both entity types share these columns, so their section tables need the same layout.
    return {"contactId", "contactName", "total"};
}

std::vector<std::string> ZKPPurchasesReportByContactDataSource::sectionFields() const {
    return {"contactId", "contactName", "total"};
}
