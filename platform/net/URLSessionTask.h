#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "net/URLRequest.h"
#include "net/URLResponse.h"

namespace net {

class Loader;
class URLSession;

// One load of a session: a data task (body in memory), an upload task (a data task whose request
// carries the body) or a download task (body in a temporary file, removed after the completion
// returns). Made suspended; resume() starts it. Completion handlers run once, on the session's queue.
class URLSessionTask : public std::enable_shared_from_this<URLSessionTask> {
public:
    enum class Kind { Data, Upload, Download };
    enum class State { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };
    using DataCompletion = std::function<void(base::Data, std::shared_ptr<URLResponse>, std::optional<base::Error>)>;
    // The file path is set on success only.
    using DownloadCompletion =
        std::function<void(std::optional<std::string>, std::shared_ptr<URLResponse>, std::optional<base::Error>)>;

    // Made by URLSession alone: the key is its to make.
    class MadeBySession {
        friend class URLSession;
        MadeBySession() = default;
    };
    URLSessionTask(MadeBySession, Kind kind, std::uint64_t identifier, URLRequest&& request, std::shared_ptr<URLSession> session);
    ~URLSessionTask();

    Kind kind() const { return kind_; }
    std::uint64_t taskIdentifier() const { return identifier_; }
    const URLRequest& originalRequest() const { return original_; }
    State state() const { return state_.load(); }
    // On the session's queue: the latest response, the final error, byte counts.
    std::shared_ptr<URLResponse> response() const;
    [[nodiscard]] std::optional<base::Error> error() const;
    std::int64_t countOfBytesReceived() const { return received_.load(); }
    std::int64_t countOfBytesSent() const { return sent_.load(); }

    void resume();
    // Ends the load; the completion (or the delegate) gets -999 exactly once. Any thread.
    void cancel();

private:
    friend class URLSession;
    class Client;
    void complete(std::optional<base::Error> error);

    const Kind kind_;
    const std::uint64_t identifier_;
    URLRequest original_;
    std::shared_ptr<URLSession> session_;
    DataCompletion dataCompletion_;
    DownloadCompletion downloadCompletion_;

    mutable base::Mutex mutex_;
    std::shared_ptr<Loader> loader_;
    std::shared_ptr<URLResponse> response_;
    std::optional<base::Error> error_;
    std::atomic<State> state_{State::Suspended};
    std::atomic<std::int64_t> received_{0};
    std::atomic<std::int64_t> sent_{0};

    // The session queue's: the state below is touched from its tasks only.
    base::SequenceChecker queue_{base::SequenceChecker::Bind::OnFirstUse};
    bool completed_ = false;
    base::Data body_;
    std::string downloadPath_;
    int downloadFile_ = -1;
    bool downloadFailed_ = false;
};

}  // namespace net
