/*
 * Builds expense nodes around a purchase and checks the customers and subtotals drawn from its
 * lines, and then the matching by text and by date. The purchase is set first; the customer and
 * subtotal checks call update() after that, while the matching checks read the node without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/model/feed/FeedTestSupport.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPPurchaseLineItem.h"
#include "model/accounting/ZKPVendor.h"
#include "model/feed/ZKPExpenseNoteFeedNode.h"

namespace {

using feedtest::dec;
using feedtest::FeedTest;
using feedtest::heldDay;
using feedtest::localMoment;

// A null id leaves the internal id unset, which makes a customer that cannot be told apart by id.
std::shared_ptr<ZKPCustomer> customer(const char* id) {
    auto made = std::make_shared<ZKPCustomer>();
    if (id) made->setInternalId(std::string(id));
    return made;
}

// The customer may be null, which stands for a line billed to nobody.
std::shared_ptr<ZKPTransactionLineItemBase> line(std::shared_ptr<ZKPCustomer> billed, const char* amount) {
    auto made = std::make_shared<ZKPPurchaseLineItem>();
    made->setBilledCustomer(std::move(billed));
    made->setAmount(dec(amount));
    return made;
}

class ZKPExpenseNoteFeedNodeTest : public FeedTest {};

TEST_F(ZKPExpenseNoteFeedNodeTest, CustomersAndSubtotalsOfTheBilledLines) {
    auto purchase = std::make_shared<ZKPPurchase>();
    // A gets 10.00, and the two lines of B cancel out: 5.00 - 5.00 = 0. The 7.00 line has a
    // customer without an id and the 3.00 line has no customer, so neither adds a customer or a
    // subtotal.
    purchase->setLineItems({line(customer("A"), "10.00"), line(customer("B"), "5.00"),
                            line(customer("B"), "-5.00"), line(customer(nullptr), "7.00"),
                            line(nullptr, "3.00")});
    ZKPExpenseNoteFeedNode node;
    node.setPurchase(purchase);
    node.update();
    EXPECT_EQ(node.customersInNode(), (ZKPExpenseNoteFeedNode::CustomerIds{"A", "B"}));
    EXPECT_EQ(node.numberOfCustomersInNode(), 2u);
    // B counts as a customer but has no entry in the lookup because its sum is zero; asking for
    // its subtotal still answers 0.
    EXPECT_EQ(node.subtotalsLookup(), (ZKPExpenseNoteFeedNode::Subtotals{{"A", dec("10")}}));
    EXPECT_EQ(node.subTotalForCustomer("A"), dec("10"));
    EXPECT_EQ(node.subTotalForCustomer("B"), dec("0"));
    EXPECT_EQ(node.computeSubTotalForCustomer("B"), dec("0"));

    // Without lines: no customers, zero for everyone, and the computed subtotal is the total.
    auto empty = std::make_shared<ZKPPurchase>();
    empty->setTotalAmount(dec("42"));
    ZKPExpenseNoteFeedNode bare;
    bare.setPurchase(empty);
    bare.update();
    EXPECT_TRUE(bare.customersInNode().empty());
    EXPECT_EQ(bare.subTotalForCustomer("A"), dec("0"));
    EXPECT_EQ(bare.computeSubTotalForCustomer("A"), dec("42"));
}

TEST_F(ZKPExpenseNoteFeedNodeTest, MatchesThePurchase) {
    auto purchase = std::make_shared<ZKPPurchase>();
    purchase->setTotalAmount(dec("2500"));
    // The three times fall on different days, 4, 2 and 9 days back, so a date match below can be
    // traced to one of them.
    purchase->setTxnDate(heldDay(-4));
    purchase->setLastUpdateTime(localMoment(-2, 10, 30));
    purchase->setCreateTime(localMoment(-9, 8, 0));
    auto account = std::make_shared<ZKPAccount>();
    account->setName(std::string("Petty Cash"));
    purchase->setAccountRef(account);
    auto vendor = std::make_shared<ZKPVendor>();
    vendor->setName(std::string("Hardware Depot"));
    purchase->setPurchasedFrom(vendor);
    ZKPExpenseNoteFeedNode node;
    node.setPurchase(purchase);
    EXPECT_EQ(node.dateModified(), purchase->lastUpdateTime());
    EXPECT_EQ(node.dateCreated(), purchase->createTime());
    EXPECT_FALSE(node.isNew());
    EXPECT_FALSE(node.isEditing());

    // The total is found with and without its grouping separator, and the account and vendor names
    // by a lower-case part. The word lunch is in none of them.
    const struct {
        const char* filter;
        bool matches;
    } cases[] = {{"2500", true}, {"2,500.00", true}, {"petty", true}, {"depot", true}, {"lunch", false}};
    for (const auto& c : cases) EXPECT_EQ(node.matchesFilter(c.filter), c.matches) << c.filter;
    // No text holds zzz, so a match here can come only from the date. The hour 20:00 plays no part
    // in comparing the day.
    EXPECT_TRUE(node.matchesFilterOrDate("zzz", localMoment(-4, 20, 0)));  // the transaction day
    EXPECT_TRUE(node.matchesFilterOrDate("zzz", localMoment(-2, 8, 0)));   // the change day
    EXPECT_TRUE(node.matchesFilterOrDate("zzz", localMoment(0, 10, 30)));  // the change time, today's filter
    // Three days back is neither the transaction day nor the change day. The time 10:30 equals the
    // change time, but that counts only when the filter falls on today.
    EXPECT_FALSE(node.matchesFilterOrDate("zzz", localMoment(-3, 10, 30)));
}

}  // namespace
