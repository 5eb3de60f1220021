/*
 * Describes a row of the summary by customer to the class registry and names the columns it is
 * read from.
 */
#include "AdvancedReports/ZKPInvoiceSummaryByCustomerReportObject.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPInvoiceSummaryByCustomerReportObject;

// The customer object is not registered: it comes from the hierarchy, not from a column.
const base::Class& ZKPInvoiceSummaryByCustomerReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>("ZKPInvoiceSummaryByCustomerReportObject")
        .property("customerId", &Row::customerId, &Row::setCustomerId)
        .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
        .property("totalOpenBalance", &Row::totalOpenBalance, &Row::setTotalOpenBalance);

// These names must match the column aliases of the summary table that ZKPInvoicesReport creates,
// or the row query would ask for columns that do not exist.
std::vector<std::string> ZKPInvoiceSummaryByCustomerReportObject::fieldNames() const {
    return {"customerId", "totalAmount", "totalOpenBalance"};
}

std::string ZKPInvoiceSummaryByCustomerReportObject::description() const {
    return base::format("<%@: customerId: %@, totalAmount: %@, totalOpenBalance: %@>", className(),
                        customerId_.value_or("(null)"), totalAmount_ ? totalAmount_->toString() : std::string("(null)"),
                        totalOpenBalance_ ? totalOpenBalance_->toString() : std::string("(null)"));
}
