#include "AdvancedReports/ZKPSalesReceiptReportObject.h"

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPSalesReceiptReportObject;

const base::Class& ZKPSalesReceiptReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy(
        "ZKPSalesReceiptReportObject", [](auto& c) {
            c.property("txnId", &Row::txnId, &Row::setTxnId)
                .property("customerId", &Row::customerId, &Row::setCustomerId)
                .property("txnDate", &Row::txnDate, &Row::setTxnDate)
                .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
                .property("currencyCode", &Row::currencyCode, &Row::setCurrencyCode)
                .property("salesReceiptNumber", &Row::salesReceiptNumber, &Row::setSalesReceiptNumber)
                .protocol("ZKPSalesTransactionThinObject");
        });

std::vector<std::string> ZKPSalesReceiptReportObject::fieldNames() const {
    return {"txnId", "customerId", "txnDate", "totalAmount", "currencyCode", "salesReceiptNumber"};
}

std::string ZKPSalesReceiptReportObject::queryStringForRowFromTable(std::string_view table) const {
    return ZKPSalesTransactionReportDataSource::rowQueryForFields(fieldNames(), table, "salesreceipt_table_v3");
}

std::string ZKPSalesReceiptReportObject::description() const {
    return base::format("<%@: txnId: %@, salesReceiptNumber: %@, customerId: %@, txnDate: %@, totalAmount: %@, currencyCode: %@>",
                        className(), txnId_, number_.value_or("(null)"), customerId_.value_or("(null)"),
                        txnDate_ ? base::format("%.0f", txnDate_->timeIntervalSince1970()) : std::string("(null)"),
                        totalAmount_ ? totalAmount_->toString() : std::string("(null)"), currencyCode_.value_or("(null)"));
}
