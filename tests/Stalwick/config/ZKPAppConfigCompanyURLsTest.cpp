/*
 * Checks the URLs that the configuration builds from the current company, user, country and
 * language. Tests put these values into the shared application context and configuration and
 * compare complete URL strings, so the order of parameters and their escaping count too. Three
 * groups are covered: service addresses below the server URL, the decoration of a URL with the
 * essential query parameters, and page addresses with a language placeholder.
 */
#include <gtest/gtest.h>

#include "Stalwick/app/AppContextTestSupport.h"
#include "app/ZKPAppContext.h"
#include "base/Locale.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "utilities/ZKPUtilities.h"

namespace {

using apptest::makeRealm;

class ZKPAppConfigCompanyURLsTest : public apptest::AppContextTest {
protected:
    void SetUp() override {
        AppContextTest::SetUp();
        config()->setServerUrl("https://svc.example/");
        // Supplies the region US wherever a test sets no country, as in "es-US" and "en-US" below.
        base::Locale::setCurrentForTesting(base::Locale("en_US"));
    }
    void TearDown() override {
        base::Locale::setPreferredLanguagesForTesting(std::nullopt);
        base::Locale::setCurrentForTesting(std::nullopt);
        AppContextTest::TearDown();
    }
    static std::shared_ptr<ZKPAppConfig> config() { return ZKPAppConfig::sharedInstance(); }
    static void setCountry(std::string country) {
        // A new path object replaces the old one, so nothing but the country is carried into the
        // test.
        auto path = std::make_shared<ZKPPlatformConfigurationPath>();
        path->setCountry(std::move(country));
        config()->setConfigurationPath(path);
    }
};

TEST_F(ZKPAppConfigCompanyURLsTest, ServiceURLsFollowTheCurrentRealm) {
    context()->setCurrentRealm(makeRealm("4620", "Online", "zkw"));
    EXPECT_EQ(config()->kexPassThroughURL(), "https://svc.example/zkp/zkw");
    EXPECT_EQ(config()->v3ServiceBaseURL(), "https://svc.example/zkp/zkw/v3/company/4620");
    EXPECT_EQ(config()->v2ServiceBaseURLForType("reports"), "https://svc.example/zkp/zkw/sb/reports/v2/4620");
    EXPECT_EQ(config()->ftuURL(), "https://svc.example/zkp/rest/ftu/v1/4620/data");

    context()->setCurrentRealm(makeRealm("77", "Desktop", "zkp"));
    // The offering "zkp" does not appear under its own name: its path segment is "nvs", whereas
    // "zkw" above is used as it is.
    EXPECT_EQ(config()->kexPassThroughURL(), "https://svc.example/zkp/nvs");
    EXPECT_EQ(config()->v3ServiceBaseURL(), "https://svc.example/zkp/nvs/v3/company/77");
}

TEST_F(ZKPAppConfigCompanyURLsTest, DecorationAddsTheEssentialValuesEscaped) {
    context()->setCurrentRealm(makeRealm("4620", "Online"));
    context()->setCurrentUserName("ann o'neil");
    ZKPUtilities::addPersistentDataWithKey(ZKP_KEY_EMAIL, base::Value("ann+1@example.com"));
    setCountry("CA");
    context()->setLoginStatus(1);
    base::Locale::setPreferredLanguagesForTesting(std::vector<std::string>{"fr", "en"});

    // "y" has an empty value and "z" a second equals sign, so both are dropped. "b" keeps its
    // place but gets the realm id as its new value; the other parameters are appended in the order
    // a, c, d, e. The language "fr" has no region and takes CA from the company country, not US
    // from the locale.
    EXPECT_EQ(config()->decorateWithEssentialQueryParams("https://h/p?x=1&y=&z=1=2&b=old"),
              "https://h/p?x=1&b=4620&a=fr-CA&c=ann%2B1%40example.com&d=ann%20o%27neil&e=CA");
    EXPECT_EQ(config()->decorateWithEssentialQueryParams("https://h/p"),
              "https://h/p?a=fr-CA&b=4620&c=ann%2B1%40example.com&d=ann%20o%27neil&e=CA");

    // A language that already has a region is kept whole: "fr-FR" does not become "fr-CA", though
    // "e" still says CA.
    base::Locale::setPreferredLanguagesForTesting(std::vector<std::string>{"fr-FR"});
    EXPECT_EQ(config()->decorateWithEssentialQueryParams("https://h/p?a=en"),
              "https://h/p?a=fr-FR&b=4620&c=ann%2B1%40example.com&d=ann%20o%27neil&e=CA");
}

TEST_F(ZKPAppConfigCompanyURLsTest, SignedOutTheLanguageIsTheUsersAndMissingValuesAreLeftOut) {
    config()->addLanguage("es");
    // Not logged in, so the language comes from the configuration's own list. There is no realm,
    // user, email or country yet, and their parameters are left out instead of being sent empty.
    EXPECT_EQ(config()->decorateWithEssentialQueryParams("https://h/p?x=1"), "https://h/p?x=1&a=es-US");
    context()->setCurrentRealm(makeRealm("4620", "Online"));
    EXPECT_EQ(config()->decorateWithEssentialQueryParams("https://h/p"), "https://h/p?a=es-US&b=4620");
}

TEST_F(ZKPAppConfigCompanyURLsTest, PageBuildersReplaceTheLanguageTag) {
    EXPECT_EQ(config()->localizedUrlForPage(std::nullopt, "fr"), std::nullopt);
    EXPECT_EQ(config()->localizedUrlForStaticContent(std::nullopt), std::nullopt);
    config()->addLanguage("en");
    // Both placeholders are replaced by the tag as passed in, with its underscore. The parameter
    // "a" does not follow that tag but the configured language.
    EXPECT_EQ(config()->localizedUrlForPage("https://h/__LANGUAGE_TAG__/a/__LANGUAGE_TAG__.html", "fr_CA"),
              "https://h/fr_CA/a/fr_CA.html?a=en-US");

    // The page is relative to the static content host; as long as none is set, there is no URL.
    EXPECT_EQ(config()->localizedUrlForStaticContent("help/__LANGUAGE_TAG__/index.html"), std::nullopt);
    config()->setStaticContentHostUrl("https://static.example/content/");
    context()->setStaticContentLanguageTOC(std::vector<std::string>{"en_US", "fr"});
    // The slash that ends the host and the one that starts the page become a single one. The path
    // takes the spelling of the TOC entry, "en_US", while the query uses "en-US".
    EXPECT_EQ(config()->localizedUrlForStaticContent("/help/__LANGUAGE_TAG__/index.html"),
              "https://static.example/content/help/en_US/index.html?a=en-US");
    EXPECT_EQ(config()->localizedUrlForOutagePage("https://outage.example/__LANGUAGE_TAG__/down.html"),
              "https://outage.example/en_US/down.html?a=en-US");
}

}  // namespace
