#include "net/URLSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <stdlib.h>
#include <unistd.h>

#include "base/DispatchQueue.h"
#include "base/Paths.h"
#include "base/Thread.h"
#include "net/HTTPURLResponse.h"
#include "net/MultipartFormData.h"
#include "net/URLConnection.h"
#include "net/LoadingContext.h"
#include "net/URLError.h"
#include "RawReplyServer.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace net {
namespace {

using zktest::TestService;

class URLSessionTest : public ::testing::Test {
protected:
    URLRequest request(std::string_view path) { return URLRequest(*URL::parse(service.url(path))); }
    // Loads through a context of the test's own that trusts the service.
    URLSessionConfiguration configuration() {
        auto config = URLSessionConfiguration::defaultConfiguration();
        config.setLoadingContext(context);
        return config;
    }

    TestService service;
    std::shared_ptr<LoadingContext> context = [this] {
        auto c = LoadingContext::make();
        c->trustSettings().setExtraCAFile(service.caFile());
        return c;
    }();
};

TEST_F(URLSessionTest, CompletionHandlersRunOnTheNamedQueue) {
    service.reply("GET", "/a", TestService::Reply::text("alpha"));
    auto queue = base::DispatchQueue::serial("com.zelkara.tests.net");
    auto session = URLSession::make(configuration(), nullptr, queue);
    std::atomic<bool> done{false};
    bool onQueue = false;
    std::string body;
    int status = 0;
    auto task = session->dataTask(request("/a"), [&](base::Data data, std::shared_ptr<URLResponse> response,
                                                     std::optional<base::Error> error) {
        onQueue = queue->isCurrent();
        body = data.toString();
        status = asHTTP(response)->statusCode();
        EXPECT_FALSE(error);
        done = true;
    });
    EXPECT_EQ(task->state(), URLSessionTask::State::Suspended);
    task->resume();
    zktest::pumpUntil([&] { return done.load(); });
    EXPECT_TRUE(onQueue);
    EXPECT_EQ(body, "alpha");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(task->state(), URLSessionTask::State::Completed);

    // The main queue works as a delegate queue too.
    auto mainSession = URLSession::make(configuration(), nullptr, base::DispatchQueue::main());
    bool onMain = false;
    done = false;
    mainSession->dataTask(request("/a"), [&](base::Data, std::shared_ptr<URLResponse>, std::optional<base::Error>) {
        onMain = base::Thread::isMainThread();
        done = true;
    })->resume();
    zktest::pumpUntil([&] { return done.load(); });
    EXPECT_TRUE(onMain);
}

TEST_F(URLSessionTest, CancelMidBodyCompletesWithCancelledExactlyOnce) {
    TestService::Reply slow;
    slow.chunks = {"one", "two", "three", "four", "five"};
    slow.chunkInterval = 0.2;
    service.reply("GET", "/slow", slow);

    struct Delegate : URLSessionDelegate {
        std::mutex mutex;
        std::vector<std::string> events;
        std::atomic<int> completions{0};
        std::optional<base::Error> error;
        void didReceiveData(URLSession&, URLSessionTask& task, const base::Data&) override {
            record("data");
            task.cancel();
        }
        void didCompleteWithError(URLSession&, URLSessionTask&, const std::optional<base::Error>& e) override {
            record("complete");
            error = e;
            ++completions;
        }
        void record(std::string e) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(e));
        }
    };
    auto delegate = std::make_shared<Delegate>();
    auto session = URLSession::make(configuration(), delegate);
    auto task = session->dataTask(request("/slow"));
    task->resume();
    zktest::pumpUntil([&] { return delegate->completions.load() > 0; });
    // A second cancel, and whatever the wire still had queued, change nothing.
    task->cancel();
    session->delegateQueue()->sync([] {});
    EXPECT_EQ(delegate->completions.load(), 1);
    ASSERT_TRUE(delegate->error);
    EXPECT_EQ(delegate->error->code(), URLErrorCancelled);
    EXPECT_EQ(delegate->error->domain(), kURLErrorDomain);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"data", "complete"}));
    EXPECT_EQ(task->state(), URLSessionTask::State::Completed);
}

TEST_F(URLSessionTest, CancellingASuspendedTaskCompletesItWithCancelled) {
    auto session = URLSession::make(configuration());
    std::atomic<int> calls{0};
    std::optional<base::Error> error;
    auto task = session->dataTask(request("/never"), [&](base::Data, std::shared_ptr<URLResponse>, std::optional<base::Error> e) {
        error = e;
        ++calls;
    });
    task->cancel();
    task->cancel();
    zktest::pumpUntil([&] { return calls.load() > 0; });
    session->delegateQueue()->sync([] {});
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(error->code(), URLErrorCancelled);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(URLSessionTest, DownloadFileIsRemovedAfterTheCompletionReturns) {
    service.reply("GET", "/file.pdf", TestService::Reply::text(std::string(50000, 'p'), 200, "application/pdf"));
    auto session = URLSession::make(configuration());
    std::atomic<bool> done{false};
    std::string path;
    std::string contents;
    auto task = session->downloadTask(request("/file.pdf"), [&](std::optional<std::string> location,
                                                                std::shared_ptr<URLResponse> response,
                                                                std::optional<base::Error> error) {
        EXPECT_FALSE(error);
        ASSERT_TRUE(location);
        path = *location;
        std::ifstream in(path, std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_EQ(response->suggestedFilename(), "file.pdf");
        done = true;
    });
    task->resume();
    zktest::pumpUntil([&] { return done.load(); });
    session->delegateQueue()->sync([] {});
    EXPECT_EQ(contents, std::string(50000, 'p'));
    EXPECT_FALSE(path.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(task->countOfBytesReceived(), 50000);
}

TEST_F(URLSessionTest, FailedDownloadLeavesNoFile) {
    TestService::Reply cut = TestService::Reply::text(std::string(10000, 'a'));
    cut.closeAfter = 10;
    service.reply("GET", "/cut", cut);
    auto session = URLSession::make(configuration());
    std::atomic<bool> done{false};
    std::optional<std::string> location;
    std::optional<base::Error> error;
    session->downloadTask(request("/cut"), [&](std::optional<std::string> l, std::shared_ptr<URLResponse>, std::optional<base::Error> e) {
        location = l;
        error = e;
        done = true;
    })->resume();
    zktest::pumpUntil([&] { return done.load(); });
    EXPECT_FALSE(location);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), URLErrorNetworkConnectionLost);
    auto leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(base::Paths::temporary()))
        if (entry.path().filename().string().rfind("zk-download-", 0) == 0) ++leftovers;
    EXPECT_EQ(leftovers, 0);
}

TEST_F(URLSessionTest, MultipartUploadIsParsedBackByTheService) {
    service.reply("POST", "/feedback", TestService::Reply::text("{}", 200, "application/json"));
    MultipartFormData form;
    form.addField("message", "It \"works\"");
    form.addFile("attachment", "log.txt", "text/plain", base::Data::fromString("line 1\r\nline 2\r\n--not a boundary"));
    auto r = request("/feedback");
    r.setHTTPMethod("POST");
    form.applyTo(r);

    struct Progress : URLSessionDelegate {
        std::atomic<std::int64_t> total{0};
        void didSendBodyData(URLSession&, URLSessionTask&, std::int64_t, std::int64_t t, std::int64_t) override { total = t; }
    };
    auto progress = std::make_shared<Progress>();
    auto session = URLSession::make(configuration(), progress);
    std::atomic<bool> done{false};
    auto body = *r.httpBody();
    session->uploadTask(r, body, [&](base::Data, std::shared_ptr<URLResponse>, std::optional<base::Error> e) {
        EXPECT_FALSE(e);
        done = true;
    })->resume();
    zktest::pumpUntil([&] { return done.load(); });

    auto received = service.lastRequest("/feedback");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->header("Content-Type"), form.contentType());
    ASSERT_EQ(received->parts.size(), 2u);
    EXPECT_EQ(received->parts[0].name, "message");
    EXPECT_FALSE(received->parts[0].fileName);
    EXPECT_EQ(received->parts[0].body, "It \"works\"");
    EXPECT_EQ(received->parts[1].name, "attachment");
    EXPECT_EQ(received->parts[1].fileName, "log.txt");
    EXPECT_EQ(received->parts[1].contentType, "text/plain");
    EXPECT_EQ(received->parts[1].body, "line 1\r\nline 2\r\n--not a boundary");
    EXPECT_EQ(progress->total.load(), static_cast<std::int64_t>(body.length()));
}

// A body method without a body still says "Content-Length: 0", so the server does not wait for one.
TEST_F(URLSessionTest, BodyMethodsWithoutABodySendAnEmptyOne) {
    for (const char* method : {"POST", "PUT", "PATCH"}) {
        service.reply(method, "/empty", TestService::Reply::text("ok"));
        auto r = request("/empty");
        r.setHTTPMethod(method);
        r.setTimeoutInterval(5);
        auto session = URLSession::make(configuration());
        std::atomic<bool> done{false};
        int status = 0;
        session->dataTask(r, [&](base::Data, std::shared_ptr<URLResponse> response, std::optional<base::Error>) {
            if (auto http = asHTTP(response)) status = http->statusCode();
            done = true;
        })->resume();
        ASSERT_TRUE(zktest::pumpUntil([&] { return done.load(); })) << method;
        EXPECT_EQ(status, 200) << method;
        auto received = service.lastRequest("/empty");
        ASSERT_TRUE(received) << method;
        EXPECT_EQ(received->method, method);
        EXPECT_EQ(received->header("Content-Length"), "0") << method;
        EXPECT_FALSE(received->header("Content-Type")) << method;
    }
}

TEST_F(URLSessionTest, UploadFromAFileStreamsItsBytes) {
    service.reply("PUT", "/put", TestService::Reply::text("stored", 201));
    // A name of this run's own: test programs of other builds may run at the same time.
    std::string path = (std::filesystem::temp_directory_path() / "zk-upload-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(300000, 'u');
    }
    auto r = request("/put");
    r.setHTTPMethod("PUT");
    r.setValue("application/octet-stream", "Content-Type");
    auto session = URLSession::make(configuration());
    std::atomic<bool> done{false};
    int status = 0;
    session->uploadTaskFromFile(r, path, [&](base::Data, std::shared_ptr<URLResponse> response, std::optional<base::Error>) {
        status = asHTTP(response)->statusCode();
        done = true;
    })->resume();
    zktest::pumpUntil([&] { return done.load(); });
    std::filesystem::remove(path);
    EXPECT_EQ(status, 201);
    const auto sent = service.lastRequest("/put");
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->body == std::string(300000, 'u')) << "a body of " << sent->body.size() << " bytes";
    EXPECT_EQ(sent->header("Content-Length"), "300000");
    EXPECT_FALSE(URLSession::make(configuration())->uploadTaskFromFile(r, "/nonexistent/file", {}));
}

TEST_F(URLSessionTest, RedirectsCanBeRefusedByTheSessionDelegate) {
    service.reply("GET", "/hydrate", TestService::Reply::redirect("/app", 302));
    struct Refuse : URLSessionDelegate {
        std::optional<URLRequest> willPerformHTTPRedirection(URLSession&, URLSessionTask&, const std::shared_ptr<HTTPURLResponse>&,
                                                             URLRequest) override {
            return std::nullopt;
        }
    };
    auto session = URLSession::make(configuration(), std::make_shared<Refuse>());
    std::atomic<bool> done{false};
    int status = 0;
    session->dataTask(request("/hydrate"), [&](base::Data, std::shared_ptr<URLResponse> response, std::optional<base::Error>) {
        status = asHTTP(response)->statusCode();
        done = true;
    })->resume();
    zktest::pumpUntil([&] { return done.load(); });
    EXPECT_EQ(status, 302);
    EXPECT_FALSE(service.lastRequest("/app"));
}

TEST_F(URLSessionTest, TheResourceTimeOutEndsATaskThatKeepsTrickling) {
    // One header line every 0.1 s: never idle for the request's interval, but never done either.
    std::vector<std::string> lines{"HTTP/1.1 200 OK\r\n"};
    for (int i = 0; i < 200; ++i) lines.push_back("X-Line-" + std::to_string(i) + ": 1\r\n");
    RawReplyServer raw(lines, 0.1);
    EXPECT_EQ(URLSessionConfiguration::defaultConfiguration().timeoutIntervalForResource(), 7 * 24 * 3600.0);
    auto config = configuration();
    config.setTimeoutIntervalForResource(0.5);
    auto session = URLSession::make(config);
    auto r = URLRequest(*URL::parse(raw.url("/drip")));
    r.setTimeoutInterval(30);
    std::atomic<bool> done{false};
    std::optional<base::Error> failure;
    auto started = std::chrono::steady_clock::now();
    session->dataTask(r, [&](base::Data, std::shared_ptr<URLResponse>, std::optional<base::Error> error) {
        failure = error;
        done = true;
    })->resume();
    zktest::pumpUntil([&] { return done.load(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), URLErrorTimedOut);
    // Well before the trickle would end (20 s).
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

TEST_F(URLSessionTest, AHandlerThatWaitsForAnotherLoadDoesNotHoldUpTheWire) {
    // Replies may be handed to an idle session queue on the wire's own thread; a handler there that
    // waits for a second load must still see it arrive.
    service.reply("GET", "/first", TestService::Reply::text("one"));
    service.reply("GET", "/second", TestService::Reply::text("two"));
    auto session = URLSession::make(configuration());
    std::atomic<bool> done{false};
    std::string second;
    session->dataTask(request("/first"), [&](base::Data, std::shared_ptr<URLResponse>, std::optional<base::Error>) {
        auto reply = URLConnection::sendSynchronousRequest(request("/second"), context);
        second = reply.data.toString();
        done = true;
    })->resume();
    zktest::pumpUntil([&] { return done.load(); });
    EXPECT_EQ(second, "two");
}

TEST_F(URLSessionTest, ConfigurationHeadersAreAddedUnlessTheRequestSetsThem) {
    service.reply("GET", "/h", TestService::Reply::text("ok"));
    URLSessionConfiguration config = configuration();
    config.setHTTPAdditionalHeaders({{"User-Agent", "Zelkara/1"}, {"Accept-Language", "en-US"}});
    auto session = URLSession::make(config);
    auto r = request("/h");
    r.setValue("fr-FR", "accept-language");
    std::atomic<bool> done{false};
    session->dataTask(r, [&](base::Data, std::shared_ptr<URLResponse>, std::optional<base::Error>) { done = true; })->resume();
    zktest::pumpUntil([&] { return done.load(); });
    auto received = service.lastRequest("/h");
    EXPECT_EQ(received->header("User-Agent"), "Zelkara/1");
    EXPECT_EQ(received->header("Accept-Language"), "fr-FR");
}

}  // namespace
}  // namespace net
