#include "AdvancedReports/ZKPEstimateReportObject.h"

#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPEstimateReportObject;

const base::Class& ZKPEstimateReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>::lazy("ZKPEstimateReportObject", [](auto& c) {
        c.property("txnId", &Row::txnId, &Row::setTxnId)
            .property("customerId", &Row::customerId, &Row::setCustomerId)
            .property("txnDate", &Row::txnDate, &Row::setTxnDate)
            .property("status", &Row::status, &Row::setStatus)
            .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
            .property("currencyCode", &Row::currencyCode, &Row::setCurrencyCode)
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
    return base::format("<%@: txnId: %@, estimateNumber: %@, customerId: %@, txnDate: %@, totalAmount: %@, "
                        "currencyCode: %@, status: %@>",
                        className(), txnId_, estimateNumber_.value_or("(null)"), customerId_.value_or("(null)"),
                        txnDate_ ? base::format("%.0f", txnDate_->timeIntervalSince1970()) : std::string("(null)"),
                        totalAmount_ ? totalAmount_->toString() : std::string("(null)"), currencyCode_.value_or("(null)"),
                        status_.value_or("(null)"));
}
