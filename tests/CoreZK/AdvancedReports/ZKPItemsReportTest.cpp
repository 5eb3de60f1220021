/*
 * Runs the item list calculation on rows written to the test database and compares the lists as
 * short text. There are two routes: calculate() calls the static calculation directly, while
 * resultOf() asks a live report for a key and pumps the run loop until the result is valid. The
 * expiry tests skip the calculation, since makeValid() walks a key through its begin and finish
 * calls by hand. Report state changes on a serial queue, so settle() runs between a change and a
 * look at its effect. Rows must be in place before a list is requested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportFactory.h"
#include "AdvancedReports/ZKPItemHierarchyObject.h"
#include "AdvancedReports/ZKPItemHierarchyResult.h"
#include "AdvancedReports/ZKPItemReportFilter.h"
#include "AdvancedReports/ZKPItemReportSection.h"
#include "AdvancedReports/ZKPItemsReport.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/BlockOperation.h"
#include "base/Locale.h"
#include "base/NotificationCenter.h"
#include "data_provider/ZKPUpdatedEntitiesList.h"
#include "support/RunLoopPump.h"
#include "utilities/TAVRGroupedArray/TAVRMutableGroupedArray.h"

namespace {

using State = ZKPAdvancedReportResultState;
// Held as std::string because the report's key sets and result calls work with that type.
const std::string kPlain(kSharedResultKey_ItemHierarchy);
const std::string kWithDescription(kSharedResultKey_ItemHierarchyWithDescription);
const std::string kSectioned(kSharedResultKey_SectionedItemHierarchy);

class ZKPItemsReportTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // A locale whose collation ignores case (the POSIX one orders capitals first).
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
    }
    // The order matters: drain() lets pending work end before cleanup() drops the shared reports,
    // and the base teardown comes last because that work still uses the inherited manager.
    void TearDown() override {
        // An empty optional withdraws the test locale, so it does not leak into other fixtures of
        // the same process.
        base::Locale::setCurrentForTesting(std::nullopt);
        drain();
        ZKPAdvancedReportFactory::cleanup();
        AccessorTest::TearDown();
    }
    // Writes one item row. The sub-item flag follows from the parent: no parent gives a NULL
    // reference and flag 0, a parent gives its id and flag 1. The parent need not exist yet, which
    // the loop and placeholder cases rely on.
    void item(const std::string& id, const std::string& name, const std::string& parent = "", int active = 1,
              int deleted = 0) {
        // A failed ASSERT in a void helper leaves the helper alone; the test that called it
        // records the failure and goes on.
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO item_table_v3 (id, name, parentItemRef, subItem, descriptionText, unitPrice, active, deleted) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {base::Value(id), base::Value(name), parent.empty() ? base::Value() : base::Value(parent),
             base::Value(static_cast<std::int64_t>(parent.empty() ? 0 : 1)), base::Value("About " + name),
             base::Value(std::string("12.5")), base::Value(static_cast<std::int64_t>(active)),
             base::Value(static_cast<std::int64_t>(deleted))}));
    }
    // Copies the rows present at this moment into the full-text table, with rowid as docid so that
    // a hit leads back to its item. Call it after the last item().
    void indexForSearch() {
        ASSERT_TRUE(manager->executeSQLUpdate(
            "INSERT INTO item_fts_table_v3 (docid, name, descriptionText) SELECT rowid, name, descriptionText FROM "
            "item_table_v3"));
    }
    // "name@depth" per row, sections split by " | "; "(none)" without an array.
    static std::string describe(const std::shared_ptr<TAVRGroupedArray>& grouped) {
        // Keeps a missing array apart from an empty one, which gives an empty string.
        if (!grouped) return "(none)";
        std::string out;
        for (std::uint64_t s = 0; s < grouped->countAllSections(); ++s) {
            if (s) out += " | ";
            bool first = true;
            for (const auto& object : grouped->objectsInSectionAtIndex(s)) {
                auto item = object.asObjectOf<ZKPItemHierarchyObject>();
                if (!first) out += ", ";
                first = false;
                out += item ? item->name() + "@" + std::to_string(item->depth()) : std::string("?");
            }
        }
        return out;
    }
    // Calls the calculation without a report, so no queue, filter or cached result takes part. The
    // operation is new and not cancelled, and the call returns with the finished array.
    static std::shared_ptr<TAVRMutableGroupedArray> calculate(std::string_view key) {
        auto operation = base::BlockOperation::make();
        return ZKPItemsReport::asyncCalculate(key, "", "", "", *operation);
    }
    // An empty synchronous block returns once the blocks queued before it have run. Those blocks
    // may queue more, so one pass is not enough; four passes cover short chains of follow-up work.
    static void settle(const std::shared_ptr<ZKPAdvancedReport>& report) {
        for (int i = 0; i < 4; ++i) report->serialQueue()->sync([] {});
    }
    // Reads the state without asking for a calculation, which is what the false stands for here. A
    // key without a value counts as indeterminate.
    static State stateOf(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        settle(report);
        auto value = report->resultForKey(key, false);
        return value ? value->state() : ZKPAdvancedReportResultStateIndeterminate;
    }
    // Requests the key, waits for it to become valid and reads it again. A timeout is recorded by
    // EXPECT and the method still returns what is there, possibly null, so callers check the array
    // before they look into it.
    static std::shared_ptr<TAVRGroupedArray> resultOf(const std::shared_ptr<ZKPAdvancedReport>& report,
                                                      const std::string& key) {
        (void)report->resultForKey(key, true);
        EXPECT_TRUE(zktest::pumpUntil([&] { return stateOf(report, key) == ZKPAdvancedReportResultStateValid; }));
        auto value = std::dynamic_pointer_cast<ZKPItemHierarchyResult>(report->resultForKey(key, false));
        return value ? value->groupedArray() : nullptr;
    }
    // Brings a key to the valid state with an empty result and no database work. Settling between
    // the two calls makes sure the begin has been handled before the finish arrives.
    static void makeValid(const std::shared_ptr<ZKPAdvancedReport>& report, const std::string& key) {
        report->reportProcessingDidBeginForKey(key);
        settle(report);
        report->reportProcessingDidFinishForKey(key, {});
        settle(report);
    }
    // Items for the ordering and nesting rules: names that start with a digit, a letter or a sign,
    // two names that differ in case alone, three levels under Wood, and rows that must stay out of
    // the list.
    void catalog() {
        item("zinc", "Zinc");
        item("labor", "1 Hour Labor");
        item("misc", "#Misc");
        item("miscSub", "Misc part", "misc");
        // Read before its parent (name order): collected by a placeholder until the parent comes.
        item("bolt", "Bolt", "wood");
        item("wood", "Wood");
        // Three levels in one chain: wood, oak, oakSub. The lower-case name also shows that
        // sorting puts it after Bolt by letter, not after the capitals.
        item("oak", "oak", "wood");
        item("oakSub", "Oak plank", "oak");
        item("starSub", "*Special", "wood");
        item("apple", "apple");
        item("Apple", "Apple");
        // A sub-item of an inactive parent is missing, with its own sub-items.
        item("old", "Old", "", 0);
        item("oldSub", "Old sub", "old");
        item("oldSubSub", "Old sub sub", "oldSub");
        // Active but deleted, so the deleted flag by itself keeps a row out.
        item("gone", "Gone", "", 1, 1);
    }
};

TEST_F(ZKPItemsReportTest, KeysAndTheirValues) {
    auto report = ZKPAdvancedReport::make<ZKPItemsReport>();
    EXPECT_EQ(report->allResultKeys(), (ZKPAdvancedReport::ResultKeySet{kPlain, kWithDescription, kSectioned}));
    // The literal is spelled out once, so a change of the key's text is noticed and not just a
    // change of its name.
    EXPECT_EQ(kWithDescription, "kSharedResultKey_ItemHierarchyWithDescription");
    for (const auto& key : report->allResultKeys())
        EXPECT_EQ(report->newResultValueForKey(key)->className(), "ZKPItemHierarchyResult");
    // No key and a key that belongs to a different report both give null instead of a default
    // value.
    EXPECT_FALSE(report->newResultValueForKey(std::nullopt));
    EXPECT_FALSE(report->newResultValueForKey("kAccountAllListKey"));
    // An empty term adds no join, so an unfiltered list does not depend on the temporary search
    // table.
    EXPECT_EQ(ZKPItemsReport::searchJoinStr(""), "");
    EXPECT_EQ(ZKPItemsReport::searchJoinStr("x*"),
              " JOIN items_report_searcheditems_temp_table ON items_report_searcheditems_temp_table.itemID = "
              "item_table_v3.id ");
    // The term is bound, never written into the query.
    EXPECT_EQ(ZKPItemsReport::ftsSearchQueryForTerm("it' OR 1=1 --*").find("OR 1=1"), std::string::npos);
    ZKPItemHierarchyObject object;
    // Compared as a vector, so the order of the fields counts as well as their names.
    EXPECT_EQ(object.fieldNames(), (std::vector<std::string>{"itemId", "name", "parentId", "descriptionText", "unitPrice"}));
}

TEST_F(ZKPItemsReportTest, TheHierarchyPutsAlphanumericNamesFirstAndNestsSubItemsDepthFirst) {
    catalog();
    // Top level: 1 Hour Labor, Apple, apple, Wood and Zinc, then #Misc, whose name starts with a
    // sign. The same rule holds inside Wood: Bolt and oak come before *Special, and Oak plank
    // follows its parent oak directly, before the next child of Wood.
    const std::string expected =
        "1 Hour Labor@0, Apple@0, apple@0, Wood@0, Bolt@1, oak@1, Oak plank@2, *Special@1, Zinc@0, #Misc@0, "
        "Misc part@1";
    EXPECT_EQ(describe(calculate(kPlain)), expected);
    // The text has no section separator, so the sectioned key also gives a single section for
    // these rows.
    EXPECT_EQ(describe(calculate(kSectioned)), expected);
    // The extra entry sits at depth 0 in the same section as the items, ahead of the first one.
    EXPECT_EQ(describe(calculate(kWithDescription)), "Description@0, " + expected);

    auto grouped = calculate(kPlain);
    ASSERT_EQ(grouped->countAllSections(), 1u);
    // Keyed by id because the checks below are about links between particular rows, not about
    // their position.
    std::map<std::string, std::shared_ptr<ZKPItemHierarchyObject>> byId;
    for (const auto& object : grouped->allObjects()) {
        auto item = object.asObjectOf<ZKPItemHierarchyObject>();
        byId[item->itemId()] = item;
    }
    // Links, levels and child lists; the placeholder's child belongs to the parent that came later.
    EXPECT_EQ(byId.at("oakSub")->level(), 2);
    EXPECT_EQ(byId.at("oakSub")->parentItemObject(), byId.at("oak"));
    EXPECT_EQ(byId.at("bolt")->parentItemObject(), byId.at("wood"));
    EXPECT_TRUE(byId.at("wood")->isParentItem());
    EXPECT_FALSE(byId.at("zinc")->isParentItem());
    EXPECT_EQ(byId.at("zinc")->level(), 0);
    // Direct children only: Oak plank is listed under oak and not here. Both lists are already
    // sorted, as the vectors are compared in order.
    EXPECT_EQ(byId.at("wood")->childrenLetter(), (ZKPItemHierarchyObject::Children{byId.at("bolt"), byId.at("oak")}));
    EXPECT_EQ(byId.at("wood")->childrenNonLetter(), (ZKPItemHierarchyObject::Children{byId.at("starSub")}));
    EXPECT_EQ(byId.at("labor")->unitPrice(), base::Decimal::fromString("12.5"));
    EXPECT_EQ(byId.at("labor")->descriptionText(), "About 1 Hour Labor");
    // Its parent is inactive and so not in the list; the child is dropped and does not move up to
    // the top level.
    EXPECT_FALSE(byId.contains("oldSub"));
    EXPECT_NE(byId.at("labor")->description().find("name: 1 Hour Labor"), std::string::npos);
}

TEST_F(ZKPItemsReportTest, ACompanyWithoutItemsHasOnlyTheDescriptionEntry) {
    auto withDescription = calculate(kWithDescription);
    ASSERT_TRUE(withDescription);
    ASSERT_EQ(withDescription->countAllSections(), 1u);
    ASSERT_EQ(withDescription->countAllObjects(), 1u);
    auto entry = withDescription->firstObject().asObjectOf<ZKPItemHierarchyObject>();
    EXPECT_EQ(entry->itemId(), "Description");
    EXPECT_EQ(entry->name(), "Description");
    // Without items these keys still give an array, one with no sections. Null is kept for a
    // calculation that was cancelled.
    for (const auto& key : {kPlain, kSectioned}) {
        auto grouped = calculate(key);
        ASSERT_TRUE(grouped) << key;
        EXPECT_EQ(grouped->countAllSections(), 0u) << key;
    }
}

TEST_F(ZKPItemsReportTest, ASearchListsTheMatchingItemsFlatWithMatchingSubItemsAtTopLevel) {
    catalog();
    // Has to follow catalog(), since it indexes the rows that exist when it runs.
    indexForSearch();
    auto report = ZKPAdvancedReport::make<ZKPItemsReport>();
    auto filter = std::make_shared<ZKPItemReportFilter>();
    filter->setSearchTerm(std::string("oak"));
    report->updateFilter(filter);
    // Lets the report take the filter over before a result is requested under it.
    settle(report);
    for (const auto& key : {kPlain, kWithDescription}) {
        auto grouped = resultOf(report, key);
        // Oak plank has depth 2 in the hierarchy and depth 0 here. Wood does not match and is not
        // added as the parent of its matches.
        EXPECT_EQ(describe(grouped), "oak@0, Oak plank@0") << key;
        ASSERT_TRUE(grouped && grouped->countAllSections() == 1);
        EXPECT_TRUE(grouped->sectionAtIndex(0).asObjectOf<ZKPItemReportSection>());
        EXPECT_FALSE(grouped->firstObject().asObjectOf<ZKPItemHierarchyObject>()->parentItemObject());
    }
    // The full-text query syntax is no syntax: the same rows as the plain word.
    for (const char* term : {"oak\"", "(oak", "-oak", "\"oak\"", "oak:"}) {
        // A new report for each term, so a result calculated for an earlier term cannot answer.
        auto other = ZKPAdvancedReport::make<ZKPItemsReport>();
        auto searching = std::make_shared<ZKPItemReportFilter>();
        searching->setSearchTerm(std::string(term));
        other->updateFilter(searching);
        settle(other);
        EXPECT_EQ(describe(resultOf(other, kPlain)), "oak@0, Oak plank@0") << term;
    }
    // "%" is no wildcard and a quote is no SQL.
    for (const char* term : {"%", "o'k"}) {
        auto other = ZKPAdvancedReport::make<ZKPItemsReport>();
        auto searching = std::make_shared<ZKPItemReportFilter>();
        searching->setSearchTerm(std::string(term));
        other->updateFilter(searching);
        settle(other);
        auto grouped = resultOf(other, kPlain);
        // An empty text means there is an array without rows; a null array would read "(none)" and
        // fail.
        EXPECT_EQ(describe(grouped), "") << term;
    }
}

TEST_F(ZKPItemsReportTest, StaleItemsAndOtherFiltersExpireEveryKey) {
    const std::set<std::string> every{kPlain, kWithDescription, kSectioned};
    // A post without a list and a list without types both count as "anything may have changed" and
    // expire the keys. Named types expire them just when the item type is among them.
    const struct {
        std::vector<std::string> types;
        bool list;
        bool expires;
    } cases[] = {{{}, false, true}, {{}, true, true}, {{"item"}, true, true}, {{"account", "vendor"}, true, false}};
    for (const auto& c : cases) {
        // Starts each case from valid keys on a new report, since an expiry from the case before
        // would hide a missing one.
        auto report = ZKPAdvancedReport::make<ZKPItemsReport>();
        for (const auto& key : every) makeValid(report, key);
        std::shared_ptr<ZKPUpdatedEntitiesList> list;
        if (c.list) {
            list = std::make_shared<ZKPUpdatedEntitiesList>();
            for (const auto& type : c.types) list->addEntityType(type);
        }
        base::NotificationCenter::defaultCenter().post(ZKPN_DATA_MEMORY_CACHE_MAY_BE_STALE, list);
        for (const auto& key : every)
            EXPECT_EQ(stateOf(report, key),
                      c.expires ? ZKPAdvancedReportResultStateExpired : ZKPAdvancedReportResultStateValid)
                << key;
    }
    auto report = ZKPAdvancedReport::make<ZKPItemsReport>();
    const auto withTerm = [](const char* term) {
        auto filter = std::make_shared<ZKPItemReportFilter>();
        filter->setSearchTerm(std::string(term));
        return filter;
    };
    // The first filter is set before the key is made valid, because a changed filter expires the
    // keys.
    report->updateFilter(withTerm("a"));
    settle(report);
    makeValid(report, kPlain);
    // A new filter object with the same term: filters are compared by content, not by pointer.
    report->updateFilter(withTerm("a"));
    EXPECT_EQ(stateOf(report, kPlain), ZKPAdvancedReportResultStateValid);
    report->updateFilter(withTerm("b"));
    EXPECT_EQ(stateOf(report, kPlain), ZKPAdvancedReportResultStateExpired);
}

TEST_F(ZKPItemsReportTest, CancellingWithoutAKeyCancelsEveryCalculation) {
    auto cancelled = base::BlockOperation::make();
    cancelled->cancel();
    // A cancelled operation gives null rather than a partial list, both for the whole calculation
    // and for the nesting step alone.
    EXPECT_FALSE(ZKPItemsReport::asyncCalculate(kPlain, "", "", "", *cancelled));
    EXPECT_FALSE(ZKPItemsReport::composeHierarchy({std::make_shared<ZKPItemHierarchyObject>()}, cancelled.get()));

    auto report = ZKPAdvancedReport::make<ZKPItemsReport>();
    // Keeps the database busy until it is cleared, so that neither calculation can finish before
    // the cancel reaches it.
    std::atomic<bool> hold{true};
    (void)manager->executeAsync(
        [&](base::Operation&) -> base::Value {
            while (hold.load()) std::this_thread::yield();
            return {};
        },
        nullptr);
    (void)report->resultForKey(kPlain, true);
    (void)report->resultForKey(kSectioned, true);
    ASSERT_TRUE(zktest::pumpUntil([&] { return report->operationsTable().size() == 2; }));
    // A copy taken before the cancel, as the report's own table is empty by the end of the test.
    const auto operations = report->operationsTable();
    // No key means both running calculations, not none.
    report->cancelCalculationForKey(std::nullopt);
    for (const auto& [key, operation] : operations) EXPECT_TRUE(operation->isCancelled()) << key;
    // The blocking block has to end first; until then drain() would wait on it.
    hold = false;
    drain();
    // The cancelled state stays after the database is free again: late work does not turn the keys
    // valid.
    EXPECT_EQ(stateOf(report, kPlain), ZKPAdvancedReportResultStateCanceled);
    EXPECT_EQ(stateOf(report, kSectioned), ZKPAdvancedReportResultStateCanceled);
    EXPECT_TRUE(report->operationsTable().empty());
}

// A and B name each other as parent and Self names itself, so none of the three can be reached
// from a top-level item. Top is the one root, and the walk ends there.
TEST_F(ZKPItemsReportTest, ParentLoopsInTheDataNeitherHangNorReachTheList) {
    item("a", "A", "b");
    item("b", "B", "a");
    item("self", "Self", "self");
    item("top", "Top");
    EXPECT_EQ(describe(calculate(kPlain)), "Top@0");
}

}  // namespace
