/*
 * Files invoices and estimates into a feed and checks which of its three lists each one lands in:
 * today, upcoming, and the upcoming entries that fall within 14 days. An invoice is judged by its
 * balance and due date, a pending estimate by its expiry against the start of today. The feed
 * files a marked copy, so the node offered to it stays as it was. Sorting, totals and text
 * searches then work on the filed copies, and filing or clearing must drop any search result kept
 * from before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "model/feed/ZKPNeedsAttentionFeed.h"

namespace {

using feedtest::dec;
using feedtest::FeedTest;
using feedtest::heldDay;
using feedtest::txnNode;

// Builds an estimate node with just the two fields that decide its filing. Either may be nullopt,
// which is how the cases below express a missing expiry.
std::shared_ptr<ZKPTxnFeedNode> estimate(std::optional<std::string> status,
                                         std::optional<base::Date> expiry) {
    auto node = txnNode("Estimate");
    node->setStatus(std::move(status));
    node->setExpirationDate(expiry);
    return node;
}

// Flattens a list to its transaction numbers so that one comparison checks both content and order.
// An entry without a number shows as "-" and so still takes up its place.
std::vector<std::string> numbers(const ZKPNeedsAttentionFeed::ListPtr& nodes) {
    std::vector<std::string> out;
    for (const auto& n : *nodes) out.push_back(n->txnNumber().value_or("-"));
    return out;
}

// The start of the day is worked out from the clock at each call, in the same local zone the held
// days of the cases are built for.
class ZKPNeedsAttentionFeedTest : public FeedTest {
protected:
    // The local midnight of now, as the report passes it.
    double startOfToday() const { return startOfDay(base::Clock::now()).timeIntervalSince1970(); }
};

// A balance above zero is needed for filing, so zero, negative and missing balances stay out even
// a day after the due date. Due today still goes to the today list with status 1; from tomorrow on
// it is upcoming with status 2. The 14-day list is a subset of upcoming and excludes day 14
// itself: 13 is in, 14 is out.
TEST_F(ZKPNeedsAttentionFeedTest, FilesInvoicesByTheirDaysDue) {
    const struct {
        const char* name;
        std::optional<base::Decimal> balance;
        std::int64_t dueInDays;
        std::int32_t dueStatus;  // 0: not filed
        bool today, upcoming, within14;
    } cases[] = {
        {"paid", dec("0"), -1, 0, false, false, false},
        {"credit", dec("-3"), -1, 0, false, false, false},
        {"no balance", std::nullopt, -1, 0, false, false, false},
        {"overdue", dec("9"), -1, 1, true, false, false},
        {"due today", dec("9"), 0, 1, true, false, false},
        {"due in 13 days", dec("9"), 13, 2, false, true, true},
        {"due in 14 days", dec("9"), 14, 2, false, true, false},
    };
    for (const auto& c : cases) {
        // A fresh feed for each case keeps the expected sizes at 0 or 1, whatever was filed
        // before.
        ZKPNeedsAttentionFeed feed;
        auto offered = txnNode("Invoice", c.balance, heldDay(c.dueInDays));
        feed.addInvoiceNodeIfAppropriate(offered);
        EXPECT_EQ(feed.todayTxns()->size(), c.today ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.upcomingTxns()->size(), c.upcoming ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.upcomingTxnsIn14days()->size(), c.within14 ? 1u : 0u) << c.name;
        const auto& list = c.today ? feed.todayTxns() : feed.upcomingTxns();
        if (c.dueStatus == 0) continue;
        // Stops the test here when nothing was filed, because calling front() on an empty list is
        // undefined.
        ASSERT_EQ(list->size(), 1u) << c.name;
        const auto& copy = list->front();
        // Compares pointers: the feed must hold a different node object from the one offered.
        EXPECT_NE(copy, offered) << c.name;
        EXPECT_EQ(copy->dueStatus(), c.dueStatus) << c.name;
        EXPECT_TRUE(copy->useExpirationOrDueDate()) << c.name;
        // The offered node keeps its own state.
        EXPECT_EQ(offered->dueStatus(), 0) << c.name;
        EXPECT_FALSE(offered->useExpirationOrDueDate()) << c.name;
    }
}

// An estimate needs the status Pending and an expiry date to be filed. Status 3 marks one already
// expired and 4 one that still runs, so "expires today" is on the today list with 4. The 14-day
// limit is inclusive here, unlike that for invoices: 14 days is in, 15 is out.
TEST_F(ZKPNeedsAttentionFeedTest, FilesPendingEstimatesByWholeDaysToTheirExpiry) {
    const struct {
        const char* name;
        std::optional<std::string> status;
        std::optional<std::int64_t> expiresInDays;
        std::int32_t dueStatus;  // 0: not filed
        bool today, upcoming, within14;
    } cases[] = {
        {"accepted", "Accepted", -1, 0, false, false, false},
        {"no expiry", "Pending", std::nullopt, 0, false, false, false},
        {"expired yesterday", "Pending", -1, 3, true, false, false},
        {"expires today", "Pending", 0, 4, true, false, false},
        {"expires in 14 days", "Pending", 14, 4, false, true, true},
        {"expires in 15 days", "Pending", 15, 4, false, true, false},
    };
    for (const auto& c : cases) {
        ZKPNeedsAttentionFeed feed;
        const auto expiry = c.expiresInDays ? std::optional(heldDay(*c.expiresInDays)) : std::nullopt;
        auto offered = estimate(c.status, expiry);
        feed.addEstimateNodeIfAppropriate(offered, startOfToday());
        EXPECT_EQ(feed.todayTxns()->size(), c.today ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.upcomingTxns()->size(), c.upcoming ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.upcomingTxnsIn14days()->size(), c.within14 ? 1u : 0u) << c.name;
        if (c.dueStatus == 0) continue;
        const auto& list = c.today ? feed.todayTxns() : feed.upcomingTxns();
        ASSERT_EQ(list->size(), 1u) << c.name;
        EXPECT_EQ(list->front()->dueStatus(), c.dueStatus) << c.name;
        EXPECT_EQ(offered->dueStatus(), 0) << c.name;
    }
}

// Both lists put the date nearest to today first, so today runs backwards (-1, -5, -9) and
// upcoming runs forwards (2, 3, 7, 12). I-1 and I-1b share a date and must keep their filing
// order. E-3 lands between U-2 and U-7 because an estimate's expiry and an invoice's due date are
// compared as one key.
TEST_F(ZKPNeedsAttentionFeedTest, SortsByOneKeyStablyWithUndatedEntriesLast) {
    ZKPNeedsAttentionFeed feed;
    const struct {
        const char* number;
        std::int64_t dueInDays;
    } invoices[] = {{"I-5", -5}, {"I-1", -1}, {"I-9", -9}, {"I-1b", -1},
                    {"U-7", 7},  {"U-2", 2},  {"U-12", 12}};
    for (const auto& i : invoices) {
        auto node = txnNode("Invoice", dec("10"), heldDay(i.dueInDays));
        node->setTxnNumber(std::string(i.number));
        feed.addInvoiceNodeIfAppropriate(node);
    }
    // No due date: due today by its count, sorted last.
    auto undated = txnNode("Invoice", dec("10"));
    undated->setTxnNumber(std::string("I-none"));
    feed.addInvoiceNodeIfAppropriate(undated);
    auto soon = estimate("Pending", heldDay(3));
    soon->setTxnNumber(std::string("E-3"));
    feed.addEstimateNodeIfAppropriate(soon, startOfToday());

    feed.sort();
    EXPECT_EQ(numbers(feed.todayTxns()), (std::vector<std::string>{"I-1", "I-1b", "I-5", "I-9", "I-none"}));
    EXPECT_EQ(numbers(feed.upcomingTxns()), (std::vector<std::string>{"U-2", "E-3", "U-7", "U-12"}));
    EXPECT_EQ(numbers(feed.upcomingTxnsIn14days()), (std::vector<std::string>{"U-2", "E-3", "U-7", "U-12"}));
    EXPECT_EQ(feed.totalTodayTxns(), 5u);
    EXPECT_EQ(feed.totalUpcomingTxnIn14Days(), 4u);
}

// The invoice due in 5 days sits in both the upcoming and the 14-day list. Adding up all three
// lists would give 3, while the total must be 2.
TEST_F(ZKPNeedsAttentionFeedTest, TotalCountsTheFourteenDayListOnce) {
    ZKPNeedsAttentionFeed feed;
    feed.addInvoiceNodeIfAppropriate(txnNode("Invoice", dec("10"), heldDay(-2)));
    feed.addInvoiceNodeIfAppropriate(txnNode("Invoice", dec("10"), heldDay(5)));
    EXPECT_EQ(feed.totalTxns(), 2u);
    EXPECT_EQ(feed.totalUpcomingTxnIn14Days(), 1u);
}

// The filter "700" fits both 7001 and 7002. If the result of the first search outlived the second
// filing, repeating the same filter would still give 1 entry instead of 2. Clearing the feed must
// drop the kept result as well, or the last search would find invoices that are gone.
TEST_F(ZKPNeedsAttentionFeedTest, FilingDropsTheCachedSearches) {
    ZKPNeedsAttentionFeed feed;
    auto first = txnNode("Invoice", dec("10"), heldDay(-2));
    first->setTxnNumber(std::string("7001"));
    feed.addInvoiceNodeIfAppropriate(first);
    EXPECT_EQ(feed.todayTxnsFilteredBy("700")->size(), 1u);
    auto second = txnNode("Invoice", dec("10"), heldDay(-3));
    second->setTxnNumber(std::string("7002"));
    feed.addInvoiceNodeIfAppropriate(second);
    EXPECT_EQ(feed.lastFilteredTodayTxnsResults(), nullptr);
    EXPECT_EQ(feed.todayTxnsFilteredBy("700")->size(), 2u);
    feed.clearData();
    EXPECT_EQ(feed.totalTxns(), 0u);
    EXPECT_TRUE(feed.todayTxnsFilteredBy("700")->empty());
}

}  // namespace
