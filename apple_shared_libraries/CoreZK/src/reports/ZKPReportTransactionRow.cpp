/*
 * Builds the SELECT for invoices or estimates joined to their customers, and turns the resulting
 * rows into model objects. select() fixes one order of 19 columns, and the readers fetch by index,
 * so a column moved or added there must be matched in them. Positions 0 and 7 to 9 depend on the
 * kind, so a row must go to the reader of the kind it was selected for.
 */
#include "reports/ZKPReportTransactionRow.h"

#include "base/Format.h"
#include "db/ResultSet+ZKPExtensions.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEstimate.h"
#include "sql/ResultSet.h"

namespace {

// Fills the fields at positions common to both kinds. Index 5, the transaction's customerId, is
// not read, as the join makes it equal to the customer id at index 12.
void readCommon(const sql::ResultSet& rs, ZKPSalesTransaction& txn) {
    txn.setInternalId(rs.stringForColumnIndex(1));
    txn.setExternalId(rs.stringForColumnIndex(2));
    txn.setCreateTime(rs.dateForColumnIndex(3));
    txn.setLastUpdateTime(rs.dateForColumnIndex(4));
    txn.setRawTxnDate(rs.dateForColumnIndex(6));
    txn.setIsDeleted(rs.boolForColumnIndex(10));
    // Each row gets its own customer object, even when several rows name the same customer.
    auto customer = std::make_shared<ZKPCustomer>();
    customer->setInternalId(rs.stringForColumnIndex(11));
    customer->setExternalId(rs.stringForColumnIndex(12));
    customer->setOpenBalance(decimalNumberForColumnIndex(rs, 13));
    customer->setCreditLimit(decimalNumberForColumnIndex(rs, 14));
    customer->setName(rs.stringForColumnIndex(15));
    customer->setLastName(rs.stringForColumnIndex(16));
    customer->setFirstName(rs.stringForColumnIndex(17));
    customer->setCompanyName(rs.stringForColumnIndex(18));
    txn.setCustomer(customer);
}

}  // namespace

std::string ZKPReportTransactionRow::select(Kind kind, bool v3) {
    const bool invoice = kind == Kind::Invoice;
    // With the V3 tables "id" is selected twice, so internal and external id receive the same
    // value and later positions do not shift.
    return base::format(
        "SELECT t.%@ AS txnNumber, t.%@, t.%@, t.createTime, t.lastUpdateTime, t.customerId, t.txnDate, %@, "
        "%@, %@, "
        "t.deleted, c.%@, c.%@, c.openBalance, c.creditLimit, c.name, c.lastName, c.firstName, c.companyName "
        "FROM %@ t JOIN %@ c ON t.customerId = c.%@",
        invoice ? "invoiceNumber" : "estimateNumber", v3 ? "id" : "internalId", v3 ? "id" : "externalId",
        invoice ? "t.dueDate" : "NULL AS dueDate", invoice ? "t.totalAmount" : "t.status",
        invoice ? "t.balance" : "t.totalAmount", v3 ? "id" : "internalId", v3 ? "id" : "externalId",
        invoice ? (v3 ? "invoice_table_v3" : "invoice_table") : (v3 ? "estimate_table_v3" : "estimate_table"),
        v3 ? "customer_table_v3" : "customer_table", v3 ? "id" : "externalId");
}

std::shared_ptr<ZKPInvoice> ZKPReportTransactionRow::invoiceFromRow(
    const sql::ResultSet& rs, const ZKPInvoice::CompanyDefaults& defaults) {
    auto invoice = std::make_shared<ZKPInvoice>(defaults);
    invoice->setInvoiceNumber(rs.stringForColumnIndex(0));
    invoice->setDueDate(rs.dateForColumnIndex(7));
    invoice->setTotalAmount(decimalNumberForColumnIndex(rs, 8));
    invoice->setBalance(decimalNumberForColumnIndex(rs, 9));
    readCommon(rs, *invoice);
    return invoice;
}

std::shared_ptr<ZKPEstimate> ZKPReportTransactionRow::estimateFromRow(const sql::ResultSet& rs) {
    auto estimate = std::make_shared<ZKPEstimate>();
    estimate->setEstimateNumber(rs.stringForColumnIndex(0));
    // Position 7 is a literal NULL for estimates, there only to keep the columns after it aligned
    // with those of invoices.
    estimate->setDueDate(std::nullopt);
    estimate->setStatus(rs.stringForColumnIndex(8));
    estimate->setTotalAmount(decimalNumberForColumnIndex(rs, 9));
    readCommon(rs, *estimate);
    return estimate;
}
