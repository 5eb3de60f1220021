/*
 * Gives the v2 item tests a record builder and a fixture that controls what the results depend on:
 * the installed factory, the locale and the formatters. Tests build records with overdueGroup and
 * turn them into items while the fixture is set up.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/JSON.h"
#include "base/Locale.h"
#include "sidelook/activity/v2/ActivityFeedItemV2Factory.h"
#include "utilities/ZKPFormatterFactory.h"
#include "zkcloud_mac/sidelook/activity/sidelookTestSupport.h"
#include "zkw/activityFeed/v2/ActivityFeedV2Response.h"

namespace sidelooktest {

// A v2 record of the feed type whose content holds the transactions (JSON array text).
inline std::shared_ptr<ActivityFeedV2Response> overdueGroup(const std::string& feedType, const std::string& items,
                                                            const std::string& created = "2023-11-14T12:00:00Z") {
    auto content = base::JSON::read("{\"items\": " + items + "}");
    EXPECT_TRUE(content) << items;
    base::Dictionary properties{{"feedId", base::Value("f1")}, {"feedType", base::Value(feedType)},
                                {"content", content ? *content : base::Value()}};
    // An empty creation time leaves the property out altogether, which differs from the default
    // date.
    if (!created.empty()) properties.set("createdTime", base::Value(created));
    return std::make_shared<ActivityFeedV2Response>(properties);
}

// The v2 factory installed, a dollar locale and fresh formatters.
class FeedItemV2Test : public FeedControllerTest {
protected:
    void SetUp() override {
        FeedControllerTest::SetUp();
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        // Comes after the locale change, so that no formatter made under an earlier locale shapes
        // the dollar amounts.
        ZKPFormatterFactory::resetFormatters();
        ActivityFeedItemV2Factory::install();
    }
    void TearDown() override {
        // The factory hook is static and would otherwise stay installed for tests that use other
        // fixtures.
        FeedItem::setActivityFeedV2Factory({});
        ZKPFormatterFactory::resetFormatters();
        base::Locale::setCurrentForTesting(std::nullopt);
        FeedControllerTest::TearDown();
    }
};

}  // namespace sidelooktest
