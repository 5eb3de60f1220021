#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ZKPServerEnvironment.h"

// Keys of the endpoint table; each constant holds its own name.
inline constexpr std::string_view DEVINT_HOST_URL = "DEVINT_HOST_URL";
inline constexpr std::string_view QAINT_HOST_URL = "QAINT_HOST_URL";
inline constexpr std::string_view RTB_HOST_URL = "RTB_HOST_URL";
inline constexpr std::string_view DEVLOCAL1_HOST_URL = "DEVLOCAL1_HOST_URL";
inline constexpr std::string_view DEVLOCAL2_HOST_URL = "DEVLOCAL2_HOST_URL";
inline constexpr std::string_view DEVLOCAL3_HOST_URL = "DEVLOCAL3_HOST_URL";
inline constexpr std::string_view STAGE_HOST_URL = "STAGE_HOST_URL";
inline constexpr std::string_view PROD_HOST_URL = "PROD_HOST_URL";
inline constexpr std::string_view DEFAULT_HOST_URL = "DEFAULT_HOST_URL";
inline constexpr std::string_view ZUDO_PROD_HOST_URL = "ZUDO_PROD_HOST_URL";
inline constexpr std::string_view PERF_HOST_URL = "PERF_HOST_URL";
inline constexpr std::string_view ZOD_PERF_HOST_URL = "ZOD_PERF_HOST_URL";
inline constexpr std::string_view MOCK_HOST_URL = "MOCK_HOST_URL";
inline constexpr std::string_view GOLDEN_HOST_URL = "GOLDEN_HOST_URL";
inline constexpr std::string_view SILVER_DEVELOP_HOST_URL = "SILVER_DEVELOP_HOST_URL";
inline constexpr std::string_view SILVER_RELEASE_HOST_URL = "SILVER_RELEASE_HOST_URL";
inline constexpr std::string_view SILVER_MASTER_HOST_URL = "SILVER_MASTER_HOST_URL";

inline constexpr std::string_view IPD_HOST_DEV = "IPD_HOST_DEV";
inline constexpr std::string_view IPD_HOST_QA1 = "IPD_HOST_QA1";
inline constexpr std::string_view IPD_HOST_QA2 = "IPD_HOST_QA2";
inline constexpr std::string_view IPD_HOST_STAGE = "IPD_HOST_STAGE";
inline constexpr std::string_view IPD_HOST_PROD = "IPD_HOST_PROD";
inline constexpr std::string_view IPD_HOST_GOLDEN = "IPD_HOST_GOLDEN";
inline constexpr std::string_view DEFAULT_IPD_HOST = "DEFAULT_IPD_HOST";

inline constexpr std::string_view TEST_DRIVE_PDF_INVOICE_URL_DEV = "TEST_DRIVE_PDF_INVOICE_URL_DEV";
inline constexpr std::string_view TEST_DRIVE_PDF_INVOICE_URL_QA = "TEST_DRIVE_PDF_INVOICE_URL_QA";
inline constexpr std::string_view TEST_DRIVE_PDF_INVOICE_URL_RTB = "TEST_DRIVE_PDF_INVOICE_URL_RTB";
inline constexpr std::string_view TEST_DRIVE_PDF_INVOICE_URL_STAGE = "TEST_DRIVE_PDF_INVOICE_URL_STAGE";
inline constexpr std::string_view TEST_DRIVE_PDF_INVOICE_URL_GOLDEN = "TEST_DRIVE_PDF_INVOICE_URL_GOLDEN";
inline constexpr std::string_view TEST_DRIVE_PDF_INVOICE_URL_PROD = "TEST_DRIVE_PDF_INVOICE_URL_PROD";
inline constexpr std::string_view TEST_DRIVE_PDF_ESTIMATE_URL_DEV = "TEST_DRIVE_PDF_ESTIMATE_URL_DEV";
inline constexpr std::string_view TEST_DRIVE_PDF_ESTIMATE_URL_QA = "TEST_DRIVE_PDF_ESTIMATE_URL_QA";
inline constexpr std::string_view TEST_DRIVE_PDF_ESTIMATE_URL_RTB = "TEST_DRIVE_PDF_ESTIMATE_URL_RTB";
inline constexpr std::string_view TEST_DRIVE_PDF_ESTIMATE_URL_STAGE = "TEST_DRIVE_PDF_ESTIMATE_URL_STAGE";
inline constexpr std::string_view TEST_DRIVE_PDF_ESTIMATE_URL_GOLDEN = "TEST_DRIVE_PDF_ESTIMATE_URL_GOLDEN";
inline constexpr std::string_view TEST_DRIVE_PDF_ESTIMATE_URL_PROD = "TEST_DRIVE_PDF_ESTIMATE_URL_PROD";
inline constexpr std::string_view TEST_DRIVE_PDF_SALESRECEIPT_URL_DEV = "TEST_DRIVE_PDF_SALESRECEIPT_URL_DEV";
inline constexpr std::string_view TEST_DRIVE_PDF_SALESRECEIPT_URL_QA = "TEST_DRIVE_PDF_SALESRECEIPT_URL_QA";
inline constexpr std::string_view TEST_DRIVE_PDF_SALESRECEIPT_URL_RTB = "TEST_DRIVE_PDF_SALESRECEIPT_URL_RTB";
inline constexpr std::string_view TEST_DRIVE_PDF_SALESRECEIPT_URL_STAGE =
    "TEST_DRIVE_PDF_SALESRECEIPT_URL_STAGE";
inline constexpr std::string_view TEST_DRIVE_PDF_SALESRECEIPT_URL_GOLDEN =
    "TEST_DRIVE_PDF_SALESRECEIPT_URL_GOLDEN";
inline constexpr std::string_view TEST_DRIVE_PDF_SALESRECEIPT_URL_PROD =
    "TEST_DRIVE_PDF_SALESRECEIPT_URL_PROD";
inline constexpr std::string_view DEFAULT_TEST_DRIVE_PDF_INVOICE_URL = "DEFAULT_TEST_DRIVE_PDF_INVOICE_URL";
inline constexpr std::string_view DEFAULT_TEST_DRIVE_PDF_ESTIMATE_URL = "DEFAULT_TEST_DRIVE_PDF_ESTIMATE_URL";
inline constexpr std::string_view DEFAULT_TEST_DRIVE_PDF_SALESRECEIPT_URL =
    "DEFAULT_TEST_DRIVE_PDF_SALESRECEIPT_URL";

inline constexpr std::string_view TRANSACTION_EMAIL_ICON_URL_DEV = "TRANSACTION_EMAIL_ICON_URL_DEV";
inline constexpr std::string_view TRANSACTION_EMAIL_ICON_URL_QA = "TRANSACTION_EMAIL_ICON_URL_QA";
inline constexpr std::string_view TRANSACTION_EMAIL_ICON_URL_RTB = "TRANSACTION_EMAIL_ICON_URL_RTB";
inline constexpr std::string_view TRANSACTION_EMAIL_ICON_URL_STAGE = "TRANSACTION_EMAIL_ICON_URL_STAGE";
inline constexpr std::string_view TRANSACTION_EMAIL_ICON_URL_GOLDEN = "TRANSACTION_EMAIL_ICON_URL_GOLDEN";
inline constexpr std::string_view TRANSACTION_EMAIL_ICON_URL_PROD = "TRANSACTION_EMAIL_ICON_URL_PROD";
inline constexpr std::string_view TRANSACTION_EMAIL_LOGO_URL_DEV = "TRANSACTION_EMAIL_LOGO_URL_DEV";
inline constexpr std::string_view TRANSACTION_EMAIL_LOGO_URL_QA = "TRANSACTION_EMAIL_LOGO_URL_QA";
inline constexpr std::string_view TRANSACTION_EMAIL_LOGO_URL_RTB = "TRANSACTION_EMAIL_LOGO_URL_RTB";
inline constexpr std::string_view TRANSACTION_EMAIL_LOGO_URL_STAGE = "TRANSACTION_EMAIL_LOGO_URL_STAGE";
inline constexpr std::string_view TRANSACTION_EMAIL_LOGO_URL_GOLDEN = "TRANSACTION_EMAIL_LOGO_URL_GOLDEN";
inline constexpr std::string_view TRANSACTION_EMAIL_LOGO_URL_PROD = "TRANSACTION_EMAIL_LOGO_URL_PROD";
inline constexpr std::string_view DEFAULT_TRANSACTION_EMAIL_ICON_URL = "DEFAULT_TRANSACTION_EMAIL_ICON_URL";
inline constexpr std::string_view DEFAULT_TRANSACTION_EMAIL_LOGO_URL = "DEFAULT_TRANSACTION_EMAIL_LOGO_URL";

inline constexpr std::string_view SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL =
    "SIGN_UP_FOR_SWIFTILL_LANDING_PAGE_URL";

inline constexpr std::string_view PROD_STATIC_CONTENT_HOST_URL = "PROD_STATIC_CONTENT_HOST_URL";
inline constexpr std::string_view DEFAULT_STATIC_CONTENT_HOST_URL = "DEFAULT_STATIC_CONTENT_HOST_URL";
inline constexpr std::string_view STAGE_STATIC_CONTENT_HOST_URL = "STAGE_STATIC_CONTENT_HOST_URL";
inline constexpr std::string_view GOLDEN_STATIC_CONTENT_HOST_URL = "GOLDEN_STATIC_CONTENT_HOST_URL";
inline constexpr std::string_view PROD_STATIC_ASSETS_HOST_URL = "PROD_STATIC_ASSETS_HOST_URL";
inline constexpr std::string_view DEFAULT_STATIC_ASSETS_HOST_URL = "DEFAULT_STATIC_ASSETS_HOST_URL";
inline constexpr std::string_view STAGE_STATIC_ASSETS_HOST_URL = "STAGE_STATIC_ASSETS_HOST_URL";
inline constexpr std::string_view GOLDEN_STATIC_ASSETS_HOST_URL = "GOLDEN_STATIC_ASSETS_HOST_URL";

inline constexpr std::string_view LEARN_MORE_URL = "LEARN_MORE_URL";
inline constexpr std::string_view LEARN_MORE_ACCESS_POINT_LOGIN = "LEARN_MORE_ACCESS_POINT_LOGIN";
inline constexpr std::string_view LEARN_MORE_ACCESS_POINT_DEMO = "LEARN_MORE_ACCESS_POINT_DEMO";
inline constexpr std::string_view LEARN_MORE_PAGE =
    "__LANGUAGE_TAG__/apple_marketing_main_learn.html?access_point=";

inline constexpr std::string_view PROD_TOKENIZATION_URL = "PROD_TOKENIZATION_URL";
inline constexpr std::string_view E2E_TESTING_TOKENIZATION_URL = "E2E_TESTING_TOKENIZATION_URL";
inline constexpr std::string_view SILVER_DEVELOP_TESTING_TOKENIZATION_URL =
    "SILVER_DEVELOP_TESTING_TOKENIZATION_URL";
inline constexpr std::string_view SILVER_RELEASE_TESTING_TOKENIZATION_URL =
    "SILVER_RELEASE_TESTING_TOKENIZATION_URL";
inline constexpr std::string_view SILVER_MASTER_TESTING_TOKENIZATION_URL =
    "SILVER_MASTER_TESTING_TOKENIZATION_URL";
inline constexpr std::string_view GOLDEN_TESTING_TOKENIZATION_URL = "GOLDEN_TESTING_TOKENIZATION_URL";

// Static content and assets hosts an embedding application may assign before setupDefaults runs;
// nothing in this system assigns them.
extern std::optional<std::string> PROD_STATIC_CONTENT_ENDPOINT;
extern std::optional<std::string> STAGE_STATIC_CONTENT_ENDPOINT;
extern std::optional<std::string> GOLDEN_STATIC_CONTENT_ENDPOINT;
extern std::optional<std::string> PROD_STATIC_ASSETS_ENDPOINT;
extern std::optional<std::string> STAGE_STATIC_ASSETS_ENDPOINT;
extern std::optional<std::string> GOLDEN_STATIC_ASSETS_ENDPOINT;

// Launch argument ("-ZKProductionBaseURL <url>") and environment variable that replace the production
// service base URL, so that a local service can stand in for it. The argument wins.
inline constexpr std::string_view kZKProductionBaseURLArgument = "-ZKProductionBaseURL";
inline constexpr std::string_view kZKProductionBaseURLEnvironment = "ZK_PRODUCTION_BASE_URL";

// Every host and fixed URL of the service environments, in one place. Holds no state; the string-table
// lookup through which most rows can be replaced is ZKPAppConfig::localizedURLForKey.
class ZKPEndpointTable {
public:
    enum class Source {
        Lookup,    // looked up under `lookupKey` in the string tables, `value` as the default
        Variable,  // one of the static endpoint variables, answered as it is
        Fixed,     // `value` answered as it is
    };

    struct Entry {
        Source source;
        std::string lookupKey;
        std::optional<std::string> value;
    };

    struct HostKey {
        std::string_view key;
        ZKPServerEnvironment environment;
    };

    // The row of a key; absent for a key outside the table.
    static std::optional<Entry> entryForKey(std::string_view key);

    // The host keys in the order environment detection compares them.
    static const std::vector<HostKey>& hostKeysInDetectionOrder();

    // The built-in production service base URL (ending in "/"): the launch argument, else the environment
    // variable, else the built-in host.
    static std::string productionBaseURL();

    // The built-in production API gateway URL (https, no trailing slash).
    static std::string productionApiGatewayURL();
};
