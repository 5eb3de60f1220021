#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Data.h"
#include "base/SequenceChecker.h"
#include "net/URLRequest.h"
#include "net/URLSessionConfiguration.h"
#include "net/URLSessionDelegate.h"
#include "net/URLSessionTask.h"

namespace base {
class DispatchQueue;
}

namespace net {

struct LoaderDispatch;

// Makes tasks that share a configuration, a delegate and a delegate queue: every delegate call and
// completion handler runs on that queue (a serial queue of the session's own when none is named).
class URLSession : public std::enable_shared_from_this<URLSession> {
public:
    static std::shared_ptr<URLSession> shared();
    static std::shared_ptr<URLSession> make(URLSessionConfiguration configuration = URLSessionConfiguration::defaultConfiguration(),
                                            std::shared_ptr<URLSessionDelegate> delegate = nullptr,
                                            std::shared_ptr<base::DispatchQueue> delegateQueue = nullptr);
    ~URLSession();

    std::shared_ptr<URLSessionTask> dataTask(URLRequest request, URLSessionTask::DataCompletion completion = {});
    std::shared_ptr<URLSessionTask> uploadTask(URLRequest request, base::Data body, URLSessionTask::DataCompletion completion = {});
    // Null when the file cannot be opened.
    std::shared_ptr<URLSessionTask> uploadTaskFromFile(URLRequest request, const std::string& path,
                                                       URLSessionTask::DataCompletion completion = {});
    std::shared_ptr<URLSessionTask> downloadTask(URLRequest request, URLSessionTask::DownloadCompletion completion = {});

    // No new tasks; running ones go on. The delegate hears didBecomeInvalid when the last one ends.
    void finishTasksAndInvalidate();
    // No new tasks; running ones are cancelled.
    void invalidateAndCancel();

    const std::shared_ptr<base::DispatchQueue>& delegateQueue() const { return queue_; }
    const std::shared_ptr<URLSessionDelegate>& delegate() const { return delegate_; }
    const URLSessionConfiguration& configuration() const { return configuration_; }

private:
    friend class URLSessionTask;
    URLSession(URLSessionConfiguration configuration, std::shared_ptr<URLSessionDelegate> delegate,
               std::shared_ptr<base::DispatchQueue> queue);
    std::shared_ptr<URLSessionTask> makeTask(URLSessionTask::Kind kind, URLRequest&& request);
    void taskEnded(URLSessionTask& task);

    URLSessionConfiguration configuration_;
    std::shared_ptr<URLSessionDelegate> delegate_;
    std::shared_ptr<base::DispatchQueue> queue_;
    // Where the loads of its tasks run: on the queue.
    std::shared_ptr<const LoaderDispatch> loaderDispatch_;
    base::Mutex mutex_;
    std::vector<std::weak_ptr<URLSessionTask>> tasks_;
    bool invalid_ = false;
    bool invalidationReported_ = false;
    static std::atomic<std::uint64_t> nextIdentifier_;
};

}  // namespace net
