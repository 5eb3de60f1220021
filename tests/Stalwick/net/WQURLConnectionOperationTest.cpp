#include "net/WQURLConnectionOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "HTTPTestSupport.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/Thread.h"
#include "net/URLError.h"
#include "support/TestHome.h"

namespace {

using httptest::HTTPTest;
using zktest::TestService;

// Counts the two framework notifications of one operation.
struct Announcements {
    explicit Announcements(const std::shared_ptr<WQURLConnectionOperation>& operation) {
        auto& center = base::NotificationCenter::defaultCenter();
        starting = center.addObserver(ZKPN_REST_OPERATION_STARTING, operation, [this](const base::Notification&) { ++starts; });
        completed = center.addObserver(ZKPN_REST_OPERATION_COMPLETED, operation, [this](const base::Notification&) { ++finishes; });
    }
    std::atomic<int> starts{0};
    std::atomic<int> finishes{0};
    base::ObserverToken starting, completed;
};

// Writes until its capacity is reached, then refuses (a full disk).
class LimitedStream : public base::OutputStream {
public:
    explicit LimitedStream(std::size_t capacity) : capacity_(capacity) {}
    base::Data written;

private:
    std::optional<base::Error> openSink() override { return std::nullopt; }
    std::optional<base::Error> writeSink(const void* bytes, std::size_t length) override {
        if (written.length() + length > capacity_) return base::Error("POSIXErrorDomain", 28);  // ENOSPC
        written.append(bytes, length);
        return std::nullopt;
    }
    std::optional<base::Error> closeSink() override { return std::nullopt; }
    std::size_t capacity_;
};

class WQURLConnectionOperationTest : public HTTPTest {
protected:
    std::shared_ptr<WQURLConnectionOperation> make(const std::string& path) {
        return std::make_shared<WQURLConnectionOperation>(net::URLRequest(*net::URL::parse(service.url(path))));
    }
};

TEST_F(WQURLConnectionOperationTest, BufferCapacityFollowsTheExpectedLengthWithinBounds) {
    struct Case {
        std::int64_t expected;
        std::size_t capacity;
    };
    const Case cases[] = {{-1, 1024}, {0, 1024}, {5000, 5000}, {-5000, 5000}, {100'000'000, 26'214'400}};
    for (const auto& c : cases)
        EXPECT_EQ(WQURLConnectionOperation::bufferCapacityForExpectedLength(c.expected), c.capacity) << c.expected;
}

TEST_F(WQURLConnectionOperationTest, LoadsOnTheNetworkThreadAndFinishes) {
    service.reply("GET", "/a", TestService::Reply::text("hello"));
    auto operation = make("/a");
    Announcements seen(operation);
    std::string threadName;
    operation->setDownloadProgressBlock([&](std::int64_t, std::int64_t, std::int64_t) {
        threadName = base::Thread::current()->name();
    });
    base::OperationQueue::make()->addOperation(operation);
    ASSERT_TRUE(zktest::pumpUntil([&] { return operation->isFinished(); }));
    EXPECT_EQ(operation->responseString(), "hello");
    EXPECT_EQ(operation->response()->statusCode(), 200);
    EXPECT_EQ(operation->totalBytesRead(), 5);
    EXPECT_EQ(threadName, "WQNetworking");
    EXPECT_EQ(seen.starts.load(), 1);
    EXPECT_EQ(seen.finishes.load(), 1);
    EXPECT_NE(operation->description().find("state: isFinished, cancelled: NO request: "), std::string::npos);
}

TEST_F(WQURLConnectionOperationTest, RetryEnabledLeavesTheOperationExecutingUntilItIsFinished) {
    service.reply("GET", "/a", TestService::Reply::text("body"));
    auto operation = make("/a");
    operation->setRetryEnabled(true);
    Announcements seen(operation);
    operation->start();
    ASSERT_TRUE(zktest::pumpUntil([&] { return operation->responseData().has_value(); }));
    EXPECT_TRUE(operation->isExecuting());
    EXPECT_FALSE(operation->connection());

    operation->start();  // not ready any more: announced, nothing else
    EXPECT_EQ(seen.starts.load(), 2);
    EXPECT_TRUE(operation->isExecuting());

    std::vector<std::string> keys;
    auto observer = operation->addStateObserver([&](base::Operation&, std::string_view key, bool prior) {
        if (!prior) keys.emplace_back(key);
    });
    operation->finish();
    operation->finish();
    EXPECT_TRUE(operation->isFinished());
    EXPECT_EQ(seen.finishes.load(), 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"isExecuting", "isFinished"})) << "the state changes once";
}

TEST_F(WQURLConnectionOperationTest, CancelEndsTheConnectionWithMinus999AndDoesNothingOnceFinished) {
    TestService::Reply slow;
    slow.chunks = {"a", "b", "c"};
    slow.chunkInterval = 0.3;
    service.reply("GET", "/slow", slow);
    auto operation = make("/slow");
    std::atomic<bool> receiving{false};
    operation->setDownloadProgressBlock([&](std::int64_t, std::int64_t, std::int64_t) { receiving = true; });
    operation->start();
    ASSERT_TRUE(zktest::pumpUntil([&] { return receiving.load(); }));
    operation->cancel();
    ASSERT_TRUE(zktest::pumpUntil([&] { return operation->isFinished(); }));
    ASSERT_TRUE(operation->error());
    EXPECT_EQ(operation->error()->domain(), net::kURLErrorDomain);
    EXPECT_EQ(operation->error()->code(), -999);
    EXPECT_EQ(operation->error()->userInfo().get(base::kFailingURLStringKey).stringValue(), service.url("/slow"));
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_FALSE(operation->responseData());

    auto done = make("/slow");
    done->finish();  // not started: the move from ready is refused
    EXPECT_FALSE(done->isFinished());
    auto queue = base::OperationQueue::make();
    queue->addOperation(done);
    done->cancel();
    ASSERT_TRUE(zktest::pumpUntil([&] { return done->isFinished(); }));
    done->cancel();
    EXPECT_TRUE(done->isCancelled());
}

TEST_F(WQURLConnectionOperationTest, OutputStreamGetsEveryByteOrTheLoadFails) {
    std::string big(200'000, 'x');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    service.reply("GET", "/big", TestService::Reply::text(big));

    const std::string path = zktest::testHome() + "/out.bin";
    auto toFile = make("/big");
    toFile->setOutputStream(base::OutputStream::toFile(path, false));
    toFile->start();
    ASSERT_TRUE(zktest::pumpUntil([&] { return toFile->isFinished(); }));
    EXPECT_FALSE(toFile->error());
    EXPECT_EQ(base::Files::readFile(path)->toString(), big);
    EXPECT_FALSE(toFile->outputStream()->isOpen());

    auto full = make("/big");
    auto stream = std::make_shared<LimitedStream>(1000);
    full->setOutputStream(stream);
    full->start();
    ASSERT_TRUE(zktest::pumpUntil([&] { return full->isFinished(); }));
    ASSERT_TRUE(full->error());
    EXPECT_EQ(full->error()->code(), -3003);
    ASSERT_TRUE(full->error()->underlyingError());
    EXPECT_EQ(full->error()->underlyingError()->code(), 28);
    EXPECT_EQ(stream->written.toString(), big.substr(0, stream->written.length())) << "no chunk skipped";
}

TEST_F(WQURLConnectionOperationTest, UploadProgressIsTold) {
    service.reply("POST", "/up", TestService::Reply::text("ok"));
    net::URLRequest request(*net::URL::parse(service.url("/up")));
    request.setHTTPMethod("POST");
    request.setHTTPBody(base::Data::fromString(std::string(50'000, 'u')));
    auto operation = std::make_shared<WQURLConnectionOperation>(request);
    std::atomic<std::int64_t> sent{0}, expected{0};
    operation->setUploadProgressBlock([&](std::int64_t, std::int64_t total, std::int64_t expectedTotal) {
        sent = total;
        expected = expectedTotal;
    });
    operation->start();
    ASSERT_TRUE(zktest::pumpUntil([&] { return operation->isFinished(); }));
    EXPECT_EQ(sent.load(), 50'000);
    EXPECT_EQ(expected.load(), 50'000);
    EXPECT_EQ(service.lastRequest("/up")->body.size(), 50'000u);
}

}  // namespace
