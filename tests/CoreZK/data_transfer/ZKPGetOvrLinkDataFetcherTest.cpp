/*
 * Runs the payment link fetcher against a test HTTP service and records what its delegate hears. A
 * request passes through the REST and HTTP singletons to a catch-all handler that answers with the
 * fixture's reply, and the callbacks end up as strings in Client::events. Delivery is
 * asynchronous, so tests pump the run loop before they compare. The singletons are cleaned up
 * before and after each test, so no server address or client carries over.
 */
#include "data_transfer/ZKPGetOvrLinkDataFetcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "Stalwick/utilities/LogCapture.h"
#include "base/Thread.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPDataManagerDelegate.h"
#include "data_transfer/ZKPV3DataFetcher.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPInvoice.h"
#include "net/TrustSettings.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace {

using zktest::TestService;

// Turns each callback into one string, so a single vector comparison checks content, order and
// count together.
class Client : public ZKPDataManagerDelegate {
public:
    bool dataTransferCanStart() override { return true; }
    // Data that is null, of another type or without text is recorded as "link ?", so it shows up
    // as a mismatch and not as a crash.
    void dataReceived(const std::shared_ptr<base::Object>& data) override {
        auto link = std::dynamic_pointer_cast<ZKPGetOvrLinkDataFetcher::Link>(data);
        add("link " + (link && link->value().asString() ? *link->value().asString() : std::string("?")));
    }
    void dataTransferComplete() override { add("complete"); }
    void dataTransferFailed(const std::optional<base::Error>& error, bool cancelled) override {
        add("failed " + std::to_string(error ? error->code() : 0) + (cancelled ? " cancelled" : ""));
    }
    // Each recorded callback passes through here, so one check covers the thread for all of them.
    // Events are added on the main thread, where the tests also read them, which is why the vector
    // has no lock.
    void add(std::string event) {
        EXPECT_TRUE(base::Thread::isMainThread());
        events.push_back(std::move(event));
    }
    std::vector<std::string> events;
};

class GetOvrLinkDataFetcherTest : public accessortest::AccessorTest {
protected:
    // The clean-ups come before setServerUrl because the address must be set on the new config
    // instance, not on one about to be dropped. The extra CA file lets the client accept the test
    // service's certificate.
    void SetUp() override {
        AccessorTest::SetUp();
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        ZKPAppConfig::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPRESTService::cleanup();
        ZKPAppConfig::sharedInstance()->setServerUrl(service.url("/"));
        // Reads the reply member when a request arrives, so a test can change it after SetUp.
        service.on("*", "/*", [this](const TestService::Request&) { return reply; });
        auto customer = std::make_shared<ZKPCustomer>();
        customer->setInternalId(std::string("58"));
        invoice->setInternalId(std::string("130"));
        invoice->setCustomer(customer);
    }
    // Callbacks still waiting are run first, while the singletons and the service exist. The base
    // class is torn down last, mirroring SetUp.
    void TearDown() override {
        zktest::pumpPending(0.05);
        ZKPRESTService::cleanup();
        ZKPTavrikHTTPClient::cleanup();
        ZKPAppConfig::cleanup();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        AccessorTest::TearDown();
    }

    TestService service;
    TestService::Reply reply = TestService::Reply::text("{}", 200, "application/json");
    std::shared_ptr<ZKPInvoice> invoice = std::make_shared<ZKPInvoice>();
};

// A reply with status 200 but no ovrLink key counts as a failure with code 500000. Completion
// follows in both cases, so a client can rely on it as the last event.
TEST_F(GetOvrLinkDataFetcherTest, TheClientHearsTheLinkOrTheMissingLinkErrorThenCompletion) {
    struct Case {
        std::string body;
        std::string first;
    };
    for (const Case& c : {Case{R"({"ovrLink":"https://pay.example/i/130"})", "link https://pay.example/i/130"},
                          Case{R"({"link":"https://pay.example/i/130"})", "failed 500000"}}) {
        SCOPED_TRACE(c.body);
        reply = TestService::Reply::text(c.body, 200, "application/json");
        auto client = std::make_shared<Client>();
        auto fetcher = std::make_shared<ZKPGetOvrLinkDataFetcher>();
        fetcher->getOvrPaymentLink(invoice, client);
        // The client passed to getOvrPaymentLink becomes the delegate; no separate setter call is
        // needed.
        EXPECT_EQ(fetcher->dataManagerDelegate(), client);
        ASSERT_TRUE(zktest::pumpUntil([&] { return client->events.size() >= 2; }));
        // Gives a stray third event time to arrive, so the comparison below would catch it.
        zktest::pumpPending(0.05);
        EXPECT_EQ(client->events, (std::vector<std::string>{c.first, "complete"}));
        const auto requests = service.requests();
        ASSERT_FALSE(requests.empty());
        // The last two parts are the customer's id, 58, and the invoice's id, 130, from SetUp.
        EXPECT_TRUE(requests.back().path.ends_with("/ovrlink/123/58/130")) << requests.back().path;
    }
}

// Calls the fetcher's callbacks directly, with no sender and no request. The error code 21 and the
// cancelled flag reach the client unchanged, while data and conflicts end in the log only, so
// exactly one event is expected.
TEST_F(GetOvrLinkDataFetcherTest, FailuresPassThroughAndStrayMessagesOnlyWarn) {
    auto client = std::make_shared<Client>();
    auto fetcher = std::make_shared<ZKPGetOvrLinkDataFetcher>();
    fetcher->setDataManagerDelegate(client);
    EXPECT_TRUE(fetcher->fetcherCanStartDataTransfer(nullptr));
    fetcher->fetcherDataTransferFailed(nullptr, base::Error("d", 21), true);
    zktest::LogCapture log;
    fetcher->fetcherReceivedData(nullptr, invoice);
    fetcher->fetcherDataTransferHadConflicts(nullptr, invoice);
    zktest::pumpPending(0.05);
    EXPECT_EQ(client->events, (std::vector<std::string>{"failed 21 cancelled"}));
    const std::string text = log.text();
    EXPECT_NE(text.find("This class should has no entity so this should not have been called!"), std::string::npos);
    EXPECT_NE(text.find("This class should never have conflicts so this should not have been called!"), std::string::npos);
}

}  // namespace
