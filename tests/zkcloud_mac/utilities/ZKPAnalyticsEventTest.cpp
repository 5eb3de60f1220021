/*
 * Drives an analytics event through its setters and its segment calls, and checks that both work
 * on one set of segments that also shows up in the dictionary form.
 */
#include "utilities/ZKPAnalyticsEvent.h"

#include <gtest/gtest.h>

#include "utilities/ZKNAnalyticsEvent.h"

namespace {

TEST(ZKPAnalyticsEventTest, SettersWriteTheirSegmentsAndTheDictionaryHoldsSetFieldsOnly) {
    ZKNAnalyticsEvent event;
    // With nothing set there are no action, category or time keys, but the empty "segments" entry
    // is still there.
    EXPECT_EQ(event.getDictionary(), (base::Dictionary{{"segments", base::Value(base::Dictionary())}}));

    event.setCategory(std::string("Login"));
    event.setAction(std::string("HydrationStarted"));
    event.setTimestamp(std::string("1700000000"));
    EXPECT_EQ(event.getSegmentWithName("category"), base::Value("Login"));
    EXPECT_EQ(event.getSegmentWithName("timestamp"), base::Value("1700000000"));
    const auto dictionary = event.getDictionary();
    EXPECT_EQ(dictionary["action"], base::Value("HydrationStarted"));
    EXPECT_EQ(dictionary["category"], base::Value("Login"));
    EXPECT_EQ(dictionary["time"], base::Value("1700000000"));
    // The time is "time" in the dictionary but "timestamp" among the segments; with category and
    // action that makes three.
    EXPECT_EQ(dictionary["segments"].count(), 3u);
}

TEST(ZKPAnalyticsEventTest, SegmentsMergeReplaceAndRemove) {
    ZKPAnalyticsEvent event;
    event.setSegments(base::Dictionary{{"feature", base::Value("Home")}, {"a", base::Value(1)}});
    event.addSegments(base::Dictionary{{"a", base::Value(2)}, {"b", base::Value(3)}});
    EXPECT_EQ(event.getSegmentWithName("a"), base::Value(2));
    EXPECT_EQ(event.getSegmentWithName("feature"), base::Value("Home"));
    // Passing nullopt erases the key. The test asks contains(), since getSegmentWithName() answers
    // null for an absent key as well.
    event.setSegmentWithName("b", std::nullopt);
    EXPECT_FALSE(event.segments().contains("b"));
    EXPECT_TRUE(event.getSegmentWithName("missing").isNull());
    // Replacing the segments drops what the setters wrote.
    event.setAction(std::string("X"));
    event.setSegments({});
    EXPECT_FALSE(event.segments().contains("action"));
}

TEST(ZKPAnalyticsEventTest, Description) {
    ZKPAnalyticsEvent event;
    event.setAction(std::string("Go"));
    // rfind() with position 0 can match only at the start, so this is a prefix test that leaves
    // the segments text open.
    EXPECT_EQ(event.description().rfind("Analytics event action='Go' category='(null)' time='(null)' segments='", 0), 0u);
}

}  // namespace
