/*
 * Bank-transaction rows are built here from a DTXFeedDTO count through
 * FeedItem::feedItemsWithObject, which relies on the DTX factory that the fixture puts in place.
 * The tests check the row's text, visibility, equality, archiving and click, then send the same
 * records through the feed controller to see which row survives a merge. Row dates are compared
 * exactly with base::Clock::now(), so the clock must stand still except where a test advances it.
 */
#include "sidelook/activity/dtx/DTXAccountReconciliationFeedItem.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/Clock.h"
#include "base/Unarchiver.h"
#include "sidelook/activity/dtx/DTXFeedItemFactory.h"
#include "sidelook/activity/v2/OverdueInvoiceFeedItemV2.h"
#include "zkcloud_mac/sidelook/activity/v2/v2TestSupport.h"

namespace sidelooktest {
namespace {

// Adds the DTX factory to the feed fixture. The factory is shared by the whole FeedItem class, so
// it is installed after the base set-up and emptied before the base tear-down, or it would still
// be in place for the next test.
class DTXAccountReconciliationFeedItemTest : public FeedItemV2Test {
protected:
    void SetUp() override {
        FeedItemV2Test::SetUp();
        DTXFeedItemFactory::install();
    }
    void TearDown() override {
        FeedItem::setDTXFactory({});
        FeedItemV2Test::TearDown();
    }
    // Goes through the generic entry point rather than a constructor, so the factory is exercised
    // too. The result is null unless exactly one item of the expected class came back. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    static std::shared_ptr<DTXAccountReconciliationFeedItem> bankItem(std::int64_t count) {
        const auto made = FeedItem::feedItemsWithObject(base::Value(std::make_shared<DTXFeedDTO>(count)));
        EXPECT_TRUE(made && made->size() == 1);
        return made && made->size() == 1 ? std::dynamic_pointer_cast<DTXAccountReconciliationFeedItem>(made->front())
                                         : nullptr;
    }
};

TEST_F(DTXAccountReconciliationFeedItemTest, MadeNowAsTheFeedsOneBankingRowAndRecordedAsTheLatestActivity) {
    const auto item = bankItem(2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type(), FeedItem::kTypeDTXReconciliation);
    EXPECT_TRUE(item->isSingleton());
    // The empty key tells no rows apart, so the singleton flag is what marks this row in the feed.
    EXPECT_EQ(item->key(), "");
    EXPECT_EQ(item->icon(), std::string(FeedItem::kIconBanking));
    EXPECT_EQ(item->date(), std::optional<base::Date>(base::Clock::now()));
    EXPECT_EQ(item->actionString(), "Categorize");
    EXPECT_EQ(item->getDeepLink(), "banking");
    EXPECT_EQ(shell->context->readUserCompanyData(LATEST_BANKING_ACTIVITY_DATE), base::Value(base::Clock::now()));

    // Reading back from the archive records nothing.
    base::Clock::advance(60);
    // The clock is now 60 seconds past the item's creation, so if unarchiving recorded the
    // activity again, the stored date would no longer equal the item's own date below.
    auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<FeedItem>(item)));
    ASSERT_TRUE(data);
    auto back = base::Unarchiver::unarchivedObject(*data);
    ASSERT_TRUE(back && back->asObjectOf<DTXAccountReconciliationFeedItem>());
    EXPECT_EQ(back->asObjectOf<DTXAccountReconciliationFeedItem>()->getNumberOfTxns(), 2);
    EXPECT_EQ(shell->context->readUserCompanyData(LATEST_BANKING_ACTIVITY_DATE), base::Value(item->date().value()));
}

TEST_F(DTXAccountReconciliationFeedItemTest, TitleAndVisibilityFollowTheCount) {
    // Zero takes the plural and hides the row, one takes the singular "transaction that needs",
    // and five takes the plural and shows.
    const struct {
        std::int64_t count;
        const char* title;
        bool shown;
    } cases[] = {
        {0, "Zelkara has 0 bank transactions that need attention.", false},
        {1, "Zelkara has 1 bank transaction that needs attention.", true},
        {5, "Zelkara has 5 bank transactions that need attention.", true},
    };
    for (const auto& k : cases) {
        const auto item = bankItem(k.count);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->attributedTitle().string(), k.title);
        EXPECT_EQ(item->shouldShowInFeed(), k.shown) << k.count;
    }
    // A count of 3 would be shown, so only the dismissal can hide this row.
    const auto dismissed = bankItem(3);
    dismissed->markAsDismissed();
    EXPECT_FALSE(dismissed->shouldShowInFeed());
}

TEST_F(DTXAccountReconciliationFeedItemTest, EqualOnlyToTheSameCountWhileMadeToday) {
    const auto yesterday = bankItem(3);
    // Moves on a whole day, so that the first item differs from a new one with count 3 in its date
    // alone.
    base::Clock::advance(24 * 3600);
    const auto today = bankItem(3);
    const auto three = bankItem(3);
    const auto four = bankItem(4);
    ASSERT_TRUE(yesterday && today && three && four);
    EXPECT_FALSE(yesterday->isEqual(*three));
    EXPECT_TRUE(today->isEqual(*three));
    EXPECT_FALSE(today->isEqual(*four));
    // Three near misses follow: another kind of feed item, an item that shares the empty key, and
    // a bare record with the same count that is no feed item.
    const auto overdue = FeedItem::feedItemsWithObject(
        base::Value(overdueGroup("OVERDUE_INVOICES_GROUP", R"([{"txnType": "invoice", "txnId": 1}])")));
    ASSERT_TRUE(overdue && overdue->size() == 1);
    EXPECT_FALSE(today->isEqual(*overdue->front()));
    EXPECT_FALSE(today->isEqual(KeyedItem("")));
    EXPECT_FALSE(today->isEqual(*std::make_shared<DTXFeedDTO>(3)));
}

// Through the feed's merge: the row of an earlier day gives way to a new one with the same count, and the
// overdue rows stay beside it.
TEST_F(DTXAccountReconciliationFeedItemTest, TheMergeKeepsOneBankingRowBesideTheOverdueRows) {
    feed->setEnabledServiceClasses({fakeV1()});
    // Each refresh makes a new service, so v1.back() is the one just asked. The reply is delivered
    // on the main queue, and the feed holds the merged rows only after pumping.
    auto answer = [this](base::Array records) {
        feed->refreshNotificationsNow();
        v1.back()->answer(std::move(records));
        zktest::pumpPending();
    };
    answer({base::Value(overdueGroup("OVERDUE_INVOICES_GROUP", R"([{"txnType": "invoice", "txnId": 1}])")),
            base::Value(std::make_shared<DTXFeedDTO>(3))});
    ASSERT_EQ(feed->notificationsArray().size(), 2u);
    const auto first = feed->notificationsArray()[feed->getSingletonFeedItemIndexFromNotifcationsArray().value()];

    answer({base::Value(std::make_shared<DTXFeedDTO>(3))});  // same day, same count: kept
    // Compares pointers: the old object itself stays, not an equal copy.
    EXPECT_EQ(feed->notificationsArray()[feed->getSingletonFeedItemIndexFromNotifcationsArray().value()], first);

    // Only this row is dated back. The clock stays put, so the replacement's date can be compared
    // with now.
    first->setDate(base::Date(base::Clock::now().timeIntervalSince1970() - 24 * 3600));  // as if made yesterday
    answer({base::Value(std::make_shared<DTXFeedDTO>(3))});  // replaced
    // The last two answers held no overdue record, yet the overdue row is still counted here.
    ASSERT_EQ(feed->notificationsArray().size(), 2u);
    const auto replaced = feed->notificationsArray()[feed->getSingletonFeedItemIndexFromNotifcationsArray().value()];
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->date(), std::optional<base::Date>(base::Clock::now()));
    std::size_t banking = 0;
    for (const auto& item : feed->notificationsArray()) banking += item->isSingleton() ? 1 : 0;
    EXPECT_EQ(banking, 1u);
}

TEST_F(DTXAccountReconciliationFeedItemTest, AClickOpensTheBankingPage) {
    const auto item = bankItem(2);
    std::optional<base::Error> error;
    item->performClickAction(error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(item->isClicked());
    ASSERT_EQ(companion->commands.size(), 1u);
    EXPECT_EQ(companion->commands[0]->zkwDeepLink(), std::optional<std::string>("banking"));
    EXPECT_TRUE(companion->commands[0]->makeWindowKey());
}

}  // namespace
}  // namespace sidelooktest
