/*
 * Checks the country lookup by IP address against a test service: the request it sends, the code
 * it stores and what it logs on failure. The lookup takes its address and ids from a temporary
 * Info.plist. The shared instance and the stored code are separate static state that outlives a
 * test, so both are cleared before and after each one. Creating the shared instance starts a
 * lookup if no code is stored, and createAndWait() follows it to its end.
 */
#include "net/ZKPIPGeoService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../config/ConfigTestSupport.h"
#include "../utilities/LogCapture.h"
#include "NetTestSupport.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "utilities/ZKPUtilities.h"

namespace {

using nettest::TestService;

constexpr const char* kLookupFailed = "Encountered error while getting country code via IPGeo.";

class ZKPIPGeoServiceTest : public nettest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // cleanup() drops the instance but leaves the stored code, which only flushCountryCode()
        // removes, so a fresh start needs both.
        ZKPIPGeoService::cleanup();
        ZKPIPGeoService::flushCountryCode();
        base::Dictionary info;
        info.set("CFBundleExecutable", base::Value("Zelkara"));
        info.set("ZKPIPGeoServiceURL", base::Value(service.baseURL()));
        info.set("ZKPIPGeoOfferingId", base::Value("offering-7"));
        // The space makes the query value need escaping; the first test expects it back unchanged.
        info.set("ZKPIPGeoAppId", base::Value("app 9"));
        resources.writePlist("Info.plist", info);
        // Has to follow the writing of the plist, so that the main bundle is read anew with these
        // values.
        base::Bundle::resetMain();
    }
    void TearDown() override {
        ZKPIPGeoService::cleanup();
        ZKPIPGeoService::flushCountryCode();
        ServiceTest::TearDown();
    }
    // Creates the service and waits until its lookup ended.
    void createAndWait() {
        // Taken before the lookup starts and compared as a difference, because a test may call
        // this several times.
        const std::size_t before = finishedCount;
        ZKPIPGeoService::sharedInstance();
        ASSERT_TRUE(zktest::pumpUntil([&] { return finishedCount > before; }));
        zktest::pumpPending();
    }

    configtest::TemporaryResources resources;
    zktest::LogCapture log;
};

TEST_F(ZKPIPGeoServiceTest, LooksUpTheAddressOnceAndKeepsTheLowerCaseCode) {
    // The wildcard stands for the machine's own address, which is checked exactly below.
    service.reply("GET", "/v1/ipgeocode/*",
                  TestService::Reply::text(R"({"normalizedAddress": {"countryShort": "AU"}})", 200, "application/json"));
    createAndWait();
    EXPECT_EQ(ZKPIPGeoService::countryCode(), "au");

    auto sent = service.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/v1/ipgeocode/" + ZKPUtilities::getIPAddress() + ".json/");
    EXPECT_EQ(sent[0].queryValue("tavrik_offeringid"), "offering-7");
    EXPECT_EQ(sent[0].queryValue("tavrik_appid"), "app 9");
    EXPECT_FALSE(sent[0].header("Cookie"));

    // The next launch reads the stored code and asks nobody.
    ZKPIPGeoService::cleanup();
    (void)base::UserDefaults::standard().synchronize();
    // The defaults are written out first and then dropped from memory, so the code read next has
    // to come from storage.
    base::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(ZKPIPGeoService::countryCode(), "au");
    ZKPIPGeoService::sharedInstance();
    // No lookup is expected, so there is no end to wait for; pumping only lets an unwanted one
    // show.
    zktest::pumpPending();
    EXPECT_EQ(service.requestCount(), 1u);

    // Once flushed, it is looked up again.
    ZKPIPGeoService::flushCountryCode();
    EXPECT_FALSE(ZKPIPGeoService::countryCode());
    // The instance already exists and flushing does not start a lookup, so it is asked for
    // directly.
    ZKPIPGeoService::sharedInstance()->fetchCountryCode();
    ASSERT_TRUE(zktest::pumpUntil([&] { return service.requestCount() == 2; }));
    // The request is counted before its reply has been handled, so the stored code needs a second
    // wait.
    ASSERT_TRUE(zktest::pumpUntil([&] { return ZKPIPGeoService::countryCode().has_value(); }));
}

TEST_F(ZKPIPGeoServiceTest, FailuresStoreNothingAndAreLogged) {
    struct Case {
        int status;
        std::string body;
        std::string logged;
    };
    const Case kCases[] = {
        {200, R"({"normalizedAddress": {"countryShort": null}})", kLookupFailed},
        {200, R"({"address": {"countryShort": "AU"}})", kLookupFailed},
        {200, R"({"normalizedAddress": {"countryShort": 61}})", kLookupFailed},
        {200, "not json", kLookupFailed},
        {500, "oops", "Encountered errorCode 500 while getting country code via IPGeo."},
        {404, "", "Encountered errorCode 404 while getting country code via IPGeo."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        // Without this the next row would meet the existing instance and no new lookup would
        // start.
        ZKPIPGeoService::cleanup();
        service.reply("GET", "/v1/ipgeocode/*", TestService::Reply::text(c.body, c.status, "application/json"));
        const auto before = service.requestCount();
        createAndWait();
        EXPECT_EQ(service.requestCount() - before, 1u) << "nothing is retried";
        EXPECT_FALSE(ZKPIPGeoService::countryCode());
        EXPECT_NE(log.text().find(c.logged), std::string::npos);
    }
}

TEST_F(ZKPIPGeoServiceTest, AsksWithAFiveSecondTimeOutAndLogsAFailedLoad) {
    std::optional<double> timeout;
    // Registered before the service is created, since the time-out is read from the request as its
    // connection starts.
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_NETWORK_CONNECTION_STARTING, nullptr, [&](const base::Notification& n) {
            if (auto request = n.objectAs<ZKPHTTPConnection>()->urlRequest()) timeout = request->timeoutInterval();
        });
    TestService::Reply cut = TestService::Reply::text(R"({"normalizedAddress": {"countryShort": "AU"}})", 200,
                                                      "application/json");
    cut.closeAfter = 5;  // the connection drops mid-body
    service.reply("GET", "/v1/ipgeocode/*", cut);
    createAndWait();
    // Compared as an optional, so the check also fails if no connection was seen starting.
    EXPECT_EQ(timeout, 5);
    EXPECT_NE(log.text().find("Encountered errorCode -2 while getting country code via IPGeo."), std::string::npos);
    EXPECT_FALSE(ZKPIPGeoService::countryCode());
}

}  // namespace
