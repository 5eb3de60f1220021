#include "model/payment_processing/ZKPMerchantChargeInfo.h"

#include <vector>

#include "base/Ascii.h"
#include "base/Calendar.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/Strings.h"
#include "base/TimeZone.h"
#include "framework_extensions/String+YVExtensions.h"
#include "utilities/ZKPUtilities.h"

const base::Class& ZKPMerchantChargeInfo::runtimeClass = base::ClassBuilder<ZKPMerchantChargeInfo>::lazy(
    "ZKPMerchantChargeInfo", [](base::ClassBuilder<ZKPMerchantChargeInfo>& c) {
        c.property("amount", &ZKPMerchantChargeInfo::amount)
            .property("memo", &ZKPMerchantChargeInfo::memo)
            .property("creditCardNumber", &ZKPMerchantChargeInfo::creditCardNumber,
                      &ZKPMerchantChargeInfo::setCreditCardNumber)
            .property("creditCardToken", &ZKPMerchantChargeInfo::creditCardToken)
            .property("cardType", &ZKPMerchantChargeInfo::cardType, &ZKPMerchantChargeInfo::setCardType)
            .property("expirationDate", &ZKPMerchantChargeInfo::expirationDate)
            .property("cardHolderName", &ZKPMerchantChargeInfo::cardHolderName)
            .property("billingZip", &ZKPMerchantChargeInfo::billingZip)
            .property("securityCode", &ZKPMerchantChargeInfo::securityCode)
            .property("track1EncryptedData", &ZKPMerchantChargeInfo::track1EncryptedData)
            .property("track2EncryptedData", &ZKPMerchantChargeInfo::track2EncryptedData)
            .property("track3EncryptedData", &ZKPMerchantChargeInfo::track3EncryptedData)
            .property("track1Extract", &ZKPMerchantChargeInfo::track1Extract)
            .property("deviceSerialNumber", &ZKPMerchantChargeInfo::deviceSerialNumber)
            .property("keySerialNumber", &ZKPMerchantChargeInfo::keySerialNumber)
            .property("manufacturer", &ZKPMerchantChargeInfo::manufacturer)
            .property("geoLocation", &ZKPMerchantChargeInfo::geoLocation)
            .property("phoneNumber", &ZKPMerchantChargeInfo::phoneNumber);
    });

namespace {

// The value of the text's first `count` characters, read as their leading ASCII digits (0 without any).
int leadingValue(std::string_view text, std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count && i < text.size() && base::isAsciiDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::string digitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if (base::isAsciiDigit(c)) out.push_back(c);
    return out;
}

bool isPresent(const std::optional<std::string>& text) { return text && !isBlank(*text); }

bool isEmptyText(const std::optional<std::string>& text) { return !text || text->empty(); }

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (std::string_view word : base::split(text, " ")) words.emplace_back(word);
    return words;
}

std::string joined(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

// Sets the value under a dotted key path, each dot opening a nested dictionary; a null value is left out.
void setAtKeyPath(base::Dictionary& map, std::string_view path, base::Value value) {
    if (value.isNull()) return;
    const auto dot = path.find('.');
    if (dot == std::string_view::npos) {
        map.set(std::string(path), std::move(value));
        return;
    }
    base::Value& child = map[std::string(path.substr(0, dot))];
    if (!child.asDictionary()) child = base::Value(base::Dictionary());
    setAtKeyPath(*child.asDictionary(), path.substr(dot + 1), std::move(value));
}

// A single letter, with or without a period, in any letter case.
bool isMiddleInitial(std::string word) {
    for (char& c : word) c = base::toAsciiLower(c);
    return ZKPUtilities::regexMatch("(^[a-z]$)|(^[a-z]\\.$)", word);
}

base::Value textValue(const std::optional<std::string>& text) { return text ? base::Value(*text) : base::Value(); }

}  // namespace

ZKPMerchantChargeInfo::ZKPMerchantChargeInfo(const ZKPCardReaderData& data)
    : track1EncryptedData(data.track1EncryptedData),
      track2EncryptedData(data.track2EncryptedData),
      track3EncryptedData(data.track3EncryptedData),
      track1Extract(data.track1Extract),
      deviceSerialNumber(data.deviceSerialNumber),
      keySerialNumber(data.keySerialNumber),
      manufacturer(data.manufacturer),
      creditCardNumber_(data.cardNumber),
      cardType_(data.cardType) {
    if (data.name) cardHolderName = stringByRemovingExtraneousWhitespace(*data.name);
    if (data.expiry) expirationDate = digitsOnly(*data.expiry);
}

void ZKPMerchantChargeInfo::setCreditCardNumber(OptionalString number) {
    creditCardNumber_ = std::move(number);
    cardType_ = cardTypeForNumber(creditCardNumber_.value_or(""));
}

std::int32_t ZKPMerchantChargeInfo::cardTypeForNumber(std::string_view number) {
    const std::size_t length = base::utf16Length(number);
    if (length < 4) return 0;
    const int d1 = leadingValue(number, 1), d2 = leadingValue(number, 2), d3 = leadingValue(number, 3),
              d4 = leadingValue(number, 4);
    if (d1 == 4) return 1;
    if (d2 >= 51 && d2 <= 55) return 2;
    if (d2 == 34 || d2 == 37) return 3;
    if (d4 == 6011 || (d4 >= 6440 && d4 <= 6599)) return 5;
    if (length == 15 && (d4 == 1800 || d4 == 2131)) return 6;
    if (d2 == 62) return 5;
    if (d4 >= 3528 && d4 <= 3589) return 5;
    if (d4 == 3095 || (d3 >= 300 && d3 <= 305) || d2 == 36 || d2 == 38 || d2 == 39) return 5;
    return 0;
}

std::string ZKPMerchantChargeInfo::cardLast4Digits() const {
    if (!creditCardNumber_) return {};
    const std::string& number = *creditCardNumber_;
    return number.size() > 4 ? number.substr(number.size() - 4) : number;
}

std::optional<std::string> ZKPMerchantChargeInfo::normalizedName() const {
    if (isEmptyText(cardHolderName)) return std::nullopt;
    std::string name = *cardHolderName;
    std::string lower = base::lowercased(name);
    if (lower.starts_with("configid=")) return lower;
    if (const auto slash = name.find('/'); slash != std::string::npos)
        name = base::format("%@ %@", name.substr(slash + 1), name.substr(0, slash));
    std::vector<std::string> words = wordsOf(name);
    for (std::string& word : words) {
        word = base::lowercased(word);
        if (word.empty()) continue;
        const std::size_t first = base::decodeUtf8(word, 0).size;
        word = base::uppercased(std::string_view(word).substr(0, first)) + word.substr(first);
    }
    return joined(words, 0);
}

std::optional<std::string> ZKPMerchantChargeInfo::firstName() const {
    const auto name = normalizedName();
    if (!name) return std::nullopt;
    return wordsOf(*name).front();
}

std::optional<std::string> ZKPMerchantChargeInfo::lastName() const {
    const auto name = normalizedName();
    if (!name) return std::nullopt;
    std::vector<std::string> words = wordsOf(*name);
    if (words.size() < 2) return std::nullopt;
    std::size_t from = 1;
    if (words.size() > 2 && isMiddleInitial(words[1])) from = 2;
    return joined(words, from);
}

bool ZKPMerchantChargeInfo::isDataFromCardReader() const {
    return !isEmptyText(track1EncryptedData) || !isEmptyText(track2EncryptedData);
}

bool ZKPMerchantChargeInfo::isCCLengthValid() {
    if (isDataFromCardReader()) return !isEmptyText(creditCardNumber_);
    std::string digits = digitsOnly(creditCardNumber_.value_or(""));
    const std::size_t wanted = cardTypeForNumber(digits) == 3 ? 15 : 16;
    if (digits.size() != wanted) return false;
    setCreditCardNumber(std::move(digits));
    return true;
}

bool ZKPMerchantChargeInfo::passesModTen() const {
    const std::string& number = creditCardNumber_ ? *creditCardNumber_ : std::string();
    int sum = 0;
    bool doubled = false;
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        if (!base::isAsciiDigit(*it)) return false;
        int digit = *it - '0';
        if (doubled) {
            digit *= 2;
            if (digit >= 10) digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

ZKPValidationResult ZKPMerchantChargeInfo::validateCardNumber() {
    if (!creditCardNumber_ || !isCCLengthValid()) return zkpValidationFailure(kInvalidCardNumberLength);
    if (isDataFromCardReader()) return {};
    if (cardType_ == 0 || cardType_ == 4 || cardType_ == 6) return zkpValidationFailure(kInvalidCardNumber);
    return passesModTen() ? ZKPValidationResult() : zkpValidationFailure(kInvalidCardNumber);
}

ZKPValidationResult ZKPMerchantChargeInfo::validateExpirationDate() const {
    if (!isPresent(expirationDate) || base::utf16Length(*expirationDate) != 4)
        return zkpValidationFailure(kInvalidExpirationDate);
    // The two-digit year is placed by the formatter's century window.
    const base::DateFormatter formatter("MMyy", base::Locale("en_US_POSIX"), base::TimeZone::systemTimeZone());
    const auto expiry = formatter.dateFromString(*expirationDate);
    if (!expiry) return zkpValidationFailure(kInvalidExpirationDate);
    const base::Calendar calendar = base::Calendar::currentCalendar();
    const base::DateComponents then = calendar.components(*expiry);
    const base::DateComponents now = calendar.components(base::Clock::now());
    const auto monthIndex = [](const base::DateComponents& c) { return c.year.value_or(0) * 12 + c.month.value_or(0); };
    if (monthIndex(then) < monthIndex(now)) return zkpValidationFailure(kInvalidExpirationDate);
    return {};
}

ZKPValidationResult ZKPMerchantChargeInfo::validateCardHolderName() const {
    if (!isPresent(cardHolderName) || base::utf16Length(*cardHolderName) > 30)
        return zkpValidationFailure(kInvalidCardHolderName);
    return {};
}

ZKPValidationResult ZKPMerchantChargeInfo::validateSecurityCode() const {
    const char* pattern = cardType_ == 3 ? "^[0-9]{4}$" : "^[0-9]{3}$";
    if (!isPresent(securityCode) || !ZKPUtilities::regexMatch(pattern, *securityCode))
        return zkpValidationFailure(kInvalidSecurityCode);
    return {};
}

ZKPValidationResult ZKPMerchantChargeInfo::validateBillingZip() const {
    if (!isPresent(billingZip) || !ZKPUtilities::regexMatch("(^[0-9]{5}$)|(^[0-9]{5}-[0-9]{4}$)", *billingZip))
        return zkpValidationFailure(kInvalidBillingZip);
    return {};
}

ZKPValidationResult ZKPMerchantChargeInfo::validateCreditCard() {
    if (auto r = validateCardNumber(); !r) return r;
    if (auto r = validateExpirationDate(); !r) return r;
    if (auto r = validateCardHolderName(); !r) return r;
    if (isDataFromCardReader()) return {};
    if (auto r = validateSecurityCode(); !r) return r;
    return validateBillingZip();
}

base::Dictionary ZKPMerchantChargeInfo::toV3Map() const {
    base::Dictionary map;
    // Whole cents: an amount finer than the cent is rounded half away from zero first.
    if (amount)
        setAtKeyPath(map, "chargeDetail.amount",
                     base::Value(amount->rounding(2, base::RoundingMode::Plain) * base::Decimal::fromInt64(100)));
    setAtKeyPath(map, "chargeDetail.ccToken", textValue(creditCardToken));
    setAtKeyPath(map, "chargeDetail.ccvNumber", textValue(securityCode));
    setAtKeyPath(map, "chargeDetail.ccName", textValue(normalizedName()));
    setAtKeyPath(map, "chargeDetail.ccExpiryDate", textValue(expirationDate));
    setAtKeyPath(map, "chargeDetail.billingZip", textValue(billingZip));
    setAtKeyPath(map, "chargeDetail.memo", textValue(memo));
    // "device.deviceId": the library keeps no device identifier, so the pair is never written.
    setAtKeyPath(map, "device.phoneNumber", textValue(phoneNumber));
    if (geoLocation && geoLocation->isValid()) {
        setAtKeyPath(map, "location.latitude", base::Value(geoLocation->latitude()));
        setAtKeyPath(map, "location.longitude", base::Value(geoLocation->longitude()));
    }
    setAtKeyPath(map, "chargeDetail.cardReaderData.track1", textValue(track1EncryptedData));
    setAtKeyPath(map, "chargeDetail.cardReaderData.track2", textValue(track2EncryptedData));
    setAtKeyPath(map, "chargeDetail.cardReaderData.deviceSerialNumber", textValue(deviceSerialNumber));
    setAtKeyPath(map, "chargeDetail.cardReaderData.keySerialNumber", textValue(keySerialNumber));
    setAtKeyPath(map, "chargeDetail.cardReaderData.cardReaderType", textValue(manufacturer));
    return map;
}

std::string ZKPMerchantChargeInfo::description() const {
    ZKPMerchantChargeInfo probe = *this;
    const bool valid = probe.validateCreditCard().has_value();
    return base::format("<#ZKPMerchantChargeInfo cardHolderName=%@; normalizedName=%@; firstName=%@; lastName=%@; "
                        "cardType=%d; billingZip=%@; valid=%@>",
                        cardHolderName, normalizedName(), firstName(), lastName(), cardType_, billingZip,
                        valid ? "YES" : "NO");
}
