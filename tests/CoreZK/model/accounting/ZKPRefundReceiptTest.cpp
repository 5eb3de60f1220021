/*
 * Walks one refund receipt through validation in stages, supplying more data after each failure,
 * so that the order of the checks shows. A missing deposit account is reported first, then a
 * general sales code, and the completed receipt passes. The harness is built before the receipt
 * and stays alive to the end of the test.
 */
#include "model/accounting/ZKPRefundReceipt.h"

#include <gtest/gtest.h>

#include "CoreZK/support/SalesLines.h"
#include "CoreZK/support/TransactionModelHarness.h"

using accountingtest::SalesLines;
using accountingtest::TransactionModelHarness;

TEST(RefundReceiptTest, WithoutDepositAccountItFailsWith3301BeforeAnyOtherCheck) {
    TransactionModelHarness harness(TransactionModelHarness::Profile::US,
                                    base::Dictionary{{"salesTaxScheme", "ZKWSalesTaxScheme"}});
    EXPECT_EQ(ZKPEntityBase::v3EntityTypeOf<ZKPRefundReceipt>(), "RefundReceipt");
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPRefundReceipt>(), "refundReceipt");
    ZKPRefundReceipt refund;
    auto result = refund.validate();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), ZKPRefundReceipt::kErrorNoDepositAccount) << "even without lines";

    // With the account in place, the same call gets further and stops at a code that belongs to
    // the general sales checks.
    refund.setDepositToAccount(std::make_shared<ZKPAccount>());
    refund.setTotalAmount(base::Decimal::fromString("0"));
    result = refund.validate();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), 1063) << "the sales codes pass unchanged";

    refund.setTemplate(std::make_shared<ZKPTemplate>());
    refund.setTotalAmount(base::Decimal::fromString("10"));
    refund.setLineItems({SalesLines::regular("10")});
    refund.setTxnNumber(std::string("RR1"));
    // The transaction number is also readable as the receipt number.
    EXPECT_EQ(refund.receiptNumber(), std::optional<std::string>("RR1"));
    EXPECT_TRUE(refund.validate());
    EXPECT_NE(refund.description().find("RR1"), std::string::npos);
}
