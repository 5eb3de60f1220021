#include "net/Transport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "RawReplyServer.h"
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

}  // namespace
}  // namespace net
