/*
 * Drives ZKPHTTPRequestOperation against a local HTTPS test service and checks what reaches its
 * delegates for replies, redirects, retries, re-logins, downloads and cancellation. A test scripts
 * replies by path, starts an operation, usually through send(), and pumps the main thread until
 * the outcome is in. Outcomes are recorded as strings such as "succeeded" or "failed 404", so one
 * comparison covers both the kind and the code. Tests that check a retry delay replace the clock
 * and the random source before they send. The fixture's delegate and service outlive a single
 * send, so loops renew the delegate or compare request counts as differences.
 */
#include "net/ZKPHTTPRequestOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "HTTPTestSupport.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/OutputStream.h"
#include "net/WQHTTPClient.h"
#include "support/TestHome.h"
#include "utilities/ZKPUtilities.h"

namespace {

using httptest::HTTPTest;
using httptest::RecordingDelegate;
using zktest::TestService;

class ZKPHTTPRequestOperationTest : public HTTPTest {
protected:
    // An operation for the path, with a recording delegate, started on a queue of its own.
    std::shared_ptr<ZKPHTTPRequestOperation> send(const std::string& path, bool authorized = false,
                                                  std::function<void(ZKPHTTPRequestOperation&)> setUp = {}) {
        net::URLRequest request(*net::URL::parse(service.url(path)));
        auto operation = std::make_shared<ZKPHTTPRequestOperation>(request);
        operation->setDelegate(delegate);
        // The flag does not decide whether a token is sent: the redirect test leaves it false and
        // still expects an Authorization header. It matters when a 401 comes back, which only an
        // authorized request answers with a re-login.
        operation->setAuthorized(authorized);
        // Runs last before queueing, because the queue may start the operation at once; streams,
        // blocks and a connection delegate have to be in place by then.
        if (setUp) setUp(*operation);
        queue->addOperation(operation);
        return operation;
    }
    void waitForOutcome(const std::shared_ptr<ZKPHTTPRequestOperation>& operation) {
        // Waits for both signs, as neither is taken to imply the other. A fatal assertion in a
        // helper leaves only the helper, so after a time-out the calling test still runs its own
        // checks.
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done() && operation->isFinished(); }));
        // Drains what is still queued for the main thread, so that a second, unwanted outcome
        // would be recorded before the events are counted.
        zktest::pumpPending();
        EXPECT_FALSE(delegate->offMainThread);
        EXPECT_EQ(delegate->events.size(), 1u);
    }

    // Collects outcomes for as long as it is in use. A test that sends again has to assign a new
    // one first, or the second outcome would break the check for exactly one event.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<base::OperationQueue> queue = base::OperationQueue::make("test");
};

TEST_F(ZKPHTTPRequestOperationTest, SendsEveryDefaultAndSessionHeaderAndDecodesGzip) {
    session->setToken("tok-1", std::nullopt);
    TestService::Reply reply = TestService::Reply::text(R"({"a":1})", 200, "application/json");
    reply.gzip = true;
    reply.headers = {{"zkw-version", "42.7"}};  // header names in any letter case
    service.reply("GET", "/v3/thing", reply);

    // The relative path "thing" joined to this base gives /v3/thing, the path scripted above.
    auto client = WQHTTPClient::clientWithBaseURL(net::URL::parse(service.url("/v3/")));
    // The client creates its operations from the class registered by name. Without this the cast
    // below could give null, as the client would not know to build this type.
    ASSERT_TRUE(client->registerHTTPOperationClass("ZKPHTTPRequestOperation"));
    client->setDefaultHeader("Accept-Encoding", "gzip");
    client->setDefaultHeader("User-Agent", ZKPUtilities::getUserAgent());
    client->setDefaultHeader("Accept-Language", "en-US");
    auto operation = std::dynamic_pointer_cast<ZKPHTTPRequestOperation>(
        client->HTTPRequestOperationWithRequest(client->requestWithMethod("GET", "thing", std::nullopt), {}, {}));
    ASSERT_TRUE(operation);
    operation->setDelegate(delegate);
    client->enqueueHTTPRequestOperation(operation);
    waitForOutcome(operation);

    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    ASSERT_TRUE(delegate->body);
    // The service sent the body compressed; the delegate has to see the plain JSON.
    EXPECT_EQ(delegate->body->toString(), R"({"a":1})");
    EXPECT_EQ(delegate->starts.load(), 1);
    auto received = service.lastRequest("/v3/thing");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->header("Accept-Encoding"), "gzip");
    EXPECT_EQ(received->header("User-Agent"), ZKPUtilities::getUserAgent());
    EXPECT_EQ(received->header("Accept-Language"), "en-US");
    // The test sets neither this header nor Authorization on the client or the request: the
    // operation takes them from the session, next to the client's three default headers.
    EXPECT_EQ(received->header("request-id"), "req-1");
    EXPECT_EQ(received->header("Authorization"), "Bearer tok-1");
    EXPECT_TRUE(operation->authenticationTimestamp());
    EXPECT_EQ(ZKPUtilities::getZKWVersion(), "42.7");  // every reply feeds the service version
}

TEST_F(ZKPHTTPRequestOperationTest, TheBodyMovesToTheDelegateUnlessACompletionBlockReadsItToo) {
    service.reply("GET", "/v3/body", TestService::Reply::text(R"({"b":2})", 200, "application/json"));
    for (const bool completion : {false, true}) {
        SCOPED_TRACE(completion ? "with a completion block" : "delegate only");
        delegate = std::make_shared<RecordingDelegate>();
        // Both locals are captured by reference, so they must outlive the completion block; the
        // wait for the flag further down sees to that.
        std::optional<base::Data> completed;
        std::atomic<bool> called{false};
        auto operation = send("/v3/body", false, [&](ZKPHTTPRequestOperation& op) {
            if (completion)
                op.setCompletionBlockWithSuccess(
                    [&](WQHTTPRequestOperation&, const std::optional<base::Data>& body) {
                        // The body is stored before the flag is raised, so whoever sees the flag
                        // set can read the body, even from another thread.
                        completed = body;
                        called = true;
                    },
                    {});
        });
        waitForOutcome(operation);
        ASSERT_TRUE(delegate->body);
        EXPECT_EQ(delegate->body->toString(), R"({"b":2})");
        if (completion) {
            // waitForOutcome() knows only about the delegate and the operation's state, so the
            // completion block needs a wait of its own.
            ASSERT_TRUE(zktest::pumpUntil([&] { return called.load(); }));
            ASSERT_TRUE(completed);
            EXPECT_EQ(completed->toString(), R"({"b":2})");
        } else {
            EXPECT_FALSE(operation->responseData());  // (handed on, not kept twice)
        }
    }
}

TEST_F(ZKPHTTPRequestOperationTest, SessionHeadersDoNotFollowARedirectToAnotherOrigin) {
    session->setToken("tok-1", std::nullopt);
    // localhost and 127.0.0.1 are the same service under two host names.
    const std::string otherHost = "https://localhost:" + std::to_string(service.port());
    service.reply("GET", "/same", TestService::Reply::redirect("/end", 302));
    // Scheme and port stay the same and only the host name differs, which is enough to make it
    // another origin.
    service.reply("GET", "/away", TestService::Reply::redirect(otherHost + "/end", 302));
    service.reply("GET", "/end", TestService::Reply::text("{}", 200, "application/json"));
    struct Case {
        const char* path;
        bool sessionHeaders;
    };
    for (const Case& c : {Case{"/same", true}, Case{"/away", false}}) {
        delegate = std::make_shared<RecordingDelegate>();
        auto operation = send(c.path);
        waitForOutcome(operation);
        EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"}) << c.path;
        // Both cases end at /end, so this reads the request that followed the redirect in the
        // current case, not the first request to /same or /away.
        auto received = service.lastRequest("/end");
        ASSERT_TRUE(received) << c.path;
        EXPECT_EQ(received->header("request-id").has_value(), c.sessionHeaders) << c.path;
        EXPECT_EQ(received->header("Authorization").has_value(), c.sessionHeaders) << c.path;
    }
}

TEST_F(ZKPHTTPRequestOperationTest, StatusTableWithoutRetries) {
    struct Case {
        int status;
        std::string contentType;
        std::string body;
        bool authorized;
        std::string outcome;
        bool headers;  // the failure carries the response headers
    };
    // An HTML page with status 200 counts as a failure with code 503 and comes without headers,
    // although the service sent some. A real 503 also fails at once, unlike the 500 and 502 of the
    // tests below, and the authorized 403 and 404 rows show that these codes ask for no re-login.
    const Case cases[] = {
        {200, "application/xml", "<a/>", false, "succeeded", false},
        {200, "TEXT/JSON; charset=utf-8", "{}", false, "succeeded", false},
        {200, "application/pdf", "%PDF", false, "succeeded", false},
        {201, "application/json", R"({"Id":"7"})", false, "succeeded", false},  // a created entity
        {204, "text/plain", "", false, "succeeded", false},                     // no content
        {200, "text/html", "<html/>", false, "failed 503", false},
        {400, "text/plain", "bad", false, "failed 400", true},  // with a token
        {401, "text/plain", "no", false, "failed 401", true},   // not an authorized request
        {403, "text/plain", "no", true, "failed 403", true},
        {404, "text/plain", "gone", true, "failed 404", true},
        {503, "text/plain", "busy", true, "failed 503", true},
    };
    // The 400 row depends on this token: in the bad-request test below, which sets none, a 400 to
    // an authorized request is taken as a revoked token and ends as "failed 401".
    session->setToken("tok", std::nullopt);
    // The reference is needed, as the path below takes the row index from the element's address.
    // The HTML row has index 5 and gets /status/200/5, which keeps it apart from the other rows
    // with status 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.contentType);
        delegate = std::make_shared<RecordingDelegate>();
        TestService::Reply reply = TestService::Reply::text(c.body, c.status, c.contentType);
        reply.headers = {{"X-Case", std::to_string(c.status)}};
        const std::string path = "/status/" + std::to_string(c.status) + "/" + std::to_string(&c - cases);
        service.reply("*", path, reply);
        const auto before = service.requestCount();
        auto operation = send(path, c.authorized);
        waitForOutcome(operation);
        EXPECT_EQ(delegate->events, std::vector<std::string>{c.outcome});
        EXPECT_EQ(service.requestCount() - before, 1u) << "not retried";
        EXPECT_EQ(operation->retryCount(), 0);
        EXPECT_EQ(delegate->headers.has_value(), c.headers);
        if (c.headers) {
            // The value differs with the status, so this shows that the headers belong to this
            // very reply.
            EXPECT_EQ(delegate->headers->value("X-Case"), std::to_string(c.status));
        }
        if (c.outcome == "succeeded") {
            // The 204 row has to deliver an empty body rather than none. An empty 200 is treated
            // differently: it counts as no usable reply and is retried.
            EXPECT_EQ(delegate->body->toString(), c.body);
        }
    }
}

TEST_F(ZKPHTTPRequestOperationTest, ServerErrorIsRetriedOnceAfterTheDelayOnTheVirtualClock) {
    base::Clock::VirtualScope clock;
    base::Clock::setRandomSource([] { return std::uint64_t{1} << 30; });  // r = 0.5: 3 s
    service.reply("GET", "/fails", TestService::Reply::text("oops", 500));
    auto operation = send("/fails");
    // The retry has to be pending before the clock moves; a step taken earlier would not count
    // towards its delay.
    ASSERT_TRUE(zktest::pumpUntil([&] { return operation->retryCount() == 1; }));
    EXPECT_EQ(service.requestCount(), 1u);

    // With a delay of 3 s, 2.9 s falls just short. Pumping afterwards gives a resend that came too
    // early the chance to show up in the count.
    base::Clock::advance(2.9);
    zktest::pumpPending();
    EXPECT_EQ(service.requestCount(), 1u) << "resent before its delay";
    EXPECT_FALSE(delegate->done());
    EXPECT_TRUE(operation->isExecuting()) << "keeps its slot while it waits";

    // 2.9 + 0.2 = 3.1 s, now past the delay of 3 s.
    base::Clock::advance(0.2);
    waitForOutcome(operation);
    EXPECT_EQ(service.requestCount(), 2u);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 500"});
    EXPECT_FALSE(delegate->headers) << "a retried code fails without headers";
    // The delegate hears of each send, the retry included, but gets a single outcome at the end.
    EXPECT_EQ(delegate->starts.load(), 2);
    // Both sends carried fresh session headers.
    auto requests = service.requests();
    EXPECT_NE(requests[0].header("request-id"), requests[1].header("request-id"));
}

TEST_F(ZKPHTTPRequestOperationTest, RetryDelayLiesBetweenTwoAndFourSeconds) {
    struct Case {
        std::uint64_t bits;
        double notBefore;  // still waiting here
        double by;         // resent by here
    };
    // The delay is 2 + 2r seconds. Bits of 0 make r = 0 and the delay 2 s; 0x7ffffffe brings r
    // just below 1 and the delay just below 4 s. Each row brackets its delay by about 0.01 s on
    // either side.
    const Case cases[] = {{0, 1.99, 2.01}, {0x7ffffffe, 3.99, 4.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        base::Clock::VirtualScope clock;
        base::Clock::setRandomSource([bits = c.bits] { return bits; });
        delegate = std::make_shared<RecordingDelegate>();
        // The second case starts with two requests already counted from the first, hence the
        // difference.
        const auto before = service.requestCount();
        service.reply("GET", "/flaky", TestService::Reply::text("", 502));
        auto operation = send("/flaky");
        ASSERT_TRUE(zktest::pumpUntil([&] { return operation->retryCount() == 1; }));
        base::Clock::advance(c.notBefore);
        zktest::pumpPending();
        EXPECT_EQ(service.requestCount() - before, 1u);
        // advance() takes a step, not a point in time: after 1.99 s the first case moves on by
        // 0.02 s and reaches 2.01 s.
        base::Clock::advance(c.by - c.notBefore);
        waitForOutcome(operation);
        EXPECT_EQ(service.requestCount() - before, 2u);
        EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 502"});
    }
}

TEST_F(ZKPHTTPRequestOperationTest, NoUsableReplyIsRetriedOnceThenReportsMinus2) {
    base::Clock::setRandomSource([] { return std::uint64_t{0}; });  // 2 s
    const std::string download = zktest::testHome() + "/empty.bin";
    service.reply("GET", "/empty", TestService::Reply::text("", 200, "application/json"));
    struct Case {
        std::string url;
        bool toFile;
    };
    // In all three cases no usable body arrives: twice the reply is empty and once no connection
    // is made, as nothing is expected to listen on port 1.
    const Case cases[] = {
        {service.url("/empty"), false},
        {service.url("/empty"), true},  // the download file ends empty
        {"https://127.0.0.1:1/refused", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + (c.toFile ? " to a file" : ""));
        base::Clock::VirtualScope clock;
        delegate = std::make_shared<RecordingDelegate>();
        std::atomic<int> failures{0};
        auto observer = base::NotificationCenter::defaultCenter().addObserver(
            ZKPN_CONNECTION_DID_FAIL_WITH_ERROR, {}, [&](const base::Notification&) { ++failures; });
        // Built by hand rather than through send(), which can only form addresses on the test
        // service and so cannot reach the refused one.
        auto operation = std::make_shared<ZKPHTTPRequestOperation>(net::URLRequest(*net::URL::parse(c.url)));
        operation->setDelegate(delegate);
        if (c.toFile) {
            operation->setFileName(download);
            operation->setOutputStream(base::OutputStream::toFile(download, false));
        }
        queue->addOperation(operation);
        ASSERT_TRUE(zktest::pumpUntil([&] { return operation->retryCount() == 1; }));
        base::Clock::advance(2.01);
        waitForOutcome(operation);
        EXPECT_EQ(delegate->events, std::vector<std::string>{"failed -2"});
        EXPECT_FALSE(delegate->headers);
        // The refused address fails to connect on the first attempt and on the retry, which makes
        // two notifications. The empty replies do load, so they post none, though the delegate
        // gets -2 in either case.
        EXPECT_EQ(failures.load(), c.url.find("refused") != std::string::npos ? 2 : 0);
    }
}

TEST_F(ZKPHTTPRequestOperationTest, RetriedDownloadWritesItsFileAgain) {
    base::Clock::VirtualScope clock;
    base::Clock::setRandomSource([] { return std::uint64_t{0}; });
    const std::string path = zktest::testHome() + "/report.pdf";
    std::atomic<int> calls{0};
    service.on("GET", "/report", [&](const TestService::Request&) {
        // The counter is raised before the comparison, so only the first request gets the 502; the
        // retry receives the document.
        if (++calls == 1) return TestService::Reply::text("busy", 502);
        return TestService::Reply::text("%PDF-1.4 body", 200, "application/pdf");
    });
    auto operation = send("/report", false, [&](ZKPHTTPRequestOperation& op) {
        op.setFileName(path);
        op.setOutputStream(base::OutputStream::toFile(path, false));
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return operation->retryCount() == 1; }));
    // Checked before the clock moves, so the file has to go when the attempt fails, not only when
    // the second one begins.
    EXPECT_FALSE(base::Files::exists(path)) << "the failed attempt's file is removed";
    base::Clock::advance(2.01);
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    // Compares the whole content: anything left of "busy" from the first attempt would show here.
    EXPECT_EQ(base::Files::readFile(path)->toString(), "%PDF-1.4 body");
}

TEST_F(ZKPHTTPRequestOperationTest, UnauthorizedReplyRelogsInOnceAndResendsWithTheNewToken) {
    session->setToken("old", std::nullopt);
    // The reply depends on the token alone, so a resend that still carried the old one would get
    // another 401 instead of passing by chance.
    service.on("GET", "/secure", [](const TestService::Request& r) {
        if (r.header("Authorization") == "Bearer new") return TestService::Reply::text("<ok/>", 200, "text/xml");
        return TestService::Reply::text("expired", 401);
    });
    auto manager = installSignOnManager();
    manager->onRelogin = [this](const std::shared_ptr<ZKPSignOnDelegate>& waiting) {
        // The token has to be stored before the waiting operation hears of the success, since the
        // resend takes its Authorization header from the session. The answer is queued rather than
        // given inside the call, and the captured pointer keeps the waiting object alive until
        // then.
        session->setToken("new", base::Clock::now());
        base::DispatchQueue::main()->async([waiting] { waiting->reloginSuccessful(); });
    };
    auto operation = send("/secure", true);
    waitForOutcome(operation);

    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(manager->relogins, 1);
    EXPECT_FALSE(manager->offMainThread);
    auto requests = service.requests();
    // Fatal, because the next checks index both entries.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer old");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer new");
}

TEST_F(ZKPHTTPRequestOperationTest, UnauthorizedReplyAfterATokenRenewalIsResentWithoutTheSignOnManager) {
    session->setToken("old", std::nullopt);
    service.on("GET", "/secure", [this](const TestService::Request& r) {
        if (r.header("Authorization") == "Bearer new") return TestService::Reply::text("{}", 200, "application/json");
        // Renewed elsewhere while this request was under way.
        session->setToken("new", base::Date(base::Clock::now().timeIntervalSince1970() + 1));
        return TestService::Reply::text("expired", 401);
    });
    // Installed only to count: with a manager at hand, zero re-logins show that the newer token
    // alone led to the resend.
    auto manager = installSignOnManager();
    auto operation = send("/secure", true);
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(manager->relogins, 0);
    EXPECT_EQ(service.requestCount(), 2u);
}

TEST_F(ZKPHTTPRequestOperationTest, UnauthorizedReplyWithoutASignOnManagerFailsAtOnce) {
    session->setToken("old", std::nullopt);
    service.reply("GET", "/secure", TestService::Reply::text("expired", 401));
    auto operation = send("/secure", true);
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 401"});
    // With nobody to renew the token, the request is not sent again with the old one.
    EXPECT_EQ(service.requestCount(), 1u);
    EXPECT_EQ(queue->operationCount(), 0u) << "the queue slot is free again";
}

// No token is set here, and that is what turns the 400 into a revocation; the status table has a
// 400 with a token that simply fails.
TEST_F(ZKPHTTPRequestOperationTest, BadRequestWithoutATokenPostsTheRevocationAndAsksForARelogin) {
    TestService::Reply reply = TestService::Reply::text("revoked", 400);
    reply.headers = {{"X-Reason", "revoked"}};
    service.reply("GET", "/bad", reply);
    std::optional<base::Dictionary> revokedInfo;
    bool postedOnMain = false;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZKPN_OAUTH_TOKEN_REVOKED, {}, nullptr, [&](const base::Notification& n) {
            // The notification's user info carries the response headers, which is how X-Reason can
            // be found in it below.
            revokedInfo = n.userInfo;
            postedOnMain = base::Thread::isMainThread();
        });
    auto manager = installSignOnManager();
    manager->onRelogin = [](const std::shared_ptr<ZKPSignOnDelegate>& waiting) {
        base::DispatchQueue::main()->async([waiting] { waiting->loginFailed(); });
    };
    auto operation = send("/bad", true);
    waitForOutcome(operation);
    EXPECT_EQ(manager->relogins, 1);
    // The delegate sees 401, the code of the failed re-login, and not the 400 that the service
    // sent.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 401"});  // the re-login failed
    ASSERT_TRUE(revokedInfo);
    EXPECT_TRUE(postedOnMain);
    EXPECT_EQ(revokedInfo->get("X-Reason").stringValue(), "revoked");

    // Without a sign-on manager nobody can sign in again: the re-login has failed at once.
    ZKPAppContext::sharedInstance()->setSignOnManager(nullptr);
    delegate = std::make_shared<RecordingDelegate>();
    operation = send("/bad", true);
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 401"});
    // Still 1 from the first half: the manager that was taken out is not asked again. The local
    // pointer keeps it readable.
    EXPECT_EQ(manager->relogins, 1);
}

TEST_F(ZKPHTTPRequestOperationTest, AuthorizedRequestInTheDemoCompanyIsCancelledWithoutSending) {
    ZKPAppContext::sharedInstance()->setIsRunningDemo(true);
    // A good reply is scripted on purpose: a request that went out after all would end as
    // "succeeded" and be counted.
    service.reply("GET", "/data", TestService::Reply::text("{}", 200, "application/json"));
    auto operation = send("/data", true);
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(ZKPHTTPRequestOperationTest, CancelMidBodyReportsCancelledOnce) {
    TestService::Reply reply;
    reply.contentType = "application/json";
    // Three pieces 0.3 s apart leave about 0.6 s after the first one, so a cancel right after the
    // first progress call falls in the middle of the body.
    reply.chunks = {"[1,", "2,", "3]"};
    reply.chunkInterval = 0.3;
    service.reply("GET", "/slow", reply);
    std::atomic<bool> firstChunk{false};
    auto operation = send("/slow", false, [&](ZKPHTTPRequestOperation& op) {
        op.setDownloadProgressBlock([&](std::int64_t, std::int64_t, std::int64_t) { firstChunk = true; });
    });
    ASSERT_TRUE(zktest::pumpUntil([&] { return firstChunk.load(); }));
    operation->cancel();
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_EQ(operation->retryCount(), 0);
    ASSERT_TRUE(operation->error());
    // A cancelled operation keeps an error with a code of its own, distinct from the -2 for no
    // usable reply, and is not retried.
    EXPECT_EQ(operation->error()->code(), -999);
}

TEST_F(ZKPHTTPRequestOperationTest, DownloadIntoAFileReportsNoBodyAndAFailedOneRemovesTheFile) {
    const std::string path = zktest::testHome() + "/blob.pdf";
    // The length is given because the body holds a zero byte: four characters and three more bytes
    // make 7, while a plain C string would end after "%PDF".
    service.reply("GET", "/blob", TestService::Reply::text(std::string("%PDF\0\x01\x02", 7), 200, "application/octet-stream"));
    auto withFile = [&](ZKPHTTPRequestOperation& op) {
        op.setFileName(path);
        op.setOutputStream(base::OutputStream::toFile(path, false));
    };
    auto operation = send("/blob", false, withFile);
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_FALSE(delegate->body) << "a download reports no body";
    auto written = base::Files::readFile(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->toString(), std::string("%PDF\0\x01\x02", 7));

    delegate = std::make_shared<RecordingDelegate>();
    service.reply("GET", "/missing", TestService::Reply::text("not here", 404));
    // The first download's file is still at this path, so the check below shows that a failure
    // leaves neither old nor new content there. The operation gives up its file name as well.
    operation = send("/missing", false, withFile);
    waitForOutcome(operation);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 404"});
    EXPECT_FALSE(base::Files::exists(path));
    EXPECT_FALSE(operation->fileName());
}

// Takes the raw reply instead of the operation; reads error bodies.
class RawReplyDelegate : public ZKPHTTPConnectionDelegate {
public:
    void notifyConnectionDone(base::Data body, const std::string& contentType) override {
        events.push_back("done " + body.toString() + " " + contentType);
    }
    // Also reached for a 403, although this delegate asks for error bodies, and with -2 for an
    // empty reply.
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>&) override {
        events.push_back("error " + std::to_string(code));
    }
    // Asking for error bodies sends a 500 to the method below, with its text, in place of a retry.
    bool receivesErrorResponseData() const override { return true; }
    void notifyConnectionErrorWithResponseData(int status, const base::Data& body,
                                               const std::optional<net::HTTPHeaders>&) override {
        events.push_back("error body " + std::to_string(status) + " " + body.toString());
    }
    std::vector<std::string> events;
};

TEST_F(ZKPHTTPRequestOperationTest, AnotherConnectionDelegateTakesTheRawReplyAndTheOperationEnds) {
    struct Case {
        int status;
        std::string body;
        std::string event;
    };
    // The empty 200 is reported as -2 after a single request here, whereas the result delegate's
    // path tries it twice.
    const Case cases[] = {
        {500, "trace", "error body 500 trace"},  // no retry
        {200, "<a/>", "done <a/> text/xml"},
        {403, "denied", "error 403"},
        {200, "", "error -2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto raw = std::make_shared<RawReplyDelegate>();
        const std::string path = "/raw/" + std::to_string(&c - cases);
        service.reply("GET", path, TestService::Reply::text(c.body, c.status, "text/xml"));
        const auto before = service.requestCount();
        auto operation = send(path, false, [&](ZKPHTTPRequestOperation& op) { op.setConnectionDelegate(raw); });
        // waitForOutcome() would not do here: it waits for the result delegate, which has to stay
        // silent in this test.
        ASSERT_TRUE(zktest::pumpUntil([&] { return operation->isFinished() && !raw->events.empty(); }));
        zktest::pumpPending();
        EXPECT_EQ(raw->events, std::vector<std::string>{c.event});
        EXPECT_EQ(service.requestCount() - before, 1u);
        EXPECT_FALSE(delegate->done()) << "the result delegate hears nothing";
    }
}

}  // namespace
