/*
 * Checks two small rules of the receipt model with tables of inputs: the card number is cut to its
 * last four characters, and the status and source texts are compared without regard to letter
 * case.
 */
#include "model/payment_processing/ZKPMerchantChargeReceipt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(MerchantChargeReceiptTest, LastFourDigits) {
    struct Case {
        std::optional<std::string> stored, answer;
    };
    // Texts of four characters or fewer come back unchanged, and an empty text stays distinct from
    // none at all.
    for (const Case& c : {Case{"1234", "1234"}, Case{"4111111111115678", "5678"}, Case{"12345", "2345"},
                          Case{"", ""}, Case{std::nullopt, std::nullopt}}) {
        ZKPMerchantChargeReceipt receipt;
        receipt.setCardLast4Digits(c.stored);
        EXPECT_EQ(receipt.cardLast4Digits(), c.answer) << c.stored.value_or("(none)");
    }
}

TEST(MerchantChargeReceiptTest, StatusAndSourceInAnyLetterCase) {
    struct Case {
        std::optional<std::string> text;
        bool voided, mobile;
    };
    for (const Case& c : {Case{"voided", true, false}, Case{"VOIDED", true, false}, Case{"zkmobile", false, true},
                          Case{"ZKMobile", false, true}, Case{"SETTLED", false, false},
                          Case{std::nullopt, false, false}}) {
        ZKPMerchantChargeReceipt receipt;
        // Both fields get the same text, so each row also proves that a status word does not count
        // as a source, nor the reverse.
        receipt.chargeStatus = c.text;
        receipt.txnSource = c.text;
        EXPECT_EQ(receipt.isVoided(), c.voided) << c.text.value_or("(none)");
        EXPECT_EQ(receipt.didChargeOriginateInZKMobile(), c.mobile) << c.text.value_or("(none)");
    }
}

}  // namespace
