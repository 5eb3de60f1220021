/*
 * Tests the payees report, which builds its lists from results of the vendors and customers
 * reports. Some tests run the whole chain from database rows through the upstream lists to the
 * payees result; others feed the data source by hand or set keys valid without calculation. State
 * moves on each report's serial queue, so settle() comes before a state is read. The upstream
 * reports are shared between payees reports, which is why teardown clears the factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "AdvancedReports/ZKPCustomersReport.h"
#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "AdvancedReports/ZKPPayeesReport.h"
#include "AdvancedReports/ZKPPayeesReportAllPayeesDataSource.h"
#include "AdvancedReports/ZKPPayeesReportResult.h"
#include "AdvancedReports/ZKPPayeesReportSection.h"
#include "AdvancedReports/ZKPVendorWithCompanyNameObject.h"
#include "AdvancedReports/ZKPVendorsReport.h"
#include "AdvancedReports/ZKPVendorsReportResult.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"
#include "utilities/TAVRGroupedArray/TAVRSparseGroupedArray.h"

namespace {

using State = ZKPAdvancedReportResultState;
// The three result keys as std::string, for use in sets and result calls.
const std::string kAllPayees(kPayeesReportAllPayeesKey);
const std::string kVendors(kPayeesReportVendorsKey);
const std::string kCustomers(kPayeesReportCustomersKey);

class ZKPPayeesReportTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The customer rows read the open invoices, a table the shipped schema does not have yet.
        sql("CREATE TABLE IF NOT EXISTS invoice_table_v3 (id TEXT, customerId TEXT, balance NUMERIC, dueDate REAL, "
            "txnDate REAL, totalAmount NUMERIC, deleted INTEGER, lastUpdateTime REAL)");
    }
    // Pending work ends before cleanup() drops the shared reports, and the base teardown follows
    // because that work reads the database.
    void TearDown() override {
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // The statement is added to the failure text. A failure leaves this helper, not the calling
    // test.
    void sql(const std::string& statement) { ASSERT_TRUE(manager->executeSQLUpdate(statement)) << statement; }
    // Each empty synchronous block waits for the blocks queued before it; the repeats cover blocks
    // that queue others.
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Looks at the state without requesting a calculation; a key that has no value reads as
    // indeterminate.
    static State stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // Requests the key and pumps until it is valid. For payees keys this includes the upstream
    // lists they are built from. On a timeout the failure is recorded and the current array,
    // possibly null, is returned.
    static std::shared_ptr<TAVRGroupedArray> resultOf(const std::shared_ptr<ZKPAdvancedReport>& report,
                                                      const std::string& key) {
        (void)report->resultForKey(key, true);
        EXPECT_TRUE(zktest::pumpUntil([&] { return stateOf(report, key) == ZKPAdvancedReportResultStateValid; }));
        auto value = std::dynamic_pointer_cast<ZKPAdvancedReportResultGroupedArray>(report->resultForKey(key, false));
        return value ? value->groupedArray() : nullptr;
    }
    // Sets a key valid with an empty result, so that an expiry can be seen without database rows
    // or upstream results.
    static void makeValid(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        report->reportProcessingDidBeginForKey(key);
        settle(report);
        report->reportProcessingDidFinishForKey(key, {});
        settle(report);
    }
    // Takes the report from the shared factory under a fixed cache key. The factory outlives a
    // test, so without the cleanup in TearDown the next test could meet this report with its old
    // results.
    static std::shared_ptr<ZKPPayeesReport> payees() {
        return std::dynamic_pointer_cast<ZKPPayeesReport>(ZKPAdvancedReportFactory::sharedInstance()->reportOfClass(
            *base::Class::named("ZKPPayeesReport"), std::string("payees"), true));
    }
    // A vendor row with an id and a name; the company name stays unset.
    static std::shared_ptr<ZKPVendorWithCompanyNameObject> vendorRow(const char* id, const char* name) {
        auto row = std::make_shared<ZKPVendorWithCompanyNameObject>();
        row->setContactId(std::string(id));
        row->setName(std::string(name));
        return row;
    }
    // Wraps rows into a grouped array, the form in which the data source takes its lists. The
    // vector is passed by value, so the rows can be moved out of it.
    static std::shared_ptr<TAVRMutableGroupedArray> flat(std::vector<std::shared_ptr<base::Object>> rows) {
        base::Array objects;
        for (auto& row : rows) objects.emplace_back(std::move(row));
        return TAVRMutableGroupedArray::groupedArrayWithArray(objects);
    }
};

TEST_F(ZKPPayeesReportTest, KeysAndTheSharedUpstreamReports) {
    auto report = payees();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{kAllPayees, kVendors, kCustomers}));
    for (const auto& key : report->allResultKeys())
        EXPECT_EQ(report->newResultValueForKey(key)->className(), "ZKPPayeesReportResult");
    // This key belongs to the vendors report; the payees report gives no value for it.
    EXPECT_FALSE(report->newResultValueForKey("simpleVendorsList"));
    // Two keys lead to the customers report and three to the vendors report, so several lists come
    // from one upstream instance.
    const struct {
        std::string_view key;
        const char* reportClass;
    } upstream[] = {{kTopVendorsWithCompanyNamesFlatListKey, "ZKPVendorsReport"},
                    {kVendorsWithCompanyNamesFlatListKey, "ZKPVendorsReport"},
                    {kCustomerFlatHierarchicallySortedListKey, "ZKPCustomersReport"},
                    {kVendorsWithCompanyNamesListKey, "ZKPVendorsReport"},
                    {kCustomerAlphabeticalListKey, "ZKPCustomersReport"}};
    // A different cache key gives a second payees report, needed to show that the upstream
    // instances do not depend on it.
    auto other = ZKPAdvancedReport::makeWithCacheKey<ZKPPayeesReport>("other payees");
    for (const auto& u : upstream) {
        auto info = report->upstreamReportInfoForKey(u.key);
        ASSERT_TRUE(info) << u.key;
        EXPECT_EQ(info->report()->className(), u.reportClass);
        // The upstream reports are cached under the class name of the payees report, not under
        // "payees", the key of this instance.
        EXPECT_EQ(info->report()->cacheKey(), "ZKPPayeesReport");
        // Every payees report shares the same upstream instances.
        EXPECT_EQ(other->upstreamReportInfoForKey(u.key)->report(), info->report());
    }
}

TEST_F(ZKPPayeesReportTest, PayeesWithCustomersOnlyGiveOneCustomersSection) {
    // Carla is inserted before Ben, so the order checked below comes from sorting and not from
    // insertion.
    sql("INSERT INTO customer_table_v3 (id, name, active, deleted) VALUES ('c1', 'Carla', 1, 0), ('c2', 'Ben', 1, 0)");
    auto report = payees();
    auto all = resultOf(report, kAllPayees);
    ASSERT_TRUE(all);
    // Without vendors the two supplier sections are left out altogether; they do not appear as
    // empty sections.
    ASSERT_EQ(all->countAllSections(), 1u);
    auto section = all->sectionAtIndex(0).asObjectOf<ZKPPayeesReportSection>();
    ASSERT_TRUE(section);
    // Type 2 is the customers section even though it stands at index 0: the type does not follow
    // from the position.
    EXPECT_EQ(section->sectionType(), 2);
    EXPECT_EQ(section->sectionName(), "Customers");
    // The rows are those of the upstream list.
    auto upstream = std::dynamic_pointer_cast<ZKPAdvancedReportResultGroupedArray>(
        report->upstreamResultForKey(kCustomerFlatHierarchicallySortedListKey, false));
    ASSERT_TRUE(upstream && upstream->groupedArray());
    ASSERT_EQ(all->countObjectsInSectionAtIndex(0), 2u);
    // The merged list passes the upstream rows on at the same positions.
    for (std::uint64_t row = 0; row < 2; ++row)
        EXPECT_EQ(all->objectAtIndexPath(base::IndexPath{0, row}),
                  upstream->groupedArray()->objectAtIndexPath(base::IndexPath{0, row}));
    // Ben comes before Carla by name, against the order of insertion.
    EXPECT_EQ(all->objectAtIndexPath(base::IndexPath{0, 0}).asObjectOf<ZKPCustomerHierarchyObject>()->name(), "Ben");

    // The customers key hands the upstream array on itself.
    auto customers = resultOf(report, kCustomers);
    auto alphabetical = std::dynamic_pointer_cast<ZKPAdvancedReportResultGroupedArray>(
        report->upstreamResultForKey(kCustomerAlphabeticalListKey, false));
    ASSERT_TRUE(alphabetical);
    // Both sides are shared pointers, so equality means the same array instance and not an equal
    // copy.
    EXPECT_EQ(customers, alphabetical->groupedArray());
}

TEST_F(ZKPPayeesReportTest, NoPayeesGiveNoSectionAndTheVendorsKeyHandsOnItsList) {
    auto report = payees();
    auto all = resultOf(report, kAllPayees);
    ASSERT_TRUE(all);
    // An empty company gives an array without sections, not a null array.
    EXPECT_EQ(all->countAllSections(), 0u);
    sql("INSERT INTO vendor_table_v3 (id, name, active, deleted) VALUES ('v1', 'Vera', 1, 0)");
    auto vendors = resultOf(report, kVendors);
    auto upstream = std::dynamic_pointer_cast<ZKPAdvancedReportResultGroupedArray>(
        report->upstreamResultForKey(kVendorsWithCompanyNamesListKey, false));
    ASSERT_TRUE(upstream);
    // As with customers, this compares pointers: the vendors key passes on its upstream array
    // unchanged.
    EXPECT_EQ(vendors, upstream->groupedArray());
}

TEST_F(ZKPPayeesReportTest, TheDataSourceFindsRowsInTheFirstSectionThatTakesTheirKind) {
    // Id 1 is used for a top vendor, a vendor and a customer, so a lookup has to choose by kind
    // and by section order.
    auto shared = vendorRow("1", "Acme");
    auto customer = std::make_shared<ZKPCustomerHierarchyObject>();
    customer->setContactId("1");
    customer->setName("Acme customer");
    auto dataSource = std::make_shared<ZKPPayeesReportAllPayeesDataSource>();
    dataSource->setTopVendors(flat({shared}));
    dataSource->setVendors(flat({vendorRow("0", "Able"), vendorRow("1", "Acme")}));
    dataSource->setCustomers(flat({customer}));
    // Maps section positions to types: 0 is top suppliers, 1 suppliers, 2 customers. The 7 has no
    // list behind it and still takes up a section.
    dataSource->setSectionTypes({0, 1, 2, 7});
    auto grouped = TAVRSparseGroupedArray::groupedArrayWithDataSource(dataSource);
    ASSERT_EQ(grouped->countAllSections(), 4u);
    const char* titles[] = {"Top Suppliers", "Suppliers", "Customers"};
    for (std::uint64_t s = 0; s < 3; ++s)
        EXPECT_EQ(grouped->sectionAtIndex(s).asObjectOf<ZKPPayeesReportSection>()->sectionName(), titles[s]);
    // A type outside 0 to 2: no rows, no name, no objects.
    auto odd = dataSource->fetchSectionAtIndex(3).asObjectOf<ZKPPayeesReportSection>();
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->sectionType(), 7);
    EXPECT_FALSE(odd->sectionName());
    // Section 3 exists but has no rows, so a fetch for row 0 gives null instead of reaching into
    // another list.
    EXPECT_EQ(dataSource->countObjectsInSectionAtIndex(3), 0u);
    TAVRObjectFetchCache cache;
    EXPECT_TRUE(dataSource->fetchObjectAtIndexPath(base::IndexPath{3, 0}, cache).isNull());
    // Index 9 lies past the four section types; both the object fetch and the section fetch answer
    // with null.
    EXPECT_TRUE(dataSource->fetchObjectAtIndexPath(base::IndexPath{9, 0}, cache).isNull());
    EXPECT_TRUE(dataSource->fetchSectionAtIndex(9).isNull());

    EXPECT_EQ(grouped->objectAtIndexPath(base::IndexPath{1, 1}).asObjectOf<ZKPVendorWithCompanyNameObject>()->name(), "Acme");
    // A top vendor is found among the top vendors; a customer with the same id only among the customers.
    EXPECT_EQ(grouped->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(vendorRow("1", "x")))),
              (base::IndexPath{0, 0}));
    // Vendor 0 is not a top vendor, so the search passes over section 0 and finds it first in
    // section 1. The name "x" differs from the stored one, which shows that the id decides.
    EXPECT_EQ(grouped->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(vendorRow("0", "x")))),
              (base::IndexPath{1, 0}));
    // The customer has the same id as the row at section 0 but a different kind, so both vendor
    // sections are passed over.
    EXPECT_EQ(grouped->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(customer))),
              (base::IndexPath{2, 0}));
    // An unknown id gives no index path.
    EXPECT_FALSE(grouped->indexPathOfObject(base::Value(std::static_pointer_cast<base::Object>(vendorRow("9", "x")))));
}

TEST_F(ZKPPayeesReportTest, ExpiredUpstreamListsExpireThePayeesKeysThatReadThem) {
    const std::vector<std::string> all{kAllPayees, kVendors, kCustomers};
    // Which payees keys have to be recalculated when an upstream list expires. The merged list
    // depends on the five lists used here; the vendors and customers keys expire with either list
    // of their own kind. The top vendors feed the merged list alone, and the simple vendors list
    // feeds none of the three.
    const struct {
        std::string_view upstream;
        std::set<std::string> expired;
    } cases[] = {
        {kTopVendorsWithCompanyNamesFlatListKey, {kAllPayees}},
        {kVendorsWithCompanyNamesFlatListKey, {kAllPayees, kVendors}},
        {kVendorsWithCompanyNamesListKey, {kAllPayees, kVendors}},
        {kCustomerFlatHierarchicallySortedListKey, {kAllPayees, kCustomers}},
        {kCustomerAlphabeticalListKey, {kAllPayees, kCustomers}},
        {kSimpleVendorsListKey, {}},
    };
    for (const auto& c : cases) {
        // A new report per case, so that keys expired by the case before are not counted again.
        auto report = ZKPAdvancedReport::make<ZKPPayeesReport>();
        for (const auto& key : all) makeValid(report, key);
        // Run on the report's own queue, where its state belongs. The call is synchronous, so
        // capturing locals by reference holds.
        report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, std::string(c.upstream)); });
        std::set<std::string> expired;
        for (const auto& key : all)
            if (stateOf(report, key) == ZKPAdvancedReportResultStateExpired) expired.insert(key);
        // The sets are compared whole, so a key that expires without need fails the case just as a
        // missing one does.
        EXPECT_EQ(expired, c.expired) << c.upstream;
    }
    // Stale cache data reaches the report only through its upstream lists.
    auto report = ZKPAdvancedReport::make<ZKPPayeesReport>();
    for (const auto& key : all) makeValid(report, key);
    // Posted without a list, which in the items report expires its keys. Here the keys stay valid,
    // because the post itself is not a reason for this report to recalculate.
    base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, nullptr);
    for (const auto& key : all) EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateValid) << key;
}

TEST_F(ZKPPayeesReportTest, ANewSearchTermExpiresEveryKeyAndRefiltersTheUpstreamReports) {
    auto report = payees();
    // Valid keys are needed first; otherwise the expiry by the new filter could not be told from
    // the starting state.
    for (const auto& key : {kAllPayees, kVendors, kCustomers}) makeValid(report, key);
    auto filter = std::make_shared<ZKPMutableAdvancedReportFilter>();
    filter->setSearchTerm(std::string("acme"));
    report->updateFilter(filter);
    for (const auto& key : {kAllPayees, kVendors, kCustomers})
        EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateExpired) << key;
    for (auto key : {kTopVendorsWithCompanyNamesFlatListKey, kVendorsWithCompanyNamesFlatListKey,
                     kCustomerFlatHierarchicallySortedListKey, kVendorsWithCompanyNamesListKey,
                     kCustomerAlphabeticalListKey}) {
        auto upstream = report->upstreamReportInfoForKey(key)->report();
        // The filter is handed on to the upstream report, which has its own queue; settling the
        // payees report alone would not cover it.
        settle(upstream);
        ASSERT_TRUE(upstream->currentFilter()) << key;
        EXPECT_EQ(upstream->currentFilter()->searchTerm(), "acme") << key;
    }
    // The same filter again changes nothing.
    for (const auto& key : {kAllPayees, kVendors, kCustomers}) makeValid(report, key);
    // A separate object with the same term, so the comparison has to be by content. Comparing
    // pointers would expire the keys again.
    auto same = std::make_shared<ZKPMutableAdvancedReportFilter>();
    same->setSearchTerm(std::string("acme"));
    report->updateFilter(same);
    for (const auto& key : {kAllPayees, kVendors, kCustomers})
        EXPECT_EQ(stateOf(report, key), ZKPAdvancedReportResultStateValid) << key;
}

}  // namespace
