/*
 * Describes a sales receipt row to the class registry and to the row query, adding the receipt
 * number to the shared fields. The number is stored in the base's number_, so the description
 * needs only its label.
 */
#include "AdvancedReports/ZKPSalesReceiptReportObject.h"

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPSalesReceiptReportObject;

const base::Class& ZKPSalesReceiptReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy("ZKPSalesReceiptReportObject", [](auto& c) {
        addSharedProperties(c)
            .property("salesReceiptNumber", &Row::salesReceiptNumber, &Row::setSalesReceiptNumber)
            .protocol("ZKPSalesTransactionThinObject");
    });

// These are the six property names registered above, and they go straight into the row query's
// field list.
std::vector<std::string> ZKPSalesReceiptReportObject::fieldNames() const {
    return {"txnId", "customerId", "txnDate", "totalAmount", "currencyCode", "salesReceiptNumber"};
}

std::string ZKPSalesReceiptReportObject::queryStringForRowFromTable(std::string_view table) const {
    return ZKPSalesTransactionReportDataSource::rowQueryForFields(fieldNames(), table, "salesreceipt_table_v3");
}

std::string ZKPSalesReceiptReportObject::description() const { return describeSharedFields("salesReceiptNumber") + ">"; }
