#include "net/Transport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "RawReplyServer.h"
#include "net/URLError.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace net {
namespace {

// The threads of the process with the transport's name: the I/O thread names itself, so no other
// thread (the test service's among them) is taken for it. Threads the I/O thread starts (libcurl's
// resolver) carry the name too while they last.
int ioThreads() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == Transport::kThreadName) ++count;
    }
    return count;
}

struct ResponseSink : TransferSink {
    std::mutex mutex;
    std::condition_variable changed;
    bool responded = false;
    void transferDidSendBodyData(std::int64_t, std::int64_t, std::int64_t) override {}
    void transferDidReceiveResponse(std::shared_ptr<HTTPURLResponse>) override {
        std::lock_guard lock(mutex);
        responded = true;
        changed.notify_all();
    }
    void transferDidReceiveData(base::Data) override {}
    void transferDidComplete(std::optional<base::Error>) override {}
};

void exitWhileATransferRuns() {
    zktest::TestService service(zktest::TestService::Options{.tls = false, .keepAlive = false});
    zktest::TestService::Reply slow;
    slow.chunks = {"first", "never"};
    slow.chunkInterval = 60;
    service.reply("GET", "/slow", slow);
    // Runs after the handlers registered later, among them the transport's own.
    std::atexit([] {
        if (ioThreads() != 0) std::_Exit(3);
    });
    auto sink = std::make_shared<ResponseSink>();
    Transport::shared().start(URLRequest(*URL::parse(service.url("/slow"))), {}, sink);
    {
        std::unique_lock lock(sink->mutex);
        sink->changed.wait(lock, [&] { return sink->responded; });
    }
    if (ioThreads() < 1) std::_Exit(4);
    std::exit(0);
}

TEST(TransportDeathTest, ExitStopsTheIOThreadWhileATransferRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileATransferRuns(), ::testing::ExitedWithCode(0), "");
}

// Waits for the end of one transfer.
struct CompletionSink : TransferSink {
    std::mutex mutex;
    std::condition_variable changed;
    bool completed = false;
    int status = 0;
    std::string body;
    std::optional<base::Error> error;
    void transferDidSendBodyData(std::int64_t, std::int64_t, std::int64_t) override {}
    void transferDidReceiveResponse(std::shared_ptr<HTTPURLResponse> response) override {
        std::lock_guard lock(mutex);
        status = response->statusCode();
    }
    void transferDidReceiveData(base::Data data) override {
        std::lock_guard lock(mutex);
        body += data.toString();
    }
    void transferDidComplete(std::optional<base::Error> e) override {
        std::lock_guard lock(mutex);
        error = std::move(e);
        completed = true;
        changed.notify_all();
    }
    bool wait() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(zktest::kEventTimeoutSeconds), [&] { return completed; });
    }
};

std::shared_ptr<CompletionSink> get(const std::string& url) {
    URLRequest request(*URL::parse(url));
    request.setValue("gzip", "Accept-Encoding");
    auto sink = std::make_shared<CompletionSink>();
    Transport::shared().start(request, {}, sink);
    EXPECT_TRUE(sink->wait()) << url;
    return sink;
}

// A folded line first in a reply has no field to continue, also when the transfer before had fields:
// nothing of an ended transfer is left for a later one to read.
TEST(TransportTest, AFoldedFirstFieldAfterAnotherReplyEndsTheTransfer) {
    {
        RawReplyServer first("HTTP/1.1 200 OK\r\nX-Before: first reply\r\nContent-Length: 2\r\n\r\nok");
        auto sink = get(first.url("/first"));
        EXPECT_EQ(sink->status, 200);
        EXPECT_EQ(sink->body, "ok");
        EXPECT_FALSE(sink->error);
    }
    {
        RawReplyServer folded(
            "HTTP/1.1 200 OK\r\n continued: value\r\nContent-Encoding: gzip\r\nContent-Length: 8\r\n\r\nnot gzip");
        auto sink = get(folded.url("/folded"));
        EXPECT_TRUE(sink->error);
    }
    RawReplyServer after("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nafter");
    auto sink = get(after.url("/after"));
    EXPECT_EQ(sink->body, "after");
    EXPECT_FALSE(sink->error);
}

// The interval counts from the last bytes that moved: a reply that trickles in steadily outlasts it, one
// that stops for longer does not.
TEST(TransportTest, TheIntervalRunsFromTheLastBytesThatMoved) {
    struct Case {
        double chunkInterval;
        double timeout;
        bool timesOut;
    };
    // (the steady reply lasts about twice its interval, each step well inside it)
    const Case cases[] = {{0.15, 0.6, false}, {0.7, 0.3, true}};
    for (const auto& c : cases) {
        zktest::TestService service(zktest::TestService::Options{.tls = false});
        zktest::TestService::Reply trickle;
        trickle.chunks = c.timesOut ? std::vector<std::string>{"a", "b", "c", "d"}
                                    : std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"};
        trickle.chunkInterval = c.chunkInterval;
        service.reply("GET", "/trickle", trickle);
        URLRequest request(*URL::parse(service.url("/trickle")));
        request.setTimeoutInterval(c.timeout);
        auto sink = std::make_shared<CompletionSink>();
        Transport::shared().start(request, {}, sink);
        ASSERT_TRUE(sink->wait()) << c.chunkInterval;
        if (c.timesOut) {
            ASSERT_TRUE(sink->error) << c.chunkInterval;
            EXPECT_EQ(sink->error->code(), URLErrorTimedOut);
            EXPECT_EQ(sink->body, "a");
        } else {
            EXPECT_FALSE(sink->error) << c.chunkInterval;
            EXPECT_EQ(sink->body, "abcdefgh");
        }
    }
}

// Transfers one after the other keep one connection, whatever they send: an ended transfer's handle
// lingers until the I/O thread is idle, and its connection must be free for the next one meanwhile.
// Nor does any of them ask for 100-continue, a small or a large body.
TEST(TransportTest, TransfersOneAfterTheOtherKeepTheirConnectionAndSendNoExpectField) {
    zktest::TestService service(zktest::TestService::Options{.tls = false, .keepAlive = true});
    service.reply("*", "/x", zktest::TestService::Reply::text("done"));
    struct Case {
        const char* method;
        std::size_t bodyBytes;
    };
    const Case cases[] = {{"GET", 0}, {"POST", 10}, {"GET", 0}, {"PUT", 2 * 1024 * 1024}, {"DELETE", 0}, {"GET", 0}};
    for (const auto& c : cases) {
        URLRequest request(*URL::parse(service.url("/x")));
        request.setHTTPMethod(c.method);
        if (c.bodyBytes) request.setHTTPBody(base::Data::fromString(std::string(c.bodyBytes, 'b')));
        auto sink = std::make_shared<CompletionSink>();
        Transport::shared().start(request, {}, sink);
        ASSERT_TRUE(sink->wait()) << c.method;
        EXPECT_FALSE(sink->error) << c.method;
        EXPECT_EQ(sink->status, 200) << c.method;
        EXPECT_EQ(sink->body, "done") << c.method;
    }
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].method, cases[i].method);
        EXPECT_EQ(requests[i].body.size(), cases[i].bodyBytes) << cases[i].method;
        EXPECT_FALSE(requests[i].header("Expect")) << cases[i].method;
        EXPECT_EQ(requests[i].remotePort, requests[0].remotePort) << cases[i].method << " came on another connection";
    }
}

}  // namespace
}  // namespace net
