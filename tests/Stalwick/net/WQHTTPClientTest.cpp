#include "net/WQHTTPClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "HTTPTestSupport.h"
#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/Thread.h"
#include "net/ZKPHTTPRequestOperation.h"

namespace {

using httptest::HTTPTest;
using httptest::RecordingDelegate;
using zktest::TestService;

std::shared_ptr<WQHTTPClient> client(std::string_view base = "https://api.example.com/v3/company/") {
    return WQHTTPClient::clientWithBaseURL(net::URL::parse(base));
}

std::string bodyText(const net::URLRequest& request) {
    return request.httpBody() ? request.httpBody()->toString() : std::string("(none)");
}

TEST(WQHTTPClientTest, SettingsAfterCreation) {
    auto c = client();
    EXPECT_EQ(c->parameterEncoding(), WQFormURLParameterEncoding);
    EXPECT_EQ(c->defaultTimeout(), 60);
    EXPECT_TRUE(c->registeredHTTPOperationClassNames().empty());
    EXPECT_TRUE(c->defaultHeaders().empty());
    EXPECT_EQ(c->operationQueue()->maxConcurrentOperationCount(), 6);
}

TEST(WQHTTPClientTest, QueryParametersOfGetHeadAndDelete) {
    base::Dictionary nested;
    nested.set("a", base::Dictionary{{"b", 1}});
    nested.set("c", base::Array{1, 2});
    struct Case {
        std::string method;
        std::string path;
        std::optional<base::Dictionary> parameters;
        std::string url;
    };
    const Case cases[] = {
        {"GET", "items", base::Dictionary{{"a", "x y"}}, "https://api.example.com/v3/company/items?a=x%20y"},
        {"GET", "items?minorversion=4", base::Dictionary{{"a", "x y"}},
         "https://api.example.com/v3/company/items?minorversion=4&a=x%20y"},
        {"HEAD", "items", base::Dictionary{}, "https://api.example.com/v3/company/items?"},
        {"DELETE", "items", std::nullopt, "https://api.example.com/v3/company/items"},
        {"GET", "items", base::Dictionary{{"q", "100%25 & more"}}, "https://api.example.com/v3/company/items?q=100%25%20%26%20more"},
        // The pairs a[b]=1, c[]=1, c[]=2, with the brackets a URL cannot hold escaped.
        {"GET", "items", nested, "https://api.example.com/v3/company/items?a%5Bb%5D=1&c%5B%5D=1&c%5B%5D=2"},
        {"GET", "https://other.example.com/x", std::nullopt, "https://other.example.com/x"},
    };
    auto c = client();
    for (const auto& test : cases) {
        auto request = c->requestWithMethod(test.method, test.path, test.parameters);
        ASSERT_TRUE(request.url()) << test.url;
        EXPECT_EQ(request.url()->absoluteString(), test.url);
        EXPECT_EQ(request.httpMethod(), test.method);
        EXPECT_FALSE(request.httpBody());
    }
}

TEST(WQHTTPClientTest, BodyByParameterEncoding) {
    struct Case {
        int encoding;
        base::Dictionary parameters;
        std::optional<std::string> contentType;
        std::string body;
    };
    const Case cases[] = {
        {WQFormURLParameterEncoding, {{"a", "1 2"}, {"b", "&"}}, "application/x-www-form-urlencoded; charset=utf-8",
         "a=1%202&b=%26"},
        {WQJSONParameterEncoding, {{"a", 1}}, "application/json", R"({"a":1})"},
        {WQRawParameterEncoding, {{"postData", "<Invoice/>"}}, std::nullopt, "<Invoice/>"},
        {WQRawParameterEncoding, {{"other", "x"}}, std::nullopt, "(none)"},
        {7, {{"a", 1}}, std::nullopt, "(none)"},
    };
    auto c = client();
    c->setDefaultHeader("Accept", "application/json");
    c->setDefaultTimeout(90);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.encoding);
        c->setParameterEncoding(test.encoding);
        auto request = c->requestWithMethod("POST", "invoice", test.parameters);
        EXPECT_EQ(request.url()->absoluteString(), "https://api.example.com/v3/company/invoice");
        EXPECT_EQ(request.valueForHTTPHeaderField("Content-Type"), test.contentType);
        EXPECT_EQ(bodyText(request), test.body);
        EXPECT_EQ(request.valueForHTTPHeaderField("Accept"), "application/json");
        EXPECT_EQ(request.timeoutInterval(), 90);
    }
    c->setParameterEncoding(WQPropertyListParameterEncoding);
    auto plist = c->requestWithMethod("PUT", "x", base::Dictionary{{"a", "b"}});
    EXPECT_EQ(plist.valueForHTTPHeaderField("Content-Type"), "application/x-plist; charset=utf-8");
    EXPECT_NE(bodyText(plist).find("<key>a</key>"), std::string::npos);
}

TEST(WQHTTPClientTest, DefaultHeadersAndAuthorizationHeaders) {
    auto c = client();
    c->setDefaultHeader("X-A", "1");
    c->setDefaultHeader("x-a", "2");
    EXPECT_EQ(c->defaultValueForHeader("X-A"), "2");
    c->setDefaultHeader("X-A", std::nullopt);
    EXPECT_FALSE(c->defaultValueForHeader("X-A"));
    c->setAuthorizationHeaderWithUsername("user", "pa:ss");
    EXPECT_EQ(c->defaultValueForHeader("Authorization"), "Basic dXNlcjpwYTpzcw==");
    c->setAuthorizationHeaderWithToken("abc");
    EXPECT_EQ(c->defaultValueForHeader("Authorization"), "Token token=\"abc\"");
    c->clearAuthorizationHeader();
    EXPECT_TRUE(c->defaultHeaders().empty());
}

TEST(WQHTTPClientTest, MultipartRequestCarriesFormPartsAndItsLength) {
    auto c = client();
    auto request = c->multipartFormRequestWithMethod("POST", "upload", base::Dictionary{{"note", "hi"}},
                                                     [](WQMultipartFormData& form) {
                                                         form.appendPartWithFileData(base::Data::fromString("AB"), "f",
                                                                                     "a.bin", "application/octet-stream");
                                                     });
    const std::string body = bodyText(request);
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Type"), "multipart/form-data; boundary=-Boundary+0xAbCdEfGbOuNdArY");
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(body.rfind("---Boundary+0xAbCdEfGbOuNdArY\r\nContent-Disposition: form-data; name=\"note\"\r\n", 0), 0u);
    EXPECT_NE(body.find("\r\n\r\nhi\r\n---Boundary+0xAbCdEfGbOuNdArY\r\n"), std::string::npos);
}

// Takes only requests for "/special".
class SpecialOperation : public WQHTTPRequestOperation {
public:
    using WQHTTPRequestOperation::WQHTTPRequestOperation;
    std::string className() const override { return "SpecialOperation"; }
    static bool canProcessRequest(const net::URLRequest& request) {
        return request.url() && request.url()->path() == "/special";
    }
};

TEST(WQHTTPClientTest, OperationClassRegistry) {
    auto c = client("https://h.example.com/");
    EXPECT_FALSE(c->registerHTTPOperationClass("WQURLConnectionOperation"));
    EXPECT_FALSE(c->registerHTTPOperationClass("NoSuchClass"));
    EXPECT_TRUE(c->registeredHTTPOperationClassNames().empty());

    EXPECT_TRUE(c->registerHTTPOperationClass<SpecialOperation>("SpecialOperation"));
    EXPECT_TRUE(c->registerHTTPOperationClass("ZKPHTTPRequestOperation"));
    EXPECT_TRUE(c->registerHTTPOperationClass("SpecialOperation"));  // again: to the front, once
    EXPECT_EQ(c->registeredHTTPOperationClassNames(),
              (std::vector<std::string>{"SpecialOperation", "ZKPHTTPRequestOperation"}));

    auto className = [&](std::string_view path) {
        return c->HTTPRequestOperationWithRequest(c->requestWithMethod("GET", path, std::nullopt), {}, {})->className();
    };
    // Walked from the back: the earliest registration that takes the request wins.
    EXPECT_EQ(className("special"), "ZKPHTTPRequestOperation");
    c->unregisterHTTPOperationClass("ZKPHTTPRequestOperation");
    EXPECT_EQ(className("special"), "SpecialOperation");
    EXPECT_EQ(className("plain"), "WQHTTPRequestOperation");
}

class WQHTTPClientServiceTest : public HTTPTest {};

TEST_F(WQHTTPClientServiceTest, ReachabilityOfTheBaseHost) {
    auto c = client("https://service.example/v3/");
    std::vector<bool> told;
    std::vector<bool> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        WQNetworkingReachabilityDidChangeNotification, {}, [&](const base::Notification& n) {
            posted.push_back(n.objectAs<base::Value>()->boolValue());
        });
    c->setReachabilityStatusChangeBlock([&](bool reachable) { told.push_back(reachable); });
    reachability->setFlags("service.example", sys::kReachabilityReachable);
    reachability->fireChange();
    ASSERT_TRUE(zktest::pumpUntil([&] { return told.size() == 1; }));
    reachability->setFlags("service.example", sys::kReachabilityReachable | sys::kReachabilityConnectionRequired);
    reachability->fireChange();
    ASSERT_TRUE(zktest::pumpUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(posted, told);
    c->stopMonitoringNetworkReachability();
    reachability->fireChange();
    zktest::pumpPending();
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(WQHTTPClientServiceTest, CompletionCallbacksComeOnTheMainQueue) {
    service.reply("GET", "/ok", TestService::Reply::text("fine"));
    service.reply("GET", "/no", TestService::Reply::text("no", 418));
    auto c = client(service.url("/"));
    std::vector<std::string> outcomes;
    bool offMain = false;
    c->getPath("ok", std::nullopt, [&](WQHTTPRequestOperation&, const std::optional<base::Data>& body) {
        offMain |= !base::Thread::isMainThread();
        outcomes.push_back("ok " + body->toString());
    }, {});
    c->getPath("no", std::nullopt, {}, [&](WQHTTPRequestOperation&, const base::Error& error) {
        offMain |= !base::Thread::isMainThread();
        outcomes.push_back("failed " + std::to_string(error.code()));
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return outcomes.size() == 2; }));
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed -1011", "ok fine"}));
    EXPECT_FALSE(offMain);
}

TEST_F(WQHTTPClientServiceTest, BatchCompletesAfterAllItsOperationsAndCancellingByMethodAndPath) {
    service.reply("GET", "/b", TestService::Reply::text("b"));
    auto c = client(service.url("/"));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    std::optional<std::size_t> completed;
    bool offMain = false;
    std::vector<net::URLRequest> requests(3, c->requestWithMethod("GET", "b", std::nullopt));
    c->enqueueBatchOfHTTPRequestOperationsWithRequests(
        requests,
        [&](std::uint64_t finished, std::uint64_t total) {
            offMain |= !base::Thread::isMainThread();
            progress.emplace_back(finished, total);
        },
        [&](const std::vector<std::shared_ptr<WQHTTPRequestOperation>>& operations) {
            offMain |= !base::Thread::isMainThread();
            for (const auto& operation : operations) EXPECT_TRUE(operation->isFinished());
            completed = operations.size();
        });
    ASSERT_TRUE(zktest::pumpUntil([&] { return completed.has_value() && progress.size() == 3; }));
    EXPECT_EQ(*completed, 3u);
    EXPECT_EQ(progress.back(), (std::pair<std::uint64_t, std::uint64_t>{3, 3}));
    EXPECT_FALSE(offMain);

    c->operationQueue()->setSuspended(true);
    auto get = c->getPath("b", std::nullopt, {}, {});
    auto other = c->getPath("c", std::nullopt, {}, {});
    auto post = c->postPath("b", base::Dictionary{}, {}, {});
    c->cancelAllHTTPOperationsWithMethod(std::string("GET"), "/b");
    EXPECT_TRUE(get->isCancelled());
    EXPECT_FALSE(other->isCancelled());
    EXPECT_FALSE(post->isCancelled());
    c->cancelAllHTTPOperationsWithMethod(std::nullopt, "/b");
    EXPECT_TRUE(post->isCancelled());
    other->cancel();
    c->operationQueue()->setSuspended(false);
    ASSERT_TRUE(zktest::pumpUntil([&] { return c->operationQueue()->operationCount() == 0; }));
}

TEST_F(WQHTTPClientServiceTest, QueueRunsAtMostSixAtOnce) {
    TestService::Reply slow = TestService::Reply::text("{}", 200, "application/json");
    slow.delaySeconds = 0.3;
    service.reply("GET", "/slow", slow);
    auto c = client(service.url("/"));
    std::atomic<int> running{0}, most{0};
    std::vector<std::shared_ptr<WQHTTPRequestOperation>> operations;
    for (int i = 0; i < 8; ++i) {
        auto operation = c->HTTPRequestOperationWithRequest(c->requestWithMethod("GET", "slow", std::nullopt), {}, {});
        operations.push_back(operation);
    }
    std::vector<base::ObserverToken> observers;
    for (auto& operation : operations) {
        observers.push_back(operation->addStateObserver([&](base::Operation& op, std::string_view key, bool prior) {
            if (prior || key != base::kOperationIsExecutingKey) return;
            if (op.isExecuting()) {
                int now = ++running;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
            } else {
                --running;
            }
        }));
        c->enqueueHTTPRequestOperation(operation);
    }
    ASSERT_TRUE(zktest::pumpUntil([&] { return c->operationQueue()->operationCount() == 0; }));
    EXPECT_EQ(most.load(), 6);
    EXPECT_EQ(service.requestCount(), 8u);
}

TEST_F(WQHTTPClientServiceTest, MultipartUploadArrivesWithItsExactBytes) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    bytes += "\r\n--not-the-boundary\r\n";
    service.reply("POST", "/upload", TestService::Reply::text(R"({"ok":true})", 200, "application/json"));
    auto c = client(service.url("/"));
    ASSERT_TRUE(c->registerHTTPOperationClass("ZKPHTTPRequestOperation"));
    auto request = c->multipartFormRequestWithMethod("POST", "upload", std::nullopt, [&](WQMultipartFormData& form) {
        form.appendPartWithFormData(base::Data::fromString(R"({"FileName":"r.bin"})"), "file_metadata_1");
        form.appendPartWithFileData(base::Data::fromString(bytes), "file_content_1", "r\"\r\nX-Evil: 1.bin",
                                    "application/octet-stream");
    });
    auto operation = std::dynamic_pointer_cast<ZKPHTTPRequestOperation>(c->HTTPRequestOperationWithRequest(request, {}, {}));
    ASSERT_TRUE(operation);
    auto delegate = std::make_shared<RecordingDelegate>();
    operation->setDelegate(delegate);
    operation->setAuthorized(true);
    operation->start();  // outside the queue, as uploads are
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});

    auto received = service.lastRequest("/upload");
    ASSERT_TRUE(received);
    ASSERT_EQ(received->parts.size(), 2u);
    EXPECT_EQ(received->parts[0].name, "file_metadata_1");
    EXPECT_EQ(received->parts[0].contentType, "application/json; charset=UTF-8");
    EXPECT_EQ(received->parts[0].body, R"({"FileName":"r.bin"})");
    EXPECT_EQ(received->parts[1].name, "file_content_1");
    EXPECT_EQ(received->parts[1].fileName, "r%22%0D%0AX-Evil: 1.bin");
    EXPECT_EQ(received->parts[1].contentType, "application/octet-stream");
    EXPECT_EQ(received->parts[1].body, bytes);
    EXPECT_EQ(received->parts[1].headers.size(), 2u) << "no header added by the file name";
}

}  // namespace
