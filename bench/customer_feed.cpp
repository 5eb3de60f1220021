// One customer's feed beside the same union query and notes read through the bare sqlite3 C API, filling
// plain structs and merging them plainly, on one company cache file:
//
//   ratio customer_feed MEASURED target 2 ok|over   a customer with 5,000 transactions (1,000 each of
//       invoices, estimates, sales receipts, received payments and purchases of one or two lines) and 500
//       notes, among 20 other customers with 15,000 more: ZKPCustomerFeedReport::generateForCustomer (notes,
//       no note counts or receipts) / the report's union statement and a notes statement prepared, bound and
//       stepped on a bare connection into structs, sorted and merged newest first
//
// Both sides run in turns within each iteration (bench::PairRecorder) on the benchmark thread's CPU time,
// and must give the same number of entries.
//
//   build-rel/bench/zk_bench_customer_feed [--benchmark_repetitions=N (5 when not given)]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CompanyCache.h"
#include "Ratio.h"
#include "base/Bundle.h"
#include "base/PropertyList.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPDBManager.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "model/accounting/ZKPCustomer.h"
#include "reports/ZKPCustomerFeedReport.h"

namespace {

constexpr int kPerKind = 1'000;
constexpr int kNotes = 500;
constexpr int kOthers = 20;
constexpr int kOtherTransactions = 15'000;
constexpr double kTarget = 2.0;
constexpr double kStart = 1700000000.0;

// Ends the process at the first failure, so no ratio is ever printed from a half-filled cache or a
// failed statement.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "customer_feed: %s failed\n", what);
        std::exit(1);
    }
}

// Row 8 goes to "c1", row 5 to "o5" and row 27 to "o7".
std::string customerOf(int i) { return i % 4 == 0 ? "c1" : "o" + std::to_string(i % kOthers); }

void fill(bench::CompanyCacheManager& m) {
    // All the rows go into a single transaction, which spares a commit for each insert.
    check(m.beginTransaction(), "begin");
    check(
        m.executeSQLUpdate("INSERT INTO customer_table_v3 (id, name, active) VALUES ('c1', 'Customer 1', 1)"),
        "customer");
    for (int c = 0; c < kOthers; ++c)
        check(m.executeSQLUpdate(
                  "INSERT INTO customer_table_v3 (id, name, active) VALUES (?, ?, 1)",
                  {base::Value("o" + std::to_string(c)), base::Value("Other " + std::to_string(c))}),
              "other customer");
    // Of every four rows one is the customer's: 5,000 of 20,000.
    const int rows = (kPerKind * 5 + kOtherTransactions) / 5;
    // rows is (5,000 + 15,000) / 5 = 4,000, and each pass inserts one transaction of each of the
    // five kinds. Every fourth pass is the customer's, which gives it 1,000 of each kind.
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        const std::string who = customerOf(i);
        // Each pass lies 613 seconds before the last, and the kinds within a pass are 0 to 400
        // seconds older than updated. As 400 is less than 613, passes do not overlap and no two
        // transactions share an update time.
        const double updated = kStart - i * 613.0;
        // Totals are text from "20.25" to "719.25", starting over every 700 rows: row 705 has
        // "25.25".
        const std::string total = std::to_string(20 + i % 700) + ".25";
        // Every third invoice has a zero balance, and the others still owe their full total.
        check(m.executeSQLUpdate(
                  "INSERT INTO invoice_table_v3 (id, createTime, lastUpdateTime, syncToken, invoiceNumber, "
                  "customerId, "
                  "txnDate, dueDate, totalAmount, balance, deleted, emailAddress, deliveryTime) VALUES "
                  "(?, ?, ?, '0', ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                  {base::Value("i" + n), base::Value(updated - 3600), base::Value(updated),
                   base::Value("INV-" + n), base::Value(who), base::Value(updated - 86400),
                   base::Value(updated + 30 * 86400.0), base::Value(total),
                   base::Value(i % 3 ? total : std::string("0")),
                   base::Value(std::string(i % 2 ? "a@example.com" : "")), base::Value(updated)}),
              "invoice");
        check(
            m.executeSQLUpdate("INSERT INTO estimate_table_v3 (id, createTime, lastUpdateTime, syncToken, "
                               "estimateNumber, customerId, "
                               "txnDate, totalAmount, status, expirationDate, deleted) VALUES (?, ?, ?, '0', "
                               "?, ?, ?, ?, 'Pending', ?, 0)",
                               {base::Value("e" + n), base::Value(updated - 100), base::Value(updated - 100),
                                base::Value("EST-" + n), base::Value(who), base::Value(updated - 86400),
                                base::Value(total), base::Value(updated + 10 * 86400.0)}),
            "estimate");
        check(
            m.executeSQLUpdate(
                "INSERT INTO salesreceipt_table_v3 (id, createTime, lastUpdateTime, syncToken, "
                "salesReceiptNumber, "
                "customerId, txnDate, totalAmount, deleted) VALUES (?, ?, ?, '0', ?, ?, ?, ?, 0)",
                {base::Value("s" + n), base::Value(updated - 200), base::Value(updated - 200),
                 base::Value("SR-" + n), base::Value(who), base::Value(updated - 86400), base::Value(total)}),
            "sales receipt");
        check(m.executeSQLUpdate(
                  "INSERT INTO received_payment_table_v3 (id, createTime, lastUpdateTime, syncToken, "
                  "paymentNumber, "
                  "customerId, txnDate, totalAmount, deleted) VALUES (?, ?, ?, '0', ?, ?, ?, ?, 0)",
                  {base::Value("r" + n), base::Value(updated - 300), base::Value(updated - 300),
                   base::Value("PAY-" + n), base::Value(who), base::Value(updated - 86400),
                   base::Value(total)}),
              "payment");
        // The purchase row itself names no customer; the link is the customerId on its lines,
        // inserted next. Without those lines the purchase could not be found for any customer.
        check(
            m.executeSQLUpdate("INSERT INTO purchase_table_v3 (id, createTime, lastUpdateTime, txnDate, "
                               "syncToken, purchaseNumber, "
                               "accountRef, paymentType, entityType, entityRef, totalAmount, deleted) VALUES "
                               "(?, ?, ?, ?, '0', ?, '90', 'Cash', 'Vendor', 'v1', ?, 0)",
                               {base::Value("p" + n), base::Value(updated - 400), base::Value(updated - 400),
                                base::Value(updated - 86400), base::Value("P-" + n), base::Value(total)}),
            "purchase");
        for (int line = 1; line <= 1 + i % 2; ++line)
            check(m.executeSQLUpdate(
                      "INSERT INTO purchase_lineitemtable_v3 (transactionId, lineNumber, lineItemType, "
                      "accountId, "
                      "customerId, amount) VALUES (?, ?, 'AccountBasedExpenseLineDetail', 'none', ?, '5')",
                      {base::Value("p" + n), base::Value(static_cast<std::int64_t>(line)), base::Value(who)}),
                  "purchase line");
    }
    for (int i = 0; i < kNotes; ++i) {
        const std::string n = std::to_string(i);
        // 500 notes at 5,000 seconds span about as much time as 4,000 passes at 613, so notes fall
        // among the transactions throughout the merge. The 7 prevents ties: the customer's
        // transactions lie an even number of seconds before kStart (a multiple of 4 × 613, plus 0
        // to 400), the notes an odd number.
        const double updated = kStart - i * 5000.0 - 7;
        check(
            m.executeSQLUpdate(
                "INSERT INTO attachable_table_v3 (id, createTime, lastUpdateTime, syncToken, note, "
                "category) VALUES (?, ?, ?, '0', ?, 'Other')",
                {base::Value("n" + n), base::Value(updated), base::Value(updated), base::Value("Note " + n)}),
            "note");
        // The plain side finds notes by joining on this link, so a note without it would be
        // missing from its count.
        check(m.executeSQLUpdate("INSERT INTO attachable_association_table_v3 (attachableId, linkedEntityId, "
                                 "linkedEntityType) VALUES (?, 'c1', 'Customer')",
                                 {base::Value("n" + n)}),
              "note link");
    }
    // The plain side reads through a second connection, which sees only what has been committed.
    check(m.commit(), "commit");
}

// Empty until manager() has run, which stores the path here; read it only after that call.
std::string& cacheFile() {
    static std::string path;
    return path;
}

// Opens, fills and configures the cache on the first call, then hands out the same manager.
// Everything else here depends on it, so main calls it first.
std::shared_ptr<bench::CompanyCacheManager>& manager() {
    static auto made = [] {
        auto m = bench::openCompanyCache("customer_feed");
        fill(*m);
        cacheFile() = *m->getDBFileName();
        // A configuration naming the informant that enables purchases, in resources of the bench's own.
        const std::string resources = std::string(std::getenv("HOME")) + "/resources";
        // The folder has to be new: mkdir also fails when it already exists, and that ends the
        // run.
        check(mkdir(resources.c_str(), 0700) == 0, "resources folder");
        check(base::PropertyList::writeFile(
                  resources + "/customerfeed.PlatformConfiguration.plist",
                  base::Value(base::Dictionary{{"enablingInformant", "ZKWEnablingInformant"}}),
                  base::PropertyList::Format::XML)
                  .has_value(),
              "configuration");
        // The order matters. The variable is set first, then the bundle and the app configuration
        // are reset, and only then is the path looked up, so that the lookup works from the new
        // folder. The name "customerfeed" has to match the start of the plist's file name written
        // above.
        setenv("ZK_RESOURCES_DIR", resources.c_str(), 1);
        base::Bundle::resetMain();
        ZKPAppConfig::cleanup();
        ZKPAppConfig::sharedInstance()->setConfigurationWithPath(
            ZKPPlatformConfigurationPath::pathWithDatasource("customerfeed"));
        return m;
    }();
    return made;
}

// Looked up once and kept, so the timed turns do not include reading the customer. The cache must
// be filled by then, or the check ends the run.
std::shared_ptr<ZKPCustomer>& customer() {
    static auto made = [] {
        auto found = ZKPCustomerDataAccessor::accessor()->getCustomerDetailById(std::string("c1"));
        check(found != nullptr, "customer");
        return found;
    }();
    return made;
}

// The same report object is generated anew on each turn, and the size of its feed is the number
// held against bareOnce's.
std::size_t oursOnce(ZKPCustomerFeedReport& report) {
    report.generateForCustomer(customer(), false, true, false, false);
    return report.overallFeedForCustomer()->size();
}

// The plain side.
struct Row {
    // The strings are copies, because the text SQLite hands out for a column is valid only until
    // the statement is stepped again or finalized.
    std::string type, number, id, contact;
    double created = 0, modified = 0, txnDate = 0;
    std::string total, balance, status;
    int splits = 0;
    bool sent = false;
};
struct Note {
    std::string id, text;
    double modified = 0;
};
// One of the two pointers is set and the other is null. They point into bareOnce's vectors, so an
// entry is good only while those live and do not grow.
struct Entry {
    const Row* row = nullptr;
    const Note* note = nullptr;
};

sqlite3*& bare() {
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        // The comma operator makes manager() run before cacheFile() is read; otherwise the path
        // could still be empty. No create flag is given, so a missing file is an error and not a
        // new, empty database.
        check(sqlite3_open_v2((manager(), cacheFile()).c_str(), &made, SQLITE_OPEN_READWRITE, nullptr) ==
                  SQLITE_OK,
              "open");
        return made;
    }();
    return db;
}

// SQLite returns a null pointer for a NULL column, and a std::string must not be built from one,
// so NULL becomes an empty string.
std::string text(sqlite3_stmt* s, int column) {
    const auto* t = sqlite3_column_text(s, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

std::size_t bareOnce() {
    sqlite3* db = bare();
    // The SQL comes from the report itself, so both sides run the same union and a change to the
    // query reaches both. Only reading and merging the rows differ.
    const auto statement = ZKPCustomerFeedReport::transactionQuery(std::vector<std::string>{"c1"});
    std::vector<Row> rows;
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, statement.sql.c_str(), -1, &s, nullptr) == SQLITE_OK, "prepare");
    // Only the number of arguments is used. The query was asked for one customer, so each
    // placeholder gets "c1". SQLite numbers parameters from 1, hence i + 1, and SQLITE_STATIC
    // suits a literal, which outlives the statement.
    for (int i = 0; i < static_cast<int>(statement.args.size()); ++i)
        check(sqlite3_bind_text(s, i + 1, "c1", -1, SQLITE_STATIC) == SQLITE_OK, "bind");
    // Any result other than a row ends the loop, an error included; that would show as a lower
    // count than the report's.
    while (sqlite3_step(s) == SQLITE_ROW) {
        Row row;
        // The numbers are positions in the select list of transactionQuery, and the columns left
        // out are not needed here. A column added or moved in that query shifts them without any
        // error from SQLite, so they must be changed together.
        row.type = text(s, 0);
        row.number = text(s, 1);
        row.id = text(s, 2);
        row.created = sqlite3_column_double(s, 3);
        row.modified = sqlite3_column_double(s, 4);
        row.contact = text(s, 5);
        row.txnDate = sqlite3_column_double(s, 6);
        row.total = text(s, 8);
        row.balance = text(s, 9);
        row.status = text(s, 12);
        row.splits = sqlite3_column_int(s, 18);
        row.sent = sqlite3_column_int(s, 19) != 0;
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    std::vector<Note> notes;
    // s can be used again because the first statement has been finalized. The notes come back
    // newest first, as the merge below requires.
    check(sqlite3_prepare_v2(
              db,
              "SELECT t.id, t.note, t.lastUpdateTime FROM attachable_table_v3 t JOIN "
              "attachable_association_table_v3 a ON a.attachableId = t.id WHERE a.linkedEntityId = ? "
              "AND a.linkedEntityType = 'Customer' AND IFNULL(t.category, '') IN ('Image', 'Receipt', "
              "'Document', 'Sound', 'Other', '') ORDER BY t.lastUpdateTime DESC",
              -1, &s, nullptr) == SQLITE_OK,
          "prepare notes");
    check(sqlite3_bind_text(s, 1, "c1", -1, SQLITE_STATIC) == SQLITE_OK, "bind notes");
    while (sqlite3_step(s) == SQLITE_ROW)
        notes.push_back({text(s, 0), text(s, 1), sqlite3_column_double(s, 2)});
    sqlite3_finalize(s);
    // The merge needs the transactions newest first too. The stable sort keeps rows of equal time
    // in the order the query gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.modified > b.modified; });
    std::vector<Entry> merged;
    merged.reserve(rows.size() + notes.size());
    std::size_t t = 0, n = 0;
    // Takes the newer head of the two lists each time, and the transaction on a tie. By their
    // stored times invoice i0 (kStart) comes first, then note n0 (7 seconds older), then estimate
    // e0 (100 seconds older).
    while (t < rows.size() && n < notes.size()) {
        if (rows[t].modified >= notes[n].modified) {
            merged.push_back({&rows[t++], nullptr});
        } else {
            merged.push_back({nullptr, &notes[n++]});
        }
    }
    // One list is used up by now, so at most one of these two loops adds anything. What is left is
    // already in order and older than, or as old as, all that was merged.
    for (; t < rows.size(); ++t) merged.push_back({&rows[t], nullptr});
    for (; n < notes.size(); ++n) merged.push_back({nullptr, &notes[n]});
    benchmark::DoNotOptimize(merged.data());
    return merged.size();
}

void BM_CustomerFeedInTurns(benchmark::State& state) {
    // Made outside the turns, so constructing the report is not timed.
    ZKPCustomerFeedReport report;
    bench::runInTurns(state, [&] { return oursOnce(report); }, [&] { return bareOnce(); });
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    // The thread is claimed before manager() opens the cache and before any report is generated.
    base::Thread::claimMain();
    (void)manager();  // filled before anything is timed
    (void)customer();
    ZKPCustomerFeedReport report;
    // One untimed run of each side comes first. It also opens the bare connection, which the timed
    // turns then reuse.
    const std::size_t ours = oursOnce(report);
    const std::size_t theirs = bareOnce();
    // Comparing with 5 × 1,000 + 500 = 5,500 as well catches the case where both sides agree on a
    // wrong number, such as an empty feed.
    if (ours != theirs || ours != static_cast<std::size_t>(kPerKind * 5 + kNotes)) {
        std::fprintf(stderr, "the two sides differ: %zu and %zu entries\n", ours, theirs);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_CustomerFeedInTurns", BM_CustomerFeedInTurns)
        ->Unit(benchmark::kMillisecond);
    bench::PairRecorder reporter(bench::TimeRecorder::Clock::CPU);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf(
        "\ncustomer feed / the same union and notes through bare sqlite3, %d transactions and %d notes:\n",
        kPerKind * 5, kNotes);
    // The result is kept and not returned at once, so that both connections are closed first.
    const bool ok =
        bench::printRatio(stdout, "customer_feed", reporter.ratio("BM_CustomerFeedInTurns"), kTarget);
    // bare() keeps returning the same pointer after this, so bareOnce must not run again.
    sqlite3_close(bare());
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
