#include <gtest/gtest.h>

#include "oauth/OAuthOfferingUpdate.h"
#include "sys/UpdateDriver.h"
#include "ui/Alert.h"
#include "zkcloud_mac/update/UpdateTestSupport.h"

namespace {

using updatetest::UpdateTest;

class ZKNAppUpdateChecksTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        feed = service.url("/appcast.xml");
        service.reply("GET", "/appcast.xml", zktest::TestService::Reply::text("<rss><channel/></rss>", 200, "application/rss+xml"));
    }
    base::UserDefaults& defaults() { return base::UserDefaults::standard(); }
    std::string feed;
};

TEST_F(ZKNAppUpdateChecksTest, CanonicalVersions) {
    struct Case {
        std::optional<std::string> version;
        std::string canonical;
    };
    for (const Case& c : std::vector<Case>{{"3.1.12", "030112"}, {"10.7", "1007"}, {"3.x.1", "030001"}, {"", ""}, {std::nullopt, ""}}) {
        OAuthOfferingUpdate item;
        item.setVersion(c.version);
        EXPECT_EQ(ZKNAppUpdate::getCanonicalVersion(item), c.canonical) << c.version.value_or("<none>");
    }
}

// Which configuration notifications start a check, and of which kind.
TEST_F(ZKNAppUpdateChecksTest, CheckDecisionTable) {
    enum class Started { None, Optional, Information };
    struct Case {
        std::string name;
        std::string bundleVersion;
        std::string configuredVersion;
        bool mandatory;
        std::optional<std::string> skipped;
        std::optional<double> remindIn;     // seconds from now
        std::optional<double> lastCheckAgo;  // seconds before now
        Started expected;
    };
    const std::vector<Case> cases = {
        {"same version", "1.0.0", "1.0.0", false, {}, {}, {}, Started::None},
        {"older configured", "1.0.0", "0.9", false, {}, {}, {}, Started::None},
        {"3.10 is newer than 3.9", "3.9", "3.10", false, {}, {}, {}, Started::Optional},
        {"skipped 030112 hides 3.1.12", "3.1.0", "3.1.12", false, "030112", {}, {}, Started::None},
        {"skipped 030112 shows 3.1.13", "3.1.0", "3.1.13", false, "030112", {}, {}, Started::Optional},
        {"mandatory ignores the skipped version", "3.1.0", "3.1.12", true, "030112", {}, {}, Started::Information},
        {"reminder pending", "1.0.0", "1.1.0", false, {}, 60.0, {}, Started::None},
        {"reminder over", "1.0.0", "1.1.0", false, {}, -1.0, {}, Started::Optional},
        {"mandatory ignores the reminder", "1.0.0", "1.1.0", true, {}, 60.0, {}, Started::Information},
        {"last check 359 s ago", "1.0.0", "1.1.0", false, {}, {}, 359.0, Started::None},
        {"last check 360 s ago", "1.0.0", "1.1.0", false, {}, {}, 360.0, Started::None},
        {"last check 361 s ago", "1.0.0", "1.1.0", false, {}, {}, 361.0, Started::Optional},
        {"mandatory, last check 360 s ago", "1.0.0", "1.1.0", true, {}, {}, 360.0, Started::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zktest::TestBundle version(base::Dictionary{{"CFBundleShortVersionString", base::Value(c.bundleVersion)}});
        sys::SoftwareUpdater::resetShared();
        base::UserDefaults::resetStandardForTesting();
        const base::Date now = base::Clock::now();
        if (c.skipped) defaults().setString(*c.skipped, sys::kUpdaterSkippedVersionKey);
        if (c.remindIn) defaults().setObject(base::Value(base::Date(now.timeIntervalSince1970() + *c.remindIn)), ZKNAppUpdate::kUpdateRemindMeAfterKey);
        if (c.lastCheckAgo) defaults().setObject(base::Value(base::Date(now.timeIntervalSince1970() - *c.lastCheckAgo)), sys::kUpdaterLastCheckTimeKey);
        auto controller = makeController();
        loadConfiguration(entry(c.configuredVersion, c.mandatory, feed));
        const auto driver = updater()->driver();
        Started started = !driver ? Started::None
                          : std::dynamic_pointer_cast<sys::ProbingUpdateDriver>(driver) ? Started::Information
                                                                                         : Started::Optional;
        EXPECT_EQ(started, c.expected);
        if (c.mandatory && c.expected != Started::None) {
            EXPECT_TRUE(controller->checkForUpdatesOnCompleteDriver());
            EXPECT_TRUE(defaults().objectForKey(sys::kUpdaterSkippedVersionKey).isNull());
            EXPECT_EQ(controller->mandatoryItemDescription(), "Please update now.");
        }
        update.reset();
        sys::SoftwareUpdater::resetShared();
        zktest::pumpPending();
    }
}

TEST_F(ZKNAppUpdateChecksTest, NothingStartsWithoutAnEntryADocumentOrTheUpdater) {
    auto controller = makeController();
    controller->performUpdateCheck();  // no document loaded yet
    EXPECT_FALSE(controller->zkwConfigInitialized());
    loadConfiguration(std::nullopt);
    EXPECT_TRUE(controller->zkwConfigInitialized());
    EXPECT_FALSE(updater()->updateInProgress());
    loadConfiguration(base::Dictionary{{"UPDATE_MANDATORY", base::Value("YES")}});  // no version: not newer
    EXPECT_FALSE(updater()->updateInProgress());

    update.reset();
    sys::SoftwareUpdater::resetShared(false);
    auto without = makeController();
    EXPECT_FALSE(without->useUpdateFramework());
    loadConfiguration(entry("2.0", true, feed));
    EXPECT_FALSE(without->installOnQuitScheduled());
    EXPECT_EQ(without->segments().get("UpdateVersion").stringValue(), "2.0");  // stopped after the comparison
    sys::SoftwareUpdater::resetShared();
}

TEST_F(ZKNAppUpdateChecksTest, FeedFollowsOverrideChannelAndEntryButOnlyHTTPS) {
    auto controller = makeController();
    EXPECT_EQ(updater()->feedURL(), std::string(ZKNAppUpdate::kZKWWebFeedURL));
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(sys::kUpdaterAutomaticallyUpdateKey));

    configure(entry("1.0.0", false, "http://downloads.zelkara-online.example/feed.xml"));
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    EXPECT_EQ(updater()->feedURL(), std::string(ZKNAppUpdate::kZKWWebFeedURL)) << "an http feed is refused";
    EXPECT_FALSE(updater()->setFeedURL("http://127.0.0.1/appcast.xml"));

    configure(entry("1.0.0", false, feed));
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    EXPECT_EQ(updater()->feedURL(), feed);

    // The override: typed into the alert; http is ignored, https replaces the feed after clearing the state.
    ui::User::shared().willClick("OK", "http://example.com/feed.xml");
    controller->overrideUpdateFeedURL();
    EXPECT_TRUE(defaults().objectForKey(ZKNAppUpdate::kUpdateFeedURLOverrideKey).isNull());
    defaults().setString("030200", sys::kUpdaterSkippedVersionKey);
    ui::User::shared().willClick("Cancel", "https://feeds.zelkara-online.example/cancelled.xml");
    controller->overrideUpdateFeedURL();
    EXPECT_EQ(defaults().objectForKey(sys::kUpdaterSkippedVersionKey).stringValue(), "030200");
    ui::User::shared().willClick("OK", "https://feeds.zelkara-online.example/beta.xml");
    controller->overrideUpdateFeedURL();
    EXPECT_EQ(defaults().objectForKey(ZKNAppUpdate::kUpdateFeedURLOverrideKey).stringValue(), "https://feeds.zelkara-online.example/beta.xml");
    EXPECT_EQ(updater()->feedURL(), "https://feeds.zelkara-online.example/beta.xml");
    EXPECT_TRUE(defaults().objectForKey(sys::kUpdaterSkippedVersionKey).isNull());
    ASSERT_FALSE(ui::User::shared().records().empty());
    EXPECT_EQ(ui::User::shared().records().back().messageText, "Enter the URL for the RSS Feed");

    // A restart keeps the override; clearing the state goes back to the channel's feed.
    update.reset();
    sys::SoftwareUpdater::resetShared();
    controller = makeController();
    EXPECT_EQ(updater()->feedURL(), "https://feeds.zelkara-online.example/beta.xml");
    controller->clearAppUpdateState();
    EXPECT_EQ(updater()->feedURL(), std::string(ZKNAppUpdate::kZKWWebFeedURL));
}

// "Remind me later" stores tomorrow, arms a one-day timer and, when it fires, asks the user again.
TEST_F(ZKNAppUpdateChecksTest, RemindMeLaterAndTheDriverFinishedRecord) {
    auto controller = makeController();
    base::Dictionary choice{{std::string(sys::kUpdateAlertChoiceKey), base::Value(std::int64_t{1})}};
    base::NotificationCenter::defaultCenter().post(sys::kUpdateAlertChoiceNotification, std::shared_ptr<void>(), choice);
    EXPECT_EQ(controller->lastItemSelected(), 1);
    auto remindAfter = defaults().objectForKey(ZKNAppUpdate::kUpdateRemindMeAfterKey).asDate();
    ASSERT_TRUE(remindAfter);
    EXPECT_DOUBLE_EQ(remindAfter->timeIntervalSince(base::Clock::now()), 86400);
    ASSERT_TRUE(controller->remindMeAfterTimer());

    base::Clock::advance(86399);
    zktest::pumpPending();
    EXPECT_FALSE(updater()->updateInProgress());
    updater()->setFeedURL(feed);
    ui::User::shared().willClick("OK");  // "You're up to date!"
    base::Clock::advance(1);
    EXPECT_TRUE(zktest::pumpUntil([&] { return tracker->names().size() == 1; }));
    EXPECT_FALSE(controller->remindMeAfterTimer());
    EXPECT_EQ(ui::User::shared().records().back().messageText, "You're up to date!");
    EXPECT_EQ(tracker->names().front(), "General/UpdateMessageUpdateClicked");
    EXPECT_EQ(tracker->segments().front().get("UpdateActionResult").integerValue(), 4);
    EXPECT_EQ(tracker->segments().front().get("UpdateUserAction").integerValue(), 1);
    EXPECT_EQ(updater()->lastUpdateCheckDate(), base::Clock::now());
}

TEST_F(ZKNAppUpdateChecksTest, InstallOnQuitAndCleanup) {
    auto controller = makeController();
    EXPECT_FALSE(controller->installOnQuitScheduled());
    base::NotificationCenter::defaultCenter().post(sys::kUpdateInstallOnQuitNotification);
    EXPECT_TRUE(controller->installOnQuitScheduled());
    defaults().setObject(base::Value(base::Clock::now()), sys::kUpdaterLastCheckTimeKey);
    controller->cleanup();
    EXPECT_TRUE(defaults().objectForKey(sys::kUpdaterLastCheckTimeKey).isNull());
    EXPECT_FALSE(controller->hasPostponedRelaunch());
}

}  // namespace
