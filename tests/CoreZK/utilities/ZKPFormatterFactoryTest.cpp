#include "utilities/ZKPFormatterFactory.h"

#include <gtest/gtest.h>

#include <thread>

#include "config/ZKPAppConfig.h"

namespace {

class ZKPFormatterFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        ZKPFormatterFactory::resetFormatters();
    }
    void TearDown() override {
        ZKPFormatterFactory::resetFormatters();
        ZKPAppConfig::cleanup();
        base::Locale::setCurrentForTesting(std::nullopt);
    }
};

base::Decimal decimal(const char* text) { return base::Decimal::fromString(text); }

TEST_F(ZKPFormatterFactoryTest, CurrencyDecimalTexts) {
    auto formatter = ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US");
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {
        {"1234567.89", "$1,234,567.89"}, {"10", "$10.00"}, {"2.345", "$2.35"}, {"2.344", "$2.34"},
        {"-5", "-$5.00"},                {"0", "$0.00"},   {"98765432109876543.21", "$98,765,432,109,876,543.21"},
    };
    for (const auto& k : cases) EXPECT_EQ(formatter->stringFromDecimal(decimal(k.amount)), k.text) << k.amount;
}

TEST_F(ZKPFormatterFactoryTest, OneFormatterPerCodeOnAThreadUntilReset) {
    auto first = ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US");
    EXPECT_EQ(ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "CA"), first);
    auto euro = ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode("EUR", "US");
    EXPECT_NE(euro, first);
    EXPECT_EQ(euro->currencyCode(), "EUR");
    EXPECT_EQ(euro->currencySymbol(), base::Locale("en_US").currencySymbolForCode("EUR"));
    EXPECT_EQ(euro->internationalCurrencySymbol(), euro->currencySymbol());

    ZKPFormatterFactory::resetFormatters();
    EXPECT_NE(ZKPFormatterFactory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US"), first);
}

TEST_F(ZKPFormatterFactoryTest, WithoutACodeTheCountryAndLanguageChooseTheCurrency) {
    ZKPAppConfig::sharedInstance()->addLanguage("fr-CA");
    EXPECT_EQ(ZKPFormatterFactory::currentLocaleForCurrencyCode(std::nullopt, "CA"), base::Locale("fr_CA"));
    EXPECT_EQ(ZKPFormatterFactory::currentLocaleForCurrencyCode("USD", "CA"), base::Locale("en_US"));
    EXPECT_EQ(ZKPFormatterFactory::currentLocaleForCurrencyCode(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(ZKPFormatterFactory::internalCurrencyFormatterForCurrencyCode(std::nullopt, "CA")->currencyCode(), "CAD");
    EXPECT_EQ(ZKPFormatterFactory::internalCurrencyFormatterForCurrencyCode(std::nullopt, std::nullopt)->currencyCode(),
              "USD");
}

TEST_F(ZKPFormatterFactoryTest, SharedDecimalFormattersOfTwoAndUpToFiveFractionDigits) {
    const struct {
        const char* amount;
        const char* two;
        const char* five;
    } cases[] = {
        {"1234567.891", "1,234,567.89", "1,234,567.891"}, {"2", "2.00", "2.00"},
        {"2.345", "2.35", "2.345"},                        {"0.1234565", "0.12", "0.12346"},
        {"-5.5", "-5.50", "-5.50"},                        {"98765432109876543.215", "98,765,432,109,876,543.22",
                                                            "98,765,432,109,876,543.215"},
    };
    const auto two = ZKPFormatterFactory::sharedDecimalFormatterDefault();
    const auto five = ZKPFormatterFactory::sharedDecimalFormatterWithFiveFractionDigits();
    for (const auto& k : cases) {
        EXPECT_EQ(two->stringFromDecimal(decimal(k.amount)), k.two) << k.amount;
        EXPECT_EQ(five->stringFromDecimal(decimal(k.amount)), k.five) << k.amount;
    }
}

TEST_F(ZKPFormatterFactoryTest, SharedDecimalFormattersAreKeptPerThreadUntilReset) {
    const auto two = ZKPFormatterFactory::sharedDecimalFormatterDefault();
    EXPECT_EQ(ZKPFormatterFactory::sharedDecimalFormatterDefault(), two);
    EXPECT_NE(ZKPFormatterFactory::sharedDecimalFormatterWithFiveFractionDigits(), two);
    std::shared_ptr<base::NumberFormatter> elsewhere;
    std::thread([&] { elsewhere = ZKPFormatterFactory::sharedDecimalFormatterDefault(); }).join();
    EXPECT_NE(elsewhere, two);

    base::Locale::setCurrentForTesting(base::Locale("de_DE"));
    ZKPFormatterFactory::resetFormatters();
    const auto renewed = ZKPFormatterFactory::sharedDecimalFormatterDefault();
    EXPECT_NE(renewed, two);
    EXPECT_EQ(renewed->stringFromDecimal(decimal("1234.5")), "1.234,50");
}

}  // namespace
