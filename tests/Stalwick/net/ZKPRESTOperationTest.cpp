/*
 * Runs REST operations against a test service and checks both what the service received and what
 * the delegate heard. A test sets a reply, builds an operation with make() and passes it to run(),
 * which pumps the main loop until the outcome is in. The delegate field is shared by make(), run()
 * and the checks, so a test with several operations replaces it before building the next one. Call
 * records inherited from the base fixture show how many attempts were made and how far apart.
 */
#include "net/ZKPRESTOperation.h"

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "Stalwick/xml/MappingTestModel.h"
#include "base/Files.h"
#include "base/OperationQueue.h"
#include "support/TestHome.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

using nettest::RecordingRESTDelegate;
using nettest::TestService;

// A random value that gives the retry a wait of exactly 3 seconds (r = 0.5).
constexpr std::uint64_t kHalfRandom = 0x40000000;

// Retry timing depends on the clock and on a random number, so both are replaced here. That lets a
// test compare a wait with exactly 3.0.
class ZKPRESTOperationTest : public nettest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        base::Clock::installVirtual();
        base::Clock::setRandomSource([] { return kHalfRandom; });
    }
    void TearDown() override {
        ServiceTest::TearDown();
        base::Clock::uninstallVirtual();
    }

    std::shared_ptr<ZKPRESTOperation> make(const std::string& path, base::Value payload = {},
                                           net::HTTPHeaders headers = {},
                                           std::optional<base::Dictionary> query = std::nullopt,
                                           std::optional<std::string> fileName = std::nullopt) {
        // The delegate field is read at this moment: a recorder assigned after make() would hear
        // nothing from the operation.
        return std::make_shared<ZKPRESTOperation>(service.url(path), query, std::move(payload), std::move(headers),
                                                  delegate, std::move(fileName));
    }
    // Runs the operation until its delegate heard the outcome and every call it made has ended: a call
    // that failed on its status may still be reading the body when the operation gives up.
    void run(const std::shared_ptr<ZKPRESTOperation>& operation) {
        operation->start();
        // An operation cancelled before its start makes no call, so both counts are 0 and the last
        // condition holds at once. After a retry both must reach 2.
        EXPECT_TRUE(pumpAdvancing(
            [&] { return delegate->done() && operation->isFinished() && finishedCount == startTimes.size(); }));
    }

    std::shared_ptr<RecordingRESTDelegate> delegate = std::make_shared<RecordingRESTDelegate>();
};

TEST_F(ZKPRESTOperationTest, QueryIsAppendedEscapedAndJoinedToAnExistingQuery) {
    struct Case {
        std::string url;
        std::optional<base::Dictionary> query;
        std::string expected;
    };
    // An empty dictionary and no dictionary both leave the URL alone, without a trailing "?". A
    // URL that already has a query is continued with "&". In the last case the "&", "=" and spaces
    // inside the value become %26, %3D and %20, so the only bare "&" left is the one between q and
    // n.
    const Case cases[] = {
        {"https://h/p", base::Dictionary{{"a", base::Value(std::int64_t{1})}}, "https://h/p?a=1"},
        {"https://h/p", base::Dictionary{}, "https://h/p"},
        {"https://h/p", std::nullopt, "https://h/p"},
        {"https://h/p?x=1", base::Dictionary{{"a", base::Value("b")}}, "https://h/p?x=1&a=b"},
        {"https://h/p", base::Dictionary{{"q", base::Value("a&b=c d")}, {"n", base::Value("2")}},
         "https://h/p?q=a%26b%3Dc%20d&n=2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZKPRESTOperation::prepareURL(c.url, c.query), c.expected) << c.url;
}

TEST_F(ZKPRESTOperationTest, AValueWithAmpersandAndEqualsArrivesIntact) {
    service.reply("GET", "/search", TestService::Reply::text("{}", 200, "application/json"));
    run(make("/search?page=2", {}, {},
             base::Dictionary{{"name", base::Value("Smith & Sons=Ltd")}, {"admin", base::Value("no")}}));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    auto request = service.lastRequest("/search");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, "/search?page=2&name=Smith%20%26%20Sons%3DLtd&admin=no");
    EXPECT_EQ(request->queryValue("name"), "Smith & Sons=Ltd");
    EXPECT_EQ(request->queryValue("admin"), "no");
    // The three are page, name and admin. Unescaped, "Smith & Sons=Ltd" would split at its "&"
    // into name and a parameter of its own, making four.
    EXPECT_EQ(request->query.size(), 3u);
}

TEST_F(ZKPRESTOperationTest, PayloadsMakeAPost) {
    service.reply("*", "/items", TestService::Reply::text("<ok/>", 200, "text/xml"));
    run(make("/items", base::Value("{\"a\":1}"), net::HTTPHeaders{{"Content-Type", "application/json"}}));
    auto request = service.lastRequest("/items");
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, "{\"a\":1}");
    EXPECT_EQ(request->header("Content-Type"), "application/json");
    EXPECT_EQ(request->header("Accept-Encoding"), "gzip");
    EXPECT_FALSE(request->header("Cookie"));

    delegate = std::make_shared<RecordingRESTDelegate>();
    auto object = std::make_shared<maptest::ZKPMapCustomer>();
    object->name = "Ann & Co";
    run(make("/items", base::Value(std::static_pointer_cast<base::Object>(object))));
    request = service.lastRequest("/items");
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->header("Content-Type"), "text/xml");
    EXPECT_EQ(request->body, getXMLString(object));
    // The line above compares with the same serializer's output and would still pass if nothing
    // were escaped, so the escaped text is looked for separately.
    EXPECT_NE(request->body.find("Ann &amp; Co"), std::string::npos);

    delegate = std::make_shared<RecordingRESTDelegate>();
    run(make("/items"));
    EXPECT_EQ(service.lastRequest("/items")->method, "GET");
}

TEST_F(ZKPRESTOperationTest, StatusTable) {
    struct Case {
        int status;
        std::string contentType;
        std::size_t attempts;
        std::string event;
        bool headers;
    };
    // The content type is matched without regard to case or to a charset suffix, and a 200 of
    // another type counts as 503. Statuses 401, 403, 500 and 503 end the operation after one
    // attempt and pass the reply's headers on. Statuses 400, 404 and 502 are tried a second time
    // and then fail without headers.
    const Case cases[] = {
        {200, "application/json; charset=utf-8", 1, "succeeded", false},
        {200, "Application/XML", 1, "succeeded", false},
        {200, "text/json", 1, "failed 503", false},
        {200, "text/html", 1, "failed 503", false},
        {401, "text/plain", 1, "failed 401", true},
        {403, "text/plain", 1, "failed 403", true},
        {500, "text/plain", 1, "failed 500", true},
        {503, "text/plain", 1, "failed 503", true},
        {400, "text/plain", 2, "failed 400", false},
        {404, "text/plain", 2, "failed 404", false},
        {502, "text/plain", 2, "failed 502", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.contentType);
        auto reply = TestService::Reply::text("body", c.status, c.contentType);
        reply.headers.emplace_back("Retry-After", "7");
        service.reply("GET", "/s", reply);
        delegate = std::make_shared<RecordingRESTDelegate>();
        // The call records add up over the cases, and run() compares two of them, so they are
        // cleared together before each case.
        startTimes.clear();
        endTimes.clear();
        finishedCount = 0;
        run(make("/s"));
        EXPECT_EQ(delegate->events, std::vector<std::string>{c.event});
        EXPECT_EQ(startTimes.size(), c.attempts);
        EXPECT_TRUE(delegate->onMain);
        EXPECT_EQ(delegate->didStart, 0);
        if (c.event == "succeeded") {
            EXPECT_EQ(delegate->body->toString(), "body");
        }
        EXPECT_EQ(delegate->headers.has_value(), c.headers);
        if (c.headers) {
            EXPECT_EQ(delegate->headers->value("Retry-After"), "7");
        }
        if (c.attempts == 2) {
            EXPECT_EQ(waits(), std::vector<double>{3.0});
        }
    }
}

TEST_F(ZKPRESTOperationTest, RetryWaitsTwoToFourSeconds) {
    EXPECT_DOUBLE_EQ(ZKPRESTOperation::retryDelay(0, 1), 2.0);
    EXPECT_DOUBLE_EQ(ZKPRESTOperation::retryDelay(0x40000000, 1), 3.0);
    // The value 0x40000000 gives 2 + 2 * 0.5 = 3. The value 2147483647 wraps round to the low end,
    // just as 0 does, so the longest wait belongs to the number one below it.
    EXPECT_DOUBLE_EQ(ZKPRESTOperation::retryDelay(2147483647u, 1), 2.0);
    const double highest = ZKPRESTOperation::retryDelay(2147483646u, 1);
    EXPECT_GT(highest, 3.99);
    EXPECT_LE(highest, 4.0);
}

TEST_F(ZKPRESTOperationTest, ASecondAttemptCanSucceed) {
    int calls = 0;
    service.on("GET", "/flaky", [&](const TestService::Request&) {
        return ++calls == 1 ? TestService::Reply::text("no", 404) : TestService::Reply::text("[]", 200, "application/json");
    });
    run(make("/flaky"));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(delegate->body->toString(), "[]");
    EXPECT_EQ(startTimes.size(), 2u);
}

TEST_F(ZKPRESTOperationTest, FileDownloadKeepsTheFileOrDeletesItOnAnErrorStatus) {
    service.reply("GET", "/doc.pdf", TestService::Reply::text("%PDF-1.4", 200, "application/pdf"));
    const std::string file = zktest::testHome() + "/doc.pdf";
    run(make("/doc.pdf", {}, {}, std::nullopt, file));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    // With a file name the reply goes to the file, and the delegate gets an empty body.
    EXPECT_TRUE(delegate->body->empty());
    EXPECT_EQ(base::Files::readFile(file)->toString(), "%PDF-1.4");

    service.reply("GET", "/broken.pdf", TestService::Reply::text("oops", 500, "application/pdf"));
    delegate = std::make_shared<RecordingRESTDelegate>();
    const std::string broken = zktest::testHome() + "/broken.pdf";
    run(make("/broken.pdf", {}, {}, std::nullopt, broken));
    // Lets whatever is still queued run first, so that a second event would show up in the check
    // below.
    zktest::pumpPending();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"failed 500"});
    EXPECT_FALSE(base::Files::exists(broken));
}

TEST_F(ZKPRESTOperationTest, CancellationIsReportedBeforeTheCallOrWhenTheReplyArrives) {
    service.reply("GET", "/x", TestService::Reply::text("{}", 200, "application/json"));
    auto before = make("/x");
    before->cancel();
    // A cancelled operation must still be started: that is when its delegate hears of the
    // cancellation, and no call goes out.
    run(before);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(startTimes.empty());

    delegate = std::make_shared<RecordingRESTDelegate>();
    auto during = make("/x");
    // Started directly because run() would return only after the outcome. Here the cancellation
    // has to come after the start, so one call is still counted.
    during->start();
    during->cancel();
    EXPECT_TRUE(pumpAdvancing([&] { return during->isFinished(); }));
    zktest::pumpPending();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(startTimes.size(), 1u);
}

// Whoever still holds an ended operation (a queue's worker, a notification's observer) holds its delegate
// no longer: a transfer that ended frees what it reported to.
TEST_F(ZKPRESTOperationTest, AnEndedOperationKeepsNoHoldOnItsDelegate) {
    struct Case {
        const char* event;
        int status;
        bool cancelled;
    };
    const Case cases[] = {{"succeeded", 200, false}, {"failed 500", 500, false}, {"cancelled", 200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        service.reply("GET", "/held", TestService::Reply::text("{}", c.status, "application/json"));
        delegate = std::make_shared<RecordingRESTDelegate>();
        auto operation = make("/held");
        if (c.cancelled) operation->cancel();
        run(operation);
        EXPECT_EQ(delegate->events, std::vector<std::string>{c.event});
        // The fixture's own reference is dropped next while the operation is still in scope, so
        // the recorder can only expire if the operation has let go of it.
        std::weak_ptr<RecordingRESTDelegate> heard = delegate;
        delegate.reset();
        EXPECT_TRUE(heard.expired());
    }
}

TEST_F(ZKPRESTOperationTest, StartedFromAQueueItRunsOnTheMainThreadAndAnnouncesItself) {
    std::vector<std::string> announced;
    auto started = base::NotificationCenter::defaultCenter().addObserver(
        "ZKPN_REST_OPERATION_STARTING", nullptr, [&](const base::Notification&) { announced.push_back("starting"); });
    auto completed = base::NotificationCenter::defaultCenter().addObserver(
        "ZKPN_REST_OPERATION_COMPLETED", nullptr, [&](const base::Notification&) { announced.push_back("completed"); });
    service.reply("GET", "/x", TestService::Reply::text("{}", 200, "application/json"));
    auto queue = base::OperationQueue::make("rest");
    queue->setMaxConcurrentOperationCount(1);
    auto operation = make("/x");
    queue->addOperation(operation);
    // Pumped before the blocking wait below, because the delegate is called on the main thread and
    // could not be reached while that thread is blocked.
    EXPECT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_TRUE(delegate->onMain);
    EXPECT_EQ(announced, (std::vector<std::string>{"starting", "completed"}));
    EXPECT_FALSE(operation->isExecuting());
}

}  // namespace
