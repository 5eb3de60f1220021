#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"
#include "model/accounting/ZKPGeoLocation.h"
#include "model/accounting/ZKPValidation.h"

// What a card reader hands over for one swiped card.
struct ZKPCardReaderData {
    std::optional<std::string> manufacturer;
    std::optional<std::string> track1EncryptedData;
    std::optional<std::string> track2EncryptedData;
    std::optional<std::string> track3EncryptedData;
    std::optional<std::string> track1Extract;
    std::optional<std::string> deviceSerialNumber;
    std::optional<std::string> keySerialNumber;
    std::optional<std::string> name;
    std::optional<std::string> cardNumber;
    std::optional<std::string> expiry;
    std::int32_t cardType = 0;
};

// The data of one card charge, typed in or read from a card reader: it finds the card type, checks the data
// before a charge and writes the charge object of the V3 payment request. Card data never reaches the
// description; the charge object goes to the request layers marked sensitive.
class ZKPMerchantChargeInfo : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    static constexpr std::int64_t kInvalidCardNumberLength = 1550;
    static constexpr std::int64_t kInvalidCardNumber = 1551;
    static constexpr std::int64_t kInvalidExpirationDate = 1552;
    static constexpr std::int64_t kInvalidSecurityCode = 1553;
    static constexpr std::int64_t kInvalidCardHolderName = 1554;
    static constexpr std::int64_t kInvalidBillingZip = 1555;

    ZKPMerchantChargeInfo() = default;
    // Filled from a card reader: the name with runs of spaces made one and trimmed, the number as given
    // with the reader's type, the expiry's digits only.
    explicit ZKPMerchantChargeInfo(const ZKPCardReaderData& data);

    std::optional<base::Decimal> amount;
    OptionalString memo;
    OptionalString creditCardToken;
    // Four characters, month then two-digit year.
    OptionalString expirationDate;
    OptionalString cardHolderName;
    OptionalString billingZip;
    OptionalString securityCode;
    OptionalString track1EncryptedData;
    OptionalString track2EncryptedData;
    OptionalString track3EncryptedData;
    OptionalString track1Extract;
    OptionalString deviceSerialNumber;
    OptionalString keySerialNumber;
    OptionalString manufacturer;
    std::shared_ptr<ZKPGeoLocation> geoLocation;
    OptionalString phoneNumber;

    const OptionalString& creditCardNumber() const { return creditCardNumber_; }
    // Also sets the card type from the number.
    void setCreditCardNumber(OptionalString number);
    std::int32_t cardType() const { return cardType_; }
    void setCardType(std::int32_t type) { cardType_ = type; }

    // 0 unknown; 1, 2, 3, 5 or 6 by the number's leading digits.
    static std::int32_t cardTypeForNumber(std::string_view number);

    // The number's last four characters, the number itself when it is no longer, "" without one.
    std::string cardLast4Digits() const;
    std::optional<std::string> normalizedName() const;
    std::optional<std::string> firstName() const;
    std::optional<std::string> lastName() const;
    // A first or second track is not empty.
    bool isDataFromCardReader() const;

    // Card-reader data: a number is there. Typed data: the digits make 15 for type 3 and 16 for any other;
    // when they do, the number becomes its digits alone.
    bool isCCLengthValid();
    // The Luhn check; an empty number passes.
    bool passesModTen() const;

    [[nodiscard]] ZKPValidationResult validateCreditCard();
    [[nodiscard]] ZKPValidationResult validateCardNumber();
    // Against the current month of base::Clock in the user's calendar.
    [[nodiscard]] ZKPValidationResult validateExpirationDate() const;
    [[nodiscard]] ZKPValidationResult validateCardHolderName() const;
    [[nodiscard]] ZKPValidationResult validateSecurityCode() const;
    [[nodiscard]] ZKPValidationResult validateBillingZip() const;

    // The charge as the nested object of the V3 payment request; "chargeDetail.amount" holds whole cents.
    base::Dictionary toV3Map() const;
    // The charge object carries card data: a request holding it is marked sensitive.
    static constexpr bool isSensitive() { return true; }

    // Holder name and its forms, card type, billing ZIP and whether the data validates.
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    OptionalString creditCardNumber_;
    std::int32_t cardType_ = 0;
};
