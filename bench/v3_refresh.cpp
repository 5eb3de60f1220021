// A full refresh of the company cache through the V3 fetcher, beside the raw insert rate of the rows it
// writes:
//
//   ratio v3_refresh MEASURED target 3 ok|over   the first download: 100,000 customers in pages of 1,000
//       from the local test service's batch resource into a cache of the original schema alone, from the
//       first request to the delegate's completion (paging, HTTPS, parsing, the batch write path, the
//       notifications) / the same customer and contact rows inserted through the sqlite3 C API from values
//       read out beforehand, one prepared statement per table and one transaction per 1,000 customers
//   ratio v3_refresh_after_download MEASURED target 3 ok|over   the same refresh and rows once the look-up
//       indexes of the delayed script (zkmobile_triggers_and_indices_after_initial_data_download.sql) are in
//       place too
//
// The delayed script's full-text triggers are never in place (the bare side would have to write those rows
// too), and its run after the first download is not timed. Both sides run in turns within each iteration
// (bench::PairRecorder) on wall-clock time, on the same cache; the refreshes' entities per second are
// printed beside the ratios.
//
//   build-release/bench/zk_bench_v3_refresh [--benchmark_repetitions=N (5 when not given)]

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CompanyCache.h"
#include "Ratio.h"
#include "base/DispatchQueue.h"
#include "base/JSON.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataFetcherDelegate.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "data_transfer/ZKPV3RequestGenerator.h"
#include "db/ZKPDatabase.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "support/V3BatchService.h"

namespace {

using zktest::V3BatchService;

constexpr int kCustomers = 100'000;
constexpr int kPage = 1'000;
constexpr double kTarget = 3.0;
constexpr double kT0 = 1700000000.0;
constexpr const char* kProfile =
    R"({"dataRefreshRuleGroups": [{"rules": [{"clientClassName":"ZKPCustomer","pageSize":1000}]}]})";

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "v3_refresh: %s failed\n", what);
        std::exit(1);
    }
}

class Done : public ZKPDataFetcherDelegate {
public:
    bool fetcherCanStartDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { return true; }
    void fetcherReceivedData(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::shared_ptr<base::Object>&) override {}
    void fetcherCompletedDataTransfer(const std::shared_ptr<ZKPDataFetcherProtocol>&) override { done = true; }
    void fetcherDataTransferFailed(const std::shared_ptr<ZKPDataFetcherProtocol>&, const std::optional<base::Error>&,
                                   bool) override {
        failed = done = true;
    }
    void fetcherDataTransferHadConflicts(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                         const std::shared_ptr<base::Object>&) override {}
    void fetcherDataTransferFailedWithError(const std::shared_ptr<ZKPDataFetcherProtocol>&,
                                            const base::Dictionary&) override {
        failed = true;
    }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

struct World {
    std::shared_ptr<bench::CompanyCacheManager> manager = bench::openCompanyCache("v3_refresh");
    zktest::TestService service;
    std::unique_ptr<V3BatchService> batch;
    V3BatchService::PagedEntities store;
};

World& world() {
    static World* made = [] {
        auto* w = new World;
        net::TrustSettings::shared().setExtraCAFile(w->service.caFile());
        ZKPAppConfig::sharedInstance()->setServerUrl(w->service.url("/"));
        const std::string url = ZKPAppConfig::sharedInstance()->v3ServiceBaseURL() + "/batch";
        w->batch = std::make_unique<V3BatchService>(url.substr(w->service.url("").size()));
        w->service.install(*w->batch);
        for (int i = 0; i < kCustomers; ++i) {
            const std::string id = std::to_string(i + 1);
            w->store.add({id, kT0 + i, V3BatchService::customer(id, kT0 + i)});
        }
        V3BatchService::PagedEntities* store = &w->store;
        w->batch->setScript([store](const V3BatchService::Call& call) {
            std::vector<std::string> items;
            for (const auto& item : call.items)
                items.push_back(V3BatchService::pageItem(item.bId, "Customer", store->page(item.query.value_or(""))));
            return V3BatchService::batch(items);
        });
        return w;
    }();
    return *made;
}

sqlite3* handle() { return world().manager->dbConnection()->sqliteHandle(); }

// The indexes of the delayed script, each statement as the script has it.
void addDelayedIndexes() {
    std::FILE* script = std::fopen((std::string(std::getenv("ZK_RESOURCES_DIR") ? std::getenv("ZK_RESOURCES_DIR")
                                                                                : "resources") +
                                    "/zkmobile_triggers_and_indices_after_initial_data_download.sql")
                                       .c_str(),
                                   "r");
    check(script != nullptr, "the delayed script");
    char line[512];
    int indexes = 0;
    while (std::fgets(line, sizeof line, script))
        if (std::string_view(line).starts_with("CREATE INDEX")) {
            check(world().manager->executeSQLUpdate(line), "index");
            ++indexes;
        }
    std::fclose(script);
    check(indexes > 0, "the delayed script's indexes");
}

std::vector<std::string> tables() {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(handle(), "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'",
                             -1, &s, nullptr) == SQLITE_OK,
          "tables");
    while (sqlite3_step(s) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}

long long count(const std::string& table) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(handle(), ("SELECT COUNT(*) FROM \"" + table + "\"").c_str(), -1, &s, nullptr) == SQLITE_OK,
          "count");
    check(sqlite3_step(s) == SQLITE_ROW, "count");
    const long long n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// The tables a refresh fills: those with rows after it that had none before.
std::vector<std::string>& written() {
    static std::vector<std::string> names;
    return names;
}

void emptyWritten() {
    for (const auto& table : written())
        check(sqlite3_exec(handle(), ("DELETE FROM \"" + table + "\"").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
              "empty");
    // A refresh from scratch: no stored marks, no completed sync.
    check(sqlite3_exec(handle(), "DELETE FROM dataupdateinfo_table_v3", nullptr, nullptr, nullptr) == SQLITE_OK, "marks");
    ZKPDataAccessor::cleanUpAccessors();
}

void refreshOnce() {
    auto delegate = std::make_shared<Done>();
    auto fetcher = ZKPV3DataFetcher::dataFetcher();
    fetcher->requestGenerator()->setSyncProfile(*base::JSON::read(kProfile)->asDictionary());
    fetcher->refreshLocalCache(delegate);
    check(zktest::pumpUntil([&] { return delegate->done.load(); }, 600), "refresh in time");
    check(!delegate->failed, "refresh");
    world().manager->operationQueue()->waitUntilAllOperationsAreFinished();
    ZKPV3DataFetcher::persistenceQueue()->sync([] {});
}

// The rows of the written tables, read out once: the bare side's values.
struct TableRows {
    std::string insert;
    int columns = 0;
    std::vector<std::vector<base::Value>> rows;  // in rowid order
};
std::vector<TableRows>& extracted() {
    static std::vector<TableRows> all;
    return all;
}

void extract() {
    for (const auto& table : written()) {
        TableRows t;
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(handle(), ("SELECT * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1, &s, nullptr) ==
                  SQLITE_OK,
              "extract");
        t.columns = sqlite3_column_count(s);
        std::string names, marks;
        for (int c = 0; c < t.columns; ++c) {
            names += std::string(c ? "," : "") + "\"" + sqlite3_column_name(s, c) + "\"";
            marks += c ? ",?" : "?";
        }
        t.insert = "INSERT OR REPLACE INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")";
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<base::Value> row;
            for (int c = 0; c < t.columns; ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(s, c))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(s, c)); break;
                case SQLITE_NULL: row.emplace_back(); break;
                default: row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
                }
            }
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        extracted().push_back(std::move(t));
    }
}

void bareOnce() {
    sqlite3* db = handle();
    std::vector<sqlite3_stmt*> statements;
    for (const auto& t : extracted()) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, t.insert.c_str(), -1, &s, nullptr) == SQLITE_OK, "prepare");
        statements.push_back(s);
    }
    const int pages = kCustomers / kPage;
    for (int p = 0; p < pages; ++p) {
        check(sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        for (std::size_t i = 0; i < extracted().size(); ++i) {
            const auto& t = extracted()[i];
            // Each table's share of this page's customers.
            const std::size_t from = t.rows.size() * static_cast<std::size_t>(p) / pages;
            const std::size_t to = t.rows.size() * static_cast<std::size_t>(p + 1) / pages;
            sqlite3_stmt* s = statements[i];
            for (std::size_t r = from; r < to; ++r) {
                for (int c = 0; c < t.columns; ++c) {
                    const base::Value& v = t.rows[r][static_cast<std::size_t>(c)];
                    int rc;
                    if (auto n = v.asInteger())
                        rc = sqlite3_bind_int64(s, c + 1, *n);
                    else if (v.isDouble())
                        rc = sqlite3_bind_double(s, c + 1, v.doubleValue());
                    else if (const std::string* text = v.asString())
                        rc = sqlite3_bind_text(s, c + 1, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
                    else
                        rc = sqlite3_bind_null(s, c + 1);
                    check(rc == SQLITE_OK, "bind");
                }
                check(sqlite3_step(s) == SQLITE_DONE, "insert");
                check(sqlite3_reset(s) == SQLITE_OK, "reset");
            }
        }
        check(sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    }
    for (auto* s : statements) sqlite3_finalize(s);
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::map<std::string, double> gEntitiesPerSecond;

void refreshInTurns(benchmark::State& state, const std::string& name) {
    double ours = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptyWritten();
        state.ResumeTiming();
        ours += seconds(refreshOnce);
        state.PauseTiming();
        emptyWritten();
        state.ResumeTiming();
        plain += seconds(bareOnce);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = plain / n * 1e3;
    state.counters["entities_per_s"] = kCustomers / (ours / n);
    state.counters["ratio"] = plain > 0 ? ours / plain : 0;
    gEntitiesPerSecond[name] = kCustomers / (ours / n);
}

void BM_FirstRefreshInTurns(benchmark::State& state) { refreshInTurns(state, "BM_FirstRefreshInTurns"); }

void BM_RefreshInTurns(benchmark::State& state) {
    addDelayedIndexes();  // kept from here on (the statements tolerate a second run)
    refreshInTurns(state, "BM_RefreshInTurns");
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::initializeWithRepetitions(argc, argv)) return 1;
    base::Thread::claimMain();
    std::map<std::string, long long> before;
    for (const auto& table : tables()) before[table] = count(table);
    refreshOnce();  // warms up, and shows which tables a refresh fills (a first download)
    for (const auto& table : tables())
        if (table != "dataupdateinfo_table_v3" && table.find("propert") == std::string::npos && count(table) > before[table])
            written().push_back(table);
    check(count("customer_table_v3") == kCustomers, "every customer written");
    extract();
    std::fprintf(stderr, "tables written:");
    for (const auto& t : extracted()) std::fprintf(stderr, " %zu rows", t.rows.size());
    std::fprintf(stderr, " (%s)\n", [] {
        std::string names;
        for (const auto& t : written()) names += (names.empty() ? "" : ", ") + t;
        return names;
    }().c_str());
    // The first download's benchmark runs first, before the delayed indexes are made.
    benchmark::RegisterBenchmark("BM_FirstRefreshInTurns", BM_FirstRefreshInTurns)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_RefreshInTurns", BM_RefreshInTurns)->Unit(benchmark::kMillisecond)->Iterations(1);
    bench::PairRecorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nfull refresh of 100,000 customers in pages of 1,000 / bare prepared inserts of the same rows; "
                "first download %.0f, after the delayed indexes %.0f entities per second:\n",
                gEntitiesPerSecond["BM_FirstRefreshInTurns"], gEntitiesPerSecond["BM_RefreshInTurns"]);
    const bool first = bench::printRatio(stdout, "v3_refresh", reporter.ratio("BM_FirstRefreshInTurns"), kTarget);
    const bool after =
        bench::printRatio(stdout, "v3_refresh_after_download", reporter.ratio("BM_RefreshInTurns"), kTarget);
    const bool ok = first && after;
    ZKPRESTService::cleanup();
    bench::closeCompanyCache();
    return ok ? 0 : 1;
}
