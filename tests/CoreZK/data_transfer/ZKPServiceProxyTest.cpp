/*
 * Follows ZKPServiceProxy requests from start to result. A proxy gets a client block for the final
 * result and a local block that turns the decoded JSON into one, and it sits in a shared request
 * map under its id. That map keeps it alive until the result arrives in a later main-queue turn,
 * after which the id is gone. Some tests send requests to the test bank-feed service, while others
 * call the operation callbacks by hand after setupBeforeNetworkOperation. Results may be read only
 * after waitForResults.
 */
#include "data_transfer/ZKPServiceProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CoreZK/data_transfer/BankFeedTestSupport.h"
#include "base/JSON.h"

namespace {

class ZKPServiceProxyTest : public bankfeedtest::ServiceTest {
protected:
    // Starts one proxy on a resource of the bank-feed service; the decoded reply reaches `decoded`.
    std::string start(const std::string& resource, const std::optional<std::string>& payload = std::nullopt) {
        auto proxy = std::make_shared<ZKPServiceProxy>();
        proxy->setClientBlock(collect());
        // Recording the value shows whether decoding got this far: `decoded` stays empty when the
        // proxy fails earlier. The block uses the fixture, so a test has to wait for its result
        // before it ends.
        proxy->setLocalBlock([this](const base::Value& value) {
            decoded.push_back(value);
            results.push_back(ZKPServiceResult::withData(value));
        });
        proxy->doDataTransferFromURL(service.url(bankFeed->companyPath() + "/" + resource), std::nullopt, payload,
                                     std::nullopt);
        // The local pointer ends with this return. The id is what a test keeps to ask the request
        // map about the proxy.
        return proxy->requestId();
    }
    std::vector<base::Value> decoded;
};

TEST_F(ZKPServiceProxyTest, BodiesThatAreNotAnObjectOrArrayFailWithCode8AndLeaveTheMap) {
    // A string or a number is valid JSON, yet it fails like a broken body. Only an object or an
    // array reaches the local block.
    const std::pair<const char*, bool> cases[] = {
        {"\"just text\"", false}, {"42", false}, {"{\"a\":1}", true}, {"[1]", true},
    };
    for (const auto& [body, decodes] : cases) {
        SCOPED_TRACE(body);
        results.clear();
        decoded.clear();
        bankFeed->setReply("olbaccounts", zktest::BankFeedService::json(body));
        const std::string id = start("olbaccounts");
        // The main queue has not run since the start, so the entry must still be there whatever
        // the body will be.
        EXPECT_TRUE(ZKPServiceProxy::isRegistered(id));
        waitForResults();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(decoded.size(), decodes ? 1u : 0u);
        if (!decodes) {
            ASSERT_TRUE(results[0].error);
            EXPECT_EQ(results[0].error->code(), 8);
            EXPECT_FALSE(results[0].responseData);
        }
        EXPECT_FALSE(ZKPServiceProxy::isRegistered(id));
    }
}

TEST_F(ZKPServiceProxyTest, EmptySuccessBodyFailsWithCode8AndLeavesTheMap) {
    auto proxy = std::make_shared<ZKPServiceProxy>();
    proxy->setClientBlock(collect());
    proxy->setLocalBlock([this](const base::Value& value) { decoded.push_back(value); });
    // No transfer starts in this test, so the setup step is called by hand before the callback
    // that reports the outcome.
    proxy->setupBeforeNetworkOperation();
    const std::string id = proxy->requestId();
    proxy->operationSucceeded(base::Data());  // as the REST service reports an empty body
    proxy.reset();                            // the request map keeps it
    ASSERT_TRUE(ZKPServiceProxy::isRegistered(id));
    waitForResults();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].error);
    EXPECT_EQ(results[0].error->code(), 8);
    EXPECT_TRUE(decoded.empty());
    EXPECT_FALSE(ZKPServiceProxy::isRegistered(id));
}

TEST_F(ZKPServiceProxyTest, TwoProxiesStayRegisteredUntilTheirOwnResults) {
    const std::string first = start("olbaccounts");
    const std::string second = start("olbtransactions");
    // Each start has an id of its own, so one finished request cannot remove the entry of the
    // other.
    EXPECT_NE(first, second);
    EXPECT_TRUE(ZKPServiceProxy::isRegistered(first));
    EXPECT_TRUE(ZKPServiceProxy::isRegistered(second));
    waitForResults(2);
    EXPECT_EQ(ZKPServiceProxy::registeredRequestCount(), 0u);
}

TEST_F(ZKPServiceProxyTest, TransferFailureCarriesStatusAndHeaders) {
    // The body is a valid object, but status 404 makes it a failure. The status then reaches the
    // client in the response data beside error 8.
    bankFeed->setReply("olbaccounts", zktest::BankFeedService::json("{}", 404));
    (void)start("olbaccounts");
    waitForResults();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].error);
    EXPECT_EQ(results[0].error->code(), 8);
    ASSERT_TRUE(results[0].responseData);
    EXPECT_EQ(results[0].responseData->get("status").integerValue(), 404);
    EXPECT_TRUE(results[0].responseData->get("additionalStatus").isDictionary());
}

TEST_F(ZKPServiceProxyTest, FailureWithoutHeadersCarriesOnlyStatus) {
    auto proxy = std::make_shared<ZKPServiceProxy>();
    proxy->setClientBlock(collect());
    proxy->setupBeforeNetworkOperation();
    // Without headers the additionalStatus entry is left out, not sent empty, which is why the
    // size below is 1. The negative status is handed on unchanged.
    proxy->operationFailed(-2, std::nullopt);
    EXPECT_TRUE(results.empty());  // delivered in a later main-queue turn
    waitForResults();
    ASSERT_TRUE(results[0].responseData);
    EXPECT_EQ(results[0].responseData->size(), 1u);
    EXPECT_EQ(results[0].responseData->get("status").integerValue(), -2);
    // The test still holds the proxy here, so the entry goes with the delivery and not with the
    // destruction of the object.
    EXPECT_FALSE(ZKPServiceProxy::isRegistered(proxy->requestId()));
}

// A cancelled request is neither an error nor a reply: the flag is set and both other parts stay
// empty, so a client can tell the three outcomes apart.
TEST_F(ZKPServiceProxyTest, CancellationAnswersCancelledOnly) {
    auto proxy = std::make_shared<ZKPServiceProxy>();
    proxy->setClientBlock(collect());
    proxy->setupBeforeNetworkOperation();
    proxy->operationCancelled();
    waitForResults();
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_FALSE(results[0].error);
    EXPECT_FALSE(results[0].responseData);
}

TEST_F(ZKPServiceProxyTest, TimeoutEntryOnlyAbove0) {
    // Zero and negative timeouts leave the entry out altogether, while 40 is passed on as 40.0.
    const std::pair<double, bool> cases[] = {{0, false}, {-1, false}, {40, true}};
    for (const auto& [timeout, present] : cases) {
        const base::Dictionary parameters =
            ZKPServiceProxy::transferParameters("https://x.example/a", std::nullopt, std::nullopt, std::nullopt, timeout);
        EXPECT_EQ(parameters.contains("timeout"), present) << timeout;
        if (present) {
            EXPECT_DOUBLE_EQ(parameters.get("timeout").doubleValue(), 40.0);
        }
        EXPECT_TRUE(parameters.get("authorized").boolValue());
        // A missing payload likewise gives no key, not a null value.
        EXPECT_FALSE(parameters.contains("payload"));
    }
}

TEST_F(ZKPServiceProxyTest, PayloadIsPostedAsItsText) {
    (void)start("olbtransactions/exclude", ZKPServiceProxy::jsonStringForObj(base::Value(base::Dictionary{
                                               {"vavTxnIds", base::Value(base::Array{base::Value(std::int64_t{3})})}})));
    waitForResults();
    const auto requests = bankFeedRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The text is compared as a whole, so the body may not be wrapped, escaped or written anew on
    // its way.
    EXPECT_EQ(requests[0].body, R"({"vavTxnIds":[3]})");
}

}  // namespace
