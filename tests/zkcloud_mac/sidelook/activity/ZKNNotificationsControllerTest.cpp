#include "sidelook/activity/ZKNNotificationsController.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Files.h"
#include "login/SecurityUtil.h"
#include "preferences/ConfigurationPreferencesController.h"
#include "zkcloud_mac/sidelook/activity/sidelookTestSupport.h"
#include "zkw/activityFeed/dtx/DTXFeedService.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"

namespace sidelooktest {
namespace {

using ZKNNotificationsControllerTest = FeedControllerTest;

base::Array records(std::initializer_list<std::shared_ptr<FeedItem>> items) {
    base::Array out;
    for (const auto& item : items) out.push_back(base::Value(item));
    return out;
}

TEST_F(ZKNNotificationsControllerTest, ThreeFeedsCompleteAtTheThirdAnswerWritingTheDateOnce) {
    feed->setDTXFeedService(std::make_shared<DTXFeedService>());  // disabled: answers an empty batch at once
    feed->setEnabledServiceClasses({fakeV1(), fakeV2(), dtxClass()});
    NotificationLog log;
    feed->refreshNotificationsNow();
    ASSERT_EQ(v1.size(), 1u);
    ASSERT_EQ(v2.size(), 1u);
    EXPECT_FALSE(v1[0]->useCache);
    EXPECT_TRUE(feed->isRefreshing());
    EXPECT_EQ(feed->feedRefreshedCount(), 1u);

    v2[0]->answer(records({std::make_shared<KeyedItem>("b", 20, "B")}));
    zktest::pumpPending();
    EXPECT_TRUE(feed->isRefreshing());
    EXPECT_TRUE(lastUpdated().isNull());

    v1[0]->answer(records({std::make_shared<KeyedItem>("a", 10, "A"), std::make_shared<KeyedItem>("c", 30, "C")}));
    zktest::pumpPending();
    EXPECT_FALSE(feed->isRefreshing());
    EXPECT_EQ(titles(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(lastUpdated().asDate(), base::Clock::now());
    EXPECT_EQ(log.count(ZKN_NOTIFICATIONS_DID_SYNC), 1u);
    EXPECT_EQ(log.counts, (std::vector<std::int64_t>{3}));
    EXPECT_TRUE(archiveExists());
    EXPECT_TRUE(feed->refreshService()->isServiceActive());
}

TEST_F(ZKNNotificationsControllerTest, NoFeedEnabledCompletesAtOnce) {
    NotificationLog log;
    feed->refreshNotificationsNow();
    EXPECT_FALSE(feed->isRefreshing());
    EXPECT_EQ(log.names, (std::vector<std::string>{std::string(ZKN_NOTIFICATIONS_DID_SYNC)}));
    EXPECT_FALSE(lastUpdated().isNull());
    EXPECT_FALSE(archiveExists());  // nothing new: the archive is not touched
}

TEST_F(ZKNNotificationsControllerTest, AnEarlyFailureEndsTheCycleAndIgnoresLaterAnswers) {
    feed->setIsRefreshRequired(true);
    feed->setEnabledServiceClasses({fakeV1(), fakeV2()});
    NotificationLog log;
    feed->refreshNotificationsNow();
    v2[0]->fail();
    zktest::pumpPending();
    EXPECT_FALSE(feed->isRefreshing());
    v1[0]->answer(records({std::make_shared<KeyedItem>("a", 10, "A")}));
    zktest::pumpPending();
    EXPECT_TRUE(feed->notificationsArray().empty());
    EXPECT_EQ(log.names, (std::vector<std::string>{std::string(ZKN_NOTIFICATIONS_SYNC_FAILED)}));
    EXPECT_TRUE(lastUpdated().isNull());
    EXPECT_TRUE(feed->isRefreshRequired());  // still due
    EXPECT_TRUE(feed->refreshService()->isServiceActive());
}

TEST_F(ZKNNotificationsControllerTest, AFailureThatArrivesLastMergesButIsNoCompletedRefresh) {
    feed->setEnabledServiceClasses({fakeV1(), fakeV2()});
    NotificationLog log;
    feed->refreshNotificationsNow();
    v1[0]->answer(records({std::make_shared<KeyedItem>("a", 10, "A")}));
    zktest::pumpPending();
    v2[0]->fail();
    zktest::pumpPending();
    EXPECT_FALSE(feed->isRefreshing());
    EXPECT_EQ(titles(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(log.count(ZKN_NOTIFICATIONS_DID_SYNC), 0u);
    EXPECT_EQ(log.count(ZKN_NOTIFICATIONS_SYNC_FAILED), 1u);
    EXPECT_TRUE(lastUpdated().isNull());
}

TEST_F(ZKNNotificationsControllerTest, ASecondRefreshDuringACycleDoesNothing) {
    feed->setEnabledServiceClasses({fakeV1()});
    feed->refreshNotificationsNow();
    const auto started = feed->lastInitiatedRefresh();
    base::Clock::advance(5);
    feed->refreshNotificationsNow();
    EXPECT_EQ(v1.size(), 1u);
    EXPECT_EQ(feed->lastInitiatedRefresh(), started);
    v1[0]->answer({});
    zktest::pumpPending();
    EXPECT_FALSE(feed->isRefreshing());
}

TEST_F(ZKNNotificationsControllerTest, AnUnauthorizedSessionDoesNotRefresh) {
    ON_CALL(*signOn, oAuthManager).WillByDefault(testing::Return(nullptr));
    feed->setEnabledServiceClasses({fakeV1()});
    NotificationLog log;
    feed->refreshNotificationsNow();
    EXPECT_TRUE(v1.empty());
    EXPECT_FALSE(feed->isRefreshing());
    EXPECT_TRUE(log.names.empty());
}

TEST_F(ZKNNotificationsControllerTest, MergeByKey) {
    feed->setEnabledServiceClasses({fakeV1()});
    feed->setNotificationsArray({std::make_shared<KeyedItem>("old", 5, "Old")});
    feed->refreshNotificationsNow();
    v1[0]->answer(records({std::make_shared<KeyedItem>("old", 50, "Old again"),
                           std::make_shared<KeyedItem>("new", 20, "New 1"),
                           std::make_shared<KeyedItem>("new", 10, "New 2")}));
    zktest::pumpPending();
    EXPECT_EQ(titles(), (std::vector<std::string>{"New 1", "New 2", "Old"}));
}

TEST_F(ZKNNotificationsControllerTest, SingletonRules) {
    auto record = std::make_shared<DTXFeedDTO>(2);
    feed->setEnabledServiceClasses({fakeV1()});
    auto current = singletonItem(record, 10);
    current->setTitle("current");
    feed->setNotificationsArray({std::make_shared<KeyedItem>("x", 20, "X"), current});

    // Equal to the current one: dropped.
    feed->refreshNotificationsNow();
    auto equal = singletonItem(record, 40);
    equal->setTitle("equal");
    v1[0]->answer(records({equal}));
    zktest::pumpPending();
    EXPECT_EQ(titles(), (std::vector<std::string>{"X", "current"}));

    // Unequal: replaces it and sorts by its own date.
    feed->refreshNotificationsNow();
    auto replacement = singletonItem(std::make_shared<DTXFeedDTO>(5), 30);
    replacement->setTitle("replacement");
    v1[1]->answer(records({replacement}));
    zktest::pumpPending();
    EXPECT_EQ(titles(), (std::vector<std::string>{"replacement", "X"}));
}

TEST_F(ZKNNotificationsControllerTest, NothingIsMergedWhileTheCompanionIsSignedOut) {
    companion->context.reset();
    feed->setEnabledServiceClasses({fakeV1()});
    feed->refreshNotificationsNow();
    v1[0]->answer(records({std::make_shared<KeyedItem>("a", 10, "A")}));
    zktest::pumpPending();
    EXPECT_TRUE(feed->notificationsArray().empty());
    EXPECT_FALSE(feed->isRefreshing());
}

TEST_F(ZKNNotificationsControllerTest, ACycleWhoseAnswersNeverComeEndsAsFailed) {
    feed->setEnabledServiceClasses({fakeV1()});
    NotificationLog log;
    feed->refreshNotificationsNow();
    base::Clock::advance(VexoService::kRequestTimeout);
    zktest::pumpPending();
    EXPECT_TRUE(feed->isRefreshing());
    base::Clock::advance(ZKNNotificationsController::kCycleTimeoutMargin);
    zktest::pumpPending();
    EXPECT_FALSE(feed->isRefreshing());
    EXPECT_EQ(log.names, (std::vector<std::string>{std::string(ZKN_NOTIFICATIONS_SYNC_FAILED)}));
    EXPECT_TRUE(lastUpdated().isNull());

    // The late answer is ignored and a new cycle can start.
    v1[0]->answer(records({std::make_shared<KeyedItem>("a", 10, "A")}));
    zktest::pumpPending();
    EXPECT_TRUE(feed->notificationsArray().empty());
    feed->refreshNotificationsNow();
    EXPECT_EQ(v1.size(), 2u);
}

TEST_F(ZKNNotificationsControllerTest, ArchiveRoundTripAndUnreadableFiles) {
    feed->setEnabledServiceClasses({fakeV1()});
    feed->refreshNotificationsNow();
    auto item = std::make_shared<FeedItem>();
    item->setFeedObject(std::make_shared<DTXFeedDTO>(7));
    item->setTitle("Bank");
    item->setDate(base::Date(100));
    v1[0]->answer(records({item}));
    zktest::pumpPending();
    ASSERT_TRUE(archiveExists());
    const auto path = *feed->pathForDataFile();

    NotificationLog log;
    auto reader = ZKNNotificationsController::make();
    reader->initializeNotificationsArrays();
    ASSERT_EQ(reader->notificationsArray().size(), 1u);
    EXPECT_EQ(reader->notificationsArray()[0]->title(), "Bank");
    EXPECT_EQ(log.counts, (std::vector<std::int64_t>{1}));

    // A file that does not decrypt counts as missing; one that decrypts to garbage is dropped and recorded.
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString("plain bytes")));
    reader->initializeNotificationsArrays();
    EXPECT_TRUE(reader->notificationsArray().empty());
    EXPECT_TRUE(tracker->exceptions.empty());
    ASSERT_TRUE(SecurityUtil::encryptToFile(base::Data::fromString("not an archive"), path));
    reader->initializeNotificationsArrays();
    EXPECT_TRUE(reader->notificationsArray().empty());
    EXPECT_EQ(tracker->exceptionSites(), (std::vector<std::string>{"ZKNNotificationsController/initializeNotificationsArrays"}));
    EXPECT_EQ(log.counts, (std::vector<std::int64_t>{1, 0, 0}));
}

TEST_F(ZKNNotificationsControllerTest, CloseResetAndClear) {
    feed->setEnabledServiceClasses({fakeV1()});
    feed->refreshNotificationsNow();
    v1[0]->answer(records({std::make_shared<KeyedItem>("a", 10, "A")}));
    zktest::pumpPending();
    ASSERT_TRUE(archiveExists());
    ASSERT_TRUE(shell->context->writeUserCompanyData(base::Value(base::Clock::now()), LATEST_BANKING_ACTIVITY_DATE));

    NotificationLog log;
    feed->closeFeed();
    EXPECT_TRUE(feed->notificationsArray().empty());
    EXPECT_FALSE(feed->refreshService()->isServiceActive());
    EXPECT_TRUE(archiveExists());
    EXPECT_EQ(log.names, (std::vector<std::string>{std::string(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED),
                                                   std::string(ZKN_NOTIFICATIONS_DID_SYNC)}));
    log.clear();
    feed->closeFeed();  // an empty feed still announces 0
    EXPECT_EQ(log.counts, (std::vector<std::int64_t>{0}));

    feed->resetFeed();
    EXPECT_FALSE(archiveExists());
    for (auto key : {LATEST_BANKING_ACTIVITY_DATE, FEED_LAST_UPDATED_DATE, FIRST_TIME_LAUNCH_DATE})
        EXPECT_TRUE(shell->context->readUserCompanyData(key).isNull()) << key;

    feed->clearAndRefreshFeed();
    EXPECT_EQ(v1.size(), 2u);
}

TEST_F(ZKNNotificationsControllerTest, AnActivityPreferenceResetsTheFeedAndRefreshes) {
    feed->setEnabledServiceClasses({fakeV1()});
    feed->refreshNotificationsNow();
    v1[0]->answer(records({std::make_shared<KeyedItem>("a", 10, "A")}));
    zktest::pumpPending();
    ASSERT_TRUE(archiveExists());
    ASSERT_FALSE(lastUpdated().isNull());

    ConfigurationPreferencesController::setShowOlderActivityItems(true);
    EXPECT_TRUE(feed->notificationsArray().empty());
    EXPECT_FALSE(archiveExists());
    EXPECT_TRUE(lastUpdated().isNull());
    EXPECT_EQ(v1.size(), 2u);
    EXPECT_TRUE(feed->isRefreshing());
}

TEST_F(ZKNNotificationsControllerTest, AViewedMarkLowersTheCountByOne) {
    auto a = std::make_shared<KeyedItem>("a", 10);
    auto b = std::make_shared<KeyedItem>("b", 20);
    feed->setNotificationsArray({a, b});
    feed->updateUnviewedNotificationsCount();
    NotificationLog log;
    a->markAsViewed();
    EXPECT_EQ(log.counts, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(feed->findFeedItemFromUserNotification(b->userNotification()), b);
    EXPECT_EQ(feed->findFeedItemFromUserNotification(nullptr), nullptr);
}

TEST_F(ZKNNotificationsControllerTest, SignInStartsTheTimerAndRefreshesAtEachInterval) {
    feed->setEnabledServiceClasses({fakeV1()});
    base::NotificationCenter::defaultCenter().post(SidelookLoggedInNotification);
    EXPECT_TRUE(feed->refreshService()->isServiceActive());
    ASSERT_EQ(v1.size(), 1u);
    v1[0]->answer({});
    zktest::pumpPending();
    base::Clock::advance(RefreshService::kMinimumRefreshInterval);
    zktest::pumpPending();
    EXPECT_EQ(v1.size(), 2u);

    base::NotificationCenter::defaultCenter().post(SidelookLoggedOutNotification);
    EXPECT_FALSE(feed->refreshService()->isServiceActive());
}

TEST_F(ZKNNotificationsControllerTest, ServicesFollowTheConfiguration) {
    auto section = [](bool on) { return base::Value(base::Dictionary{{"isEnabled", base::Value(on)}}); };
    configure(std::nullopt, base::Dictionary{{"ZKWMacActivityFeedService", section(true)},
                                             {"ActivityFeedV2Service", section(false)},
                                             {"DTXFeedService", section(true)}});
    base::NotificationCenter::defaultCenter().post(ZKWConfigDidChangeNotification);
    ASSERT_EQ(feed->enabledServiceClasses().size(), 2u);
    EXPECT_EQ(feed->enabledServiceClasses()[0].name, "ZKWMacActivityFeedService");
    EXPECT_EQ(feed->enabledServiceClasses()[1].name, ZKNNotificationsController::kDTXServiceClassName);
    EXPECT_TRUE(feed->dtxFeedService());
    EXPECT_EQ(ZKNNotificationsController::getFeedSourceType(std::make_shared<ActivityFeedV2Service>()), 1);
    EXPECT_EQ(ZKNNotificationsController::getFeedSourceType(std::make_shared<ZKWMacActivityFeedService>()), 0);
}

}  // namespace
}  // namespace sidelooktest
