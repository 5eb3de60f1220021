#include "utilities/ScriptObject+Helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "utilities/ZKNAnalyticsWebTrackerInterface.h"
#include "zkcloud_mac/support/FakeTracker.h"

namespace {

class ScriptObjectHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZKNAnalyticsWebTrackerInterface::setShared(tracker);
        ASSERT_TRUE(page->setValue("flag", web::ScriptValue(true)));
        ASSERT_TRUE(page->setValue("name", web::ScriptValue("Acme")));
        page->defineGetter("broken", [] { return web::raise("boom"); });
    }
    void TearDown() override { ZKNAnalyticsWebTrackerInterface::setShared(nullptr); }

    zktest::LogCapture log;
    std::shared_ptr<zktest::NiceTracker> tracker = std::make_shared<zktest::NiceTracker>();
    std::shared_ptr<web::ScriptObject> page = web::ScriptObject::make();
};

TEST_F(ScriptObjectHelpersTest, BooleansOfPageValues) {
    EXPECT_TRUE(boolValue(web::ScriptValue(true)));
    EXPECT_FALSE(boolValue(web::ScriptValue(0)));
    EXPECT_TRUE(boolValue(web::ScriptValue("x")));
    EXPECT_FALSE(boolValue(web::ScriptValue::undefined()));
    EXPECT_FALSE(boolValue(std::nullopt));
    EXPECT_NE(log.text().find("Attempting to convert a cfBooleanRef to BOOL with a nil object. Returning NO"),
              std::string::npos);
    EXPECT_TRUE(getBoolSafelyForKey(*page, "flag"));
    EXPECT_FALSE(getBoolSafelyForKey(*page, "missing"));
    EXPECT_TRUE(tracker->events.empty());
    EXPECT_TRUE(tracker->exceptions.empty());
}

// A raising member is tracked and logged, and answers nothing.
TEST_F(ScriptObjectHelpersTest, ExceptionsAreReported) {
    EXPECT_EQ(getValueSafelyForKey(*page, "name"), web::ScriptValue("Acme"));
    EXPECT_EQ(getValueSafelyForKey(*page, "broken"), std::nullopt);
    EXPECT_FALSE(getBoolSafelyForKey(*page, "broken"));
    EXPECT_EQ(tracker->names(), std::vector<std::string>{});
    EXPECT_EQ(tracker->exceptionTexts(), (std::vector<std::string>{"boom WebScriptObject getValueSafelyForKey:",
                                                         "boom WebScriptObject getBoolSafelyForKey:"}));
    const std::string text = log.text();
    EXPECT_NE(text.find("Unable to get value for key:'broken'"), std::string::npos) << text;
    EXPECT_NE(text.find("Exception: boom"), std::string::npos) << text;

    removeWebScriptKeySafely(*page, "name");
    EXPECT_EQ(getValueSafelyForKey(*page, "name"), web::ScriptValue::undefined());
}

TEST_F(ScriptObjectHelpersTest, ArrayValueStopsAtAnException) {
    auto list = web::ScriptObject::makeArray({web::ScriptValue("a"), web::ScriptValue("b")});
    EXPECT_EQ(arrayValue(*list), (std::vector<web::ScriptValue>{web::ScriptValue("a"), web::ScriptValue("b")}));

    auto partial = web::ScriptObject::make();
    ASSERT_TRUE(partial->setValue("length", web::ScriptValue(3)));
    ASSERT_TRUE(partial->setValue("0", web::ScriptValue("a")));
    partial->defineGetter("1", [] { return web::raise("gone"); });
    ASSERT_TRUE(partial->setValue("2", web::ScriptValue("c")));
    EXPECT_EQ(arrayValue(*partial), (std::vector<web::ScriptValue>{web::ScriptValue("a")}));
    EXPECT_EQ(tracker->exceptionTexts(), (std::vector<std::string>{"gone WebScriptObject arrayValue"}));
    const std::string text = log.text();
    EXPECT_NE(text.find("Exception: gone"), std::string::npos);
    EXPECT_EQ(text.find("Unable to"), std::string::npos);
}

}  // namespace
