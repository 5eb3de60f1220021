/*
 * Describes a payment row to the runtime and to the row query, adding the payment number to the
 * fields shared by sales documents. The names in fieldNames() go to the shared query builder
 * together with the payments table, so a new column needs both a registered property and an entry
 * there.
 */
#include "AdvancedReports/ZKPPaymentReportObject.h"

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPPaymentReportObject;

const base::Class& ZKPPaymentReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy("ZKPPaymentReportObject", [](auto& c) {
        addSharedProperties(c)
            .property("paymentNumber", &Row::paymentNumber, &Row::setPaymentNumber)
            .protocol("ZKPSalesTransactionThinObject");
    });

std::vector<std::string> ZKPPaymentReportObject::fieldNames() const {
    return {"txnId", "customerId", "txnDate", "totalAmount", "currencyCode", "paymentNumber"};
}

std::string ZKPPaymentReportObject::queryStringForRowFromTable(std::string_view table) const {
    return ZKPSalesTransactionReportDataSource::rowQueryForFields(fieldNames(), table, "received_payment_table_v3");
}

// The shared part leaves the bracket open so that further fields can follow; it is closed here.
std::string ZKPPaymentReportObject::description() const { return describeSharedFields("paymentNumber") + ">"; }
