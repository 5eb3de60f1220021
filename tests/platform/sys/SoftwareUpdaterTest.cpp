#include "sys/SoftwareUpdater.h"

#include <gtest/gtest.h>

#include "base/Bundle.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "net/TrustSettings.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"
#include "sys/UpdateDriver.h"
#include "sys/UpdateHost.h"
#include "sys/UpdaterDelegate.h"

namespace {

struct RecordingDelegate : sys::UpdaterDelegate {
    std::vector<std::string> found;
    void updaterDidFindValidUpdate(sys::SoftwareUpdater&, const sys::AppcastItem& item) override { found.push_back(item.versionString); }
};

class SoftwareUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::UserDefaults::resetStandardForTesting();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        updater = std::make_shared<sys::SoftwareUpdater>(std::make_shared<base::Bundle>(std::string("/nonexistent")));
        updater->setDelegate(delegate);
    }
    void TearDown() override {
        updater.reset();
        zktest::pumpPending();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        base::UserDefaults::resetStandardForTesting();
    }
    // Runs a basic driver (the host's version is empty, so any item is newer) until it ends.
    std::shared_ptr<sys::BasicUpdateDriver> runDriver(const std::string& feed) {
        auto driver = std::make_shared<sys::BasicUpdateDriver>(updater);
        driver->checkForUpdatesAtURL(feed, updater->host());
        EXPECT_TRUE(zktest::pumpUntil([&] { return driver->isFinished(); }));
        return driver;
    }
    void serve(const std::string& enclosure) {
        service.reply("GET", "/feed.xml",
                      zktest::TestService::Reply::text("<rss><channel><item><enclosure url=\"" + enclosure +
                                                       "\" version=\"2\"/></item></channel></rss>"));
    }

    zktest::TestService service;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<sys::SoftwareUpdater> updater;
};

TEST_F(SoftwareUpdaterTest, FeedURLMustBeHTTPS) {
    EXPECT_TRUE(updater->setFeedURL("https://downloads.example.com/feed.xml"));
    for (const char* refused : {"http://downloads.example.com/feed.xml", "file:///etc/feed.xml", "https://", "feed.xml"}) {
        EXPECT_FALSE(updater->setFeedURL(std::string(refused))) << refused;
        EXPECT_EQ(updater->feedURL(), "https://downloads.example.com/feed.xml");
    }
    EXPECT_TRUE(updater->setFeedURL(std::nullopt));
    EXPECT_FALSE(updater->feedURL());
}

TEST_F(SoftwareUpdaterTest, HTTPDownloadIsRefusedBeforeAnyRequest) {
    serve("http://127.0.0.1:1/update.tar.gz");
    int finishedNotifications = 0;
    base::ObserverToken token = base::NotificationCenter::defaultCenter().addObserver(
        sys::kUpdateDriverFinishedNotification, nullptr, [&](const base::Notification&) { ++finishedNotifications; });
    auto driver = runDriver(service.url("/feed.xml"));
    EXPECT_EQ(driver->abortReason(), sys::UpdateAbortReason::Error);
    EXPECT_EQ(delegate->found, std::vector<std::string>{"2"});
    EXPECT_EQ(finishedNotifications, 1);
    EXPECT_EQ(service.requestCount(), 1u);  // the feed only
}

TEST_F(SoftwareUpdaterTest, ProbeReportsTheItemAndEnds) {
    serve(service.url("/update.tar.gz"));
    ASSERT_TRUE(updater->setFeedURL(service.url("/feed.xml")));
    updater->checkForUpdateInformation();
    EXPECT_TRUE(updater->updateInProgress());
    ASSERT_TRUE(zktest::pumpUntil([&] { return !updater->updateInProgress(); }));
    EXPECT_EQ(delegate->found, std::vector<std::string>{"2"});
    EXPECT_TRUE(updater->lastUpdateCheckDate());
    EXPECT_FALSE(service.lastRequest("/update.tar.gz")) << "nothing is downloaded";

    service.reply("GET", "/feed.xml", zktest::TestService::Reply::text("<rss><channel/></rss>"));
    updater->checkForUpdateInformation();
    ASSERT_TRUE(zktest::pumpUntil([&] { return !updater->updateInProgress(); }));
    EXPECT_EQ(delegate->found.size(), 1u);
}

}  // namespace
