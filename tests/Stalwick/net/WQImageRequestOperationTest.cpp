#include "net/WQImageRequestOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OperationQueue.h"
#include "base/Thread.h"
#include "net/TrustSettings.h"
#include "net/URLError.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace {

std::string png(int width, int height) {
    auto data = ui::Image::filled(width, height, ui::Color::rgb(255, 0, 0)).pngData();
    EXPECT_TRUE(data);
    return data ? data->toString() : std::string();
}

class WQImageRequestOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        queue->setMaxConcurrentOperationCount(4);
    }
    void TearDown() override {
        zktest::pumpPending();
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
    }

    struct Outcome {
        std::vector<std::string> events;
        std::optional<ui::Image> image;
        std::optional<base::Error> error;
        bool offMain = false;
    };

    std::shared_ptr<WQImageRequestOperation> start(const std::string& path, const std::shared_ptr<Outcome>& outcome) {
        auto operation = std::make_shared<WQImageRequestOperation>(net::URLRequest(*net::URL::parse(service.url(path))));
        operation->setImageCompletionBlock(
            [outcome](WQImageRequestOperation&, const ui::Image& image) {
                outcome->offMain = outcome->offMain || !base::Thread::isMainThread();
                outcome->events.push_back("success");
                outcome->image = image;
            },
            [outcome](WQImageRequestOperation&, const base::Error& error) {
                outcome->offMain = outcome->offMain || !base::Thread::isMainThread();
                outcome->events.push_back("failure");
                outcome->error = error;
            });
        queue->addOperation(operation);
        return operation;
    }

    zktest::TestService service;
    std::shared_ptr<base::OperationQueue> queue = base::OperationQueue::make("images");
};

TEST_F(WQImageRequestOperationTest, DecodesTheBodyOnceOnTheMainQueueWithProgress) {
    const std::string body = png(20, 10);
    service.reply("GET", "/logo.png", zktest::TestService::Reply::text(body, 200, "image/png"));
    auto outcome = std::make_shared<Outcome>();
    auto operation = std::make_shared<WQImageRequestOperation>(
        net::URLRequest(*net::URL::parse(service.url("/logo.png"))));
    std::int64_t lastTotal = 0, expected = 0;
    operation->setDownloadProgressBlock([&](std::int64_t, std::int64_t total, std::int64_t expectedTotal) {
        lastTotal = total;
        expected = expectedTotal;
    });
    operation->setImageCompletionBlock(
        [outcome](WQImageRequestOperation&, const ui::Image& image) {
            outcome->offMain = outcome->offMain || !base::Thread::isMainThread();
            outcome->events.push_back("success");
            outcome->image = image;
        },
        {});
    queue->addOperation(operation);

    ASSERT_TRUE(zktest::pumpUntil([&] { return !outcome->events.empty(); }));
    zktest::pumpPending();
    EXPECT_EQ(outcome->events, std::vector<std::string>{"success"});
    EXPECT_FALSE(outcome->offMain);
    ASSERT_TRUE(outcome->image);
    EXPECT_EQ(outcome->image->size(), (ui::Size{20, 10}));
    EXPECT_EQ(lastTotal, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(expected, static_cast<std::int64_t>(body.size()));
    ASSERT_TRUE(operation->responseData());
    EXPECT_EQ(operation->responseData()->length(), body.size());
}

TEST_F(WQImageRequestOperationTest, FailuresByKind) {
    service.reply("GET", "/missing.png", zktest::TestService::Reply::text("no", 404));
    service.reply("GET", "/text.png", zktest::TestService::Reply::text("not an image", 200, "image/png"));
    service.reply("GET", "/empty.png", zktest::TestService::Reply::text("", 200, "image/png"));
    struct Case {
        std::string path;
        std::string domain;
        std::int64_t code;
    };
    const Case kCases[] = {
        {"/missing.png", "WQNetworkingErrorDomain", net::URLErrorBadServerResponse},
        {"/text.png", std::string(net::kURLErrorDomain), net::URLErrorCannotDecodeContentData},
        {"/empty.png", std::string(net::kURLErrorDomain), net::URLErrorCannotDecodeContentData},
    };
    for (const auto& c : kCases) {
        auto outcome = std::make_shared<Outcome>();
        start(c.path, outcome);
        ASSERT_TRUE(zktest::pumpUntil([&] { return !outcome->events.empty(); })) << c.path;
        zktest::pumpPending();
        EXPECT_EQ(outcome->events, std::vector<std::string>{"failure"}) << c.path;
        ASSERT_TRUE(outcome->error) << c.path;
        EXPECT_EQ(outcome->error->domain(), c.domain) << c.path;
        EXPECT_EQ(outcome->error->code(), c.code) << c.path;
        EXPECT_FALSE(outcome->offMain);
    }
}

TEST_F(WQImageRequestOperationTest, CancelledOperationsNeverCallBack) {
    // Cancelled while the reply is awaited, and cancelled after the download but before the main queue
    // took the result.
    zktest::TestService::Reply slow = zktest::TestService::Reply::text(png(4, 4), 200, "image/png");
    slow.delaySeconds = 0.3;
    service.reply("GET", "/slow.png", slow);
    service.reply("GET", "/fast.png", zktest::TestService::Reply::text(png(4, 4), 200, "image/png"));

    auto inFlight = std::make_shared<Outcome>();
    auto first = start("/slow.png", inFlight);
    ASSERT_TRUE(zktest::pumpUntil([&] { return service.requestCount() == 1; }));
    first->cancel();

    auto downloaded = std::make_shared<Outcome>();
    auto second = start("/fast.png", downloaded);
    second->waitUntilFinished();  // the result is now queued for the main thread
    second->cancel();

    ASSERT_TRUE(zktest::pumpUntil([&] { return first->isFinished(); }));
    zktest::pumpPending();
    EXPECT_TRUE(inFlight->events.empty());
    EXPECT_TRUE(downloaded->events.empty());
}

}  // namespace
