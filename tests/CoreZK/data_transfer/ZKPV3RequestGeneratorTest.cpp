/*
 * Checks how a sync profile written as JSON turns into query text, single operations and groups of
 * refresh operations. The rule readers are static and take a parsed rule directly, while look-ups
 * and group building go through a generator that has been given a profile. Two kinds of stored
 * state steer the result, the last fetch time kept per key and the shared app settings, so a test
 * writes them before it asks for operations. Refresh results are then compared as ordered lists of
 * query texts. The last two tests build their own generators and read profile resources instead of
 * inline JSON.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPAppSettings.h"
#include "base/Class.h"
#include "base/Files.h"
#include "base/JSON.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "data_transfer/ZKPCriteriaFunctions.h"
#include "data_transfer/ZKPV3CDCOperation.h"
#include "data_transfer/ZKPV3DeleteOperation.h"
#include "data_transfer/ZKPV3QueryOperation.h"
#include "data_transfer/ZKPV3RequestGenerator.h"
#include "data_transfer/ZKPV3SparseOperation.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPUserAlert.h"
#include "model/accounting/ZKPVendor.h"
#include "support/RunLoopPump.h"
#include "support/TestBundle.h"

namespace {

using Generator = ZKPV3RequestGenerator;

// Returning the address of runtimeClass needs its definition to be linked into the test, even
// where a rule names the class as a string alone.
const base::Class* customer() { return &ZKPCustomer::runtimeClass; }
const base::Class* vendor() { return &ZKPVendor::runtimeClass; }
const base::Class* item() { return &ZKPItem::runtimeClass; }
const base::Class* preferences() { return &ZKPCompanyPreferences::runtimeClass; }
const base::Class* companyInfo() { return &ZKPCompanyInfo::runtimeClass; }
const base::Class* alert() { return &ZKPUserAlert::runtimeClass; }

// Text that is not a JSON object records a failure and yields an empty dictionary, so the caller
// goes on without touching a null value. A fatal assertion cannot be used here because the
// function returns a value.
base::Dictionary json(const std::string& text) {
    auto value = base::JSON::read(text);
    EXPECT_TRUE(value && value->asDictionary()) << text;
    return value && value->asDictionary() ? *value->asDictionary() : base::Dictionary();
}

// Gives null for an operation of another kind. Tests that dereference the result directly have
// compared the group's query texts first.
std::shared_ptr<ZKPV3QueryOperation> asQuery(const Generator::OperationPtr& op) {
    return std::dynamic_pointer_cast<ZKPV3QueryOperation>(op);
}

// 2024-03-01T10:00:00Z.
constexpr double kStored = 1709287200;

// Each test gets a new fixture object and with it a new generator, so a profile set in one test
// does not reach the next.
class V3RequestGeneratorTest : public cachetest::DBManagerTest {
protected:
    // The base set-up comes first because the database is opened on its manager. A failed open
    // leaves this method before the drain, and googletest then skips the test body.
    void SetUp() override {
        DBManagerTest::SetUp();
        ASSERT_TRUE(manager->openOrCreateDB(nullptr));
        drain();
    }

    // The key is a timestamp key such as "customer", not a class name. Once it is stored, rules
    // with that key count as fetched at kStored. A failed assertion leaves this helper but not the
    // test that called it.
    static void markFetched(const std::string& key) {
        ASSERT_TRUE(ZKPDataAccessor::setLastUpdateTimeForData(base::Date(kStored), key, std::nullopt));
    }
    void useProfile(const std::string& text) { generator.setSyncProfile(json(text)); }
    // The settings go to the shared app context and not to the generator, so they are filled in
    // before the object is handed over. A case that wants no settings must not call this.
    static void setSettings(const base::Dictionary& values) {
        auto settings = ZKPAppSettings::make();
        settings->setSettingsDict(values);
        ZKPAppContext::sharedInstance()->setAppSettings(settings);
    }

    Generator generator;
};

// ---- Query text

struct QueryCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold just letters, digits or underscores.
    const char* name;
    std::string rule;
    // Compared exactly, including the blank that ends a query without a WHERE part.
    std::string expected;
};

class V3RequestGeneratorQueryTest : public V3RequestGeneratorTest,
                                    public ::testing::WithParamInterface<QueryCase> {};

TEST_P(V3RequestGeneratorQueryTest, BuildsTheQueryOfARule) {
    (void)customer();
    // No argument is passed for the filter, which is why a directive such as '%d%s' must come out
    // unchanged.
    EXPECT_EQ(Generator::queryStringForRule(json(GetParam().rule)), GetParam().expected);
}

// The blank after the entity name is written even when no filter follows. A token that yields
// nothing leaves an empty filter, so "[nothing]" drops the WHERE as well. A count query wins over
// both fields and filter: with "Id" and "Active = true" given, the text is still SELECT COUNT(*)
// FROM Customer and a blank.
INSTANTIATE_TEST_SUITE_P(
    Rules, V3RequestGeneratorQueryTest,
    ::testing::Values(
        QueryCase{"NoFilterEndsInOneBlank", R"({"clientClassName":"ZKPCustomer"})",
                  "SELECT * FROM Customer "},
        QueryCase{"Filter", R"({"clientClassName":"ZKPCustomer","filter":"Active = true"})",
                  "SELECT * FROM Customer WHERE Active = true"},
        QueryCase{"FieldsAsWritten", R"({"clientClassName":"ZKPCustomer","fields":"Id, SyncToken"})",
                  "SELECT Id, SyncToken FROM Customer "},
        QueryCase{"PercentDirectiveKept", R"({"clientClassName":"ZKPCustomer","filter":"Name LIKE '%d%s'"})",
                  "SELECT * FROM Customer WHERE Name LIKE '%d%s'"},
        QueryCase{
            "CountIgnoresFieldsAndFilter",
            R"({"clientClassName":"ZKPCustomer","countQuery":true,"fields":"Id","filter":"Active = true"})",
            "SELECT COUNT(*) FROM Customer "},
        QueryCase{"BareTokenEmpty", R"({"clientClassName":"ZKPCustomer","filter":"[nothing]"})",
                  "SELECT * FROM Customer "}),
    [](const auto& info) { return std::string(info.param.name); });

// A bracketed token names a class and a registered function, and its result replaces the token
// inside the quotes. The function returns 10:00:00, the query says 09:59:59.000Z, and the filter
// text around the token stays as it was.
TEST_F(V3RequestGeneratorTest, ATokenDateIsWrittenOneSecondEarlier) {
    // The static initialiser registers the function once per process, even if the test is repeated
    // in the same run.
    [[maybe_unused]] static const bool registered = [] {
        ZKPCriteriaFunctions::registerFunction("ZKPCustomer", "generatorTestMoment", 0,
                                               [](const auto&) { return base::Value(base::Date(kStored)); });
        return true;
    }();
    EXPECT_EQ(
        Generator::queryStringForRule(json(
            R"({"clientClassName":"ZKPCustomer","filter":"MetaData.LastUpdatedTime > '[ZKPCustomer generatorTestMoment]' AND Y = 1"})")),
        "SELECT * FROM Customer WHERE MetaData.LastUpdatedTime > '2024-03-01T09:59:59.000Z' AND Y = 1");
}

TEST_F(V3RequestGeneratorTest, RuleReadersTakeTheirDefaults) {
    const auto rule = json(R"({"clientClassName":"ZKPCustomer"})");
    EXPECT_EQ(Generator::entityClassForRule(rule), customer());
    EXPECT_EQ(Generator::entityNameForRule(rule), "Customer");
    EXPECT_FALSE(Generator::isRuleForCountQuery(rule));
    EXPECT_FALSE(Generator::isRuleForFTUOnly(rule));
    EXPECT_TRUE(Generator::isFetchPagedForRule(rule));
    EXPECT_EQ(Generator::pageSizeForRule(rule), 1000);
    EXPECT_EQ(Generator::lastUpdateTimestampKeyForRule(rule), "customer");
    // A type without a stored time reads as the zero date rather than as a missing value, so the
    // next check asks separately whether it was fetched.
    EXPECT_EQ(Generator::lastUpdateTimestampForRule(rule), base::Date(0));
    EXPECT_FALSE(Generator::hasEntityBeenFetchedWithRule(rule));
    EXPECT_EQ(Generator::filterForRule(rule), "");
    // Rules are paged by default, but a count rule is not. An explicit isPaged overrides that, as
    // the next line shows.
    EXPECT_FALSE(Generator::isFetchPagedForRule(json(R"({"countQuery":true})")));
    EXPECT_TRUE(Generator::isFetchPagedForRule(json(R"({"countQuery":true,"isPaged":true})")));
    EXPECT_EQ(Generator::pageSizeForRule(json(R"({"pageSize":25})")), 25);
    // A key in the rule replaces the one derived from the class, which would be "customer" here.
    EXPECT_EQ(Generator::lastUpdateTimestampKeyForRule(
                  json(R"({"clientClassName":"ZKPCustomer","lastUpdateTimestampKey":"k"})")),
              "k");
    // An unknown class name gives null, so callers must test the result before using it.
    EXPECT_EQ(Generator::entityClassForRule(json(R"({"clientClassName":"ZKPNoSuchEntity"})")), nullptr);
}

TEST_F(V3RequestGeneratorTest, FirstTimeFilterHoldsUntilTheTypeWasFetched) {
    // The raw string needs its own delimiter because the JSON contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    const auto rule = json(
        R"x({"clientClassName":"ZKPCustomer","filter":"Active = true","firstTimeFilter":"Active IN (true,false)"})x");
    EXPECT_EQ(Generator::queryStringForRule(rule), "SELECT * FROM Customer WHERE Active IN (true,false)");
    // Storing the time is the one change between the two calls, so it alone moves the rule from
    // firstTimeFilter to filter.
    markFetched("customer");
    EXPECT_EQ(Generator::queryStringForRule(rule), "SELECT * FROM Customer WHERE Active = true");
}

TEST_F(V3RequestGeneratorTest, TheCacheReadsRunOnTheirThreadsForACallerOffTheMainThread) {
    markFetched("customer");
    const auto rule = json(R"({"clientClassName":"ZKPCustomer"})");
    // Written by the second thread and read here after the join, so neither needs a lock.
    std::optional<base::Date> time;
    std::optional<bool> fetched;
    std::atomic<bool> done{false};
    std::thread caller([&] {
        time = Generator::lastUpdateTimestampForRule(rule);
        fetched = Generator::hasEntityBeenFetchedWithRule(rule);
        done.store(true, std::memory_order_release);
    });
    // Pumping keeps the main run loop turning while the other thread waits for its reads; joining
    // at once would block it. The check is not fatal because the join below must still run:
    // destroying a joinable std::thread terminates the process.
    EXPECT_TRUE(zktest::pumpUntil([&] { return done.load(std::memory_order_acquire); }));
    caller.join();
    EXPECT_EQ(time, base::Date(kStored));
    EXPECT_EQ(fetched, true);
}

// ---- Look-up by name

constexpr const char* kLookUpProfile = R"({
  "dataRefreshRuleGroups": [
    {"rules": [{"name":"shared","clientClassName":"ZKPVendor"}]},
    {"rules": []}
  ],
  "adHocFetchRules": [
    {"name":"shared","clientClassName":"ZKPItem"},
    {"name":"fetchEntityDetailById","filter":"Id = '%@'","isPaged":false,"pageSize":7,"lastUpdateTimestampKey":"k"},
    {"name":"countVendors","clientClassName":"ZKPVendor","countQuery":true}
  ]})";

TEST_F(V3RequestGeneratorTest, LookUpIsExactAndRefreshRulesWin) {
    useProfile(kLookUpProfile);
    // The names differ from the stored one in case or by a wildcard, and neither matches.
    EXPECT_EQ(generator.getRuleWithName("FETCHENTITYDETAILBYID", nullptr), std::nullopt);
    EXPECT_EQ(generator.getRuleWithName("fetchEntity*", nullptr), std::nullopt);
    // "shared" stands in both lists, for vendors among the refresh rules and for items among the
    // ad hoc rules. The refresh rule is found first.
    EXPECT_EQ(generator.getRuleWithName("shared", nullptr)->get("clientClassName").stringValue(),
              "ZKPVendor");
    // The class passed in is written into the returned copy as clientClassName. The last look-up,
    // without a class, shows that the profile's own rule did not change.
    auto copy = generator.getRuleWithName("fetchEntityDetailById", customer());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->get("clientClassName").stringValue(), "ZKPCustomer");
    EXPECT_EQ(generator.getRuleWithName("fetchEntityDetailById", nullptr)->find("clientClassName"), nullptr);
}

TEST_F(V3RequestGeneratorTest, AdHocOperationKeepsTheOperationDefaults) {
    useProfile(kLookUpProfile);
    // The argument replaces %@ in the filter, so Id = '%@' becomes Id = '42', and the class comes
    // from the call because the rule names none.
    auto detail = generator.operationForRuleWithName("fetchEntityDetailById", base::Value("42"), customer());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->query(), "SELECT * FROM Customer WHERE Id = '42'");
    EXPECT_EQ(detail->entityClasses(), std::vector<const base::Class*>{customer()});
    // Page size is taken from the rule, but paging and the timestamp key are not: the rule says
    // isPaged false and key "k", yet the operation is paged and has no key. Code that needs those
    // values cannot read them from an ad hoc operation.
    EXPECT_EQ(detail->pageSize(), 7);
    EXPECT_TRUE(detail->isPaged());
    EXPECT_FALSE(detail->isRefreshOperation());
    EXPECT_EQ(detail->lastUpdateTimestampKey(), std::nullopt);
    EXPECT_EQ(detail->entitiesUpdatedSince(), base::Date(0));

    // With no class passed, the rule's own is used. The text is a count, but the operation is not
    // flagged as one, unlike the count operations of a full refresh.
    auto count = generator.operationForRuleWithName("countVendors", base::Value(), nullptr);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->query(), "SELECT COUNT(*) FROM Vendor ");
    EXPECT_TRUE(count->isPaged());
    EXPECT_FALSE(count->isCountQuery());

    // An unknown name gives a null operation, not one with an empty query.
    EXPECT_EQ(generator.operationForRuleWithName("noSuchRule", base::Value(), nullptr), nullptr);
}

TEST_F(V3RequestGeneratorTest, WritesAndDeletionsGiveOneOperationPerEntityInOrder) {
    auto a = std::make_shared<ZKPCustomer>();
    auto b = std::make_shared<ZKPVendor>();
    auto uploads = generator.uploadOperationsForEntities({a, b});
    // The size check is fatal because the lines below index into the list. Results keep the order
    // of the entities, even when their types differ.
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPV3SparseOperation>(uploads[0]));
    EXPECT_EQ(uploads[0]->entity(), a);
    EXPECT_EQ(uploads[1]->entity(), b);
    auto deletions = generator.deleteOperationsForEntities({b});
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPV3DeleteOperation>(deletions[0]));
    EXPECT_TRUE(deletions[0]->isDeleteOperation());
    EXPECT_EQ(deletions[0]->entity(), b);
}

// ---- Refresh groups

constexpr const char* kRefreshProfile = R"({
  "dataRefreshRuleGroups": [
    {"isPrimary": true, "rules": [
      {"name":"prefs","clientClassName":"ZKPCompanyPreferences","isPaged":false},
      {"name":"info","clientClassName":"ZKPCompanyInfo"}]},
    {"rules": [
      {"name":"customers","clientClassName":"ZKPCustomer","filter":"Active = true"},
      {"name":"inactiveCustomers","clientClassName":"ZKPCustomer","filter":"Active = false"},
      {"name":"customerCount","clientClassName":"ZKPCustomer","countQuery":true},
      {"name":"pagedVendorCount","clientClassName":"ZKPVendor","countQuery":true,"isPaged":true},
      {"name":"alerts","clientClassName":"ZKPUserAlert"},
      {"name":"itemsOnce","clientClassName":"ZKPItem","firstTimeUseOnly":true,"pageSize":50}]},
    {"rules": [
      {"name":"vendors","clientClassName":"ZKPVendor"}]},
    {"rules": []},
    {"rules": [
      {"name":"itemsAgain","clientClassName":"ZKPItem","firstTimeUseOnly":true}]}
  ]})";

// Works on one profile that mixes primary, filtered, count, first-time and empty rule groups, so
// the tests differ in the stored times and in the kind of refresh.
class V3RequestGeneratorRefreshTest : public V3RequestGeneratorTest {
protected:
    void SetUp() override {
        V3RequestGeneratorTest::SetUp();
        useProfile(kRefreshProfile);
    }
    static void markEverythingFetched() {
        // These are timestamp keys, which need not match the names in the queries: preferences are
        // read FROM Preferences but no key has that spelling. A key left out here would make its
        // type count as never fetched.
        for (const char* key : {"companyPreferences", "company", "customer", "vendor", "userAlert", "item"})
            markFetched(key);
    }
    // Turns a group into comparable text in its own order. A change operation shows as "CDC" and
    // its first entity name; an unexpected kind, or a query without text, shows as "?" so that the
    // comparison fails readably.
    static std::vector<std::string> describe(const Generator::Operations& ops) {
        std::vector<std::string> texts;
        for (const auto& op : ops) {
            if (auto query = asQuery(op))
                texts.push_back(query->query().value_or("?"));
            else if (std::dynamic_pointer_cast<ZKPV3CDCOperation>(op))
                texts.push_back("CDC " + op->entityNames().at(0));
            else
                texts.push_back("?");
        }
        return texts;
    }
};

TEST_F(V3RequestGeneratorRefreshTest, IncrementalWithEveryTypeFetchedGivesChangeQueriesAndTheCompanyQueries) {
    markEverythingFetched();
    // An incremental refresh folds the rule groups into one. Both customer list rules collapse
    // into a single "CDC Customer", the count rules are left out, and the two item rules vanish
    // because items were already fetched. Preferences, company info and alerts stay plain queries.
    const auto groups = generator.dataRefreshOperationGroups(false);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(describe(groups[0]),
              (std::vector<std::string>{"SELECT * FROM Preferences ", "SELECT * FROM CompanyInfo ",
                                        "CDC Customer", "SELECT * FROM UserAlert ", "CDC Vendor"}));
    // Position 2 is the customer change operation. It carries the key and the stored time, which
    // tell it from when to ask for changes; the plain query at position 0 carries its time too.
    auto cdc = groups[0][2];
    EXPECT_TRUE(cdc->isRefreshOperation());
    EXPECT_EQ(cdc->lastUpdateTimestampKey(), "customer");
    EXPECT_EQ(cdc->entitiesUpdatedSince(), base::Date(kStored));
    EXPECT_EQ(groups[0][0]->entitiesUpdatedSince(), base::Date(kStored));
}

TEST_F(V3RequestGeneratorRefreshTest, IncrementalQueriesTypesNeverFetched) {
    // Nothing is marked as fetched, so customers and vendors get full queries instead of change
    // operations. Both customer filters appear, and items appear twice because two rules name
    // them: equal queries are not merged. Counts are still left out.
    const auto groups = generator.dataRefreshOperationGroups(false);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(
        describe(groups[0]),
        (std::vector<std::string>{"SELECT * FROM Preferences ", "SELECT * FROM CompanyInfo ",
                                  "SELECT * FROM Customer WHERE Active = true",
                                  "SELECT * FROM Customer WHERE Active = false", "SELECT * FROM UserAlert ",
                                  "SELECT * FROM Item ", "SELECT * FROM Vendor ", "SELECT * FROM Item "}));
    // Position 5 comes from itemsOnce with its page size of 50; the equal text at position 7 comes
    // from itemsAgain.
    auto items = asQuery(groups[0][5]);
    EXPECT_EQ(items->pageSize(), 50);
    EXPECT_TRUE(items->isPaged());
    EXPECT_TRUE(items->isRefreshOperation());
    EXPECT_EQ(items->lastUpdateTimestampKey(), "item");
    EXPECT_FALSE(asQuery(groups[0][0])->isPaged());
}

TEST_F(V3RequestGeneratorRefreshTest, FullRefreshCountsAndLeadsEveryGroupWithItsOwnPrimaries) {
    markEverythingFetched();
    // The stored times do not turn customers or vendors into change operations in a full refresh,
    // but they still drop the first-time rules for items.
    const auto groups = generator.dataRefreshOperationGroups(true);
    // The primary group, the list group and the vendor group; the empty rule group gives nothing and the
    // group whose only rule was skipped would repeat the primary group.
    ASSERT_EQ(groups.size(), 3u);
    const std::vector<std::string> primaries{"SELECT * FROM Preferences ", "SELECT * FROM CompanyInfo "};
    EXPECT_EQ(describe(groups[0]), primaries);
    EXPECT_EQ(describe(groups[1]),
              (std::vector<std::string>{
                  primaries[0], primaries[1], "SELECT * FROM Customer WHERE Active = true",
                  "SELECT * FROM Customer WHERE Active = false", "SELECT COUNT(*) FROM Customer ",
                  "SELECT COUNT(*) FROM Vendor ", "SELECT * FROM UserAlert "}));
    EXPECT_EQ(describe(groups[2]),
              (std::vector<std::string>{primaries[0], primaries[1], "SELECT * FROM Vendor "}));

    // Positions 4 and 5 are the two count rules. The customer count is unpaged by default, while
    // the vendor count is paged because its rule says so.
    auto count = asQuery(groups[1][4]);
    EXPECT_TRUE(count->isCountQuery());
    EXPECT_FALSE(count->isPaged());
    EXPECT_TRUE(asQuery(groups[1][5])->isPaged());

    // Copies of one primary: the same request, their own identity and paging.
    for (std::size_t position = 0; position < 2; ++position) {
        auto original = asQuery(groups[0][position]);
        auto first = asQuery(groups[1][position]);
        auto second = asQuery(groups[2][position]);
        // Compares the pointers, so a primary shared between groups would fail here even if its
        // fields were equal.
        EXPECT_NE(first, original);
        EXPECT_NE(first->id(), original->id());
        EXPECT_NE(first->id(), second->id());
        for (const auto& copy : {first, second}) {
            EXPECT_EQ(copy->query(), original->query());
            EXPECT_EQ(copy->entityClasses(), original->entityClasses());
            EXPECT_EQ(copy->lastUpdateTimestampKey(), original->lastUpdateTimestampKey());
            EXPECT_EQ(copy->isPaged(), original->isPaged());
            EXPECT_EQ(copy->pageSize(), original->pageSize());
            EXPECT_EQ(copy->isRefreshOperation(), original->isRefreshOperation());
            EXPECT_EQ(copy->entitiesUpdatedSince(), original->entitiesUpdatedSince());
        }
    }
    // Moving one copy to index 1000 and page 2 must leave the others at their start, index 0 and
    // page 1. With a shared object, one group's paging would make another group skip results.
    auto first = groups[1][1];
    auto second = groups[2][1];
    first->setIndex(1000);
    first->setPageNumber(2);
    EXPECT_EQ(second->index(), 0);
    EXPECT_EQ(second->pageNumber(), 1);
    EXPECT_EQ(groups[0][1]->index(), 0);
}

TEST_F(V3RequestGeneratorRefreshTest, FullRefreshWithoutPrimariesKeepsEmptyGroups) {
    useProfile(R"({"dataRefreshRuleGroups": [
      {"rules": [{"clientClassName":"ZKPCustomer"}]},
      {"rules": [{"clientClassName":"ZKPItem","firstTimeUseOnly":true}]},
      {"rules": [{"clientClassName":"ZKPVendor"}]}]})");
    // Marking items alone makes the middle group's single rule drop out, while the other two
    // groups keep theirs.
    markFetched("item");
    const auto groups = generator.dataRefreshOperationGroups(true);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(describe(groups[0]), std::vector<std::string>{"SELECT * FROM Customer "});
    // Without primaries to repeat, a group whose rules were all skipped stays in the list as an
    // empty one. Callers must therefore accept empty groups.
    EXPECT_TRUE(groups[1].empty());
    EXPECT_EQ(describe(groups[2]), std::vector<std::string>{"SELECT * FROM Vendor "});
}

struct SettingCase {
    const char* name;
    std::optional<base::Dictionary> settings;  // none: no app settings at all
    // Whether the vendor rule, the one tied to the setting, is expected to give an operation.
    bool used;
};

class V3RequestGeneratorSettingTest : public V3RequestGeneratorTest,
                                      public ::testing::WithParamInterface<SettingCase> {};

TEST_P(V3RequestGeneratorSettingTest, AnEnablingSettingLetsItsRuleThroughOnlyWhenItReadsFalse) {
    useProfile(R"({"dataRefreshRuleGroups": [{"rules": [
      {"clientClassName":"ZKPCustomer"},
      {"clientClassName":"ZKPVendor","enablingAppSetting":"vendorsOff"}]}]})");
    // The case without settings skips this call, which keeps it apart from settings that merely
    // lack the key.
    if (GetParam().settings) setSettings(*GetParam().settings);
    const auto groups = generator.dataRefreshOperationGroups(false);
    ASSERT_EQ(groups.size(), 1u);
    // The customer rule has no setting and passes in each case, so the group holds two operations
    // when the vendor rule passes and one when it does not.
    EXPECT_EQ(groups[0].size(), GetParam().used ? 2u : 1u);
    EXPECT_EQ(groups[0][0]->entityClasses().at(0), customer());
}

// Null leaves "vendorsOff" out, but "other" is still set to "false". That shows that a false value
// under another key does not let the rule through.
base::Dictionary settingsWith(const char* value) {
    base::Dictionary settings;
    settings.set("other", base::Value("false"));
    if (value) settings.set("vendorsOff", base::Value(value));
    return settings;
}

// "NO" counts as false just like "false". A missing key does not, so a rule with an enabling
// setting stays out until the setting is present and reads false.
INSTANTIATE_TEST_SUITE_P(Settings, V3RequestGeneratorSettingTest,
                         ::testing::Values(SettingCase{"False", settingsWith("false"), true},
                                           SettingCase{"No", settingsWith("NO"), true},
                                           SettingCase{"True", settingsWith("true"), false},
                                           SettingCase{"Absent", settingsWith(nullptr), false},
                                           SettingCase{"NoSettings", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The profile resource

TEST(ZKPV3RequestGeneratorProfileTest, TheShippedProfileHasTheCompanyGroupTheListsAndTheNamedRules) {
    // No profile is set here, so the generator reads the default resource by itself.
    Generator generator;
    ASSERT_TRUE(generator.syncProfile());
    EXPECT_EQ(generator.syncProfileResource(), "SyncProfile.json");
    const base::Array* groups = generator.refreshRuleGroups();
    ASSERT_TRUE(groups);
    ASSERT_GE(groups->size(), 3u);
    const base::Dictionary& primary = *groups->at(0).asDictionary();
    EXPECT_TRUE(primary.get("isPrimary").boolValue());
    std::vector<std::string> primaryClasses;
    for (const auto& rule : *primary.get("rules").asArray())
        primaryClasses.push_back(rule["clientClassName"].stringValue());
    // Order matters as well as content: preferences come before company info.
    EXPECT_EQ(primaryClasses, (std::vector<std::string>{"ZKPCompanyPreferences", "ZKPCompanyInfo"}));
    (void)preferences(), (void)companyInfo(), (void)alert(), (void)vendor(), (void)item();

    // Every rule of the other groups names a V3 type the cache knows, at the page size of 1000; the
    // classes of the lists are present.
    const auto& map = ZKPDataAccessor::v3TypeMap();
    // Starts at 1 because the primary group was checked above.
    for (std::size_t g = 1; g < groups->size(); ++g) {
        for (const auto& value : *(*groups)[g]["rules"].asArray()) {
            const auto& rule = *value.asDictionary();
            EXPECT_EQ(Generator::pageSizeForRule(rule), 1000);
            if (const base::Class* cls = Generator::entityClassForRule(rule)) {
                EXPECT_TRUE(map.contains(ZKPEntityBase::v3EntityType(*cls))) << cls->name();
            } else {
                // A class name that does not resolve is accepted from the third group on. In the
                // second group, index 1, each rule must name a known class.
                EXPECT_GE(g, 2u) << rule.get("clientClassName").stringValue();
            }
        }
    }
    EXPECT_TRUE(generator.getRuleWithName("fetchEntityDetailById", nullptr));
    auto uris = generator.getRuleWithName("fetchTemporaryDownloadURIs", nullptr);
    ASSERT_TRUE(uris);
    // The argument brings its own parentheses and quotes, so one placeholder can take a whole list
    // of ids. The fields come from the rule.
    EXPECT_EQ(Generator::queryStringForRule(*uris, base::Value("('1','2')")),
              "SELECT Id,TempDownloadUri FROM Attachable WHERE Id IN ('1','2')");
}

TEST(ZKPV3RequestGeneratorProfileTest, TheTestProfileNamedBeforehandIsReadAndAMissingOneIsLogged) {
    // The bundle must exist before the generator is built, since the profile file is written into
    // its path.
    zktest::TestBundle bundle(base::Dictionary{});
    ASSERT_TRUE(
        base::Files::writeAtomically(bundle.path() + "/TestProfile.json",
                                     base::Data::fromString(R"({"adHocFetchRules":[{"name":"only"}]})")));
    // The default name is picked up on construction, so it is set just before and put back right
    // after. The generator keeps "TestProfile.json" although the default has changed back, and
    // generators built later get the usual profile.
    Generator::setDefaultTestSyncProfile("TestProfile.json");
    Generator test;
    Generator::setDefaultTestSyncProfile(std::string(Generator::kDefaultSyncProfile));
    EXPECT_EQ(test.syncProfileResource(), "TestProfile.json");
    EXPECT_TRUE(test.getRuleWithName("only", nullptr));

    // Capturing starts before the resource is switched, so that the parsing error is part of the
    // captured text.
    zktest::LogCapture log;
    test.setSyncProfileResource("../Missing.json");
    // A resource that cannot be read also clears the profile read earlier: the rule "only" is no
    // longer found, and even a full refresh gives no groups rather than failing.
    EXPECT_FALSE(test.syncProfile());
    EXPECT_FALSE(test.getRuleWithName("only", nullptr));
    EXPECT_EQ(test.dataRefreshOperationGroups(true).size(), 0u);
    EXPECT_NE(log.text().find("Error parsing sync profile: "), std::string::npos) << log.text();
}

}  // namespace
