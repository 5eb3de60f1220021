#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "base/JSON.h"
#include "sidelook/activity/v1/ActivityFeedItemV1Factory.h"
#include "zkcloud_mac/sidelook/activity/sidelookTestSupport.h"
#include "zkw/activityFeed/v1/VexoActivityItem.h"

namespace v1test {

// A v1 record of the JSON object text.
inline std::shared_ptr<VexoActivityItem> record(std::string_view json) {
    auto parsed = base::JSON::read(json);
    EXPECT_TRUE(parsed && parsed->asDictionary()) << json;
    if (!parsed || !parsed->asDictionary()) return nullptr;
    return std::make_shared<VexoActivityItem>(*parsed->asDictionary());
}

// The one item the installed factory makes of the record; null when it makes none.
inline std::shared_ptr<FeedItem> itemOf(const std::shared_ptr<VexoActivityItem>& made) {
    auto items = FeedItem::feedItemsWithObject(base::Value(made));
    if (!items) return nullptr;
    EXPECT_EQ(items->size(), 1u);
    return items->empty() ? nullptr : items->front();
}

template <class T>
std::shared_ptr<T> itemOf(std::string_view json) {
    return std::dynamic_pointer_cast<T>(itemOf(record(json)));
}

// The feed controller's fixture with the v1 factory installed.
class V1ItemTest : public sidelooktest::FeedControllerTest {
protected:
    void SetUp() override {
        FeedControllerTest::SetUp();
        ActivityFeedItemV1Factory::install();
    }
    void TearDown() override {
        FeedItem::setActivityFeedV1Factory({});
        FeedControllerTest::TearDown();
    }
};

}  // namespace v1test
