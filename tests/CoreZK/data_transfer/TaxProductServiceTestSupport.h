/*
 * Points the app's REST stack at a local test server, so that tax requests run end to end and
 * their answers can be inspected. SetUp depends on its order: trust the server's CA, drop the
 * shared singletons, apply a profile, then derive the tax resources from the URL that the
 * configuration now yields. A test passes collect() as the block, pumps the main loop with
 * waitForResults or waitForRequests, and then reads results or the recorded request bodies. The
 * cache helpers store the rates and the tax code that a test can start from.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "CoreZK/support/AccountingTestConfiguration.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "base/JSON.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/data_accessor/ZKPSalesTaxCodeDataAccessor.h"
#include "data_provider/data_accessor/ZKPSalesTaxDA.h"
#include "data_transfer/ZKPTaxProductService.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TaxProductService.h"
#include "support/TestService.h"

namespace taxtest {

using accessortest::json;
using accountingtest::TransactionModelHarness;
using zktest::TaxProductService;

// An open company cache (realm 123) whose service is the local test service with its tax resources; the
// configuration is the US or the global profile.
class TaxProductServiceTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The trust settings are process-wide, so TearDown has to remove this CA again or later
        // tests would keep it.
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        useProfile(TransactionModelHarness::Profile::US);
        // This URL depends on the server URL that useProfile has just set, so it can't be read any
        // earlier.
        const std::string passThrough = ZKPAppConfig::sharedInstance()->kexPassThroughURL();
        // Cuts the server's base off the URL and keeps the path: with a base of 22 characters, the
        // path starts at index 22.
        tax = std::make_unique<TaxProductService>(passThrough.substr(service.url("").size()), "123");
        service.install(*tax);
    }
    void TearDown() override {
        // Lets work already queued on the main loop run while the singletons, the service and
        // results still exist.
        zktest::pumpPending(0.05);
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        configuration.reset();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }
    void useProfile(TransactionModelHarness::Profile profile) {
        // Without this reset the assignment below would build the new configuration first and
        // destroy the old one after it, leaving two alive at once.
        configuration.reset();
        configuration = std::make_unique<accountingtest::TestPlatformConfiguration>(
            profile == TransactionModelHarness::Profile::US ? TransactionModelHarness::usKeys()
                                                            : TransactionModelHarness::globalKeys());
        // The country has to agree with the keys chosen above; a profile other than US gets the
        // global keys and GB.
        ZKPAppConfig::sharedInstance()->configurationPath()->setCountry(
            std::string(profile == TransactionModelHarness::Profile::US ? "US" : "GB"));
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
    }

    // The block captures the fixture itself, so it must not run once the fixture is gone.
    ZKPTaxProductService::Block collect() {
        return [this](ZKPServiceResult result) { results.push_back(std::move(result)); };
    }
    void waitForResults(std::size_t count = 1) {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with too
        // few results.
        ASSERT_TRUE(zktest::pumpUntil([&] { return results.size() >= count; }));
        // The extra pumping gives a surplus answer time to arrive, so that a later check of the
        // exact count can notice it.
        zktest::pumpPending(0.05);
    }
    // Runs the main queue until the service has seen `count` requests and their answers are through.
    void waitForRequests(std::size_t count) {
        // The count of registered requests is also zero before anything was sent, so waiting for
        // that alone could end at once.
        ASSERT_TRUE(zktest::pumpUntil([&] { return service.requests().size() >= count; }));
        ASSERT_TRUE(zktest::pumpUntil([] { return ZKPServiceProxy::registeredRequestCount() == 0; }));
        zktest::pumpPending(0.05);
    }
    // The body of a global request: a JSON string literal whose content is the JSON text of the object.
    base::Value innerBody(const std::string& resource) {
        const auto request = service.lastRequest(tax->pathOf(resource));
        EXPECT_TRUE(request);
        if (!request) return {};
        // The body is decoded twice: "{\"Id\":\"1\"}" is first read as a string, which needs
        // allowFragments because the top level is no object, and its content {"Id":"1"} is then
        // read as the object.
        const auto literal = base::JSON::read(request->body, {.allowFragments = true});
        EXPECT_TRUE(literal && literal->asString()) << request->body;
        return literal && literal->asString() ? *base::JSON::read(*literal->asString()) : base::Value();
    }
    // Id A becomes a rate named "rate A" with agency ag-A. The ids are pasted into the JSON text
    // unescaped, so they must not contain quotes or backslashes.
    void cacheRates(std::initializer_list<const char*> ids) {
        auto rates = ZKPSalesTaxDA::accessor();
        for (const char* id : ids)
            ASSERT_TRUE(rates->updateOneEntity(
                json(std::string(R"({"Id":")") + id + R"(","Name":"rate )" + id +
                     R"(","RateValue":5,"Active":true,"AgencyRef":{"value":"ag-)" + id + R"("}})")));
    }
    // A code "10" whose sales usages are the rates A, B, C in that order and whose purchase usage is A.
    void cacheCode() {
        // The rates come first because the code refers to them by id.
        cacheRates({"A", "B", "C"});
        ASSERT_TRUE(
            ZKPSalesTaxCodeDataAccessor::accessor()->updateOneEntity(json(R"({"Id":"10","Name":"Group",
            "Active":true,"Taxable":true,"TaxGroup":true,"SyncToken":"1",
            "SalesTaxRateList":{"TaxRateDetail":[{"TaxRateRef":{"value":"A"},"TaxOrder":0,"TaxOnTaxOrder":0},
              {"TaxRateRef":{"value":"B"},"TaxOrder":1,"TaxOnTaxOrder":0},
              {"TaxRateRef":{"value":"C"},"TaxOrder":2,"TaxOnTaxOrder":0}]},
            "PurchaseTaxRateList":{"TaxRateDetail":[{"TaxRateRef":{"value":"A"},"TaxOrder":0,"TaxOnTaxOrder":0}]}})")));
        // Makes the next read rebuild the code from what was stored instead of returning the
        // object kept in memory.
        ZKPSalesTaxCodeDataAccessor::accessor()->clearMemCache();
    }
    // No list and an empty list both give an empty vector; a rate without an id shows as "?".
    static std::vector<std::string> rateIds(const std::optional<ZKPSalesTaxCode::UsageList>& usages) {
        std::vector<std::string> ids;
        for (const auto& usage : usages.value_or(ZKPSalesTaxCode::UsageList()))
            ids.push_back(usage->salesTax()->internalId().value_or("?"));
        return ids;
    }
    // Null if the result holds no object or one of another class, so check it before use.
    std::shared_ptr<ZKPSalesTaxCode> codeOf(const ZKPServiceResult& result) {
        return std::dynamic_pointer_cast<ZKPSalesTaxCode>(result.data.asObject());
    }

    std::unique_ptr<accountingtest::TestPlatformConfiguration> configuration;
    std::unique_ptr<TaxProductService> tax;  // outlives the service's handlers
    zktest::TestService service;
    std::vector<ZKPServiceResult> results;
};

}  // namespace taxtest
