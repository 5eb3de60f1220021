/*
 * Checks a card charge from input to output: recognising the card type, validating each field,
 * shaping the holder's name, and building the nested map that is sent on. Each validator answers
 * with its own error code, and the whole-charge check runs them in a fixed order and returns the
 * first failure. A charge built from card reader data passes under looser rules than a typed-in
 * one. The last test makes sure that card data shows up neither in the descriptions of these
 * objects nor in the log. Clock and time zone are pinned, since expiry depends on the current
 * month.
 */
#include "model/payment_processing/ZKPMerchantChargeInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "base/Clock.h"
#include "base/TimeZone.h"
#include "model/payment_processing/ZKPMerchantChargeOperation.h"
#include "model/payment_processing/ZKPProcessPaymentRequest.h"
#include "utilities/ZKPLogger.h"

namespace {

// Gives "(none)" for a value that holds no string, so a missing entry fails the comparison instead
// of dereferencing null.
std::string textOf(const base::Value& value) { return value.asString() ? *value.asString() : "(none)"; }

// Success becomes 0, which lets a table of cases hold valid and invalid input in one column of
// codes.
std::int64_t codeOf(const ZKPValidationResult& result) { return result ? 0 : result.error().code(); }

// A typed-in charge that passes every check at the given moment.
ZKPMerchantChargeInfo typedCharge() {
    // The number goes through its setter, which also settles the card type; the other fields are
    // assigned as they are. "0130" is January 2030, well after the pinned date.
    ZKPMerchantChargeInfo charge;
    charge.setCreditCardNumber("4111 1111 1111 1111");
    charge.expirationDate = "0130";
    charge.cardHolderName = "John Doe";
    charge.securityCode = "123";
    charge.billingZip = "94043";
    return charge;
}

// The zone is fixed to UTC so that the current month does not depend on the machine, and the
// override is removed after each test.
class MerchantChargeInfoTest : public ::testing::Test {
protected:
    MerchantChargeInfoTest() { base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::utc()); }
    ~MerchantChargeInfoTest() override { base::TimeZone::setSystemTimeZoneForTesting(std::nullopt); }

    // Holds the clock still for as long as the fixture lives. A test may open a further scope for
    // another moment.
    base::Clock::VirtualScope clock_{base::Date(1802692800)};  // 2027-02-15 12:00 UTC
};

// Length counts as well as the leading digits: "1800" with 15 digits is type 6, with 16 digits
// type 0. "411" starts like the first number but is too short for any type. Each number is tried
// both through the static function and through the setter, which must agree.
TEST_F(MerchantChargeInfoTest, CardTypeByTheFirstRuleThatApplies) {
    struct Case {
        const char* number;
        std::int32_t type;
    };
    for (const Case& c : {Case{"4111111111111111", 1}, Case{"411", 0}, Case{"5105105105105100", 2},
                          Case{"371449635398431", 3}, Case{"341111111111111", 3}, Case{"6011111111111117", 5},
                          Case{"6500000000000002", 5}, Case{"180000000000000", 6}, Case{"1800000000000000", 0},
                          Case{"213100000000000", 6}, Case{"6200000000000005", 5}, Case{"3530111333300000", 5},
                          Case{"3095000000000000", 5}, Case{"30569309025904", 5}, Case{"3600000000000000", 5},
                          Case{"9999999999999999", 0}}) {
        EXPECT_EQ(ZKPMerchantChargeInfo::cardTypeForNumber(c.number), c.type) << c.number;
        ZKPMerchantChargeInfo charge;
        charge.setCreditCardNumber(c.number);
        EXPECT_EQ(charge.cardType(), c.type) << c.number;
    }
}

// Code 1550 stands for a wrong length and includes an empty or unset number; the 15-digit
// 371449635398431 with one more digit falls under it. The digits of 4111111111111111 add up to 30
// in the mod-ten sum and pass, while a final 2 makes 31 and gives 1551. 1800000000000000 also
// gives 1551 although its sum is 2 + 8 = 10: it is the number that has no card type.
TEST_F(MerchantChargeInfoTest, CardNumberLengthChecksumAndDigitsOnly) {
    struct Case {
        const char* number;
        std::int64_t code;
    };
    for (const Case& c : {Case{"4111111111111111", 0}, Case{"4111111111111112", 1551}, Case{"4111 1111 1111 1111", 0},
                          Case{"371449635398431", 0}, Case{"3714496353984310", 1550}, Case{"6011111111111117", 0},
                          Case{"1800000000000000", 1551}, Case{"411", 1550}, Case{"", 1550}}) {
        ZKPMerchantChargeInfo charge;
        charge.setCreditCardNumber(c.number);
        EXPECT_EQ(codeOf(charge.validateCardNumber()), c.code) << c.number;
    }
    ZKPMerchantChargeInfo none;
    EXPECT_EQ(codeOf(none.validateCardNumber()), 1550);

    // Spaces typed between the digits are no error: after validation the number reads back as
    // digits only, and type and last four digits agree with it.
    ZKPMerchantChargeInfo spaced;
    spaced.setCreditCardNumber("4111 1111 1111 1111");
    ASSERT_TRUE(spaced.validateCardNumber());
    EXPECT_EQ(spaced.creditCardNumber(), "4111111111111111");
    EXPECT_EQ(spaced.cardType(), 1);
    EXPECT_EQ(spaced.cardLast4Digits(), "1111");
    // A charge without a number passes the checksum, so the length check has to be the one that
    // rejects it.
    EXPECT_TRUE(ZKPMerchantChargeInfo().passesModTen());
}

// The length of the security code depends on the card type, so the number must be set first:
// 371449635398431 needs 4 digits, 4111111111111111 needs 3. Full-width digits are digits in
// Unicode but must be refused, in the code and in the zip alike. A zip has 5 digits, or 5 and 4
// joined by a hyphen; a space in its place fails.
TEST_F(MerchantChargeInfoTest, SecurityCodeAndZipAreAsciiPatterns) {
    struct Case {
        const char* number;
        std::optional<std::string> code;
        bool valid;
    };
    for (const Case& c : {Case{"4111111111111111", "123", true}, Case{"4111111111111111", "1234", false},
                          Case{"371449635398431", "1234", true}, Case{"371449635398431", "123", false},
                          Case{"4111111111111111", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", false},  // full width
                          Case{"4111111111111111", "   ", false}, Case{"4111111111111111", std::nullopt, false}}) {
        ZKPMerchantChargeInfo charge;
        charge.setCreditCardNumber(c.number);
        charge.securityCode = c.code;
        EXPECT_EQ(codeOf(charge.validateSecurityCode()), c.valid ? 0 : 1553) << c.code.value_or("(none)");
    }
    struct Zip {
        std::optional<std::string> zip;
        bool valid;
    };
    for (const Zip& z : {Zip{"94043", true}, Zip{"94043-1351", true}, Zip{"9404", false}, Zip{"94043 1351", false},
                         Zip{"\xEF\xBC\x99\xEF\xBC\x94\xEF\xBC\x90\xEF\xBC\x94\xEF\xBC\x93", false},
                         Zip{"", false}, Zip{std::nullopt, false}}) {
        ZKPMerchantChargeInfo charge;
        charge.billingZip = z.zip;
        EXPECT_EQ(codeOf(charge.validateBillingZip()), z.valid ? 0 : 1555) << z.zip.value_or("(none)");
    }
}

// The text is two digits of month and two of year, without a slash. A card is good through the
// whole of its month: "0127" passes in January 2027 and fails in February, while "0227" still
// passes in February. Month 13 is refused even though its year is not over.
TEST_F(MerchantChargeInfoTest, ExpiryAgainstTheCurrentMonth) {
    struct Case {
        base::Date now;
        std::optional<std::string> expiry;
        bool valid;
    };
    // The two moments lie 31 days apart, both at noon on the 15th, well away from the month's
    // edges.
    const base::Date february(1802692800), january(1800014400);
    for (const Case& c : {Case{february, "0127", false}, Case{january, "0127", true}, Case{february, "0227", true},
                          Case{february, "1226", false}, Case{february, "0330", true}, Case{february, "1327", false},
                          Case{february, "127", false}, Case{february, "01/27", false}, Case{february, "    ", false},
                          Case{february, std::nullopt, false}}) {
        // Replaces the fixture's time for this one case.
        base::Clock::VirtualScope clock(c.now);
        ZKPMerchantChargeInfo charge;
        charge.expirationDate = c.expiry;
        EXPECT_EQ(codeOf(charge.validateExpirationDate()), c.valid ? 0 : 1552) << c.expiry.value_or("(none)");
    }
}

// The limit is 30 characters, and a name of blanks counts as missing.
TEST_F(MerchantChargeInfoTest, HolderNameChecksAndForms) {
    struct Case {
        std::optional<std::string> name;
        bool valid;
    };
    for (const Case& c : {Case{std::string(30, 'a'), true}, Case{std::string(31, 'a'), false},
                          Case{"     ", false}, Case{std::nullopt, false}}) {
        ZKPMerchantChargeInfo charge;
        charge.cardHolderName = c.name;
        EXPECT_EQ(codeOf(charge.validateCardHolderName()), c.valid ? 0 : 1554);
    }
    struct Form {
        std::optional<std::string> name;
        std::optional<std::string> normalized, first, last;
    };
    // A slash means last name first, so "DOE/JOHN Q" becomes "John Q Doe". The last name is what
    // follows the first, minus a middle initial: "John Q. Doe" gives "Doe", "Mary Ann Smith" gives
    // "Ann Smith". With nothing after the initial, as in "John Q", the initial itself is the last
    // name. A single word has no last name, and an empty name gives nullopt for all three forms.
    // The Greek name checks that a capital sigma at the end of a word gets its final form.
    for (const Form& f :
         {Form{"DOE/JOHN Q", "John Q Doe", "John", "Doe"},
          Form{"mary ann SMITH", "Mary Ann Smith", "Mary", "Ann Smith"},
          Form{"JOHN Q. DOE", "John Q. Doe", "John", "Doe"}, Form{"JOHN Q", "John Q", "John", "Q"},
          Form{"CONFIGID=ABC", "configid=abc", "configid=abc", std::nullopt},
          Form{"Cher", "Cher", "Cher", std::nullopt},
          // Case maps in full Unicode, a decomposed accent staying on its letter.
          Form{"JOS\u00c9 \u00c1LVAREZ", "Jos\u00e9 \u00c1lvarez", "Jos\u00e9", "\u00c1lvarez"},
          Form{"\u00e9lodie dupont", "\u00c9lodie Dupont", "\u00c9lodie", "Dupont"},
          Form{"\u00d6ZT\u00dcRK/\u00e7A\u011eLA", "\u00c7a\u011fla \u00d6zt\u00fcrk", "\u00c7a\u011fla",
               "\u00d6zt\u00fcrk"},
          Form{"e\u0301MILE \u0394\u0397\u039c\u0397\u03a4\u03a1\u0397\u03a3",
               "E\u0301mile \u0394\u03b7\u03bc\u03b7\u03c4\u03c1\u03b7\u03c2", "E\u0301mile",
               "\u0394\u03b7\u03bc\u03b7\u03c4\u03c1\u03b7\u03c2"},
          Form{"", std::nullopt, std::nullopt, std::nullopt},
          Form{std::nullopt, std::nullopt, std::nullopt, std::nullopt}}) {
        ZKPMerchantChargeInfo charge;
        charge.cardHolderName = f.name;
        EXPECT_EQ(charge.normalizedName(), f.normalized) << f.name.value_or("(none)");
        EXPECT_EQ(charge.firstName(), f.first) << f.name.value_or("(none)");
        EXPECT_EQ(charge.lastName(), f.last) << f.name.value_or("(none)");
    }
}

// The order is number, expiry, holder name, security code, zip. Each case but the last spoils two
// neighbouring fields and expects the code of the earlier one, so swapping two checks would show
// up here. The order does not follow the codes: 1554 comes before 1553.
TEST_F(MerchantChargeInfoTest, WholeChargeStopsAtTheFirstFailureInOrder) {
    EXPECT_TRUE(typedCharge().validateCreditCard());
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(ZKPMerchantChargeInfo&);
        std::int64_t code;
    };
    for (const Case& c : {Case{[](ZKPMerchantChargeInfo& m) { m.setCreditCardNumber("41"); m.expirationDate.reset(); }, 1550},
                          Case{[](ZKPMerchantChargeInfo& m) { m.expirationDate = "0126"; m.cardHolderName.reset(); }, 1552},
                          Case{[](ZKPMerchantChargeInfo& m) { m.cardHolderName.reset(); m.securityCode.reset(); }, 1554},
                          Case{[](ZKPMerchantChargeInfo& m) { m.securityCode = "12"; m.billingZip.reset(); }, 1553},
                          Case{[](ZKPMerchantChargeInfo& m) { m.billingZip = "9404"; }, 1555}}) {
        ZKPMerchantChargeInfo charge = typedCharge();
        c.spoil(charge);
        EXPECT_EQ(codeOf(charge.validateCreditCard()), c.code);
    }
}

// The reader's values are cleaned on the way in: the name is trimmed and its runs of spaces shrink
// to one, and "01/30" loses its slash. The card type is taken from the reader, so it is 4 although
// the number alone would give 1. Checksum, security code and zip are not required here.
TEST_F(MerchantChargeInfoTest, CardReaderDataNeedsNoSecurityCodeZipOrChecksum) {
    ZKPCardReaderData data;
    data.manufacturer = "Reader Co";
    data.track1EncryptedData = "T1ENC";
    data.track2EncryptedData = "T2ENC";
    data.deviceSerialNumber = "DSN";
    data.keySerialNumber = "KSN";
    data.name = "  DOE/JOHN    Q  ";
    data.cardNumber = "4111111111111112";  // fails the checksum
    data.expiry = "01/30";
    data.cardType = 4;
    ZKPMerchantChargeInfo charge(data);
    EXPECT_TRUE(charge.isDataFromCardReader());
    EXPECT_EQ(charge.cardHolderName, "DOE/JOHN Q");
    EXPECT_EQ(charge.expirationDate, "0130");
    EXPECT_EQ(charge.cardType(), 4);
    EXPECT_EQ(charge.creditCardNumber(), "4111111111111112");
    EXPECT_TRUE(charge.validateCreditCard());

    // An empty number is still refused with 1550, even for card reader data.
    data.cardNumber = "";
    EXPECT_EQ(codeOf(ZKPMerchantChargeInfo(data).validateCreditCard()), 1550);
}

// The fields end up in nested dictionaries, which come into being only when something goes into
// them: an empty charge has no "chargeDetail" at all. An unset field leaves no key, so "ccvNumber"
// is absent and not stored as null. The holder name goes out in its normalized form, and the
// amount in cents.
TEST_F(MerchantChargeInfoTest, V3MapThroughDottedKeyPaths) {
    ZKPMerchantChargeInfo charge;
    charge.amount = base::Decimal::fromString("12.34");
    charge.creditCardToken = "TOKEN";
    charge.cardHolderName = "DOE/JOHN";
    charge.phoneNumber = "555";
    charge.track1EncryptedData = "T1";
    charge.manufacturer = "Reader Co";
    charge.geoLocation = std::make_shared<ZKPGeoLocation>(37.5, -122.25);
    const base::Dictionary map = charge.toV3Map();
    const base::Dictionary* detail = map.get("chargeDetail").asDictionary();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(*detail->get("amount").asDecimal(), base::Decimal::fromString("1234"));
    EXPECT_EQ(textOf(detail->get("ccToken")), "TOKEN");
    EXPECT_EQ(textOf(detail->get("ccName")), "John Doe");
    EXPECT_TRUE(detail->get("ccvNumber").isNull());
    EXPECT_FALSE(detail->contains("ccvNumber"));
    const base::Dictionary* reader = detail->get("cardReaderData").asDictionary();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(textOf(reader->get("track1")), "T1");
    EXPECT_EQ(textOf(reader->get("cardReaderType")), "Reader Co");
    EXPECT_FALSE(reader->contains("track2"));
    const base::Dictionary* device = map.get("device").asDictionary();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->contains("deviceId"));
    EXPECT_EQ(textOf(device->get("phoneNumber")), "555");
    EXPECT_EQ(map.get("location").asDictionary()->get("latitude").doubleValue(), 37.5);

    // The charge shares the location object, so marking it invalid here is enough to keep it out
    // of the next map.
    charge.geoLocation->setIsValid(false);
    EXPECT_FALSE(charge.toV3Map().contains("location"));
    EXPECT_FALSE(ZKPMerchantChargeInfo().toV3Map().contains("chargeDetail"));
    EXPECT_TRUE(ZKPMerchantChargeInfo::isSensitive());
}

TEST_F(MerchantChargeInfoTest, AmountIsWholeCentsRoundedHalfAwayFromZero) {
    struct Case {
        const char* amount;
        const char* cents;
    };
    for (const Case& c : {Case{"12.34", "1234"}, Case{"12.345", "1235"}, Case{"12.344", "1234"},
                          Case{"-12.345", "-1235"}, Case{"0.005", "1"}, Case{"7", "700"}}) {
        ZKPMerchantChargeInfo charge;
        charge.amount = base::Decimal::fromString(c.amount);
        const base::Dictionary map = charge.toV3Map();
        EXPECT_EQ(*map.get("chargeDetail").asDictionary()->get("amount").asDecimal(), base::Decimal::fromString(c.cents))
            << c.amount;
    }
}

// Fills the charge, both operations and the payment request with marked values, then searches
// their joined descriptions and the logged line for them. A new field holding card data needs its
// own marker here, or a leak of it would pass unnoticed.
TEST_F(MerchantChargeInfoTest, CardDataReachesNoLogLine) {
    zktest::LogCapture log;
    ZKPMerchantChargeInfo charge = typedCharge();
    charge.creditCardToken = "TOKEN-SECRET";
    charge.securityCode = "987";
    charge.track1EncryptedData = "TRACK1-SECRET";
    charge.track2EncryptedData = "TRACK2-SECRET";
    charge.track1Extract = "EXTRACT-SECRET";
    auto operation = std::make_shared<ZKPMerchantChargeOperation>();
    operation->creditCardToken = "TOKEN-SECRET";
    operation->securityCode = "987";
    operation->expirationDate = "0130";
    auto signature = std::make_shared<ZKPMerchantSignatureOperation>();
    signature->encodedData = "SIGNATURE-SECRET";
    // New operations carry random hex ids, which may hold any of the digit runs looked for below.
    operation->setOperationId("op-a");
    signature->setOperationId("op-b");
    auto direct = std::make_shared<ZKPProcessCCPaymentRequest>();
    direct->creditCardNumber = "4111111111111111";
    direct->securityCode = "987";
    direct->expirationDate = "0130";
    const std::string descriptions = charge.description() + operation->description() + signature->description() +
                                     direct->description();
    ZKP_LOG_INFO(descriptions);
    const std::string text = log.text();
    // Shows that the line was really captured; with an empty log the searches below would pass
    // without proving anything.
    EXPECT_NE(text.find("ZKPMerchantChargeInfo"), std::string::npos) << text;
    for (const char* secret : {"4111111111111111", "TOKEN-SECRET", "TRACK1-SECRET", "TRACK2-SECRET",
                               "EXTRACT-SECRET", "SIGNATURE-SECRET"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
    // These runs are so short that unrelated digits could contain them, so they are looked for in
    // the descriptions alone and not in the whole log text. "1111" also covers the last four
    // digits of the card.
    for (const char* secret : {"1111", "987", "0130"})
        EXPECT_EQ(descriptions.find(secret), std::string::npos) << secret << "\n" << descriptions;
}

}  // namespace
