/*
 * Fixture that points the app's service clients at a local test server and gathers what comes
 * back. SetUp signs in a company, trusts the server's certificate, resets the configuration and
 * clients, and only then sets the server address from which the bank-feed path is derived. Tests
 * pass collect() to a request, wait for results, and inspect the requests received.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/CacheTestSupport.h"
#include "app/ZKPAppContext.h"
#include "config/ZKPAppConfig.h"
#include "data_transfer/ZKPServiceProxy.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/BankFeedService.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace bankfeedtest {

// A signed-in company (realm 123) whose service is the local test service, with its bank-feed resources
// and login endpoint; results of block-based requests are collected in order.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto context = ZKPAppContext::sharedInstance();
        context->setCurrentUserName("u");
        context->setCurrentAuthId("auth-1");
        context->setCurrentRealm(cachetest::realm("123", "Acme"));
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        const std::string company = ZKPAppConfig::sharedInstance()->kexPassThroughURL() + "/v1/company/123";
        // Cutting off the server's base address leaves only the path, which is what the bank-feed
        // resources are registered under.
        bankFeed = std::make_unique<zktest::BankFeedService>(company.substr(service.url("").size()));
        service.install(*bankFeed);
        service.install(login);
    }
    void TearDown() override {
        // Lets late callbacks run while the clients and the results vector still exist.
        zktest::pumpPending(0.05);
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        ZKPAppContext::cleanup();
    }

    ZKPServiceProxy::ClientBlock collect() {
        // The block holds a plain pointer to the fixture, so it must not be called after the test
        // ends.
        return [this](ZKPServiceResult result) { results.push_back(std::move(result)); };
    }
    // Runs the main queue until `count` results have arrived.
    void waitForResults(std::size_t count = 1) {
        // The count is the total since the test began, not since the previous wait. The extra pump
        // afterwards lets surplus results show up.
        ASSERT_TRUE(zktest::pumpUntil([&] { return results.size() >= count; }));
        zktest::pumpPending(0.05);
    }
    std::vector<zktest::TestService::Request> bankFeedRequests() const {
        std::vector<zktest::TestService::Request> out;
        for (auto& request : service.requests())
            if (request.path.starts_with(bankFeed->companyPath())) out.push_back(std::move(request));
        return out;
    }

    std::unique_ptr<zktest::BankFeedService> bankFeed;  // outlives the service's handlers
    zktest::LoginService login;
    zktest::TestService service;
    std::vector<ZKPServiceResult> results;
};

}  // namespace bankfeedtest
