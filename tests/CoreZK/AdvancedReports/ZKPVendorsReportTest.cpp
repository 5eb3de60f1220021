/*
 * Checks the five vendor lists: which vendors they hold, in what order and with which details, and
 * how search, expiry and cancelling affect them. Tests of list content call asyncCalculate
 * directly through calculate, without report states or queues. Tests of the report's behaviour go
 * through resultOf, which requests a key and pumps the run loop until it is valid, or through
 * makeValid, which sets the state without calculating. State reads settle the report's serial
 * queue first, since changes are applied there later than the call that caused them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPMutableAdvancedReportFilter.h"
#include "AdvancedReports/ZKPSimpleVendorReportObject.h"
#include "AdvancedReports/ZKPVendorReportSection.h"
#include "AdvancedReports/ZKPVendorWithCompanyNameObject.h"
#include "AdvancedReports/ZKPVendorWithEmailPhoneBalance.h"
#include "AdvancedReports/ZKPVendorsReport.h"
#include "AdvancedReports/ZKPVendorsReportResult.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/BlockOperation.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRSortedMutableGroupedArray.h"

namespace {

using State = ZKPAdvancedReportResultState;
const std::string kSimple(kSimpleVendorsListKey);
const std::string kCompany(kVendorsWithCompanyNamesListKey);
const std::string kEmailPhone(kVendorsWithEmailPhoneBalanceListKey);
const std::string kFlat(kVendorsWithCompanyNamesFlatListKey);
const std::string kTop(kTopVendorsWithCompanyNamesFlatListKey);

class ZKPVendorsReportTest : public accessortest::AccessorTest {
protected:
    // Names are sorted by locale rules, so the locale is fixed to keep the expected orders the
    // same on differently configured machines.
    void SetUp() override {
        AccessorTest::SetUp();
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
    }
    // Pending work is drained before the factory and the base fixture are torn down, so that no
    // queued calculation runs against objects already gone.
    void TearDown() override {
        base::Locale::setCurrentForTesting(std::nullopt);
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // A failed ASSERT returns from this helper, not from the test that called it; the test goes on
    // and is marked as failed.
    void sql(const std::string& statement, std::vector<base::Value> args = {}) {
        ASSERT_TRUE(manager->executeSQLUpdate(statement, std::move(args))) << statement;
    }
    // An empty company is bound as a default base::Value rather than as an empty string. The
    // balance is the same 10.25 for each vendor, and the details test relies on that amount.
    void vendor(const std::string& id, const std::string& name, const std::string& company = "", int active = 1,
                int deleted = 0) {
        sql("INSERT INTO vendor_table_v3 (id, name, companyName, openBalance, active, deleted) VALUES (?, ?, ?, ?, ?, ?)",
            {base::Value(id), base::Value(name), company.empty() ? base::Value() : base::Value(company),
             base::Value(std::string("10.25")), base::Value(static_cast<std::int64_t>(active)),
             base::Value(static_cast<std::int64_t>(deleted))});
    }
    // Row ids join vendor, index and type, as in v10Vendor, so a second call for the same vendor
    // and type would repeat them. Payment types alternate from Check: three purchases give Check,
    // Cash, Check.
    void purchases(const std::string& vendorId, int count, const std::string& type = "Vendor") {
        for (int i = 0; i < count; ++i)
            sql("INSERT INTO purchase_table_v3 (id, entityType, entityRef, paymentType, deleted) VALUES (?, ?, ?, ?, 0)",
                {base::Value(vendorId + std::to_string(i) + type), base::Value(type), base::Value(vendorId),
                 base::Value(std::string(i % 2 ? "Cash" : "Check"))});
    }
    // "name" per row in the one section; "" without a section.
    static std::string names(const std::shared_ptr<TAVRGroupedArray>& grouped) {
        // A missing result must differ from an empty list: null gives "(none)", while a list
        // without rows gives an empty string.
        if (!grouped) return "(none)";
        std::string out;
        for (const auto& object : grouped->allObjects()) {
            if (!out.empty()) out += ", ";
            out += object.asObjectOf<ZKPSimpleVendorReportObject>()->name().value_or("-");
        }
        return out;
    }
    // Runs the calculation on the calling thread with a fresh operation that nobody cancels, so
    // the result is ready on return.
    static std::shared_ptr<TAVRSortedMutableGroupedArray> calculate(std::string_view key) {
        auto operation = base::BlockOperation::make();
        return ZKPVendorsReport::asyncCalculate(key, "", "", "", *operation);
    }
    // One sync waits just for blocks queued before it. Blocks may queue further blocks, so four
    // rounds follow such a chain four steps deep.
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Reads without starting a calculation. A key that has no value yet counts as Indeterminate.
    static State stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // Uses EXPECT because ASSERT needs a function returning void. After a timeout it therefore
    // still returns whatever value the key holds, possibly null.
    static std::shared_ptr<TAVRGroupedArray> resultOf(const std::shared_ptr<ZKPAdvancedReport>& report,
                                                      const std::string& key) {
        (void)report->resultForKey(key, true);
        EXPECT_TRUE(zktest::pumpUntil([&] { return stateOf(report, key) == ZKPAdvancedReportResultStateValid; }));
        auto value = std::dynamic_pointer_cast<ZKPVendorsReportResult>(report->resultForKey(key, false));
        return value ? value->groupedArray() : nullptr;
    }
    // Reports begin and finish by hand with an empty result, so the key turns valid without
    // touching the database. Settling in between makes sure the begin is applied before the
    // finish.
    static void makeValid(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        report->reportProcessingDidBeginForKey(key);
        settle(report);
        report->reportProcessingDidFinishForKey(key, {});
        settle(report);
    }
    static std::shared_ptr<ZKPMutableAdvancedReportFilter> withTerm(const char* term) {
        auto filter = std::make_shared<ZKPMutableAdvancedReportFilter>();
        filter->setSearchTerm(std::string(term));
        return filter;
    }
};

TEST_F(ZKPVendorsReportTest, KeysAndRowEquality) {
    auto report = ZKPAdvancedReport::make<ZKPVendorsReport>();
    EXPECT_EQ(report->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{kSimple, kCompany, kEmailPhone, kFlat, kTop}));
    for (const auto& key : report->allResultKeys())
        EXPECT_EQ(report->newResultValueForKey(key)->className(), "ZKPVendorsReportResult");
    EXPECT_FALSE(report->newResultValueForKey(std::nullopt));
    EXPECT_FALSE(report->newResultValueForKey("PayeesReportVendorsKey"));
    EXPECT_EQ(ZKPVendorsReport::searchJoinStr(""), "");
    EXPECT_EQ(ZKPVendorsReport::searchJoinStr("a*"),
              " JOIN vendor_report_searchedvendors_temp_table ON vendor_report_searchedvendors_temp_table.vendorId = "
              "vendor_table_v3.id ");
    EXPECT_EQ(ZKPVendorWithEmailPhoneBalance::fieldNames(),
              (std::vector<std::string>{"contactId", "name", "companyName", "openBalance", "emailAddress", "phoneNumber"}));

    const auto simple = [](std::optional<std::string> id) {
        auto row = std::make_shared<ZKPSimpleVendorReportObject>();
        row->setContactId(std::move(id));
        return row;
    };
    const auto company = [](std::optional<std::string> id) {
        auto row = std::make_shared<ZKPVendorWithCompanyNameObject>();
        row->setContactId(std::move(id));
        return row;
    };
    const auto full = std::make_shared<ZKPVendorWithEmailPhoneBalance>();
    full->setContactId("1");
    // Equality is not symmetric. A simple row accepts a company row with id 1 because that is also
    // a simple row, but the company row refuses the simple one. By the same rule a company row
    // accepts the fuller email and phone row.
    const struct {
        std::shared_ptr<ZKPSimpleVendorReportObject> a, b;
        bool equal;
    } cases[] = {
        {simple("1"), simple("1"), true},   {simple("1"), simple("2"), false},
        {simple("1"), company("1"), true},  {company("1"), simple("1"), false},  // the other must be of my kind
        {company("1"), full, true},         {simple(std::nullopt), simple(std::nullopt), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a->isEqual(*c.b), c.equal) << c.a->description() << " / " << c.b->description();
    // Two rows without an id are unequal, yet a row without an id equals itself, so identity has
    // to count before ids are compared.
    auto alone = simple(std::nullopt);
    EXPECT_TRUE(alone->isEqual(*alone));
    EXPECT_EQ(simple("7")->description(), "[ZKPSimpleVendorReportObject] contactId: 7 name: (null)");
}

TEST_F(ZKPVendorsReportTest, ACompanyWithoutActiveVendorsHasValidListsWithoutSections) {
    vendor("old", "Old", "", 0);
    vendor("gone", "Gone", "", 1, 1);
    auto report = ZKPAdvancedReport::make<ZKPVendorsReport>();
    for (const auto& key : {kSimple, kCompany, kEmailPhone, kFlat, kTop}) {
        // The result must exist and have no sections: an empty company is a valid answer, not a
        // failed calculation.
        auto grouped = resultOf(report, key);
        ASSERT_TRUE(grouped) << key;
        EXPECT_EQ(grouped->countAllSections(), 0u) << key;
    }
}

TEST_F(ZKPVendorsReportTest, ListsHoldTheActiveVendorsSortedByName) {
    vendor("z", "zeta", "Zeta Ltd");
    vendor("a", "Alpha", "Alpha Inc");
    vendor("b", "beta");
    vendor("c", "Charlie");
    vendor("old", "Old", "", 0);
    // Upper and lower case are mixed on purpose: a plain byte comparison would give Alpha,
    // Charlie, beta, zeta. Old is inactive and stays out.
    const std::string expected = "Alpha, beta, Charlie, zeta";
    for (const auto& key : {kSimple, kCompany, kEmailPhone, kFlat}) {
        auto grouped = calculate(key);
        EXPECT_EQ(names(grouped), expected) << key;
        ASSERT_EQ(grouped->countAllSections(), 1u);
        EXPECT_TRUE(grouped->sectionAtIndex(0).asObjectOf<ZKPVendorReportSection>());
    }
    EXPECT_EQ(calculate(kSimple)->firstObject().asObject()->className(), "ZKPSimpleVendorReportObject");
    auto company = calculate(kCompany);
    EXPECT_EQ(company->firstObject().asObjectOf<ZKPVendorWithCompanyNameObject>()->companyName(), "Alpha Inc");
    // The two company-name lists hold the same rows.
    EXPECT_EQ(company->allObjects(), calculate(kFlat)->allObjects());
}

TEST_F(ZKPVendorsReportTest, AVendorWithSeveralAddressesIsListedOnceWithItsOwnDetails) {
    vendor("1", "Acme");
    vendor("2", "Bolt");
    // Vendor 1 has two addresses, which a plain join would turn into two rows. The address of
    // customer 2 shares its id with vendor 2 and tests that the entity type is compared too.
    sql("INSERT INTO emailaddress_table_v3 (entityId, entityType, type, address) VALUES "
        "('1', 'Vendor', 'Primary', 'a@acme.test'), ('1', 'Vendor', 'Other', 'b@acme.test'), "
        "('2', 'Customer', 'Primary', 'customer@two.test')");
    sql("INSERT INTO phonenumber_table_v3 (entityId, entityType, type, number) VALUES "
        "('1', 'Vendor', 'Business', '555-0100'), ('1', 'Vendor', 'Mobile', '555-0101'), "
        "('2', 'Vendor', 'Mobile', '555-0200')");
    auto grouped = calculate(kEmailPhone);
    // Two vendors must give two rows, although vendor 1 matches two addresses and two phone
    // numbers.
    ASSERT_EQ(grouped->countAllObjects(), 2u);
    auto acme = grouped->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(0, 0)).asObjectOf<ZKPVendorWithEmailPhoneBalance>();
    auto bolt = grouped->objectAtIndexPath(TAVRGroupedArray::indexPathForRow(1, 0)).asObjectOf<ZKPVendorWithEmailPhoneBalance>();
    ASSERT_TRUE(acme && bolt);
    // Either address is accepted, so the test does not depend on which one the query picks. The
    // phone number is fixed, since the Business entry is taken and the Mobile one is not.
    EXPECT_TRUE(acme->emailAddress() == "a@acme.test" || acme->emailAddress() == "b@acme.test");
    EXPECT_EQ(acme->phoneNumber(), "555-0100");
    EXPECT_EQ(acme->openBalance(), base::Decimal::fromString("10.25"));
    // No business phone; a customer's address with the vendor's id is not the vendor's.
    EXPECT_FALSE(bolt->phoneNumber());
    EXPECT_FALSE(bolt->emailAddress());
}

TEST_F(ZKPVendorsReportTest, TopVendorsAreTheFiveWithTheMostPurchasesShownByName) {
    const char* ids[] = {"v1", "v2", "v3", "v4", "v5", "v6", "v7"};
    const char* labels[] = {"Gamma", "alpha", "Delta", "beta", "Epsilon", "Zed", "Never"};
    for (int i = 0; i < 7; ++i) vendor(ids[i], labels[i]);
    vendor("v8", "Inactive", "", 0);
    purchases("v8", 20);  // among the five, then dropped without a replacement
    purchases("v1", 9);
    purchases("v2", 8);
    purchases("v3", 7);
    purchases("v4", 6);
    purchases("v5", 2);
    purchases("v6", 1);
    purchases("v7", 30, "Employee");  // another payee type
    // Vendor purchases rank v8 with 20, v1 with 9, v2 with 8, v3 with 7 and v4 with 6. The fifth
    // place ends there, so v5 with 2 does not move up when inactive v8 is dropped. Sorted by name,
    // the remaining four are v2, v4, v3 and v1.
    EXPECT_EQ(names(calculate(kTop)), "alpha, beta, Delta, Gamma");
}

TEST_F(ZKPVendorsReportTest, ASearchNarrowsEveryListIncludingByAddressAndPhone) {
    vendor("1", "Acme");
    vendor("2", "Bolt");
    vendor("3", "Crane");
    purchases("1", 3);
    purchases("3", 2);
    sql("INSERT INTO phonenumber_table_v3 (entityId, entityType, type, number) VALUES ('3', 'Vendor', 'Business', "
        "'5550199')");
    // The search tables are filled by hand, with docid set to the rowid of the source row so that
    // a hit leads back to it. This must follow the inserts, because later rows would not be
    // indexed.
    sql("INSERT INTO vendor_fts_table_v3 (docid, name, companyName) SELECT rowid, name, companyName FROM vendor_table_v3");
    sql("INSERT INTO phonenumber_fts_table_v3 (docid, number) SELECT rowid, number FROM phonenumber_table_v3");
    // The term acm matches the beginning of Acme, and 555 finds Crane through the number 5550199.
    // Bolt appears in the four lists but not among the top vendors, since it has no purchases. The
    // quote in o'hara must lead to an empty list, not to a failed query.
    const struct {
        const char* term;
        std::string lists;
        std::string top;
    } cases[] = {
        {"acm", "Acme", "Acme"},
        {"555", "Crane", "Crane"},
        {"bolt", "Bolt", ""},
        {"o'hara", "", ""},
    };
    for (const auto& c : cases) {
        // A fresh report for each term keeps results of the previous term out of the check.
        auto report = ZKPAdvancedReport::make<ZKPVendorsReport>();
        report->updateFilter(withTerm(c.term));
        settle(report);
        for (const auto& key : {kSimple, kCompany, kEmailPhone, kFlat})
            EXPECT_EQ(names(resultOf(report, key)), c.lists) << c.term << " " << key;
        EXPECT_EQ(names(resultOf(report, kTop)), c.top) << c.term;
    }
}

TEST_F(ZKPVendorsReportTest, StaleVendorsAndOtherFiltersExpireEveryKey) {
    const std::vector<std::string> every{kSimple, kCompany, kEmailPhone, kFlat, kTop};
    // No list and an empty list both mean that anything may have changed, so they expire the keys
    // just as a list naming vendor does. A list naming other types leaves them valid.
    const struct {
        std::vector<std::string> types;
        bool list;
        bool expires;
    } cases[] = {{{}, false, true}, {{}, true, true}, {{"vendor"}, true, true}, {{"customer", "item"}, true, false}};
    for (const auto& c : cases) {
        auto report = ZKPAdvancedReport::make<ZKPVendorsReport>();
        for (const auto& key : every) makeValid(report, key);
        std::shared_ptr<ZKPUpdatedEntitiesList> list;
        if (c.list) {
            list = std::make_shared<ZKPUpdatedEntitiesList>();
            for (const auto& type : c.types) list->addEntityType(type);
        }
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        for (const auto& key : every)
            EXPECT_EQ(stateOf(report, key), c.expires ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
                << key;
    }
    auto report = ZKPAdvancedReport::make<ZKPVendorsReport>();
    report->updateFilter(withTerm("a"));
    settle(report);
    makeValid(report, kSimple);
    // This filter is a different object with the same term, so filters are compared by content and
    // the valid key survives. The term b then differs and expires it.
    report->updateFilter(withTerm("a"));
    EXPECT_EQ(stateOf(report, kSimple), ZKPAdvancedReportResultStateValid);
    report->updateFilter(withTerm("b"));
    EXPECT_EQ(stateOf(report, kSimple), ZKPAdvancedReportResultStateExpired);
}

TEST_F(ZKPVendorsReportTest, CancellingWithoutAKeyCancelsEveryQueuedCalculation) {
    auto cancelled = base::BlockOperation::make();
    cancelled->cancel();
    // An operation cancelled beforehand gives null, which callers can tell apart from an empty
    // list.
    EXPECT_FALSE(ZKPVendorsReport::asyncCalculate(kSimple, "", "", "", *cancelled));
    auto report = ZKPAdvancedReport::make<ZKPVendorsReport>();
    // The block below occupies the database executor until this flag is cleared, so the two
    // calculations requested after it stay queued and can be cancelled before they start.
    std::atomic<bool> hold{true};
    (void)manager->executeAsync(
        [&](base::Operation&) -> base::Value {
            while (hold.load()) std::this_thread::yield();
            return {};
        },
        nullptr);
    (void)report->resultForKey(kSimple, true);
    (void)report->resultForKey(kTop, true);
    ASSERT_TRUE(zktest::pumpUntil([&] { return report->operationsTable().size() == 2; }));
    // Copied before the cancel, as the report's own table ends up empty and the operations are
    // still to be checked.
    const auto operations = report->operationsTable();
    report->cancelCalculationForKey(std::nullopt);
    for (const auto& [key, operation] : operations) EXPECT_TRUE(operation->isCancelled()) << key;
    // Must be cleared before drain, or the spinning block would keep the executor busy and the
    // queued work could not finish.
    hold = false;
    drain();
    EXPECT_EQ(stateOf(report, kSimple), ZKPAdvancedReportResultStateCanceled);
    EXPECT_EQ(stateOf(report, kTop), ZKPAdvancedReportResultStateCanceled);
    EXPECT_TRUE(report->operationsTable().empty());
}

}  // namespace
