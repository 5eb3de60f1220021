/*
 * Runs the tax code summary report against a seeded database and compares the rows of its three
 * list keys under a "CA" and a "US" configuration. The fixture seeds codes and rates, turns
 * results into plain strings and can hold up the database work behind a gate. Results arrive
 * asynchronously, so a test requests a key, pumps the run loop, lets the report's serial queue
 * settle and only then reads the state. The configuration path is shared by the whole process:
 * setCountry() has to run before a report is made, and TearDown() puts the former path back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPAdvancedTaxCodeSummaryReport.h"
#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/NotificationCenter.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "support/RunLoopPump.h"

namespace {

using State = ZKPAdvancedReportResultState;
const std::string kAll(kAllTaxCodeSummaryListKey);
const std::string kSales(kAllSalesTaxCodeSummaryListKey);
const std::string kPurchase(kAllPurchaseTaxCodeSummaryListKey);

class ZKPAdvancedTaxCodeSummaryReportTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        previousPath_ = ZKPAppConfig::sharedInstance()->configurationPath();
        // Codes: G links a sales rate and a purchase rate; S two sales rates; N none; I inactive; D deleted.
        sql("INSERT INTO salestaxcode_table_v3 (id, name, descriptionText, active, deleted) VALUES "
            "('G', 'GST', 'Goods', 1, NULL), ('S', 'State', 'State and city', 1, 0), ('N', 'Exempt', NULL, 1, 0), "
            "('I', 'Inactive', 'gone', 0, 0), ('D', 'Deleted', 'gone', 1, 1)");
        // The two rates of S add up to 5 + 2.5 = 7.5, a fractional sum that shows both links were
        // followed. G has 10 on either side, so a total that mixed in the purchase rate would read
        // 20.
        sql("INSERT INTO salestax_table_v3 (id, name, taxRate) VALUES ('r5', 'five', 5), ('r25', 'two and a half', 2.5), "
            "('g', 'gst', 10), ('p', 'purchase gst', 10)");
        sql("INSERT INTO sales_tax_taxcode_association_table_v3 (taxCodeId, taxId) VALUES ('S', 'r5'), ('S', 'r25'), "
            "('G', 'g'), ('I', 'g'), ('D', 'g')");
        sql("INSERT INTO purchase_tax_taxcode_association_table_v3 (taxCodeId, taxId) VALUES ('G', 'p'), ('I', 'p'), "
            "('D', 'p')");
    }
    void TearDown() override {
        // Opens the gate before draining. A test that returns early from a failed ASSERT after
        // block() would otherwise leave the queued work waiting on gate_, a member of the fixture
        // about to be destroyed.
        release();
        drain();
        ZKPAppConfig::sharedInstance()->setConfigurationPath(previousPath_);
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // runs on.
    void sql(const std::string& statement) { ASSERT_TRUE(manager->executeSQLUpdate(statement)) << statement; }
    static void setCountry(const char* country) {
        ZKPAppConfig::sharedInstance()->setConfigurationPath(ZKPPlatformConfigurationPath::pathWithDatasource("zkw", country));
    }
    // An empty sync block returns once the work queued ahead of it is done. Several rounds are
    // made because a finished block may itself have queued a further one.
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Passes false so that looking at an expired or cancelled key does not request a new
    // calculation and hide that state. A key without a result reads as indeterminate.
    static State stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // Calculates the key; its rows as "id|name|description|rate" ("-" for absent), none for an absent list.
    static std::optional<std::vector<std::string>> rowsOf(const std::shared_ptr<ZKPAdvancedReport>& report,
                                                          const std::string& key) {
        (void)report->resultForKey(key, true);
        // A timeout is recorded as a failure without ending the helper, so the checks below must
        // cope with a missing value.
        EXPECT_TRUE(zktest::pumpUntil([&] { return stateOf(report, key) == ZKPAdvancedReportResultStateValid; })) << key;
        auto value = std::dynamic_pointer_cast<ZKPAdvancedTaxCodeListSummaryResult>(report->resultForKey(key, false));
        // Keeps an absent list (nullopt) apart from an empty one (a vector without rows); the US
        // purchase key depends on that difference.
        if (!value || !value->list()) return std::nullopt;
        std::vector<std::string> rows;
        for (const auto& row : *value->list())
            rows.push_back(row->internalId().value_or("-") + "|" + row->name().value_or("-") + "|" +
                           row->descriptionText().value_or("-") + "|" +
                           (row->aggregateRate() ? row->aggregateRate()->toString() : "-"));
        return rows;
    }
    // Occupies the database manager with a task that sleeps until release(), so calculations
    // requested afterwards stay unfinished. The flag is set before the task is queued; otherwise
    // the task could find the gate open and pass straight through.
    void block() {
        blocked_ = true;
        (void)manager->executeAsync(
            [this](base::Operation&) -> base::Value {
                std::unique_lock lock(gateMutex_);
                gate_.wait(lock, [this] { return !blocked_.load(); });
                return {};
            },
            nullptr);
    }
    void release() {
        {
            // The flag changes under the mutex: a waiter that had just tested the predicate but
            // was not yet asleep could otherwise miss the notification and sleep on.
            std::lock_guard lock(gateMutex_);
            blocked_ = false;
        }
        gate_.notify_all();
    }

    std::shared_ptr<ZKPPlatformConfigurationPath> previousPath_;
    std::mutex gateMutex_;
    std::condition_variable gate_;
    std::atomic<bool> blocked_{false};
};

TEST_F(ZKPAdvancedTaxCodeSummaryReportTest, KeysAndValueClass) {
    auto report = ZKPAdvancedReport::make<ZKPAdvancedTaxCodeSummaryReport>();
    EXPECT_EQ(report->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{kAll, kSales, kPurchase}));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPAdvancedTaxCodeListSummaryResult>(report->reportResultKlass()()));
}

TEST_F(ZKPAdvancedTaxCodeSummaryReportTest, ListsOfEachTaxModel) {
    // Rows come in name order: Exempt, GST, State. A code without linked rates sums to 0 here,
    // whereas the CA rows have no rate at all and print "-".
    const std::vector<std::string> usRows{"N|Exempt|-|0", "G|GST|Goods|10", "S|State|State and city|7.5"};
    const struct {
        const char* country;
        std::string key;
        std::optional<std::vector<std::string>> rows;
    } cases[] = {
        // Global: the linked code is in all three lists, without a rate; inactive and deleted codes nowhere.
        {"CA", kAll, std::vector<std::string>{"N|Exempt|-|-", "G|GST|Goods|-", "S|State|State and city|-"}},
        {"CA", kSales, std::vector<std::string>{"G|GST|Goods|-", "S|State|State and city|-"}},
        {"CA", kPurchase, std::vector<std::string>{"G|GST|Goods|-"}},
        // US: one list with the exact sum of the rates, and no purchase list.
        {"US", kAll, usRows},
        {"US", kSales, usRows},
        {"US", kPurchase, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.key);
        setCountry(c.country);
        auto report = ZKPAdvancedReport::make<ZKPAdvancedTaxCodeSummaryReport>();
        EXPECT_EQ(rowsOf(report, c.key), c.rows);
    }
}

TEST_F(ZKPAdvancedTaxCodeSummaryReportTest, TaxCodeChangesExpireEveryKeyAndAFilterChangeNothing) {
    setCountry("CA");
    const struct {
        bool list;
        std::vector<std::string> types;
        // A notification without a list, or with an empty one, does not say what changed and so
        // expires the results; a list that names types expires them only if "taxcode" is among
        // them.
        bool expired;
    } cases[] = {{false, {}, true}, {true, {}, true}, {true, {"taxcode"}, true}, {true, {"item", "Purchase"}, false}};
    for (const auto& c : cases) {
        auto report = ZKPAdvancedReport::make<ZKPAdvancedTaxCodeSummaryReport>();
        // Needs the CA setting: the optional must hold a list for all three keys, and under US the
        // purchase key gives none.
        for (const auto& key : report->allResultKeys()) ASSERT_TRUE(rowsOf(report, key));
        auto filter = std::make_shared<ZKPMutableAdvancedReportFilter>();
        filter->setSearchTerm(std::string("GST"));
        report->updateFilter(filter);
        for (const auto& key : report->allResultKeys())
            EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateValid) << key;
        std::shared_ptr<ZKPUpdatedEntitiesList> list;
        if (c.list) {
            list = std::make_shared<ZKPUpdatedEntitiesList>();
            for (const auto& type : c.types) list->addEntityType(type);
        }
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        for (const auto& key : report->allResultKeys())
            EXPECT_EQ(stateOf(report, key),
                      c.expired ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
                << key;
    }
}

TEST_F(ZKPAdvancedTaxCodeSummaryReportTest, CancellingWithoutAKeyCancelsEveryRunningCalculation) {
    setCountry("CA");
    auto report = ZKPAdvancedReport::make<ZKPAdvancedTaxCodeSummaryReport>();
    block();
    (void)report->resultForKey(kAll, true);
    (void)report->resultForKey(kPurchase, true);
    // Both operations must be registered before cancelling, or a calculation still on its way into
    // the table would be missed.
    ASSERT_TRUE(zktest::pumpUntil([&] { return report->operationsTable().size() == 2; }));
    // A copy, because the report's own table is expected to be empty by the end of the test.
    const auto operations = report->operationsTable();
    report->cancelCalculationForKey(std::nullopt);
    for (const auto& [key, operation] : operations) EXPECT_TRUE(operation->isCancelled()) << key;
    // Lets the held task finish so that the cancelled operations can run out and leave the table;
    // the states are read after that.
    release();
    drain();
    EXPECT_EQ(stateOf(report, kAll), ZKPAdvancedReportResultStateCanceled);
    EXPECT_EQ(stateOf(report, kPurchase), ZKPAdvancedReportResultStateCanceled);
    EXPECT_TRUE(report->operationsTable().empty());
}

}  // namespace
