/*
 * Checks that a mock HTTP operation, loaded with a fixed status, headers and body, hands them to
 * whichever delegate it was given. A connection delegate set on it has the raw result by the time
 * run() returns. With only a REST delegate set, the outcome arrives later, so that test has to
 * pump the run loop before it looks.
 */
#include "net/ZKPMockHTTPRequestOperation.h"

#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace {

using nettest::RecordingConnectionDelegate;
using nettest::RecordingRESTDelegate;

std::shared_ptr<ZKPMockHTTPRequestOperation> canned(int status, std::string contentType) {
    auto operation = std::make_shared<ZKPMockHTTPRequestOperation>(net::URLRequest(*net::URL::parse("https://h/x")));
    operation->setStatusCode(status);
    operation->setHeaders(net::HTTPHeaders{{"Content-Type", std::move(contentType)}});
    operation->setData(base::Data::fromString("{\"n\":1}"));
    return operation;
}

TEST(ZKPMockHTTPRequestOperationTest, RunAnswersTheConnectionDelegate) {
    auto raw = std::make_shared<RecordingConnectionDelegate>();
    auto operation = canned(200, "application/json");
    operation->setConnectionDelegate(raw);
    operation->run();
    // Read straight after run() with no pumping, so the reply must have been delivered before
    // run() returned.
    EXPECT_EQ(raw->events, std::vector<std::string>{"done"});
    EXPECT_EQ(raw->body.toString(), "{\"n\":1}");
    EXPECT_EQ(raw->contentType, "application/json");

    raw = std::make_shared<RecordingConnectionDelegate>();
    operation = canned(409, "text/plain");
    operation->setConnectionDelegate(raw);
    operation->run();
    // A 409 gives one error event and no "done", although the operation holds the same body as
    // before.
    EXPECT_EQ(raw->events, std::vector<std::string>{"error 409"});
    EXPECT_EQ(raw->headers->value("Content-Type"), "text/plain");
}

TEST(ZKPMockHTTPRequestOperationTest, AsItsOwnConnectionDelegateItReportsToItsDelegate) {
    auto delegate = std::make_shared<RecordingRESTDelegate>();
    auto operation = canned(200, "application/json");
    operation->setDelegate(delegate);
    operation->run();
    ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"succeeded"});
    EXPECT_EQ(delegate->body->toString(), "{\"n\":1}");
}

}  // namespace
