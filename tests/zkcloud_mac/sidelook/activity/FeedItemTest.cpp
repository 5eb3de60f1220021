#include "sidelook/activity/FeedItem.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/Unarchiver.h"
#include "zkcloud_mac/sidelook/activity/sidelookTestSupport.h"
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"

namespace sidelooktest {
namespace {

using FeedItemTest = FeedControllerTest;

std::shared_ptr<FeedItem> roundTrip(const std::shared_ptr<FeedItem>& item) {
    auto data = base::Archiver::archivedData(base::Value(item));
    EXPECT_TRUE(data);
    if (!data) return nullptr;
    auto back = base::Unarchiver::unarchivedObject(*data);
    return back ? back->asObjectOf<FeedItem>() : nullptr;
}

TEST_F(FeedItemTest, AMarkThatChangesNothingSavesAndPostsNothing) {
    auto item = std::make_shared<KeyedItem>("a");
    feed->setNotificationsArray({item});
    item->setIsViewed(true);
    NotificationLog log;
    item->markAsViewed();
    std::make_shared<KeyedItem>("b")->markAsNotViewed();
    zktest::pumpPending();
    EXPECT_TRUE(log.names.empty());
    EXPECT_FALSE(archiveExists());
}

TEST_F(FeedItemTest, DismissPostsTheChangeThenTheFeedChangeOnce) {
    auto item = std::make_shared<KeyedItem>("a");
    feed->setNotificationsArray({item});
    feed->updateUnviewedNotificationsCount();
    NotificationLog log;
    item->markAsDismissed();
    std::erase(log.names, std::string(ZKN_UNVIEWED_NOTIFICATION_COUNT_CHANGED));  // the feed's recount, nested
    EXPECT_EQ(log.names, (std::vector<std::string>{std::string(FEED_ITEM_STATE_CHANGED),
                                                   std::string(ZKN_NOTIFICATIONS_DID_SYNC)}));
    EXPECT_EQ(log.counts, (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(item->isDismissed());
    EXPECT_FALSE(item->shouldShowInFeed());
    log.clear();
    item->markAsDismissed();
    EXPECT_TRUE(log.names.empty());
}

TEST_F(FeedItemTest, MarksOfOneTurnAreSavedInOneWriteWhenTheTurnEnds) {
    FeedItem::Items items;
    for (const char* key : {"a", "b", "c"}) items.push_back(std::make_shared<KeyedItem>(key, 0, key));
    feed->setNotificationsArray(items);
    for (const auto& item : items) item->markAsViewed();
    EXPECT_FALSE(archiveExists());  // not yet: the turn has not ended
    zktest::pumpPending();
    ASSERT_TRUE(archiveExists());

    auto reader = ZKNNotificationsController::make();
    companion->feed = reader;
    reader->initializeNotificationsArrays();
    ASSERT_EQ(reader->notificationsArray().size(), 3u);
    for (const auto& item : reader->notificationsArray()) EXPECT_TRUE(item->isViewed());
    EXPECT_EQ(reader->unviewedNotificationsCount(), 0);
}

TEST_F(FeedItemTest, MarksWithoutACompanionStillChangeAndPost) {
    StatusItemControllerInterface::setSharedMenuBarController(nullptr);
    auto item = std::make_shared<KeyedItem>("a");
    NotificationLog log;
    item->markAsClicked();
    zktest::pumpPending();
    EXPECT_TRUE(item->isClicked());
    EXPECT_EQ(log.count(FEED_ITEM_STATE_CHANGED), 1u);
    EXPECT_FALSE(archiveExists());
}

TEST_F(FeedItemTest, EqualityFollowsTheRecordObjectAndTheReservedTypes) {
    auto record = std::make_shared<DTXFeedDTO>(3);
    auto twin = std::make_shared<DTXFeedDTO>(3);
    auto a = singletonItem(record, 1);
    auto b = singletonItem(record, 2);
    auto c = singletonItem(twin, 1);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_FALSE(a->isEqual(*c));
    EXPECT_FALSE(a->isEqual(*record));

    struct Case {
        std::int64_t typeA, typeB;
        const char *titleB, *subtitleB;
        bool equal;
    };
    const Case cases[] = {
        {9, 9, "T", "S", true},  {9, 9, "T", "other", false}, {11, 11, "T", "other", true},
        {11, 11, "X", "S", false}, {9, 11, "T", "S", false},   {5, 5, "T", "S", false},
    };
    for (const auto& k : cases) {
        FeedItem left, right;
        left.setType(k.typeA);
        left.setTitle("T");
        left.setSubtitle("S");
        right.setType(k.typeB);
        right.setTitle(k.titleB);
        right.setSubtitle(k.subtitleB);
        EXPECT_EQ(left.isEqual(right), k.equal) << k.typeA << " " << k.titleB << " " << k.subtitleB;
    }
}

TEST_F(FeedItemTest, OrderPutsType9LastAndOtherwiseFollowsTheDate) {
    KeyedItem early("a", 10), late("b", 20), reserved("c", 5);
    reserved.setType(9);
    EXPECT_EQ(early.compare(late), -1);
    EXPECT_EQ(late.compare(early), 1);
    EXPECT_EQ(reserved.compare(early), 1);
    EXPECT_EQ(early.compare(reserved), -1);
    EXPECT_EQ(reserved.compare(reserved), 0);
}

TEST_F(FeedItemTest, UserNotificationIsBuiltOnceWithTheFirstDeliveryDate) {
    auto item = std::make_shared<KeyedItem>("key-1", 0, "Title");
    item->setSubtitle("Sub");
    auto first = item->userNotification();
    const auto delivered = first->deliveryDate;
    base::Clock::advance(30);
    auto second = item->userNotification();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->deliveryDate, delivered);
    EXPECT_EQ(second->title, "Title");
    EXPECT_EQ(second->informativeText, "Sub");
    EXPECT_EQ(FeedItem::keyIDFromUserNotification(second), "key-1");
    EXPECT_EQ(FindNotificationInArray(*item, {second}), second);
    EXPECT_EQ(FindNotificationInArray(*item, {}), nullptr);
    EXPECT_EQ(FeedItem::keyIDFromUserNotification(nullptr), std::nullopt);
}

TEST_F(FeedItemTest, ActionTextEndsWithTheMarkUnlessEmpty) {
    FeedItem item;
    EXPECT_EQ(item.actionString(), "View");
    auto text = item.attributedActionString();
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.string(), "View \u00BB");
    EXPECT_EQ(text.runs()[1].attributes.font.size, 16);
    EXPECT_EQ(text.runs()[0].attributes.alignment, ui::TextAlignment::Center);

    class Silent : public FeedItem {
    public:
        std::string actionString() const override { return ""; }
    } silent;
    EXPECT_TRUE(silent.attributedActionString().empty());
}

TEST_F(FeedItemTest, AnArchivedItemKeepsItsFlagsAndBuildsItsNotification) {
    auto item = std::make_shared<FeedItem>();
    item->setFeedObject(std::make_shared<DTXFeedDTO>(4));
    item->setTitle("Bank");
    item->setDate(base::Date(1000));
    item->setIcon(std::string(FeedItem::kIconBanking));
    item->setType(FeedItem::kTypeDTXReconciliation);
    item->setIsViewed(true);
    item->setIsClicked(true);
    item->setIsDismissed(true);
    item->setActionString("stale");
    auto back = roundTrip(item);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isViewed());
    EXPECT_TRUE(back->isClicked());
    EXPECT_TRUE(back->isDismissed());
    EXPECT_EQ(back->title(), "Bank");
    EXPECT_EQ(back->date(), base::Date(1000));
    EXPECT_EQ(back->type(), FeedItem::kTypeDTXReconciliation);
    EXPECT_EQ(back->icon(), std::string(FeedItem::kIconBanking));
    EXPECT_EQ(back->actionString(), "View");
    auto record = std::dynamic_pointer_cast<DTXFeedDTO>(back->feedObject());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->numUnacceptedTransactions(), 4);
    ASSERT_TRUE(back->userNotification());
    EXPECT_EQ(back->userNotification()->title, "Bank");
}

TEST_F(FeedItemTest, AnArchivedItemHoldingAnotherRecordClassIsRefused) {
    auto item = std::make_shared<FeedItem>();
    item->setFeedObject(std::make_shared<VexoServiceResponse>(base::Value(base::Dictionary{}), "X"));
    EXPECT_EQ(roundTrip(item), nullptr);
}

TEST_F(FeedItemTest, FeedItemsOfAnObject) {
    auto item = std::make_shared<KeyedItem>("a");
    auto items = FeedItem::feedItemsWithObject(base::Value(item));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ((*items)[0], item);
    EXPECT_EQ(FeedItem::feedItemsWithObject(base::Value("text")), std::nullopt);
    EXPECT_EQ(FeedItem::feedItemsWithObject(base::Value(std::make_shared<VexoServiceResponse>())), std::nullopt);

    FeedItem::setDTXFactory([](const std::shared_ptr<base::Object>& record) {
        auto made = std::make_shared<FeedItem>();
        made->setFeedObject(record);
        return std::optional<FeedItem::Items>(FeedItem::Items{made});
    });
    auto record = std::make_shared<DTXFeedDTO>(2);
    auto fromRecord = FeedItem::feedItemsWithObject(base::Value(record));
    FeedItem::setDTXFactory({});
    ASSERT_TRUE(fromRecord);
    ASSERT_EQ(fromRecord->size(), 1u);
    EXPECT_EQ((*fromRecord)[0]->feedObject(), record);
    EXPECT_EQ(FeedItem::feedItemsWithObject(base::Value(record)), std::nullopt);
}

TEST_F(FeedItemTest, OpeningARouteStartsACommandFromTheCompanionAndMarksClicked) {
    class Opening : public KeyedItem {
    public:
        Opening() : KeyedItem("a") {}
        void performClickAction(std::optional<base::Error>&) override { openDeepLink("invoice?txnId=3"); }
    };
    auto item = std::make_shared<Opening>();
    std::optional<base::Error> error;
    ZKPNavigationCommand::setStarter([](const std::shared_ptr<ZKPNavigationCommand>&) {});
    item->performClickAction(error);
    ZKPNavigationCommand::setStarter({});
    EXPECT_FALSE(error);
    ASSERT_EQ(companion->commands.size(), 1u);
    EXPECT_EQ(companion->commands[0]->zkwDeepLink(), "invoice?txnId=3");
    EXPECT_TRUE(companion->commands[0]->okToOpenExisting());
    EXPECT_TRUE(companion->commands[0]->makeWindowKey());
    EXPECT_TRUE(item->isClicked());
}

}  // namespace
}  // namespace sidelooktest
