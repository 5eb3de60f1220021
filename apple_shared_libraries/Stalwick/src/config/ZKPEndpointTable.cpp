#include "config/ZKPEndpointTable.h"

#include <array>
#include <cstdlib>

#include "base/ProcessInfo.h"

std::optional<std::string> PROD_STATIC_CONTENT_ENDPOINT;
std::optional<std::string> STAGE_STATIC_CONTENT_ENDPOINT;
std::optional<std::string> GOLDEN_STATIC_CONTENT_ENDPOINT;
std::optional<std::string> PROD_STATIC_ASSETS_ENDPOINT;
std::optional<std::string> STAGE_STATIC_ASSETS_ENDPOINT;
std::optional<std::string> GOLDEN_STATIC_ASSETS_ENDPOINT;

namespace {

// The service hosts of the environments. Every base URL ends in "/".
constexpr std::string_view kProductionHost = "https://app.zelkara-online.example/";
constexpr std::string_view kDevIntHost = "https://devint.zelkara-online.example/";
constexpr std::string_view kQAIntHost = "https://qaint.zelkara-online.example/";
constexpr std::string_view kRTBHost = "https://rtb.zelkara-online.example/";
constexpr std::string_view kStageHost = "https://stage.zelkara-online.example/";

struct HostRow {
    std::string_view key;
    std::string_view url;  // empty: the production base URL
};

constexpr std::array kHostRows{
    HostRow{DEVINT_HOST_URL, kDevIntHost},
    HostRow{QAINT_HOST_URL, kQAIntHost},
    HostRow{RTB_HOST_URL, kRTBHost},
    HostRow{DEVLOCAL1_HOST_URL, "http://devbox1.zelkara-dev.example:8080/"},
    HostRow{DEVLOCAL2_HOST_URL, "http://devbox2.zelkara-dev.example:8080/"},
    HostRow{DEVLOCAL3_HOST_URL, "http://localhost:8080/"},
    HostRow{STAGE_HOST_URL, kStageHost},
    HostRow{PROD_HOST_URL, {}},
    HostRow{ZUDO_PROD_HOST_URL, "https://zudo.zelkara-online.example/"},
    HostRow{PERF_HOST_URL, "https://perf.zelkara-online.example/"},
    HostRow{ZOD_PERF_HOST_URL, "https://zod-perf.zelkara-online.example/"},
    HostRow{MOCK_HOST_URL, "localrealms://rtb.zelkara-online.example/"},
    HostRow{GOLDEN_HOST_URL, "https://golden.zelkara-online.example/"},
    HostRow{SILVER_DEVELOP_HOST_URL, "https://silver-develop.zelkara-online.example/"},
    HostRow{SILVER_RELEASE_HOST_URL, "https://silver-release.zelkara-online.example/"},
    HostRow{SILVER_MASTER_HOST_URL, "https://silver-master.zelkara-online.example/"},
};

constexpr std::array kInProductHosts{
    HostRow{IPD_HOST_DEV, "http://ipd-dev.zelkara-content.example/"},
    HostRow{IPD_HOST_QA1, "http://ipd-qa1.zelkara-content.example/"},
    HostRow{IPD_HOST_QA2, "http://ipd-qa2.zelkara-content.example/"},
    HostRow{IPD_HOST_STAGE, "http://ipd-stage.zelkara-content.example/"},
    HostRow{IPD_HOST_PROD, "https://ipd.zelkara-content.example/"},
    HostRow{IPD_HOST_GOLDEN, "https://ipd.zelkara-content.example/"},
};

constexpr std::string_view kApiGatewayURL = "https://api.zelkara-online.example";
constexpr std::string_view kCardSignupPageURL = "https://signup.swiftill-payments.example/signup/zkp";
constexpr std::string_view kProductionTokenizationURL =
    "https://tokens.swiftill-payments.example/v2/creditCard";
constexpr std::string_view kTestTokenizationURL =
    "https://tokens-e2e.swiftill-payments.example/v2/creditCard";

// The environment suffixes of the sample-document and e-mail image families and their service hosts.
struct EnvironmentHost {
    std::string_view suffix;
    std::string_view url;  // empty: the production base URL
};

constexpr std::array kFamilyHosts{
    EnvironmentHost{"DEV", kDevIntHost},  EnvironmentHost{"QA", kQAIntHost}, EnvironmentHost{"RTB", kRTBHost},
    EnvironmentHost{"STAGE", kStageHost}, EnvironmentHost{"GOLDEN", {}},     EnvironmentHost{"PROD", {}},
};

struct Family {
    std::string_view prefix;
    std::string_view path;
};

constexpr std::array kFamilies{
    Family{"TEST_DRIVE_PDF_INVOICE_URL_", "zk/pdf/zkmobile_testdrive_invoice.pdf"},
    Family{"TEST_DRIVE_PDF_ESTIMATE_URL_", "zk/pdf/zkmobile_testdrive_estimate.pdf"},
    Family{"TEST_DRIVE_PDF_SALESRECEIPT_URL_", "zk/pdf/zkmobile_testdrive_salesreceipt.pdf"},
    Family{"TRANSACTION_EMAIL_ICON_URL_", "zk/images/zkconnect_icon_29x29.png"},
    Family{"TRANSACTION_EMAIL_LOGO_URL_", "zk/images/tavriklogo_74x22.png"},
};

// DEFAULT_... keys that stand for a production row of a family.
struct Alias {
    std::string_view key;
    std::string_view target;
};

constexpr std::array kAliases{
    Alias{DEFAULT_HOST_URL, PROD_HOST_URL},
    Alias{DEFAULT_IPD_HOST, IPD_HOST_PROD},
    Alias{DEFAULT_TEST_DRIVE_PDF_INVOICE_URL, TEST_DRIVE_PDF_INVOICE_URL_PROD},
    Alias{DEFAULT_TEST_DRIVE_PDF_ESTIMATE_URL, TEST_DRIVE_PDF_ESTIMATE_URL_PROD},
    Alias{DEFAULT_TEST_DRIVE_PDF_SALESRECEIPT_URL, TEST_DRIVE_PDF_SALESRECEIPT_URL_PROD},
    Alias{DEFAULT_TRANSACTION_EMAIL_ICON_URL, TRANSACTION_EMAIL_ICON_URL_PROD},
    Alias{DEFAULT_TRANSACTION_EMAIL_LOGO_URL, TRANSACTION_EMAIL_LOGO_URL_PROD},
};

std::string hostURL(std::string_view url) {
    return url.empty() ? ZKPEndpointTable::productionBaseURL() : std::string(url);
}

ZKPEndpointTable::Entry lookup(std::string_view lookupKey, std::string value) {
    return {ZKPEndpointTable::Source::Lookup, std::string(lookupKey), std::move(value)};
}

ZKPEndpointTable::Entry variable(const std::optional<std::string>& value) {
    return {ZKPEndpointTable::Source::Variable, {}, value};
}

std::optional<ZKPEndpointTable::Entry> ownRow(std::string_view key) {
    for (const auto& row : kHostRows)
        if (row.key == key) return lookup(key, hostURL(row.url));
    for (const auto& row : kInProductHosts)
        if (row.key == key) return lookup(key, std::string(row.url));
    for (const auto& family : kFamilies) {
        if (!key.starts_with(family.prefix)) continue;
        std::string_view suffix = key.substr(family.prefix.size());
        for (const auto& host : kFamilyHosts)
            if (host.suffix == suffix) return lookup(key, hostURL(host.url) + std::string(family.path));
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZKPEndpointTable::Entry> ZKPEndpointTable::entryForKey(std::string_view key) {
    if (auto row = ownRow(key)) return row;
    for (const auto& alias : kAliases) {
        if (alias.key != key) continue;
        auto row = ownRow(alias.target);
        return lookup(alias.target, *row->value);
    }
    if (key == SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL)
        return lookup("SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL_PROD", std::string(kCardSignupPageURL));
    if (key == PROD_STATIC_CONTENT_HOST_URL || key == DEFAULT_STATIC_CONTENT_HOST_URL)
        return variable(PROD_STATIC_CONTENT_ENDPOINT);
    if (key == STAGE_STATIC_CONTENT_HOST_URL) return variable(STAGE_STATIC_CONTENT_ENDPOINT);
    if (key == GOLDEN_STATIC_CONTENT_HOST_URL) return variable(GOLDEN_STATIC_CONTENT_ENDPOINT);
    if (key == PROD_STATIC_ASSETS_HOST_URL || key == DEFAULT_STATIC_ASSETS_HOST_URL)
        return variable(PROD_STATIC_ASSETS_ENDPOINT);
    if (key == STAGE_STATIC_ASSETS_HOST_URL) return variable(STAGE_STATIC_ASSETS_ENDPOINT);
    if (key == GOLDEN_STATIC_ASSETS_HOST_URL) return variable(GOLDEN_STATIC_ASSETS_ENDPOINT);
    if (key == LEARN_MORE_URL) return Entry{Source::Fixed, {}, std::string(LEARN_MORE_PAGE)};
    if (key == LEARN_MORE_ACCESS_POINT_LOGIN) return lookup(key, "iphone_zkl_loginscreen");
    if (key == LEARN_MORE_ACCESS_POINT_DEMO) return lookup(key, "iphone_zkl_posttestdrivelearnmore");
    if (key == PROD_TOKENIZATION_URL)
        return lookup("URL.TOKENIZATION.PROD", std::string(kProductionTokenizationURL));
    if (key == E2E_TESTING_TOKENIZATION_URL || key == SILVER_DEVELOP_TESTING_TOKENIZATION_URL ||
        key == SILVER_RELEASE_TESTING_TOKENIZATION_URL || key == SILVER_MASTER_TESTING_TOKENIZATION_URL)
        return lookup("URL.TOKENIZATION.E2E", std::string(kTestTokenizationURL));
    if (key == GOLDEN_TESTING_TOKENIZATION_URL)
        return lookup("URL.TOKENIZATION.GOLDEN", std::string(kTestTokenizationURL));
    return std::nullopt;
}

const std::vector<ZKPEndpointTable::HostKey>& ZKPEndpointTable::hostKeysInDetectionOrder() {
    static const std::vector<HostKey> order{
        {DEVINT_HOST_URL, ZKPServerEnvironmentDevInt},
        {QAINT_HOST_URL, ZKPServerEnvironmentQAInt},
        {RTB_HOST_URL, ZKPServerEnvironmentRTB},
        {MOCK_HOST_URL, ZKPServerEnvironmentMock},
        {DEVLOCAL1_HOST_URL, ZKPServerEnvironmentDevLocal1},
        {DEVLOCAL2_HOST_URL, ZKPServerEnvironmentDevLocal2},
        {DEVLOCAL3_HOST_URL, ZKPServerEnvironmentDevLocal3},
        {STAGE_HOST_URL, ZKPServerEnvironmentStage},
        {SILVER_DEVELOP_HOST_URL, ZKPServerEnvironmentSilverDevelop},
        {SILVER_RELEASE_HOST_URL, ZKPServerEnvironmentSilverRelease},
        {SILVER_MASTER_HOST_URL, ZKPServerEnvironmentSilverMaster},
        {GOLDEN_HOST_URL, ZKPServerEnvironmentGolden},
        {PROD_HOST_URL, ZKPServerEnvironmentProduction},
        {ZUDO_PROD_HOST_URL, ZKPServerEnvironmentZudoProduction},
        {PERF_HOST_URL, ZKPServerEnvironmentPerf},
        {ZOD_PERF_HOST_URL, ZKPServerEnvironmentZodPerf},
    };
    return order;
}

std::string ZKPEndpointTable::productionBaseURL() {
    std::optional<std::string> url;
    auto arguments = base::ProcessInfo::shared().arguments();
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == kZKProductionBaseURLArgument) {
            url = arguments[i + 1];
            break;
        }
    if (!url || url->empty()) {
        if (const char* value = std::getenv(std::string(kZKProductionBaseURLEnvironment).c_str()))
            url = value;
    }
    if (!url || url->empty()) return std::string(kProductionHost);
    if (!url->ends_with('/')) *url += '/';
    return *url;
}

std::string ZKPEndpointTable::productionApiGatewayURL() { return std::string(kApiGatewayURL); }
