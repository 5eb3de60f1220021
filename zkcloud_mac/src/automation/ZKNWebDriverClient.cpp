#include "automation/ZKNWebDriverClient.h"

#include "automation/ZKNWebDriverCommand.h"
#include "automation/ZKNWebDriverResponse.h"
#include "base/Ascii.h"
#include "base/DispatchQueue.h"
#include "base/DispatchSemaphore.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "net/HTTPURLResponse.h"
#include "net/LoadingContext.h"
#include "net/URL.h"
#include "net/URLError.h"
#include "net/URLRequest.h"
#include "net/URLSession.h"
#include "net/URLSessionConfiguration.h"

namespace {

// The URL reaches exactly the client's server: its host, its port (none when empty), no user part.
bool namesServer(const net::URL& url, const std::string& host, const std::string& port) {
    const auto urlHost = url.host();
    if (!urlHost || !base::asciiEqualsIgnoringCase(*urlHost, host) || url.user()) return false;
    const auto urlPort = url.port();
    return port.empty() ? !urlPort : (urlPort && std::to_string(*urlPort) == port);
}

std::shared_ptr<ZKNWebDriverResponse> failure(base::Error error) {
    return std::make_shared<ZKNWebDriverResponse>(nullptr, std::move(error), std::nullopt);
}

}  // namespace

std::shared_ptr<ZKNWebDriverClient> ZKNWebDriverClient::clientWithHostAddress(std::string hostAddress, std::string hostPort) {
    return std::make_shared<ZKNWebDriverClient>(std::move(hostAddress), std::move(hostPort));
}

ZKNWebDriverClient::ZKNWebDriverClient(std::string hostAddress, std::string hostPort)
    : hostAddress_(std::move(hostAddress)),
      hostPort_(std::move(hostPort)),
      queueName_(base::format("ZKNWebDriverClient_%@_%@", hostAddress_, hostPort_)),
      serialQueue_(base::DispatchQueue::serial(queueName_)),
      loadingContext_(net::LoadingContext::make()) {
    serialQueue_->sync([this] { (void)queueSequence_.isCurrent(); });  // binds the checker to the queue
}

ZKNWebDriverClient::~ZKNWebDriverClient() = default;

const std::optional<std::string>& ZKNWebDriverClient::sessionId() const {
    ZK_DCHECK_ON_SEQUENCE(queueSequence_);
    return sessionId_;
}

void ZKNWebDriverClient::setSessionId(std::optional<std::string> sessionId) {
    ZK_DCHECK_ON_SEQUENCE(queueSequence_);
    sessionId_ = std::move(sessionId);
}

void ZKNWebDriverClient::performWebDriverCommand(const std::shared_ptr<ZKNWebDriverCommand>& command) {
    command->setSessionId(sessionId());
    const std::string portPart = hostPort_.empty() ? std::string() : base::format(":%@", hostPort_);
    const std::string text = base::format("http://%@%@%@", hostAddress_, portPart, command->path());
    const auto url = net::URL::parse(text);
    if (!url || !namesServer(*url, hostAddress_, hostPort_)) {
        command->setResponse(failure(net::URLError::make(net::URLErrorBadURL, url)));
        return;
    }

    net::URLRequest request(*url);
    request.setHTTPMethod(command->HTTPMethod());
    request.setTimeoutInterval(kExchangeTimeout);
    if (command->HTTPMethod() == "POST") {
        if (!command->jsonValues()) {
            command->setResponse(failure(base::Error(std::string(base::kJSONErrorDomain), base::JSON::kWriteInvalidError,
                                                     {{std::string(base::kLocalizedDescriptionKey),
                                                       base::Value("The command has no JSON values to send.")}})));
            return;
        }
        auto body = base::JSON::write(base::Value(*command->jsonValues()), true);
        if (!body) {
            command->setResponse(failure(body.error()));
            return;
        }
        request.setHTTPBody(base::Data::fromString(*body));
    }

    // The completion runs on a queue of this exchange alone, never on the waiting thread.
    net::URLSessionConfiguration configuration;
    configuration.setLoadingContext(loadingContext_);
    auto session = net::URLSession::make(configuration, nullptr, base::DispatchQueue::serial(queueName_ + ".exchange"));
    struct Pending {
        std::atomic<bool> timedOut{false};
        std::weak_ptr<net::URLSessionTask> task;
    };
    auto pending = std::make_shared<Pending>();
    auto semaphore = base::DispatchSemaphore::make();
    auto task = session->dataTask(std::move(request), [command, semaphore, pending, failingURL = *url](
                                                          base::Data data, std::shared_ptr<net::URLResponse> response,
                                                          std::optional<base::Error> error) {
        if (error && pending->timedOut.load() && net::URLError::is(*error, net::URLErrorCancelled))
            error = net::URLError::make(net::URLErrorTimedOut, failingURL);
        command->setResponse(std::make_shared<ZKNWebDriverResponse>(net::asHTTP(response), std::move(error), std::move(data)));
        semaphore->signal();
    });
    pending->task = task;
    session->finishTasksAndInvalidate();
    task->resume();
    // The time-out on base::Clock holds whatever the transport does, so the wait below ends.
    base::DispatchQueue::global()->after(kExchangeTimeout, [pending] {
        auto running = pending->task.lock();
        if (!running || running->state() == net::URLSessionTask::State::Completed) return;
        pending->timedOut = true;
        running->cancel();
    });
    task.reset();
    semaphore->wait();
}

void ZKNWebDriverClient::performAsync(std::function<void()> work,
                                      std::function<void(const std::shared_ptr<ZKNWebDriverClient>&)> completion) {
    serialQueue_->async([self = shared_from_this(), work = std::move(work), completion = std::move(completion)] {
        if (work) work();
        if (completion) completion(self);
    });
}

void ZKNWebDriverClient::didFailWithError(net::URLConnection&, const base::Error& error) { statusCode_ = error.code(); }
