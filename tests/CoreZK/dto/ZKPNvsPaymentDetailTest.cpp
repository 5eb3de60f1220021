/*
 * Checks that setting one kind of payment clears the kind held before, so that a detail never
 * holds two at once.
 */
#include <gtest/gtest.h>

#include "dto/ZKPNvsPaymentDetail.h"

TEST(NvsPaymentDetailTest, HoldsOneKindOfPaymentAtATime) {
    ZKPNvsPaymentDetail detail;
    auto check = std::make_shared<ZKPNvsCheckPayment>();
    check->setCheckNumber(std::string("1001"));
    detail.setCashPayment(std::make_shared<ZKPNvsCashPayment>());
    detail.setCheckPayment(check);
    EXPECT_EQ(detail.cashPayment(), nullptr);
    EXPECT_EQ(detail.checkPayment(), check);
    // The check set above has to give way to the card, as the cash payment gave way to the check.
    detail.setCreditCardPayment(std::make_shared<ZKPNvsCreditCardPayment>());
    EXPECT_EQ(detail.checkPayment(), nullptr);
    EXPECT_NE(detail.creditCardPayment(), nullptr);
    detail.setCashPayment(nullptr);  // clearing one leaves the others
    EXPECT_NE(detail.creditCardPayment(), nullptr);
}
