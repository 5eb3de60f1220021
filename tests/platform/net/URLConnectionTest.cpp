/*
 * Drives URLConnection end to end against servers inside the test process. A load starts on the
 * main thread, the test pumps the main run loop so that callbacks can arrive, and a recording
 * delegate turns them into strings whose order is compared. What went over the wire is read back
 * from the service's recorded requests. Each fixture test gets a fresh TLS service and a context
 * that trusts it, while the last two tests build their own setup, one of them on the process-wide
 * stores, which it clears again.
 */
#include "net/URLConnection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base/RunLoop.h"
#include "base/Thread.h"
#include "net/CookieStorage.h"
#include "net/CredentialStorage.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/TrustSettings.h"
#include "net/URLSessionConfiguration.h"
#include "net/URLCache.h"
#include "net/URLError.h"
#include "RawReplyServer.h"
#include "support/RunLoopPump.h"
#include "support/TestHome.h"
#include "support/TestService.h"

namespace net {
namespace {

using zktest::TestService;

// Writes every callback as a line, and checks each runs on the main thread.
class RecordingDelegate : public URLConnectionDelegate {
public:
    std::vector<std::string> events;
    // Stays null when a load fails before any reply, so tests check `error` or the events before
    // they read it.
    std::shared_ptr<URLResponse> response;
    base::Data body;
    std::optional<base::Error> error;
    bool finished = false;
    // Sticky: one callback on a wrong thread is enough, and `load` checks the flag once the wait
    // is over.
    bool offMainThread = false;
    // Asked for real redirects only, not for the initial request. An empty result refuses the
    // redirect; without a hook the proposed request is followed as it is.
    std::function<std::optional<URLRequest>(URLRequest, const std::shared_ptr<URLResponse>&)> onRedirect;
    // The hook takes over the whole answer: it has to use a credential or cancel, since the
    // default handling runs only when no hook is set.
    std::function<void(const std::shared_ptr<AuthenticationChallenge>&)> onChallenge;
    // Runs after the bytes were appended to `body`, so a hook that cancels still leaves its own
    // piece recorded.
    std::function<void(URLConnection&)> onData;

    // A cancelled connection reports neither end nor error, so a test that cancels has to wait for
    // something else.
    bool done() const { return finished || error.has_value(); }

    // Called once with a null `redirect` for the first request, then again with the redirect reply
    // for each hop.
    std::optional<URLRequest> willSendRequest(URLConnection&, URLRequest request, const std::shared_ptr<URLResponse>& redirect) override {
        check();
        if (!redirect) {
            events.push_back("willSend");
            return request;
        }
        // Notes the path the connection proposes, before the hook can change it: a 302 from /start
        // to /middle gives "redirect 302 /middle".
        events.push_back("redirect " + std::to_string(asHTTP(redirect)->statusCode()) + " " + request.url()->path());
        return onRedirect ? onRedirect(std::move(request), redirect) : std::optional<URLRequest>(std::move(request));
    }
    void didSendBodyData(URLConnection&, std::int64_t, std::int64_t total, std::int64_t expected) override {
        check();
        // Progress calls in a row leave a single "sent", because the number of steps a body is
        // sent in is not fixed. rfind with position 0 tests only the start of the string.
        if (events.empty() || events.back().rfind("sent", 0) != 0) events.push_back("sent");
        // Later calls overwrite earlier ones, so at the end both numbers are those of the last
        // progress report.
        sentTotal = total;
        sentExpected = expected;
    }
    void didReceiveResponse(URLConnection&, const std::shared_ptr<URLResponse>& r) override {
        check();
        auto http = asHTTP(r);
        // A response that is not HTTP is written with status 0.
        events.push_back("response " + std::to_string(http ? http->statusCode() : 0));
        response = r;
    }
    void didReceiveData(URLConnection& c, const base::Data& d) override {
        check();
        // Pieces that follow each other count as one "data"; another kind of event in between
        // would start a second one. The bytes themselves are compared through `body`.
        if (events.empty() || events.back() != "data") events.push_back("data");
        body.append(d);
        if (onData) onData(c);
    }
    // Hands the proposal back unchanged, so caching goes ahead and the event shows that the reply
    // was offered at all.
    std::optional<CachedURLResponse> willCacheResponse(URLConnection&, CachedURLResponse proposed) override {
        check();
        events.push_back("willCache");
        return proposed;
    }
    void didReceiveAuthenticationChallenge(URLConnection&, const std::shared_ptr<AuthenticationChallenge>& c) override {
        check();
        // The count is that of credentials already turned down: "challenge books 0" is the first
        // question, "challenge books 1" the one after a wrong answer.
        events.push_back("challenge " + c->protectionSpace().realm().value_or("") + " " + std::to_string(c->previousFailureCount()));
        if (onChallenge) onChallenge(c);
        else c->performDefaultHandling();
    }
    void didFinishLoading(URLConnection&) override {
        check();
        events.push_back("finish");
        finished = true;
    }
    void didFailWithError(URLConnection&, const base::Error& e) override {
        check();
        events.push_back("fail " + std::to_string(e.code()));
        error = e;
    }

    std::int64_t sentTotal = 0;
    std::int64_t sentExpected = 0;

private:
    // Only sets a flag, so the callback sequence runs on undisturbed and the thread is judged
    // afterwards.
    void check() {
        if (!base::Thread::isMainThread()) offMainThread = true;
    }
};

// A context of the test's own that trusts the service's CA.
std::shared_ptr<LoadingContext> trusting(const TestService& service) {
    // The CA is set before any load uses the context, because the handshake with the service is
    // refused without it.
    auto context = LoadingContext::make();
    context->trustSettings().setExtraCAFile(service.caFile());
    return context;
}

// Supplies each test with its own service, a context that trusts it, and two ways to run a load:
// `load` for the plain case, `start` for a delegate that needs hooks or a connection the test
// wants to hold.
class URLConnectionTest : public ::testing::Test {
protected:
    URLRequest request(std::string_view path) { return URLRequest(*URL::parse(service.url(path))); }

    // Returns at once; the caller sets its hooks beforehand, keeps the connection and pumps the
    // run loop itself.
    std::shared_ptr<URLConnection> start(URLRequest r, std::shared_ptr<URLConnectionDelegate> delegate) {
        return URLConnection::make(std::move(r), std::move(delegate), true, context);
    }
    std::shared_ptr<RecordingDelegate> load(URLRequest r, double timeout = 10) {
        return load(std::move(r), context, timeout);
    }
    // Blocks until the delegate is done or `timeout` seconds have passed. The delegate is made
    // here, so hooks cannot be set on it. `connection` is a local that outlives the pumping, which
    // keeps the connection alive for the whole wait.
    std::shared_ptr<RecordingDelegate> load(URLRequest r, std::shared_ptr<LoadingContext> through, double timeout = 10) {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto connection = URLConnection::make(std::move(r), delegate, true, std::move(through));
        zktest::pumpUntil([&] { return delegate->done(); }, timeout);
        EXPECT_FALSE(delegate->offMainThread);
        return delegate;
    }

    // Declared before `context`, whose initializer reads the CA file of this service; members are
    // initialized in the order of their declaration.
    TestService service;
    std::shared_ptr<LoadingContext> context = trusting(service);
};

TEST_F(URLConnectionTest, CallbacksArriveInOrderOnTheSchedulingThread) {
    TestService::Reply reply;
    reply.status = 201;
    // Sent in pieces with no total announced, which is why the expected content length below is -1
    // and not 18. The three pieces still show up as one "data" event.
    reply.chunks = {"first,", "second,", "third"};
    // Comes back in two halves: the type before the semicolon as mimeType, the charset as
    // textEncodingName.
    reply.contentType = "application/json; charset=utf-8";
    reply.headers = {{"X-Extra", "1"}};
    service.reply("POST", "/upload", reply);

    auto r = request("/upload");
    r.setHTTPMethod("POST");
    r.setValue("text/plain", "Content-Type");
    r.setHTTPBody(base::Data::fromString(std::string(100000, 'x')));
    auto d = load(r);

    // There is no "willCache": the reply to this POST is not offered for caching, unlike the 200
    // replies to GET in the redirect test.
    EXPECT_EQ(d->events, (std::vector<std::string>{"willSend", "sent", "response 201", "data", "finish"}));
    EXPECT_EQ(d->sentTotal, 100000);
    EXPECT_EQ(d->sentExpected, 100000);
    EXPECT_EQ(d->body.toString(), "first,second,third");
    auto http = asHTTP(d->response);
    ASSERT_TRUE(http);
    EXPECT_EQ(http->valueForHTTPHeaderField("x-extra"), "1");
    EXPECT_EQ(http->mimeType(), "application/json");
    EXPECT_EQ(http->textEncodingName(), "utf-8");
    EXPECT_EQ(http->expectedContentLength(), -1);
    EXPECT_EQ(http->url().absoluteString(), service.url("/upload"));
    EXPECT_EQ(service.lastRequest("/upload")->body.size(), 100000u);
}

TEST_F(URLConnectionTest, CallbacksRunOnTheRunLoopOfAnotherSchedulingThread) {
    service.reply("GET", "/x", TestService::Reply::text("body"));
    // Shared: the worker reads it once more after the main thread has seen it set and may have gone on.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The callbacks run on the worker, so they report through atomics that the main thread reads
    // when the wait is over.
    std::atomic<bool> wrongThread{false};
    std::shared_ptr<base::Thread> worker;
    struct Delegate : URLConnectionDelegate {
        std::shared_ptr<base::Thread>* expected;
        std::atomic<bool>* wrong;
        std::atomic<bool>* done;
        void didReceiveResponse(URLConnection&, const std::shared_ptr<URLResponse>&) override { check(); }
        void didFinishLoading(URLConnection&) override {
            check();
            *done = true;
            // The callback runs on the worker, so current() is the worker's loop and not the main
            // one.
            base::RunLoop::current().stop();
        }
        void check() {
            if (base::Thread::current() != *expected) *wrong = true;
        }
    };
    auto delegate = std::make_shared<Delegate>();
    // Gives the address and not the value: `worker` is still null here and is assigned only when
    // detach returns.
    delegate->expected = &worker;
    delegate->wrong = &wrongThread;
    delegate->done = done.get();
    auto url = *URL::parse(service.url("/x"));
    std::atomic<bool> started{false};
    worker = base::Thread::detach("loader", [&, delegate, url, done] {
        while (!started) std::this_thread::yield();
        // Made on the worker because the thread that schedules a connection is the one whose run
        // loop gets the callbacks; the loop then has to run on that same thread.
        auto connection = URLConnection::make(URLRequest(url), delegate, true, context);
        base::RunLoop::current().runUntil([done] { return done->load(); }, zktest::kEventTimeoutSeconds);
    });
    // Opened only after `worker` has been assigned. Without this gate the new thread could start
    // loading first, and check() would compare against a pointer that is null or just being
    // written.
    started = true;
    zktest::pumpUntil([&] { return done->load(); });
    EXPECT_FALSE(wrongThread);
}

TEST_F(URLConnectionTest, FollowsRedirectsAndLetsTheDelegateChangeThem) {
    // The first hop names its target by path, the second by full URL, so both forms of Location
    // are resolved.
    service.reply("GET", "/start", TestService::Reply::redirect("/middle", 302));
    service.reply("GET", "/middle", TestService::Reply::redirect(service.url("/end"), 301));
    service.reply("GET", "/end", TestService::Reply::text("arrived"));
    service.reply("GET", "/elsewhere", TestService::Reply::text("changed"));

    auto followed = load(request("/start"));
    EXPECT_EQ(followed->events, (std::vector<std::string>{"willSend", "redirect 302 /middle", "redirect 301 /end",
                                                          "response 200", "data", "willCache", "finish"}));
    EXPECT_EQ(followed->body.toString(), "arrived");
    // The response carries the URL of the last hop, not the one first asked for.
    EXPECT_EQ(followed->response->url().path(), "/end");

    auto changed = std::make_shared<RecordingDelegate>();
    changed->onRedirect = [&](URLRequest r, const std::shared_ptr<URLResponse>&) {
        // Replaces the target of the first hop, so /middle is skipped and the load ends at
        // /elsewhere.
        r.setURL(URL::parse(service.url("/elsewhere")));
        return std::optional<URLRequest>(r);
    };
    auto c = start(request("/start"), changed);
    zktest::pumpUntil([&] { return changed->done(); });
    EXPECT_EQ(changed->body.toString(), "changed");
}

TEST_F(URLConnectionTest, ARefusedRedirectDeliversTheRedirectReply) {
    service.reply("GET", "/start", TestService::Reply::redirect("/end", 302));
    service.reply("GET", "/end", TestService::Reply::text("arrived"));
    auto d = std::make_shared<RecordingDelegate>();
    // Refusing is not an error: the 302 itself becomes the response, its body is delivered and the
    // load finishes normally. The absence of a request for /end shows that nothing was followed.
    d->onRedirect = [](URLRequest, const std::shared_ptr<URLResponse>&) { return std::optional<URLRequest>(); };
    auto c = start(request("/start"), d);
    zktest::pumpUntil([&] { return d->done(); });
    EXPECT_EQ(d->events, (std::vector<std::string>{"willSend", "redirect 302 /end", "response 302", "data", "finish"}));
    EXPECT_EQ(d->body.toString(), "redirecting");
    EXPECT_FALSE(service.lastRequest("/end"));
}

TEST_F(URLConnectionTest, PostRedirectedWith303BecomesAGetWithoutBody) {
    service.reply("POST", "/form", TestService::Reply::redirect("/result", 303));
    service.reply("GET", "/result", TestService::Reply::text("ok"));
    auto r = request("/form");
    r.setHTTPMethod("POST");
    r.setValue("application/x-www-form-urlencoded", "Content-Type");
    r.setHTTPBody(base::Data::fromString("a=1"));
    // The 303 turns the POST into a GET, and with the body must go the Content-Type that described
    // it; otherwise the second request would announce a form it does not carry.
    auto d = load(r);
    EXPECT_EQ(d->body.toString(), "ok");
    auto result = service.lastRequest("/result");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->method, "GET");
    EXPECT_EQ(result->body, "");
    EXPECT_FALSE(result->header("Content-Type"));
}

TEST_F(URLConnectionTest, CredentialsAndOriginBoundFieldsDoNotFollowARedirectToAnotherOrigin) {
    // localhost and 127.0.0.1 are the same service under two host names; the plain service is another
    // origin without TLS.
    TestService plain(TestService::Options{.tls = false});
    // Same address and port, but the host name differs, and that alone makes it another origin.
    const std::string otherHost = "https://localhost:" + std::to_string(service.port());
    service.reply("GET", "/same", TestService::Reply::redirect("/end", 302));
    service.reply("GET", "/away", TestService::Reply::redirect(otherHost + "/end", 302));
    service.reply("GET", "/down", TestService::Reply::redirect(plain.url("/end"), 302));
    service.reply("GET", "/end", TestService::Reply::text("arrived"));
    plain.reply("GET", "/end", TestService::Reply::text("arrived"));
    // Placed in the store beforehand for the other host. After the redirect to it the Cookie field
    // must hold this value and not the "own=1" that was set by hand for the first host.
    ASSERT_TRUE(context->cookieStorage().storeCookiesFromResponse(HTTPHeaders{{"Set-Cookie", "theirs=1"}},
                                                                  *URL::parse(otherHost + "/")));
    // An empty optional means that the field must be absent when the request arrives, not that it
    // may hold anything.
    struct Case {
        const char* path;
        TestService* arrivesAt;
        std::optional<std::string> authorization, cookie, realm;
    };
    const Case cases[] = {
        {"/same", &service, "Bearer token", "own=1", "123"},
        {"/away", &service, std::nullopt, "theirs=1", std::nullopt},  // the store's cookies of the new host
        {"/down", &plain, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = request(c.path);
        r.setValue("Bearer token", "Authorization");
        r.setValue("own=1", "Cookie");
        r.setValue("123", "Tavrik-RealmId");
        // The field was set under another spelling of its name, so the binding has to ignore case.
        // Bound fields are dropped with a change of origin, like Authorization and a Cookie set by
        // hand.
        r.bindHeaderFieldToOrigin("tavrik-realmid");
        // The control: an ordinary field follows to every target, so a missing one above was
        // removed on purpose.
        r.setValue("kept", "X-Plain");
        auto d = load(r);
        EXPECT_EQ(d->body.toString(), "arrived") << c.path;
        // /same and /away both end at the same service; the latest request for /end is the one of
        // the current case.
        auto received = c.arrivesAt->lastRequest("/end");
        ASSERT_TRUE(received) << c.path;
        EXPECT_EQ(received->header("Authorization"), c.authorization) << c.path;
        EXPECT_EQ(received->header("Cookie"), c.cookie) << c.path;
        EXPECT_EQ(received->header("tavrik-realmid"), c.realm) << c.path;
        EXPECT_EQ(received->header("X-Plain"), "kept") << c.path;
    }
}

TEST_F(URLConnectionTest, CredentialsDoNotFollowARedirectFromHTTPSToHTTP) {
    // The same host and port without TLS: what the redirect would send is seen, then refused.
    std::string plain = "http://127.0.0.1:" + std::to_string(service.port());
    service.reply("GET", "/down", TestService::Reply::redirect(plain + "/end", 302));
    service.reply("GET", "/up", TestService::Reply::redirect(service.url("/end"), 302));
    struct Case {
        const char* path;
        std::optional<std::string> authorization, cookie, realm;
    };
    // "/up" redirects within the same origin and keeps all three fields, which shows that "/down"
    // loses them through the change of scheme and not through redirecting as such.
    const Case cases[] = {{"/down", std::nullopt, std::nullopt, std::nullopt}, {"/up", "Bearer token", "own=1", "123"}};
    for (const auto& c : cases) {
        auto d = std::make_shared<RecordingDelegate>();
        std::optional<URLRequest> proposed;
        d->onRedirect = [&](URLRequest r, const std::shared_ptr<URLResponse>&) {
            // Copies the request as it would have been sent. Refusing it next means the http URL,
            // which points at a port speaking TLS, is not contacted.
            proposed = r;
            return std::optional<URLRequest>();
        };
        auto r = request(c.path);
        r.setValue("Bearer token", "Authorization");
        r.setValue("own=1", "Cookie");
        r.setValue("123", "tavrik-realmid");
        // Set in lower case and bound in mixed case, the reverse of the test above.
        r.bindHeaderFieldToOrigin("Tavrik-RealmId");
        auto connection = start(r, d);
        zktest::pumpUntil([&] { return d->done(); });
        ASSERT_TRUE(proposed) << c.path;
        EXPECT_EQ(proposed->valueForHTTPHeaderField("Authorization"), c.authorization) << c.path;
        EXPECT_EQ(proposed->valueForHTTPHeaderField("Cookie"), c.cookie) << c.path;
        EXPECT_EQ(proposed->valueForHTTPHeaderField("tavrik-realmid"), c.realm) << c.path;
    }
}

TEST_F(URLConnectionTest, MalformedRepliesAreBadServerResponses) {
    // The status line is wrong in four ways: missing, a status that is no number, an unsupported
    // version, and a status of four digits. The last three carry a proper length and body, so only
    // the first line can be the cause.
    const char* replies[] = {
        "garbage without a status line\r\n\r\n",
        "HTTP/1.1 abc OK\r\nContent-Length: 2\r\n\r\nok",
        "HTTP/7.0 200 OK\r\nContent-Length: 2\r\n\r\nok",
        "HTTP/1.1 2000 OK\r\nContent-Length: 2\r\n\r\nok",
    };
    for (const char* reply : replies) {
        // One server for each reply, since it answers a single connection and then closes.
        RawReplyServer raw(reply);
        auto d = load(URLRequest(*URL::parse(raw.url("/x"))));
        ASSERT_TRUE(d->error) << reply;
        EXPECT_EQ(d->error->code(), URLErrorBadServerResponse) << reply << d->error->description();
        EXPECT_EQ(d->error->localizedDescription(), "bad server response");
    }
}

TEST_F(URLConnectionTest, ProxyCredentialsGoOnlyToTheProxy) {
    // The plain-HTTP test service plays a proxy that wants credentials.
    TestService proxy(TestService::Options{.tls = false});
    // Asks for credentials with 407 until the request carries the field value that belongs to the
    // credential offered below.
    proxy.on("GET", "*", [](const TestService::Request& r) {
        if (r.header("Proxy-Authorization") == "Basic dXNlcjpzZWNyZXQ=") return TestService::Reply::text("through");
        auto reply = TestService::Reply::text("proxy credentials, please", 407);
        reply.headers.emplace_back("Proxy-Authenticate", "Basic realm=\"gateway\"");
        return reply;
    });
    // Set before the connection is made and removed once the load is over. The variable holds for
    // the whole process, so a leftover would send later plain-HTTP loads to a proxy that no longer
    // runs.
    setenv("http_proxy", proxy.baseURL().c_str(), 1);
    auto d = std::make_shared<RecordingDelegate>();
    d->onChallenge = [](const std::shared_ptr<AuthenticationChallenge>& c) {
        EXPECT_TRUE(c->protectionSpace().isProxy());
        // Offers the credential once. A second challenge would mean it was refused, and cancelling
        // then ends the load instead of asking forever.
        if (c->previousFailureCount() == 0) c->useCredential(URLCredential("user", "secret", URLCredential::Persistence::None));
        else c->cancel();
    };
    // Names under .invalid do not resolve, so a reply can only have come through the proxy.
    auto c = start(URLRequest(*URL::parse("http://origin.invalid/books")), d);
    zktest::pumpUntil([&] { return d->done(); });
    unsetenv("http_proxy");
    EXPECT_EQ(d->body.toString(), "through");
    auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The second request is the one that got through. The credential was for the proxy, so it must
    // not also appear in the field an origin server would read.
    EXPECT_FALSE(requests[1].header("Authorization"));
}

TEST_F(URLConnectionTest, HeaderFieldsWithLineBreaksAreNotSent) {
    service.reply("GET", "/h", TestService::Reply::text("ok"));
    auto r = request("/h");
    // The whole field is left out, not trimmed at the line break: neither X-Injected nor a
    // shortened Authorization arrives.
    r.setValue("token\r\nX-Injected: 1", "Authorization");
    // The explicit length is needed: built from a plain C string, the value would end at the NUL
    // and be just "a".
    r.setValue(std::string("a\0b", 3), "X-Nul");
    r.setValue("kept", "X-Plain");
    load(r);
    auto received = service.lastRequest("/h");
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->header("X-Injected"));
    EXPECT_FALSE(received->header("Authorization"));
    EXPECT_FALSE(received->header("X-Nul"));
    EXPECT_EQ(received->header("X-Plain"), "kept");
}

TEST_F(URLConnectionTest, FoldedAndRepeatedHeaderLinesAreJoined) {
    // A line that begins with a space or tab continues the field before it, and the break with its
    // whitespace becomes one space. The two spellings of X-Repeated are one field, joined with a
    // comma.
    RawReplyServer raw(
        "HTTP/1.1 200 OK\r\n"
        "X-Folded: first\r\n"
        "  second\r\n"
        "\tthird\r\n"
        "X-Repeated: a\r\n"
        "x-repeated: b\r\n"
        "Set-Cookie: one=1\r\n"
        "Set-Cookie: two=2;\r\n"
        " Path=/\r\n"
        "Content-Length: 2\r\n"
        "Connection: close\r\n"
        "\r\n"
        "ok");
    auto d = load(URLRequest(*URL::parse(raw.url("/dir/h"))));
    ASSERT_FALSE(d->error);
    auto http = asHTTP(d->response);
    EXPECT_EQ(http->valueForHTTPHeaderField("x-folded"), "first second third");
    EXPECT_EQ(http->valueForHTTPHeaderField("X-Repeated"), "a, b");
    EXPECT_EQ(http->expectedContentLength(), 2);
    EXPECT_EQ(d->body.toString(), "ok");
    // Repeated Set-Cookie lines must stay separate cookies, since a comma can be part of a cookie
    // and joining them would be ambiguous.
    auto cookies = context->cookieStorage().cookies();
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[1].name(), "two");
    // For a page at /dir/h the default path would be /dir, so "/" proves that the folded Path line
    // was read as part of the second cookie.
    EXPECT_EQ(cookies[1].path(), "/");
}

TEST_F(URLConnectionTest, ADelegateThatKeepsItsConnectionIsReleasedWhenTheLoadEnds) {
    service.reply("GET", "/x", TestService::Reply::text("body"));
    // Owner and connection hold each other while the load runs. Only the connection letting go of
    // its delegate at the end breaks that circle.
    struct Owner : RecordingDelegate {
        std::shared_ptr<URLConnection> connection;
    };
    auto owner = std::make_shared<Owner>();
    owner->connection = start(request("/x"), owner);
    std::weak_ptr<Owner> weak = owner;
    std::weak_ptr<URLConnection> weakConnection = owner->connection;
    zktest::pumpUntil([&] { return owner->done(); });
    // Lets work still queued on the run loop finish, as it may hold references of its own for a
    // moment after the last callback.
    zktest::pumpPending();
    EXPECT_TRUE(owner->finished);
    // Gives up the test's own reference; anything still alive after this is held by the circle.
    owner.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakConnection.expired());
}

TEST_F(URLConnectionTest, CookiesFromARedirectNotFollowedAreStoredAndSentBack) {
    auto redirect = TestService::Reply::redirect("/next", 302);
    // This cookie has a lifetime and is persistent; the second names none and is therefore
    // session-only. Neither has a Domain, so they belong to the host that sent them.
    redirect.headers.emplace_back("Set-Cookie", "ticket=abc; Path=/; Max-Age=3600; Secure; HttpOnly");
    redirect.headers.emplace_back("Set-Cookie", "session=s1");
    service.reply("GET", "/login", redirect);
    service.reply("GET", "/profile", TestService::Reply::text("me"));

    auto d = std::make_shared<RecordingDelegate>();
    d->onRedirect = [](URLRequest, const std::shared_ptr<URLResponse>&) { return std::optional<URLRequest>(); };
    auto c = start(request("/login"), d);
    zktest::pumpUntil([&] { return d->done(); });
    EXPECT_FALSE(service.lastRequest("/next"));

    auto stored = context->cookieStorage().cookies();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name(), "ticket");
    EXPECT_TRUE(stored[0].isSecure());
    EXPECT_TRUE(stored[0].isHTTPOnly());
    EXPECT_EQ(stored[0].domain(), "127.0.0.1");
    EXPECT_EQ(stored[1].name(), "session");
    EXPECT_TRUE(stored[1].isSessionOnly());

    load(request("/profile"));
    // Both return in the order they were stored. The Secure one is included because the service
    // speaks TLS.
    EXPECT_EQ(service.lastRequest("/profile")->header("Cookie"), "ticket=abc; session=s1");

    auto withoutCookies = request("/profile");
    // Turns cookies off for this request alone; the store still holds both, as the load just
    // before showed.
    withoutCookies.setHTTPShouldHandleCookies(false);
    load(withoutCookies);
    EXPECT_FALSE(service.lastRequest("/profile")->header("Cookie"));
}

TEST_F(URLConnectionTest, AReplyWithoutBytesForTheIntervalTimesOut) {
    TestService::Reply slow = TestService::Reply::text("late");
    // The first byte would come after 5 seconds, far beyond the 0.3 allowed, so the outcome does
    // not hang on a close race.
    slow.delaySeconds = 5;
    service.reply("GET", "/slow", slow);
    auto r = request("/slow");
    r.setTimeoutInterval(0.3);
    auto d = load(r);
    ASSERT_TRUE(d->error);
    EXPECT_EQ(d->error->domain(), kURLErrorDomain);
    EXPECT_EQ(d->error->code(), URLErrorTimedOut);
    // The failing URL is given under two keys, and both must name the URL that was requested.
    EXPECT_EQ(d->error->userInfo()[base::kFailingURLKey].stringValue(), service.url("/slow"));
    EXPECT_EQ(d->error->userInfo()[base::kFailingURLStringKey].stringValue(), service.url("/slow"));
    // No "response" event: the time ran out before the header arrived.
    EXPECT_EQ(d->events, (std::vector<std::string>{"willSend", "fail -1001"}));
}

TEST_F(URLConnectionTest, AnIntervalBeyondTheClockRangeNeverExpires) {
    service.reply("GET", "/x", TestService::Reply::text("body"));
    // 1e300 is finite but far too large for a clock's duration type, and infinity has no such
    // value at all. Either one must act as no limit, not wrap round to a deadline already past.
    for (double interval : {1e300, std::numeric_limits<double>::infinity()}) {
        auto r = request("/x");
        r.setTimeoutInterval(interval);
        auto d = load(r);
        EXPECT_FALSE(d->error) << interval;
        EXPECT_EQ(d->body.toString(), "body") << interval;
    }
}

TEST_F(URLConnectionTest, CancelMidBodyEndsTheCallbacks) {
    TestService::Reply slow;
    slow.chunks = {"one", "two", "three", "four"};
    slow.chunkInterval = 0.2;
    service.reply("GET", "/slow", slow);
    auto d = std::make_shared<RecordingDelegate>();
    // Cancels from inside a callback, while the connection is still delivering.
    d->onData = [](URLConnection& c) { c.cancel(); };
    auto c = start(request("/slow"), d);
    // Waits for the first bytes and not for done(), which stays false after a cancel.
    zktest::pumpUntil([&] { return !d->body.empty(); });
    // With 0.2 seconds between pieces, "two" and "three" would be due within this half second, so
    // a callback that outlived the cancel would show up in the events.
    zktest::pumpPending(0.5);
    EXPECT_EQ(d->events, (std::vector<std::string>{"willSend", "response 200", "data"}));
    EXPECT_EQ(d->body.toString(), "one");
}

TEST_F(URLConnectionTest, ServerCertificateFromAnUnknownCAIsRefused) {
    service.reply("GET", "/x", TestService::Reply::text("secret"));
    // A new context takes the CA file from this variable, so it has to be gone before make() for
    // the CA to be unknown.
    unsetenv("ZK_EXTRA_CA_FILE");
    auto d = load(request("/x"), LoadingContext::make());
    ASSERT_TRUE(d->error);
    EXPECT_EQ(d->error->code(), URLErrorServerCertificateUntrusted);
    // The handshake fails before the request is written, so the service has not seen one.
    EXPECT_EQ(service.requestCount(), 0u);

    // A CA file that is not there adds nothing.
    auto missingCA = LoadingContext::make();
    missingCA->trustSettings().setExtraCAFile(zktest::testHome() + "/missing-ca.pem");
    auto missing = load(request("/x"), missingCA);
    ASSERT_TRUE(missing->error);
    EXPECT_EQ(missing->error->code(), URLErrorServerCertificateUntrusted);

    // The environment variable names the CA when no setting does.
    setenv("ZK_EXTRA_CA_FILE", service.caFile().c_str(), 1);
    auto fromEnvironment = LoadingContext::make();
    // Removed before the load: the context read the variable when it was made and keeps the value.
    unsetenv("ZK_EXTRA_CA_FILE");
    EXPECT_EQ(fromEnvironment->trustSettings().extraCAFile(), service.caFile());
    EXPECT_EQ(load(request("/x"), fromEnvironment)->body.toString(), "secret");
}

TEST_F(URLConnectionTest, GzipIsDecodedOnlyWhenTheRequestAsksForIt) {
    TestService::Reply zipped = TestService::Reply::text("compressible compressible compressible");
    zipped.gzip = true;
    service.reply("GET", "/z", zipped);

    // Nothing asked for gzip, so the bytes arrive as sent. 0x1f 0x8b is the signature that opens a
    // gzip stream, and the expected length is that of the compressed bytes.
    auto raw = load(request("/z"));
    EXPECT_FALSE(service.lastRequest("/z")->header("Accept-Encoding"));
    ASSERT_GE(raw->body.length(), 2u);
    EXPECT_EQ(raw->body.bytes()[0], 0x1f);
    EXPECT_EQ(raw->body.bytes()[1], 0x8b);
    EXPECT_EQ(asHTTP(raw->response)->expectedContentLength(), static_cast<std::int64_t>(raw->body.length()));

    auto asking = request("/z");
    asking.setValue("gzip", "Accept-Encoding");
    // Once the request itself names gzip, the delegate receives the decoded text.
    auto decoded = load(asking);
    EXPECT_EQ(service.lastRequest("/z")->header("Accept-Encoding"), "gzip");
    EXPECT_EQ(decoded->body.toString(), "compressible compressible compressible");
}

TEST_F(URLConnectionTest, ErrorStatusesAreRepliesNotErrors) {
    service.reply("GET", "/boom", TestService::Reply::text("{\"error\":\"server_error\"}", 500, "application/json"));
    // A 500 still takes the path of a normal reply: response, body, finish. Only a failure to get
    // a reply sets `error`.
    auto d = load(request("/boom"));
    EXPECT_FALSE(d->error);
    EXPECT_EQ(asHTTP(d->response)->statusCode(), 500);
    EXPECT_EQ(d->body.toString(), "{\"error\":\"server_error\"}");
}

TEST_F(URLConnectionTest, ConnectionFailuresCarryThePlatformCodes) {
    // A port nobody listens on: the service of another test, already stopped.
    int closedPort;
    {
        // Takes a port and gives it up at the end of the block, so a connection to it is refused.
        TestService gone(TestService::Options{.tls = false});
        closedPort = gone.port();
    }
    struct Case {
        std::string url;
        std::int64_t code;
    };
    // One failure for each stage: the host is reached but the port refuses, the name does not
    // resolve, and the scheme is not supported in the first place.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", URLErrorCannotConnectToHost},
        {"http://nonexistent.invalid/", URLErrorCannotFindHost},
        {"ftp://127.0.0.1/x", URLErrorUnsupportedURL},
    };
    for (const auto& c : cases) {
        auto d = load(URLRequest(*URL::parse(c.url)));
        ASSERT_TRUE(d->error) << c.url;
        EXPECT_EQ(d->error->code(), c.code) << c.url;
        EXPECT_EQ(d->error->userInfo()[base::kFailingURLKey].stringValue(), c.url);
    }
}

TEST_F(URLConnectionTest, AConnectionClosedMidBodyIsLost) {
    TestService::Reply cut = TestService::Reply::text(std::string(10000, 'a'));
    // Ends the connection after 100 of 10000 bytes. The short body has to count as a lost
    // connection, not as a complete reply.
    cut.closeAfter = 100;
    service.reply("GET", "/cut", cut);
    auto d = load(request("/cut"));
    ASSERT_TRUE(d->error);
    EXPECT_EQ(d->error->code(), URLErrorNetworkConnectionLost);
}

TEST_F(URLConnectionTest, AuthenticationChallengesAreAnsweredByTheDelegate) {
    service.on("GET", "/private", [](const TestService::Request& r) {
        if (r.header("Authorization") == "Basic dXNlcjpzZWNyZXQ=") return TestService::Reply::text("welcome");
        auto reply = TestService::Reply::text("who are you", 401);
        reply.headers.emplace_back("WWW-Authenticate", "Basic realm=\"books\"");
        return reply;
    });

    auto answered = std::make_shared<RecordingDelegate>();
    answered->onChallenge = [](const std::shared_ptr<AuthenticationChallenge>& c) {
        // The wrong password comes first on purpose: the service challenges again, with a failure
        // count of 1, and the second answer gets through. Persistence::None keeps the credential
        // from answering the later loads in this test, which must be challenged afresh.
        if (c->previousFailureCount() == 0) c->useCredential(URLCredential("user", "wrong", URLCredential::Persistence::None));
        else c->useCredential(URLCredential("user", "secret", URLCredential::Persistence::None));
    };
    auto c1 = start(request("/private"), answered);
    zktest::pumpUntil([&] { return answered->done(); });
    EXPECT_EQ(answered->events, (std::vector<std::string>{"willSend", "challenge books 0", "challenge books 1",
                                                          "response 200", "data", "willCache", "finish"}));
    EXPECT_EQ(answered->body.toString(), "welcome");

    auto refused = std::make_shared<RecordingDelegate>();
    refused->onChallenge = [](const std::shared_ptr<AuthenticationChallenge>& c) { c->cancel(); };
    auto c2 = start(request("/private"), refused);
    zktest::pumpUntil([&] { return refused->done(); });
    // Cancelling a challenge fails the load with the code for cancelled authentication.
    EXPECT_EQ(refused->events.back(), "fail -1012");

    // With no hook the delegate falls back to default handling. No credential is at hand, so the
    // 401 is delivered like any reply and the load finishes without an error.
    auto without = load(request("/private"));
    EXPECT_EQ(without->events, (std::vector<std::string>{"willSend", "challenge books 0", "response 401", "data", "finish"}));
}

TEST_F(URLConnectionTest, SynchronousSendReturnsRepliesAndTransportErrors) {
    service.reply("GET", "/boom", TestService::Reply::text("broken", 500));
    // There is no delegate here; response, data and error come back together. A 500 fills the
    // first two and leaves the error empty.
    auto reply = URLConnection::sendSynchronousRequest(request("/boom"), context);
    EXPECT_FALSE(reply.error);
    ASSERT_TRUE(asHTTP(reply.response));
    EXPECT_EQ(asHTTP(reply.response)->statusCode(), 500);
    EXPECT_EQ(reply.data.toString(), "broken");

    // A challenge nobody answers: -1012, no response, the body still there.
    auto challenge = TestService::Reply::text("{\"error\":\"invalid_client\"}", 401, "application/json");
    challenge.headers.emplace_back("WWW-Authenticate", "Basic realm=\"oauth\"");
    service.reply("POST", "/token", challenge);
    auto token = request("/token");
    token.setHTTPMethod("POST");
    token.setHTTPBody(base::Data::fromString("grant_type=x"));
    // Unlike the delegate's default handling, which finishes with the 401 as its response, the
    // synchronous form reports an error. The body is kept so that the caller can still read the
    // server's explanation.
    auto refused = URLConnection::sendSynchronousRequest(token, context);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), URLErrorUserCancelledAuthentication);
    EXPECT_FALSE(refused.response);
    EXPECT_EQ(refused.data.toString(), "{\"error\":\"invalid_client\"}");

    auto timeout = request("/never");
    TestService::Reply slow = TestService::Reply::text("late");
    slow.delaySeconds = 5;
    service.reply("GET", "/never", slow);
    timeout.setTimeoutInterval(0.2);
    auto timedOut = URLConnection::sendSynchronousRequest(timeout, context);
    ASSERT_TRUE(timedOut.error);
    EXPECT_EQ(timedOut.error->code(), URLErrorTimedOut);
}

TEST_F(URLConnectionTest, SynchronousSendsInARowEachGetTheirOwnOutcome) {
    // What one send leaves behind on the I/O thread must not end the next one early.
    service.reply("GET", "/n", TestService::Reply::text("reply"));
    auto challenge = TestService::Reply::text("denied", 401);
    challenge.headers.emplace_back("WWW-Authenticate", "Basic realm=\"r\"");
    service.reply("GET", "/c", challenge);
    int wrong = 0;
    // Alternates a plain reply with a refused challenge, 300 sends in all, because a leftover from
    // the send before would show only with unlucky timing. Failures are counted so that a bad run
    // gives one message.
    for (int i = 0; i < 150; ++i) {
        auto reply = URLConnection::sendSynchronousRequest(request("/n"), context);
        if (!reply.response || reply.data.toString() != "reply") ++wrong;
        auto refused = URLConnection::sendSynchronousRequest(request("/c"), context);
        if (!refused.error || refused.data.toString() != "denied") ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(URLConnectionTest, RepliesGoToTheSharedCacheUnlessTheDelegateSaysNo) {
    service.reply("GET", "/page", TestService::Reply::text("page"));
    load(request("/page"));
    auto cached = context->urlCache()->cachedResponseForRequest(request("/page"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->data().toString(), "page");

    // Served from the cache without the wire.
    auto fromCache = request("/page");
    // Allows only the cache to answer. An unchanged request count then proves that the body did
    // not come from the service.
    fromCache.setCachePolicy(URLRequestCachePolicy::ReturnCacheDataDontLoad);
    std::size_t before = service.requestCount();
    auto d = load(fromCache);
    EXPECT_EQ(d->body.toString(), "page");
    EXPECT_EQ(service.requestCount(), before);

    auto ignoring = request("/other");
    service.reply("GET", "/other", TestService::Reply::text("other"));
    // The policy works in both directions: the cache is not asked, and the reply is not stored in
    // it either.
    ignoring.setCachePolicy(URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
    load(ignoring);
    EXPECT_FALSE(context->urlCache()->cachedResponseForRequest(request("/other")));
}

TEST(URLConnectionTrustTest, AConnectionMadeUnderEarlierTrustIsNotReused) {
    // A kept-alive connection (and its TLS session) was verified against the trust of its time.
    TestService service(TestService::Options{.tls = true, .keepAlive = true});
    service.reply("GET", "/x", TestService::Reply::text("secret"));
    auto context = LoadingContext::make();
    auto load = [&] {
        auto d = std::make_shared<RecordingDelegate>();
        auto c = URLConnection::make(URLRequest(*URL::parse(service.url("/x"))), d, true, context);
        zktest::pumpUntil([&] { return d->done(); });
        return d;
    };
    context->trustSettings().setExtraCAFile(service.caFile());
    EXPECT_EQ(load()->body.toString(), "secret");
    // Withdraws the trust between two loads of the same context. The second has to verify the
    // certificate again and fail, even though the first one's connection may still be open.
    context->trustSettings().setExtraCAFile(std::nullopt);
    auto refused = load();
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code(), URLErrorServerCertificateUntrusted);
}

TEST(URLConnectionContextTest, LoadsGoThroughTheSharedContextUnlessGivenOne) {
    TestService service;
    auto reply = TestService::Reply::text("ok");
    reply.headers.emplace_back("Set-Cookie", "shared=1");
    service.reply("GET", "/x", reply);
    const auto& shared = LoadingContext::shared();
    // Compares addresses, not contents: the shared context must use the very objects the
    // process-wide accessors return.
    EXPECT_EQ(&shared->cookieStorage(), &CookieStorage::shared());
    EXPECT_EQ(&shared->credentialStorage(), &CredentialStorage::shared());
    EXPECT_EQ(&shared->trustSettings(), &TrustSettings::shared());
    EXPECT_EQ(shared->urlCache(), URLCache::shared());
    EXPECT_EQ(URLSessionConfiguration::defaultConfiguration().loadingContext(), shared);

    // This changes the trust of the whole process, so it is taken back as soon as the load is
    // over.
    TrustSettings::shared().setExtraCAFile(service.caFile());
    auto d = std::make_shared<RecordingDelegate>();
    // Made without a context, so trust and cookies come from the shared one. The load would fail
    // if the CA set above were not seen.
    auto c = URLConnection::make(URLRequest(*URL::parse(service.url("/x"))), d);
    zktest::pumpUntil([&] { return d->done(); });
    TrustSettings::shared().setExtraCAFile(std::nullopt);
    EXPECT_EQ(d->body.toString(), "ok");
    auto cookies = CookieStorage::shared().cookies();
    // Counts on a shared cookie store that was empty before this test; the clean-up below leaves
    // it that way for others.
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name(), "shared");
    EXPECT_TRUE(CookieStorage::shared().removeAllCookies());
    URLCache::shared()->removeAllCachedResponses();
}

}  // namespace
}  // namespace net
