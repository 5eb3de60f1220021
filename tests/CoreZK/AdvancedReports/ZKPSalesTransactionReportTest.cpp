/*
 * Runs the estimates report against database rows set up by the tests and checks how it waits for
 * the shared customer hierarchy, cancels, filters, searches and attaches customers to its rows. A
 * calculation is requested with resultForKey(key, true) and finishes asynchronously, so the tests
 * pump the run loop until stateOf shows the expected state. holdDatabaseQueue and release bracket
 * the stretches in which work must stay pending. The run counter of CountingEstimatesReport tells
 * whether a closure was really entered, which the state of a key cannot show.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPEstimatesReport.h"
#include "AdvancedReports/ZKPEstimatesReportResult.h"
#include "CoreZK/AdvancedReports/SalesTransactionReportTestSupport.h"

namespace {

using namespace salestest;

const std::string kAll(kAllEstimatesListKey);
const std::string kPending(kPendingEstimatesListKey);
const std::string kHierarchy(kSharedResultKey_CustomerHierarchy);

// An estimates report that counts the runs of its closures.
class CountingEstimatesReport : public ZKPEstimatesReport {
public:
    // Wraps the base closure, so the count rises when an operation executes it, not when the
    // closure is built. The lambda holds its own shared_ptr to the counter and does not depend on
    // the report staying alive.
    GenerateBlock blockToGenerateResultForKey(const std::string& key,
                                              const std::shared_ptr<const ZKPHierarchy>& customerHierarchy) override {
        auto block = ZKPEstimatesReport::blockToGenerateResultForKey(key, customerHierarchy);
        return [block, runs = runs](base::Operation& operation) {
            ++*runs;
            return block(operation);
        };
    }
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
};

// The customer ids G, S and T come with the inherited fixture: Grand and Sub both lead up to Top,
// and Top has no root above it.
class ZKPSalesTransactionReportTest : public SalesTransactionTest {
protected:
    // The id doubles as the estimate number. The offset sets the date in days, and lists show
    // later dates first, so an estimate with offset 1 precedes one with offset 0.
    void estimate(const char* id, const char* customer, const char* status = "Pending", double offset = 0) {
        transaction("estimate_table_v3", "estimateNumber", id, customer, offset, "10", id);
        ASSERT_TRUE(manager->executeSQLUpdate("UPDATE estimate_table_v3 SET status = ? WHERE id = ?",
                                              {text(status), text(id)}));
    }
    std::shared_ptr<ZKPAdvancedReport> hierarchyReport() {
        return ZKPAdvancedReportFactory::sharedInstance()->sharedReportForGlobalKey(kHierarchy);
    }
    // Call this before holdDatabaseQueue: it waits for a calculation that needs the database.
    void validHierarchy() {
        auto report = hierarchyReport();
        (void)report->resultForKey(kHierarchy, true);
        ASSERT_TRUE(zktest::pumpUntil([&] { return stateOf(report, kHierarchy) == ZKPAdvancedReportResultStateValid; }));
    }
    // Passes false so that reading the result does not start a calculation. Returns null when the
    // key has no value or one of another class.
    static std::shared_ptr<TAVRGroupedArray> groupedOf(const std::shared_ptr<ZKPAdvancedReport>& report,
                                                       const std::string& key) {
        auto value = std::dynamic_pointer_cast<ZKPEstimatesReportResult>(report->resultForKey(key, false));
        return value ? value->groupedArray() : nullptr;
    }
};

TEST_F(ZKPSalesTransactionReportTest, ACalculationStartedWhileTheHierarchyRecalculatesWaitsForIt) {
    estimate("e1", "T");
    auto report = ZKPAdvancedReport::makeWithCacheKey<CountingEstimatesReport>("estimates");
    // The cache key is what links this report to the hierarchy; the last test shows what happens
    // without that link.
    ASSERT_TRUE(report->upstreamReportInfoForKey(kHierarchy));
    validHierarchy();
    // A new customer and its estimate, then the hierarchy recalculates behind a held queue.
    sql("INSERT INTO customer_table_v3 (id, name, parentId, active, deleted) VALUES ('N', 'New', NULL, 1, 0)");
    estimate("e2", "N", "Pending", 1);
    // With the queue held, the hierarchy cannot become valid again until release, which keeps the
    // waiting phase open long enough to inspect.
    holdDatabaseQueue();
    hierarchyReport()->reportResultExpiredForKey(kHierarchy);
    (void)hierarchyReport()->resultForKey(kHierarchy, true);
    // The expiry reaches the downstream report first.
    settle(hierarchyReport());
    // The order matters: hierarchy queue, run loop, then the estimates queue. An expiry still on
    // its way could otherwise arrive after the request below and disturb it.
    zktest::pumpPending();
    settle(report);
    (void)report->resultForKey(kAll, true);
    ASSERT_TRUE(zktest::pumpUntil([&] { return stateOf(report, kAll) == ZKPAdvancedReportResultStateCalculating; }))
        << stateOf(report, kAll) << " " << stateOf(hierarchyReport(), kHierarchy);
    EXPECT_TRUE(report->operationsTable().empty());  // nothing queued while the hierarchy is not valid
    EXPECT_EQ(*report->runs, 0);
    // No second request is made after this; the hierarchy becoming valid must start the waiting
    // calculation by itself.
    release();
    ASSERT_TRUE(zktest::pumpUntil([&] { return stateOf(report, kAll) == ZKPAdvancedReportResultStateValid; }));
    EXPECT_EQ(*report->runs, 1);
    auto grouped = groupedOf(report, kAll);
    ASSERT_TRUE(grouped);
    EXPECT_EQ(sectionsOf(grouped), (std::vector<std::vector<std::string>>{{"e2", "e1"}}));
    // The row of the new customer found it in the recalculated hierarchy.
    auto row = std::dynamic_pointer_cast<ZKPEstimateReportObject>(grouped->objectAtIndexPath(base::IndexPath{0, 0}).asObject());
    ASSERT_TRUE(row && row->customer());
    // Customer N was added after the first hierarchy was built, so this name can only come from
    // the second one.
    EXPECT_EQ(row->customer()->name(), "New");
    EXPECT_TRUE(report->operationsTable().empty());
}

TEST_F(ZKPSalesTransactionReportTest, ACancelWithNoKeyReachesEveryPendingKeyAndACancelledOperationNeverRuns) {
    estimate("e1", "T");
    auto report = ZKPAdvancedReport::makeWithCacheKey<CountingEstimatesReport>("estimates");
    validHierarchy();
    // A key without an operation is still reported cancelled.
    report->reportProcessingDidBeginForKey(kPending);
    settle(report);
    // The key was marked as begun by hand and has no operation, so the cancel has to work on the
    // state and not just on queued operations.
    report->cancelCalculationForKey(kPending);
    EXPECT_EQ(stateOf(report, kPending), ZKPAdvancedReportResultStateCanceled);

    holdDatabaseQueue();
    (void)report->resultForKey(kAll, true);
    (void)report->resultForKey(kPending, true);
    (void)zktest::pumpUntil([&] { return report->operationsTable().size() == 2; });
    ASSERT_EQ(report->operationsTable().size(), 2u) << stateOf(report, kAll) << " " << stateOf(report, kPending) << " " << stateOf(hierarchyReport(), kHierarchy);
    // A copy, because the report empties its own table while the cancelled operations are still
    // needed for the check.
    const auto operations = report->operationsTable();
    report->cancelCalculationForKey(std::nullopt);
    for (const auto& [key, operation] : operations) EXPECT_TRUE(operation->isCancelled()) << key;
    release();
    drain();
    for (const auto& key : {kAll, kPending}) EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateCanceled) << key;
    // The queue was released and drained, so zero means the cancelled closures were skipped, not
    // merely delayed.
    EXPECT_EQ(*report->runs, 0);
    EXPECT_TRUE(report->operationsTable().empty());
}

TEST_F(ZKPSalesTransactionReportTest, RowsCarryTheirCustomerAndTheTopLevelCustomerAsRoot) {
    estimate("grand", "G", "Pending", 0);
    estimate("top", "T", "Pending", 1);
    auto dataSource = calculate<ZKPEstimatesReport>(kAll);
    ASSERT_TRUE(dataSource);
    const struct {
        const char* customerId;
        const char* customer;
        const char* root;
    } cases[] = {{"G", "Grand", "Top"}, {"S", "Sub", "Top"}, {"T", "Top", nullptr}, {"unknown", nullptr, nullptr},
                 {nullptr, nullptr, nullptr}};
    for (const auto& c : cases) {
        ZKPEstimateReportObject row;
        if (c.customerId) row.setCustomerId(std::string(c.customerId));
        dataSource->populateCustomerAndRootParent(row);
        // A dash stands for a missing customer on both sides, so an absent one can be compared and
        // printed like a name.
        EXPECT_EQ(row.customer() ? row.customer()->name() : "-", c.customer ? c.customer : "-") << c.customerId;
        EXPECT_EQ(row.rootParentCustomer() ? row.rootParentCustomer()->name() : "-", c.root ? c.root : "-") << c.customerId;
    }
    // The rows read get theirs the same way.
    auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource);
    // The estimate "top" is a day later and takes row 0, which leaves "grand" in row 1.
    auto read = std::dynamic_pointer_cast<ZKPEstimateReportObject>(grouped->objectAtIndexPath(base::IndexPath{0, 1}).asObject());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->txnId(), "grand");
    ASSERT_TRUE(read->rootParentCustomer());
    EXPECT_EQ(read->rootParentCustomer()->name(), "Top");
}

TEST_F(ZKPSalesTransactionReportTest, ASearchTermWithQuotesAndSQLKeywordsChangesOnlyWhatMatches) {
    estimate("e1", "P");
    estimate("e2", "A", "Pending", 1);
    sql("UPDATE estimate_table_v3 SET estimateNumber = 'O''Brien' WHERE id = 'e1'");
    // Indexing has to follow the update, or the index would still hold the old number e1 instead
    // of O'Brien.
    indexForSearch("estimate_table_v3", "estimate_fts_table_v3", "estimateNumber");
    const struct {
        const char* term;
        std::vector<std::vector<std::string>> sections;
    } cases[] = {
        {"Plain", {{"e1"}}},
        {"O'Brien", {{"e1"}}},
        {"x' OR '1'='1", {}},
        {"\"; DROP TABLE estimate_table_v3; --", {}},
        {"Able OR 1=1", {}},
        {") UNION SELECT id FROM estimate_table_v3 --", {}},
    };
    // If the quote in x' OR '1'='1 ended the literal, the condition would hold for both estimates;
    // an empty list shows the term stayed plain text.
    for (const auto& c : cases)
        EXPECT_EQ(sections<ZKPEstimatesReport>(kAll, searching(c.term)), c.sections) << c.term;
    EXPECT_TRUE(manager->tableExists("estimate_table_v3"));
    EXPECT_EQ(sections<ZKPEstimatesReport>(kAll), (std::vector<std::vector<std::string>>{{"e2", "e1"}}));
}

TEST_F(ZKPSalesTransactionReportTest, TheDateConditionNeedsBothDates) {
    const struct {
        std::optional<double> start, end;
        std::string sql;
    } cases[] = {{std::nullopt, std::nullopt, ""},
                 {0, std::nullopt, ""},
                 {std::nullopt, 2, ""},
                 {0, 2, "AND estimate_table_v3.txnDate BETWEEN 1772366400.000000 AND 1772539200.000000"}};
    // One date alone yields no condition at all. With both, the bounds 1772366400 and 1772539200
    // lie 172800 seconds apart, which is the two days between day(0) and day(2).
    for (const auto& c : cases) {
        auto report = ZKPAdvancedReport::make<ZKPEstimatesReport>();
        auto filter = std::make_shared<ZKPSalesTransactionReportFilter>();
        if (c.start) filter->setStartDateInclusive(day(*c.start));
        if (c.end) filter->setEndDateInclusive(day(*c.end));
        report->updateFilter(filter);
        settle(report);
        EXPECT_EQ(report->currentFilterSQL(), c.sql);
    }
    // Within the range only, both ends included.
    estimate("before", "T", "Pending", -1);
    estimate("first", "T", "Pending", 0);
    estimate("last", "T", "Pending", 2);
    estimate("after", "T", "Pending", 3);
    auto filter = std::make_shared<ZKPSalesTransactionReportFilter>();
    filter->setStartDateInclusive(day(0));
    filter->setEndDateInclusive(day(2));
    EXPECT_EQ(sections<ZKPEstimatesReport>(kAll, filter), (std::vector<std::vector<std::string>>{{"last", "first"}}));
}

TEST_F(ZKPSalesTransactionReportTest, AReportWithoutHierarchyRegistrationFinishesWithNoRows) {
    estimate("e1", "T");
    for (const auto& cacheKey : {std::optional<std::string>(), std::optional<std::string>(std::string(kCacheKey_SharedLookup))}) {
        auto report = ZKPAdvancedReport::makeWithCacheKey<CountingEstimatesReport>(cacheKey);
        (void)report->resultForKey(kAll, true);
        // The key still becomes valid, with an empty list, so callers are not left waiting for a
        // hierarchy that will not come.
        ASSERT_TRUE(zktest::pumpUntil([&] { return stateOf(report, kAll) == ZKPAdvancedReportResultStateValid; }));
        EXPECT_TRUE(sectionsOf(groupedOf(report, kAll)).empty());
        EXPECT_EQ(*report->runs, 0);
    }
}

}  // namespace
