#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "net/AuthenticationChallenge.h"
#include "net/CachedURLResponse.h"
#include "net/LoadingContext.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {

class HTTPURLResponse;
class URLProtocol;

// Where a load's tasks run, shared by the load and what reports to it (and by the loads of one session).
// `runInline`, for wire events, is the executor's idle fast path, so that the I/O thread delivers a reply
// itself instead of waking a thread for it (none: always through the executor). `keepAlive` keeps what
// the two functions refer to.
struct LoaderDispatch {
    // Runs tasks one at a time in the order given.
    std::function<void(std::function<void()>)> executor;
    // Runs a task at once when the executor is idle (taking it), else answers false.
    std::function<bool(std::function<void()>&)> runInline;
    std::shared_ptr<const void> keepAlive;
};

// One load as connections, session tasks and the synchronous send see it: redirects, authentication
// challenges, the URL protocol registry, the URL cache and the wire, with every client callback on the
// executor the load was given (a run loop, a serial queue). Internal to the library.
class Loader : public std::enable_shared_from_this<Loader> {
public:
    using Executor = decltype(LoaderDispatch::executor);

    // The receiver of the load's events, called on the executor.
    class Client {
    public:
        virtual ~Client() = default;
        // Before every send: the first (no redirect response) and each redirect. Absent refuses: the
        // first request is dropped silently; a refused redirect delivers the redirect reply itself.
        virtual std::optional<URLRequest> willSendRequest(URLRequest request, const std::shared_ptr<URLResponse>&) {
            return request;
        }
        virtual void didReceiveResponse(const std::shared_ptr<URLResponse>&) {}
        virtual void didReceiveData(const base::Data&) {}
        virtual void didSendBodyData(std::int64_t, std::int64_t, std::int64_t) {}
        virtual std::optional<CachedURLResponse> willCacheResponse(CachedURLResponse proposed) { return proposed; }
        virtual bool canAuthenticateAgainstProtectionSpace(const ProtectionSpace& space);
        virtual void didReceiveAuthenticationChallenge(const std::shared_ptr<AuthenticationChallenge>& challenge) {
            challenge->performDefaultHandling();
        }
        // Default handling without a credential: true fails the load with -1012 once the body has arrived
        // (the synchronous send); false delivers the challenge reply as the response.
        virtual bool failsUnansweredChallenge() const { return false; }
        virtual void didFinishLoading() {}
        virtual void didFailWithError(const base::Error&) {}
    };

    using InlineRunner = decltype(LoaderDispatch::runInline);

    struct Options {
        std::shared_ptr<LoadingContext> context = LoadingContext::shared();
        // The whole load, from start to the last byte, redirects and challenges included.
        double resourceTimeout = 7 * 24 * 3600.0;
    };

    using Dispatch = LoaderDispatch;

    // Wire events go through the executor.
    Loader(URLRequest request, Executor executor, std::shared_ptr<Client> client, Options options);
    Loader(URLRequest request, std::shared_ptr<const Dispatch> dispatch, std::shared_ptr<Client> client, Options options);
    ~Loader();

    // Starts on the executor.
    void start();
    // From any thread: no client callback runs once this returns on the executor's thread (or, from
    // another thread, once the executor has seen it).
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

    const URLRequest& originalRequest() const { return original_; }
    // On the executor only.
    const URLRequest& currentRequest() const {
        ZK_DCHECK_ON_SEQUENCE(sequence_);
        return attempt_ ? request_ : original_;
    }
    const std::shared_ptr<URLResponse>& response() const {
        ZK_DCHECK_ON_SEQUENCE(sequence_);
        return response_;
    }

private:
    // Runs step on the executor when the loader still lives, is not cancelled or ended and is still in
    // `attempt`; while a challenge waits, holdable steps are kept for later.
    static void post(const std::weak_ptr<Loader>& loader, const std::shared_ptr<const Dispatch>& dispatch, std::uint64_t attempt,
                     std::function<void(Loader&)> step, bool holdable = true);
    // The same, on the executor already; `step` is callable with a Loader&.
    template <class Step>
    static void run(const std::weak_ptr<Loader>& loader, std::uint64_t attempt, Step&& step, bool holdable);
    template <class Step>
    static void runStep(const std::shared_ptr<Loader>& self, std::uint64_t attempt, Step&& step, bool holdable);

    class Sink;
    class ProtocolClient;

    void beginAttempt(URLRequest request);
    // `http`: the response as an HTTP one, null for other replies.
    void handleResponse(std::shared_ptr<URLResponse> response, const HTTPURLResponse* http, bool fromProtocol,
                        URLCacheStoragePolicy policy = URLCacheStoragePolicy::Allowed);
    void handleData(const base::Data& data);
    void handleSent(std::int64_t sent, std::int64_t total, std::int64_t expected);
    void handleComplete(std::optional<base::Error> error);
    void handleProtocolRedirect(const URLRequest& request, std::shared_ptr<URLResponse> redirectResponse);
    void followRedirect(const std::shared_ptr<URLResponse>& redirect);
    void challenge(const std::shared_ptr<URLResponse>& response);
    void answerChallenge(AuthenticationChallenge::Disposition disposition, std::optional<URLCredential> credential);
    void replayHeld();
    void deliverResponse(const std::shared_ptr<URLResponse>& response, URLCacheStoragePolicy policy);
    void deliverResponse(const std::shared_ptr<URLResponse>& response, URLCacheStoragePolicy policy, const HTTPURLResponse* http);
    void loadFromFile();
    bool serveFromCache();
    void fail(const base::Error& error);
    void finish();
    void stopAttempt();
    void end();

    // Lets go of the client an ended load has retired, after the step that ended it (the client may own
    // the loader; `self` keeps it alive until then).
    static void releaseRetired(const std::shared_ptr<Loader>& self);
    void storeCookies(const HTTPURLResponse& response);

    URLRequest original_;
    URLRequest request_;
    std::shared_ptr<const Dispatch> dispatch_;
    std::shared_ptr<Client> client_;
    std::shared_ptr<Client> retired_;
    std::shared_ptr<LoadingContext> context_;
    double resourceTimeout_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    // The executor's: everything below but `cancelled_` is touched from its tasks only.
    base::SequenceChecker sequence_{base::SequenceChecker::Bind::OnFirstUse};

    std::uint64_t transferId_ = 0;
    std::shared_ptr<URLProtocol> protocol_;
    std::shared_ptr<URLResponse> response_;
    std::uint32_t attempt_ = 0;
    int redirects_ = 0;
    int authFailures_ = 0;
    URLCacheStoragePolicy cachePolicy_ = URLCacheStoragePolicy::Allowed;
    std::atomic<bool> cancelled_{false};  // any thread
    bool ended_ = false;
    bool started_ = false;
    bool waitingForChallenge_ = false;
    bool authCancelled_ = false;
    // The answer went to a proxy's challenge: it travels as Proxy-Authorization, never to the server.
    bool authorizationForProxy_ = false;
    bool cacheable_ = false;
    base::Data cacheData_;

    // Authentication, made at the first challenge: most loads meet none, and a loader under 1 KiB is
    // served from the allocator's per-thread cache.
    struct Authentication {
        std::shared_ptr<URLResponse> challengeResponse;
        std::optional<ProtectionSpace> spaceForAnswer;
        std::vector<std::function<void(Loader&)>> held;
        std::optional<std::string> authorization;
    };
    std::unique_ptr<Authentication> auth_;
    Authentication& auth() {
        if (!auth_) auth_ = std::make_unique<Authentication>();
        return *auth_;
    }
    const std::optional<std::string>& authorization() const {
        static const std::optional<std::string> kNone;
        return auth_ ? auth_->authorization : kNone;
    }
    std::string_view authorizationField() const { return authorizationForProxy_ ? "Proxy-Authorization" : "Authorization"; }
};

}  // namespace net
