// The company's open invoices through the v2 provider's getAllOpenInvoices over 20,000 invoices of 2,000
// customers in the v2 tables (a twentieth of the customers inactive; about half of the invoices open; some
// pending or deleted; four terms and two sales taxes referenced), beside the same join and conditions
// through the bare sqlite3 C API filling plain structs with the same columns:
//
//   ratio v2_open_invoices MEASURED target 3 ok|over   getAllOpenInvoices (summary query, rows into
//       invoices with their customer, terms and sales tax) / one prepared statement into plain structs
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must list the same invoices.
//
//   build-release/bench/zk_bench_v2_open_invoices [--benchmark_repetitions=N (5 when not given)]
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
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"

namespace {

// Times the listing of open invoices from a filled cache, by the provider and by one SQLite
// statement, and compares the two. manager() creates and fills the database on its first call;
// bareStatement() then opens a read-only connection of its own to the same file, so the fill has
// to be committed by then. Each side returns how many invoices it listed, and main stops before
// any timing if these counts differ. The timed runs reuse the same provider, statement and rows.
constexpr int kCustomers = 2'000;
constexpr int kInvoices = 20'000;
constexpr double kTarget = 3.0;

// Ends the process at the first failure, so a database that was only partly filled is not
// measured.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "v2_open_invoices: %s failed\n", what);
        std::exit(1);
    }
}

// Short forms for the bound values of the inserts below. Amounts are given as decimal strings, so
// they do not pass through a binary double on their way into base::Value.
base::Value text(const std::string& value) { return base::Value(value); }
base::Value decimal(const char* value) { return base::Value(base::Decimal::fromString(value)); }

std::shared_ptr<bench::CompanyCacheManager>& manager() {
    // The fill runs once, inside the initialiser of the static, so every later call just returns
    // the open cache.
    static auto made = [] {
        auto m = bench::openCompanyCache("v2_open_invoices");
        // One transaction around more than 22,000 inserts; without it SQLite would commit each of
        // them separately, which makes the fill far slower.
        check(m->beginTransaction(), "begin");
        // Gives T0 to T3 with 15, 30, 45 and 60 days. Internal and external ids differ only in the
        // case of the first letter.
        for (int i = 0; i < 4; ++i)
            check(
                m->executeSQLUpdate("INSERT INTO terms_table (internalId, externalId, name, dueDays, active) "
                                    "VALUES (?, ?, ?, ?, 1)",
                                    {text("t" + std::to_string(i)), text("T" + std::to_string(i)),
                                     text("Net " + std::to_string(15 * (i + 1))),
                                     base::Value(static_cast<std::int64_t>(15 * (i + 1)))}),
                "terms");
        for (int i = 0; i < 2; ++i)
            check(m->executeSQLUpdate(
                      "INSERT INTO salestax_table (internalId, externalId, name, taxRate, active) "
                      "VALUES (?, ?, ?, ?, 1)",
                      {text("s" + std::to_string(i)), text("S" + std::to_string(i)),
                       text("Tax " + std::to_string(i)), decimal(i == 0 ? "8.25" : "5")}),
                  "sales tax");
        // Customer numbers that leave 7 when divided by 20 (7, 27, 47 and so on) are stored as
        // inactive.
        for (int i = 0; i < kCustomers; ++i)
            check(m->executeSQLUpdate(
                      "INSERT INTO customer_table (internalId, externalId, name, companyName, openBalance, "
                      "note, active) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {text("c" + std::to_string(i)), text("C" + std::to_string(i)),
                       text("Customer " + std::to_string(i)), text("Company " + std::to_string(i)),
                       decimal("1250.75"), text("Customer note"),
                       base::Value(static_cast<std::int64_t>(i % 20 == 7 ? 0 : 1))}),
                  "customer");
        for (int i = 0; i < kInvoices; ++i) {
            // Spreads the invoices over 400 days: invoice 450 falls 50 days after the first. The
            // due date is 30 days later whatever the terms say.
            const double day = 1700049600.0 + 86400.0 * (i % 400);
            // Even invoices keep a balance of 60.25, half of their total, and odd ones 0. Of the
            // 10,000 even ones 103 are pending and 99 deleted, with invoice 4952 being both, which
            // leaves 9,799 that are open, not pending and not deleted.
            const bool open = i % 2 == 0;
            // Customer, terms and sales tax are referred to by external id. Multiplying by 7
            // scatters the invoices over the customers: invoice 300 belongs to C100, as 2100
            // leaves 100 when divided by 2000. Because 7 and 2000 share no factor, each customer
            // gets exactly 10 invoices. Keep the bound values in the order of the question marks,
            // since currency, sync token and the four flags are literals in between.
            check(
                m->executeSQLUpdate(
                    "INSERT INTO invoice_table (internalId, externalId, customerId, termsId, salesTaxId, "
                    "invoiceNumber, "
                    "currency, txnDate, dueDate, totalAmount, balance, taxAmount, taxRate, subTotal, "
                    "discount, "
                    "discountRate, note, msg, syncToken, lastUpdateTime, customerTaxable, taxBeforeDiscount, "
                    "shippingAddressFromCustomer, billingAddressFromCustomer, status, deleted) "
                    "VALUES (?, ?, ?, ?, ?, ?, 'USD', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, 1, 0, 1, 1, "
                    "?, ?)",
                    {text("i" + std::to_string(i)),
                     text("I" + std::to_string(i)),
                     text("C" + std::to_string((i * 7) % kCustomers)),
                     text("T" + std::to_string(i % 4)),
                     text("S" + std::to_string(i % 2)),
                     text(std::to_string(5000 + i)),
                     base::Value(day),
                     base::Value(day + 30 * 86400.0),
                     decimal("120.50"),
                     decimal(open ? "60.25" : "0"),
                     decimal("10.50"),
                     decimal("8.25"),
                     decimal("110"),
                     decimal("0"),
                     decimal("0"),
                     text("Invoice note"),
                     text("Thank you for your business"),
                     base::Value(day),
                     i % 97 == 5 ? text("Pending") : text("Payable"),
                     i % 101 == 3 ? base::Value(static_cast<std::int64_t>(1)) : base::Value()}),
                "invoice");
        }
        // Needed before bareStatement() opens its connection, which cannot see rows that are not
        // committed.
        check(m->commit(), "commit");
        return m;
    }();
    return made;
}

// The same instance serves all calls, so whatever it keeps after the first list is there for the
// timed ones.
std::shared_ptr<ZKPFinancialDataProvider> provider() {
    static auto made = ZKPFinancialDataProvider::_sharedInstance();
    return made;
}

// Looks at the first invoice only, to make sure the provider did attach the customer, terms and
// sales tax and that the bare side is compared with that full work. The check is cheap enough to
// stay inside the timed call.
std::size_t oursOnce() {
    const auto found = provider()->getAllOpenInvoices(std::nullopt);
    check(found && !found->empty() && found->front()->customer() && found->front()->terms() &&
              found->front()->salesTax(),
          "ours");
    return found->size();
}

// The summary's 23 positional columns and the customer's named ones.
struct PlainInvoice {
    // Together 29 fields, one for each selected column. Numbers start at 0 and texts empty, which
    // is also what a NULL column is read as.
    std::string id, customerId, customerInternalId, invoiceNumber, customerName, currency, termsId, note, msg,
        salesTaxId, companyName, syncToken, customerExternalId, customerNote;
    double balance = 0, taxAmount = 0, taxRate = 0, subTotal = 0, totalAmount = 0, dueDate = 0, txnDate = 0,
           discount = 0, discountRate = 0, lastUpdateTime = 0, openBalance = 0;
    std::int64_t customerTaxable = 0, taxBeforeDiscount = 0, shippingFromCustomer = 0,
                 billingFromCustomer = 0;
};

// Connection and statement are made on the first call and kept, so preparing the SQL is not part
// of the timed runs. main triggers this with its bareOnce before the benchmark.
sqlite3_stmt* bareStatement() {
    static sqlite3_stmt* statement = [] {
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                  SQLITE_OK,
              "open");
        sqlite3_stmt* s = nullptr;
        // The position of each selected column is what bareOnce reads by, so a column added in the
        // middle shifts all the later indices. The IS NULL tests are needed because comparing NULL
        // yields NULL, which WHERE treats as no match. 'Pending' has no wildcard, so LIKE acts as
        // an equality test that ignores ASCII case. The LEFT JOIN keeps invoices whose terms are
        // unknown.
        check(
            sqlite3_prepare_v2(
                db,
                "SELECT invoice_table.internalId, invoice_table.customerId, customer_table.internalId, "
                "invoice_table.balance, invoice_table.taxAmount, invoice_table.taxRate, "
                "invoice_table.subTotal, "
                "invoice_table.totalAmount, invoice_table.dueDate, invoice_table.txnDate, "
                "invoice_table.invoiceNumber, "
                "customer_table.name, invoice_table.currency, invoice_table.termsId, invoice_table.note, "
                "invoice_table.msg, invoice_table.discount, invoice_table.salesTaxId, "
                "invoice_table.discountRate, "
                "customer_table.companyName, invoice_table.lastUpdateTime, invoice_table.syncToken, "
                "customer_table.openBalance, invoice_table.customerTaxable, invoice_table.taxBeforeDiscount, "
                "invoice_table.shippingAddressFromCustomer, invoice_table.billingAddressFromCustomer, "
                "customer_table.externalId, customer_table.note "
                "FROM invoice_table INNER JOIN customer_table ON "
                "(invoice_table.customerId=customer_table.externalId "
                "OR invoice_table.customerId=customer_table.internalId) "
                "LEFT JOIN terms_table ON (invoice_table.termsId=terms_table.externalId OR "
                "invoice_table.termsId=terms_table.internalId) "
                "WHERE (balance > 0.0) AND (invoice_table.deleted IS NULL OR invoice_table.deleted!=1) "
                "AND (invoice_table.status IS NULL OR invoice_table.status NOT LIKE 'Pending') "
                "AND customer_table.active=1",
                -1, &s, nullptr) == SQLITE_OK,
            "prepare");
        return s;
    }();
    return statement;
}

// The text is fetched before its length, since sqlite3_column_bytes then gives the size of that
// UTF-8 form. The copy is needed because SQLite's pointer is valid only until the next step or
// reset.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
             : std::string();
}

std::size_t bareOnce() {
    sqlite3_stmt* s = bareStatement();
    // Grows without a reserve, as the number of rows is not known before stepping, and is built
    // anew on each call.
    std::vector<PlainInvoice> invoices;
    while (sqlite3_step(s) == SQLITE_ROW) {
        PlainInvoice p;
        p.id = columnText(s, 0);
        p.customerId = columnText(s, 1);
        p.customerInternalId = columnText(s, 2);
        // The double and int64 readers convert whatever type is stored and give 0 for NULL, so
        // these columns need no NULL test.
        p.balance = sqlite3_column_double(s, 3);
        p.taxAmount = sqlite3_column_double(s, 4);
        p.taxRate = sqlite3_column_double(s, 5);
        p.subTotal = sqlite3_column_double(s, 6);
        p.totalAmount = sqlite3_column_double(s, 7);
        p.dueDate = sqlite3_column_double(s, 8);
        p.txnDate = sqlite3_column_double(s, 9);
        p.invoiceNumber = columnText(s, 10);
        p.customerName = columnText(s, 11);
        p.currency = columnText(s, 12);
        p.termsId = columnText(s, 13);
        p.note = columnText(s, 14);
        p.msg = columnText(s, 15);
        p.discount = sqlite3_column_double(s, 16);
        p.salesTaxId = columnText(s, 17);
        p.discountRate = sqlite3_column_double(s, 18);
        p.companyName = columnText(s, 19);
        p.lastUpdateTime = sqlite3_column_double(s, 20);
        p.syncToken = columnText(s, 21);
        p.openBalance = sqlite3_column_double(s, 22);
        // Columns 0 to 22 are the positional ones; from here on the four flags and the customer's
        // external id and note follow.
        p.customerTaxable = sqlite3_column_int64(s, 23);
        p.taxBeforeDiscount = sqlite3_column_int64(s, 24);
        p.shippingFromCustomer = sqlite3_column_int64(s, 25);
        p.billingFromCustomer = sqlite3_column_int64(s, 26);
        p.customerExternalId = columnText(s, 27);
        p.customerNote = columnText(s, 28);
        invoices.push_back(std::move(p));
    }
    // Returns the statement to its start for the next call and ends its read on the database.
    sqlite3_reset(s);
    // Only the size is used afterwards, so this keeps the compiler from dropping the filled
    // structs as unused work.
    benchmark::DoNotOptimize(invoices.data());
    return invoices.size();
}

void BM_V2OpenInvoicesInTurns(benchmark::State& state) {
    // Each lambda is one full listing. The bare connection is opened read-only, so its turns
    // cannot change what the next iteration finds.
    bench::runInTurns(state, [&] { return oursOnce(); }, [&] { return bareOnce(); });
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();
    // Comes before manager() and provider() are first called, as both create their object only
    // once.
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V2"));
    (void)manager();               // filled before anything is timed
    const auto ours = oursOnce();  // the customers cache filled, as after the first list
    // Also opens the bare connection and prepares its statement, so that neither falls into the
    // first timed iteration.
    const auto theirs = bareOnce();
    // It is the numbers of invoices that are compared. Zero is refused as well, because two empty
    // lists would agree and leave nothing to measure.
    if (ours != theirs || ours == 0) {
        std::fprintf(stderr, "the two sides list differently (%zu and %zu invoices)\n", ours, theirs);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_V2OpenInvoicesInTurns", BM_V2OpenInvoicesInTurns)
        ->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The total of 20,000 is written into the text, so it has to be changed along with kInvoices;
    // the listed number comes from the first run.
    std::printf("\nv2 open invoices / bare sqlite3 into plain structs, %zu listed of 20,000 invoices:\n",
                ours);
    // The name given to ratio() has to be the one registered above, since that is how the
    // measurement is looked up.
    const bool ok =
        bench::printRatio(stdout, "v2_open_invoices", reporter.ratio("BM_V2OpenInvoicesInTurns"), kTarget);
    // The provider's shared instances are dropped before the cache is closed; the result is
    // already in ok by then. Going over the target gives exit status 1, the same as a failed
    // check.
    ZKPFinancialDataProvider::cleanupSharedInstances();
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
