/*
 * Tests the chart-of-accounts report at two levels. The static steps, which build the account
 * hierarchy and query one list against it, run directly on the calling thread through `list`, and
 * their output is flattened to a string for comparison. Whole reports are driven by key through
 * `calculate`, which starts the work and pumps the run loop until the key is valid or canceled.
 * The list keys depend on the shared hierarchy key, and much of the file checks how expiry,
 * filters, cancels and failed queries travel between them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AdvancedReports/ZKPAccountHierarchyObject.h"
#include "AdvancedReports/ZKPAccountHierarchyResult.h"
#include "AdvancedReports/ZKPAccountsReport.h"
#include "AdvancedReports/ZKPAccountsReportFilter.h"
#include "AdvancedReports/ZKPAccountsReportResult.h"
#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/BlockOperation.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "model/accounting/ZKPAccount.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

namespace {

using State = ZKPAdvancedReportResultState;
// The hierarchy key is shared: the factory keeps one report for it, and the lists of other reports
// of this class are computed from its result. The four keys below are the lists themselves.
const std::string kHierarchy(kSharedResultKey_AccountHierarchy);
const std::string kAll(kAccountAllListKey);
const std::string kBankAndCC(kAccountBankAndCCListKey);
const std::string kReceivable(kAccountReceivableListKey);
const std::string kPayable(kAccountPayableListKey);

// Gives each test account rows in a database of its own, together with ways to read a list as text
// and to move a report's keys through their states.
class ZKPAccountsReportTest : public accessortest::AccessorTest {
protected:
    void TearDown() override {
        // Queued database work is drained before the reports and the database behind it are taken
        // down.
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // id, name, type, parent ("" for a top-level account), number, balance, active, deleted.
    void account(const std::string& id, const std::string& name, const std::string& type,
                 const std::string& parent = "", const std::string& number = "", const std::string& balance = "0",
                 int active = 1, int deleted = 0) {
        // An empty parent is stored as an empty Value with `subAccount` 0, any other parent with
        // `subAccount` 1, so the two columns always agree. The balance is bound as text such as
        // "1003.5", which is what a search for digits looks through. A failed insert ends only
        // this helper, not the test.
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO account_table_v3 (id, name, accountType, parentId, subAccount, accountNum, "
            "currentBalanceWithSubAccts, active, deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {base::Value(id), base::Value(name), base::Value(type), parent.empty() ? base::Value() : base::Value(parent),
             base::Value(static_cast<std::int64_t>(parent.empty() ? 0 : 1)),
             number.empty() ? base::Value() : base::Value(number), base::Value(balance),
             base::Value(static_cast<std::int64_t>(active)), base::Value(static_cast<std::int64_t>(deleted))}));
    }
    // The list as "Section: id id | Section: id", read through the step with a fresh hierarchy.
    std::string list(std::string_view key, std::string_view term = "") {
        // The hierarchy is built anew on every call, so accounts inserted just before are seen.
        // For `kAll` the type names are nullopt, which means no restriction by type.
        auto operation = base::BlockOperation::make();
        auto hierarchy = ZKPAccountsReport::asyncGenerateHierarchyDictionary(*operation);
        auto grouped =
            ZKPAccountsReport::asyncPerformAccountsQuery(ZKPAccountsReport::accountTypeNamesForKey(key), term,
                                                         hierarchy, *operation);
        return describe(grouped);
    }
    static std::string describe(const std::shared_ptr<TAVRGroupedArray>& grouped) {
        // A null list prints "(none)" and a list without sections prints "", so the tests can tell
        // a step that returned nothing from one that found nothing.
        if (!grouped) return "(none)";
        std::string out;
        for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s) {
            if (!out.empty()) out += " | ";
            out += grouped->sectionAtIndex(s).stringValue() + ":";
            for (const auto& object : grouped->objectsInSectionAtIndex(s)) {
                auto account = object.asObjectOf<ZKPAccount>();
                // An object that is no account, or an account without an id, prints "?" and so
                // makes the comparison fail visibly.
                out += " " + (account ? account->internalId().value_or("?") : std::string("?"));
            }
        }
        return out;
    }
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        // Four rounds, because a block on the serial queue may queue another one; each `sync`
        // waits for whatever was queued before it.
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Reads the stored state without starting a calculation; a key that has no result counts as
    // indeterminate.
    static State stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // The request with true starts the work, and the polling then only reads. Canceled ends the
    // wait as well as valid, so a failing calculation returns promptly. On a timeout the failure
    // is recorded and the last state seen is returned.
    static State calculate(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        (void)report->resultForKey(key, true);
        State state = ZKPAdvancedReportResultStateIndeterminate;
        EXPECT_TRUE(zktest::pumpUntil([&] {
            state = stateOf(report, key);
            return state == ZKPAdvancedReportResultStateValid || state == ZKPAdvancedReportResultStateCanceled;
        }));
        return state;
    }
    // Puts a key into the valid state without any query, for tests that are only about what
    // expires it. The begin is settled before the finish is reported, which keeps the two in
    // order.
    static void makeValid(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        report->reportProcessingDidBeginForKey(key);
        settle(report);
        report->reportProcessingDidFinishForKey(key, {});
        settle(report);
    }
    // The chart the list tests read.
    void chart() {
        // Savings, Reserve and Petty cash form a chain three levels deep, which the tests use both
        // for nesting and for finding the top account.
        account("checking", "Checking", "Bank", "", "1000", "250");
        account("savings", "Savings", "Bank", "", "1100", "10");
        account("reserve", "Reserve", "Bank", "savings", "1110", "5");
        account("petty", "Petty cash", "Bank", "reserve", "1111");
        account("visa", "Visa", "Credit Card", "", "2100", "-40");
        account("ar", "Receivables", "Accounts Receivable", "", "1200");
        account("ap", "Payables", "Accounts Payable", "", "2000");
        // A bank sub-account under a credit-card account.
        account("visaBank", "Visa clearing", "Bank", "visa", "1001");
        // A sub-account whose parent is inactive keeps its own place.
        account("old", "Old bank", "Bank", "", "1050", "0", 0);
        account("orphan", "Orphan", "Bank", "old", "1060");
        // Inactive and deleted accounts are never listed.
        account("closed", "Closed", "Bank", "", "1070", "0", 0);
        // This row is active but deleted, unlike "closed", which is inactive. The difference shows
        // later: the hierarchy contains "gone" and leaves out "closed", while the lists leave out
        // both.
        account("gone", "Gone", "Bank", "", "1080", "0", 1, 1);
    }
};

// Pins the set of keys and the result class behind each, since callers cast results to these
// classes.
TEST_F(ZKPAccountsReportTest, KeysAndTheirValueClasses) {
    auto report = ZKPAdvancedReport::make<ZKPAccountsReport>();
    EXPECT_EQ(report->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{kHierarchy, kAll, kBankAndCC, kReceivable, kPayable}));
    EXPECT_EQ(kHierarchy, "_SHARED_ZKPAccountsReport_accountHierarchy");
    EXPECT_EQ(report->newResultValueForKey(kHierarchy)->className(), "ZKPAccountHierarchyResult");
    for (const auto& key : {kAll, kBankAndCC, kReceivable, kPayable})
        EXPECT_EQ(report->newResultValueForKey(key)->className(), "ZKPAccountsReportResult");
    // No key and an unknown key both give null instead of a default result.
    EXPECT_FALSE(report->newResultValueForKey(std::nullopt));
    EXPECT_FALSE(report->newResultValueForKey("kAccountOtherListKey"));
    EXPECT_EQ(report->reportResultKlass()()->className(), "ZKPAccountHierarchyResult");
    EXPECT_EQ(ZKPAccountsReport::accountTypeNamesForKey(kBankAndCC), (std::vector<std::string>{"Bank", "Credit Card"}));
    EXPECT_EQ(ZKPAccountsReport::accountTypeNamesForKey(kReceivable), (std::vector<std::string>{"Accounts Receivable"}));
    EXPECT_EQ(ZKPAccountsReport::accountTypeNamesForKey(kPayable), (std::vector<std::string>{"Accounts Payable"}));
    // Nullopt for the list of all accounts means "every type"; the query step takes it in that
    // sense.
    EXPECT_FALSE(ZKPAccountsReport::accountTypeNamesForKey(kAll));
    // The factory's shared report of the hierarchy is this class.
    auto shared = ZKPAdvancedReportFactory::sharedInstance()->sharedReportForGlobalKey(kHierarchy);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPAccountsReport>(shared));
}

TEST_F(ZKPAccountsReportTest, TheHierarchyHoldsTheActiveAccountsAndResolvesTopAccounts) {
    chart();
    auto report = ZKPAdvancedReportFactory::sharedInstance()->sharedReportForGlobalKey(kHierarchy);
    ASSERT_EQ(calculate(report, kHierarchy), ZKPAdvancedReportResultStateValid);
    auto value = std::dynamic_pointer_cast<ZKPAccountHierarchyResult>(report->resultForKey(kHierarchy, false));
    ASSERT_TRUE(value && value->accountDictionary());
    const auto& hierarchy = *value->accountDictionary();
    std::set<std::string> ids;
    for (const auto& [id, element] : hierarchy) ids.insert(id);
    // The inactive accounts "old" and "closed" are absent, and "orphan" is present although its
    // parent is not, so a parent id may point to an account that the hierarchy does not hold.
    EXPECT_EQ(ids, (std::set<std::string>{"checking", "savings", "reserve", "petty", "visa", "ar", "ap", "visaBank",
                                          "orphan", "gone"}));
    auto petty = std::static_pointer_cast<ZKPAccountHierarchyObject>(hierarchy.at("petty"));
    EXPECT_EQ(petty->name(), "Petty cash");
    EXPECT_EQ(petty->fieldNames(), (std::vector<std::string>{"accountId", "name", "parentId"}));
    // The search climbs from petty to reserve to savings and returns the last of them, not the
    // direct parent.
    auto top = ZKPAccountHierarchyObject::findRootParentOfSubAccount(*petty, hierarchy);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->accountId(), "savings");
    // A top-level account has no root parent and gives null rather than itself, so callers must
    // handle null.
    EXPECT_FALSE(ZKPAccountHierarchyObject::findRootParentOfSubAccount(
        *std::static_pointer_cast<ZKPAccountHierarchyObject>(hierarchy.at("checking")), hierarchy));
}

TEST_F(ZKPAccountsReportTest, ListsNestSubAccountsUnderListedParentsAndGroupByTypeInFirstSeenOrder) {
    chart();
    // A receivable sub-account under a bank account.
    account("arSub", "Receivable sub", "Accounts Receivable", "checking", "1201");
    // In the list of all accounts arSub comes before ar although its number is higher (1201
    // against 1200), because it follows its parent checking, which is listed earlier. In the
    // receivable list checking is absent, so the order is ar, arSub.
    const struct {
        std::string key;
        std::string expected;
    } cases[] = {
        // Bank first (type-table order); the orphan of an inactive parent at its own sorted place; the
        // sub-accounts follow their parents into the sections of their own types.
        {kAll, "Bank: checking orphan savings reserve petty visaBank | Accounts Receivable: arSub ar | "
               "Accounts Payable: ap | Credit Card: visa"},
        {kBankAndCC, "Bank: checking orphan savings reserve petty visaBank | Credit Card: visa"},
        // Of another type than the list shows, the bank account is no parent here: its receivable
        // sub-account stays at its own place.
        {kReceivable, "Accounts Receivable: ar arSub"},
        {kPayable, "Accounts Payable: ap"},
    };
    // The account visaBank shows the nesting as well: its number 1001 lies between those of
    // checking (1000) and orphan (1060), yet it ends the Bank section, because it is placed only
    // when its parent visa is reached. It joins the existing Bank section instead of opening a
    // second one.
    for (const auto& c : cases) EXPECT_EQ(list(c.key), c.expected) << c.key;
}

TEST_F(ZKPAccountsReportTest, ChildrenGetTheirListedParentObject) {
    chart();
    auto operation = base::BlockOperation::make();
    auto hierarchy = ZKPAccountsReport::asyncGenerateHierarchyDictionary(*operation);
    // Nullopt and an empty term ask for every type without a search, so both accounts of the pair
    // are in the same list.
    auto grouped = ZKPAccountsReport::asyncPerformAccountsQuery(std::nullopt, "", hierarchy, *operation);
    ASSERT_TRUE(grouped);
    std::shared_ptr<ZKPAccount> savings, reserve;
    for (const auto& object : grouped->allObjects()) {
        auto account = object.asObjectOf<ZKPAccount>();
        if (account->internalId() == "savings") savings = account;
        if (account->internalId() == "reserve") reserve = account;
    }
    // Both must be found first; otherwise the comparison below would read through a null account.
    ASSERT_TRUE(savings && reserve);
    // This compares pointers: the parent is the very object that the list holds, not a second
    // account with the same id.
    EXPECT_EQ(reserve->parent(), savings);
}

TEST_F(ZKPAccountsReportTest, SearchesAreLiteralContainmentAndBringTheSubAccountsOfMatchedTopAccounts) {
    // The first three rows contain "100" in one field each: the number 6100, the name "Route 100
    // tolls" and the balance 1003.5. Postage, with 6400 and 99, has it nowhere and must stay out.
    account("n100", "Fees", "Expense", "", "6100");
    account("name100", "Route 100 tolls", "Expense", "", "6200");
    account("bal100", "Supplies", "Expense", "", "6300", "1003.5");
    account("none", "Postage", "Expense", "", "6400", "99");
    account("pct", "Rebate 1% cash", "Income", "", "4500");
    // The counterpart for "1%": were the percent sign a SQL wildcard, the 1 in "Rebate 10 cash"
    // would be enough for a match. AxB below plays the same part for the underscore in "A_B".
    account("pct2", "Rebate 10 cash", "Income", "", "4600");
    account("under", "A_B", "Income", "", "4700");
    account("under2", "AxB", "Income", "", "4800");
    account("ar", "Receivables", "Accounts Receivable", "", "1200");
    account("savings", "Savings", "Bank", "", "1300");
    account("reserve", "Reserve", "Bank", "savings", "1310");
    account("petty", "Petty cash", "Bank", "reserve", "1311");
    // A credit-card account under a bank account: a search for "Savings" brings it in and it lands
    // in the section of its own type.
    account("clearing", "Card clearing", "Credit Card", "savings", "1320");
    // Inactive, so the match on its parent must not bring it in with the other sub-accounts.
    account("dormant", "Dormant", "Bank", "savings", "1330", "0", 0);
    const struct {
        std::string key;
        std::string term;
        std::string expected;
    } cases[] = {
        // Number, name or balance text.
        {kAll, "100", "Expense: n100 name100 bal100"},
        // The type text, case ignored.
        {kAll, "RECEIV", "Accounts Receivable: ar"},
        // "%" and "_" are plain characters.
        {kAll, "1%", "Income: pct"},
        {kAll, "A_B", "Income: under"},
        // A matched top-level bank account brings every active sub-account, whatever its name or type.
        {kBankAndCC, "Savings", "Bank: savings reserve petty | Credit Card: clearing"},
        // A match below the top brings nothing else.
        {kBankAndCC, "Reserve", "Bank: reserve"},
        {kBankAndCC, "nothing like it", ""},
    };
    // Reserve has the child petty but is no top-level account, so its match lists reserve alone. A
    // term without matches gives "", which means a list without sections and not a null one.
    for (const auto& c : cases) EXPECT_EQ(list(c.key, c.term), c.expected) << c.term;
}

// The test asks for a list key only and never for the hierarchy; the report has to obtain that
// from its upstream before it can run the query.
TEST_F(ZKPAccountsReportTest, AListKeyIsCalculatedFromTheSharedHierarchy) {
    chart();
    auto report = ZKPAdvancedReport::makeWithCacheKey<ZKPAccountsReport>("accounts");
    ASSERT_TRUE(report->upstreamReportInfoForKey(kHierarchy));
    auto filter = std::make_shared<ZKPAccountsReportFilter>();
    filter->setSearchTerm(std::string("Savings"));
    // The filter is set and settled before the calculation, because a different filter set later
    // would expire the result.
    report->updateFilter(filter);
    settle(report);
    ASSERT_EQ(calculate(report, kBankAndCC), ZKPAdvancedReportResultStateValid);
    auto value = std::dynamic_pointer_cast<ZKPAccountsReportResult>(report->resultForKey(kBankAndCC, false));
    ASSERT_TRUE(value);
    EXPECT_EQ(describe(value->groupedArray()), "Bank: savings reserve petty");
    // A finished calculation leaves no operation behind, neither for the list nor for the
    // hierarchy it waited for.
    EXPECT_TRUE(report->operationsTable().empty());
}

TEST_F(ZKPAccountsReportTest, ExpiryOfTheUpstreamHierarchyExpiresTheListsAndStaleAccountsExpireEveryKey) {
    const std::vector<std::string> all{kHierarchy, kAll, kBankAndCC, kReceivable, kPayable};
    const std::set<std::string> lists{kAll, kBankAndCC, kReceivable, kPayable};
    // Sorts the keys into expired and valid, and any other state is a failure of its own. A
    // returned set therefore also says that every key outside it is still valid.
    const auto expiredKeys = [&](const std::shared_ptr<ZKPAdvancedReport>& report) {
        std::set<std::string> expired;
        for (const auto& key : all) {
            const auto state = stateOf(report, key);
            if (state == ZKPAdvancedReportResultStateExpired) expired.insert(key);
            else EXPECT_EQ(state, ZKPAdvancedReportResultStateValid) << key;
        }
        return expired;
    };
    {
        auto report = ZKPAdvancedReport::make<ZKPAccountsReport>();
        for (const auto& key : all) makeValid(report, key);
        // The key of another report's hierarchy must change nothing. The hook is called on the
        // report's serial queue, and `sync` makes sure it has run before the states are read.
        report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, "_SHARED_ZKPItemsReport_itemHierarchy"); });
        EXPECT_EQ(expiredKeys(report), std::set<std::string>{});
        // The expiry of the accounts hierarchy reaches the four lists built on it, while this
        // report's own hierarchy key stays valid.
        report->serialQueue()->sync([&] { report->upstreamResultExpiredOnReport(nullptr, kHierarchy); });
        EXPECT_EQ(expiredKeys(report), lists);
    }
    const std::set<std::string> every(all.begin(), all.end());
    // Without a list, or with an empty one, the notification does not say what changed, so every
    // key expires. A list that names accounts, alone or among others, does the same; one with only
    // items and vendors expires nothing.
    const struct {
        std::vector<std::string> types;
        bool list;
        std::set<std::string> expired;
    } cases[] = {
        {{}, false, every},
        {{}, true, every},
        {{"account"}, true, every},
        {{"item", "account"}, true, every},
        {{"item", "vendor"}, true, {}},
    };
    for (const auto& c : cases) {
        // A new report for each case, so that keys expired by one notification cannot pass for the
        // effect of the next.
        auto report = ZKPAdvancedReport::make<ZKPAccountsReport>();
        for (const auto& key : all) makeValid(report, key);
        // Stays null for the first case, which posts the notification without any list.
        std::shared_ptr<ZKPUpdatedEntitiesList> list;
        if (c.list) {
            list = std::make_shared<ZKPUpdatedEntitiesList>();
            for (const auto& type : c.types) list->addEntityType(type);
        }
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        EXPECT_EQ(expiredKeys(report), c.expired) << (c.types.empty() ? "(none)" : c.types.front());
    }
}

TEST_F(ZKPAccountsReportTest, OnlyADifferentFilterExpiresTheKeys) {
    auto report = ZKPAdvancedReport::make<ZKPAccountsReport>();
    // A new filter object each time, so the test shows that the content is compared and not the
    // pointer.
    const auto withTerm = [](const char* term) {
        auto filter = std::make_shared<ZKPAccountsReportFilter>();
        filter->setSearchTerm(std::string(term));
        return filter;
    };
    report->updateFilter(withTerm("a"));
    settle(report);
    // The key is made valid only after the first filter is in place; from here on, any change of
    // state comes from the two updates that follow.
    makeValid(report, kAll);
    report->updateFilter(withTerm("a"));
    EXPECT_EQ(stateOf(report, kAll), ZKPAdvancedReportResultStateValid);
    report->updateFilter(withTerm("b"));
    EXPECT_EQ(stateOf(report, kAll), ZKPAdvancedReportResultStateExpired);
}

TEST_F(ZKPAccountsReportTest, CancelledStepsFinishNothingAndNoKeyCancelsEveryCalculation) {
    auto cancelled = base::BlockOperation::make();
    // Both steps look at the operation they are given: with a cancelled one they return null,
    // which is different from an empty hierarchy or list.
    cancelled->cancel();
    EXPECT_FALSE(ZKPAccountsReport::asyncGenerateHierarchyDictionary(*cancelled));
    EXPECT_FALSE(ZKPAccountsReport::asyncPerformAccountsQuery(std::nullopt, "", nullptr, *cancelled));

    auto report = ZKPAdvancedReportFactory::sharedInstance()->sharedReportForGlobalKey(kHierarchy);
    // A second report with the same key, independent of the shared one, shows that the cancel
    // below stays within one report.
    auto other = ZKPAdvancedReport::make<ZKPAccountsReport>();
    // The DB queue is held so that the steps stay queued.
    std::atomic<bool> hold{true};
    (void)manager->executeAsync(
        [&](base::Operation&) -> base::Value {
            while (hold.load()) std::this_thread::yield();
            return {};
        },
        nullptr);
    (void)report->resultForKey(kHierarchy, true);
    (void)other->resultForKey(kHierarchy, true);
    // Both calculations must have registered their operations before the cancel; otherwise there
    // would be nothing to cancel, or the second report would not yet be at risk.
    ASSERT_TRUE(zktest::pumpUntil([&] { return !report->operationsTable().empty() && !other->operationsTable().empty(); }));
    // Fetched before the cancel, which removes the entry from the table; the pointer keeps the
    // operation alive for the check.
    auto operation = report->operationsTable().at(kHierarchy);
    // Nullopt stands for every key of this report.
    report->cancelCalculationForKey(std::nullopt);
    EXPECT_TRUE(operation->isCancelled());
    // The queue is let go only after the cancel, so the step that was waiting on it finds itself
    // cancelled when its turn comes. The held operation refers to the local `hold`, so it has to
    // end before the test returns.
    hold = false;
    drain();
    EXPECT_EQ(stateOf(report, kHierarchy), ZKPAdvancedReportResultStateCanceled);
    EXPECT_TRUE(report->operationsTable().empty());
    // Another report's calculation goes on.
    EXPECT_TRUE(zktest::pumpUntil([&] { return stateOf(other, kHierarchy) == ZKPAdvancedReportResultStateValid; }));
}

TEST_F(ZKPAccountsReportTest, AFailedQueryCancelsTheKeyInsteadOfStoringAnEmptyChart) {
    // Without the table each account query fails, which is the way this test produces a database
    // error.
    ASSERT_TRUE(manager->executeSQLUpdate("DROP TABLE account_table_v3"));
    auto report = ZKPAdvancedReportFactory::sharedInstance()->sharedReportForGlobalKey(kHierarchy);
    // Canceled, not valid with zero accounts: a stored empty hierarchy would look like a company
    // without accounts to every list built on it.
    EXPECT_EQ(calculate(report, kHierarchy), ZKPAdvancedReportResultStateCanceled);
    // A failed list read is an empty list.
    EXPECT_EQ(list(kAll), "");
}

}  // namespace
