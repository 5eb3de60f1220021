/*
 * Drives the free functions that change a locked list or set in one step and checks what each
 * reports: the entry taken out, the counts before and after, and the content left behind. The list
 * works as a queue that is pushed at the front and popped at the back, so expected contents read
 * newest first. One list runs through most of the second test, so each expectation there depends
 * on the calls above it.
 */
#include "AdvancedReports/ZKPAdvancedReportAtomicCollections.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReportMapTableKeys.h"
#include "AdvancedReports/ZKPAdvancedReportNotificationInfo.h"

namespace {

using State = ZKPAdvancedReportResultState;

// Makes a new result and a new entry on each call, so two entries with the same key remain
// different objects and the expectations can tell them apart. The callback does nothing.
std::shared_ptr<ZKPAdvancedReportNotificationInfo> infoOf(const std::string& key, State state) {
    auto value = std::make_shared<ZKPAdvancedReportResult>();
    value->setState(state);
    return std::make_shared<ZKPAdvancedReportNotificationInfo>(key, value, [] {});
}

TEST(ZKPAdvancedReportAtomicCollectionsTest, TheDumpNamesEachEntry) {
    ZKPAdvancedReportLockedArray list;
    (void)atomicPushObject(infoOf("a", ZKPAdvancedReportResultStateCalculating), list);
    (void)atomicPushObject(std::make_shared<ZKPAdvancedReportNotificationInfo>(std::nullopt, nullptr, [] {}), list);
    (void)atomicPushObject(nullptr, list);
    // Pushing puts an entry at the front, so the last one pushed, the null, prints first. A null
    // entry counts towards the 3 and has its own text, distinct from an entry whose result is
    // null.
    EXPECT_EQ(atomicDumpResultsInArray(list),
              "3 pending notifications-\n"
              "   [NULL - coalesced out]\n"
              "   [nil result]\n"
              "   a - Calculating\n");
    // An empty list still gives the header line, with a count of 0 and nothing after it.
    ZKPAdvancedReportLockedArray empty;
    EXPECT_EQ(atomicDumpResultsInArray(empty), "0 pending notifications-\n");
}

TEST(ZKPAdvancedReportAtomicCollectionsTest, ListAndSetOperations) {
    ZKPAdvancedReportLockedArray list;
    auto one = infoOf("a", ZKPAdvancedReportResultStateValid);
    auto two = infoOf("a", ZKPAdvancedReportResultStateCalculating);
    auto three = infoOf("b", ZKPAdvancedReportResultStateValid);
    // Push and append return the count after the insertion.
    EXPECT_EQ(atomicPushObject(one, list), 1u);
    EXPECT_EQ(atomicPushObject(two, list), 2u);
    EXPECT_EQ(atomicAppendObject(three, list), 3u);  // [two, one, three]
    std::uint64_t before = 0, after = 0;
    // Popping takes the back entry, which leaves [two, one]; the count goes to the out parameter
    // because the return value is the entry.
    EXPECT_EQ(atomicPopObjectFromArray(list, &after), three);
    EXPECT_EQ(after, 2u);
    // Pops the back entry and pushes the new one at the front in one call, so both counts are 2
    // although the content changed.
    EXPECT_EQ(atomicPopObjectFromMutableArray(list, three, &before, &after), one);  // [three, two]
    EXPECT_EQ(before, 2u);
    EXPECT_EQ(after, 2u);
    // The pop comes before the append: two leaves [three, two] first and one then goes to the
    // back. In the other order one itself would be popped.
    EXPECT_EQ(atomicPopObjectFromMutableArrayAndAppendObject(list, one, &before, &after), two);  // [three, one]
    EXPECT_EQ(list.snapshot(), (std::vector<ZKPLockedEntry>{three, one}));

    // Blank the Valid ones of "a" only.
    (void)atomicPushObject(two, list);  // [two, three, one]
    std::vector<ZKPLockedEntry> content;
    // Both state and key must match: two is kept for its state, three for its key. The returned 3
    // is the list's length, not the number blanked, and content receives the list as it was before
    // the blanking.
    EXPECT_EQ(atomicMakeNullAllResultsInNotificationInfoArray(list, ZKPAdvancedReportResultStateValid, "a", &content), 3u);
    EXPECT_EQ(content, (std::vector<ZKPLockedEntry>{two, three, one}));
    EXPECT_EQ(list.snapshot(), (std::vector<ZKPLockedEntry>{two, three, nullptr}));

    // The three old entries become nulls in place and one goes in front, so 3 becomes 4. A null
    // pointer is accepted for a count that isn't wanted.
    EXPECT_EQ(atomicReplaceAllObjectsInArrayWithNSNull(list, one, &before, nullptr), 4u);
    EXPECT_EQ(before, 3u);
    EXPECT_EQ(list.snapshot(), (std::vector<ZKPLockedEntry>{one, nullptr, nullptr, nullptr}));
    EXPECT_EQ(atomicPopAllObjectsFromMutableArray(list).size(), 4u);
    EXPECT_EQ(atomicPushObject(one, list), 1u);
    EXPECT_EQ(atomicEmptyMutableArray(list), 1u);
    // An empty list answers null with a count of 0. Since entries may themselves be null, the
    // returned null alone doesn't show that the list was empty.
    EXPECT_EQ(atomicPopObjectFromArray(list, &after), nullptr);
    EXPECT_EQ(after, 0u);

    ZKPAdvancedReportLockedSet set;
    EXPECT_EQ(atomicPushObject(one, set), 1u);
    // The set already holds one, so adding three entries to it gives 3 and not 4.
    EXPECT_EQ(atomicPushObjects({one, two, three}, set), 3u);
    EXPECT_EQ(atomicPopAllObjectsFromMutableSet(set, &before).size(), 3u);
    EXPECT_EQ(before, 3u);
    EXPECT_EQ(atomicPushObject(two, set), 1u);
    EXPECT_EQ(atomicEmptyMutableSet(set), 1u);
    EXPECT_EQ(set.count(), 0u);
}

TEST(ZKPAdvancedReportAtomicCollectionsTest, AllKeysOfAMap) {
    const std::map<std::string, int> map{{"a", 1}, {"b", 2}};
    EXPECT_EQ(zkpAdvancedReport_allKeys(map), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(zkpAdvancedReport_allKeys(std::map<std::string, int>{}).empty());
}

}  // namespace
