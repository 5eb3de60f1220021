/*
 * Checks how a customers report fills its result keys, from rows in a test database to the state
 * and value that a caller reads back. A test asks for a key, pumps the run loop until the
 * calculation ends, and then reads the value without asking for new work. Tests about expiry need
 * no query: they call the begin and finish callbacks by hand to make a key valid, then send a
 * change and look at the states. The report changes its states on a serial queue, so the helpers
 * drain that queue before they read. A gate on the database queue holds calculations back where a
 * cancel has to meet unfinished work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomerHierarchyResult.h"
#include "AdvancedReports/ZKPCustomerLocationObject.h"
#include "AdvancedReports/ZKPCustomerLocationsResult.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPCustomersReportFilter.h"
#include "AdvancedReports/ZKPCustomersReportListResult.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/BlockOperation.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "support/RunLoopPump.h"

namespace {

using State = ZKPAdvancedReportResultState;
const std::string kHierarchy(kSharedResultKey_CustomerHierarchy);
const std::string kLocations(kSharedResultKey_CustomerLocations);

// A list key hands its hierarchy here instead of calculating.
class ListProbeReport : public ZKPCustomersReport {
public:
    // Stores the size and not the pointer; 0 stands for a null hierarchy as well as for an empty
    // one, so a test has to compare with the expected count of 5 and not just look for the key.
    void continueCalculationForResultWithKey(const std::string& key,
                                             const std::shared_ptr<const ZKPHierarchy>& hierarchy,
                                             ZKPGeoLocation::Coordinate origin) override {
        // The test reads these fields while it pumps the run loop, so writer and reader take the
        // same mutex.
        std::lock_guard lock(mutex);
        continued[key] = hierarchy ? hierarchy->size() : 0;
        lastOrigin = origin;
    }
    std::mutex mutex;
    std::map<std::string, std::size_t> continued;
    ZKPGeoLocation::Coordinate lastOrigin;
};

// The gate members are used by a database operation that captures this fixture, so that operation
// must have ended before the fixture goes away.
class ZKPCustomersReportTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The rows cover the forms a parent link can take: A has NULL, T has an empty string, C
        // climbs over B to A, and O names a parent without a row. C is also inactive and deleted,
        // which shows whether those flags filter anything.
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO customer_table_v3 (id, name, parentId, active, deleted) VALUES "
            "('A', 'Acme', NULL, 1, 0), ('B', 'Acme:Build', 'A', 1, 0), ('C', 'Acme:Build:Roof', 'B', 0, 1), "
            "('O', 'Orphan job', 'gone', 1, 0), ('T', 'Top', '', 1, 0)"));
    }
    // Opens the gate first: after a test that stopped between block() and release(), the queued
    // operation would still wait on the gate and the drain would stand behind it. The shared
    // reports go before the base class ends its own setup, so the next test starts with a new one.
    void TearDown() override {
        release();
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // An empty block given to sync returns after the blocks queued before it have run. Such a
    // block may queue a further one, so a single round is not enough; four rounds follow a chain
    // of four steps.
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Passes false, where calculate() passes true to start the work, so looking at a state does
    // not disturb it. A key without a value reads as Indeterminate.
    static State stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // Asks for the key and waits until its calculation ended.
    static State calculate(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        (void)report->resultForKey(key, true);
        State state = ZKPAdvancedReportResultStateIndeterminate;
        // Both end states stop the wait, so a test that hopes for Valid fails quickly on a cancel.
        // If the pump gives up, the last state seen is neither of the two and the caller's own
        // comparison fails as well.
        EXPECT_TRUE(zktest::pumpUntil([&] {
            state = stateOf(report, key);
            return state == ZKPAdvancedReportResultStateValid || state == ZKPAdvancedReportResultStateCanceled;
        }));
        return state;
    }
    // Takes a key to Valid without any query. The queue is settled between begin and finish so
    // that the finish meets a key already marked as running, and again afterwards so that the
    // caller can rely on the state.
    static void makeValid(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        report->reportProcessingDidBeginForKey(key);
        settle(report);
        report->reportProcessingDidFinishForKey(key, {});
        settle(report);
    }
    // The locations key is read from this same report, although the factory is asked with the
    // hierarchy's key. The result is null if the factory's report is of another class.
    std::shared_ptr<ZKPCustomersReport> sharedReport() {
        return std::dynamic_pointer_cast<ZKPCustomersReport>(
            ZKPAdvancedReportFactory::sharedInstance()->sharedReportForGlobalKey(kHierarchy));
    }
    // Holds the DB queue until release().
    void block() {
        // Must be set before the operation is queued: the flag starts as false, and an operation
        // that ran first would pass the gate at once.
        blocked_ = true;
        (void)manager->executeAsync(
            [this](base::Operation&) -> base::Value {
                std::unique_lock lock(gateMutex_);
                // The predicate is tested before sleeping and after waking, so a release() that
                // came earlier lets the operation through and a spurious wake-up does not.
                gate_.wait(lock, [this] { return !blocked_.load(); });
                return {};
            },
            nullptr);
    }
    void release() {
        {
            // The flag changes under the mutex that the waiter holds while it tests the predicate.
            // Without the lock, the change and the notification could fall between that test and
            // the sleep, and the waiter would miss its wake-up.
            std::lock_guard lock(gateMutex_);
            blocked_ = false;
        }
        gate_.notify_all();
    }
    // Null can mean that the key has no value, that the value has another class, or that it holds
    // no dictionary; the cancel test relies on the null.
    std::shared_ptr<const ZKPHierarchy> hierarchyOf(const std::shared_ptr<ZKPAdvancedReport>& report) {
        auto value = std::dynamic_pointer_cast<ZKPCustomerHierarchyResult>(report->resultForKey(kHierarchy, false));
        return value ? value->customerDictionary() : nullptr;
    }

    std::mutex gateMutex_;
    std::condition_variable gate_;
    // Atomic because block() writes it without taking gateMutex_.
    std::atomic<bool> blocked_{false};
};

// Nine keys are the two shared ones plus seven lists, and the lists have one value class in
// common. A missing or unknown key gives null, not a default value.
TEST_F(ZKPCustomersReportTest, KeysAndTheirValueClasses) {
    auto report = ZKPAdvancedReport::make<ZKPCustomersReport>();
    EXPECT_EQ(report->allResultKeys().size(), 9u);
    EXPECT_EQ(report->newResultValueForKey(kHierarchy)->className(), "ZKPCustomerHierarchyResult");
    EXPECT_EQ(report->newResultValueForKey(kLocations)->className(), "ZKPCustomerLocationsResult");
    for (auto key : {kCustomerFlatHierarchicallySortedListKey, kCustomerAlphabeticalListKey, kCustomerOverdueListKey,
                     kCustomerOpenListKey, kCustomerRecentListKey, kCustomerNearbyListKey, kCustomerTopListKey}) {
        EXPECT_TRUE(report->allResultKeys().contains(key));
        EXPECT_EQ(report->newResultValueForKey(key)->className(), "ZKPCustomersReportListResult");
    }
    EXPECT_FALSE(report->newResultValueForKey(std::nullopt));
    EXPECT_FALSE(report->newResultValueForKey("kCustomerOtherListKey"));
}

TEST_F(ZKPCustomersReportTest, TheHierarchyHoldsEveryCustomerAndResolvesTopNodes) {
    auto report = sharedReport();
    ASSERT_TRUE(report);
    ASSERT_EQ(calculate(report, kHierarchy), ZKPAdvancedReportResultStateValid);
    auto hierarchy = hierarchyOf(report);
    ASSERT_TRUE(hierarchy);
    EXPECT_EQ(hierarchy->size(), 5u);  // inactive and deleted ones included
    auto at = [&](const char* id) { return std::static_pointer_cast<ZKPCustomerHierarchyObject>(hierarchy->at(id)); };
    EXPECT_EQ(at("T")->name(), "Top");
    EXPECT_EQ(at("B")->parentId(), "A");
    EXPECT_FALSE(at("A")->parentId());

    // C reaches A over two links, C to B and B to A. Afterwards C itself carries the id of its
    // root.
    auto top = ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(*at("C"), *hierarchy);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->contactId(), "A");
    EXPECT_EQ(at("C")->rootParentId(), "A");
    // A child whose parent is missing is its own top node.
    EXPECT_FALSE(ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(*at("O"), *hierarchy));
    // A has no parent at all, and the answer is null just as for O, so null does not tell a top
    // customer from one whose parent cannot be found.
    EXPECT_FALSE(ZKPCustomerHierarchyObject::findRootParentOfSubCustomer(*at("A"), *hierarchy));
}

TEST_F(ZKPCustomersReportTest, AHierarchyHandleResolvesInSQLWhileItIsRegistered) {
    auto report = sharedReport();
    ASSERT_EQ(calculate(report, kHierarchy), ZKPAdvancedReportResultStateValid);
    auto hierarchy = hierarchyOf(report);
    // SQL receives an integer and finds the hierarchy through the registry, so this object has to
    // outlive the queries that use its handle.
    ZKPSQLObjectRegistry::Registration registration(hierarchy);
    // Writes each row as id>root and spells out NULL, so that a missing answer cannot be confused
    // with an empty string.
    const auto roots = [&](std::int64_t handle) {
        std::vector<std::string> out;
        auto rs = manager->executeSQLQuery(
            "SELECT DISTINCT id, ZKP_get_root_parent(id, ?) FROM customer_table_v3 ORDER BY id",
            {base::Value(handle)});
        EXPECT_TRUE(rs);
        while (rs && rs->next()) out.push_back(rs->stringForColumnIndex(0).value_or("") + ">" + rs->stringForColumnIndex(1).value_or("NULL"));
        return out;
    };
    // SQL answers differ from findRootParentOfSubCustomer() at the ends of a chain: a top customer
    // gives its own id, as in A>A and T>T, and O gives the id of its missing parent where the
    // method gives null.
    EXPECT_EQ(roots(registration.handle()),
              (std::vector<std::string>{"A>A", "B>A", "C>A", "O>gone", "T>T"}));
    EXPECT_EQ(hierarchy->at("B")->rootParentId(), "A");
    // An integer that names no live hierarchy.
    EXPECT_EQ(roots(registration.handle() + 1000),
              (std::vector<std::string>{"A>NULL", "B>NULL", "C>NULL", "O>NULL", "T>NULL"}));
}

// An empty dictionary stored as Valid would look just like a database without customers. The
// operations table must be empty too, or a failed key would still seem to be running.
TEST_F(ZKPCustomersReportTest, AFailedQueryCancelsTheKeyInsteadOfStoringAnEmptyResult) {
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE customer_table_v3"));
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE physicaladdress_table_v3"));
    auto report = sharedReport();
    EXPECT_EQ(calculate(report, kHierarchy), ZKPAdvancedReportResultStateCanceled);
    EXPECT_EQ(calculate(report, kLocations), ZKPAdvancedReportResultStateCanceled);
    EXPECT_TRUE(report->operationsTable().empty());
}

TEST_F(ZKPCustomersReportTest, LocationsAreTheUsableBillingPositionsAndAnnotationsAreMadeOnce) {
    // Two customers remain. A is usable; B has a latitude and C a longitude outside the range of
    // the globe; O has a shipping address only; V belongs to a vendor. T has three billing rows:
    // the first is unusable, and of the other two the later one, 3 and 4, wins.
    ASSERT_TRUE(manager->executeSQLUpdate(
        "INSERT INTO physicaladdress_table_v3 (entityId, entityType, type, latitude, longitude) VALUES "
        "('A', 'Customer', 'Billing', 45.5, -122.6), ('B', 'Customer', 'Billing', 1000, 5), "
        "('C', 'Customer', 'Billing', 5, 10000), ('O', 'Customer', 'Shipping', 1, 1), "
        "('V', 'Vendor', 'Billing', 1, 1), ('T', 'Customer', 'Billing', 10000, 2), "
        "('T', 'Customer', 'Billing', 1, 2), ('T', 'Customer', 'Billing', 3, 4)"));
    auto report = sharedReport();
    ASSERT_EQ(calculate(report, kLocations), ZKPAdvancedReportResultStateValid);
    auto value = std::dynamic_pointer_cast<ZKPCustomerLocationsResult>(report->resultForKey(kLocations, false));
    ASSERT_TRUE(value && value->customerLocationsDictionary());
    const auto& locations = *value->customerLocationsDictionary();
    EXPECT_EQ(locations.size(), 2u);
    EXPECT_DOUBLE_EQ(locations.at("A")->latitude(), 45.5);
    EXPECT_DOUBLE_EQ(locations.at("A")->longitude(), -122.6);
    EXPECT_DOUBLE_EQ(locations.at("T")->latitude(), 3);

    int calls = 0;
    // Counts its calls and insists on A, since B has no usable location and must not reach this
    // function.
    const auto make = [&](const ZKPCustomerLocationObject& location) -> std::shared_ptr<base::Object> {
        ++calls;
        EXPECT_EQ(location.contactId(), "A");
        return std::make_shared<ZKPGeoLocation>(location.latitude(), location.longitude());
    };
    ZKPCustomerHierarchyObject customerA, customerB;
    customerA.setContactId("A");
    customerB.setContactId("B");
    auto first = value->getAnnotationForCustomer(customerA, make);
    ASSERT_TRUE(first);
    // The second request has to return the very same object, which the unchanged call count
    // confirms.
    EXPECT_EQ(value->getAnnotationForCustomer(customerA, make), first);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(value->getAnnotationForCustomer(customerB, make));
    EXPECT_EQ(calls, 1);
}

TEST_F(ZKPCustomersReportTest, UpdatedEntityTypesExpireTheKeysTheyTouch) {
    const std::set<std::string> all{kHierarchy,
                                    kLocations,
                                    std::string(kCustomerFlatHierarchicallySortedListKey),
                                    std::string(kCustomerAlphabeticalListKey),
                                    std::string(kCustomerOverdueListKey),
                                    std::string(kCustomerOpenListKey),
                                    std::string(kCustomerRecentListKey),
                                    std::string(kCustomerNearbyListKey),
                                    std::string(kCustomerTopListKey)};
    const std::set<std::string> recentAndTop{std::string(kCustomerRecentListKey), std::string(kCustomerTopListKey)};
    const std::set<std::string> recent{std::string(kCustomerRecentListKey)};
    // A list with several types expires the union of what its types touch: estimate alone reaches
    // the recent list, and together with sales_receipt the top list as well. One type that touches
    // all keys, such as invoice, is enough to expire all.
    const struct {
        std::vector<std::string> types;
        // False posts a null list, true posts a list object that may be empty. Both without types
        // mean that anything may have changed.
        bool list;
        std::set<std::string> expired;
    } cases[] = {
        {{}, false, all},
        {{}, true, all},
        {{"invoice", "sales_receipt"}, true, all},
        {{"job"}, true, all},
        {{"customer"}, true, all},
        {{"sales_receipt"}, true, recentAndTop},
        {{"sales_receipt", "estimate"}, true, recentAndTop},
        {{"estimate"}, true, recent},
        {{"payment"}, true, recent},
        {{"Purchase"}, true, recent},
        {{"attachable"}, true, recent},
        {{"vendor", "item"}, true, {}},
    };
    for (const auto& c : cases) {
        // A new report for each case keeps an expiry from carrying over, and all keys start as
        // Valid because only from there does an expiry show.
        auto report = ZKPAdvancedReport::make<ZKPCustomersReport>();
        for (const auto& key : all) makeValid(report, key);
        std::shared_ptr<ZKPUpdatedEntitiesList> list;
        if (c.list) {
            list = std::make_shared<ZKPUpdatedEntitiesList>();
            for (const auto& type : c.types) list->addEntityType(type);
        }
        // The test hands nothing to the report itself; the report listens on the default center,
        // and stateOf() settles its queue before the state is read.
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        std::set<std::string> expired;
        for (const auto& key : all) {
            const auto state = stateOf(report, key);
            if (state == ZKPAdvancedReportResultStateExpired) expired.insert(key);
            else EXPECT_EQ(state, ZKPAdvancedReportResultStateValid) << key;
        }
        EXPECT_EQ(expired, c.expired) << (c.types.empty() ? "(none)" : c.types.front());
    }
}

std::shared_ptr<ZKPCustomersReportFilter> filterAt(std::optional<ZKPGeoLocation::Coordinate> at,
                                                   const char* term = "Acme") {
    auto filter = std::make_shared<ZKPCustomersReportFilter>();
    filter->setSearchTerm(std::string(term));
    if (at) filter->setCurrentLocation(std::make_shared<ZKPGeoLocation>(at->latitude, at->longitude));
    return filter;
}

TEST_F(ZKPCustomersReportTest, FiltersDifferingOnlyInLocationAreUnequal) {
    // An unset location compares like 0, 0: it equals that position and differs from 1, 0. The
    // loop asks in both directions because equality has to be symmetric.
    const struct {
        std::optional<ZKPGeoLocation::Coordinate> a, b;
        bool equal;
    } cases[] = {
        {ZKPGeoLocation::Coordinate{45.0, -122}, ZKPGeoLocation::Coordinate{45.5, -122}, false},
        {ZKPGeoLocation::Coordinate{45.0, -122}, ZKPGeoLocation::Coordinate{45.0, -121}, false},
        {ZKPGeoLocation::Coordinate{45.0, -122}, ZKPGeoLocation::Coordinate{45.0, -122}, true},
        {std::nullopt, ZKPGeoLocation::Coordinate{0, 0}, true},
        {std::nullopt, ZKPGeoLocation::Coordinate{1, 0}, false},
        {std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filterAt(c.a)->isEqual(*filterAt(c.b)), c.equal);
        EXPECT_EQ(filterAt(c.b)->isEqual(*filterAt(c.a)), c.equal);
    }
    EXPECT_FALSE(filterAt(std::nullopt, "Acme")->isEqual(*filterAt(std::nullopt, "Other")));
    // A copy keeps the same location.
    auto original = filterAt(ZKPGeoLocation::Coordinate{45.0, -122});
    auto copy = std::dynamic_pointer_cast<ZKPCustomersReportFilter>(original->copyFilter());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->currentLocation(), original->currentLocation());
    EXPECT_EQ(*copy->searchTerm(), "Acme");

    // Moving the location expires every key; the same filter again expires nothing.
    auto report = ZKPAdvancedReport::make<ZKPCustomersReport>();
    // The first filter is itself a change, so it is settled before the key is made valid; an
    // expiry arriving later would spoil the next check.
    report->updateFilter(filterAt(ZKPGeoLocation::Coordinate{45.0, -122}));
    settle(report);
    makeValid(report, kHierarchy);
    // This is a new object with equal contents, so the comparison goes by value and not by
    // identity.
    report->updateFilter(filterAt(ZKPGeoLocation::Coordinate{45.0, -122}));
    EXPECT_EQ(stateOf(report, kHierarchy), ZKPAdvancedReportResultStateValid);
    report->updateFilter(filterAt(ZKPGeoLocation::Coordinate{45.5, -122}));
    EXPECT_EQ(stateOf(report, kHierarchy), ZKPAdvancedReportResultStateExpired);
}

TEST_F(ZKPCustomersReportTest, CancellingAQueuedStepFinishesNothing) {
    auto report = sharedReport();
    // With the gate shut, the query waits behind the blocker, and the cancel is sure to meet a
    // calculation that has not ended.
    block();
    (void)report->resultForKey(kHierarchy, true);
    ASSERT_TRUE(zktest::pumpUntil([&] { return stateOf(report, kHierarchy) == ZKPAdvancedReportResultStateCalculating; }));
    // Copied out before the cancel, because the table is expected to lose the entry.
    auto operation = report->operationsTable().at(kHierarchy);
    report->cancelCalculationForKey(kHierarchy);
    EXPECT_TRUE(operation->isCancelled());
    // Now the cancelled step can leave the queue. It must neither store a value nor move the key
    // on from Canceled.
    release();
    drain();
    EXPECT_EQ(stateOf(report, kHierarchy), ZKPAdvancedReportResultStateCanceled);
    EXPECT_FALSE(hierarchyOf(report));
    EXPECT_TRUE(report->operationsTable().empty());
}

TEST_F(ZKPCustomersReportTest, CancellingWithoutAKeyCancelsEveryRunningCalculation) {
    auto report = sharedReport();
    block();
    (void)report->resultForKey(kHierarchy, true);
    (void)report->resultForKey(kLocations, true);
    // Both operations have to exist before the cancel; one that started later would escape it and
    // could still end as Valid.
    ASSERT_TRUE(zktest::pumpUntil([&] { return report->operationsTable().size() == 2; }));
    // A copy of the table, since the cancel may remove entries from the report's own while the
    // loop still needs them.
    const auto operations = report->operationsTable();
    report->cancelCalculationForKey(std::nullopt);
    for (const auto& [key, operation] : operations) EXPECT_TRUE(operation->isCancelled()) << key;
    release();
    drain();
    EXPECT_EQ(stateOf(report, kHierarchy), ZKPAdvancedReportResultStateCanceled);
    EXPECT_EQ(stateOf(report, kLocations), ZKPAdvancedReportResultStateCanceled);
}

TEST_F(ZKPCustomersReportTest, ListKeysWaitForTheSharedHierarchy) {
    auto probe = ZKPAdvancedReport::makeWithCacheKey<ListProbeReport>("lists");
    ASSERT_TRUE(probe->upstreamReportInfoForKey(kHierarchy));
    // The location has to be in the filter before the key is requested, as it comes back as the
    // origin argument of the continued step.
    probe->updateFilter(filterAt(ZKPGeoLocation::Coordinate{45.5, -122.6}));
    settle(probe);
    (void)probe->resultForKey(std::string(kCustomerTopListKey), true);
    ASSERT_TRUE(zktest::pumpUntil([&] {
        // Settling comes before the lock. The probe takes the same mutex in its override, and
        // waiting for the queue while holding it could block both sides.
        settle(probe);
        std::lock_guard lock(probe->mutex);
        return probe->continued.contains(std::string(kCustomerTopListKey));
    }));
    std::lock_guard lock(probe->mutex);
    EXPECT_EQ(probe->continued.at(std::string(kCustomerTopListKey)), 5u);
    EXPECT_EQ(probe->lastOrigin, (ZKPGeoLocation::Coordinate{45.5, -122.6}));
}

TEST_F(ZKPCustomersReportTest, AnExpiredUpstreamHierarchyExpiresEveryKey) {
    auto report = ZKPAdvancedReport::make<ZKPCustomersReport>();
    const std::string top(kCustomerTopListKey);
    makeValid(report, top);
    makeValid(report, kLocations);
    // The upstream key alone decides, as the report passed is null both times. An item hierarchy
    // leaves the keys valid; the customer hierarchy expires even the locations.
    report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, "_SHARED_ZKPItemsReport_itemHierarchy"); });
    EXPECT_EQ(stateOf(report, top), ZKPAdvancedReportResultStateValid);
    report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, kHierarchy); });
    EXPECT_EQ(stateOf(report, top), ZKPAdvancedReportResultStateExpired);
    EXPECT_EQ(stateOf(report, kLocations), ZKPAdvancedReportResultStateExpired);
}

}  // namespace
