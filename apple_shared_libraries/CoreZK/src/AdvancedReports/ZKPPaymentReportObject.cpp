#include "AdvancedReports/ZKPPaymentReportObject.h"

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPPaymentReportObject;

const base::Class& ZKPPaymentReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy("ZKPPaymentReportObject", [](auto& c) {
        c.property("txnId", &Row::txnId, &Row::setTxnId)
            .property("customerId", &Row::customerId, &Row::setCustomerId)
            .property("txnDate", &Row::txnDate, &Row::setTxnDate)
            .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
            .property("currencyCode", &Row::currencyCode, &Row::setCurrencyCode)
            .property("paymentNumber", &Row::paymentNumber, &Row::setPaymentNumber)
            .protocol("ZKPSalesTransactionThinObject");
    });

std::vector<std::string> ZKPPaymentReportObject::fieldNames() const {
    return {"txnId", "customerId", "txnDate", "totalAmount", "currencyCode", "paymentNumber"};
}

std::string ZKPPaymentReportObject::queryStringForRowFromTable(std::string_view table) const {
    return ZKPSalesTransactionReportDataSource::rowQueryForFields(fieldNames(), table, "received_payment_table_v3");
}

std::string ZKPPaymentReportObject::description() const {
    return base::format("<%@: txnId: %@, paymentNumber: %@, customerId: %@, txnDate: %@, totalAmount: %@, currencyCode: %@>",
                        className(), txnId_, number_.value_or("(null)"), customerId_.value_or("(null)"),
                        txnDate_ ? base::format("%.0f", txnDate_->timeIntervalSince1970()) : std::string("(null)"),
                        totalAmount_ ? totalAmount_->toString() : std::string("(null)"), currencyCode_.value_or("(null)"));
}
