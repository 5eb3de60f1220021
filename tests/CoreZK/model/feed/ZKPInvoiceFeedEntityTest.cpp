/*
 * Checks that feed entities only hold the values given to them, and that the runtime classes
 * report their inheritance.
 */
#include <gtest/gtest.h>

#include "base/Class.h"
#include "base/Decimal.h"
#include "model/feed/ZKPEstimateFeedEntity.h"
#include "model/feed/ZKPInvoiceFeedEntity.h"
#include "model/feed/ZKPNoteFeedEntity.h"

namespace {

TEST(ZKPInvoiceFeedEntityTest, HoldsValuesAndComputesNothing) {
    ZKPInvoiceFeedEntity invoice;
    EXPECT_EQ(invoice.numDaysDue(), 0);
    EXPECT_FALSE(invoice.entityHasBeenEdited());
    EXPECT_EQ(invoice.id(), std::nullopt);
    invoice.setDueDate(base::Date(0));
    invoice.setBalance(base::Decimal::fromString("12.5"));
    // A due date and a balance are now set, but the number of days stays 0 until it is set
    // directly.
    EXPECT_EQ(invoice.numDaysDue(), 0);
    invoice.setNumDaysDue(4);
    EXPECT_EQ(invoice.numDaysDue(), 4);
    EXPECT_EQ(invoice.className(), "ZKPInvoiceFeedEntity");
    EXPECT_TRUE(invoice.objectClass()->isSubclassOf(*base::Class::named("ZKPTxnFeedEntity")));
    // Together with the check above, this gives the chain from the invoice through the transaction
    // entity to the common base.
    EXPECT_TRUE(
        base::Class::named("ZKPTxnFeedEntity")->isSubclassOf(*base::Class::named("ZKPFeedEntityBase")));
    ZKPEstimateFeedEntity estimate;
    estimate.setStatus(std::string("Pending"));
    EXPECT_EQ(estimate.status(), "Pending");
    ZKPNoteFeedEntity note;
    EXPECT_EQ(note.note(), std::nullopt);
}

}  // namespace
