#pragma once

#include <optional>
#include <string>
#include <string_view>

// The hosted reports page and its pass-through service. The hosts are bundle settings (Info.plist); the
// environment is read from the persisted service base URL.
class ZKNWebReportsConstants {
public:
    // Info.plist keys: the download host that serves the reports page, and the production and test
    // pass-through hosts.
    static constexpr std::string_view kReportsPageHostKey = "ZKNReportsPageHostURL";
    static constexpr std::string_view kPassThroughHostKey = "ZKNReportsPassThroughURL";
    static constexpr std::string_view kTestPassThroughHostKey = "ZKNReportsTestPassThroughURL";
    // The page's folders: production and development.
    static constexpr std::string_view kProductionFolder = "apple_web";
    static constexpr std::string_view kDevelopmentFolder = "apple_web_Dev";
    static constexpr std::string_view kReportsPagePath = "sample/client/web/zkmac/html/reports.html?report=PandL&client=";
    // The answer of a profit-and-loss request that brought no report.
    static constexpr std::string_view jsonErrorResponse =
        R"({"errors":[{"message":"Unknown error parsing JSON response","code":100}]})";

    // The reports page followed directly by `client`: the download host, "apple_web_Dev" when the persisted
    // service base URL ("KEY_hostUrl") is the QAINT or STAGE host, else "apple_web", then the page path.
    // None while the download host setting is missing.
    static std::optional<std::string> getReportUrl(std::string_view client);
    // The production pass-through host when the persisted service base URL is the production host, else the
    // test one; none while that setting is missing.
    static std::optional<std::string> getPassthroughEndpoint();

    ZKNWebReportsConstants() = delete;
};
