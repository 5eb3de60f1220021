/*
 * Checks the keyed cache: taking entries out, setting many at once, and an admission rule that
 * decides by key what may be kept.
 */
#include "base/Cache.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CacheTest, TakingAnEntryAnswersItAndRemovesIt) {
    base::Cache<int, std::string> cache;
    cache.setObject("seven", 7);
    cache.setObject("eight", 8);
    EXPECT_EQ(cache.takeObjectForKey(7), "seven");
    EXPECT_FALSE(cache.objectForKey(7).has_value());
    EXPECT_FALSE(cache.takeObjectForKey(7).has_value());  // taken once
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.objectForKey(8), "eight");
}

// setObjects takes the list by reference and leaves it empty, so a caller must not expect to read
// its entries afterwards. Key 1 is replaced, not added, which gives a count of 2.
TEST(CacheTest, EntriesSetTogetherReplaceTheirKeysAndLeaveTheListEmpty) {
    base::Cache<int, std::string> cache;
    cache.setObject("old", 1);
    std::vector<std::pair<int, std::string>> entries{{1, "one"}, {2, "two"}};
    cache.setObjects(entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.objectForKey(1), "one");
    EXPECT_EQ(cache.objectForKey(2), "two");
}

TEST(CacheTest, AKeyTheAdmissionRefusesIsNotKept) {
    base::Cache<int, std::string> cache;
    cache.setObject("two", 2);
    // From here on only odd keys are admitted.
    cache.setAdmission([](int key) { return key % 2 == 1; });
    cache.setObject("one", 1);
    cache.setObject("two again", 2);  // refused: the key's entry goes
    std::vector<std::pair<int, std::string>> entries{{3, "three"}, {4, "four"}};
    cache.setObjects(entries);
    // Keys 1 and 3 remain: 2 lost its old entry when its new value was refused, and 4 was never
    // kept.
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.objectForKey(1), "one");
    EXPECT_EQ(cache.objectForKey(3), "three");
    // An empty function lifts the rule, so even keys are admitted again.
    cache.setAdmission({});
    cache.setObject("four", 4);
    EXPECT_EQ(cache.objectForKey(4), "four");
}

TEST(CacheTest, ARefusedRunCountsTheRefusedKeysFromTheFirst) {
    base::Cache<int, std::string> cache;
    const std::vector<int> keys{2, 4, 5, 6};
    // The cache asks for keys by index, so it needs no list of its own.
    const auto at = [&](std::size_t i) { return keys[i]; };
    EXPECT_EQ(cache.refusedRun(keys.size(), at), 0u);  // (every key kept)
    cache.setAdmission([](int key) { return key % 2 == 1; });
    // 2 and 4 are refused and 5 ends the run, so the refused 6 after it is not counted.
    EXPECT_EQ(cache.refusedRun(keys.size(), at), 2u);
    EXPECT_EQ(cache.refusedRun(1, at), 1u);
    EXPECT_EQ(cache.refusedRun(0, at), 0u);
}

}  // namespace
