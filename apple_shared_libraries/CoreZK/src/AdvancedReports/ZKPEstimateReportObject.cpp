/*
 * Lets an estimate row be filled by property name from a query that joins the list table to the
 * estimates table. The names in fieldNames and the registered properties have to agree.
 */
#include "AdvancedReports/ZKPEstimateReportObject.h"

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPEstimateReportObject;

const base::Class& ZKPEstimateReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy("ZKPEstimateReportObject", [](auto& c) {
        // The shared properties go in first; the two added here are the ones particular to
        // estimates.
        addSharedProperties(c)
            .property("status", &Row::status, &Row::setStatus)
            .property("estimateNumber", &Row::estimateNumber, &Row::setEstimateNumber)
            .protocol("ZKPSalesTransactionThinObject");
    });

std::vector<std::string> ZKPEstimateReportObject::fieldNames() const {
    return {"txnId", "customerId", "txnDate", "status", "totalAmount", "currencyCode", "estimateNumber"};
}

std::string ZKPEstimateReportObject::queryStringForRowFromTable(std::string_view table) const {
    return ZKPSalesTransactionReportDataSource::rowQueryForFields(fieldNames(), table, "estimate_table_v3");
}

std::string ZKPEstimateReportObject::description() const {
    // The status comes last and ends the text with ">"; a missing status prints as (null).
    return describeSharedFields("estimateNumber") + base::format(", status: %@>", status_.value_or("(null)"));
}
