#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "net/URLConnectionDelegate.h"

namespace base {
class DispatchQueue;
}
namespace net {
class LoadingContext;
}
class ZKNWebDriverCommand;

// One WebDriver server, given by host and port, reached over plain HTTP. All work of the client runs on
// its own serial queue, labelled "ZKNWebDriverClient_<host>_<port>"; the session id is read and written
// only there. Loads go through a loading context of the client's own, so the application's cookies and
// cache never reach the server.
class ZKNWebDriverClient : public base::Object,
                           public net::URLConnectionDelegate,
                           public std::enable_shared_from_this<ZKNWebDriverClient> {
public:
    // An exchange ends after this long: the request's own time-out, and a timer on base::Clock.
    static constexpr double kExchangeTimeout = 60.0;

    // clientWithHostAddress:port:; an empty port puts none in the URL.
    static std::shared_ptr<ZKNWebDriverClient> clientWithHostAddress(std::string hostAddress, std::string hostPort);
    // initWithHostAddress:hostPort:
    ZKNWebDriverClient(std::string hostAddress, std::string hostPort);
    ~ZKNWebDriverClient() override;
    std::string className() const override { return "ZKNWebDriverClient"; }
    // The queue name.
    std::string description() const override { return queueName_; }

    const std::string& hostAddress() const { return hostAddress_; }
    const std::string& hostPort() const { return hostPort_; }
    const std::string& queueName() const { return queueName_; }
    const std::shared_ptr<base::DispatchQueue>& serialQueue() const { return serialQueue_; }
    const std::shared_ptr<net::LoadingContext>& loadingContext() const { return loadingContext_; }
    // On the client's queue only.
    const std::optional<std::string>& sessionId() const;
    void setSessionId(std::optional<std::string> sessionId);
    // The code of the last failure reported through didFailWithError.
    std::int64_t statusCode() const { return statusCode_.load(); }

    // Sends the command with the client's session id and returns when its response is set. Blocks the
    // calling thread for the exchange; runs on the client's queue (through performAsync). A URL that does
    // not name this client's host and port, or a body that cannot be encoded, sends nothing: the response
    // then carries the error and status 13.
    void performWebDriverCommand(const std::shared_ptr<ZKNWebDriverCommand>& command);
    // Queues one task on the client's queue: the work, then the completion with the client. Returns at once.
    void performAsync(std::function<void()> work, std::function<void(const std::shared_ptr<ZKNWebDriverClient>&)> completion);

    // connection:didFailWithError: keeps the error's code. The client's own loads install no connection
    // delegate, so nothing calls it.
    void didFailWithError(net::URLConnection& connection, const base::Error& error) override;

private:
    const std::string hostAddress_;
    const std::string hostPort_;
    const std::string queueName_;
    const std::shared_ptr<base::DispatchQueue> serialQueue_;
    const std::shared_ptr<net::LoadingContext> loadingContext_;
    base::SequenceChecker queueSequence_{base::SequenceChecker::Bind::OnFirstUse};  // bound to serialQueue_
    std::optional<std::string> sessionId_;
    std::atomic<std::int64_t> statusCode_{0};
};
