/*
 * Registers the charge summary with the runtime class system and answers questions about it from
 * its stored strings. The card text is kept as it was set and shortened on each read, while the
 * voided and source checks compare whole strings without regard to letter case.
 */
#include "model/payment_processing/ZKPMerchantChargeReceipt.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "base/Strings.h"

const base::Class& ZKPMerchantChargeReceipt::runtimeClass =
    base::ClassBuilder<ZKPMerchantChargeReceipt>::lazy(
        "ZKPMerchantChargeReceipt", [](base::ClassBuilder<ZKPMerchantChargeReceipt>& c) {
            // The card digits are registered through getter and setter, the rest as plain members.
            // A read through this property thus gives the shortened text, even if a longer one was
            // stored.
            c.property("cardHolderName", &ZKPMerchantChargeReceipt::cardHolderName)
                .property("cardLast4Digits", &ZKPMerchantChargeReceipt::cardLast4Digits,
                          &ZKPMerchantChargeReceipt::setCardLast4Digits)
                .property("chargeTransactionId", &ZKPMerchantChargeReceipt::chargeTransactionId)
                .property("chargeTransactionDate", &ZKPMerchantChargeReceipt::chargeTransactionDate)
                .property("chargeAuthCode", &ZKPMerchantChargeReceipt::chargeAuthCode)
                .property("chargeStatus", &ZKPMerchantChargeReceipt::chargeStatus)
                .property("txnSource", &ZKPMerchantChargeReceipt::txnSource);
        });

std::optional<std::string> ZKPMerchantChargeReceipt::cardLast4Digits() const {
    if (!cardLast4Digits_) return std::nullopt;
    const std::string& digits = *cardLast4Digits_;
    // Returning early here also keeps size() - 4 from wrapping below zero. "1234" comes back
    // whole; "12345" has size 5, so the cut starts at 1 and gives "2345".
    if (base::utf16Length(digits) < 5) return digits;
    return digits.substr(digits.size() - 4);
}

// A receipt without a status counts as not voided. The test for a value must come first, as the
// comparison dereferences the optional.
bool ZKPMerchantChargeReceipt::isVoided() const {
    return chargeStatus && base::equalsCaseInsensitive(*chargeStatus, "VOIDED");
}

bool ZKPMerchantChargeReceipt::didChargeOriginateInZKMobile() const {
    return txnSource && base::equalsCaseInsensitive(*txnSource, "ZKMobile");
}

// Has a fixed prefix instead of the parent's text, and omits the transaction date too.
std::string ZKPMerchantChargeReceipt::description() const {
    return base::format("<#ZKPMerchantChargeReceipt cardHolderName=%@; chargeTransactionId=%@; chargeAuthCode=%@; "
                        "chargeStatus=%@; txnSource=%@>",
                        cardHolderName, chargeTransactionId, chargeAuthCode, chargeStatus, txnSource);
}
