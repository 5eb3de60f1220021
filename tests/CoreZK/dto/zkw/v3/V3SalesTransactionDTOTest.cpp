#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "dto/zkw/v3/V3InvoiceDTO.h"
#include "dto/zkw/v3/V3SalesTransactionDTO.h"
#include "dto/zkw/v3/V3TxnIdDTO.h"

namespace {

TEST(V3SalesTransactionDTOTest, NewTransactionWritesItsFlags) {
    EXPECT_EQ(getXMLString(std::make_shared<V3SalesTransactionDTO>()),
              "<SalesTransaction><ApplyTaxAfterDiscount>false</ApplyTaxAfterDiscount>"
              "<FinanceCharge>false</FinanceCharge></SalesTransaction>");
    auto invoice = std::make_shared<V3InvoiceDTO>();
    EXPECT_FALSE(v3test::contains(getXMLString(invoice), "Deposit"));
    invoice->deposit = base::Decimal::fromString("25.00");
    EXPECT_TRUE(v3test::contains(getXMLString(invoice), "</FinanceCharge><Deposit>25</Deposit></Invoice>"));
}

TEST(V3SalesTransactionDTOTest, LinkedTransactionsRoundTripInOrder) {
    auto invoice = std::make_shared<V3InvoiceDTO>();
    for (const char* id : {"41", "17"}) {
        auto linked = std::make_shared<V3TxnIdDTO>();
        linked->id = id;
        invoice->linkedTxnIDs.push_back(linked);
    }
    const std::string xml = getXMLString(invoice);
    EXPECT_TRUE(v3test::contains(xml, "<TxnId><id>41</id></TxnId><TxnId><id>17</id></TxnId>")) << xml;
    auto back = v3test::reread(invoice);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->linkedTxnIDs.size(), 2u);
    EXPECT_EQ(back->linkedTxnIDs[0]->id, "41");
    EXPECT_EQ(back->linkedTxnIDs[1]->id, "17");
}

}  // namespace
