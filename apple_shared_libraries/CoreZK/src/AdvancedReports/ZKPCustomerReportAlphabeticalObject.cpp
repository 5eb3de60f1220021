/*
 * Gives the flat lists a row query that selects customers by identifier instead of from a prepared
 * table. Its columns must keep the order of the inherited fieldNames, because the aliases do not
 * cover all of them.
 */
#include "AdvancedReports/ZKPCustomerReportAlphabeticalObject.h"

#include "AdvancedReports/ZKPAdvancedReportThinObject.h"
#include "base/ClassBuilder.h"

const base::Class& ZKPCustomerReportAlphabeticalObject::runtimeClass =
    base::ClassBuilder<ZKPCustomerReportAlphabeticalObject, ZKPCustomerReportObject>::lazy(
        "ZKPCustomerReportAlphabeticalObject", [](auto&) {});

// The invoice conditions sit in the ON clause, so customers without an open invoice stay, with a
// null daysOverdue and a false last column. An identifier without a customer gives no row. There
// is no ORDER BY, so the row order must not be taken for the identifier order.
std::optional<std::string> ZKPCustomerReportAlphabeticalObject::queryStringForRowFromGroupedArray() const {
    return "SELECT customer_table_v3.id AS contactId, customer_table_v3.name, customer_table_v3.parentId, "
           "customer_table_v3.companyName, customer_table_v3.openBalance, customer_table_v3.openBalanceWithJobs, "
           "customer_table_v3.level, (" + todayText() + " - MIN(invoice_table_v3.dueDate)) / 86400 AS daysOverdue, "
           "MIN(invoice_table_v3.dueDate) IS NOT NULL FROM customer_table_v3"
           " LEFT JOIN invoice_table_v3 ON invoice_table_v3.customerId = customer_table_v3.id"
           " AND invoice_table_v3.balance > 0 AND (invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted != 1)"
           " WHERE customer_table_v3.id IN (" + std::string(kZKPAdvancedReportIdListPlace) +
           ") GROUP BY customer_table_v3.id";
}
