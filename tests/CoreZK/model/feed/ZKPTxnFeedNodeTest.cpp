/*
 * Checks a transaction's feed node: how filter text and filter dates match it, how its day counts
 * and money states are derived, and what a shallow copy takes along. Dates come in two kinds, and
 * the tests keep them apart: transaction and due dates stand for whole days read in UTC, while
 * change times are moments read in local time. Day counts are computed on first read and then
 * stored, so the order of setting a date and reading its count matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "data_provider/data_accessor/ZKPDataAccessor.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/feed/ZKPTxnFeedNode.h"

namespace {

using feedtest::dec;
using feedtest::FeedTest;
using feedtest::heldDay;
using feedtest::localMoment;
using feedtest::txnNode;

class ZKPTxnFeedNodeTest : public FeedTest {};

// The total 1234.5 is searched as "$1,234.50" and also without its comma, so "1234.50" and "1,234"
// both match as parts of it. A space is not accepted as a separator, which is why "1 234" fails.
// "INV" finds "inv-0042" because case is ignored.
TEST_F(ZKPTxnFeedNodeTest, TotalTypedWithoutThousandsSeparatorMatchesTheFormattedTotal) {
    auto node = txnNode("Invoice");
    node->setTotalAmount(dec("1234.5"));
    node->setTxnNumber(std::string("inv-0042"));
    const struct {
        const char* filter;
        bool matches;
    } cases[] = {{"1234.50", true}, {"$1,234.50", true}, {"1,234", true},
                 {"INV", true},     {"1 234", false},    {"4321", false}};
    for (const auto& c : cases) EXPECT_EQ(node->matchesFilter(c.filter), c.matches) << c.filter;
    // Without a total the zero amount's text is searched.
    EXPECT_TRUE(txnNode("Invoice")->matchesFilter("$0.00"));
}

// A filter such as "10:30" is turned into that time today, yet it matches a change made at 10:30
// three days ago: the hour and minute count, not the day. One minute off, 10:31, is a miss.
TEST_F(ZKPTxnFeedNodeTest, TimeOfDayFilterIsTodayAndMatchesChangeTimesOnly) {
    const auto date = ZKPFeedNode::dateFromFilter("10:30");
    ASSERT_TRUE(date);
    EXPECT_EQ(*date, localMoment(0, 10, 30));

    auto changed = txnNode("Invoice");
    changed->setDateModified(localMoment(-3, 10, 30));
    EXPECT_TRUE(changed->matchesFilterOrDate("10:30", date));
    changed->setDateModified(localMoment(-3, 10, 31));
    EXPECT_FALSE(changed->matchesFilterOrDate("10:30", date));

    // A transaction or due date is a day: its time of day never matches.
    auto dated = txnNode("Invoice");
    dated->setTxnDate(localMoment(-3, 10, 30));
    dated->setDueDate(localMoment(-3, 10, 30));
    EXPECT_FALSE(dated->matchesFilterOrDate("10:30", date));
    // The alternate date stands for a day too.
    dated->setAlternateDate(localMoment(-3, 10, 30));
    // With the flag on, dateModified() returns the alternate date. The filter must still tell it
    // from a real change time, or its 10:30 would match.
    dated->setUseAlternateDateToComputeDateModified(true);
    EXPECT_EQ(dated->dateModified(), localMoment(-3, 10, 30));
    EXPECT_FALSE(dated->matchesFilterOrDate("10:30", date));
}

// The filter text "zzz" matches nothing, so each result comes from the date alone. The filter date
// is 9:00, yet a change at 23:50 the same day matches, since whole days are compared. A due date
// counts for an invoice but not for a bill.
TEST_F(ZKPTxnFeedNodeTest, DateFilterMatchesHeldDaysByTheirUTCDayAndChangesByTheLocalDay) {
    const base::Date todayAtNine = localMoment(0, 9, 0);
    const struct {
        const char* name;
        std::optional<base::Date> txnDate;
        std::optional<base::Date> dueDate;
        std::optional<base::Date> modified;
        const char* type;
        bool matches;
    } cases[] = {
        {"transaction day", heldDay(0), {}, {}, "Payment", true},
        {"other transaction day", heldDay(-1), {}, {}, "Payment", false},
        {"due day of a sale", {}, heldDay(0), {}, "Invoice", true},
        {"due day of a bill", {}, heldDay(0), {}, "Bill", false},
        {"change today", {}, {}, localMoment(0, 23, 50), "Bill", true},
        {"change yesterday", {}, {}, localMoment(-1, 9, 5), "Bill", false},
    };
    for (const auto& c : cases) {
        auto node = txnNode(c.type);
        node->setTxnDate(c.txnDate);
        node->setDueDate(c.dueDate);
        node->setDateModified(c.modified);
        EXPECT_EQ(node->matchesFilterOrDate("zzz", todayAtNine), c.matches) << c.name;
    }
}

// The status stored on the node is not enough: "pend" matches once an estimate is attached as the
// transaction. An attached invoice does not make the node's status searchable.
TEST_F(ZKPTxnFeedNodeTest, EstimateMatchesItsLocalizedStatusOnlyWithItsTransactionLoaded) {
    auto node = txnNode("Estimate");
    node->setStatus(std::string("Pending"));
    EXPECT_FALSE(node->matchesFilter("pend"));
    auto estimate = std::make_shared<ZKPEstimate>();
    estimate->setStatus(std::string("Pending"));
    node->setTransaction(estimate);
    EXPECT_TRUE(node->matchesFilter("pend"));
    // Another transaction kind has no status text.
    auto invoice = txnNode("Invoice");
    invoice->setTransaction(std::make_shared<ZKPInvoice>());
    invoice->setStatus(std::string("Pending"));
    EXPECT_FALSE(invoice->matchesFilter("pend"));
}

// The delegate is the last resort. "1001" is found in the transaction number, so the count stays
// 0; "custom" and "other" are found nowhere in the node, so each asks once and the count ends at
// 2.
TEST_F(ZKPTxnFeedNodeTest, DelegateIsAskedLast) {
    struct Delegate : ZKPFeedNodeDelegate {
        int asked = 0;
        bool feedNode(const ZKPFeedNode&, std::string_view filter) override {
            ++asked;
            return filter == "custom";
        }
    };
    auto delegate = std::make_shared<Delegate>();
    auto node = txnNode("Invoice");
    node->setTxnNumber(std::string("1001"));
    node->setDelegate(delegate);
    EXPECT_TRUE(node->matchesFilter("1001"));
    EXPECT_EQ(delegate->asked, 0);
    EXPECT_TRUE(node->matchesFilter("custom"));
    EXPECT_FALSE(node->matchesFilter("other"));
    EXPECT_EQ(delegate->asked, 2);
}

// The sign is turned round from the offset: due yesterday (-1) gives 1 day due, due in 14 days
// gives -14. Expiry days follow the same rule.
TEST_F(ZKPTxnFeedNodeTest, DayCountsFromHeldDaysComputedOnceOnFirstRead) {
    const struct {
        std::int64_t dueInDays;
        std::int32_t daysDue;
    } cases[] = {{-1, 1}, {0, 0}, {1, -1}, {-30, 30}, {14, -14}};
    for (const auto& c : cases) {
        auto node = txnNode("Invoice", dec("5"), heldDay(c.dueInDays));
        node->setExpirationDate(heldDay(c.dueInDays));
        EXPECT_EQ(node->numDaysDue(), c.daysDue) << c.dueInDays;
        EXPECT_EQ(node->numDaysExpired(), c.daysDue) << c.dueInDays;
    }
    // The stored count is kept until recomputed; a set value suppresses the computation.
    auto node = txnNode("Invoice", dec("5"), heldDay(-1));
    EXPECT_EQ(node->numDaysDue(), 1);
    // Changing the due date leaves the stored count at 1, so whoever moves the date must recompute
    // to get 5.
    node->setDueDate(heldDay(-5));
    EXPECT_EQ(node->numDaysDue(), 1);
    node->calcNumDaysOverdue();
    EXPECT_EQ(node->numDaysDue(), 5);
    node->setNumDaysDue(-7);
    EXPECT_EQ(node->numDaysDue(), -7);
    // Storing kNotComputed brings back the lazy computation: the next read works out 5 from the
    // current due date, replacing the -7 set by hand.
    node->setNumDaysDue(ZKPTxnFeedNode::kNotComputed);
    EXPECT_EQ(node->numDaysDue(), 5);
}

// Paid means a balance of exactly zero, so a credit of -5 is not paid though it does count as
// having a payment. A payment shows as a balance below the total: 40 of 100 has one, 100 of 100
// has none. Overdue needs a positive balance and a due date before today. A missing total or
// balance yields false instead of being read as zero.
TEST_F(ZKPTxnFeedNodeTest, MoneyStates) {
    const struct {
        std::optional<base::Decimal> total;
        std::optional<base::Decimal> balance;
        std::int64_t dueInDays;
        bool paid;
        bool overdue;
        bool payment;
    } cases[] = {
        {dec("100"), dec("0"), -3, true, false, true},
        {dec("100"), dec("-5"), -3, false, false, true},
        {dec("100"), dec("100"), -3, false, true, false},
        {dec("100"), dec("40"), 0, false, false, true},
        {dec("100"), std::nullopt, -3, false, false, false},
        {std::nullopt, dec("10"), 2, false, false, false},
    };
    for (const auto& c : cases) {
        auto node = txnNode("Invoice", c.balance, heldDay(c.dueInDays));
        node->setTotalAmount(c.total);
        EXPECT_EQ(node->isPaid(), c.paid);
        EXPECT_EQ(node->isOverdue(), c.overdue);
        EXPECT_EQ(node->hasPayment(), c.payment);
    }
}

// Type names are compared without regard to case, so "salesreceipt" is a sales receipt. The class
// name does not simply follow the type: "Payment" maps to ZKPReceivePayment. A type that is not a
// transaction, such as "Vendor", gives null for both class and accessor.
TEST_F(ZKPTxnFeedNodeTest, TypeFlagsAndClasses) {
    auto node = txnNode("salesreceipt");
    EXPECT_TRUE(node->isSalesReceipt());
    EXPECT_TRUE(node->isSalesTxn());
    EXPECT_FALSE(node->isInvoice());
    ASSERT_TRUE(node->classForTransaction());
    EXPECT_EQ(node->classForTransaction()->name(), "ZKPSalesReceipt");
    EXPECT_EQ(txnNode("JournalEntry")->classForTransaction()->name(), "ZKPJournalEntry");
    EXPECT_EQ(txnNode("Payment")->classForTransaction()->name(), "ZKPReceivePayment");
    auto accessor = txnNode("Estimate")->accessorForTransaction();
    ASSERT_TRUE(accessor);
    EXPECT_EQ(accessor->className(), "ZKPEstimateDA");
    // A second node of the same type gets the same accessor, so accessors are shared between nodes
    // and not owned by one.
    EXPECT_EQ(accessor, txnNode("Estimate")->accessorForTransaction());
    EXPECT_EQ(txnNode("Vendor")->classForTransaction(), nullptr);
    EXPECT_EQ(txnNode("Vendor")->accessorForTransaction(), nullptr);
    ZKPTxnFeedNode none;
    EXPECT_FALSE(none.isSalesTxn() || none.isBill() || none.isDeposit());
    // The shared accessors outlive the nodes that asked for them, so they are dropped here to keep
    // them out of later tests.
    ZKPDataAccessor::cleanUpAccessors();
}

// The alternate date takes over only with its flag set and when it is later than the stored
// change: 2000 beats 1000, while an equal 1000 does not count as newer.
TEST_F(ZKPTxnFeedNodeTest, AlternateDateAndNewness) {
    ZKPTxnFeedNode node;
    node.setDateModified(base::Date(1000));
    node.setAlternateDate(base::Date(2000));
    EXPECT_EQ(node.dateModified(), base::Date(1000));
    node.setUseAlternateDateToComputeDateModified(true);
    EXPECT_TRUE(node.alternateDateIsNewerThanDateModified());
    EXPECT_EQ(node.dateModified(), base::Date(2000));
    node.setAlternateDate(base::Date(1000));
    EXPECT_FALSE(node.alternateDateIsNewerThanDateModified());
    EXPECT_EQ(node.dateModified(), base::Date(1000));

    // New: the stored change equals the creation; else the transaction has not been updated.
    node.setDateCreated(base::Date(1000));
    EXPECT_TRUE(node.isNew());
    node.setDateCreated(base::Date(900));
    EXPECT_FALSE(node.isNew());
    // With neither dates nor a transaction the node counts as new. Once a transaction is attached,
    // its update at 200 after its creation at 100 ends that.
    ZKPTxnFeedNode unloaded;
    EXPECT_TRUE(unloaded.isNew());
    auto invoice = std::make_shared<ZKPInvoice>();
    invoice->setCreateTime(base::Date(100));
    invoice->setLastUpdateTime(base::Date(200));
    unloaded.setTransaction(invoice);
    EXPECT_FALSE(unloaded.isNew());
}

// The copy shares the transaction object and takes the number, amounts, due date and alternate
// date with its flag. What belongs to one feed entry stays behind: due status, email mark, info
// text and creation date. The stored count of 99 is left out too, so the copy computes 2 from the
// due date two days ago.
TEST_F(ZKPTxnFeedNodeTest, ShallowCopyTakesTheTransactionFieldsAndComputesItsOwnDays) {
    auto source = txnNode("Invoice", dec("50"), heldDay(-2));
    source->setTransaction(std::make_shared<ZKPInvoice>());
    source->setTxnNumber(std::string("1001"));
    source->setTotalAmount(dec("80"));
    source->setAlternateDate(heldDay(-2));
    source->setUseAlternateDateToComputeDateModified(true);
    source->setNumDaysDue(99);
    source->setDueStatus(1);
    source->setIsEmailStatusNode(true);
    source->setFullInfoString(std::string("shown"));
    source->setDateCreated(base::Date(5));
    ZKPTxnFeedNode copy;
    copy.shallowCopyTxnFieldsFrom(*source);
    EXPECT_EQ(copy.transaction(), source->transaction());
    EXPECT_EQ(copy.txnNumber(), "1001");
    EXPECT_EQ(copy.balance(), dec("50"));
    EXPECT_EQ(copy.totalAmount(), dec("80"));
    EXPECT_EQ(copy.numDaysDue(), 2);
    EXPECT_EQ(copy.dueStatus(), 0);
    EXPECT_FALSE(copy.isEmailStatusNode());
    EXPECT_EQ(copy.fullInfoString(), std::nullopt);
    EXPECT_EQ(copy.dateCreated(), std::nullopt);
    EXPECT_EQ(copy.dateModified(), heldDay(-2));
}

// Compares addresses, so a second calendar would fail the test even if it were equal to the first.
TEST_F(ZKPTxnFeedNodeTest, CurrentCalendarIsMadeOnce) {
    EXPECT_EQ(&ZKPTxnFeedNode::currentCalendar(), &ZKPTxnFeedNode::currentCalendar());
}

}  // namespace
