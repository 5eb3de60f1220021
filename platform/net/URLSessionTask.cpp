/*
 * Runs one load from resume() to a single completion. resume() merges the session's settings into
 * a copy of the request and starts a Loader, whose events come back through Client; that gathers
 * the body in memory or writes it to a temporary file. A finish, a failure and a cancellation all
 * end in complete(), where the first to arrive wins. The mutex guards the loader, response and
 * error, while body, file and completed_ belong to the session's queue.
 */
#include "net/URLSessionTask.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/DispatchQueue.h"
#include "base/FileDescriptor.h"
#include "base/Paths.h"
#include "net/HTTPURLResponse.h"
#include "net/Loader.h"
#include "net/URLError.h"
#include "net/URLSession.h"

namespace net {

// Hands the loader's events to the task, on the session's queue; keeps the task alive meanwhile.
class URLSessionTask::Client : public Loader::Client {
public:
    explicit Client(std::shared_ptr<URLSessionTask> task) : task_(std::move(task)) {}

    std::optional<URLRequest> willSendRequest(URLRequest request, const std::shared_ptr<URLResponse>& redirect) override {
        auto& delegate = task_->session_->delegate();
        auto http = asHTTP(redirect);
        // Without an HTTP redirect reply or a delegate there is nobody to ask, so the request goes
        // on unchanged.
        if (!http || !delegate) return request;
        return delegate->willPerformHTTPRedirection(*task_->session_, *task_, http, std::move(request));
    }
    void didReceiveResponse(const std::shared_ptr<URLResponse>& response) override {
        ZK_DCHECK_ON_SEQUENCE(task_->queue_);
        {
            std::lock_guard lock(task_->mutex_);
            task_->response_ = response;
        }
        // Each response starts the body afresh, so bytes gathered for an earlier one are not mixed
        // into the next.
        if (task_->kind_ == Kind::Download) openDownloadFile();
        else task_->body_ = base::Data();
        if (!hasCompletion())
            if (auto& d = task_->session_->delegate()) d->didReceiveResponse(*task_->session_, *task_, response);
    }
    void didReceiveData(const base::Data& data) override {
        ZK_DCHECK_ON_SEQUENCE(task_->queue_);
        task_->received_ += static_cast<std::int64_t>(data.length());
        if (task_->kind_ == Kind::Download) {
            writeDownload(data);
            if (!hasCompletion())
                if (auto& d = task_->session_->delegate()) {
                    const auto response = task_->response();
                    // For a body announced as 1000 bytes arriving as 400 and then 600, the
                    // delegate gets 400, 400, 1000 and then 600, 1000, 1000.
                    d->didWriteData(*task_->session_, *task_, static_cast<std::int64_t>(data.length()), task_->received_.load(),
                                    response ? response->expectedContentLength() : -1);
                }
            return;
        }
        if (hasCompletion()) task_->body_.append(data);
        else if (auto& d = task_->session_->delegate()) d->didReceiveData(*task_->session_, *task_, data);
    }
    void didSendBodyData(std::int64_t sent, std::int64_t total, std::int64_t expected) override {
        task_->sent_ = total;
        // Upload progress and challenges go to the delegate even when the task has a completion
        // handler.
        if (auto& d = task_->session_->delegate()) d->didSendBodyData(*task_->session_, *task_, sent, total, expected);
    }
    void didReceiveAuthenticationChallenge(const std::shared_ptr<AuthenticationChallenge>& challenge) override {
        if (auto& d = task_->session_->delegate()) d->didReceiveChallenge(*task_->session_, *task_, challenge);
        else challenge->performDefaultHandling();
    }
    void didFinishLoading() override { task_->complete(std::nullopt); }
    void didFailWithError(const base::Error& error) override { task_->complete(error); }

private:
    bool hasCompletion() const {
        return task_->kind_ == Kind::Download ? static_cast<bool>(task_->downloadCompletion_)
                                              : static_cast<bool>(task_->dataCompletion_);
    }
    void openDownloadFile() {
        auto& t = *task_;
        // A later response replaces the download: the earlier file is closed and removed first, or
        // its descriptor would leak.
        if (t.downloadFile_ >= 0) {
            ::close(t.downloadFile_);
            std::error_code ec;
            std::filesystem::remove(t.downloadPath_, ec);
        }
        std::error_code ec;
        std::filesystem::create_directories(base::Paths::temporary(), ec);
        std::string pattern = base::Paths::temporary() + "/zk-download-XXXXXX";
        // mkstemp replaces the X's in place, so afterwards pattern holds the real path.
        t.downloadFile_ = ::mkstemp(pattern.data());
        t.downloadPath_ = t.downloadFile_ >= 0 ? pattern : std::string();
        // A failure here or in a write does not stop the load; complete() turns the flag into an
        // error at the end.
        t.downloadFailed_ = t.downloadFile_ < 0;
    }
    void writeDownload(const base::Data& data) {
        auto& t = *task_;
        if (t.downloadFile_ < 0) return;
        if (!base::writeAll(t.downloadFile_, data.bytes(), data.length())) t.downloadFailed_ = true;
    }

    std::shared_ptr<URLSessionTask> task_;
};

URLSessionTask::URLSessionTask(MadeBySession, Kind kind, std::uint64_t identifier, URLRequest&& request,
                               std::shared_ptr<URLSession> session)
    : kind_(kind), identifier_(identifier), original_(std::move(request)), session_(std::move(session)) {}

// Cleans up after a task that never went through complete(), which otherwise has already reset
// both the descriptor and the path.
URLSessionTask::~URLSessionTask() {
    if (downloadFile_ >= 0) ::close(downloadFile_);
    if (!downloadPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(downloadPath_, ec);
    }
}

std::shared_ptr<URLResponse> URLSessionTask::response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

std::optional<base::Error> URLSessionTask::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void URLSessionTask::resume() {
    State expected = State::Suspended;
    // Only a suspended task starts; a second resume(), or one after cancel(), does nothing.
    if (!state_.compare_exchange_strong(expected, State::Running)) return;
    URLRequest request = original_;
    const auto& config = session_->configuration();
    for (const auto& [name, value] : config.httpAdditionalHeaders().fields())
        if (!request.allHTTPHeaderFields().contains(name)) request.setValue(value, name);
    // The session can switch cookies off but not on: a request that declined them keeps its
    // choice.
    if (!config.httpShouldSetCookies()) request.setHTTPShouldHandleCookies(false);
    auto loader = std::make_shared<Loader>(std::move(request), session_->loaderDispatch_, std::make_shared<Client>(shared_from_this()),
                                           Loader::Options{.context = config.loadingContext(),
                                                           .resourceTimeout = config.timeoutIntervalForResource()});
    {
        std::lock_guard lock(mutex_);
        // Stored before start() so that cancel() can find the loader once events begin.
        loader_ = loader;
    }
    loader->start();
}

void URLSessionTask::cancel() {
    // A completion on the queue may end the task meanwhile: it must stay Completed.
    State s = state_.load();
    do {
        if (s == State::Completed || s == State::Canceling) return;
    } while (!state_.compare_exchange_weak(s, State::Canceling));
    std::shared_ptr<Loader> loader;
    {
        std::lock_guard lock(mutex_);
        loader = loader_;
    }
    if (loader) loader->cancel();
    auto self = shared_from_this();
    // Completes the task without waiting for the loader, so a task that was never resumed also
    // gets its error. If the load ended first, completed_ makes this a no-op.
    session_->delegateQueue()->async([self] {
        self->complete(URLError::make(URLErrorCancelled, self->original_.url()));
    });
}

void URLSessionTask::complete(std::optional<base::Error> error) {
    ZK_DCHECK_ON_SEQUENCE(queue_);
    if (completed_) return;
    completed_ = true;
    // Dropping loader_ below may release the last other reference to this task, so one is held to
    // the end.
    auto self = shared_from_this();
    std::shared_ptr<URLResponse> response;
    {
        std::lock_guard lock(mutex_);
        error_ = error;
        response = response_;
    }
    if (downloadFile_ >= 0) {
        ::close(downloadFile_);
        downloadFile_ = -1;
    }
    // The load's own error takes precedence; a write failure is reported only when the load
    // succeeded.
    if (!error && downloadFailed_) error = URLError::make(URLErrorCannotWriteToFile, original_.url());
    // Set before the handlers run, so cancel() called from one returns at once and
    // finishTasksAndInvalidate() counts this task as ended.
    state_ = State::Completed;
    auto& delegate = session_->delegate();
    if (kind_ == Kind::Download) {
        std::optional<std::string> path;
        if (!error && !downloadPath_.empty()) path = downloadPath_;
        if (downloadCompletion_) {
            // Moved out and cleared so that whatever the handler captured, perhaps this very task,
            // is released when it returns.
            auto completion = std::move(downloadCompletion_);
            downloadCompletion_ = nullptr;
            completion(path, response, error);
        } else if (delegate) {
            if (path) delegate->didFinishDownloading(*session_, *this, *path);
            delegate->didCompleteWithError(*session_, *this, error);
        }
        if (!downloadPath_.empty()) {
            std::error_code ec;
            // The receiver must move or copy the file before returning. If it was moved away,
            // there is nothing left to remove and ec absorbs any error.
            std::filesystem::remove(downloadPath_, ec);
            downloadPath_.clear();
        }
    } else if (dataCompletion_) {
        auto completion = std::move(dataCompletion_);
        dataCompletion_ = nullptr;
        completion(std::move(body_), response, error);
        body_ = base::Data();
    } else if (delegate) {
        delegate->didCompleteWithError(*session_, *this, error);
    }
    {
        std::lock_guard lock(mutex_);
        // The loader was given a Client that owns this task, so letting go of it here keeps the
        // two from holding each other alive.
        loader_.reset();
    }
    // Comes last, so the session reports its invalidation only after this task's own handlers have
    // returned.
    session_->taskEnded(*this);
}

}  // namespace net
