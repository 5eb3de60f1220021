// The company's open invoices through ZKPInvoiceDA::getAllOpenInvoices over 50,000 invoices of 2,000
// customers (a twentieth of them inactive; about half of the invoices open; some pending or deleted), with
// the customers, terms and tax codes in their memory caches, beside the same join and conditions through
// the bare sqlite3 C API filling plain structs with the same 24 columns, the customer's name among them:
//
//   ratio open_invoices MEASURED target 3 ok|over   getAllOpenInvoices (summary query, rows into invoices,
//       customer, terms and tax code from memory) / one prepared statement into plain structs
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must list the same invoices.
//
//   build-release/bench/zk_bench_open_invoices [--benchmark_repetitions=N (5 when not given)]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CompanyCache.h"
#include "Ratio.h"
#include "base/Thread.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPInvoiceDA.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"

namespace {

// As 7 and 2,000 share no factor, the invoices spread evenly: 50,000 / 2,000 = 25 for each
// customer.
constexpr int kCustomers = 2'000;
constexpr int kInvoices = 50'000;
constexpr double kTarget = 3.0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "open_invoices: %s failed\n", what);
        std::exit(1);
    }
}

// Builds the fixture on the first call and returns the same manager afterwards. The ids made here
// (t0 to t3, x0 to x2, c0 to c1999) are the ones the invoices refer to, so changing a count means
// changing the matching modulus in the invoice loop.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("open_invoices");
        // Everything up to the commit is one transaction, which spares SQLite a separate commit
        // for each of the more than 52,000 rows.
        check(m->beginTransaction(), "begin");
        // A synchronised company has its preferences and its company record.
        check(m->executeSQLUpdate(
                  "INSERT INTO preferences_table_v3 (id, syncToken, jsonData) VALUES ('1', '0', '{}')", {}),
              "preferences");
        check(m->executeSQLUpdate("INSERT INTO company_information_table_v3 (id, syncToken, companyName) "
                                  "VALUES ('1', '0', 'Bench Company')",
                                  {}),
              "company");
        // Gives Net 15, Net 30, Net 45 and Net 60, with dueDays equal to the number in the name.
        for (int i = 0; i < 4; ++i)
            check(m->executeSQLUpdate("INSERT INTO terms_table_v3 (id, name, dueDays, active) VALUES (?, ?, ?, 1)",
                                      {base::Value("t" + std::to_string(i)), base::Value("Net " + std::to_string(15 * (i + 1))),
                                       base::Value(static_cast<std::int64_t>(15 * (i + 1)))}),
                  "terms");
        for (int i = 0; i < 3; ++i)
            check(m->executeSQLUpdate("INSERT INTO salestaxcode_table_v3 (id, name, isTaxable, active) VALUES (?, ?, ?, 1)",
                                      {base::Value("x" + std::to_string(i)), base::Value("Code " + std::to_string(i)),
                                       base::Value(static_cast<std::int64_t>(i % 2))}),
                  "tax code");
        // Customers 7, 27, 47 and so on are inactive: 100 of the 2,000.
        for (int i = 0; i < kCustomers; ++i)
            check(m->executeSQLUpdate("INSERT INTO customer_table_v3 (id, name, active) VALUES (?, ?, ?)",
                                      {base::Value("c" + std::to_string(i)), base::Value("Customer " + std::to_string(i)),
                                       base::Value(static_cast<std::int64_t>(i % 20 == 7 ? 0 : 1))}),
                  "customer");
        for (int i = 0; i < kInvoices; ++i) {
            // Transaction dates cycle through 400 successive days, and each due date is 30 days
            // later whatever the terms say.
            const double day = 1700049600.0 + 86400.0 * (i % 400);
            const bool open = i % 2 == 0;
            // Even i leaves 60.25 of 120.50 unpaid, odd i leaves 0. Status and deleted are
            // sometimes NULL, so both halves of the query's IS NULL tests meet rows. Invoice 102
            // has a balance but is pending (102 % 97 = 5), and 104 has one but is deleted (104 %
            // 101 = 3); neither belongs in the list.
            check(m->executeSQLUpdate(
                      "INSERT INTO invoice_table_v3 (id, syncToken, invoiceNumber, customerId, termsId, txnTaxCodeId, "
                      "txnDate, dueDate, totalAmount, balance, taxAmount, subTotal, currencyCode, status, deleted) "
                      "VALUES (?, '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'USD', ?, ?)",
                      {base::Value(std::to_string(100000 + i)), base::Value(std::to_string(5000 + i)),
                       base::Value("c" + std::to_string((i * 7) % kCustomers)), base::Value("t" + std::to_string(i % 4)),
                       base::Value("x" + std::to_string(i % 3)), base::Value(day), base::Value(day + 30 * 86400.0),
                       base::Value(base::Decimal::fromString("120.50")),
                       base::Value(base::Decimal::fromString(open ? "60.25" : "0")),
                       base::Value(base::Decimal::fromString("10.50")), base::Value(base::Decimal::fromString("110")),
                       i % 97 == 5 ? base::Value(std::string("Pending")) : i % 3 == 0 ? base::Value() : base::Value(std::string("Payable")),
                       i % 101 == 3 ? base::Value(static_cast<std::int64_t>(1)) : base::Value()}),
                  "invoice");
        }
        // bareStatement() reads through a second connection, which sees these rows only once they
        // are committed.
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

// Looks at the first invoice's customer, terms and tax code to make sure that the linked objects
// were really filled in; otherwise this side would be timed for less work than intended.
std::size_t oursOnce() {
    const auto found = ZKPInvoiceDA::accessor()->getAllOpenInvoices(std::nullopt);
    check(found && found->front()->customer() && found->front()->terms() && found->front()->salesTaxCode(), "ours");
    return found->size();
}

// The summary's 24 columns.
struct PlainInvoice {
    // Text columns are owned copies, because SQLite's own buffers do not outlive the next step.
    std::string id, syncToken, txnTaxCodeId, invoiceNumber, currencyCode, memo, privateNote, termsId, customerId,
        customerName;
    // Amounts and dates are read as doubles, and SQLite turns a NULL column into 0.
    double balance = 0, taxAmount = 0, taxRate = 0, subTotal = 0, totalAmount = 0, dueDate = 0, txnDate = 0,
           shippingAmount = 0, discountRate = 0, discountAmount = 0, depositAmount = 0, lastUpdateTime = 0;
    std::int64_t taxAfterDiscount = 0, globalTaxCalculation = 0;
};

// Opened and prepared once, in main's comparison run, so timed calls just step and reset the same
// statement.
sqlite3_stmt* bareStatement() {
    static sqlite3_stmt* statement = [] {
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
              "open");
        sqlite3_stmt* s = nullptr;
        // The column list comes from the accessor, so both sides select the same fields. The IS
        // NULL tests are needed because NULL != 1 and NULL NOT LIKE 'Pending' yield NULL, which
        // WHERE treats as false, and such invoices would vanish. The joined SQL string is a
        // temporary that lives until the prepare call has returned.
        check(sqlite3_prepare_v2(
                  db,
                  ("SELECT " + ZKPInvoiceDA::accessor()->getSummaryFields() + " FROM invoice_table_v3 "
                  "INNER JOIN customer_table_v3 ON customerId=customer_table_v3.id AND customer_table_v3.active=1 "
                  "WHERE (balance > 0.0) AND (invoice_table_v3.deleted IS NULL OR invoice_table_v3.deleted!=1) "
                  "AND (invoice_table_v3.status IS NULL OR invoice_table_v3.status NOT LIKE 'Pending')")
                      .c_str(),
                  -1, &s, nullptr) == SQLITE_OK,
              "prepare");
        return s;
    }();
    return statement;
}

// The text is fetched before its length, so that the byte count belongs to the UTF-8 form just
// produced. NULL becomes an empty string, which makes it look the same as empty text.
std::string text(sqlite3_stmt* statement, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::size_t bareOnce() {
    sqlite3_stmt* s = bareStatement();
    // A new vector each time, so that allocating and growing the list counts as part of the bare
    // side's work.
    std::vector<PlainInvoice> invoices;
    while (sqlite3_step(s) == SQLITE_ROW) {
        PlainInvoice p;
        // Columns are read by position, 0 to 23, in the order getSummaryFields() lists them. A
        // field added, removed or moved there has to be followed here, or values land in the wrong
        // members without any error.
        p.id = text(s, 0);
        p.syncToken = text(s, 1);
        p.balance = sqlite3_column_double(s, 2);
        p.taxAmount = sqlite3_column_double(s, 3);
        p.taxRate = sqlite3_column_double(s, 4);
        p.txnTaxCodeId = text(s, 5);
        p.subTotal = sqlite3_column_double(s, 6);
        p.totalAmount = sqlite3_column_double(s, 7);
        p.dueDate = sqlite3_column_double(s, 8);
        p.txnDate = sqlite3_column_double(s, 9);
        p.invoiceNumber = text(s, 10);
        p.currencyCode = text(s, 11);
        p.memo = text(s, 12);
        p.privateNote = text(s, 13);
        p.shippingAmount = sqlite3_column_double(s, 14);
        p.discountRate = sqlite3_column_double(s, 15);
        p.discountAmount = sqlite3_column_double(s, 16);
        p.taxAfterDiscount = sqlite3_column_int64(s, 17);
        p.depositAmount = sqlite3_column_double(s, 18);
        p.termsId = text(s, 19);
        p.customerId = text(s, 20);
        p.globalTaxCalculation = sqlite3_column_int64(s, 21);
        p.lastUpdateTime = sqlite3_column_double(s, 22);
        p.customerName = text(s, 23);
        invoices.push_back(std::move(p));
    }
    // Returns the statement to its start for the next call and ends the read it held open on the
    // file.
    sqlite3_reset(s);
    // Nothing else reads the structs, so without this the compiler could leave out part of the
    // work of filling them.
    benchmark::DoNotOptimize(invoices.data());
    return invoices.size();
}

void BM_OpenInvoicesInTurns(benchmark::State& state) {
    bench::runInTurns(state, [&] { return oursOnce(); }, [&] { return bareOnce(); });
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();
    (void)manager();  // filled before anything is timed
    // The three caches are loaded after manager() has filled the tables and before the first
    // oursOnce(), so that looking up customers, terms and tax codes does not add queries to the
    // timed side.
    ZKPCustomerDataAccessor::accessor()->readEntitiesIntoMemCache();
    ZKPDataAccessor::accessor<ZKPTermsDA>()->readEntitiesIntoMemCache();
    ZKPSalesTaxCodeDataAccessor::accessor()->readEntitiesIntoMemCache();
    const auto ours = oursOnce();
    const auto theirs = bareOnce();
    // The comparison is by number of invoices, not by id. Zero is refused as well, since two empty
    // lists would agree. Running each side once here also does the first-use setup before timing
    // begins.
    if (ours != theirs || ours == 0) {
        std::fprintf(stderr, "the two sides list differently (%zu and %zu invoices)\n", ours, theirs);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_OpenInvoicesInTurns", BM_OpenInvoicesInTurns)->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nopen invoices / bare sqlite3 into plain structs, %zu listed of 50,000 invoices:\n", ours);
    // A ratio over the target makes the exit status 1, so a script can act on it without reading
    // the output.
    const bool ok = bench::printRatio(stdout, "open_invoices", reporter.ratio("BM_OpenInvoicesInTurns"), kTarget);
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
