#include <gtest/gtest.h>

#include <functional>

#include "ConfigTestSupport.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "config/ZKPAppConfig.h"

namespace {

using configtest::ConfigTest;
using OptionalString = std::optional<std::string>;

class ZKPAppConfigTest : public ConfigTest {
protected:
    static OptionalString stored(std::string_view key) {
        return base::UserDefaults::standard().stringForKey(key);
    }
};

TEST_F(ZKPAppConfigTest, CreationSetsSignupDefaultsAndNoServer) {
    auto c = config();
    EXPECT_EQ(c->signupSku(), "SS_2010");
    EXPECT_EQ(c->signupPartner(), "IPAD");
    EXPECT_EQ(c->signupSourceCode(), "MOB-APP-IOS-MAC-");
    EXPECT_EQ(c->generateDefaultSourceCode(), "MOB-APP-IOS-MAC-");
    EXPECT_FALSE(c->getServerUrl());
    EXPECT_EQ(c->getServer(), ZKPServerEnvironmentNone);
    EXPECT_FALSE(c->parallelSyncDisabled());
    EXPECT_FALSE(c->doubleLocalizedStrings());
    EXPECT_TRUE(c->preferredLanguages().empty());
    EXPECT_EQ(c->supportedLocalizationList(),
              (std::vector<std::string>{"en", "en-AU", "en-CA", "en-GB", "en-US", "fr", "fr-CA", "es"}));
    EXPECT_EQ(ZKPAppConfig::sharedInstance(), c);
}

TEST_F(ZKPAppConfigTest, CleanupStartsANewObjectWithoutServer) {
    auto first = config();
    first->setupDefaults();
    ZKPAppConfig::cleanup();
    auto second = config();
    EXPECT_NE(first, second);
    EXPECT_FALSE(second->getServerUrl());
    EXPECT_EQ(second->getServer(), ZKPServerEnvironmentNone);
}

TEST_F(ZKPAppConfigTest, SetupDefaultsSelectsProductionEveryLaunch) {
    base::UserDefaults::standard().setString("https://left-over.example/", KEY_hostUrl);
    auto c = config();
    c->setupDefaults();
    EXPECT_EQ(c->getServer(), ZKPServerEnvironmentProduction);
    EXPECT_EQ(c->getServerUrl(), OptionalString(endpoint(PROD_HOST_URL)));
    EXPECT_EQ(c->getOAuthServerUrl(), c->getServerUrl());
    EXPECT_EQ(stored(KEY_hostUrl), c->getServerUrl());
    EXPECT_EQ(c->getApiGatewayURL(), OptionalString(ZKPEndpointTable::productionApiGatewayURL()));
    EXPECT_FALSE(c->getApiGatewayURL()->ends_with("/"));

    struct Stored {
        std::function<OptionalString()> value;
        std::string_view endpointKey;
        std::string_view defaultsKey;
    };
    const Stored kStored[] = {
        {[&] { return c->ipdHostUrl(); }, IPD_HOST_PROD, KEY_ipdHostUrl},
        {[&] { return c->transactionEmailIconUrl(); }, TRANSACTION_EMAIL_ICON_URL_PROD,
         KEY_transactionEmailIconUrl},
        {[&] { return c->transactionEmailLogoUrl(); }, TRANSACTION_EMAIL_LOGO_URL_PROD,
         KEY_transactionEmailLogoUrl},
        {[&] { return c->testDriveInvoicePDFUrl(); }, TEST_DRIVE_PDF_INVOICE_URL_PROD,
         KEY_testDriveInvoicePDFUrl},
        {[&] { return c->testDriveEstimatePDFUrl(); }, TEST_DRIVE_PDF_ESTIMATE_URL_PROD,
         KEY_testDriveEstimatePDFUrl},
        {[&] { return c->testDriveSalesReceiptPDFUrl(); }, TEST_DRIVE_PDF_SALESRECEIPT_URL_PROD,
         KEY_testDriveSalesReceiptPDFUrl},
    };
    for (const auto& s : kStored) {
        EXPECT_EQ(s.value(), OptionalString(endpoint(s.endpointKey))) << s.endpointKey;
        EXPECT_EQ(stored(s.defaultsKey), s.value()) << s.defaultsKey;
    }
    EXPECT_FALSE(c->staticContentHostUrl());  // the static endpoint variables are unset
    EXPECT_FALSE(c->staticAssetsHostUrl());
    EXPECT_FALSE(c->defaultCDMVersion());
}

TEST_F(ZKPAppConfigTest, ServerChangeRestartsSignInOnlyOnARealChange) {
    auto c = config();
    c->setupDefaults();  // first URL of the process
    EXPECT_EQ(signIn->environmentChanges, 0);
    c->setServerUrl(endpoint(PROD_HOST_URL));
    EXPECT_EQ(signIn->environmentChanges, 0);
    c->setServerUrl(endpoint(STAGE_HOST_URL));
    EXPECT_EQ(signIn->environmentChanges, 1);
    EXPECT_EQ(stored(KEY_hostUrl), OptionalString(endpoint(STAGE_HOST_URL)));
    EXPECT_EQ(c->getServer(), ZKPServerEnvironmentStage);
    c->setServerUrl(endpoint(STAGE_HOST_URL));
    EXPECT_EQ(signIn->environmentChanges, 1);

    // The URL is persisted on every call, and reaches the file.
    base::UserDefaults::standard().removeObject(KEY_hostUrl);
    c->setServerUrl(endpoint(STAGE_HOST_URL));
    EXPECT_EQ(stored(KEY_hostUrl), OptionalString(endpoint(STAGE_HOST_URL)));
    base::UserDefaults fromDisk(base::UserDefaults::standard().domainName());
    EXPECT_EQ(fromDisk.stringForKey(KEY_hostUrl), OptionalString(endpoint(STAGE_HOST_URL)));
}

TEST_F(ZKPAppConfigTest, WithoutSignInManagerAChangeIsHarmless) {
    OAuthManagerInterface::setShared(nullptr);
    auto c = config();
    c->setServerUrl("https://a.example/");
    c->setServerUrl("https://b.example/");
    EXPECT_EQ(c->getServerUrl(), OptionalString("https://b.example/"));
}

TEST_F(ZKPAppConfigTest, StoredEndpointsPersistOnlyChanges) {
    auto c = config();
    struct Setter {
        std::function<void(OptionalString)> set;
        std::string_view key;
    };
    const Setter kSetters[] = {
        {[&](OptionalString v) { c->setIpdHostUrl(std::move(v)); }, KEY_ipdHostUrl},
        {[&](OptionalString v) { c->setTransactionEmailIconUrl(std::move(v)); }, KEY_transactionEmailIconUrl},
        {[&](OptionalString v) { c->setTransactionEmailLogoUrl(std::move(v)); }, KEY_transactionEmailLogoUrl},
        {[&](OptionalString v) { c->setTestDriveInvoicePDFUrl(std::move(v)); }, KEY_testDriveInvoicePDFUrl},
        {[&](OptionalString v) { c->setTestDriveEstimatePDFUrl(std::move(v)); }, KEY_testDriveEstimatePDFUrl},
        {[&](OptionalString v) { c->setTestDriveSalesReceiptPDFUrl(std::move(v)); },
         KEY_testDriveSalesReceiptPDFUrl},
        {[&](OptionalString v) { c->setDefaultCDMVersion(std::move(v)); }, KEY_CDMVersion},
    };
    auto& defaults = base::UserDefaults::standard();
    for (const auto& setter : kSetters) {
        SCOPED_TRACE(setter.key);
        setter.set("V2");
        EXPECT_EQ(stored(setter.key), OptionalString("V2"));
        defaults.removeObject(setter.key);
        setter.set("V2");  // equal: nothing written
        EXPECT_FALSE(stored(setter.key));
        setter.set("V3");
        EXPECT_EQ(stored(setter.key), OptionalString("V3"));
        setter.set(std::nullopt);  // none removes the key
        EXPECT_TRUE(defaults.objectForKey(setter.key).isNull());
    }
    EXPECT_FALSE(c->defaultCDMVersion());
}

TEST_F(ZKPAppConfigTest, FixedUrls) {
    auto c = config();
    c->setupDefaults();
    const std::string production = endpoint(PROD_HOST_URL);
    EXPECT_EQ(c->getEntitiesUrl(), production + "zkp/rest/v2/ops");
    EXPECT_EQ(c->getEntityUrl(), production + "zkp/rest/v2/op");
    EXPECT_EQ(c->getForgotPinUrl(), production + "mw/ForgotPin");
    EXPECT_EQ(c->getTokenizationUrl(), OptionalString(endpoint(PROD_TOKENIZATION_URL)));

    for (auto key : {STAGE_HOST_URL, ZUDO_PROD_HOST_URL, DEVLOCAL3_HOST_URL}) {
        c->setServerUrl(endpoint(key));
        EXPECT_EQ(c->getForgotPinUrl(), endpoint(key) + "mam/actions/ForgotPin") << key;
    }
}

TEST_F(ZKPAppConfigTest, StaticContentVersionComponent) {
    struct Case {
        std::string_view version;
        std::string_view component;
    };
    constexpr Case kCases[] = {
        {"2.5.2", "v2_5"}, {"2.5", "v2_5"}, {"7", "v7"}, {"1.2.3.4", "v1_2"}, {"10.0.1", "v10_0"}, {"", "v"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ZKPAppConfig::staticContentVersionPathComponentForVersion(c.version), c.component)
            << c.version;

    configtest::TemporaryResources resources;
    resources.writePlist("Info.plist", base::Dictionary{{"CFBundleShortVersionString", "2.5.2"}});
    EXPECT_EQ(ZKPAppConfig::staticContentVersionPathComponent(), "v2_5");
}

TEST_F(ZKPAppConfigTest, OutageEndpointIsBuiltOnceFromTheStaticContentHost) {
    DEFAULT_OUTAGE_ENDPOINT.reset();
    auto c = config();
    c->setupDefaults();
    EXPECT_FALSE(c->outageLanguageEndpoint());  // no static content host

    PROD_STATIC_CONTENT_ENDPOINT = "https://content.example";
    c->setupDefaults();
    PROD_STATIC_CONTENT_ENDPOINT.reset();
    EXPECT_EQ(c->staticContentHostUrl(), OptionalString("https://content.example"));
    EXPECT_EQ(c->outageLanguageEndpoint(), OptionalString("https://content.example/outages"));

    c->setStaticContentHostUrl("https://other.example");
    ZKPAppConfig::cleanup();
    EXPECT_EQ(config()->outageLanguageEndpoint(), OptionalString("https://content.example/outages"));
    DEFAULT_OUTAGE_ENDPOINT.reset();
}

TEST_F(ZKPAppConfigTest, ConfigurationPathIsInstalledWithANotification) {
    int posts = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(ZKPN_PRODUCT_BRANCH_CHANGED, {},
                                                                       [&](const base::Notification& n) {
                                                                           ++posts;
                                                                           EXPECT_FALSE(n.object);
                                                                       });
    auto path = ZKPPlatformConfigurationPath::pathWithDatasource("zkw-v3");
    config()->setConfigurationWithPath(path);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(config()->configurationPath(), path);
    EXPECT_EQ(ZKPAppConfig::configuration()->path(), path);

    config()->setConfigurationPath(nullptr);  // the plain accessor posts nothing
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(ZKPAppConfig::configuration()->path());
}

}  // namespace
