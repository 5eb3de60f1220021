/*
 * Checks the addresses built for the reports page and its pass-through endpoint. The host stored
 * in the persistent data decides which page folder and which endpoint are used, while the bundle
 * settings supply the addresses themselves. Two tests outside the fixture cover a bundle without
 * these settings and the bundle as shipped.
 */
#include "reports/ZKNWebReportsConstants.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "support/TestBundle.h"
#include "utilities/ZKPUtilities.h"

namespace {

class ZKNWebReportsConstantsTest : public ::testing::Test {
protected:
    // The bundle member is built before this runs, so the configuration made after the cleanup
    // finds it in place.
    void SetUp() override { ZKPAppConfig::cleanup(); }
    void TearDown() override { ZKPAppConfig::cleanup(); }

    static std::optional<std::string> host(std::string_view key) {
        return ZKPAppConfig::sharedInstance()->localizedURLForKey(key);
    }
    // No URL is stored as a null value, which stands for a host that was never chosen.
    static void persistHost(const std::optional<std::string>& url) {
        ZKPUtilities::addPersistentDataWithKey(KEY_hostUrl, url ? base::Value(*url) : base::Value());
    }

    zktest::TestBundle bundle{base::Dictionary{
        {"ZKNReportsPageHostURL", base::Value("https://download.zelkara-online.example")},
        {"ZKNReportsPassThroughURL", base::Value("https://reports.zelkara-online.example/")},
        {"ZKNReportsTestPassThroughURL", base::Value("https://reports-qa.zelkara-online.example/")}}};
};

TEST_F(ZKNWebReportsConstantsTest, TheDevelopmentPageServesTheQAIntAndStageHosts) {
    const std::string page = "https://download.zelkara-online.example/%s/sample/client/web/zkmac/html/"
                             "reports.html?report=PandL&client=Zelkara Desktop";
    // The two choices are independent. The folder is "apple_web_Dev" for the QA and stage hosts
    // only, and the endpoint is the test one for everything but production. The DEVINT host thus
    // gets the normal folder with the test endpoint, as do an unknown host and none.
    struct Case {
        std::optional<std::string> persisted;
        const char* folder;
        const char* passThrough;
    } cases[] = {
        {host(QAINT_HOST_URL), "apple_web_Dev", "https://reports-qa.zelkara-online.example/"},
        {host(STAGE_HOST_URL), "apple_web_Dev", "https://reports-qa.zelkara-online.example/"},
        {host(PROD_HOST_URL), "apple_web", "https://reports.zelkara-online.example/"},
        {host(DEVINT_HOST_URL), "apple_web", "https://reports-qa.zelkara-online.example/"},
        {"https://elsewhere.example/", "apple_web", "https://reports-qa.zelkara-online.example/"},
        {std::nullopt, "apple_web", "https://reports-qa.zelkara-online.example/"},
    };
    // The configuration is not reset between cases, so the stored host has to be read again on
    // each call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.persisted.value_or("none"));
        persistHost(c.persisted);
        std::string expected = page;
        expected.replace(expected.find("%s"), 2, c.folder);
        EXPECT_EQ(ZKNWebReportsConstants::getReportUrl("Zelkara Desktop"), expected);
        EXPECT_EQ(ZKNWebReportsConstants::getPassthroughEndpoint(), c.passThrough);
    }
}

TEST(ZKNWebReportsConstantsWithoutSettings, NoHostNoURL) {
    zktest::TestBundle bundle{base::Dictionary{{"CFBundleExecutable", base::Value("Zelkara")}}, false};
    EXPECT_EQ(ZKNWebReportsConstants::getReportUrl("x"), std::nullopt);
    EXPECT_EQ(ZKNWebReportsConstants::getPassthroughEndpoint(), std::nullopt);
}

TEST(ZKNWebReportsConstantsShipped, TheBundleNamesTheHosts) {
    // No test bundle is installed here, so only the presence of the values is checked.
    EXPECT_TRUE(ZKNWebReportsConstants::getReportUrl(""));
    EXPECT_TRUE(ZKNWebReportsConstants::getPassthroughEndpoint());
}

}  // namespace
