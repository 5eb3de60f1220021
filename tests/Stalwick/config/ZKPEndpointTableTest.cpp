#include <gtest/gtest.h>

#include <set>

#include "ConfigTestSupport.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"

namespace {

using configtest::ConfigTest;

class ZKPEndpointTableTest : public ConfigTest {};

struct HostCase {
    std::string_view key;
    ZKPServerEnvironment environment;
    std::string_view scheme;  // the URL's beginning
};

constexpr HostCase kHosts[] = {
    {DEVINT_HOST_URL, ZKPServerEnvironmentDevInt, "https://"},
    {QAINT_HOST_URL, ZKPServerEnvironmentQAInt, "https://"},
    {RTB_HOST_URL, ZKPServerEnvironmentRTB, "https://"},
    {DEVLOCAL1_HOST_URL, ZKPServerEnvironmentDevLocal1, "http://"},
    {DEVLOCAL2_HOST_URL, ZKPServerEnvironmentDevLocal2, "http://"},
    {DEVLOCAL3_HOST_URL, ZKPServerEnvironmentDevLocal3, "http://"},
    {STAGE_HOST_URL, ZKPServerEnvironmentStage, "https://"},
    {PROD_HOST_URL, ZKPServerEnvironmentProduction, "https://"},
    {ZUDO_PROD_HOST_URL, ZKPServerEnvironmentZudoProduction, "https://"},
    {PERF_HOST_URL, ZKPServerEnvironmentPerf, "https://"},
    {ZOD_PERF_HOST_URL, ZKPServerEnvironmentZodPerf, "https://"},
    {MOCK_HOST_URL, ZKPServerEnvironmentMock, "localrealms://"},
    {GOLDEN_HOST_URL, ZKPServerEnvironmentGolden, "https://"},
    {SILVER_DEVELOP_HOST_URL, ZKPServerEnvironmentSilverDevelop, "https://"},
    {SILVER_RELEASE_HOST_URL, ZKPServerEnvironmentSilverRelease, "https://"},
    {SILVER_MASTER_HOST_URL, ZKPServerEnvironmentSilverMaster, "https://"},
};

TEST_F(ZKPEndpointTableTest, EveryHostIsRecognisedAsItsEnvironment) {
    std::set<std::string> seen;
    for (const auto& host : kHosts) {
        SCOPED_TRACE(host.key);
        std::string url = endpoint(host.key);
        EXPECT_TRUE(url.starts_with(host.scheme)) << url;
        EXPECT_TRUE(url.ends_with("/")) << url;
        EXPECT_TRUE(seen.insert(url).second) << "two environments share " << url;
        config()->setServerUrl(url);
        EXPECT_EQ(config()->getServer(), host.environment);
        EXPECT_EQ(static_cast<std::int64_t>(config()->getServer()),
                  static_cast<std::int64_t>(host.environment));
    }
}

TEST_F(ZKPEndpointTableTest, DeveloperMachinesUsePort8080AndMockUsesTheRTBHost) {
    for (auto key : {DEVLOCAL1_HOST_URL, DEVLOCAL2_HOST_URL, DEVLOCAL3_HOST_URL})
        EXPECT_TRUE(endpoint(key).ends_with(":8080/")) << key;
    std::string rtb = endpoint(RTB_HOST_URL);
    EXPECT_EQ(endpoint(MOCK_HOST_URL), "localrealms://" + rtb.substr(std::string_view("https://").size()));
}

TEST_F(ZKPEndpointTableTest, ServerDetectionWithoutAMatch) {
    EXPECT_EQ(config()->getServer(), ZKPServerEnvironmentNone);  // no server URL before setupDefaults
    config()->setServerUrl("https://elsewhere.example/");
    EXPECT_EQ(config()->getServer(), ZKPServerEnvironmentNone);
    EXPECT_FALSE(config()->isProductionServer());
    config()->setServerUrl(
        endpoint(PROD_HOST_URL).substr(0, endpoint(PROD_HOST_URL).size() - 1));  // no slash
    EXPECT_EQ(config()->getServer(), ZKPServerEnvironmentNone);
}

TEST_F(ZKPEndpointTableTest, DefaultHostIsProduction) {
    EXPECT_EQ(endpoint(DEFAULT_HOST_URL), endpoint(PROD_HOST_URL));
    config()->setServerUrl(endpoint(DEFAULT_HOST_URL));
    EXPECT_EQ(config()->getServer(), ZKPServerEnvironmentProduction);
    EXPECT_TRUE(config()->isProductionServer());
    config()->setServerUrl(endpoint(ZUDO_PROD_HOST_URL));
    EXPECT_TRUE(config()->isProductionServer());
    config()->setServerUrl(endpoint(STAGE_HOST_URL));
    EXPECT_FALSE(config()->isProductionServer());
}

TEST_F(ZKPEndpointTableTest, DocumentAndImageFamiliesFollowTheirEnvironmentHost) {
    struct Suffix {
        std::string_view env;
        std::string_view hostKey;
    };
    constexpr Suffix kSuffixes[] = {{"DEV", DEVINT_HOST_URL},  {"QA", QAINT_HOST_URL},
                                    {"RTB", RTB_HOST_URL},     {"STAGE", STAGE_HOST_URL},
                                    {"GOLDEN", PROD_HOST_URL}, {"PROD", PROD_HOST_URL}};
    struct Family {
        std::string prefix;
        std::string path;
        std::string defaultKey;
    };
    const Family kFamilies[] = {
        {"TEST_DRIVE_PDF_INVOICE_URL_", "zk/pdf/zkmobile_testdrive_invoice.pdf",
         "DEFAULT_TEST_DRIVE_PDF_INVOICE_URL"},
        {"TEST_DRIVE_PDF_ESTIMATE_URL_", "zk/pdf/zkmobile_testdrive_estimate.pdf",
         "DEFAULT_TEST_DRIVE_PDF_ESTIMATE_URL"},
        {"TEST_DRIVE_PDF_SALESRECEIPT_URL_", "zk/pdf/zkmobile_testdrive_salesreceipt.pdf",
         "DEFAULT_TEST_DRIVE_PDF_SALESRECEIPT_URL"},
        {"TRANSACTION_EMAIL_ICON_URL_", "zk/images/zkconnect_icon_29x29.png",
         "DEFAULT_TRANSACTION_EMAIL_ICON_URL"},
        {"TRANSACTION_EMAIL_LOGO_URL_", "zk/images/tavriklogo_74x22.png",
         "DEFAULT_TRANSACTION_EMAIL_LOGO_URL"},
    };
    for (const auto& family : kFamilies) {
        for (const auto& suffix : kSuffixes) {
            std::string key = family.prefix + std::string(suffix.env);
            EXPECT_EQ(endpoint(key), endpoint(suffix.hostKey) + family.path) << key;
        }
        EXPECT_EQ(endpoint(family.defaultKey), endpoint(family.prefix + "PROD")) << family.defaultKey;
    }
    EXPECT_EQ(endpoint("TEST_DRIVE_PDF_INVOICE_URL_PERF"), "");
}

TEST_F(ZKPEndpointTableTest, InProductHosts) {
    for (auto key : {IPD_HOST_DEV, IPD_HOST_QA1, IPD_HOST_QA2, IPD_HOST_STAGE}) {
        EXPECT_TRUE(endpoint(key).starts_with("http://")) << key;
        EXPECT_TRUE(endpoint(key).ends_with("/")) << key;
    }
    for (auto key : {IPD_HOST_PROD, IPD_HOST_GOLDEN})
        EXPECT_TRUE(endpoint(key).starts_with("https://")) << key;
    EXPECT_EQ(endpoint(DEFAULT_IPD_HOST), endpoint(IPD_HOST_PROD));
}

TEST_F(ZKPEndpointTableTest, FixedAndVariableRows) {
    EXPECT_EQ(endpoint(LEARN_MORE_URL), "__LANGUAGE_TAG__/apple_marketing_main_learn.html?access_point=");
    EXPECT_EQ(endpoint(LEARN_MORE_ACCESS_POINT_LOGIN), "iphone_zkl_loginscreen");
    EXPECT_EQ(endpoint(LEARN_MORE_ACCESS_POINT_DEMO), "iphone_zkl_posttestdrivelearnmore");
    EXPECT_TRUE(endpoint(SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL).starts_with("https://"));
    EXPECT_TRUE(endpoint(SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL).ends_with("/signup/zkp"));

    std::string production = endpoint(PROD_TOKENIZATION_URL);
    std::string testing = endpoint(E2E_TESTING_TOKENIZATION_URL);
    EXPECT_TRUE(production.starts_with("https://") && production.ends_with("/v2/creditCard")) << production;
    EXPECT_TRUE(testing.starts_with("https://") && testing.ends_with("/v2/creditCard")) << testing;
    EXPECT_NE(production, testing);
    for (auto key : {SILVER_DEVELOP_TESTING_TOKENIZATION_URL, SILVER_RELEASE_TESTING_TOKENIZATION_URL,
                     SILVER_MASTER_TESTING_TOKENIZATION_URL, GOLDEN_TESTING_TOKENIZATION_URL})
        EXPECT_EQ(endpoint(key), testing) << key;

    EXPECT_EQ(config()->localizedURLForKey("NO_SUCH_ENDPOINT"), std::optional<std::string>(""));
    EXPECT_EQ(config()->localizedURLForKey(PROD_STATIC_CONTENT_HOST_URL), std::nullopt);
    EXPECT_EQ(config()->localizedURLForKey(GOLDEN_STATIC_ASSETS_HOST_URL), std::nullopt);
    STAGE_STATIC_ASSETS_ENDPOINT = "https://assets.example";
    EXPECT_EQ(endpoint(STAGE_STATIC_ASSETS_HOST_URL), "https://assets.example");
    STAGE_STATIC_ASSETS_ENDPOINT.reset();
}

TEST_F(ZKPEndpointTableTest, TableRowsNameTheirLookupKeys) {
    struct Row {
        std::string_view key;
        ZKPEndpointTable::Source source;
        std::string_view lookupKey;
    };
    constexpr Row kRows[] = {
        {PROD_HOST_URL, ZKPEndpointTable::Source::Lookup, "PROD_HOST_URL"},
        {DEFAULT_HOST_URL, ZKPEndpointTable::Source::Lookup, "PROD_HOST_URL"},
        {DEFAULT_IPD_HOST, ZKPEndpointTable::Source::Lookup, "IPD_HOST_PROD"},
        {DEFAULT_TEST_DRIVE_PDF_ESTIMATE_URL, ZKPEndpointTable::Source::Lookup,
         "TEST_DRIVE_PDF_ESTIMATE_URL_PROD"},
        {DEFAULT_TRANSACTION_EMAIL_LOGO_URL, ZKPEndpointTable::Source::Lookup,
         "TRANSACTION_EMAIL_LOGO_URL_PROD"},
        {SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL, ZKPEndpointTable::Source::Lookup,
         "SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL_PROD"},
        {PROD_TOKENIZATION_URL, ZKPEndpointTable::Source::Lookup, "URL.TOKENIZATION.PROD"},
        {SILVER_MASTER_TESTING_TOKENIZATION_URL, ZKPEndpointTable::Source::Lookup, "URL.TOKENIZATION.E2E"},
        {GOLDEN_TESTING_TOKENIZATION_URL, ZKPEndpointTable::Source::Lookup, "URL.TOKENIZATION.GOLDEN"},
        {DEFAULT_STATIC_CONTENT_HOST_URL, ZKPEndpointTable::Source::Variable, ""},
        {LEARN_MORE_URL, ZKPEndpointTable::Source::Fixed, ""},
    };
    for (const auto& row : kRows) {
        auto entry = ZKPEndpointTable::entryForKey(row.key);
        ASSERT_TRUE(entry) << row.key;
        EXPECT_EQ(entry->source, row.source) << row.key;
        EXPECT_EQ(entry->lookupKey, row.lookupKey) << row.key;
    }
    EXPECT_FALSE(ZKPEndpointTable::entryForKey("prod_host_url"));
}

TEST_F(ZKPEndpointTableTest, ProductionBaseCanBeReplacedAtLaunch) {
    const std::string builtIn = ZKPEndpointTable::productionBaseURL();

    setenv("ZK_PRODUCTION_BASE_URL", "https://127.0.0.1:4443", 1);
    EXPECT_EQ(ZKPEndpointTable::productionBaseURL(), "https://127.0.0.1:4443/");

    base::ProcessInfo::shared().setArguments(
        std::vector<std::string>{"Stalwick_tests", "-ZKProductionBaseURL", "https://127.0.0.1:5555/"});
    EXPECT_EQ(ZKPEndpointTable::productionBaseURL(), "https://127.0.0.1:5555/");  // the argument wins

    config()->setupDefaults();
    EXPECT_EQ(config()->getServerUrl(), std::optional<std::string>("https://127.0.0.1:5555/"));
    EXPECT_EQ(config()->getServer(), ZKPServerEnvironmentProduction);
    EXPECT_EQ(config()->testDriveInvoicePDFUrl(),
              std::optional<std::string>("https://127.0.0.1:5555/zk/pdf/zkmobile_testdrive_invoice.pdf"));
    EXPECT_EQ(config()->getForgotPinUrl(), "https://127.0.0.1:5555/mw/ForgotPin");

    unsetenv("ZK_PRODUCTION_BASE_URL");
    base::ProcessInfo::shared().setArguments(
        std::vector<std::string>{"Stalwick_tests", "-ZKProductionBaseURL"});
    EXPECT_EQ(ZKPEndpointTable::productionBaseURL(), builtIn);  // an argument without a value is ignored
}

TEST_F(ZKPEndpointTableTest, AStringsEntryReplacesTheProductionHost) {
    configtest::TemporaryResources resources;
    resources.write("fr.lproj/Localizable.strings",
                    "\"PROD_HOST_URL\" = \"https://fr.override.example/\";\n");
    resources.write("fr-CA.lproj/Localizable.strings",
                    "\"PROD_HOST_URL\" = \"https://ca.override.example/\";\n");
    setSystem({"fr-CA"}, "fr_CA");  // languages: en, fr-CA, fr — the bare language is tried first

    config()->setupDefaults();
    EXPECT_EQ(config()->preferredLanguages(), (std::vector<std::string>{"en", "fr-CA", "fr"}));
    EXPECT_EQ(config()->getServerUrl(), std::optional<std::string>("https://fr.override.example/"));
    EXPECT_EQ(config()->getServer(), ZKPServerEnvironmentProduction);
    EXPECT_EQ(endpoint(DEFAULT_HOST_URL), "https://fr.override.example/");
}

}  // namespace
