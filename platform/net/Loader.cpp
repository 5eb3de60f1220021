/*
 * Runs one URL request through redirects, authentication and caching, and reports to a Client.
 * start() asks the client for the first request, and beginAttempt() routes it to a protocol
 * handler, a local file, the cache or the transport. Sink and ProtocolClient bring events back to
 * the executor, where runStep() drops those of an older attempt. A followed redirect or a
 * credential starts a new attempt under a higher attempt_. The load finishes in end(), which gives
 * up the client. Code that goes on after a client callback must test cancelled_ and ended_ again,
 * because the client may have cancelled meanwhile.
 */
#include "net/Loader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "base/Ascii.h"
#include "base/Base64.h"
#include "base/SequenceChecker.h"
#include "net/CookieStorage.h"
#include "net/CredentialStorage.h"
#include "net/HTTPCookie.h"
#include "net/HTTPURLResponse.h"
#include "net/Transport.h"
#include "net/URLCache.h"
#include "net/URLError.h"
#include "net/URLProtocol.h"

namespace net {
namespace {

// Counted over the whole load, for transport and protocol redirects together: the 16th is still
// followed, and the 17th fails with URLErrorHTTPTooManyRedirects.
constexpr int kMaximumRedirects = 16;

std::optional<std::string> mimeTypeForExtension(const std::string& extension) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"json", "application/json"}, {"xml", "application/xml"}, {"pdf", "application/pdf"},
        {"png", "image/png"},         {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},         {"txt", "text/plain"},      {"html", "text/html"},
        {"htm", "text/html"},         {"css", "text/css"},        {"js", "application/javascript"},
        {"csv", "text/csv"},          {"zip", "application/zip"},
    };
    std::string ext = base::asciiLowercased(extension);
    for (const auto& [e, type] : kTypes)
        if (ext == e) return std::string(type);
    // An unknown or empty extension gets the generic binary type, so the result always holds a
    // value.
    return std::string("application/octet-stream");
}

// Scheme and realm of a WWW-Authenticate value.
std::pair<std::string, std::optional<std::string>> parseChallenge(const std::string& value) {
    // For Basic realm="files" this gives "Basic" and "files". Without a space the whole value is
    // the scheme. The realm is searched in a lower-case copy but cut from the original, which
    // keeps its spelling; both have the same offsets.
    std::string scheme = value.substr(0, value.find(' '));
    std::optional<std::string> realm;
    auto pos = base::asciiLowercased(value).find("realm=");
    if (pos != std::string::npos) {
        std::string rest = value.substr(pos + 6);
        if (!rest.empty() && rest[0] == '"') {
            auto end = rest.find('"', 1);
            // A missing closing quote takes the rest of the value as the realm.
            realm = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        } else {
            realm = rest.substr(0, rest.find_first_of(", "));
        }
    }
    return {scheme, realm};
}

bool requestForbidsStore(const URLRequest& r) {
    auto cc = r.valueForHTTPHeaderField("Cache-Control");
    return cc && base::asciiLowercased(*cc).find("no-store") != std::string::npos;
}

}  // namespace

// By default a client declines the two methods that belong to the TLS handshake and accepts the
// others.
bool Loader::Client::canAuthenticateAgainstProtectionSpace(const ProtectionSpace& space) {
    auto m = space.authenticationMethod();
    return m != ProtectionSpace::AuthenticationMethod::ServerTrust &&
           m != ProtectionSpace::AuthenticationMethod::ClientCertificate;
}

// Wire events, from the I/O thread to the executor: kept until the transport's flush, then handed on in
// one executor task (a small reply's response, body and end cost one hop), or run on the I/O thread
// at once when the executor is idle.
class Loader::Sink : public TransferSink, public std::enable_shared_from_this<Sink> {
public:
    // attempt is the loader's attempt_ when this sink was made. It travels with the events, so
    // runStep() can tell when they have become stale.
    Sink(std::weak_ptr<Loader> loader, std::shared_ptr<const Dispatch> dispatch, std::uint64_t attempt)
        : loader_(std::move(loader)), dispatch_(std::move(dispatch)), attempt_(attempt) {}

    void transferDidSendBodyData(std::int64_t sent, std::int64_t total, std::int64_t expected) override {
        post({.kind = Event::Kind::Sent, .sent = sent, .total = total, .expected = expected});
    }
    void transferDidReceiveResponse(std::shared_ptr<HTTPURLResponse> response) override {
        post({.kind = Event::Kind::Response, .response = std::move(response)});
    }
    void transferDidReceiveData(base::Data data) override { post({.kind = Event::Kind::Data, .data = std::move(data)}); }
    void transferDidComplete(std::optional<base::Error> error) override {
        post({.kind = Event::Kind::Complete, .error = std::move(error)});
    }

    void transferFlush(bool mayRunHere) override {
        {
            std::lock_guard lock(mutex_);
            // A drain that is already on its way will take the events added since, so a second one
            // is not scheduled.
            if (pending_.empty() || scheduled_) return;
            scheduled_ = true;
        }
        if (mayRunHere && dispatch_->runInline) {
            // Run at once or not at all: the transport holds this sink meanwhile.
            std::function<void()> inlineTask = [this] { drain(); };
            if (dispatch_->runInline(inlineTask)) return;
        }
        // Also reached when runInline declines the task. The captured shared pointer keeps the
        // sink alive until the drain has run.
        dispatch_->executor([self = shared_from_this()] { self->drain(); });
    }

private:
    // One wire event, kept as data: a step function is made only for one held back by a challenge.
    struct Event {
        enum class Kind { Sent, Response, Data, Complete } kind;
        std::int64_t sent = 0, total = 0, expected = 0;
        std::shared_ptr<HTTPURLResponse> response;
        base::Data data;
        std::optional<base::Error> error;
    };
    static void apply(Loader& l, Event& e) {
        switch (e.kind) {
            case Event::Kind::Sent: l.handleSent(e.sent, e.total, e.expected); return;
            case Event::Kind::Response: {
                // Taken in its own statement, because the order of evaluating arguments is
                // unspecified and the move could empty e.response first. The object lives on in
                // the parameter.
                const HTTPURLResponse* http = e.response.get();
                l.handleResponse(std::move(e.response), http, false);
                return;
            }
            case Event::Kind::Data: l.handleData(e.data); return;
            case Event::Kind::Complete:
                // The transfer is over, so its id is cleared before stopAttempt() or the
                // destructor could cancel it.
                l.transferId_ = 0;
                l.handleComplete(std::move(e.error));
                return;
        }
    }

    void post(Event event) {
        std::lock_guard lock(mutex_);
        if (pending_.capacity() == 0) pending_.reserve(4);  // a small reply: response, body, end
        pending_.push_back(std::move(event));
    }
    void drain() {
        // Events are taken out under the lock and applied without it, so the I/O thread can go on
        // posting. Clearing scheduled_ in the same locked step lets a flush for later events
        // schedule a new drain.
        std::vector<Event> events;
        {
            std::lock_guard lock(mutex_);
            events.swap(pending_);
            scheduled_ = false;
        }
        auto self = loader_.lock();
        if (!self) return;
        // Each event passes the checks of runStep() separately. If a batch of attempt 1 holds a
        // 302, its body and its end, the 302 raises attempt_ to 2 when followed, and the other two
        // are dropped.
        for (auto& event : events) runStep(self, attempt_, [e = std::move(event)](Loader& l) mutable { apply(l, e); }, true);
    }

    // Weak, so a sink held by the transport does not keep an abandoned loader alive.
    std::weak_ptr<Loader> loader_;
    std::shared_ptr<const Dispatch> dispatch_;
    std::uint64_t attempt_;
    base::Mutex mutex_;
    std::vector<Event> pending_;
    bool scheduled_ = false;  // a drain is on its way
};

// What a protocol handler reports, from any thread to the executor.
class Loader::ProtocolClient : public URLProtocolClient {
public:
    ProtocolClient(std::weak_ptr<Loader> loader, std::shared_ptr<const Dispatch> dispatch, std::uint64_t attempt)
        : loader_(std::move(loader)), dispatch_(std::move(dispatch)), attempt_(attempt) {}

    // The arguments are captured by value, since the step may run after this call has returned and
    // its references are gone.
    void wasRedirectedToRequest(const URLRequest& request, std::shared_ptr<URLResponse> redirect) override {
        post(loader_, dispatch_, attempt_, [request, redirect](Loader& l) { l.handleProtocolRedirect(request, redirect); });
    }
    void didReceiveResponse(std::shared_ptr<URLResponse> response, URLCacheStoragePolicy policy) override {
        post(loader_, dispatch_, attempt_, [response, policy](Loader& l) {
            // true marks the reply as a protocol handler's: handleResponse() then leaves out
            // cookies, challenges and redirects.
            l.handleResponse(response, dynamic_cast<const HTTPURLResponse*>(response.get()), true, policy);
        });
    }
    void didLoadData(const base::Data& data) override {
        post(loader_, dispatch_, attempt_, [data](Loader& l) { l.handleData(data); });
    }
    void didFinishLoading() override {
        post(loader_, dispatch_, attempt_, [](Loader& l) { l.handleComplete(std::nullopt); });
    }
    void didFailWithError(const base::Error& error) override {
        post(loader_, dispatch_, attempt_, [error](Loader& l) { l.handleComplete(error); });
    }

private:
    std::weak_ptr<Loader> loader_;
    std::shared_ptr<const Dispatch> dispatch_;
    std::uint64_t attempt_;
};

namespace {
std::shared_ptr<const Loader::Dispatch> makeDispatch(Loader::Executor executor) {
    auto dispatch = std::make_shared<Loader::Dispatch>();
    dispatch->executor = std::move(executor);
    return dispatch;
}
}  // namespace

// The request of the first attempt is the original one: until then currentRequest() answers that.
Loader::Loader(URLRequest request, Executor executor, std::shared_ptr<Client> client, Options options)
    : original_(std::move(request)), dispatch_(makeDispatch(std::move(executor))),
      client_(std::move(client)), context_(options.context ? std::move(options.context) : LoadingContext::shared()),
      resourceTimeout_(options.resourceTimeout) {}

Loader::Loader(URLRequest request, std::shared_ptr<const Dispatch> dispatch, std::shared_ptr<Client> client, Options options)
    : original_(std::move(request)), dispatch_(std::move(dispatch)), client_(std::move(client)),
      context_(options.context ? std::move(options.context) : LoadingContext::shared()),
      resourceTimeout_(options.resourceTimeout) {}

Loader::~Loader() {
    // Covers a loader dropped in mid-transfer, without cancel() or an end.
    if (transferId_) context_->transport().cancel(transferId_);
}

template <class Step>
void Loader::run(const std::weak_ptr<Loader>& loader, std::uint64_t attempt, Step&& step, bool holdable) {
    // A loader that is already gone makes the step a no-op.
    if (auto self = loader.lock()) runStep(self, attempt, std::forward<Step>(step), holdable);
}

template <class Step>
void Loader::runStep(const std::shared_ptr<Loader>& self, std::uint64_t attempt, Step&& step, bool holdable) {
    ZK_DCHECK_ON_SEQUENCE(self->sequence_);
    // The gate for late events: after a cancel, after the end, or from an attempt that has since
    // been replaced, the step is dropped without a trace.
    if (self->cancelled_ || self->ended_ || self->attempt_ != attempt) return;
    if (holdable && self->waitingForChallenge_) {
        // While a challenge is open, the rest of the challenged reply waits here in order.
        // answerChallenge() later replays or discards it. The answer itself is posted as not
        // holdable, or it would wait for itself.
        self->auth().held.emplace_back(std::forward<Step>(step));
        return;
    }
    step(*self);
    // After the step has returned, no client method called by it is on the stack, so a client
    // given up by end() can be released.
    releaseRetired(self);
}

void Loader::post(const std::weak_ptr<Loader>& loader, const std::shared_ptr<const Dispatch>& dispatch, std::uint64_t attempt,
                  std::function<void(Loader&)> step, bool holdable) {
    dispatch->executor([loader, attempt, step = std::move(step), holdable]() mutable { run(loader, attempt, std::move(step), holdable); });
}

void Loader::releaseRetired(const std::shared_ptr<Loader>& self) {
    // Moved into a local first, so the member is already empty when the client's destructor runs,
    // should this be the last reference.
    auto retired = std::move(self->retired_);
    self->retired_.reset();
}

void Loader::start() {
    dispatch_->executor([self = shared_from_this()] {
        ZK_DCHECK_ON_SEQUENCE(self->sequence_);
        // A second start() does nothing, and a cancel() that came first wins.
        if (self->cancelled_ || self->started_) return;
        self->started_ = true;
        // Longer intervals (infinity too) would not fit the clock: a year is as good as never.
        constexpr double kLongestInterval = 365.0 * 24 * 3600;
        // A timeout of zero or less means the default of 7 days, 604800 seconds. The deadline is
        // set once and spans redirects and repeated attempts.
        double limit = self->resourceTimeout_ > 0 ? std::min(self->resourceTimeout_, kLongestInterval) : 7 * 24 * 3600.0;
        self->deadline_ = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limit));
        // The null response tells the client that this is the first request, not a redirect.
        // Returning no request ends the load without a further callback.
        auto first = self->client_->willSendRequest(self->original_, nullptr);
        if (!self->cancelled_ && !self->ended_) {
            if (first) self->beginAttempt(std::move(*first));
            else self->end();
        }
        releaseRetired(self);
    });
}

void Loader::cancel() {
    // The flag is set on the calling thread, so steps still queued are dropped even before the
    // task below runs. The exchange makes repeated calls harmless. fail() and finish() test the
    // flag too, so a cancelled load reports neither an error nor a finish.
    if (cancelled_.exchange(true)) return;
    dispatch_->executor([self = shared_from_this()] {
        ZK_DCHECK_ON_SEQUENCE(self->sequence_);
        if (self->ended_) return;
        self->stopAttempt();
        self->end();
        releaseRetired(self);
    });
}

void Loader::beginAttempt(URLRequest request) {
    // From here on, events posted by earlier attempts no longer match and are ignored, so this
    // must come before a new sink or protocol client is made.
    ++attempt_;
    request_ = std::move(request);
    // What the previous attempt received must not mix with this one: a redirect's body would
    // otherwise end up in the cached data.
    response_.reset();
    cacheData_ = base::Data();
    cacheable_ = false;
    if (const auto& authorization = this->authorization()) request_.setValue(*authorization, authorizationField());

    if (auto protocolClass = URLProtocol::classForRequest(request_)) {
        auto client = std::make_shared<ProtocolClient>(weak_from_this(), dispatch_, attempt_);
        std::optional<CachedURLResponse> cached;
        // Both reload policies keep the handler from being offered a cached reply.
        if (request_.cachePolicy() != URLRequestCachePolicy::ReloadIgnoringLocalCacheData &&
            request_.cachePolicy() != URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData)
            cached = context_->urlCache()->cachedResponseForRequest(request_);
        protocol_ = protocolClass->make(request_, std::move(cached), std::move(client));
        // A handler class may decline by returning null; the request then takes the built-in paths
        // below.
        if (protocol_) {
            cacheable_ = request_.httpMethod() == "GET" && !requestForbidsStore(request_);
            // The local reference keeps the handler alive through startLoading(), even if
            // stopAttempt() clears protocol_ during the call.
            auto protocol = protocol_;
            protocol->startLoading();
            return;
        }
    }
    if (!request_.url()) {
        fail(URLError::make(URLErrorBadURL, std::nullopt));
        return;
    }
    if (request_.url()->isFileURL()) {
        loadFromFile();
        return;
    }
    if (const auto host = request_.url()->isHTTP() ? request_.url()->host() : std::nullopt; !host || host->empty()) {
        fail(URLError::make(URLErrorUnsupportedURL, request_.url()));
        return;
    }
    // true means the cache path has settled the load, with a reply or with an error, and no
    // transfer may be started.
    if (serveFromCache()) return;
    // A first condition, taken from the request. deliverResponse() narrows it once the status and
    // the reply's own Cache-Control are known.
    cacheable_ = request_.httpMethod() == "GET" &&
                 request_.cachePolicy() != URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData &&
                 !requestForbidsStore(request_);
    TransferOptions options{context_->trustSettings().readableExtraCAFile(), deadline_,
                            context_->hostAddressOverrides()};
    auto sink = std::make_shared<Sink>(weak_from_this(), dispatch_, attempt_);
    // Cookies go on the wire only: the request the client sees (and a redirect copies) stays without them.
    if (request_.httpShouldHandleCookies() && !request_.allHTTPHeaderFields().contains("Cookie")) {
        // A Cookie field set by the caller takes precedence; the store is not asked then.
        auto cookies = context_->cookieStorage().cookiesForURL(*request_.url());
        if (!cookies.empty()) {
            URLRequest wire = request_;
            wire.setValue(HTTPCookie::requestHeaderFields(cookies).value("Cookie"), "Cookie");
            transferId_ = context_->transport().start(wire, std::move(options), std::move(sink));
            return;
        }
    }
    transferId_ = context_->transport().start(request_, std::move(options), std::move(sink));
}

void Loader::storeCookies(const HTTPURLResponse& http) {
    if (!request_.httpShouldHandleCookies() || !http.allHeaderFields().contains("Set-Cookie")) return;
    auto stored = context_->cookieStorage().storeCookiesFromResponse(http.allHeaderFields(), http.url());
    // The load goes on: the cookies are kept for the process even when the file could not be written.
    if (!stored) std::fprintf(stderr, "Cookies not saved: %s\n", stored.error().localizedDescription().c_str());
}

bool Loader::serveFromCache() {
    auto policy = request_.cachePolicy();
    // The other policies go to the network.
    if (policy != URLRequestCachePolicy::ReturnCacheDataElseLoad && policy != URLRequestCachePolicy::ReturnCacheDataDontLoad)
        return false;
    auto cached = context_->urlCache()->cachedResponseForRequest(request_);
    if (!cached) {
        // On a miss, ReturnCacheDataElseLoad goes on to the network, while ReturnCacheDataDontLoad
        // fails.
        if (policy == URLRequestCachePolicy::ReturnCacheDataElseLoad) return false;
        fail(URLError::make(URLErrorResourceUnavailable, request_.url()));
        return true;
    }
    response_ = cached->response();
    client_->didReceiveResponse(response_);
    // The client may cancel inside the callback. If the executor runs that task at once, client_
    // is already null here, and the next call would dereference it.
    if (cancelled_ || ended_) return true;
    if (!cached->data().empty()) client_->didReceiveData(cached->data());
    if (cancelled_ || ended_) return true;
    client_->didFinishLoading();
    end();
    return true;
}

void Loader::loadFromFile() {
    std::string path = request_.url()->path();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(URLError::make(URLErrorFileDoesNotExist, request_.url()));
        return;
    }
    // Reads the whole file before the first callback, so the response carries the exact length and
    // the data arrives in one piece.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    base::Data data(std::move(bytes));
    response_ = std::make_shared<URLResponse>(*request_.url(), mimeTypeForExtension(request_.url()->pathExtension()),
                                              static_cast<std::int64_t>(data.length()), std::nullopt);
    client_->didReceiveResponse(response_);
    if (cancelled_ || ended_) return;
    if (!data.empty()) client_->didReceiveData(data);
    if (cancelled_ || ended_) return;
    client_->didFinishLoading();
    end();
}

void Loader::handleResponse(std::shared_ptr<URLResponse> response, const HTTPURLResponse* http, bool fromProtocol,
                            URLCacheStoragePolicy policy) {
    if (!fromProtocol && http) {
        // Cookies are stored before the challenge and redirect checks, so the next attempt can
        // already send those set by a 302 or a 401.
        storeCookies(*http);
        int status = http->statusCode();
        // A 401 or 407 without its challenge field gives nothing to answer and is delivered like
        // any other reply.
        bool challenged = (status == 401 && http->allHeaderFields().contains("WWW-Authenticate")) ||
                          (status == 407 && http->allHeaderFields().contains("Proxy-Authenticate"));
        if (challenged) {
            challenge(response);
            return;
        }
        if (http->isRedirect()) {
            followRedirect(response);
            return;
        }
    }
    deliverResponse(response, policy, http);
}

void Loader::deliverResponse(const std::shared_ptr<URLResponse>& response, URLCacheStoragePolicy policy) {
    deliverResponse(response, policy, dynamic_cast<const HTTPURLResponse*>(response.get()));
}

void Loader::deliverResponse(const std::shared_ptr<URLResponse>& response, URLCacheStoragePolicy policy, const HTTPURLResponse* http) {
    response_ = response;
    cachePolicy_ = policy;
    if (cacheable_) {
        // A reply that is not HTTP, such as one from a protocol handler, is treated as a 200.
        int status = http ? http->statusCode() : 200;
        bool storable = status == 200 || status == 203 || status == 300 || status == 301 || status == 410;
        if (http) {
            auto cc = http->valueForHTTPHeaderField("Cache-Control");
            if (cc && base::asciiLowercased(*cc).find("no-store") != std::string::npos) storable = false;
        }
        // cacheable_ was decided from the request and can only go from true to false here. Once it
        // is false, handleData() stops collecting the body.
        cacheable_ = storable && policy != URLCacheStoragePolicy::NotAllowed;
    }
    client_->didReceiveResponse(response);
}

void Loader::handleData(const base::Data& data) {
    if (cacheable_ && response_) cacheData_.append(data);
    client_->didReceiveData(data);
}

void Loader::handleSent(std::int64_t sent, std::int64_t total, std::int64_t expected) {
    client_->didSendBodyData(sent, total, expected);
}

void Loader::handleComplete(std::optional<base::Error> error) {
    if (error) {
        fail(*error);
    } else if (authCancelled_) {
        fail(URLError::make(URLErrorUserCancelledAuthentication, request_.url()));
    } else {
        finish();
    }
}

void Loader::handleProtocolRedirect(const URLRequest& request, std::shared_ptr<URLResponse> redirectResponse) {
    if (redirects_ >= kMaximumRedirects) {
        fail(URLError::make(URLErrorHTTPTooManyRedirects, request_.url()));
        return;
    }
    auto next = client_->willSendRequest(request, redirectResponse);
    if (cancelled_ || ended_) return;
    // A refused redirect becomes the final response, kept out of the cache, and the handler goes
    // on to deliver its body.
    if (!next) {
        deliverResponse(redirectResponse, URLCacheStoragePolicy::NotAllowed);
        return;
    }
    stopAttempt();
    ++redirects_;
    beginAttempt(std::move(*next));
}

void Loader::followRedirect(const std::shared_ptr<URLResponse>& redirect) {
    auto http = asHTTP(redirect);
    auto location = http->valueForHTTPHeaderField("Location");
    std::optional<URL> target = location && request_.url() ? URL::parse(*location, *request_.url()) : std::nullopt;
    // Targets that do not parse or are not HTTP are not followed; the client gets the redirect
    // reply itself.
    if (!target || !target->isHTTP()) {
        deliverResponse(redirect, URLCacheStoragePolicy::Allowed);
        return;
    }
    if (redirects_ >= kMaximumRedirects) {
        stopAttempt();
        fail(URLError::make(URLErrorHTTPTooManyRedirects, request_.url()));
        return;
    }
    URLRequest proposed = request_;
    proposed.setURL(target);
    int status = http->statusCode();
    const std::string& method = request_.httpMethod();
    // A 303 turns any method but GET and HEAD into GET; 301 and 302 do so only for POST. A PUT
    // answered with 302 stays a PUT, and 307 and 308 keep method and body. The fields that
    // describe the body go with it.
    if ((status == 303 && method != "HEAD" && method != "GET") || ((status == 301 || status == 302) && method == "POST")) {
        proposed.setHTTPMethod("GET");
        proposed.setHTTPBody(std::nullopt);
        proposed.setHTTPBodyStream(nullptr);
        proposed.setValue(std::nullopt, "Content-Type");
        proposed.setValue(std::nullopt, "Content-Length");
    }
    // The answer to a challenge is added again by the next attempt.
    if (authorization()) proposed.setValue(std::nullopt, authorizationField());
    // Credentials do not travel to another origin (those for the proxy do): another host, another port,
    // or the same ones without TLS. Neither do the request's own cookies nor its origin-bound fields; the
    // cookie store adds those of the new origin.
    auto host = [](const std::optional<URL>& u) { return u && u->host() ? base::asciiLowercased(*u->host()) : std::string(); };
    bool sameOrigin = host(request_.url()) == host(target) && request_.url()->effectivePort() == target->effectivePort() &&
                      base::asciiLowercased(request_.url()->scheme()) == base::asciiLowercased(target->scheme());
    if (!sameOrigin) {
        proposed.setValue(std::nullopt, "Authorization");
        proposed.setValue(std::nullopt, "Cookie");
        for (const auto& field : request_.originBoundHeaderFields()) proposed.setValue(std::nullopt, field);
        // Forgetting the stored answer as well keeps beginAttempt() from putting it back on the
        // request for the new origin.
        if (!authorizationForProxy_ && auth_) auth_->authorization.reset();
    }
    auto next = client_->willSendRequest(std::move(proposed), redirect);
    if (cancelled_ || ended_) return;
    if (!next) {
        deliverResponse(redirect, URLCacheStoragePolicy::Allowed);
        return;
    }
    // The old attempt is stopped only after the client has accepted. Had it refused, the body of
    // the redirect reply would still be needed from this transfer.
    stopAttempt();
    ++redirects_;
    beginAttempt(std::move(*next));
}

void Loader::challenge(const std::shared_ptr<URLResponse>& response) {
    auto http = asHTTP(response);
    bool proxy = http->statusCode() == 407;
    auto header = http->valueForHTTPHeaderField(proxy ? "Proxy-Authenticate" : "WWW-Authenticate").value_or("");
    // Where the field occurs several times, the values are joined, and the scheme is that of the
    // first.
    auto [scheme, realm] = parseChallenge(header);
    auto method = ProtectionSpace::AuthenticationMethod::Default;
    if (base::asciiLowercased(scheme) == "basic") method = ProtectionSpace::AuthenticationMethod::HTTPBasic;
    else if (base::asciiLowercased(scheme) == "digest") method = ProtectionSpace::AuthenticationMethod::HTTPDigest;
    const URL& url = *request_.url();
    ProtectionSpace space(base::asciiLowercased(url.host().value_or("")), url.effectivePort(), base::asciiLowercased(url.scheme()), realm, method, proxy);

    // Set before the client is asked, so that an answer given during the callback is accepted and
    // body events arriving meanwhile are held.
    waitingForChallenge_ = true;
    auth().challengeResponse = response;
    if (!client_->canAuthenticateAgainstProtectionSpace(space)) {
        answerChallenge(AuthenticationChallenge::Disposition::PerformDefaultHandling, std::nullopt);
        return;
    }
    auto proposed = context_->credentialStorage().defaultCredential(space);
    // The answer callback holds the loader weakly, so a challenge kept by the client does not keep
    // the load alive. It carries the attempt number, so an answer that comes after a new attempt
    // has begun is dropped.
    auto weak = weak_from_this();
    auto dispatch = dispatch_;
    auto attempt = attempt_;
    auto ch = std::make_shared<AuthenticationChallenge>(
        space, proposed, authFailures_, response,
        [weak, dispatch, attempt](AuthenticationChallenge::Disposition d, std::optional<URLCredential> c) {
            post(weak, dispatch, attempt, [d, c](Loader& l) { l.answerChallenge(d, c); }, false);
        });
    auth().spaceForAnswer = space;
    client_->didReceiveAuthenticationChallenge(ch);
}

void Loader::answerChallenge(AuthenticationChallenge::Disposition disposition, std::optional<URLCredential> credential) {
    using D = AuthenticationChallenge::Disposition;
    // One answer per challenge: the first clears the flag, and later ones stop here.
    if (!waitingForChallenge_) return;
    const ProtectionSpace& space = *auth().spaceForAnswer;
    if (disposition == D::PerformDefaultHandling) {
        // Default credentials are tried once. After a credential has been sent and challenged
        // again, repeating the same lookup could go round without end.
        if (authFailures_ == 0) {
            const URL& url = *request_.url();
            // The URL's own user and password come first, then the stored password for the URL's
            // user, then the default of the space. Credentials from the URL have persistence None,
            // so the storage ignores them.
            if (url.user() && url.password()) {
                credential = URLCredential(*url.user(), *url.password(), URLCredential::Persistence::None);
            } else if (url.user()) {
                credential = context_->credentialStorage().credential(*url.user(), space);
            } else {
                credential = context_->credentialStorage().defaultCredential(space);
            }
        }
        disposition = credential ? D::UseCredential : D::ContinueWithoutCredential;
        if (!credential && client_->failsUnansweredChallenge()) {
            waitingForChallenge_ = false;
            // The error is not sent here: the held steps run first, and handleComplete() reports
            // it at the end of the transfer.
            authCancelled_ = true;
            replayHeld();
            return;
        }
    }
    bool canApply = space.authenticationMethod() == ProtectionSpace::AuthenticationMethod::HTTPBasic ||
                    space.authenticationMethod() == ProtectionSpace::AuthenticationMethod::Default;
    // Only the Basic form can be produced below. For a digest challenge even a supplied credential
    // leads to the server's reply being delivered.
    if (disposition == D::UseCredential && (!credential || !canApply)) disposition = D::ContinueWithoutCredential;

    switch (disposition) {
        case D::UseCredential: {
            waitingForChallenge_ = false;
            // The held events are the body and end of the refused reply, which the repeated
            // request replaces.
            auth().held.clear();
            ++authFailures_;
            context_->credentialStorage().setCredential(*credential, space);
            // The user "a" with the password "b" gives "Basic YTpi". beginAttempt() puts this on
            // the request, in the field that authorizationField() names.
            auth().authorization = "Basic " + base::base64Encode(credential->user() + ":" + credential->password());
            authorizationForProxy_ = space.isProxy();
            stopAttempt();
            beginAttempt(request_);
            return;
        }
        case D::Cancel:
            waitingForChallenge_ = false;
            auth().held.clear();
            stopAttempt();
            fail(URLError::make(URLErrorUserCancelledAuthentication, request_.url()));
            return;
        default:
            waitingForChallenge_ = false;
            // The client gets the 401 or 407 as an ordinary response, and the body held since then
            // follows it in order.
            deliverResponse(auth().challengeResponse, URLCacheStoragePolicy::NotAllowed);
            if (cancelled_ || ended_) return;
            replayHeld();
            return;
    }
}

void Loader::replayHeld() {
    // Keeps the loader alive while the steps run, as they call into the client.
    auto self = shared_from_this();
    while (auth_ && !auth_->held.empty() && !cancelled_ && !ended_ && !waitingForChallenge_) {
        // The step is taken out of the list before it runs, because it may reach end(), which
        // clears the list. The loop condition is tested anew after each step for the same reason.
        auto step = std::move(auth_->held.front());
        auth_->held.erase(auth_->held.begin());
        step(*this);
    }
}

void Loader::fail(const base::Error& error) {
    // Stopped first, so the transfer or handler is no longer running when the client hears of the
    // error.
    stopAttempt();
    if (!cancelled_ && client_) client_->didFailWithError(error);
    end();
}

void Loader::finish() {
    if (cacheable_ && response_) {
        CachedURLResponse proposed(response_, std::move(cacheData_), {}, cachePolicy_);
        // The client may change the proposed entry or refuse it by returning nothing. The result
        // is stored under the request of the last attempt, not the original one.
        auto result = client_->willCacheResponse(std::move(proposed));
        if (cancelled_ || ended_) return;
        if (result && result->storagePolicy() != URLCacheStoragePolicy::NotAllowed)
            context_->urlCache()->storeCachedResponse(*result, request_);
    }
    cacheData_ = base::Data();
    // After a transfer the id is already 0, so this matters for a protocol handler, which gets its
    // stopLoading() after a normal finish too.
    stopAttempt();
    if (!cancelled_ && client_) client_->didFinishLoading();
    end();
}

void Loader::stopAttempt() {
    if (transferId_) {
        context_->transport().cancel(transferId_);
        transferId_ = 0;
    }
    if (protocol_) {
        // Moved out first, so a nested call finds protocol_ empty and does not stop the handler
        // twice, and the handler lives until stopLoading() returns.
        auto protocol = std::move(protocol_);
        protocol->stopLoading();
    }
}

void Loader::end() {
    if (ended_) return;
    ended_ = true;
    if (auth_) auth_->held.clear();
    // The client may be the caller further up the stack, so it is parked in retired_ instead of
    // released. releaseRetired() lets it go once the step is done.
    retired_ = std::move(client_);
    client_.reset();
}

}  // namespace net
