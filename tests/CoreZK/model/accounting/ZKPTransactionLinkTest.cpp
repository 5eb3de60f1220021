/*
 * Pins how a transaction link is written out: the V3 dictionary holds just the linked side that
 * was set, in a fixed key order, while the description prints all six fields.
 */
#include "model/accounting/ZKPTransactionLink.h"

#include <gtest/gtest.h>

TEST(TransactionLinkTest, OnlyTheLinkedSideIsWritten) {
    ZKPTransactionLink link;
    link.setInternalId("0123456789ABCDEF0123456789ABCDEF");
    link.setSourceTxnId("40");
    link.setSourceTxnType("Invoice");
    link.setLinkedTxnId("12");
    link.setLinkedTxnType("TimeActivity");
    EXPECT_EQ(link.toV3Dictionary(), (base::Dictionary{{"TxnId", "12"}, {"TxnType", "TimeActivity"}}));
    EXPECT_EQ(link.toV3Dictionary().keys(), (std::vector<std::string>{"TxnId", "TxnType"}));

    // The line id is optional and comes last when set; a link with nothing set gives an empty
    // dictionary, not empty values.
    link.setLinkedTxnLineId("3");
    EXPECT_EQ(link.toV3Dictionary().keys(), (std::vector<std::string>{"TxnId", "TxnType", "TxnLineId"}));
    EXPECT_TRUE(ZKPTransactionLink().toV3Dictionary().empty());
}

TEST(TransactionLinkTest, Description) {
    ZKPTransactionLink link;
    link.setLinkedTxnId("12");
    link.setLinkedTxnType("ChargeCredit");
    EXPECT_EQ(link.description(),
              "[#ZKPTransactionLink: internalId=(null), sourceTxnId=(null), sourceTxnType=(null), linkedTxnId=12, "
              "linkedTxnType=ChargeCredit, linkedTxnLineId=(null)]");
}
