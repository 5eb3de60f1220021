#include "net/ZKPHTTPConnection.h"

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "base/Files.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "support/TestHome.h"
#include "utilities/ZKPUtilities.h"

namespace {

using nettest::RecordingConnectionDelegate;
using nettest::TestService;

class ZKPHTTPConnectionTest : public nettest::ServiceTest {
protected:
    std::shared_ptr<RecordingConnectionDelegate> call(const std::shared_ptr<ZKPHTTPConnection>& connection,
                                                      const std::string& path) {
        auto delegate = std::make_shared<RecordingConnectionDelegate>();
        connection->asynchHttpCall(service.url(path), 30, delegate);
        EXPECT_TRUE(zktest::pumpUntil([&] { return finishedCount == startTimes.size(); }));
        return delegate;
    }
};

TEST_F(ZKPHTTPConnectionTest, RequestCarriesStandardHeadersUnderTheExtraOnes) {
    ZKPAppConfig::sharedInstance()->addLanguage("fr");
    auto path = std::make_shared<ZKPPlatformConfigurationPath>();
    path->setCountry("CA");
    ZKPAppConfig::sharedInstance()->setConfigurationPath(path);
    ZKPAppContext::sharedInstance()->setLoginStatus(1);
    service.reply("POST", "/post", TestService::Reply::text("ok"));

    auto connection = ZKPHTTPConnection::make();
    connection->setMethod("POST");
    connection->setPostData(base::Data::fromString("<a/>"));
    connection->setContentType("text/xml");
    connection->setHeaderParameter("X-Extra", "1");
    connection->addRequestHeaders(net::HTTPHeaders{{"Accept-Encoding", "identity"}, {"X-Extra", "2"}});
    auto delegate = call(connection, "/post?x=1");

    EXPECT_EQ(delegate->events, std::vector<std::string>{"done"});
    auto request = service.lastRequest("/post");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, "<a/>");
    EXPECT_EQ(request->header("Content-Type"), "text/xml");
    EXPECT_EQ(request->header("Accept-Encoding"), "identity");
    EXPECT_EQ(request->header("X-Extra"), "2");
    EXPECT_EQ(request->header("User-Agent"), ZKPUtilities::getUserAgent());
    EXPECT_EQ(request->header("Accept-Language"), "fr-CA");
    EXPECT_EQ(request->header("X-Tavrik-Company-Country"), "CA");
    EXPECT_FALSE(request->header("X-Tavrik-Device-Id"));
    EXPECT_FALSE(request->header("Cookie"));
}

TEST_F(ZKPHTTPConnectionTest, CompanyCountryIsSentOnlyWhileSignedIn) {
    auto path = std::make_shared<ZKPPlatformConfigurationPath>();
    path->setCountry("CA");
    ZKPAppConfig::sharedInstance()->setConfigurationPath(path);
    service.reply("GET", "/x", TestService::Reply::text("ok"));
    call(ZKPHTTPConnection::make(), "/x");
    EXPECT_FALSE(service.lastRequest("/x")->header("X-Tavrik-Company-Country"));
    EXPECT_EQ(service.lastRequest("/x")->method, "GET");
}

TEST_F(ZKPHTTPConnectionTest, OnlyA200WithABodyIsASuccess) {
    struct Case {
        int status;
        std::string body;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {200, "<ok/>", {"done"}},
        {200, "", {}},  // an empty body is no success, and no error either
        {201, "made", {"error 201"}},
        {404, "missing", {"error 404"}},
        {500, "broken", {"error 500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto reply = TestService::Reply::text(c.body, c.status, "application/xml");
        reply.headers.emplace_back("X-Reason", "r");
        service.reply("GET", "/s", reply);
        auto delegate = call(ZKPHTTPConnection::make(), "/s");
        EXPECT_EQ(delegate->events, c.events);
        if (c.status == 200 && !c.body.empty()) {
            EXPECT_EQ(delegate->body.toString(), c.body);
            EXPECT_EQ(delegate->contentType, "application/xml");
        }
        if (c.status != 200) {
            ASSERT_TRUE(delegate->headers);
            EXPECT_EQ(delegate->headers->value("X-Reason"), "r");
        }
    }
}

TEST_F(ZKPHTTPConnectionTest, FailuresBeforeAReplyHaveTheirOwnCodes) {
    auto failedToStart = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_NETWORK_CONNECTION_FAILED, nullptr, [&](const base::Notification&) { ++failedToStart; });
    base::Dictionary failureInfo;
    auto failureObserver = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_NETWORK_CONNECTION_FAILED_WITH_ERROR, nullptr,
        [&](const base::Notification& n) { failureInfo = n.userInfo; });

    auto own = std::make_shared<RecordingConnectionDelegate>();
    ZKPHTTPConnection::make()->asynchHttpCall("not a url", 5, own);
    EXPECT_EQ(own->events, std::vector<std::string>{"error -4"});

    auto stored = std::make_shared<RecordingConnectionDelegate>();
    auto connection = ZKPHTTPConnection::make();
    connection->setConnectionUrl("not a url");
    connection->asynchCallWithTimeout(5, stored);
    EXPECT_EQ(stored->events, std::vector<std::string>{"error -1"});
    EXPECT_EQ(failedToStart, 2);

    // Nothing listens on the port of a stopped service.
    std::string closed;
    {
        TestService gone;
        closed = gone.url("/x");
    }
    auto refused = std::make_shared<RecordingConnectionDelegate>();
    ZKPHTTPConnection::make()->asynchHttpCall(closed, 5, refused);
    EXPECT_TRUE(zktest::pumpUntil([&] { return refused->done(); }));
    EXPECT_EQ(refused->events, std::vector<std::string>{"error -2"});
    EXPECT_TRUE(failureInfo.get("error").isObject());
}

TEST_F(ZKPHTTPConnectionTest, SynchronousCallAnswersTheBodyOrReportsMinusThree) {
    service.reply("GET", "/ok", TestService::Reply::text("body"));
    service.reply("GET", "/missing", TestService::Reply::text("no", 404));
    auto delegate = std::make_shared<RecordingConnectionDelegate>();
    auto connection = ZKPHTTPConnection::make();
    connection->setDelegate(delegate);
    auto body = connection->httpCall(service.url("/ok"), 10);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->toString(), "body");
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(connection->httpCall(service.url("/missing"), 10));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"error -3"});
    EXPECT_EQ(startTimes.size(), 2u);
    EXPECT_EQ(finishedCount, 2u);
}

TEST_F(ZKPHTTPConnectionTest, BlobDownloadKeepsTheFileAndHandsOverOnlyXMLBodies) {
    service.reply("GET", "/doc.pdf", TestService::Reply::text("%PDF-1.4 bytes", 200, "application/pdf"));
    service.reply("GET", "/doc.xml", TestService::Reply::text("<doc/>", 200, "Text/XML; charset=utf-8"));
    service.reply("GET", "/broken", TestService::Reply::text("server error", 500, "application/pdf"));
    auto download = [&](const std::string& path, const std::string& file) {
        auto connection = ZKPHTTPConnection::make();
        connection->setConnectionUrl(service.url(path));
        auto delegate = std::make_shared<RecordingConnectionDelegate>();
        connection->asynchCallForBlobWithTimeout(10, delegate, file);
        EXPECT_TRUE(zktest::pumpUntil([&] { return finishedCount == startTimes.size(); }));
        return delegate;
    };
    const std::string pdf = zktest::testHome() + "/doc.pdf";
    auto delegate = download("/doc.pdf", pdf);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"done"});
    EXPECT_TRUE(delegate->body.empty());
    EXPECT_EQ(base::Files::readFile(pdf)->toString(), "%PDF-1.4 bytes");

    const std::string xml = zktest::testHome() + "/doc.xml";
    delegate = download("/doc.xml", xml);
    EXPECT_EQ(delegate->body.toString(), "<doc/>");
    EXPECT_EQ(base::Files::readFile(xml)->toString(), "<doc/>");

    const std::string broken = zktest::testHome() + "/broken.pdf";
    delegate = download("/broken", broken);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"error 500"});
    EXPECT_FALSE(base::Files::exists(broken));

    auto unwritable = std::make_shared<RecordingConnectionDelegate>();
    auto connection = ZKPHTTPConnection::make();
    connection->setConnectionUrl(service.url("/doc.pdf"));
    connection->asynchCallForBlobWithTimeout(10, unwritable, zktest::testHome() + "/no/such/folder/f");
    EXPECT_EQ(unwritable->events, std::vector<std::string>{"error -1"});
}

TEST_F(ZKPHTTPConnectionTest, QueryHelpersSplitTheConnectionURLWithoutDecoding) {
    struct Case {
        std::string url;
        std::string base;
        std::optional<base::Dictionary> parameters;
    };
    const Case cases[] = {
        {"https://h/p", "https://h/p", std::nullopt},
        {"https://h/p?", "https://h/p", base::Dictionary{}},
        {"https://h/p?a=1&b=x%20y&a=2", "https://h/p",
         base::Dictionary{{"a", base::Value("2")}, {"b", base::Value("x%20y")}}},
        {"https://h/p?flag&c=d=e", "https://h/p",
         base::Dictionary{{"flag", base::Value("")}, {"c", base::Value("d=e")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto connection = ZKPHTTPConnection::make();
        connection->setConnectionUrl(c.url);
        EXPECT_EQ(connection->getBaseUrl(), c.base);
        EXPECT_EQ(connection->getParameters(), c.parameters);
    }
}

}  // namespace
