/*
 * Creates sessions and their tasks, and tracks the tasks weakly until they end so that
 * invalidation can be reported. A task holds its session strongly, while the session's list does
 * not keep tasks alive. Once invalid_ is set under the mutex, makeTask returns null; the delegate
 * is told when the list runs empty, either from taskEnded or from a block on the queue.
 */
#include "net/URLSession.h"

#include "base/DispatchQueue.h"
#include "net/Loader.h"
#include "net/URLError.h"

namespace net {

// One counter serves all sessions, so identifiers are unique across them; a task refused by an
// invalid session still uses one up.
std::atomic<std::uint64_t> URLSession::nextIdentifier_{1};

std::shared_ptr<URLSession> URLSession::shared() {
    // The pointer is never deleted, so the shared session outlives static destruction at exit.
    static auto* session = new std::shared_ptr<URLSession>(make());
    return *session;
}

std::shared_ptr<URLSession> URLSession::make(URLSessionConfiguration configuration, std::shared_ptr<URLSessionDelegate> delegate,
                                             std::shared_ptr<base::DispatchQueue> delegateQueue) {
    if (!delegateQueue) delegateQueue = base::DispatchQueue::serial("com.zelkara.net.session");
    return std::shared_ptr<URLSession>(new URLSession(std::move(configuration), std::move(delegate), std::move(delegateQueue)));
}

namespace {
// The functions hold the queue by pointer (no allocation of their own); the dispatch keeps it.
std::shared_ptr<const LoaderDispatch> makeLoaderDispatch(const std::shared_ptr<base::DispatchQueue>& queue) {
    auto dispatch = std::make_shared<LoaderDispatch>();
    // The raw pointer stays valid as long as the dispatch lives, because keepAlive owns the queue.
    base::DispatchQueue* q = queue.get();
    dispatch->executor = [q](std::function<void()> task) { q->async(std::move(task)); };
    dispatch->runInline = [q](std::function<void()>& task) { return q->runIfIdle(task); };
    dispatch->keepAlive = queue;
    return dispatch;
}
}  // namespace

URLSession::URLSession(URLSessionConfiguration configuration, std::shared_ptr<URLSessionDelegate> delegate,
                       std::shared_ptr<base::DispatchQueue> queue)
    : configuration_(std::move(configuration)), delegate_(std::move(delegate)), queue_(std::move(queue)),
      loaderDispatch_(makeLoaderDispatch(queue_)) {}

URLSession::~URLSession() = default;

std::shared_ptr<URLSessionTask> URLSession::makeTask(URLSessionTask::Kind kind, URLRequest&& request) {
    auto task = std::make_shared<URLSessionTask>(URLSessionTask::MadeBySession(), kind, nextIdentifier_++, std::move(request),
                                                 shared_from_this());
    std::lock_guard lock(mutex_);
    if (invalid_) return nullptr;
    // A task dropped without ever being resumed never reaches taskEnded, so its dead entry is
    // swept here.
    std::erase_if(tasks_, [](const std::weak_ptr<URLSessionTask>& t) { return t.expired(); });
    tasks_.push_back(task);
    return task;
}

std::shared_ptr<URLSessionTask> URLSession::dataTask(URLRequest request, URLSessionTask::DataCompletion completion) {
    auto task = makeTask(URLSessionTask::Kind::Data, std::move(request));
    // Set before the task is handed out, so no resume() can run ahead of the handler.
    if (task) task->dataCompletion_ = std::move(completion);
    return task;
}

std::shared_ptr<URLSessionTask> URLSession::uploadTask(URLRequest request, base::Data body, URLSessionTask::DataCompletion completion) {
    // Replaces any body the request already carried, a stream included.
    request.setHTTPBody(std::move(body));
    auto task = makeTask(URLSessionTask::Kind::Upload, std::move(request));
    if (task) task->dataCompletion_ = std::move(completion);
    return task;
}

std::shared_ptr<URLSessionTask> URLSession::uploadTaskFromFile(URLRequest request, const std::string& path,
                                                               URLSessionTask::DataCompletion completion) {
    auto stream = BodyStream::fromFile(path);
    if (!stream) return nullptr;
    request.setHTTPBodyStream(std::move(stream));
    auto task = makeTask(URLSessionTask::Kind::Upload, std::move(request));
    if (task) task->dataCompletion_ = std::move(completion);
    return task;
}

std::shared_ptr<URLSessionTask> URLSession::downloadTask(URLRequest request, URLSessionTask::DownloadCompletion completion) {
    auto task = makeTask(URLSessionTask::Kind::Download, std::move(request));
    if (task) task->downloadCompletion_ = std::move(completion);
    return task;
}

void URLSession::finishTasksAndInvalidate() {
    bool idle;
    {
        std::lock_guard lock(mutex_);
        invalid_ = true;
        // A Completed task may still be inside its handler. When that handler calls this method,
        // the list can empty here and again in taskEnded, and both paths then try to report.
        std::erase_if(tasks_, [](const std::weak_ptr<URLSessionTask>& t) {
            auto task = t.lock();
            return !task || task->state() == URLSessionTask::State::Completed;
        });
        idle = tasks_.empty();
    }
    if (idle && delegate_) {
        auto self = shared_from_this();
        queue_->async([self] {
            // Read and written on the queue only; whichever path comes second finds it set, so the
            // delegate hears of the invalidation once.
            if (self->invalidationReported_) return;
            self->invalidationReported_ = true;
            self->delegate_->didBecomeInvalid(*self);
        });
    }
}

void URLSession::invalidateAndCancel() {
    std::vector<std::shared_ptr<URLSessionTask>> running;
    {
        std::lock_guard lock(mutex_);
        // Strong references are taken under the lock and cancelled after it is released, so the
        // tasks stay alive and cancel() runs without the session's mutex held.
        for (auto& weak : tasks_)
            if (auto t = weak.lock()) running.push_back(t);
    }
    finishTasksAndInvalidate();
    for (auto& t : running) t->cancel();
}

void URLSession::taskEnded(URLSessionTask& task) {
    bool reportInvalid = false;
    {
        std::lock_guard lock(mutex_);
        // The ending task is still alive, so it is matched by address; expired entries go with it.
        std::erase_if(tasks_, [&](const std::weak_ptr<URLSessionTask>& t) {
            auto locked = t.lock();
            return !locked || locked.get() == &task;
        });
        reportInvalid = invalid_ && tasks_.empty() && !invalidationReported_;
    }
    // Called with the mutex released, so the delegate may call back into the session.
    if (reportInvalid && delegate_) {
        invalidationReported_ = true;
        delegate_->didBecomeInvalid(*this);
    }
}

}  // namespace net
