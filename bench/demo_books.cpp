// The demo company's books (the generated company: N customers, 10 N invoices and the other kinds in
// proportion) at N = 1,000 and N = 10,000, side by side in one run:
//
//   ratio demo_refresh_N MEASURED target 1.8 ok|over   the full refresh with the shipped sync profile through
//       ZKPV3DataFetcher against the books on the local test service's V3 batch resource (which keeps its
//       connections open, as the service does), from the first request to the completion with every write
//       landed (wall time) / the same batch documents (captured from the batch script during a first
//       refresh) parsed with simdjson and the same rows inserted with the bare sqlite3 C API into a fresh
//       cache file of the same schema (bench/PlainRefresh.h)
//   ratio demo_refresh_memory_N MEASURED target 3 ok|over   the refresh's peak memory growth / the plain
//       way's, medians
//   ratio demo_invoice_list_N MEASURED target 1.3 ok|over   the invoices report's all-invoices list with its
//       aging sections on the refreshed cache / its statements through the bare API (bench/InvoiceListBare.h)
//   ratio demo_customer_list_N MEASURED target 1.3 ok|over   the customers report's alphabetical list (the
//       flat list step) / its two queries and walk through the bare API (bench/CustomerFlatListBare.h)
//   ratio demo_purchases_N MEASURED target 1.3 ok|over   the purchases report's all-purchases list / its
//       index table and count through the bare API
//
// Both sides of each figure run in turns within each repetition (bench::PairRecorder), the reports on the
// benchmark thread's CPU time. Peak memory is the growth of the resident set over its value at the start
// of the side (after malloc_trim), sampled every millisecond by a thread of its own; the refresh's figure
// holds the in-process test service's answering too. The process's allocator is set up as the client
// sets it up at start. The figures' table and their growth from N = 1,000 to N = 10,000 are printed after
// the ratios.
//
//   build-release/bench/zk_bench_demo_books [--benchmark_repetitions=N (5 when not given)]

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AdvancedReports/ZKPAccountsReport.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPCustomersReportAlphabeticalCustomersDataSource.h"
#include "AdvancedReports/ZKPInvoiceReportListResultDataSource.h"
#include "AdvancedReports/ZKPInvoicesReport.h"
#include "AdvancedReports/ZKPPurchasesReport.h"
#include "AdvancedReports/ZKPPurchasesReportAllPurchasesDataSource.h"
#include "CompanyCache.h"
#include "CustomerFlatListBare.h"
#include "DemoBooks.h"
#include "InvoiceListBare.h"
#include "PlainRefresh.h"
#include "Ratio.h"
#include "base/BlockOperation.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Memory.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "db/ZKPDatabase.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "support/V3BatchService.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"

namespace {

using zktest::DemoBooks;
using zktest::V3BatchService;

constexpr double kRefreshTarget = 1.8;
constexpr double kRefreshMemoryTarget = 3.0;
constexpr double kReportTarget = 1.3;
constexpr std::int64_t kSizes[] = {1'000, 10'000};

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "demo_books: %s failed\n", what);
        std::exit(1);
    }
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The growth of the resident set while it lives: sampled every millisecond by its own thread.
class PeakGrowth {
public:
    PeakGrowth() {
        malloc_trim(0);
        start_ = peak_ = residentBytes();
        sampler_ = std::thread([this] {
            while (!stop_) {
                peak_ = std::max(peak_.load(), residentBytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // MiB over the start.
    double stop() {
        stop_ = true;
        sampler_.join();
        peak_ = std::max(peak_.load(), residentBytes());
        return static_cast<double>(peak_ - start_) / (1024.0 * 1024.0);
    }

private:
    std::size_t start_ = 0;
    std::atomic<std::size_t> peak_{0};
    std::atomic<bool> stop_{false};
    std::thread sampler_;
};

class Done : public ZKPDataFetcherDelegate {
public:
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { return true; }
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                             const std::shared_ptr<base::Object>&) override {}
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override {
        done = true;
    }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                   const std::optional<base::Error>&, bool) override {
        failed = done = true;
    }
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>&) override {}
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                            const base::Dictionary&) override {
        failed = done = true;
    }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

struct World {
    std::shared_ptr<bench::CompanyCacheManager> manager = bench::openCompanyCache("demo_books");
    zktest::TestService service{
        zktest::TestService::Options{.tls = true, .keepAlive = true, .keepAliveSeconds = 30}};
    std::unique_ptr<V3BatchService> batch;
    std::string folder;      // beside the cache file
    std::string emptyCache;  // the cache as opened, before any refresh: the plain side's fresh files
    std::string plainCache;
    std::mutex mutex;
    std::unique_ptr<DemoBooks> books;
    std::int64_t booksSize = 0;   // the size of the books the service answers
    std::int64_t cachedSize = 0;  // the size of the books in the cache
    bool capturing = false;
    std::vector<simdjson::padded_string> documents;  // of the first refresh of the books
    std::vector<std::string> written;                // the tables a refresh fills
    std::map<std::string, long long> rows;           // their rows after it
};

World& world() {
    static World* made = [] {
        auto* w = new World;
        net::TrustSettings::shared().setExtraCAFile(w->service.caFile());
        ZKPAppConfig::sharedInstance()->setServerUrl(w->service.url("/"));
        const std::string url = ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/batch";
        w->batch = std::make_unique<V3BatchService>(url.substr(w->service.url("").size()));
        w->service.install(*w->batch);
        w->batch->setScript([w](const V3BatchService::Call& call) {
            std::lock_guard lock(w->mutex);
            auto reply = w->books->answer(call);
            if (w->capturing) w->documents.emplace_back(reply.body);
            return reply;
        });
        w->folder = std::filesystem::path(*w->manager->getDBFileName()).parent_path().string();
        w->emptyCache = w->folder + "/empty-cache.sqlite";
        w->plainCache = w->folder + "/plain-cache.sqlite";
        check(w->manager->executeSQLUpdate("VACUUM INTO ?", {base::Value(w->emptyCache)}),
              "the empty cache's copy");
        return w;
    }();
    return *made;
}

sqlite3* handle() { return world().manager->dbConnection()->sqliteHandle(); }

long long count(sqlite3* db, const std::string& table) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM \"" + table + "\"").c_str(), -1, &s, nullptr) ==
              SQLITE_OK,
          "count");
    check(sqlite3_step(s) == SQLITE_ROW, "count");
    const long long n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

std::vector<std::string> tables(sqlite3* db) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db,
                             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                             "AND sql NOT LIKE '%VIRTUAL%'",
                             -1, &s, nullptr) == SQLITE_OK,
          "tables");
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}

void emptyOurs() {
    for (const auto& table : world().written)
        check(sqlite3_exec(handle(), ("DELETE FROM \"" + table + "\"").c_str(), nullptr, nullptr, nullptr) ==
                  SQLITE_OK,
              "empty");
    // A refresh from scratch: no stored marks, no completed sync.
    check(sqlite3_exec(
              handle(),
              "DELETE FROM dataupdateinfo_table_v3; DELETE FROM zkmobile_database_properties_table_v3 WHERE "
              "qualifiedPropertyName = 'zkp.data.lastSyncCompletionTimestamp'",
              nullptr, nullptr, nullptr) == SQLITE_OK,
          "marks");
    ZKPDataAccessor::cleanUpAccessors();
    world().cachedSize = 0;
}

void refreshOnce() {
    auto delegate = std::make_shared<Done>();
    auto fetcher = ZKPV3DataFetcher::dataFetcher();  // the shipped sync profile
    fetcher->refreshLocalCache(delegate);
    check(zktest::pumpUntil([&] { return delegate->done.load(); }, 300), "refresh in time");
    check(!delegate->failed, "refresh");
    world().manager->operationQueue()->waitUntilAllOperationsAreFinished();
    ZKPV3DataFetcher::persistenceQueue()->sync([] {});
}

// The service answers the books of `size`; their documents are captured on a first refresh, which also
// shows which tables a refresh fills.
void useBooks(std::int64_t size) {
    World& w = world();
    if (w.booksSize == size) return;
    {
        std::lock_guard lock(w.mutex);
        w.books = std::make_unique<DemoBooks>(DemoBooks::generated(
            static_cast<std::size_t>(size), "Harbor Lane Landscaping", sameDayNoonUTC(base::Clock::now())));
        w.documents.clear();
        w.capturing = true;
    }
    w.booksSize = size;
    emptyOurs();
    std::map<std::string, long long> before;
    const auto names = tables(handle());
    for (const auto& table : names) before[table] = count(handle(), table);
    refreshOnce();
    {
        std::lock_guard lock(w.mutex);
        w.capturing = false;
    }
    w.cachedSize = size;
    if (w.written.empty())
        for (const auto& table : names)
            if (table != "dataupdateinfo_table_v3" && table != "zkmobile_database_properties_table_v3" &&
                count(handle(), table) > before[table])
                w.written.push_back(table);
    w.rows.clear();
    for (const auto& table : w.written) w.rows[table] = count(handle(), table);
    check(w.rows["invoice_table_v3"] == static_cast<long long>(w.books->totals("Invoice").count),
          "every kept invoice written");
}

void checkOurRows() {
    for (const auto& [table, n] : world().rows)
        if (count(handle(), table) != n) {
            std::fprintf(stderr, "demo_books: %s holds %lld rows after a refresh, %lld after the first\n",
                         table.c_str(), count(handle(), table), n);
            std::exit(1);
        }
}

// A fresh cache file of the same schema for the plain side, opened.
sqlite3* freshPlainCache() {
    World& w = world();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(w.plainCache + suffix, ec);
    std::filesystem::copy_file(w.emptyCache, w.plainCache, ec);
    check(!ec, "the plain cache's copy");
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(w.plainCache.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
          "open plain");
    bench::bareExec(db, "PRAGMA journal_mode=WAL");
    return db;
}

void plainOnce(sqlite3* db) {
    bench::PlainRefresh plain(db);
    plain.run(world().documents, static_cast<double>(std::time(nullptr)));
}

// The plain side writes what ours writes: the same rows in each table, and the columns ours fills.
void comparePlain() {
    sqlite3* db = freshPlainCache();
    plainOnce(db);
    std::string differences;
    long long rows = 0;
    for (const auto& [table, n] : world().rows) {
        rows += n;
        const long long plain = count(db, table);
        if (plain != n) differences += " " + table + " " + std::to_string(n) + "/" + std::to_string(plain);
        // The columns ours fills and the plain side leaves empty.
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(handle(), ("PRAGMA table_info(\"" + table + "\")").c_str(), -1, &s,
                                 nullptr) == SQLITE_OK,
              "columns");
        std::vector<std::string> columns;
        while (sqlite3_step(s) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
        for (const auto& column : columns) {
            const std::string filled = "SELECT COUNT(\"" + column + "\") FROM \"" + table + "\"";
            auto countOf = [&](sqlite3* on) {
                sqlite3_stmt* q = nullptr;
                check(sqlite3_prepare_v2(on, filled.c_str(), -1, &q, nullptr) == SQLITE_OK, "filled");
                check(sqlite3_step(q) == SQLITE_ROW, "filled");
                const long long c = sqlite3_column_int64(q, 0);
                sqlite3_finalize(q);
                return c;
            };
            if (const long long a = countOf(handle()), b = countOf(db); a != b)
                differences += " " + table + "." + column + " " + std::to_string(a) + "/" + std::to_string(b);
        }
    }
    sqlite3_close(db);
    if (!differences.empty()) {
        std::fprintf(stderr,
                     "demo_books: the plain side writes otherwise (ours/plain rows or filled cells):%s\n",
                     differences.c_str());
        std::exit(1);
    }
    std::fprintf(stderr,
                 "N = %lld: %zu batch documents; both sides write the same %lld rows of %zu tables, the same "
                 "cells filled\n",
                 static_cast<long long>(world().booksSize), world().documents.size(), rows,
                 world().rows.size());
}

// ---- Figures

struct Figure {
    std::vector<double> ours, plain, oursMiB, plainMiB;
};
std::map<std::string, Figure> gFigures;  // by "refresh/1000", ...

std::string figureKey(const char* name, std::int64_t size) {
    return std::string(name) + "/" + std::to_string(size);
}

void setCounters(benchmark::State& state, double ours, double plain) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

void BM_Refresh(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    useBooks(size);
    static std::set<std::int64_t> compared;
    if (compared.insert(size).second) comparePlain();
    double ours = 0, plain = 0;
    Figure& figure = gFigures[figureKey("refresh", size)];
    for (auto _ : state) {
        state.PauseTiming();
        emptyOurs();
        state.ResumeTiming();
        PeakGrowth oursMemory;
        double start = bench::wallSeconds();
        refreshOnce();
        const double o = bench::wallSeconds() - start;
        figure.oursMiB.push_back(oursMemory.stop());
        state.PauseTiming();
        world().cachedSize = size;
        checkOurRows();
        sqlite3* db = freshPlainCache();
        state.ResumeTiming();
        PeakGrowth plainMemory;
        start = bench::wallSeconds();
        plainOnce(db);
        const double p = bench::wallSeconds() - start;
        figure.plainMiB.push_back(plainMemory.stop());
        sqlite3_close(db);
        ours += o;
        plain += p;
        figure.ours.push_back(o);
        figure.plain.push_back(p);
    }
    setCounters(state, ours, plain);
}

// The cache holds the books of `size`.
void ensureCached(std::int64_t size) {
    useBooks(size);
    if (world().cachedSize == size) return;
    emptyOurs();
    refreshOnce();
    world().cachedSize = size;
}

std::shared_ptr<const ZKPHierarchy> customerHierarchy() {
    auto operation = base::BlockOperation::make();
    auto hierarchy = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
    check(hierarchy != nullptr, "customer hierarchy");
    return hierarchy;
}

std::shared_ptr<const ZKPHierarchy> accountHierarchy() {
    auto operation = base::BlockOperation::make();
    auto hierarchy = ZKPAccountsReport::asyncGenerateHierarchyDictionary(*operation);
    check(hierarchy != nullptr, "account hierarchy");
    return hierarchy;
}

// Runs both sides in turns, on the thread's CPU time; `ours` and `plain` answer what they found, which must
// agree.
template <class Ours, class Plain>
void reportInTurns(benchmark::State& state, const char* name, Ours ours, Plain plain) {
    const std::int64_t size = state.range(0);
    if (ours() != plain()) {
        std::fprintf(stderr, "demo_books: the two sides of %s differ at %lld\n", name,
                     static_cast<long long>(size));
        std::exit(1);
    }
    double oursTotal = 0, plainTotal = 0;
    Figure& figure = gFigures[figureKey(name, size)];
    for (auto _ : state) {
        double start = bench::threadSeconds();
        benchmark::DoNotOptimize(ours());
        const double o = bench::threadSeconds() - start;
        start = bench::threadSeconds();
        benchmark::DoNotOptimize(plain());
        const double p = bench::threadSeconds() - start;
        oursTotal += o;
        plainTotal += p;
        figure.ours.push_back(o);
        figure.plain.push_back(p);
    }
    setCounters(state, oursTotal, plainTotal);
}

void BM_InvoiceList(benchmark::State& state) {
    ensureCached(state.range(0));
    const auto customers = customerHierarchy();
    bench::InvoiceListBare bare(*world().manager->getDBFileName());
    const double today = sameDayNoonUTC(base::Clock::now()).timeIntervalSince1970();
    reportInTurns(
        state, "invoice_list",
        [&] {
            auto operation = base::BlockOperation::make();
            auto s = std::dynamic_pointer_cast<ZKPInvoiceReportListResultDataSource>(
                ZKPInvoicesReport::asyncGenerateResult(std::string(kAllInvoicesListKey), customers, {},
                                                       *operation));
            check(s != nullptr, "all invoices");
            const bench::InvoiceListBare::Counts counts{
                s->paidCount(),        s->sixtyPlusCount(),   s->thirtyOneToSixtyCount(),
                s->oneToThirtyCount(), s->withinSevenCount(), s->withinThirtyCount(),
                s->afterThirtyCount()};
            (void)world().manager->dropTableIfExistsWithName(s->openTableName());
            (void)world().manager->dropTableIfExistsWithName(s->paidTableName());
            return counts;
        },
        [&] { return bare.list(today); });
}

void BM_CustomerList(benchmark::State& state) {
    ensureCached(state.range(0));
    bench::CustomerFlatListBare bare(*world().manager->getDBFileName());
    reportInTurns(
        state, "customer_list",
        [] {
            auto operation = base::BlockOperation::make();
            auto s = std::dynamic_pointer_cast<ZKPCustomersReportAlphabeticalCustomersDataSource>(
                ZKPCustomersReport::asyncGenerateResult(kCustomerAlphabeticalListKey, "", nullptr, *operation,
                                                        0, 0, base::Clock::now()));
            check(s && s->groupedCustomerList(), "customer list");
            std::vector<std::string> ids;
            ids.reserve(static_cast<std::size_t>(s->rowCount()));
            for (const auto& entry : s->groupedCustomerList()->allObjects())
                ids.push_back(static_cast<ZKPCustomerHierarchyObject*>(entry.objectPointer())->contactId());
            return ids;
        },
        [&] { return bare.list(); });
}

void BM_Purchases(benchmark::State& state) {
    ensureCached(state.range(0));
    const auto customers = customerHierarchy();
    const auto accounts = accountHierarchy();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(world().manager->getDBFileName()->c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK,
          "open");
    reportInTurns(
        state, "purchases",
        [&] {
            auto operation = base::BlockOperation::make();
            auto s = std::dynamic_pointer_cast<ZKPPurchasesReportAllPurchasesDataSource>(
                ZKPPurchasesReport::asyncGenerateResult(kPurchasesReportAllPurchasesKey, customers, accounts,
                                                        ZKPPurchasesReport::Query{}, *operation));
            check(s != nullptr, "all purchases");
            const std::int64_t rows = s->rowCount();
            (void)world().manager->dropTableIfExistsWithName(s->indexTableName());
            return rows;
        },
        [&] {
            bench::bareExec(db, "DROP TABLE IF EXISTS bare_purchases");
            bench::bareExec(
                db,
                "CREATE TABLE bare_purchases AS SELECT purchase_table_v3.id AS txnId FROM purchase_table_v3 "
                "WHERE (purchase_table_v3.deleted IS NULL OR purchase_table_v3.deleted != 1) ORDER BY "
                "purchase_table_v3.txnDate DESC, purchase_table_v3.totalAmount DESC");
            return static_cast<std::int64_t>(count(db, "bare_purchases"));
        });
    bench::bareExec(db, "DROP TABLE IF EXISTS bare_purchases");
    sqlite3_close(db);
}

// The growth of a figure from the first size to the second (10x the data).
std::string growth(double first, double second) {
    if (!(first > 0)) return "-";
    const double factor = second / first;
    const char* word = factor < 7       ? "below linear (fixed costs)"
                       : factor <= 12.5 ? "linear"
                                        : "worse than linear";
    char text[64];
    std::snprintf(text, sizeof text, "x%.1f %s", factor, word);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::keepLargeBlocksMapped();  // as the client starts
    base::Thread::claimMain();
    (void)world();
    for (const std::int64_t size : kSizes) {
        benchmark::RegisterBenchmark("BM_Refresh", BM_Refresh)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_InvoiceList", BM_InvoiceList)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_CustomerList", BM_CustomerList)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Purchases", BM_Purchases)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    bench::PairRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    struct Line {
        const char* figure;
        const char* benchmark;
        const char* ratio;
        double target;
    };
    const Line lines[] = {{"refresh", "BM_Refresh", "demo_refresh", kRefreshTarget},
                          {"invoice_list", "BM_InvoiceList", "demo_invoice_list", kReportTarget},
                          {"customer_list", "BM_CustomerList", "demo_customer_list", kReportTarget},
                          {"purchases", "BM_Purchases", "demo_purchases", kReportTarget}};
    std::printf("\nthe demo company's books at N customers (10 N invoices): ours / the plain way, medians\n");
    bool ok = true;
    for (const auto& line : lines)
        for (const std::int64_t size : kSizes)
            ok = bench::printRatio(stdout, std::string(line.ratio) + "_" + std::to_string(size),
                                   reporter.ratio(std::string(line.benchmark) + "/" + std::to_string(size)),
                                   line.target) &&
                 ok;
    for (const std::int64_t size : kSizes) {
        const Figure& f = gFigures[figureKey("refresh", size)];
        const double plainMiB = f.plainMiB.empty() ? 0 : bench::median(f.plainMiB);
        ok = bench::printRatio(stdout, "demo_refresh_memory_" + std::to_string(size),
                               plainMiB > 0 ? bench::median(f.oursMiB) / plainMiB : 0, kRefreshMemoryTarget) &&
             ok;
    }
    std::printf("\n%-14s %7s %12s %12s %8s %10s %10s\n", "figure", "N", "ours ms", "plain ms", "ratio",
                "ours MiB", "plain MiB");
    for (const auto& line : lines)
        for (const std::int64_t size : kSizes) {
            const Figure& f = gFigures[figureKey(line.figure, size)];
            const double ratio = reporter.ratio(std::string(line.benchmark) + "/" + std::to_string(size));
            if (!f.oursMiB.empty())
                std::printf("%-14s %7lld %12.2f %12.2f %8.3f %10.1f %10.1f\n", line.figure,
                            static_cast<long long>(size), bench::median(f.ours) * 1e3,
                            bench::median(f.plain) * 1e3, ratio, bench::median(f.oursMiB),
                            bench::median(f.plainMiB));
            else
                std::printf("%-14s %7lld %12.2f %12.2f %8.3f %10s %10s\n", line.figure,
                            static_cast<long long>(size), bench::median(f.ours) * 1e3,
                            bench::median(f.plain) * 1e3, ratio, "-", "-");
        }
    std::printf("\ngrowth from N = 1,000 to N = 10,000 (10x the data), medians:\n");
    for (const auto& line : lines) {
        const Figure& a = gFigures[figureKey(line.figure, kSizes[0])];
        const Figure& b = gFigures[figureKey(line.figure, kSizes[1])];
        std::printf("   %-14s time ours %s, plain %s", line.figure,
                    growth(bench::median(a.ours), bench::median(b.ours)).c_str(),
                    growth(bench::median(a.plain), bench::median(b.plain)).c_str());
        if (!a.oursMiB.empty())
            std::printf("; peak memory ours %s, plain %s",
                        growth(bench::median(a.oursMiB), bench::median(b.oursMiB)).c_str(),
                        growth(bench::median(a.plainMiB), bench::median(b.plainMiB)).c_str());
        std::printf("\n");
    }
    std::fflush(stdout);
    ZKPRESTService::cleanup();
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
