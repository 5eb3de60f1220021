#include "net/URLProtocol.h"

#include <gtest/gtest.h>

#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/URLConnection.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace net {
namespace {

// Answers a canned reply for "canned" hosts, and redirects "/old" to the wire.
class CannedProtocol : public URLProtocol {
public:
    using URLProtocol::URLProtocol;
    static inline int stops = 0;

    void startLoading() override {
        const URL& url = *request().url();
        if (url.path() == "/old") {
            URLRequest next = request();
            next.setURL(URL::parse(redirectTarget));
            client()->wasRedirectedToRequest(next, std::make_shared<HTTPURLResponse>(url, 302, HTTPHeaders{{"Location", redirectTarget}}));
            return;
        }
        auto response = std::make_shared<HTTPURLResponse>(url, 200, HTTPHeaders{{"Content-Type", "application/json"}});
        client()->didReceiveResponse(response, URLCacheStoragePolicy::NotAllowed);
        client()->didLoadData(base::Data::fromString("{\"canned\":"));
        client()->didLoadData(base::Data::fromString("true}"));
        client()->didFinishLoading();
    }
    void stopLoading() override { ++stops; }

    static inline std::string redirectTarget;
};

class URLProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        URLProtocol::registerClass({"Canned",
                                    [](const URLRequest& r) { return r.url() && r.url()->host() == "canned.test"; },
                                    [](const URLRequest& r, std::optional<CachedURLResponse> cached, std::shared_ptr<URLProtocolClient> client) {
                                        return std::make_shared<CannedProtocol>(r, std::move(cached), std::move(client));
                                    }});
        CannedProtocol::stops = 0;
        CannedProtocol::redirectTarget = service.url("/new");
    }
    void TearDown() override {
        URLProtocol::unregisterClass("Canned");
    }
    zktest::TestService service;
    std::shared_ptr<LoadingContext> context = [this] {
        auto c = LoadingContext::make();
        c->trustSettings().setExtraCAFile(service.caFile());
        return c;
    }();
};

TEST_F(URLProtocolTest, ARegisteredHandlerAnswersBeforeTheWire) {
    auto reply = URLConnection::sendSynchronousRequest(URLRequest(*URL::parse("https://canned.test/v3/company")), context);
    EXPECT_FALSE(reply.error);
    EXPECT_EQ(asHTTP(reply.response)->statusCode(), 200);
    EXPECT_EQ(reply.data.toString(), "{\"canned\":true}");
    EXPECT_EQ(CannedProtocol::stops, 1);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(URLProtocolTest, AHandlerRedirectGoesThroughTheDelegateToTheWire) {
    service.reply("GET", "/new", zktest::TestService::Reply::text("from the wire"));
    struct Delegate : URLConnectionDelegate {
        std::vector<std::string> redirects;
        base::Data body;
        bool done = false;
        std::optional<URLRequest> willSendRequest(URLConnection&, URLRequest r, const std::shared_ptr<URLResponse>& redirect) override {
            if (redirect) redirects.push_back(r.url()->absoluteString());
            return r;
        }
        void didReceiveData(URLConnection&, const base::Data& d) override { body.append(d); }
        void didFinishLoading(URLConnection&) override { done = true; }
        void didFailWithError(URLConnection&, const base::Error&) override { done = true; }
    };
    auto delegate = std::make_shared<Delegate>();
    auto connection = URLConnection::make(URLRequest(*URL::parse("https://canned.test/old")), delegate, true, context);
    zktest::pumpUntil([&] { return delegate->done; });
    EXPECT_EQ(delegate->redirects, (std::vector<std::string>{service.url("/new")}));
    EXPECT_EQ(delegate->body.toString(), "from the wire");
}

TEST_F(URLProtocolTest, LaterRegistrationsAreAskedFirstAndUnregisteredOnesNever) {
    URLProtocol::registerClass({"All", [](const URLRequest&) { return true; }, nullptr});
    EXPECT_EQ(URLProtocol::classForRequest(URLRequest(*URL::parse("https://canned.test/")))->name, "Canned");
    URLProtocol::registerClass({"Everything", [](const URLRequest&) { return true; },
                                [](const URLRequest& r, std::optional<CachedURLResponse> c, std::shared_ptr<URLProtocolClient> cl) {
                                    return std::make_shared<CannedProtocol>(r, std::move(c), std::move(cl));
                                }});
    EXPECT_EQ(URLProtocol::classForRequest(URLRequest(*URL::parse("https://other/")))->name, "Everything");
    URLProtocol::unregisterClass("Everything");
    URLProtocol::unregisterClass("All");
    EXPECT_FALSE(URLProtocol::classForRequest(URLRequest(*URL::parse("https://other/"))));
}

}  // namespace
}  // namespace net
