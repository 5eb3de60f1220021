/*
 * Builds the common part of a row's description from its stored fields, with the date rounded to
 * whole seconds by "%.0f" and the bracket left open so that a row class can append its own text.
 */
#include "AdvancedReports/ZKPSalesDocumentReportObject.h"

#include "base/Format.h"

std::string ZKPSalesDocumentReportObject::describeSharedFields(std::string_view numberName) const {
    return base::format("<%@: txnId: %@, %@: %@, customerId: %@, txnDate: %@, totalAmount: %@, currencyCode: %@",
                        className(), txnId_, std::string(numberName), number_.value_or("(null)"),
                        customerId_.value_or("(null)"),
                        txnDate_ ? base::format("%.0f", txnDate_->timeIntervalSince1970()) : std::string("(null)"),
                        totalAmount_ ? totalAmount_->toString() : std::string("(null)"), currencyCode_.value_or("(null)"));
}
