/*
 * Takes a frame from a requested navigation to a parsed document and reports the steps through
 * EngineEvents. A navigation waits for the policy, then runs as a provisional load, commits when
 * accepted data or the end of the body arrives, is parsed, loads its child frames and completes.
 * Per-frame progress lives in states_, keyed by the frame's address, and a generation number ties
 * connection events and late policy answers to the load they belong to. Event handlers may start,
 * stop or close loads from inside a callback, so the code checks current() and fetches the state
 * again after calling out. attach() has to come before any load, because events_ is used without a
 * check.
 */
#include "web/detail/HeadlessEngine.h"

#include "base/Ascii.h"
#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "net/HTTPURLResponse.h"
#include "net/URLConnection.h"
#include "net/URLError.h"
#include "web/DOMNode.h"
#include "web/DataSource.h"
#include "web/Download.h"
#include "web/Frame.h"
#include "web/PageModel.h"
#include "web/WebView.h"
#include "web/detail/ScriptInterpreter.h"

namespace web::detail {

namespace {

// Counted per load, across all its hops: the sixteenth redirect is still followed, the seventeenth
// ends the load.
constexpr int kMaximumRedirects = 16;

base::Error cancelledError(const net::URLRequest& request) { return net::URLError::make(net::URLErrorCancelled, request.url()); }

// The error of a load that the policy ignored or turned into a download. The failing URL is
// included only in its redacted form, and only when the request has one.
base::Error interruptedError(const net::URLRequest& request) {
    base::Dictionary info{{"NSLocalizedDescription", "Frame load interrupted"}};
    if (request.url()) info.set(std::string(base::kFailingURLStringKey), request.url()->redactedString());
    return base::Error(std::string(kWebKitErrorDomain), kWebKitErrorFrameLoadInterruptedByPolicyChange, std::move(info));
}

// A missing reply or a missing MIME type counts as HTML, so the body is parsed. Any type other
// than the two named here gives an empty document in finishDocument.
bool isHTML(const std::shared_ptr<net::URLResponse>& response) {
    if (!response || !response->mimeType()) return true;
    const std::string& type = *response->mimeType();
    return type == "text/html" || type == "application/xhtml+xml";
}

// location: href, origin, protocol, host, hostname, port, pathname, search, hash.
std::shared_ptr<ScriptObject> locationObject(const std::optional<net::URL>& url) {
    auto location = ScriptObject::make();
    if (!url) return location;
    (void)location->setValue("href", url->absoluteString());  // plain members cannot raise
    std::string origin = "null";
    if (auto host = url->host(); host && url->isHTTP()) {
        origin = base::asciiLowercased(url->scheme()) + "://" + *host;
        if (url->port()) origin += ":" + std::to_string(*url->port());
        (void)location->setValue("hostname", *host);
        (void)location->setValue("host", url->port() ? *host + ":" + std::to_string(*url->port()) : *host);
        (void)location->setValue("port", url->port() ? std::to_string(*url->port()) : std::string());
    }
    (void)location->setValue("origin", origin);
    (void)location->setValue("protocol", base::asciiLowercased(url->scheme()) + ":");
    (void)location->setValue("pathname", url->percentEncodedPath());
    (void)location->setValue("search", url->query() ? "?" + *url->query() : std::string());
    (void)location->setValue("hash", url->fragment() ? "#" + *url->fragment() : std::string());
    return location;
}

}  // namespace

// Routes one connection's events to the engine, tagged with the load they belong to; after a MIME
// decision for a download it feeds the download instead.
class HeadlessEngine::Client : public net::URLConnectionDelegate {
public:
    // The generation is fixed here, so an event that arrives after the frame has moved on to
    // another load fails the engine's current() check and is dropped.
    Client(HeadlessEngine& engine, std::weak_ptr<Frame> frame, std::uint64_t generation)
        : engine_(&engine), frame_(std::move(frame)), generation_(generation) {}

    void detach() { engine_ = nullptr; }
    // From here on data, finish and failure go to the download. Clearing the engine pointer also
    // stops replies and redirects from reaching the frame's load.
    void feed(std::shared_ptr<Download> download) {
        download_ = std::move(download);
        engine_ = nullptr;
    }

    std::optional<net::URLRequest> willSendRequest(net::URLConnection&, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirect) override {
        // The first request passes unchanged, because startProvisional or followRedirect has
        // already put it to the resource delegate.
        if (!redirect) return request;
        // Redirects are followed by the engine, after the resource delegate and the policy had their say.
        if (auto frame = target()) engine_->proposeRedirect(*frame, generation_, std::move(request), redirect);
        // Refuses the connection's own redirect. The engine now holds the proposed request and
        // sends it from followRedirect once this connection finishes.
        return std::nullopt;
    }
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<net::URLResponse>& response) override {
        if (auto frame = target()) engine_->receiveResponse(*frame, generation_, response);
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        if (download_) download_->receiveData(data);
        else if (auto frame = target()) engine_->receiveData(*frame, generation_, data);
    }
    void didFinishLoading(net::URLConnection&) override {
        if (download_) download_->finish();
        else if (auto frame = target()) engine_->finishLoading(*frame, generation_);
    }
    void didFailWithError(net::URLConnection&, const base::Error& error) override {
        if (download_) download_->fail(error);
        else if (auto frame = target()) engine_->failLoading(*frame, generation_, error);
    }

private:
    // Null once the client is detached or the frame is gone, which turns the event into a no-op.
    std::shared_ptr<Frame> target() { return engine_ ? frame_.lock() : nullptr; }

    HeadlessEngine* engine_;
    std::weak_ptr<Frame> frame_;
    std::uint64_t generation_;
    std::shared_ptr<Download> download_;
};

// One resource of a page, loaded outside the frame's document load.
class HeadlessEngine::SubresourceClient : public net::URLConnectionDelegate {
public:
    SubresourceClient(HeadlessEngine& engine, EngineEvents::ResourceId id, ResourceDone done)
        : engine_(&engine), id_(id), done_(std::move(done)) {}

    // Drops the completion handler without calling it: a detached client reports neither to the
    // engine nor to its requester.
    void detach() {
        engine_ = nullptr;
        done_ = nullptr;
    }
    std::optional<net::URLRequest> willSendRequest(net::URLConnection&, net::URLRequest request,
                                                   const std::shared_ptr<net::URLResponse>& redirect) override {
        if (!engine_) return std::nullopt;
        // The agent string of the previous hop is removed, so whoever answers the will-send event
        // sees the redirect without it.
        if (redirect) request.setValue(std::nullopt, "User-Agent");
        // Copied now because the request is moved into the event below, and the error may still
        // need its URL.
        auto failing = request.url();
        auto sent = engine_->events().resourceWillSendRequest(id_, std::move(request), redirect);
        // The engine pointer is tested again because the handler may have closed the engine, which
        // detaches this client during the call.
        if (!sent && engine_) {
            auto error = net::URLError::make(net::URLErrorCancelled, failing);
            engine_->events().resourceDidFail(id_, error);
            end(nullptr, error);
        }
        return sent;
    }
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<net::URLResponse>& response) override {
        response_ = response;
        if (engine_) engine_->events().resourceDidReceiveResponse(id_, response);
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        // Collected here as well as reported, because the requester gets the body in one piece
        // from end().
        body_.append(data);
        if (engine_) engine_->events().resourceDidReceiveData(id_, data);
    }
    void didFinishLoading(net::URLConnection&) override {
        if (engine_) engine_->events().resourceDidFinish(id_);
        end(response_, std::nullopt);
    }
    void didFailWithError(net::URLConnection&, const base::Error& error) override {
        if (engine_) engine_->events().resourceDidFail(id_, error);
        end(nullptr, error);
    }
    void setConnection(std::shared_ptr<net::URLConnection> connection) { connection_ = std::move(connection); }
    // Used when the engine closes. The connection stops and the completion handler is discarded,
    // not called with an error.
    void cancel() {
        if (connection_) connection_->cancel();
        connection_.reset();
        detach();
    }

private:
    // The common end of success, refusal and failure. After a failure the response is null, but
    // the bytes received up to then are still handed over.
    void end(std::shared_ptr<net::URLResponse> response, std::optional<base::Error> error) {
        // Handler and engine pointer are taken out of the members before anything else runs, so a
        // second call finds both empty and the requester hears back at most once.
        auto done = std::move(done_);
        done_ = nullptr;
        auto* engine = engine_;
        engine_ = nullptr;
        if (connection_) connection_->cancel();
        connection_.reset();
        if (engine) std::erase_if(engine->subresources_, [this](const auto& client) { return client.get() == this; });
        if (done) done(std::move(response), std::move(body_), std::move(error));
    }

    HeadlessEngine* engine_;
    EngineEvents::ResourceId id_;
    ResourceDone done_;
    std::shared_ptr<net::URLResponse> response_;
    base::Data body_;
    std::shared_ptr<net::URLConnection> connection_;
};

HeadlessEngine::HeadlessEngine() = default;

// Clients and pending work hold plain pointers to the engine, so connections are cut before it
// goes. After an explicit close() this does nothing.
HeadlessEngine::~HeadlessEngine() { close(); }

void HeadlessEngine::attach(WebView& view, EngineEvents& events, std::shared_ptr<net::LoadingContext> context) {
    view_ = &view;
    events_ = &events;
    context_ = std::move(context);
}

// Looks up without creating. The pointer leads into states_ and dies when frameWillClose or close
// erases the entry, so it must not be kept across a call that can run outside code.
HeadlessEngine::State* HeadlessEngine::state(const Frame& frame) {
    auto found = states_.find(&frame);
    return found == states_.end() ? nullptr : &found->second;
}

HeadlessEngine::State& HeadlessEngine::stateFor(Frame& frame) {
    auto& state = states_[&frame];
    // A new entry's weak reference is empty and so counts as expired; it is filled here. The frame
    // must already be owned by a shared_ptr.
    if (state.frame.expired()) state.frame = frame.shared_from_this();
    return state;
}

// True while the given load is still the frame's latest and has not been stopped or failed. A
// completed load still counts as current; only Idle, a newer generation, a missing entry or a
// closed engine rule it out.
bool HeadlessEngine::current(const Frame& frame, std::uint64_t generation) {
    auto* s = state(frame);
    return !closed_ && s && s->generation == generation && s->phase != Phase::Idle;
}

// Navigation.

void HeadlessEngine::loadRequest(Frame& frame, net::URLRequest request, NavigationType type) {
    beginNavigation(frame, nullptr, std::move(request), type, std::nullopt, std::nullopt);
}

void HeadlessEngine::loadHTMLString(Frame& frame, std::string html, std::optional<net::URL> baseURL) {
    // The request never goes to the network, but its URL becomes the document's base in
    // finishDocument, so about:blank stands in when no base is given.
    net::URLRequest request(baseURL ? *baseURL : *net::URL::parse("about:blank"));
    beginNavigation(frame, nullptr, std::move(request), NavigationType::Other, std::nullopt, std::move(html));
}

void HeadlessEngine::navigate(Frame& frame, net::URLRequest request, NavigationType type, const std::optional<Element>& element,
                              std::string_view target) {
    if (closed_) return;
    // An empty target means the frame itself. Any other name is searched from this frame first and
    // then from the main frame, and a name found nowhere opens a new window. "_blank" skips both
    // searches.
    std::shared_ptr<Frame> destination = target.empty() ? frame.shared_from_this() : nullptr;
    if (!destination && target != "_blank") destination = frame.findFrameNamed(target);
    if (!destination && target != "_blank") {
        if (auto view = frame.webView()) destination = view->mainFrame()->findFrameNamed(target);
    }
    if (destination) {
        beginNavigation(*destination, &frame, std::move(request), type, element, std::nullopt);
        return;
    }
    (void)openWindow(frame, std::move(request), std::string(target), false);  // the new window, if any, is the UI delegate's
}

std::shared_ptr<WebView> HeadlessEngine::openWindow(Frame& frame, net::URLRequest request, const std::string& frameName, bool modal) {
    if (closed_) return nullptr;
    // A modal window is created at once, without asking the new-window policy.
    if (modal) return events_->createWebView(frame, request, frameName, true);
    // The result sits in a shared box because the policy may answer after this function has
    // returned. In that case the caller gets null, though the window is still created when the
    // answer comes.
    auto created = std::make_shared<std::shared_ptr<WebView>>();
    std::weak_ptr<Frame> weak = frame.shared_from_this();
    events_->decidePolicyForNewWindow(frame, request, NavigationType::Other, frameName, [this, weak, request, frameName, created](PolicyAction action) {
        auto frame = weak.lock();
        if (!frame || closed_) return;
        if (action == PolicyAction::Use) *created = events_->createWebView(*frame, request, frameName, false);
        else if (action == PolicyAction::Download) (void)events_->beginDownload(request, nullptr);  // the view keeps it
    });
    return *created;
}

void HeadlessEngine::beginNavigation(Frame& frame, Frame* initiator, net::URLRequest request, NavigationType type,
                                     const std::optional<Element>& element, std::optional<std::string> substitute) {
    ZK_DCHECK_MAIN_THREAD();
    if (closed_) return;
    auto& s = stateFor(frame);
    // Each navigation takes a new decision number, so an answer to an earlier, still open question
    // no longer matches and is ignored. A load already running goes on until the new navigation is
    // approved.
    std::uint64_t decision = ++s.decision;
    std::weak_ptr<Frame> weak = frame.shared_from_this();
    // True for the first load of a child frame whose parent is counting on it. If that load is
    // refused, childDone must still be called, or the parent's count would never reach zero and
    // its load would never complete.
    bool initialChildLoad = s.parentWaiting && s.phase == Phase::Idle && !frame.dataSource();
    auto decided = [this, weak, decision, request, type, substitute = std::move(substitute), initialChildLoad](PolicyAction action) mutable {
        auto frame = weak.lock();
        if (!frame || closed_) return;
        auto* s = state(*frame);
        // Stopping the frame also raises the number, so an answer given after a stop starts
        // nothing.
        if (!s || s->decision != decision) return;
        if (action == PolicyAction::Use) {
            // The page being left may object.
            if (s->model && s->model->beforeUnloadMessage() && !events_->runBeforeUnload(*frame, *s->model->beforeUnloadMessage())) {
                if (initialChildLoad) childDone(*frame);
                return;
            }
            startProvisional(*frame, std::move(request), type, std::move(substitute));
            return;
        }
        // The frame's present document and load are left alone; only the request goes to a
        // download.
        if (action == PolicyAction::Download) (void)events_->beginDownload(request, nullptr);  // the view keeps it
        if (initialChildLoad) childDone(*frame);
    };
    events_->decidePolicyForNavigation(frame, initiator, request, type, element, std::move(decided));
}

void HeadlessEngine::startProvisional(Frame& frame, net::URLRequest request, NavigationType type, std::optional<std::string> substitute) {
    // The load being replaced reports its cancellation before the new one announces its start.
    // Handlers run during this call, so the state is looked up afterwards.
    stopFrame(frame, true);
    auto* s = state(frame);
    if (!s || closed_) return;
    std::uint64_t generation = nextGeneration_++;
    // These fields outlive the reset below: the parent's wait, and the old document's window,
    // model and child count, which remain in use until commit() replaces them.
    bool waiting = s->parentWaiting;
    auto window = s->window;
    auto documentObject = s->documentObject;
    auto model = s->model;
    auto pendingChildren = s->pendingChildren;
    *s = State{};
    s->frame = frame.shared_from_this();
    s->parentWaiting = waiting;
    s->window = std::move(window);  // the old document stays until the commit
    s->documentObject = std::move(documentObject);
    s->model = std::move(model);
    s->pendingChildren = pendingChildren;
    s->phase = Phase::Provisional;
    s->beginLoad(generation, type, request, std::move(substitute));

    events_->didStartProvisionalLoad(frame, request, type);
    // The handler may have stopped this load or begun another, in which case the newer load owns
    // the state and this one must not touch it.
    if (!current(frame, generation)) return;
    s = state(frame);
    s->resource = events_->resourceIdentifier(frame, request, true);
    s->resourceOpen = true;
    auto sent = events_->resourceWillSendRequest(s->resource, request, nullptr);
    if (!current(frame, generation)) return;
    s = state(frame);
    // The resource delegate refused the request, so the load fails as cancelled without a
    // connection being opened.
    if (!sent) {
        interrupt(frame, cancelledError(request));
        return;
    }
    s->request = std::move(*sent);
    send(frame);
}

void HeadlessEngine::send(Frame& frame) {
    auto* s = state(frame);
    std::uint64_t generation = s->generation;
    const auto& url = s->request.url();
    // Text documents and about: URLs need no connection. They are delivered from a later turn of
    // the run loop, so the caller of the load returns before the reply arrives, and the load may
    // have been replaced by then.
    if (s->substitute || (url && url->hasScheme("about"))) {
        std::weak_ptr<Frame> weak = frame.shared_from_this();
        base::RunLoop::main().perform([this, weak, generation] {
            if (auto frame = weak.lock()) deliverSubstitute(*frame, generation);
        });
        return;
    }
    // On a redirect the previous hop's client is still here. It is cut off first, since both hops
    // share one generation and current() could not tell their events apart.
    if (s->client) s->client->detach();
    s->client = std::make_shared<Client>(*this, frame.shared_from_this(), generation);
    s->connection = net::URLConnection::make(s->request, s->client, true, context_);
}

// Plays the part of a connection: reply, data, finish, through the same functions. Each step can
// end the load, hence the check between them.
void HeadlessEngine::deliverSubstitute(Frame& frame, std::uint64_t generation) {
    if (!current(frame, generation)) return;
    auto* s = state(frame);
    // Empty for an about: URL without supplied text. The data step is then skipped, and
    // finishDocument does the commit.
    std::string html = s->substitute.value_or("");
    auto url = s->request.url().value_or(*net::URL::parse("about:blank"));
    auto response = std::make_shared<net::URLResponse>(url, "text/html", static_cast<std::int64_t>(html.size()), "utf-8");
    receiveResponse(frame, generation, response);
    if (!current(frame, generation)) return;
    if (!html.empty()) receiveData(frame, generation, base::Data::fromString(html));
    if (!current(frame, generation)) return;
    finishLoading(frame, generation);
}

// Connection events.

void HeadlessEngine::proposeRedirect(Frame& frame, std::uint64_t generation, net::URLRequest request,
                                     const std::shared_ptr<net::URLResponse>& response) {
    if (!current(frame, generation)) return;
    auto* s = state(frame);
    // Only parked here. While a redirect is parked, the reply and body of the redirecting response
    // are discarded, and finishLoading goes on to the next hop.
    s->redirectRequest = std::move(request);
    s->redirectResponse = response;
}

void HeadlessEngine::receiveResponse(Frame& frame, std::uint64_t generation, const std::shared_ptr<net::URLResponse>& response) {
    if (!current(frame, generation)) return;
    auto* s = state(frame);
    if (s->redirectRequest) return;  // the reply of a redirect the engine follows itself
    s->response = response;
    // Marks the question as open, so that mimeDecided accepts a single answer.
    s->mimePending = true;
    // This fallback type is only for the policy. mimeDecided looks at the reply's own type, where
    // a missing one passes as showable: a typeless non-HTTP reply is offered as
    // application/octet-stream, yet is parsed as HTML if the policy says Use.
    std::string type = response->mimeType().value_or(response->url().isHTTP() ? "text/html" : "application/octet-stream");
    std::weak_ptr<Frame> weak = frame.shared_from_this();
    events_->decidePolicyForMIMEType(frame, type, s->request, [this, weak, generation](PolicyAction action) {
        if (auto frame = weak.lock()) mimeDecided(*frame, generation, action);
    });
}

// The answer may come before, during or after the arrival of the body. Data that came earlier
// waits in body and unreported, and bodyComplete tells whether the connection has already
// finished.
void HeadlessEngine::mimeDecided(Frame& frame, std::uint64_t generation, PolicyAction action) {
    if (!current(frame, generation)) return;
    auto* s = state(frame);
    if (!s->mimePending) return;
    s->mimePending = false;
    if (action == PolicyAction::Download) {
        auto download = events_->beginDownload(s->request, s->response);
        if (!current(frame, generation)) return;
        s = state(frame);
        if (download) {
            // The bytes already received go first, so the download gets the body in order before
            // the live connection feeds it the rest.
            if (!s->body.empty()) download->receiveData(s->body);
            if (s->bodyComplete) download->finish();
            else if (s->client) {
                // The connection goes on for the download: the download holds it, its delegate the download.
                s->client->feed(download);
                download->adoptConnection(std::move(s->connection));
                // With client and connection given up here, the interrupt() below finds nothing to
                // cancel and the transfer keeps running for the download.
                s->client.reset();
                s->connection.reset();
            }
        }
        // For the frame the load ends as interrupted, whether or not a download was made. Without
        // one, the connection is cancelled here.
        interrupt(frame, interruptedError(s->request));
        return;
    }
    if (action == PolicyAction::Ignore) {
        interrupt(frame, interruptedError(s->request));
        return;
    }
    std::string type = s->response->mimeType().value_or("");
    if (!type.empty() && !WebView::canShowMIMEType(type) && type != "application/pdf" && type != "text/html") {
        // Nothing here can show it (a PDF counts as an empty document, as a viewer shows it).
        base::Error error(std::string(kWebKitErrorDomain), kWebKitErrorCannotShowMIMEType,
                          base::Dictionary{{"NSLocalizedDescription", "Content with specified MIME type can't be shown"}});
        events_->unableToImplementPolicy(frame, error);
        if (!current(frame, generation)) return;
        interrupt(frame, error);
        return;
    }
    s = state(frame);
    // From now on receiveData reports data directly and finishLoading may finish the document.
    // Until this point the resource delegate has heard nothing of the reply.
    s->accepted = true;
    events_->resourceDidReceiveResponse(s->resource, s->response);
    if (!current(frame, generation)) return;
    s = state(frame);
    if (!s->unreported.empty()) {
        // Taken out of the state before commit() runs its handlers, then reported after the
        // commit, so the delegate sees the commit ahead of the first data.
        base::Data pending = std::move(s->unreported);
        s->unreported = base::Data();
        if (s->phase == Phase::Provisional) commit(frame);
        if (!current(frame, generation)) return;
        events_->resourceDidReceiveData(state(frame)->resource, pending);
        if (!current(frame, generation)) return;
    }
    // The connection finished while the policy was still deciding, and finishLoading only set the
    // flag, so the document is finished from here.
    if (state(frame)->bodyComplete) finishDocument(frame);
}

void HeadlessEngine::receiveData(Frame& frame, std::uint64_t generation, const base::Data& data) {
    if (!current(frame, generation)) return;
    auto* s = state(frame);
    if (s->redirectRequest) return;
    // body keeps the whole content for parsing or a download; unreported keeps only what the
    // resource delegate has not yet been told.
    s->body.append(data);
    if (!s->accepted) {
        s->unreported.append(data);
        return;
    }
    if (s->phase == Phase::Provisional) {
        commit(frame);
        if (!current(frame, generation)) return;
    }
    events_->resourceDidReceiveData(state(frame)->resource, data);
}

void HeadlessEngine::finishLoading(Frame& frame, std::uint64_t generation) {
    if (!current(frame, generation)) return;
    auto* s = state(frame);
    s->connection.reset();
    if (s->redirectRequest) {
        followRedirect(frame);
        return;
    }
    s->bodyComplete = true;
    // Without an accepted MIME type the work stops here, and mimeDecided picks it up through
    // bodyComplete.
    if (s->accepted) finishDocument(frame);
}

void HeadlessEngine::failLoading(Frame& frame, std::uint64_t generation, const base::Error& error) {
    if (!current(frame, generation)) return;
    // Let go before interrupt(), which would otherwise cancel a connection that has already
    // failed.
    state(frame)->connection.reset();
    interrupt(frame, error);
}

void HeadlessEngine::followRedirect(Frame& frame) {
    auto* s = state(frame);
    std::uint64_t generation = s->generation;
    net::URLRequest proposed = std::move(*s->redirectRequest);
    auto response = std::move(s->redirectResponse);
    // Must be cleared before the next hop is sent, since receiveResponse and receiveData discard
    // everything while a redirect is parked.
    s->redirectRequest.reset();
    s->redirectResponse.reset();
    // Counts before comparing: the sixteenth redirect makes it 16, which passes, and the
    // seventeenth makes it 17 and fails.
    if (++s->redirects > kMaximumRedirects) {
        interrupt(frame, net::URLError::make(net::URLErrorHTTPTooManyRedirects, proposed.url()));
        return;
    }
    proposed.setValue(std::nullopt, "User-Agent");
    auto sent = events_->resourceWillSendRequest(s->resource, std::move(proposed), response);
    if (!current(frame, generation)) return;
    if (!sent) {
        interrupt(frame, cancelledError(state(frame)->request));
        return;
    }
    net::URLRequest next = std::move(*sent);
    std::weak_ptr<Frame> weak = frame.shared_from_this();
    // A redirect is the server's: no frame's page started it.
    events_->decidePolicyForNavigation(frame, nullptr, next, state(frame)->type, std::nullopt, [this, weak, generation, next](PolicyAction action) {
        auto frame = weak.lock();
        if (!frame || !current(*frame, generation)) return;
        auto* s = state(*frame);
        if (action == PolicyAction::Use) {
            s->request = next;
            send(*frame);
            return;
        }
        if (action == PolicyAction::Download) (void)events_->beginDownload(next, nullptr);  // the view keeps it
        interrupt(*frame, interruptedError(next));
    });
}

// A load that ends before its document finished: provisional or committed failure.
void HeadlessEngine::interrupt(Frame& frame, const base::Error& error) {
    auto* s = state(frame);
    // Nothing is under way in these phases, so a stop after completion reports no failure.
    if (!s || s->phase == Phase::Idle || s->phase == Phase::Complete) return;
    // A handler may drop the last other reference to the frame while the events below are being
    // sent.
    auto keep = frame.shared_from_this();
    cancelConnection(*s);
    bool committed = s->phase == Phase::Committed;
    bool resourceOpen = s->resourceOpen;
    auto resource = s->resource;
    // The state is settled before any event goes out. A handler that stops the frame again then
    // finds it Idle, and the failure is reported once.
    s->phase = Phase::Idle;
    s->resourceOpen = false;
    s->mimePending = false;
    // False once resourceDidFinish has been sent. A page stopped while its child frames load
    // therefore fails as a load, but its main resource does not fail as well.
    if (resourceOpen) events_->resourceDidFail(resource, error);
    if (committed) events_->didFailLoad(frame, error);
    else events_->didFailProvisionalLoad(frame, error);
    endLoad(frame);
}

void HeadlessEngine::commit(Frame& frame) {
    auto* s = state(frame);
    std::uint64_t generation = s->generation;
    // The old page's model is cut off before the commit is announced, so it cannot act on the
    // frame once the new document has taken over.
    detachModel(*s);
    s->phase = Phase::Committed;
    events_->didCommitLoad(frame);
    if (!current(frame, generation)) return;
    s = state(frame);
    // A fresh script world for the new document.
    auto window = ScriptObject::make();
    auto document = ScriptObject::make();
    auto url = frame.dataSource() ? frame.dataSource()->request().url() : s->request.url();
    (void)document->setValue("title", "");  // plain members cannot raise
    (void)document->setValue("readyState", "loading");
    (void)document->setValue("URL", url ? url->absoluteString() : std::string());
    (void)window->setValue("document", ScriptValue(document));
    (void)window->setValue("location", ScriptValue(locationObject(url)));
    std::weak_ptr<Frame> weak = frame.shared_from_this();
    // Asks the page's model first and falls back to the interpreter when the model has no answer.
    // The model is looked up at each evaluation, because finishDocument attaches it after this
    // window is made.
    window->setEvaluator([this, weak](ScriptObject& global, std::string_view script) -> ScriptResult {
        auto frame = weak.lock();
        auto* s = frame ? state(*frame) : nullptr;
        if (s && s->model) {
            if (auto answered = s->model->answerScript(script)) return *answered;
        }
        return interpret(global, script);
    });
    s->window = window;
    s->documentObject = document;
    s->pendingChildren = 0;
    // Sent once the new window is in place and before finishDocument starts the page's model, so
    // objects a delegate adds to the window are there when the model starts.
    events_->didClearWindowObject(frame, window);
}

void HeadlessEngine::finishDocument(Frame& frame) {
    auto* s = state(frame);
    std::uint64_t generation = s->generation;
    auto keep = frame.shared_from_this();
    // A body without any bytes never passed through receiveData's commit, so it happens here.
    if (s->phase == Phase::Provisional) {
        commit(frame);
        if (!current(frame, generation)) return;
        s = state(frame);
    }
    // The reply's URL is the base, which after redirects is that of the last hop. Supplied text
    // uses its request's URL, which may be absent.
    auto base = s->response ? std::optional<net::URL>(s->response->url()) : s->request.url();
    if (s->substitute) base = s->request.url();
    std::string html = isHTML(s->response) ? std::string(reinterpret_cast<const char*>(s->body.bytes()), s->body.length()) : std::string();
    auto document = Document::parse(html, base);
    if (auto dataSource = frame.dataSource()) dataSource->setDocument(document);
    (void)s->documentObject->setValue("title", document->title());  // plain members cannot raise
    (void)s->documentObject->setValue("readyState", "interactive");
    if (!document->title().empty()) {
        events_->didReceiveTitle(frame, document->title());
        if (!current(frame, generation)) return;
        s = state(frame);
    }
    // The page's scripts: its model, if it names one or its URL has one.
    auto url = base ? base->absoluteString() : std::string();
    if (auto factory = PageModel::factoryFor(document->metaContent(PageModel::kMetaName), url)) {
        if (auto model = (*factory)()) {
            // Stored before attach and didStart, so scripts evaluated during those calls already
            // reach the model through the window's evaluator.
            s->model = model;
            model->attach(*this, frame.shared_from_this(), s->window);
            model->didStart();
            if (!current(frame, generation)) return;
            s = state(frame);
        }
    }
    // Cleared before the event, so that an interruption from inside the handler does not report
    // the finished resource as failed too.
    s->resourceOpen = false;
    events_->resourceDidFinish(s->resource);
    if (!current(frame, generation)) return;
    s = state(frame);
    // Child frames load before the parent's load ends; the count holds one for the loop itself, so that a
    // child that ends at once does not end the parent's load before its siblings exist.
    s->pendingChildren = 1;
    for (const auto& element : document->frames()) {
        auto child = events_->createChildFrame(frame, element.name, document->elements()[element.element]);
        if (!current(frame, generation)) return;
        // The creator may decline a frame; it is then not counted and the parent does not wait for
        // it.
        if (!child) continue;
        // Set before the navigation begins, because beginNavigation reads it to recognise a first
        // child load and the policy may answer, even refuse, within that very call.
        stateFor(*child).parentWaiting = true;
        state(frame)->pendingChildren++;
        net::URLRequest request(element.url ? *element.url : *net::URL::parse("about:blank"));
        // A frame element's first load is started by the document that holds it.
        beginNavigation(*child, &frame, std::move(request), NavigationType::Other, std::nullopt, std::nullopt);
        if (!current(frame, generation)) return;
    }
    // Gives back the loop's own count. With two children the count reaches 3; if one ends at once
    // it is 2, this line makes it 1, and the second child's childDone brings it to 0 and completes
    // the parent.
    if (--state(frame)->pendingChildren == 0) completeLoad(frame);
}

void HeadlessEngine::childDone(Frame& child) {
    auto* s = state(child);
    if (!s || !s->parentWaiting) return;
    // Cleared at the first call, so that a child's later loads and stops do not lower the parent's
    // count again.
    s->parentWaiting = false;
    auto parent = child.parentFrame();
    if (!parent) return;
    auto* p = state(*parent);
    // A parent that failed, was stopped or has begun another provisional load no longer takes part
    // in the count.
    if (!p || p->phase != Phase::Committed || p->pendingChildren <= 0) return;
    if (--p->pendingChildren == 0 && p->bodyComplete) completeLoad(*parent);
}

void HeadlessEngine::completeLoad(Frame& frame) {
    auto* s = state(frame);
    std::uint64_t generation = s->generation;
    auto keep = frame.shared_from_this();
    // Set before the model and delegate are called: a stop from one of them then no longer counts
    // as interrupting the load, while current() still holds for a completed one.
    s->phase = Phase::Complete;
    auto model = s->model;
    if (model) {
        // The ready state changes before didLoad, so the page's load handler already sees
        // "complete".
        model->setReadyState("complete");
        if (!current(frame, generation)) return;
        model->didLoad();
        if (!current(frame, generation)) return;
    } else if (s->documentObject) {
        (void)s->documentObject->setValue("readyState", "complete");  // plain members cannot raise
    }
    events_->didFinishLoad(frame);
    endLoad(frame);
}

// Success and failure both pass through here, so a child that fails releases its parent just as
// one that finishes does.
void HeadlessEngine::endLoad(Frame& frame) { childDone(frame); }

void HeadlessEngine::loadResource(Frame& frame, net::URLRequest request, ResourceDone done) {
    ZK_DCHECK_MAIN_THREAD();
    if (closed_) {
        // On a closed engine the requester is answered at once, inside this call, and no resource
        // events are sent.
        if (done) done(nullptr, base::Data(), cancelledError(request));
        return;
    }
    auto id = events_->resourceIdentifier(frame, request, false);
    auto client = std::make_shared<SubresourceClient>(*this, id, std::move(done));
    // This list keeps the client reachable for close() until end() takes it out.
    subresources_.push_back(client);
    // The first will-send comes from the connection, as every later one.
    client->setConnection(net::URLConnection::make(std::move(request), client, true, context_));
}

void HeadlessEngine::titleChanged(Frame& frame, const std::string& title) {
    if (closed_) return;
    events_->didReceiveTitle(frame, title);
}

// Stopping and closing.

void HeadlessEngine::cancelConnection(State& state) {
    // Detached before the cancel, so nothing the connection still sends can come back into the
    // load being torn down.
    if (state.client) state.client->detach();
    state.client.reset();
    if (state.connection) state.connection->cancel();
    state.connection.reset();
}

void HeadlessEngine::stopFrame(Frame& frame, bool report) {
    // Children stop before their parent, so their failures are reported first.
    for (const auto& child : frame.childFrames()) stopFrame(*child, report);
    auto* s = state(frame);
    if (!s) return;
    // Raised even when no load is running, to invalidate a navigation still waiting for its policy
    // answer.
    s->decision++;
    if (s->phase == Phase::Provisional || s->phase == Phase::Committed) {
        if (report) {
            interrupt(frame, cancelledError(s->request));
        } else {
            cancelConnection(*s);
            s->phase = Phase::Idle;
        }
    }
}

void HeadlessEngine::stopLoading(Frame& frame) {
    if (closed_) return;
    auto keep = frame.shared_from_this();
    stopFrame(frame, true);
}

ScriptResult HeadlessEngine::evaluate(Frame& frame, std::string_view script) {
    ZK_DCHECK_MAIN_THREAD();
    auto* s = state(frame);
    // With no document committed yet the result is an empty value, not an error.
    if (closed_ || !s || !s->window) return ScriptValue();
    // Holds the window during the call, since the script may navigate or close the frame and so
    // release the state's reference.
    auto window = s->window;
    return window->evaluate(script);
}

std::shared_ptr<ScriptObject> HeadlessEngine::windowObject(Frame& frame) {
    auto* s = state(frame);
    // During a provisional load this is still the previous document's window; commit() swaps it.
    return closed_ || !s ? nullptr : s->window;
}

void HeadlessEngine::detachModel(State& state) {
    // Resetting the pointer alone would not be enough, as others may hold the model too:
    // completeLoad keeps a copy while calling it.
    if (state.model) state.model->detach();
    state.model.reset();
}

// Tears down the frame and its descendants without sending load events. The entry must go because
// its key is a plain address, which a later frame could be given again.
void HeadlessEngine::frameWillClose(Frame& frame) {
    for (const auto& child : frame.childFrames()) frameWillClose(*child);
    auto found = states_.find(&frame);
    if (found == states_.end()) return;
    cancelConnection(found->second);
    detachModel(found->second);
    states_.erase(found);
}

std::shared_ptr<DOMNode> HeadlessEngine::nodeAtPoint(ui::Point point) {
    if (closed_ || !view_ || !view_->mainFrame()) return nullptr;
    State* main = state(*view_->mainFrame());
    // Only the main frame's model is asked. Without a model, as for a plain document, there is no
    // node.
    return main && main->model ? main->model->nodeAtPoint(point) : nullptr;
}

void HeadlessEngine::close() {
    if (closed_) return;
    // Set before anything is torn down, so policy answers and calls that arrive meanwhile or later
    // find the engine closed and return.
    closed_ = true;
    for (auto& [frame, state] : states_) {
        cancelConnection(state);
        detachModel(state);
    }
    states_.clear();
    // Moved out first, so the loop below runs over a list that nothing else changes. Requesters of
    // these resources are not called back.
    auto subresources = std::move(subresources_);
    subresources_.clear();
    for (const auto& client : subresources) client->cancel();
}

}  // namespace web::detail
