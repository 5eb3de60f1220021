#include "net/Transport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "support/TestService.h"

namespace net {
namespace {

std::set<std::string> threadIds() {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) out.insert(entry.path().filename());
    return out;
}

// One plain request straight over a socket, so the service has all its threads before the wire starts.
void warmUp(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::string request = "GET /warm HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    char buffer[512];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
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

std::set<std::string> gWireThreads;

void exitWhileATransferRuns() {
    zktest::TestService service(zktest::TestService::Options{.tls = false, .keepAlive = false});
    zktest::TestService::Reply slow;
    slow.chunks = {"first", "never"};
    slow.chunkInterval = 60;
    service.reply("GET", "/slow", slow);
    warmUp(service.port());
    // Runs after the handlers registered later, among them the wire's own.
    std::atexit([] {
        auto now = threadIds();
        for (const auto& id : gWireThreads)
            if (now.contains(id)) std::_Exit(3);
    });
    auto before = threadIds();
    auto sink = std::make_shared<ResponseSink>();
    Transport::shared().start(URLRequest(*URL::parse(service.url("/slow"))), sink);
    {
        std::unique_lock lock(sink->mutex);
        sink->changed.wait(lock, [&] { return sink->responded; });
    }
    for (const auto& id : threadIds())
        if (!before.contains(id)) gWireThreads.insert(id);
    if (gWireThreads.empty()) std::_Exit(4);
    std::exit(0);
}

TEST(TransportDeathTest, ExitStopsTheIOThreadWhileATransferRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileATransferRuns(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace net
