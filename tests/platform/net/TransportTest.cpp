#include "net/Transport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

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

}  // namespace
}  // namespace net
