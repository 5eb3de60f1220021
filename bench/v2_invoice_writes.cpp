// One fetched page of 300 invoices of 5 lines each, half of them unchanged since the cache last held them,
// through the v2 provider's updateEntitiesCache, beside the same statements through the bare sqlite3 C API
// with prepared statements in one transaction: the changed-transaction query per invoice, one delete of the
// changed invoices' line rows, their line inserts and their header INSERT OR REPLACE.
//
//   ratio v2_invoice_writes MEASURED target 1.5 ok|over   updateEntitiesCache (filter, lines, custom
//       address look-up, header) / the same statements prepared once through the bare C API
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// over the same file: each side gives the changed half a sync token of its own per iteration, so each finds
// the same half changed.
//
//   build-release/bench/zk_bench_v2_invoice_writes [--benchmark_repetitions=N (5 when not given)]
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
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

// Times a page of already cached invoices being written again, by the provider and by hand-written
// SQLite statements, and compares the two. page() builds the invoices once, and both sides put new
// tokens on those same objects, so state carries over from one call to the next. main first writes
// the page through the provider so that the rows exist, then the benchmark alternates oursOnce and
// bareOnce on two connections to one database file. The exit status is 0 only if the ratio meets
// the target and the row counts are still what the first write should leave.
constexpr int kInvoices = 300;
constexpr int kLines = 5;
constexpr double kTarget = 1.5;
// Shared by all the invoices and left alone afterwards, so once the page is cached the stored time
// equals the page's time and only the sync token can mark an invoice as changed.
constexpr double kUpdated = 1700049600.0;

// Ends the process with status 1 at the first failure, so the callers need no error path and a
// timing is not reported for work that failed.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "v2_invoice_writes: %s failed\n", what);
        std::exit(1);
    }
}

// Picks the odd indices: 1, 3 up to 299, which is 150 of 300. The number of marks in the bare
// delete and the size check in bareOnce both rely on this being kInvoices / 2, so a different rule
// here needs both of them changed.
bool changed(int i) { return i % 2 == 1; }

// Opens the cache on the first call and keeps it for later ones. bare() takes the database file
// name from here, which is what puts both sides on the same file.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = bench::openCompanyCache("v2_invoice_writes");
    return made;
}

std::shared_ptr<ZKPFinancialDataProvider> provider() {
    static auto made = ZKPFinancialDataProvider::_sharedInstance();
    return made;
}

// The page as the fetcher hands it over: invoices with their customer, terms and item references.
ZKPEntityList& page() {
    // Built on the first call and then handed out by reference, so a token set through page()
    // stays on the invoice until the next giveChangedHalf. One item and one terms object are
    // shared by the whole page.
    static ZKPEntityList made = [] {
        ZKPEntityList list;
        auto item = std::make_shared<ZKPItem>();
        item->setInternalId(std::string("item7"));
        auto terms = std::make_shared<ZKPTerms>();
        terms->setInternalId(std::string("t2"));
        for (int i = 0; i < kInvoices; ++i) {
            auto invoice = std::make_shared<ZKPInvoice>();
            invoice->setInternalId("inv" + std::to_string(i));
            invoice->setLastUpdateTime(base::Date(kUpdated));
            invoice->setSyncToken(std::string("1"));
            invoice->setInvoiceNumber(std::to_string(1000 + i));
            invoice->setCurrency(std::string("USD"));
            invoice->setTxnDate(base::Date(kUpdated - 86400.0 * (i % 60)));
            invoice->setStatus(std::string("Payable"));
            invoice->setNote(std::string("Invoice note"));
            invoice->setMsg(std::string("Thank you for your business"));
            invoice->setTotalAmount(base::Decimal::fromString("612.50"));
            // A customer object of its own for each invoice, but only 40 different ids: invoices 3
            // and 43 both refer to c3.
            auto customer = std::make_shared<ZKPCustomer>();
            customer->setInternalId("c" + std::to_string(i % 40));
            customer->setName("Customer " + std::to_string(i % 40));
            invoice->setCustomer(customer);
            invoice->setTerms(terms);
            std::vector<std::shared_ptr<ZKPTransactionLineItemBase>> lines;
            for (int l = 0; l < kLines; ++l) {
                auto line = ZKPTransactionLineItem::makeInternal();
                line->setInternalId(std::to_string(l + 1));
                line->setItem(item);
                line->setDescriptionText(std::string("Consulting hours"));
                line->setQuantity(base::Decimal::fromString("2.5"));
                line->setUnitPrice(base::Decimal::fromString("49"));
                // The amounts agree with each other: 2.5 x 49 = 122.50 a line, and five lines make
                // the 612.50 set as the invoice total.
                line->setAmount(base::Decimal::fromString("122.50"));
                lines.push_back(line);
            }
            invoice->setLineItems(std::move(lines));
            list.push_back(invoice);
        }
        return list;
    }();
    return made;
}

// Changes the objects in memory only. The rows keep the earlier token until one side writes the
// page, and that difference is what makes an invoice count as changed.
void giveChangedHalf(const std::string& token) {
    for (int i = 0; i < kInvoices; ++i)
        if (changed(i)) page()[static_cast<std::size_t>(i)]->setSyncToken(token);
}

// Shared by both sides so that a token is not used twice: the first iteration gives o1 and then
// b2, the next o3 and b4. Each side therefore finds the token the other one stored last, and has
// the odd invoices to write again.
std::int64_t pass = 0;

void oursOnce() {
    giveChangedHalf("o" + std::to_string(++pass));
    check(provider()->updateEntitiesCache(page(), nullptr), "ours");
}

// ---- The bare side

struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* filter = nullptr;
    sqlite3_stmt* deleteLines = nullptr;
    sqlite3_stmt* insertLine = nullptr;
    sqlite3_stmt* insertHeader = nullptr;
};

// The persistent flag tells SQLite that the statement will be kept and reused many times, as those
// in bare() are.
sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) == SQLITE_OK,
          "prepare");
    return s;
}

Bare& bare() {
    // Opening and preparing happen once, on the first call. main makes that call before the
    // benchmark starts, so this cost stays out of the bare side's time.
    static Bare made = [] {
        Bare b;
        check(sqlite3_open_v2(manager()->getDBFileName()->c_str(), &b.db, SQLITE_OPEN_READWRITE, nullptr) ==
                  SQLITE_OK,
              "open");
        // The provider writes the same file through another connection; on a lock held there,
        // SQLite retries for up to 5000 ms before it reports busy.
        sqlite3_busy_timeout(b.db, 5000);
        // COUNT without GROUP BY yields exactly one row even when nothing matches, with NULL in
        // the other columns and a count of 0. bareOnce has to look at those values, as getting a
        // row does not mean that the invoice is cached. The inner join also gives 0 for a header
        // without lines.
        b.filter = prepare(
            b.db,
            "SELECT h.lastUpdateTime, h.syncToken, COUNT(l.internalId) AS lineItemCount FROM invoice_table "
            "h INNER JOIN invoice_lineitem_table l ON h.internalId=l.invoiceId WHERE h.externalId=? OR "
            "h.internalId=?");
        // Starts with one mark and adds 149, so the list has 150 marks, one for each changed
        // invoice.
        std::string marks = "?";
        for (int i = 1; i < kInvoices / 2; ++i) marks += ", ?";
        b.deleteLines =
            prepare(b.db, "DELETE FROM invoice_lineitem_table WHERE invoiceId IN (" + marks + ")");
        b.insertLine =
            prepare(b.db,
                    "INSERT INTO invoice_lineitem_table (internalId, invoiceId, itemId, discountId, "
                    "descriptionText, quantity, unitPrice, ratePercent, amount, taxable, isGroupMember, "
                    "salesTaxCodeId, overrideAccountId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        b.insertHeader = prepare(
            b.db,
            "INSERT OR REPLACE INTO invoice_table (internalId, externalId, createTime, lastUpdateTime, "
            "customerId, "
            "termsId, invoiceNumber, currency, txnDate, dueDate, discount, subTotal, taxRate, taxAmount, "
            "totalAmount, "
            "balance, status, note, msg, templateId, salesTaxId, discountRate, syncToken, customerTaxable, "
            "taxBeforeDiscount, shippingAddressFromCustomer, shippingAddressId, billingAddressFromCustomer, "
            "billingAddressId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, "
            "?, ?)");
        return b;
    }();
    return made;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes before the bind returns. Callers pass temporaries
// such as the result of toString(), which are gone by the time the statement is stepped.
void text(sqlite3_stmt* s, int index, const std::string& value) {
    sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

// For statements that return no rows, since a row would not be SQLITE_DONE. Clearing the bindings
// matters to the inserts: a parameter the next row leaves unbound is then NULL instead of the
// previous row's value.
void run(sqlite3_stmt* s, const char* what) {
    check(sqlite3_step(s) == SQLITE_DONE, what);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

void exec(sqlite3* db, const char* sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

void bareOnce() {
    auto& b = bare();
    const std::string token = "b" + std::to_string(++pass);
    giveChangedHalf(token);
    // Plain pointers are enough here, as page() keeps the invoices alive until the process ends.
    std::vector<const ZKPInvoice*> toWrite;
    for (const auto& entity : page()) {
        const auto& invoice = static_cast<const ZKPInvoice&>(*entity);
        const std::string& id = *invoice.internalId();
        text(b.filter, 1, id);
        text(b.filter, 2, id);
        // Stays true for an invoice that is not cached, has no stored time or has no lines.
        // Otherwise it is written only if the stored time is older, or the stored token is NULL or
        // different.
        bool write = true;
        if (sqlite3_step(b.filter) == SQLITE_ROW && sqlite3_column_type(b.filter, 0) != SQLITE_NULL &&
            sqlite3_column_int64(b.filter, 2) != 0) {
            const auto* cachedToken = reinterpret_cast<const char*>(sqlite3_column_text(b.filter, 1));
            write = sqlite3_column_double(b.filter, 0) < invoice.lastUpdateTime()->timeIntervalSince1970() ||
                    !cachedToken || *invoice.syncToken() != cachedToken;
        }
        // Has to come after the token comparison, because the reset invalidates the text that
        // cachedToken points to, and before the next bind, which SQLite refuses on a statement
        // still in progress.
        sqlite3_reset(b.filter);
        if (write) toWrite.push_back(&invoice);
    }
    // Guards the delete below, which has exactly this many marks: fewer ids would leave some of
    // them NULL, more would have no mark to bind to.
    check(toWrite.size() == kInvoices / 2, "the changed half");
    exec(b.db, "BEGIN IMMEDIATE");
    // Parameters count from 1, so toWrite[0] goes to mark 1. The old lines go first because the
    // line insert is a plain INSERT and would otherwise add to them.
    for (std::size_t i = 0; i < toWrite.size(); ++i)
        text(b.deleteLines, static_cast<int>(i + 1), *toWrite[i]->internalId());
    run(b.deleteLines, "line delete");
    for (const auto* invoice : toWrite)
        for (const auto& line : invoice->sLineItems()) {
            sqlite3_stmt* s = b.insertLine;
            text(s, 1, *line->internalId());
            // page() does not set txnId or any external id itself, yet they are dereferenced
            // unchecked here and below, so the model or the provider's first write must have
            // filled them.
            text(s, 2, *line->txnId());
            text(s, 3, *line->item()->externalId());
            text(s, 5, *line->descriptionText());
            // Decimals are bound as text through toString(), whereas dates are bound as seconds in
            // a double. Parameters 4, 8, 12 and 13 are left unbound and are stored as NULL.
            text(s, 6, line->quantity()->toString());
            text(s, 7, line->unitPrice()->toString());
            text(s, 9, line->amount()->toString());
            sqlite3_bind_int64(s, 10, line->isTaxable() ? 1 : 0);
            sqlite3_bind_int64(s, 11, line->isGroupMember() ? 1 : 0);
            run(s, "line insert");
        }
    for (const auto* invoice : toWrite) {
        sqlite3_stmt* s = b.insertHeader;
        text(s, 1, *invoice->internalId());
        text(s, 2, *invoice->externalId());
        sqlite3_bind_double(s, 4, invoice->lastUpdateTime()->timeIntervalSince1970());
        text(s, 5, *invoice->customer()->externalId());
        text(s, 6, *invoice->terms()->externalId());
        text(s, 7, *invoice->invoiceNumber());
        text(s, 8, *invoice->currency());
        sqlite3_bind_double(s, 9, invoice->txnDate()->timeIntervalSince1970());
        text(s, 15, invoice->storedTotalAmount()->toString());
        text(s, 17, *invoice->status());
        text(s, 18, *invoice->note());
        text(s, 19, *invoice->msg());
        text(s, 23, *invoice->syncToken());
        sqlite3_bind_int64(s, 24, invoice->isTaxable() ? 1 : 0);
        sqlite3_bind_int64(s, 25, invoice->taxBeforeDiscount() ? 1 : 0);
        // The page sets no addresses, so both address flags and both address ids are the same
        // constants for every invoice.
        sqlite3_bind_int64(s, 26, 1);
        text(s, 27, "");
        sqlite3_bind_int64(s, 28, 1);
        text(s, 29, "");
        run(s, "header");
    }
    // The whole rewrite becomes visible at once, and the provider's next call reads these tokens.
    exec(b.db, "COMMIT");
}

void BM_V2InvoiceWritesInTurns(benchmark::State& state) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        // Thread time is taken around each side separately, inside one iteration. Setting the
        // tokens is part of both measurements, so it weighs on each alike.
        double start = bench::threadSeconds();
        oursOnce();
        ours += bench::threadSeconds() - start;
        start = bench::threadSeconds();
        bareOnce();
        plain += bench::threadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    // Seconds summed over the iterations become milliseconds for one: 0.6 s over 50 iterations is
    // 12 ms.
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();
    // Set before the first calls of manager() and provider(), which create their objects once and
    // keep them.
    ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(std::string("V2"));
    (void)manager();
    // The page cached once, every invoice with its lines and the first token.
    check(provider()->updateEntitiesCache(page(), nullptr), "first write");
    (void)bare();
    // A partly cached page would give both sides less work than intended, so anything but 300 x 5
    // = 1500 lines stops the run.
    if (manager()->intForSQLQuery("SELECT COUNT(*) FROM invoice_lineitem_table") != kInvoices * kLines) {
        std::fprintf(stderr, "the page was not cached whole\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_V2InvoiceWritesInTurns", BM_V2InvoiceWritesInTurns)
        ->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Each pass deletes and inserts 750 lines and replaces 150 headers, so the totals must still
    // be 1500 and 300. Lines left behind or headers doubled by either side show up here. The
    // counts are read before the cache is closed.
    const bool same =
        manager()->intForSQLQuery("SELECT COUNT(*) FROM invoice_lineitem_table") == kInvoices * kLines &&
        manager()->intForSQLQuery("SELECT COUNT(*) FROM invoice_table") == kInvoices;
    std::printf("\nv2 invoice page writes / bare sqlite3 prepared statements, %d invoices, half changed:\n",
                kInvoices);
    const bool ok =
        bench::printRatio(stdout, "v2_invoice_writes", reporter.ratio("BM_V2InvoiceWritesInTurns"), kTarget);
    ZKPFinancialDataProvider::cleanupSharedInstances();
    bench::closeCompanyCache();
    return ok && same ? 0 : 1;
}
