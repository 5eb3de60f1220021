/*
 * Runs a load through a Loader in two ways. An asynchronous connection gives the loader an
 * executor that posts to the starting thread's run loop and a client that forwards each event to
 * the delegate. The synchronous send gives it an executor that fills a local queue, which the
 * calling thread drains itself until the client marks the shared state done. In both, the client
 * is handed to the loader, and letting go of it is part of how the load ends.
 */
#include "net/URLConnection.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "base/RunLoop.h"
#include "base/SequenceChecker.h"
#include "base/Thread.h"
#include "net/Loader.h"

namespace net {

bool URLConnectionDelegate::canAuthenticateAgainstProtectionSpace(URLConnection&, const ProtectionSpace& space) {
    auto m = space.authenticationMethod();
    return m != ProtectionSpace::AuthenticationMethod::ServerTrust &&
           m != ProtectionSpace::AuthenticationMethod::ClientCertificate;
}

// Hands the loader's events to the delegate; keeps the connection alive while the load runs.
class URLConnection::Client : public Loader::Client {
public:
    Client(std::shared_ptr<URLConnection> connection, std::shared_ptr<URLConnectionDelegate> delegate)
        : connection_(std::move(connection)), delegate_(std::move(delegate)) {}

    std::optional<URLRequest> willSendRequest(URLRequest request, const std::shared_ptr<URLResponse>& redirect) override {
        return delegate_->willSendRequest(*connection_, std::move(request), redirect);
    }
    void didReceiveResponse(const std::shared_ptr<URLResponse>& r) override { delegate_->didReceiveResponse(*connection_, r); }
    void didReceiveData(const base::Data& d) override { delegate_->didReceiveData(*connection_, d); }
    void didSendBodyData(std::int64_t a, std::int64_t b, std::int64_t c) override {
        delegate_->didSendBodyData(*connection_, a, b, c);
    }
    std::optional<CachedURLResponse> willCacheResponse(CachedURLResponse proposed) override {
        return delegate_->willCacheResponse(*connection_, std::move(proposed));
    }
    bool canAuthenticateAgainstProtectionSpace(const ProtectionSpace& space) override {
        return delegate_->canAuthenticateAgainstProtectionSpace(*connection_, space);
    }
    void didReceiveAuthenticationChallenge(const std::shared_ptr<AuthenticationChallenge>& c) override {
        delegate_->didReceiveAuthenticationChallenge(*connection_, c);
    }
    void didFinishLoading() override { delegate_->didFinishLoading(*connection_); }
    void didFailWithError(const base::Error& e) override { delegate_->didFailWithError(*connection_, e); }

private:
    // Connection, loader and client form a ring of shared pointers while the load runs; it opens
    // when the loader lets go of this client.
    std::shared_ptr<URLConnection> connection_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
};

URLConnection::URLConnection(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate,
                             std::shared_ptr<LoadingContext> context)
    : original_(std::move(request)), context_(std::move(context)), delegate_(std::move(delegate)) {
    // The client calls the delegate without a null check, so a missing one becomes an object with
    // the default behaviour.
    if (!delegate_) delegate_ = std::make_shared<URLConnectionDelegate>();
}

URLConnection::~URLConnection() = default;

std::shared_ptr<URLConnection> URLConnection::make(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate,
                                                   bool startImmediately, std::shared_ptr<LoadingContext> context) {
    // The constructor is private, so make_shared cannot be used. Starting waits until the shared
    // pointer exists because start() calls shared_from_this().
    std::shared_ptr<URLConnection> connection(new URLConnection(std::move(request), std::move(delegate), std::move(context)));
    if (startImmediately) connection->start();
    return connection;
}

void URLConnection::start() {
    // The first start moves delegate_ out, so a second pass would hand its new client a null
    // delegate.
    if (started_) return;
    started_ = true;
    std::shared_ptr<base::RunLoop> loop = base::Thread::current()->runLoopShared();
    Loader::Executor executor = [loop](std::function<void()> task) { loop->perform(std::move(task)); };
    // The load owns the delegate from now on and lets go of it when it ends, so a delegate that keeps
    // its connection does not keep itself alive.
    loader_ = std::make_shared<Loader>(original_, std::move(executor), std::make_shared<Client>(shared_from_this(), std::move(delegate_)),
                                       Loader::Options{.context = context_});
    loader_->start();
}

void URLConnection::cancel() {
    if (loader_) loader_->cancel();
}

URLRequest URLConnection::currentRequest() const { return loader_ ? loader_->currentRequest() : original_; }

namespace {

// Tasks drained by the waiting caller of the synchronous send.
struct LocalQueue {
    base::Mutex mutex;
    std::condition_variable_any ready;
    std::deque<std::function<void()>> tasks;

    void push(std::function<void()> task) {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        ready.notify_one();
    }
    std::function<void()> pop() {
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups and tasks pushed before the wait began.
        ready.wait(lock, [&] { return !tasks.empty(); });
        auto task = std::move(tasks.front());
        tasks.pop_front();
        // The task runs in the caller, after the lock is released, so it may push further tasks
        // without deadlock.
        return task;
    }
};

// What the waiting caller and the client share: the client may outlive the call (the last task that
// holds it can go with the queue on the I/O thread), so neither writes into the caller's frame.
struct SynchronousState {
    URLConnection::SynchronousResult result;
    bool done = false;
};

class SynchronousClient : public Loader::Client {
public:
    explicit SynchronousClient(std::shared_ptr<SynchronousState> state) : state_(std::move(state)) {}
    // The loader lets go of its client when it ends, whatever the road (a refused first request too).
    ~SynchronousClient() override { state_->done = true; }
    void didReceiveResponse(const std::shared_ptr<URLResponse>& r) override { state_->result.response = r; }
    void didReceiveData(const base::Data& d) override { state_->result.data.append(d); }
    bool failsUnansweredChallenge() const override { return true; }
    void didFinishLoading() override { state_->done = true; }
    void didFailWithError(const base::Error& e) override {
        state_->result.error = e;
        // A response may have arrived before the failure; it is dropped so that the result carries
        // none, while the body bytes received so far stay.
        state_->result.response.reset();
        state_->done = true;
    }

private:
    std::shared_ptr<SynchronousState> state_;
};

}  // namespace

URLConnection::SynchronousResult URLConnection::sendSynchronousRequest(const URLRequest& request,
                                                                       std::shared_ptr<LoadingContext> context) {
    auto state = std::make_shared<SynchronousState>();
    auto queue = std::make_shared<LocalQueue>();
    // The weak pointer lets a task that arrives after the call has returned be dropped; while the
    // call waits, its own strong pointer keeps the queue alive.
    Loader::Executor executor = [weak = std::weak_ptr<LocalQueue>(queue)](std::function<void()> task) {
        if (auto q = weak.lock()) q->push(std::move(task));
    };
    // The client is handed over without keeping a pointer here, since a second owner would hold
    // back the destructor that sets done.
    auto loader = std::make_shared<Loader>(request, executor, std::make_shared<SynchronousClient>(state),
                                           Loader::Options{.context = std::move(context)});
    // done is tested before each pop: if start() has already ended the load, the loop does not
    // wait for a task that may never come.
    loader->start();
    while (!state->done) queue->pop()();
    return state->result;
}

}  // namespace net
