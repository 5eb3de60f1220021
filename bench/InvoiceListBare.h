#pragma once

// The invoices report's all-invoices list through the bare sqlite3 C API: the open and paid tables, the
// paid count and both aging queries (the due buckets from today on, and the overdue ones), as the report
// writes them, stepped on a connection of the cache file with the custom SQL functions.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BareSQL.h"
#include "db/ZKPCustomSQLiteFunctions.h"

namespace bench {

class InvoiceListBare {
public:
    // paid, 60+, 31-60, 1-30, within 7, within 30, after 30.
    using Counts = std::array<std::int64_t, 7>;

    explicit InvoiceListBare(const std::string& file) {
        bareCheck(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, "open");
        bareCheck(ZKPCreateCustomSQLiteFunctions(db_), "functions");
    }
    ~InvoiceListBare() { sqlite3_close(db_); }
    InvoiceListBare(const InvoiceListBare&) = delete;
    InvoiceListBare& operator=(const InvoiceListBare&) = delete;

    // The list's counts for the day `now` (seconds since 1970 of its 12:00 UTC).
    Counts list(double now) {
        sqlite3* db = db_;
        const std::string open = std::string("invoice_table_v3.balance > 0 AND ") + kNotDeleted;
        bareExec(db, "DROP TABLE IF EXISTS bare_open");
        bareExec(
            db, "CREATE TABLE bare_open AS SELECT invoice_table_v3.id AS txnId FROM invoice_table_v3 WHERE " +
                    open +
                    " ORDER BY invoice_table_v3.dueDate IS NULL, invoice_table_v3.dueDate ASC, "
                    "invoice_table_v3.txnDate "
                    "DESC, invoice_table_v3.balance DESC");
        bareExec(db, "DROP TABLE IF EXISTS bare_paid");
        bareExec(db,
                 std::string("CREATE TABLE bare_paid AS SELECT invoice_table_v3.id AS txnId FROM "
                             "invoice_table_v3 INNER JOIN "
                             "customer_table_v3 ON invoice_table_v3.customerId = customer_table_v3.id WHERE "
                             "invoice_table_v3.balance <= 0 AND ") +
                     kNotDeleted +
                     " AND customer_table_v3.active = 1 ORDER BY invoice_table_v3.txnDate DESC, "
                     "invoice_table_v3.totalAmount DESC");
        Counts counts{};
        query(db, "SELECT count(*) FROM bare_paid", {},
              [&](sqlite3_stmt* s) { counts[0] = sqlite3_column_int64(s, 0); });
        // Each row: bucket, count, sum (read as text, as the report reads decimals).
        const auto buckets = [&](std::size_t first) {
            return [&counts, first](sqlite3_stmt* s) {
                const auto bucket = sqlite3_column_int64(s, 0);
                benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
                if (bucket >= 1 && bucket <= 3)
                    counts[first + static_cast<std::size_t>(bucket) - 1] = sqlite3_column_int64(s, 1);
            };
        };
        query(db,
              "SELECT CASE WHEN invoice_table_v3.dueDate IS NULL THEN 3 ELSE "
              "ZKP_partition_value_into_three_buckets(invoice_table_v3.dueDate, ?1, ?2, ?3) END AS bucket, "
              "count(*), "
              "ZKP_financial_sum(invoice_table_v3.balance) FROM invoice_table_v3 WHERE " +
                  open +
                  " AND (invoice_table_v3.dueDate >= ?1 OR invoice_table_v3.dueDate IS NULL) GROUP BY bucket "
                  "ORDER BY bucket",
              {now, now + 691200, now + 2678400}, buckets(4));
        // The overdue buckets come oldest first: 60+, 31-60, 1-30.
        query(db,
              "SELECT ZKP_partition_value_into_three_buckets(invoice_table_v3.dueDate, 0, ?2, ?3) AS bucket, "
              "count(*), "
              "ZKP_financial_sum(invoice_table_v3.balance) FROM invoice_table_v3 WHERE " +
                  open + " AND invoice_table_v3.dueDate < ?1 GROUP BY bucket ORDER BY bucket",
              {now, now - 5184000, now - 2592000}, buckets(1));
        return counts;
    }

private:
    static constexpr const char* kNotDeleted =
        "(invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted != 1)";

    // Steps the statement with its doubles bound; each row goes to `row`.
    template <class Row>
    static void query(sqlite3* db, const std::string& sql, std::vector<double> args, Row row) {
        sqlite3_stmt* statement = nullptr;
        bareCheck(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK, "prepare");
        for (std::size_t i = 0; i < args.size(); ++i)
            bareCheck(sqlite3_bind_double(statement, static_cast<int>(i + 1), args[i]) == SQLITE_OK, "bind");
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    }

    sqlite3* db_ = nullptr;
};

}  // namespace bench
