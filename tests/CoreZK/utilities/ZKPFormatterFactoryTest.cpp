/*
 * Checks the factory that hands out number, currency and date formatters and keeps the shared ones
 * in a cache per thread. Most tests ask for a shared formatter, look up the same pointer in the
 * thread's cache by its key, and compare the texts it makes. Others change the locale, the time
 * zone, the preferences or the configured country and watch which formatters are built anew. A
 * worker thread serves to see that a reset reaches caches other than the caller's. The fixture
 * clears formatters and process-wide settings around each test, since a cached formatter would
 * otherwise carry an earlier test's surroundings along.
 */
#include "utilities/ZKPFormatterFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <semaphore>
#include <thread>

#include "CoreZK/support/FakeFinancialDataProvider.h"
#include "base/NotificationCenter.h"
#include "base/TimeZone.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPDataManager.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "utilities/ZKPThreadLocalCache.h"

namespace {

using Factory = ZKPFormatterFactory;
using Formatter = std::shared_ptr<base::NumberFormatter>;

// Expected texts are written for en_US, so the locale is pinned before the formatters are reset.
// Taking down also clears the configuration singleton, which drops languages and paths added by a
// test, and gives the zone and locale back to the system.
class ZKPFormatterFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
        Factory::resetFormatters();
    }
    void TearDown() override {
        Factory::resetFormatters();
        ZKPAppConfig::cleanup();
        base::TimeZone::setSystemTimeZoneForTesting(std::nullopt);
        base::Locale::setCurrentForTesting(std::nullopt);
    }
};

base::Decimal decimal(const char* text) { return base::Decimal::fromString(text); }

// A second thread that runs each task handed to it and waits for the next.
class Worker {
public:
    // The thread enters the loop at once and blocks on start_ until the first task.
    Worker() : thread_([this] { loop(); }) {}
    // An empty function is the signal to stop. The join must follow it, because destroying a
    // thread that is still joinable ends the process.
    ~Worker() {
        run({});
        thread_.join();
    }
    // Hands over one task and returns when it has finished, so a task may capture the caller's
    // locals by reference. The plain members need no lock: they are written before start_ is
    // released and read after it is acquired, and the same holds for results passed back through
    // done_. Calls must come from one thread at a time, as there is room for a single task.
    void run(std::function<void()> task) {
        task_ = std::move(task);
        stop_ = !task_;
        start_.release();
        // On a stop the loop returns without releasing done_, so waiting here would block forever.
        if (!stop_) done_.acquire();
    }

private:
    void loop() {
        for (;;) {
            start_.acquire();
            if (stop_) return;
            task_();
            done_.release();
        }
    }
    std::function<void()> task_;
    bool stop_ = false;
    std::binary_semaphore start_{0};
    std::binary_semaphore done_{0};
    // Declared last so that it is constructed last: the loop starts running at once and uses the
    // semaphores and the flag above.
    std::thread thread_;
};

// Each kind comes as a pair that differs in the zero before the decimal separator, and each half
// has its own cache key. The amounts also need rounding: 0.25 to one digit is a tie and goes up to
// .3, and 0.123456789 to seven digits becomes .1234568.
TEST_F(ZKPFormatterFactoryTest, DecimalFormattersWithAndWithoutZero) {
    const struct {
        std::function<Formatter(bool)> shared;
        std::string_view plainKey;
        std::string_view withZeroKey;
        const char* amount;
        const char* plainText;
        const char* withZeroText;
    } cases[] = {
        {Factory::sharedDecimalFormatterDefaultWithZero, Factory::kDecimalDefaultFormatterKey,
         Factory::kDecimalDefaultWithZeroFormatterKey, "0.5", ".50", "0.50"},
        {Factory::sharedDecimalFormatterWithOneFractionDigitWithZero, Factory::kDecimalOneFractionDigitFormatterKey,
         Factory::kDecimalOneFractionDigitWithZeroFormatterKey, "0.25", ".3", "0.3"},
        {Factory::sharedDecimalFormatterWithFiveFractionDigitsWithZero, Factory::kDecimalFiveFractionDigitsFormatterKey,
         Factory::kDecimalFiveFractionDigitsWithZeroFormatterKey, "-0.1234565", "-.12346", "-0.12346"},
        {Factory::sharedDecimalFormatterWithSevenFractionDigitsWithZero,
         Factory::kDecimalSevenFractionDigitsFormatterKey, Factory::kDecimalSevenFractionDigitsWithZeroFormatterKey,
         "0.123456789", ".1234568", "0.1234568"},
    };
    for (const auto& k : cases) {
        const auto plain = k.shared(false);
        const auto withZero = k.shared(true);
        EXPECT_NE(plain, withZero) << k.plainKey;
        // Pointers are compared, not texts, so this proves that the cache holds the very formatter
        // handed out. Looking up both keys after both calls shows that the second did not
        // overwrite the first.
        EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(k.plainKey), plain);
        EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(k.withZeroKey), withZero);
        EXPECT_EQ(plain->stringFromDecimal(decimal(k.amount)), k.plainText) << k.plainKey;
        EXPECT_EQ(withZero->stringFromDecimal(decimal(k.amount)), k.withZeroText) << k.withZeroKey;
    }
    // The entry without an argument must share the cache slot of the variant without the zero, not
    // build a twin.
    EXPECT_EQ(Factory::sharedDecimalFormatterDefault(), Factory::sharedDecimalFormatterDefaultWithZero(false));
    EXPECT_EQ(Factory::sharedDecimalFormatterWithSevenFractionDigits(),
              Factory::sharedDecimalFormatterWithSevenFractionDigitsWithZero(false));
}

// The one-digit kind has no minimum, so 2 stays "2", while the others fill up to two digits and
// give "2.00". A tie goes away from zero: 2.345 becomes 2.35, where rounding to even would give
// 2.34. The last amount has 20 significant digits, more than a double can hold, so it would come
// out wrong if the value passed through one.
TEST_F(ZKPFormatterFactoryTest, DecimalTexts) {
    const struct {
        const char* amount;
        const char* two;
        const char* one;
        const char* five;
        const char* seven;
    } cases[] = {
        {"1234567.891", "1,234,567.89", "1,234,567.9", "1,234,567.891", "1,234,567.891"},
        {"2", "2.00", "2", "2.00", "2.00"},
        {"2.345", "2.35", "2.3", "2.345", "2.345"},
        {"-5.55", "-5.55", "-5.6", "-5.55", "-5.55"},
        {"98765432109876543.215", "98,765,432,109,876,543.22", "98,765,432,109,876,543.2",
         "98,765,432,109,876,543.215", "98,765,432,109,876,543.215"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Factory::sharedDecimalFormatterDefault()->stringFromDecimal(decimal(k.amount)), k.two);
        EXPECT_EQ(Factory::sharedDecimalFormatterWithOneFractionDigit()->stringFromDecimal(decimal(k.amount)), k.one);
        EXPECT_EQ(Factory::sharedDecimalFormatterWithFiveFractionDigits()->stringFromDecimal(decimal(k.amount)), k.five);
        EXPECT_EQ(Factory::sharedDecimalFormatterWithSevenFractionDigits()->stringFromDecimal(decimal(k.amount)),
                  k.seven);
    }
}

// The minimum wins when the two limits contradict each other. With 3 and 1 the maximum becomes 3,
// and 1.23456 is written "1.235" instead of being cut to one digit.
TEST_F(ZKPFormatterFactoryTest, AMaximumBelowTheMinimumIsRaisedToIt) {
    const struct {
        std::int64_t min, max, expectedMax;
    } cases[] = {{3, 1, 3}, {2, 2, 2}, {0, 4, 4}, {5, 0, 5}};
    for (const auto& k : cases) {
        const auto formatter = Factory::newDecimalFormatterWithMinFractionDigits(k.min, k.max, true);
        EXPECT_EQ(formatter->minimumFractionDigits(), k.min);
        EXPECT_EQ(formatter->maximumFractionDigits(), k.expectedMax) << k.min << " " << k.max;
    }
    EXPECT_EQ(Factory::newDecimalFormatterWithMinFractionDigits(3, 1, true)->stringFromDecimal(decimal("1.23456")),
              "1.235");
    // Unlike the shared entries, this one builds a formatter on every call, even for equal
    // arguments, so a caller may alter its own without touching another's.
    EXPECT_NE(Factory::newDecimalFormatterWithMinFractionDigits(2, 2, false),
              Factory::newDecimalFormatterWithMinFractionDigits(2, 2, false));
}

// The percent style multiplies by 100 while formatting, so callers pass the fraction 0.25 for 25%,
// not the number 25.
TEST_F(ZKPFormatterFactoryTest, PercentFormatterTakesThePercentStyle) {
    const auto percent = Factory::sharedPercentFormatter();
    EXPECT_EQ(percent->numberStyle(), base::NumberFormatter::Style::Percent);
    EXPECT_EQ(percent->stringFromDecimal(decimal("0.25")), "25%");
    EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(Factory::kPercentFormatterKey), percent);
}

// The same amounts run through four kinds of formatter. Ties show the rounding: 2.5 becomes $3 and
// -5.45 becomes -$5.5, away from zero on both sides, where rounding to even would give $2 and
// -$5.4. The minus sign stands before the symbol in every negative text.
TEST_F(ZKPFormatterFactoryTest, CurrencyTextsOfEveryKind) {
    const auto usd = std::optional<std::string>("USD");
    const auto decimalKind = Factory::sharedCurrencyDecimalFormatterForCurrencyCode(usd, "US");
    const auto one = Factory::sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode(usd, "US");
    const auto seven = Factory::sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode(usd, "US");
    const auto rounded = Factory::sharedCurrencyRoundedFormatterForCurrencyCode(usd, "US");
    const struct {
        const char* amount;
        const char* decimalText;
        const char* oneText;
        const char* sevenText;
        const char* roundedText;
    } cases[] = {
        {"1234567.89", "$1,234,567.89", "$1,234,567.9", "$1,234,567.89", "$1,234,568"},
        {"10", "$10.00", "$10", "$10.00", "$10"},
        {"2.345", "$2.35", "$2.3", "$2.345", "$2"},
        {"2.5", "$2.50", "$2.5", "$2.50", "$3"},
        {"0.123456789", "$0.12", "$0.1", "$0.1234568", "$0"},
        {"-5.45", "-$5.45", "-$5.5", "-$5.45", "-$5"},
        {"-1234.5", "-$1,234.50", "-$1,234.5", "-$1,234.50", "-$1,235"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(decimalKind->stringFromDecimal(decimal(k.amount)), k.decimalText) << k.amount;
        EXPECT_EQ(one->stringFromDecimal(decimal(k.amount)), k.oneText) << k.amount;
        EXPECT_EQ(seven->stringFromDecimal(decimal(k.amount)), k.sevenText) << k.amount;
        EXPECT_EQ(rounded->stringFromDecimal(decimal(k.amount)), k.roundedText) << k.amount;
    }
    // Both limits are zero, so no separator or digits follow even for a whole amount such as 10.
    EXPECT_EQ(rounded->minimumFractionDigits(), 0);
    EXPECT_EQ(rounded->maximumFractionDigits(), 0);
    // The rounded kind keeps the builder's negative format: its own minus sign before the positive pattern.
    const auto built = Factory::newCurrencyFormatter();
    EXPECT_EQ(built->negativeFormat(), built->minusSign() + built->positiveFormat());
    EXPECT_EQ(rounded->negativePrefix(), built->negativePrefix());
    EXPECT_EQ(decimalKind->negativeFormat().substr(0, 1), "-");
}

// The cache key is the kind's name, followed by a dash and the code when there is one. The country
// is not part of it, so it counts while an entry is being built and is ignored once the entry
// exists.
TEST_F(ZKPFormatterFactoryTest, KeysNameTheCodeAndNeverTheCountry) {
    const auto first = Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US");
    EXPECT_EQ(Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "CA"), first);
    EXPECT_EQ(Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", std::nullopt), first);
    EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(
                  "ZKP_SHARED_CURRENCY_DECIMAL_FORMATTER-USD"),
              first);

    // Without a code the key has no suffix, which keeps this entry apart from the USD one.
    const auto bare = Factory::sharedCurrencyDecimalFormatterForCurrencyCode(std::nullopt, "CA");
    EXPECT_NE(bare, first);
    EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(
                  "ZKP_SHARED_CURRENCY_DECIMAL_FORMATTER"),
              bare);
    // Built for "CA" above and returned for "US" here: the first caller's country stays in force
    // until the formatters are reset.
    EXPECT_EQ(Factory::sharedCurrencyDecimalFormatterForCurrencyCode(std::nullopt, "US"), bare);

    const struct {
        std::function<Formatter()> shared;
        const char* key;
    } kinds[] = {
        {[] { return Factory::sharedCurrencyDecimalFormatterWithOneFractionDigitForCurrencyCode("EUR", "US"); },
         "ZKP_SHARED_CURRENCY_WITH_ONE_FRACTION_DIGIT_FORMATTER-EUR"},
        {[] { return Factory::sharedCurrencyDecimalFormatterWithSevenFractionDigitsForCurrencyCode("EUR", "US"); },
         "ZKP_SHARED_CURRENCY_WITH_SEVEN_FRACTION_DIGITS_FORMATTER-EUR"},
        {[] { return Factory::sharedCurrencyRoundedFormatterForCurrencyCode(std::nullopt, std::nullopt); },
         "ZKP_SHARED_CURRENCY_ROUNDED_FORMATTER"},
    };
    for (const auto& k : kinds) {
        const auto formatter = k.shared();
        EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(k.key), formatter) << k.key;
        // A second request must return the cached formatter, not merely an equal one.
        EXPECT_EQ(k.shared(), formatter) << k.key;
    }
}

// The symbol is the one the current locale uses for the code, and it goes into both the plain and
// the international field. In en_US the Canadian dollar is "CA$", even though the country passed
// in is "CA".
TEST_F(ZKPFormatterFactoryTest, ACodeTakesTheCurrentLocalesSymbol) {
    const auto euro = Factory::sharedCurrencyDecimalFormatterForCurrencyCode("EUR", "US");
    EXPECT_EQ(euro->currencyCode(), "EUR");
    EXPECT_EQ(euro->currencySymbol(), base::Locale("en_US").currencySymbolForCode("EUR"));
    EXPECT_EQ(euro->internationalCurrencySymbol(), euro->currencySymbol());
    const auto canadian = Factory::internalCurrencyFormatterForCurrencyCode("CAD", "CA");
    EXPECT_EQ(canadian->currencySymbol(), "CA$");
    EXPECT_EQ(canadian->internationalCurrencySymbol(), "CA$");
}

// A locale for the currency is put together from the country and a preferred language, here "CA"
// and "fr-CA" to fr_CA. It is needed when no code is given: with a code the current locale serves,
// and with neither code nor country there is none.
TEST_F(ZKPFormatterFactoryTest, WithoutACodeTheCountryAndLanguageChooseTheCurrency) {
    ZKPAppConfig::sharedInstance()->addLanguage("fr-CA");
    ASSERT_EQ(ZKPAppConfig::sharedInstance()->preferredLanguages().back(), "fr-CA");
    EXPECT_EQ(Factory::currentLocaleForCurrencyCode(std::nullopt, "CA"), base::Locale("fr_CA"));
    EXPECT_EQ(Factory::currentLocaleForCurrencyCode("USD", "CA"), base::Locale("en_US"));
    EXPECT_EQ(Factory::currentLocaleForCurrencyCode(std::nullopt, std::nullopt), std::nullopt);

    const auto canadian = Factory::sharedCurrencyDecimalFormatterForCurrencyCode(std::nullopt, "CA");
    // A formatter made directly for fr_CA supplies the expected symbol, so the comparison does not
    // depend on the factory.
    const base::NumberFormatter frenchCanadian(base::NumberFormatter::Style::Currency, base::Locale("fr_CA"));
    EXPECT_EQ(canadian->currencyCode(), "CAD");
    EXPECT_EQ(canadian->currencySymbol(), frenchCanadian.currencySymbol());
    EXPECT_EQ(canadian->internationalCurrencySymbol(), frenchCanadian.currencySymbol());
    EXPECT_EQ(canadian->currencySymbol(), "$");
    // Everything else stays the current locale's.
    EXPECT_EQ(canadian->stringFromDecimal(decimal("1234.5")), "$1,234.50");

    // With no code and no country the currency is the current locale's own, USD for en_US.
    const auto home = Factory::internalCurrencyFormatterForCurrencyCode(std::nullopt, std::nullopt);
    EXPECT_EQ(home->currencyCode(), "USD");
    EXPECT_EQ(home->currencySymbol(), "$");
}

// The entries without arguments read the home currency from the provider's preferences and must
// land on the same keys as the entries given a code. The second half takes the preferences away,
// so that the configured country has to choose.
TEST_F(ZKPFormatterFactoryTest, EntriesWithoutArgumentsTakeTheCompanyCurrencyAndTheConfiguredCountry) {
    auto provider = accountingtest::FakeFinancialDataProvider::install();
    provider->preferences = std::make_shared<ZKPCompanyPreferences>();
    provider->preferences->setStringValue("EUR", PREFS_HOME_CURRENCY);
    EXPECT_EQ(Factory::currentCurrencyCode(provider->preferences.get()), "EUR");
    EXPECT_EQ(Factory::currentCurrencyCode(nullptr), std::nullopt);

    const struct {
        std::function<Formatter()> shared;
        const char* key;
    } kinds[] = {
        {Factory::sharedCurrencyDecimalFormatter, "ZKP_SHARED_CURRENCY_DECIMAL_FORMATTER-EUR"},
        {Factory::sharedCurrencyDecimalFormatterWithOneFractionDigit,
         "ZKP_SHARED_CURRENCY_WITH_ONE_FRACTION_DIGIT_FORMATTER-EUR"},
        {Factory::sharedCurrencyDecimalFormatterWithSevenFractionDigits,
         "ZKP_SHARED_CURRENCY_WITH_SEVEN_FRACTION_DIGITS_FORMATTER-EUR"},
        {Factory::sharedCurrencyRoundedFormatter, "ZKP_SHARED_CURRENCY_ROUNDED_FORMATTER-EUR"},
    };
    for (const auto& k : kinds) {
        const auto formatter = k.shared();
        EXPECT_EQ(formatter->currencyCode(), "EUR") << k.key;
        EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(k.key), formatter) << k.key;
    }

    // Without preferences the code is none, and the configured country chooses the currency once a
    // preferred language is known.
    provider->preferences = nullptr;
    // The country is set before any formatter without a code is requested, since the entry would
    // otherwise be cached without it.
    ZKPAppConfig::sharedInstance()->setConfigurationPath(
        std::make_shared<ZKPPlatformConfigurationPath>("QBO", "CA", std::nullopt));
    // With a language already known, the next request would yield CAD at once and the USD case
    // could not be seen.
    ASSERT_TRUE(ZKPAppConfig::sharedInstance()->preferredLanguages().empty());
    const auto bare = Factory::sharedCurrencyDecimalFormatter();
    EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::NumberFormatter>(
                  "ZKP_SHARED_CURRENCY_DECIMAL_FORMATTER"),
              bare);
    EXPECT_EQ(bare->currencyCode(), "USD");
    ZKPAppConfig::sharedInstance()->addLanguage("en");
    // A different kind is asked for on purpose. The decimal one is already cached under its bare
    // key with USD and would come back unchanged, whereas the rounded one is built now, with the
    // language known.
    EXPECT_EQ(Factory::sharedCurrencyRoundedFormatter()->currencyCode(), "CAD");
}

// The local formatters follow the system zone and the UTC ones do not, so a single instant shows
// as two different days. A day held as an instant in UTC would shift by one if it were written
// with a local formatter.
TEST_F(ZKPFormatterFactoryTest, DatesInTheLocalZoneAndDaysInUTC) {
    base::TimeZone::setSystemTimeZoneForTesting(base::TimeZone::withIdentifier("Pacific/Kiritimati"));
    // The reset follows the zone change, so that formatters made under the earlier zone cannot
    // answer below.
    Factory::resetFormatters();
    // 2026-03-05 at noon UTC is already the 6th in UTC+14.
    const base::Date day(1772712000);
    const struct {
        std::function<std::shared_ptr<base::DateFormatter>()> local;
        std::function<std::shared_ptr<base::DateFormatter>()> utc;
        const char* localText;
        const char* utcText;
    } cases[] = {
        {Factory::sharedDateFormatterShort, Factory::sharedDateFormatterShortUTC, "3/6/26", "3/5/26"},
        {Factory::sharedDateFormatterMedium, Factory::sharedDateFormatterMediumUTC, "Mar 6, 2026", "Mar 5, 2026"},
        {Factory::sharedDateFormatterLong, Factory::sharedDateFormatterLongUTC, "March 6, 2026", "March 5, 2026"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.local()->stringFromDate(day), k.localText);
        EXPECT_EQ(k.utc()->stringFromDate(day), k.utcText);
        // Asking twice gives the same formatter, while local and UTC variants stay separate
        // objects.
        EXPECT_EQ(k.local(), k.local());
        EXPECT_NE(k.local(), k.utc());
        EXPECT_EQ(k.utc()->timeStyle(), base::DateFormatter::Style::None);
    }
    // Noon plus fourteen hours is two in the morning of the next day, written in 24-hour form.
    EXPECT_EQ(Factory::sharedDateFormatterCustomDateTime()->stringFromDate(day), "2026-03-06 02:00:00");
    EXPECT_EQ(ZKPThreadLocalCache::getCachedObjectForKey<base::DateFormatter>(
                  Factory::kDateCustomDateTimeFormatterKey),
              Factory::sharedDateFormatterCustomDateTime());
}

// Formatters are held per thread, so the worker and the test thread get different ones for the
// same code. Opening the database must retire both. The old pointers are kept until the end, which
// also means that a new formatter cannot reuse an old one's address and pass for it.
TEST_F(ZKPFormatterFactoryTest, ACacheOpenMakesEveryThreadBuildANewFormatter) {
    Worker worker;
    Formatter elsewhere;
    worker.run([&] { elsewhere = Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US"); });
    const auto here = Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US");
    EXPECT_NE(here, elsewhere);
    Formatter again;
    worker.run([&] { again = Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US"); });
    // The worker's own cache works between tasks, so the change seen after the notification is due
    // to that notification.
    EXPECT_EQ(again, elsewhere);

    // Posted on the test thread alone. The worker has to pick the change up by its next request,
    // as nothing else is run there in between.
    base::NotificationCenter::defaultCenter().post(ZKPN_DB_OPENED);
    EXPECT_NE(Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US"), here);
    worker.run([&] { again = Factory::sharedCurrencyDecimalFormatterForCurrencyCode("USD", "US"); });
    EXPECT_NE(again, elsewhere);
}

// A cached formatter keeps the separators of the locale it was built under, so it is stale after a
// change. Numbers and dates are both checked on this thread, and numbers on the worker as well.
TEST_F(ZKPFormatterFactoryTest, ALocaleChangeMakesEveryThreadBuildANewFormatter) {
    Worker worker;
    Formatter elsewhere;
    worker.run([&] { elsewhere = Factory::sharedDecimalFormatterDefault(); });
    const auto here = Factory::sharedDecimalFormatterDefault();
    const auto date = Factory::sharedDateFormatterMediumUTC();

    base::Locale::setCurrentForTesting(base::Locale("de_DE"));
    const auto renewed = Factory::sharedDecimalFormatterDefault();
    EXPECT_NE(renewed, here);
    // German swaps the two separators, so 1234.5 reads "1.234,50". This shows that the new
    // formatter really took the new locale and is not just another object.
    EXPECT_EQ(renewed->stringFromDecimal(decimal("1234.5")), "1.234,50");
    EXPECT_NE(Factory::sharedDateFormatterMediumUTC(), date);
    Formatter again;
    worker.run([&] { again = Factory::sharedDecimalFormatterDefault(); });
    EXPECT_NE(again, elsewhere);
    // The variant without the leading zero keeps that trait under the new locale: 0.5 is ",50".
    EXPECT_EQ(again->stringFromDecimal(decimal("0.5")), ",50");
}

// The decision rests on the symbol the current locale shows for the code, not on the text the
// formatter holds. That is why "US dollars" stays: en_US shows "$" for USD, which is already one
// character. For USD in en_CA the shown symbol is "US$", so it becomes "$".
TEST_F(ZKPFormatterFactoryTest, OnlyADollarSymbolOfSeveralCharactersBecomesASingleDollarSign) {
    const struct {
        const char* locale;
        const char* code;
        const char* symbolBefore;
        const char* symbolAfter;
    } cases[] = {
        {"en_US", "USD", "$", "$"},        // exactly "$": unchanged
        {"en_US", "USD", "US dollars", "US dollars"},  // display symbol "$": the formatter's own stays
        {"en_US", "CAD", "CA$", "$"},
        {"en_CA", "USD", "US$", "$"},
        {"en_US", "EUR", "\u20AC", "\u20AC"},  // no "$": unchanged
    };
    for (const auto& k : cases) {
        // The locale must be in place before the formatter is made and the call follows, because
        // the same code gives different symbols in different locales.
        base::Locale::setCurrentForTesting(base::Locale(k.locale));
        base::NumberFormatter formatter(base::NumberFormatter::Style::Currency);
        formatter.setCurrencyCode(k.code);
        formatter.setCurrencySymbol(k.symbolBefore);
        formatter.setInternationalCurrencySymbol(k.symbolBefore);
        // The formatter is changed in place. Both symbol fields start with the same text, so the
        // checks below would notice if one of them were left behind.
        Factory::forceToSingleCharacterDollarSignIfNecessary(formatter);
        EXPECT_EQ(formatter.currencySymbol(), k.symbolAfter) << k.locale << " " << k.code;
        EXPECT_EQ(formatter.internationalCurrencySymbol(), k.symbolAfter) << k.locale << " " << k.code;
    }
}

}  // namespace
