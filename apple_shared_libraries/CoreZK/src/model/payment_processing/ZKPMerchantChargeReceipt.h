#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Object.h"

// The summary of a card charge that a sales receipt or a received payment keeps.
class ZKPMerchantChargeReceipt : public base::Object {
public:
    std::optional<std::string> cardHolderName;
    std::optional<std::string> chargeTransactionId;
    std::optional<base::Date> chargeTransactionDate;
    std::optional<std::string> chargeAuthCode;
    std::optional<std::string> chargeStatus;
    // Where the charge was taken.
    std::optional<std::string> txnSource;

    // None without a stored text; the text when it is shorter than 5 characters; else its last four.
    std::optional<std::string> cardLast4Digits() const;
    void setCardLast4Digits(std::optional<std::string> digits) { cardLast4Digits_ = std::move(digits); }
    // The status is "VOIDED" in any letter case.
    bool isVoided() const;
    // The source is "ZKMobile" in any letter case.
    bool didChargeOriginateInZKMobile() const;

    // Leaves out the card digits.
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> cardLast4Digits_;
};
