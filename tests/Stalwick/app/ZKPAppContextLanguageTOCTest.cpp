/*
 * Checks how the language folder for static and outage content is chosen, and how the tables of
 * available languages are fetched, stored and renewed. The choice compares preferred languages and
 * a country with a table, falling back to default entries when there is no table. Signed in, the
 * inputs are the system languages and the configuration's country; signed out, the configured
 * languages and the locale's country. Fetched tables go into persistent data and are read back by
 * a new context. Retries are run by advancing a virtual clock.
 */
#include <gtest/gtest.h>

#include "Stalwick/net/NetTestSupport.h"
#include "app/ZKPAppContext.h"
#include "app/ZKPLanguageTOCFetcher.h"
#include "base/Locale.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "utilities/ZKPUtilities.h"

namespace {

using nettest::TestService;
using Table = std::vector<std::string>;

class ZKPAppContextLanguageTOCTest : public nettest::ServiceTest {
protected:
    // The outage endpoint is built once per process from the static content host: each test builds it
    // from its own service, and lets the next one build its own. The retries run on the virtual clock.
    void SetUp() override {
        ServiceTest::SetUp();
        // The endpoint may still hold the address of an earlier test's service, so it is emptied
        // once this test's service exists and before anything asks for it.
        DEFAULT_OUTAGE_ENDPOINT.reset();
        base::Clock::installVirtual();
    }
    void TearDown() override {
        // The language and locale overrides belong to the process and would otherwise decide the
        // choice in later tests.
        base::Locale::setPreferredLanguagesForTesting(std::nullopt);
        base::Locale::setCurrentForTesting(std::nullopt);
        ServiceTest::TearDown();
        DEFAULT_OUTAGE_ENDPOINT.reset();
        base::Clock::uninstallVirtual();
    }
    static std::shared_ptr<ZKPAppContext> context() { return ZKPAppContext::sharedInstance(); }
    static void setConfigurationCountry(std::optional<std::string> country) {
        auto path = std::make_shared<ZKPPlatformConfigurationPath>();
        path->setCountry(std::move(country));
        ZKPAppConfig::sharedInstance()->setConfigurationPath(path);
    }
};

TEST_F(ZKPAppContextLanguageTOCTest, LanguageChoiceSignedIn) {
    struct Case {
        std::vector<std::string> system;
        std::optional<std::string> country;
        Table table;
        std::string expected;
    };
    // A plain language is completed with the country when the table needs it: "fr" with CA finds
    // "fr_CA". Case and separator do not matter for a match, and "fr-CA" against "fr_ca" comes out
    // as "fr_CA". Without a match, English with the country is tried, as "de" with CA gives
    // "en_CA", and "en" is the last resort. For US a plain "es" in the table is passed over, while
    // "es_US" is taken.
    const Case cases[] = {
        {{"fr_CA"}, "CA", {"fr_CA", "en"}, "fr_CA"},
        {{"fr-CA"}, "CA", {"fr_ca", "en"}, "fr_CA"},
        {{"fr"}, "CA", {"fr", "en"}, "fr"},
        {{"fr"}, "CA", {"fr_CA", "en"}, "fr_CA"},
        {{"de"}, "CA", {"en_CA", "fr"}, "en_CA"},
        {{"de"}, "CA", {"fr"}, "en"},
        {{"es"}, "US", {"es", "en"}, "en"},
        {{"es"}, "US", {"en_US"}, "en_US"},
        {{"es"}, "US", {"es_US"}, "es_US"},
        {{}, "GB", {"en_GB"}, "en_GB"},
        {{"fr"}, std::nullopt, {"fr"}, "fr"},
    };
    // A login status of 1 makes the choice use the system languages and the configuration's
    // country.
    context()->setLoginStatus(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        base::Locale::setPreferredLanguagesForTesting(c.system);
        setConfigurationCountry(c.country);
        EXPECT_EQ(context()->languagePathComponentForLanguageTOC(c.table, {"en", "en_US"}), c.expected);
    }
}

TEST_F(ZKPAppContextLanguageTOCTest, LanguageChoiceSignedOut) {
    struct Case {
        std::vector<std::string> languages;  // least preferred first
        std::string localeCountry;
        Table table;
        std::string expected;
    };
    // The last language is tried first, and with the country before without: "fr" in CA prefers
    // "fr_CA" to "fr", but also plain "fr" to the less preferred "de_CA". A language with a
    // country of its own must agree with the locale, so "fr-CA" in US does not match "fr_CA" and
    // the next language, English, is used. With no languages the result is "en".
    const Case cases[] = {
        {{"en", "fr-CA"}, "US", {"fr_CA"}, "en"},
        {{"en", "fr-CA"}, "US", {"fr_CA", "en_US"}, "en_US"},
        {{"fr", "en"}, "US", {"fr_US", "en_US"}, "en_US"},
        {{"en", "fr"}, "US", {"fr_US", "en_US"}, "fr_US"},
        {{"en", "fr-CA"}, "CA", {"fr_CA"}, "fr_CA"},
        {{"de", "fr"}, "CA", {"fr", "de_CA"}, "fr"},
        {{"de", "fr"}, "CA", {"fr", "fr_CA"}, "fr_CA"},
        {{"de", "it"}, "CA", {"de_CA"}, "de_CA"},
        {{}, "CA", {"fr"}, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Languages add up in the shared configuration, so it is renewed for each row; otherwise
        // the languages of earlier rows would take part.
        ZKPAppConfig::cleanup();
        for (const auto& language : c.languages) ZKPAppConfig::sharedInstance()->addLanguage(language);
        // The language part is "en" in every row, even where French is expected, which shows that
        // just the country is taken from the locale.
        base::Locale::setCurrentForTesting(base::Locale("en_" + c.localeCountry));
        EXPECT_EQ(context()->languagePathComponentForLanguageTOC(c.table, {"en", "en_US"}), c.expected);
    }
}

TEST_F(ZKPAppContextLanguageTOCTest, AnEmptyOrMissingTableFallsBackToTheDefault) {
    // An empty table counts as a missing one and the defaults are searched, without regard to
    // case. Once the table has an entry the defaults no longer count, so "en" is not found in
    // {"fr"}.
    EXPECT_TRUE(ZKPAppContext::isLanguage("EN_us", Table{}, {"en", "en_US"}));
    EXPECT_TRUE(ZKPAppContext::isLanguage("en", std::nullopt, {"en", "en_US"}));
    EXPECT_FALSE(ZKPAppContext::isLanguage("en", Table{"fr"}, {"en", "en_US"}));
    EXPECT_FALSE(ZKPAppContext::isLanguage(std::nullopt, Table{"fr"}, {"en"}));
    // A fresh installation chooses from the defaults.
    EXPECT_EQ(context()->staticContentLanguageTOC(), std::nullopt);
    base::Locale::setCurrentForTesting(base::Locale("en_US"));
    ZKPAppConfig::sharedInstance()->addLanguage("en");
    // Both "en" and "en_US" are among the defaults, and the entry with the country wins.
    EXPECT_EQ(context()->staticContentPathComponent(), "en_US");
    EXPECT_EQ(context()->outageLanguagePathComponent(), "en_US");
}

TEST_F(ZKPAppContextLanguageTOCTest, AFetchedTableIsStoredAndSurvivesARelaunch) {
    ZKPAppConfig::sharedInstance()->setStaticContentHostUrl(service.url("/static"));
    service.reply("GET", "/static/lang_toc.json",
                  TestService::Reply::text(R"({"language_dir":["fr_CA","en"],"other":1})", 200, "application/json"));
    // Valid JSON but an array where an object is expected, so this fetch completes without giving
    // a table.
    service.reply("GET", "/static/outages/lang_toc.json", TestService::Reply::text("[\"not an object\"]", 200, "application/json"));
    context()->updateLanguageTOCIfNecessary(false);
    // A fetcher is held for as long as its fetch runs, and both are released at the end, even the
    // one whose reply was unusable. The wait below relies on that.
    EXPECT_TRUE(context()->staticContentFetcher());
    EXPECT_TRUE(context()->outageFetcher());
    ASSERT_TRUE(pumpAdvancing([&] { return !context()->staticContentFetcher() && !context()->outageFetcher(); }));

    EXPECT_EQ(context()->staticContentLanguageTOC(), (Table{"fr_CA", "en"}));
    EXPECT_TRUE(context()->lastStaticContentLanguageTOCUpdate());
    EXPECT_EQ(context()->outageLanguageTOC(), std::nullopt);  // a reply that is no object changes nothing
    EXPECT_FALSE(context()->lastOutageLanguageTOCUpdate());

    // Discarding the context removes the tables from memory, so the next read has to come from
    // persistent data.
    ZKPAppContext::cleanup();
    EXPECT_EQ(context()->staticContentLanguageTOC(), (Table{"fr_CA", "en"}));
    EXPECT_EQ(ZKPUtilities::getPersistentDataWithKey(kStaticContentLanguageTOCKey).asArray()->size(), 2u);
    // Within a day nothing is fetched again; forced, both are.
    const std::size_t before = service.requestCount();
    context()->updateLanguageTOCIfNecessary(false);
    EXPECT_FALSE(context()->staticContentFetcher());
    ASSERT_TRUE(pumpAdvancing([&] { return !context()->outageFetcher(); }));
    // The unusable reply left no update time, so the outage table is fetched again while the
    // static one is still recent: one request. Forcing adds two more, which makes three in all.
    EXPECT_EQ(service.requestCount(), before + 1);  // the outage table is still due
    context()->updateLanguageTOCIfNecessary(true);
    ASSERT_TRUE(pumpAdvancing([&] { return !context()->staticContentFetcher() && !context()->outageFetcher(); }));
    EXPECT_EQ(service.requestCount(), before + 3);
}

}  // namespace
