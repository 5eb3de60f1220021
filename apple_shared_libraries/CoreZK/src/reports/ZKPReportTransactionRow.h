#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/accounting/ZKPInvoice.h"

class ZKPEstimate;
namespace sql {
class ResultSet;
}

// The 19-column row of the invoice and estimate list reports: the transaction's number, ids, times, days and
// amounts, then its customer's ids, balance, credit limit and names, from the transaction table joined to
// its customer (by `id` in the V3 tables, by the customer's external id in the older ones).
class ZKPReportTransactionRow {
public:
    enum class Kind { Invoice, Estimate };

    // "SELECT <the 19 columns> FROM <table> t JOIN <customers> c ON ..." of the table set; the caller adds
    // its WHERE and ORDER BY, naming the transaction's columns with "t.".
    static std::string select(Kind kind, bool v3Tables);
    // A new invoice or estimate with a new customer from the current row.
    static std::shared_ptr<ZKPInvoice> invoiceFromRow(const sql::ResultSet& rs,
                                                      const ZKPInvoice::CompanyDefaults& defaults);
    static std::shared_ptr<ZKPEstimate> estimateFromRow(const sql::ResultSet& rs);
};
