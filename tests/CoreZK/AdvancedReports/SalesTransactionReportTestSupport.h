/*
 * Builds the in-memory world that the sales-transaction report tests run in and turns the
 * resulting grouped lists into plain id strings. The fixture fills the database with customers and
 * one item, and a test adds transactions and, for searches, the full-text rows. `calculate` then
 * makes a report, applies the filter and runs the key's block on the calling thread, while
 * `sections` reduces the outcome to ids. The other helpers drive a report's state directly or keep
 * the database queue busy, so that queued work can be observed before it runs.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPEstimateReportObject.h"
#include "AdvancedReports/ZKPPaymentReportObject.h"
#include "AdvancedReports/ZKPSalesReceiptReportObject.h"
#include "AdvancedReports/ZKPSalesTransactionReport.h"
#include "AdvancedReports/ZKPSalesTransactionReportDataSource.h"
#include "AdvancedReports/ZKPSalesTransactionReportFilter.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/BlockOperation.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace salestest {

constexpr double kDay = 86400;
constexpr double kMarch1 = 1772366400;  // 2026-03-01 12:00 UTC

// Offsets count whole or partial days from noon: `day(-1)` is 2026-02-28 12:00 UTC and `day(0.5)`
// is midnight at the start of March 2.
inline base::Date day(double offset) { return base::Date(kMarch1 + offset * kDay); }

// The id of a row of any of the sales-transaction row classes.
inline std::string idOf(const base::Value& value) {
    // A null object or one of another class fails all three casts and yields "(missing)", so a
    // wrong row shows up in the compared ids instead of crashing the test.
    const auto object = value.asObject();
    if (auto row = std::dynamic_pointer_cast<ZKPEstimateReportObject>(object)) return row->txnId();
    if (auto row = std::dynamic_pointer_cast<ZKPSalesReceiptReportObject>(object)) return row->txnId();
    if (auto row = std::dynamic_pointer_cast<ZKPPaymentReportObject>(object)) return row->txnId();
    return "(missing)";
}

// Every section's row ids.
inline std::vector<std::vector<std::string>> sectionsOf(const std::shared_ptr<TAVRGroupedArray>& grouped) {
    // An empty section stays in the output as an empty inner vector: two sections with rows a, b
    // and none give {{"a", "b"}, {}}. A null list gives no sections at all.
    std::vector<std::vector<std::string>> out;
    if (!grouped) return out;
    for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s) {
        out.emplace_back();
        for (std::uint64_t r = 0; r < grouped->countObjectsInSectionAtIndex(s); ++r)
            out.back().push_back(idOf(grouped->objectAtIndexPath(base::IndexPath{s, r})));
    }
    return out;
}

// A cache with customers (Top > Sub > Grand, Plain, the inactive Idle) and one item (Widget); the families'
// tests add their transactions.
class SalesTransactionTest : public accessortest::AccessorTest {
protected:
    // The base `SetUp` has to run first, since `sql` works through `manager`. Grand reaches Top in
    // two steps (G to S to T); Able and Zulu are two more customers without a parent.
    void SetUp() override {
        AccessorTest::SetUp();
        sql("INSERT INTO customer_table_v3 (id, name, parentId, active, deleted) VALUES "
            "('T', 'Top', NULL, 1, 0), ('S', 'Sub', 'T', 1, 0), ('G', 'Grand', 'S', 1, 0), ('P', 'Plain', NULL, 1, 0), "
            "('I', 'Idle', NULL, 0, 0), ('A', 'Able', NULL, 1, 0), ('Z', 'Zulu', NULL, 1, 0)");
        sql("INSERT INTO item_table_v3 (id, name) VALUES ('W', 'Widget')");
    }
    // The held operation loops until `hold_` is false and reads it through `this`, so it must be
    // let go before the queue is drained and the fixture goes away.
    void TearDown() override {
        release();
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // A failed ASSERT leaves only this helper: the test records the failure and goes on with its
    // next statement.
    void sql(const std::string& statement) { ASSERT_TRUE(manager->executeSQLUpdate(statement)) << statement; }
    // A null pointer becomes an empty Value rather than an empty string, which lets a test leave
    // out a customer, total or number.
    static base::Value text(const char* value) { return value ? base::Value(std::string(value)) : base::Value(); }
    // A transaction row of `table` with the number column `numberColumn`.
    void transaction(const char* table, const char* numberColumn, const char* id, const char* customer, double offset,
                     const char* total, const char* number, int deleted = 0) {
        // Table and column names are joined into the statement because SQL binds values only;
        // everything else is bound. The date is stored as seconds, so offset 1 is written as
        // 1772452800.
        ASSERT_TRUE(manager->executeSQLUpdate(
            std::string("INSERT INTO ") + table + " (id, customerId, txnDate, totalAmount, currencyCode, deleted, " +
                numberColumn + ") VALUES (?, ?, ?, ?, 'USD', ?, ?)",
            {text(id), text(customer), base::Value(day(offset).timeIntervalSince1970()), text(total),
             base::Value(static_cast<std::int64_t>(deleted)), text(number)}));
    }
    // The full-text rows of the customers, items and the given transaction table.
    void indexForSearch(const char* table, const char* ftsTable, const char* numberColumn) {
        // Clearing the tables first lets a test index again without duplicates. Each docid is the
        // rowid of its source row, which ties a text match back to that row. Call this after the
        // transactions are inserted, since it copies what the tables hold at that moment.
        sql("DELETE FROM customer_fts_table_v3");
        sql("DELETE FROM item_fts_table_v3");
        sql(std::string("DELETE FROM ") + ftsTable);
        sql("INSERT INTO customer_fts_table_v3 (docid, name) SELECT rowid, name FROM customer_table_v3");
        sql("INSERT INTO item_fts_table_v3 (docid, name) SELECT rowid, name FROM item_table_v3");
        sql(std::string("INSERT INTO ") + ftsTable + " (docid, " + numberColumn + ") SELECT rowid, " + numberColumn +
            " FROM " + table);
    }
    // The hierarchy is built on the first call and kept for the rest of the test, so customers
    // inserted after that call are not in it.
    const std::shared_ptr<const ZKPHierarchy>& customers() {
        if (!customers_) {
            auto operation = base::BlockOperation::make();
            customers_ = ZKPCustomersReport::asyncGenerateHierarchyDictionary(*operation);
        }
        return customers_;
    }
    static std::shared_ptr<ZKPSalesTransactionReportFilter> searching(const std::string& term) {
        auto filter = std::make_shared<ZKPSalesTransactionReportFilter>();
        filter->setSearchTerm(term);
        return filter;
    }
    // The key's data source under the filter, as the report's closure builds it.
    template <class Report>
    std::shared_ptr<ZKPSalesTransactionReportDataSource> calculate(std::string_view key,
                                                                   std::shared_ptr<ZKPAdvancedReportFilter> with = nullptr) {
        // The filter is applied and its queued effects are settled before the block is requested,
        // so that the block is made under that filter. A key without a block gives null.
        auto report = ZKPAdvancedReport::make<Report>();
        if (with) report->updateFilter(with);
        settle(report);
        auto block = report->blockToGenerateResultForKey(std::string(key), customers());
        auto operation = base::BlockOperation::make();
        return block ? block(*operation) : nullptr;
    }
    template <class Report>
    std::vector<std::vector<std::string>> sections(std::string_view key, std::shared_ptr<ZKPAdvancedReportFilter> with = nullptr) {
        auto dataSource = calculate<Report>(key, std::move(with));
        // The marker keeps a missing data source apart from a valid one without sections, which
        // gives an empty vector.
        if (!dataSource) return {{"(no data source)"}};
        return sectionsOf(TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource));
    }
    // Each empty `sync` waits for the blocks queued before it. Four rounds also cover blocks that
    // queue further blocks, up to a chain of four.
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Passing false only reads the stored result, and a key without one counts as indeterminate.
    static ZKPAdvancedReportResultState stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // Brings a key to the valid state without a query by reporting begin and finish by hand.
    // Settling in between makes sure the begin is processed before the finish.
    static void makeValid(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        report->reportProcessingDidBeginForKey(key);
        settle(report);
        report->reportProcessingDidFinishForKey(key, {});
        settle(report);
    }
    // Holds the DB queue until release(): operations queued meanwhile stay queued.
    void holdDatabaseQueue() {
        // The flag is set before the operation is queued; otherwise the operation could see false
        // and end at once.
        hold_ = true;
        (void)manager->executeAsync(
            [this](base::Operation&) -> base::Value {
                while (hold_.load()) std::this_thread::yield();
                return {};
            },
            nullptr);
    }
    void release() { hold_ = false; }

    std::shared_ptr<const ZKPHierarchy> customers_;
    // Atomic because the test thread writes it while the held operation reads it on the queue's
    // thread.
    std::atomic<bool> hold_{false};
};

}  // namespace salestest
