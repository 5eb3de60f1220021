/*
 * Holds one invoice row for the invoice lists: its registered properties, the tests that sort it
 * by payment state, and the query that reads it. The data source asks for the row query, the
 * values arrive through the properties, and the payment tests then work from the balance and the
 * day count. Those tests treat a missing balance as unknown and answer false.
 */
#include "AdvancedReports/ZKPInvoiceReportObject.h"

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"

using Row = ZKPInvoiceReportObject;

// Each property pairs a name with a getter and a setter. The first eight names are also the ones
// fieldNames() asks for, so a renamed property has to be renamed there too.
const base::Class& ZKPInvoiceReportObject::runtimeClass =
    base::ClassBuilder<Row, ZKPAdvancedReportThinObjectBase>("ZKPInvoiceReportObject")
        .property("txnId", &Row::txnId, &Row::setTxnId)
        .property("customerId", &Row::customerId, &Row::setCustomerId)
        .property("txnDate", &Row::txnDate, &Row::setTxnDate)
        .property("dueDate", &Row::dueDate, &Row::setDueDate)
        .property("totalAmount", &Row::totalAmount, &Row::setTotalAmount)
        .property("balance", &Row::balance, &Row::setBalance)
        .property("currencyCode", &Row::currencyCode, &Row::setCurrencyCode)
        .property("invoiceNumber", &Row::invoiceNumber, &Row::setInvoiceNumber)
        .property("status", &Row::status, &Row::setStatus)
        .property("numDaysDue", &Row::numDaysDue, &Row::setNumDaysDue)
        .protocol("ZKPSalesTransactionThinObject");

namespace {
const base::Decimal kZero;
}

// An invoice due today has numDaysDue_ 0 and is not overdue; one due yesterday has 1 and is.
bool ZKPInvoiceReportObject::isOverdue() const { return balance_ && *balance_ > kZero && numDaysDue_ > 0; }

// The complement of isOverdue() for a positive balance: exactly one of the two holds. A balance
// below zero satisfies neither.
bool ZKPInvoiceReportObject::isOpen() const { return balance_ && *balance_ > kZero && numDaysDue_ <= 0; }

bool ZKPInvoiceReportObject::isPaid() const { return balance_ && *balance_ == kZero; }

bool ZKPInvoiceReportObject::isPartiallyPaid() const {
    return totalAmount_.value_or(kZero) - balance_.value_or(kZero) != kZero;
}

// The columns to select; status and numDaysDue are registered as properties but are not read by
// the row query.
std::vector<std::string> ZKPInvoiceReportObject::fieldNames() const {
    return {"txnId", "customerId", "txnDate", "dueDate", "totalAmount", "balance", "currencyCode", "invoiceNumber"};
}

// Adds the invoice table to the shared row query, which joins it to the given work table.
std::string ZKPInvoiceReportObject::queryStringForRowFromTable(std::string_view table) const {
    return ZKPSalesTransactionReportDataSource::rowQueryForFields(fieldNames(), table, "invoice_table_v3");
}

std::string ZKPInvoiceReportObject::description() const {
    return base::format("<%@: id: %@, balance: %@, total: %@, daysDue: %lld, currency: %@, number: %@>", className(),
                        txnId_, balance_ ? balance_->toString() : std::string("(null)"),
                        totalAmount_ ? totalAmount_->toString() : std::string("(null)"),
                        static_cast<long long>(numDaysDue_), currencyCode_.value_or("(null)"),
                        invoiceNumber_.value_or("(null)"));
}
