#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "model/feed/ZKPInvoicesFeed.h"

namespace {

using feedtest::dec;
using feedtest::FeedTest;
using feedtest::heldDay;
using feedtest::txnNode;
using ListPtr = ZKPInvoicesFeed::ListPtr;

class ZKPInvoicesFeedTest : public FeedTest {};

TEST_F(ZKPInvoicesFeedTest, FilesByBalanceAndDaysDue) {
    const struct {
        const char* name;
        std::optional<base::Decimal> balance;
        std::int64_t dueInDays;
        bool open, notOverdue, overdue, paid;
    } cases[] = {
        {"paid", dec("0"), -5, false, false, false, true},
        {"overdue", dec("10"), -1, true, false, true, false},
        {"due today", dec("10"), 0, true, true, false, false},
        {"credit", dec("-10"), -5, true, true, false, false},
        {"no balance", std::nullopt, -5, true, true, false, false},
    };
    for (const auto& c : cases) {
        ZKPInvoicesFeed feed;
        feed.addInvoiceNode(txnNode("Invoice", c.balance, heldDay(c.dueInDays)));
        EXPECT_EQ(feed.openInvoices()->size(), c.open ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.openNotOverdueInvoices()->size(), c.notOverdue ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.overdueInvoices()->size(), c.overdue ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.paidInvoices()->size(), c.paid ? 1u : 0u) << c.name;
        EXPECT_EQ(feed.allInvoices()->size(), 1u) << c.name;
        EXPECT_EQ(feed.totalInvoices(), 1u) << c.name;
    }
}

TEST_F(ZKPInvoicesFeedTest, EveryChangeDropsTheCachedResults) {
    ZKPInvoicesFeed feed;
    auto first = txnNode("Invoice", dec("5"), heldDay(3));
    first->setTxnNumber(std::string("abc-1"));
    feed.addInvoiceNode(first);
    EXPECT_EQ(feed.allInvoicesFilteredBy("abc")->size(), 1u);
    EXPECT_EQ(feed.openInvoicesFilteredBy("abc")->size(), 1u);

    // A node added after a search: the same text scans the whole list again, new node included.
    auto second = txnNode("Invoice", dec("5"), heldDay(3));
    second->setTxnNumber(std::string("abc-2"));
    feed.addInvoiceNode(second);
    EXPECT_EQ(feed.lastFilteredAllInvoicesResults(), nullptr);
    EXPECT_EQ(feed.lastFilteredOpenInvoicesResults(), nullptr);
    EXPECT_EQ(feed.lastFilterStringAll(), "abc");
    EXPECT_EQ(feed.allInvoicesFilteredBy("abc")->size(), 2u);
    EXPECT_EQ(feed.totalInvoices(), 2u);

    // Clearing drops the results too: the previous text finds nothing.
    feed.clearData();
    EXPECT_TRUE(feed.allInvoicesFilteredBy("abc")->empty());
    EXPECT_EQ(feed.totalInvoices(), 0u);
}

}  // namespace
