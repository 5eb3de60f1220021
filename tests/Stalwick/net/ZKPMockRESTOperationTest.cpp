/*
 * Drives a REST operation over a mock connection that answers from fixed values, so the
 * operation's own judgement of status and content type is tested without a server. The operation
 * has finished when executeWithConnection() returns, but its delegate is called later, so each
 * case checks both moments and pumps in between.
 */
#include "net/ZKPMockRESTOperation.h"

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/ZKPMockHTTPConnection.h"

namespace {

using nettest::RecordingRESTDelegate;

TEST(ZKPMockRESTOperationTest, CannedRepliesRunTheOperationsResultHandling) {
    struct Case {
        int status;
        std::string contentType;
        std::string event;
    };
    // A 200 alone is no success: with text/html it is reported as 503, while the 403 keeps its own
    // status.
    const Case cases[] = {
        {200, "application/json", "succeeded"},
        {200, "text/html", "failed 503"},
        {403, "application/json", "failed 403"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto connection = std::make_shared<ZKPMockHTTPConnection>();
        connection->setStatusCode(c.status);
        connection->setHeaders(net::HTTPHeaders{{"Content-Type", c.contentType}});
        connection->setData(base::Data::fromString("{\"n\":1}"));
        auto delegate = std::make_shared<RecordingRESTDelegate>();
        auto operation = std::make_shared<ZKPMockRESTOperation>("https://h/x", std::nullopt, base::Value(),
                                                                net::HTTPHeaders{}, delegate);
        operation->executeWithConnection(connection);
        EXPECT_TRUE(operation->isFinished());  // answered on the calling thread
        EXPECT_TRUE(delegate->events.empty());  // the delegate hears it from the main queue
        ASSERT_TRUE(zktest::pumpUntil([&] { return delegate->done(); }));
        EXPECT_EQ(delegate->events, std::vector<std::string>{c.event});
        if (c.status == 200 && c.event == "succeeded") {
            EXPECT_EQ(delegate->body->toString(), "{\"n\":1}");
        }
        // A refused call also hands the reply's headers to the delegate.
        if (c.status == 403) {
            EXPECT_EQ(delegate->headers->value("Content-Type"), c.contentType);
        }
    }
}

}  // namespace
