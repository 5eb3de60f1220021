/*
 * Files invoices by balance and due date, searches the resulting lists by text and checks the
 * cache that belongs to each list. The same text gives the same list object again until a node is
 * added or the feed is cleared, which drops the cached results and makes the next search scan the
 * list. Due dates are counted from the day of the fixture's virtual clock, so the outcome does not
 * depend on when the tests run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "base/Error.h"
#include "model/feed/ZKPInvoicesFeed.h"

namespace {

using feedtest::dec;
using feedtest::FeedTest;
using feedtest::heldDay;
using feedtest::txnNode;
using ListPtr = ZKPInvoicesFeed::ListPtr;

class ZKPInvoicesFeedTest : public FeedTest {};

TEST_F(ZKPInvoicesFeedTest, FilesByBalanceAndDaysDue) {
    // A zero balance means paid, even 5 days late. Any other row is open, and it is overdue only
    // with a positive balance and a due day before today: 10 due yesterday is overdue, while 10
    // due today, -10 and a missing balance are not.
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
        // A new feed for each row keeps the counts at 0 or 1, so a node filed in a wrong list
        // shows at once.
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
    // With a balance of 5 and a due day still ahead, the node enters both the full list and the
    // open list, so a single change has two caches to drop.
    auto first = txnNode("Invoice", dec("5"), heldDay(3));
    first->setTxnNumber(std::string("abc-1"));
    feed.addInvoiceNode(first);
    EXPECT_EQ(feed.allInvoicesFilteredBy("abc")->size(), 1u);
    EXPECT_EQ(feed.openInvoicesFilteredBy("abc")->size(), 1u);

    // A node added after a search: the same text scans the whole list again, new node included.
    auto second = txnNode("Invoice", dec("5"), heldDay(3));
    second->setTxnNumber(std::string("abc-2"));
    feed.addInvoiceNode(second);
    // Only the results are dropped; the last text stays abc. The same text with a null result must
    // therefore lead to a new scan and not be taken for a search that found nothing.
    EXPECT_EQ(feed.lastFilteredAllInvoicesResults(), nullptr);
    EXPECT_EQ(feed.lastFilteredOpenInvoicesResults(), nullptr);
    EXPECT_EQ(feed.lastFilterStringAll(), "abc");
    EXPECT_EQ(feed.allInvoicesFilteredBy("abc")->size(), 2u);
    EXPECT_EQ(feed.totalInvoices(), 2u);

    // Clearing drops the results too: the previous text finds nothing.
    feed.clearData();
    // The text is the same as in the last search, so a result kept from before would still show
    // two nodes.
    EXPECT_TRUE(feed.allInvoicesFilteredBy("abc")->empty());
    EXPECT_EQ(feed.totalInvoices(), 0u);
}

}  // namespace

TEST_F(ZKPInvoicesFeedTest, TheRoutedNarrowingReachesEachListWithItsOwnCacheFields) {
    ZKPInvoicesFeed feed;
    // The nodes are one paid, one overdue since yesterday and one due in 3 days. That gives 2
    // open, 1 open but not overdue, 1 overdue, 1 paid and 3 in all. The numbers are abc-0, abc-10
    // and abc-10 again, so abc matches each of them.
    for (const auto& [balance, due] : {std::pair{"0", -5}, std::pair{"10", -1}, std::pair{"10", 3}}) {
        auto node = txnNode("Invoice", dec(balance), heldDay(due));
        node->setTxnNumber(std::string("abc-") + balance);
        feed.addInvoiceNode(node);
    }
    using Reader = std::function<std::optional<std::string>(const ZKPInvoicesFeed&)>;
    using Results = std::function<ListPtr(const ZKPInvoicesFeed&)>;
    // The names drive the routed call, while the two functions read the same fields through their
    // own getters. A result stored in the field of another list would show up in that comparison.
    const struct {
        const char* list;
        const char* text;
        const char* results;
        std::size_t found;
        Reader lastText;
        Results lastResults;
    } cases[] = {
        {"openInvoices", "lastFilterStringOpen", "lastFilteredOpenInvoicesResults", 2,
         [](auto& f) { return f.lastFilterStringOpen(); }, [](auto& f) { return f.lastFilteredOpenInvoicesResults(); }},
        {"openNotOverdueInvoices", "lastFilterStringOpenNotOverdue", "lastFilteredOpenNotOverdueInvoicesResults", 1,
         [](auto& f) { return f.lastFilterStringOpenNotOverdue(); },
         [](auto& f) { return f.lastFilteredOpenNotOverdueInvoicesResults(); }},
        {"overdueInvoices", "lastFilterStringOverdue", "lastFilteredOverdueInvoicesResults", 1,
         [](auto& f) { return f.lastFilterStringOverdue(); },
         [](auto& f) { return f.lastFilteredOverdueInvoicesResults(); }},
        {"paidInvoices", "lastFilterStringPaid", "lastFilteredPaidInvoicesResults", 1,
         [](auto& f) { return f.lastFilterStringPaid(); }, [](auto& f) { return f.lastFilteredPaidInvoicesResults(); }},
        {"allInvoices", "lastFilterStringAll", "lastFilteredAllInvoicesResults", 3,
         [](auto& f) { return f.lastFilterStringAll(); }, [](auto& f) { return f.lastFilteredAllInvoicesResults(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const ListPtr found = feed.invoicesFilteredBy("abc", c.list, c.text, c.results);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->size(), c.found);
        EXPECT_EQ(c.lastText(feed), "abc");
        // Pointers are compared, so the field must hold the very list that was returned.
        EXPECT_EQ(c.lastResults(feed), found) << "kept in this list's own result field";
        EXPECT_EQ(feed.invoicesFilteredBy("abc", c.list, c.text, c.results), found) << "the same text: from memory";
    }
    // The direct method answers from the same cache that the routed calls filled.
    EXPECT_EQ(feed.openInvoicesFilteredBy("abc"), feed.lastFilteredOpenInvoicesResults()) << "one cache per list";
    // Each name is valid on its own, but the text field belongs to the full list and not to the
    // open one. The call throws for such a mix.
    EXPECT_THROW((void)feed.invoicesFilteredBy("abc", "openInvoices", "lastFilterStringAll",
                                               "lastFilteredOpenInvoicesResults"),
                 base::InternalInconsistency)
        << "fields of another list";
    // A list name that the feed does not know throws the same error, so a misspelt name cannot
    // pass for an empty result.
    EXPECT_THROW((void)feed.invoicesFilteredBy("abc", "dueInvoices", "lastFilterStringDue", "lastFilteredDueResults"),
                 base::InternalInconsistency);
}
