/*
 * Loads URLs from local test services through contexts whose overrides say which address and port
 * a host is reached at. An override changes only where the connection goes: the Host field and the
 * certificate check still follow the URL. trusting() prepares a context for a service, load() runs
 * one request through it and waits, and the tests compare the body or error. The services must
 * stay alive until their loads are over.
 */
#include "net/LoadingContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/DispatchQueue.h"
#include "net/HTTPURLResponse.h"
#include "net/URLError.h"
#include "net/URLSession.h"
#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace net {
namespace {

using zktest::TestService;

// The result of one finished load; error is empty when it succeeded.
struct Outcome {
    std::string body;
    std::optional<base::Error> error;
};

// A test that later points the context at another service has to set that service's CA file too,
// as OverridesStayWithTheirContext does.
std::shared_ptr<LoadingContext> trusting(const TestService& service) {
    auto context = LoadingContext::make();
    context->trustSettings().setExtraCAFile(service.caFile());
    return context;
}

// Makes an asynchronous load look synchronous. The handler is delivered on the main queue, which
// pumpUntil has to keep running, and it writes to locals by reference, so this function must not
// return before done is set.
Outcome load(const std::shared_ptr<LoadingContext>& context, std::string_view url) {
    auto config = URLSessionConfiguration::defaultConfiguration();
    config.setLoadingContext(context);
    auto session = URLSession::make(config, nullptr, base::DispatchQueue::main());
    Outcome outcome;
    std::atomic<bool> done{false};
    // Skipping the local cache matters because several tests load one URL repeatedly, and a cached
    // body would hide which service answered.
    session->dataTask(URLRequest(*URL::parse(url), URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 10),
                      [&](base::Data data, std::shared_ptr<URLResponse>, std::optional<base::Error> error) {
                          // The outcome is stored before done, because the pump may stop as soon
                          // as done reads true.
                          outcome = {data.toString(), std::move(error)};
                          done = true;
                      })
        ->resume();
    zktest::pumpUntil([&] { return done.load(); });
    return outcome;
}

TEST(LoadingContextHostAddressTest, NamedHostsAreServedFromTheOverriddenAddress) {
    TestService service;
    // Echoes the Host field, so the body shows which name the client sent.
    service.on("GET", "/who", [](const TestService::Request& r) { return TestService::Reply::text(r.header("Host").value_or("")); });
    auto context = trusting(service);
    const auto port = static_cast<std::uint16_t>(service.port());
    // Overrides are set for a host and port together. Without a fourth argument the connection
    // keeps the URL's port.
    ASSERT_TRUE(context->setAddressForHost(TestService::kMakerHost, port, "127.0.0.1"));
    ASSERT_TRUE(context->setAddressForHost("WWW.Foreign-Site.example", port, "127.0.0.1"));  // stored lower-cased
    // A port of its own: the URL names 443 and the load goes to the service's port.
    ASSERT_TRUE(context->setAddressForHost("static.zelkara-online.example", 443, "127.0.0.1", port));

    // The first two URLs carry a port that is not the default, so Host includes it. The third uses
    // 443, the https default, so Host is the bare name even though the connection goes to another
    // port.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {service.urlForHost(TestService::kMakerHost, "/who"), std::string(TestService::kMakerHost) + ":" + std::to_string(port)},
        {service.urlForHost(TestService::kForeignHost, "/who"), std::string(TestService::kForeignHost) + ":" + std::to_string(port)},
        {"https://static.zelkara-online.example/who", "static.zelkara-online.example"},
    };
    for (const auto& [url, host] : cases) {
        auto outcome = load(context, url);
        EXPECT_FALSE(outcome.error) << url << ": " << (outcome.error ? outcome.error->description() : "");
        EXPECT_EQ(outcome.body, host) << url;  // the Host field names the host
    }
    // The pointer is null when there are no overrides, so it is checked before it is followed.
    ASSERT_TRUE(context->hostAddressOverrides());
    EXPECT_EQ(context->hostAddressOverrides()->size(), 3u);
}

// Overrides belong to their context: two contexts send one host to two services, and a changed override
// is followed by the next load even where a kept connection to the old address could serve it.
TEST(LoadingContextHostAddressTest, OverridesStayWithTheirContext) {
    // With keep-alive a connection to the first service may still be open when the override
    // changes below.
    TestService first(TestService::Options{.keepAlive = true});
    TestService second(TestService::Options{.keepAlive = true});
    first.reply("GET", "/x", TestService::Reply::text("first"));
    second.reply("GET", "/x", TestService::Reply::text("second"));
    // One port for both URLs: each override sends it to its own service.
    const auto port = static_cast<std::uint16_t>(first.port());
    auto a = trusting(first);
    auto b = trusting(second);
    ASSERT_TRUE(a->setAddressForHost(TestService::kMakerHost, port, "127.0.0.1"));
    ASSERT_TRUE(b->setAddressForHost(TestService::kMakerHost, port, "127.0.0.1", static_cast<std::uint16_t>(second.port())));
    const std::string url = first.urlForHost(TestService::kMakerHost, "/x");

    // Loading through a again after b shows that b's override for the same host and port did not
    // replace a's.
    EXPECT_EQ(load(a, url).body, "first");
    EXPECT_EQ(load(b, url).body, "second");
    EXPECT_EQ(load(a, url).body, "first");

    // The context has to trust the second service before it is sent there, or the load would end
    // in a certificate error instead of a body.
    a->trustSettings().setExtraCAFile(second.caFile());
    ASSERT_TRUE(a->setAddressForHost(TestService::kMakerHost, port, "127.0.0.1", static_cast<std::uint16_t>(second.port())));
    EXPECT_EQ(load(a, url).body, "second");
    a->removeAllHostAddresses();
    EXPECT_EQ(a->hostAddressOverrides(), nullptr);
}

TEST(LoadingContextHostAddressTest, TheCertificateMustStillNameTheHost) {
    TestService service;
    service.reply("GET", "/x", TestService::Reply::text("served"));
    auto context = trusting(service);
    const auto port = static_cast<std::uint16_t>(service.port());
    // The override itself is accepted and leads to the running service, so what fails is the
    // certificate check, as it does not cover unnamed.test.
    ASSERT_TRUE(context->setAddressForHost("unnamed.test", port, "127.0.0.1"));
    auto outcome = load(context, service.urlForHost("unnamed.test", "/x"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), URLErrorServerCertificateUntrusted);
    EXPECT_TRUE(outcome.body.empty());
    // The load ended during the handshake, so no request, with its path and headers, reached the
    // service.
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST(LoadingContextHostAddressTest, MalformedOverridesAreRefused) {
    auto context = LoadingContext::make();
    struct Case {
        const char* host;
        const char* address;
    };
    // Empty host, empty address, a port inside the host, a space in either one, and a trailing
    // newline.
    const std::vector<Case> cases = {{"", "127.0.0.1"}, {"a.test", ""}, {"a.test:1", "127.0.0.1"},
                                     {"a test", "127.0.0.1"}, {"a.test", "127.0.0.1 b"}, {"a.test\n", "127.0.0.1"}};
    for (const auto& c : cases) EXPECT_FALSE(context->setAddressForHost(c.host, 443, c.address)) << c.host << "/" << c.address;
    // Refused calls leave nothing behind, not even an empty table.
    EXPECT_EQ(context->hostAddressOverrides(), nullptr);
    // An IPv6 address is given without brackets.
    EXPECT_TRUE(context->setAddressForHost("a.test", 443, "::1"));
    // Removal ignores case as well, and taking away the last override brings the pointer back to
    // null.
    context->removeAddressForHost("A.TEST", 443);
    EXPECT_EQ(context->hostAddressOverrides(), nullptr);
}

}  // namespace
}  // namespace net
