#include "app/ZKPLanguageTOCFetcher.h"

#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/SequenceChecker.h"
#include "net/ZKPHTTPConnection.h"
#include "utilities/ZKPLogger.h"

void ZKPLanguageTOCFetcher::updateLanguageTOCIfNecessary(bool force, const std::optional<base::Date>& lastUpdateTime,
                                                         const std::string& url, Completion completion,
                                                         Failure failure) {
    ZK_DCHECK_MAIN_THREAD();
    const bool due = force || !lastUpdateTime ||
                     base::Clock::now().timeIntervalSince1970() > lastUpdateTime->timeIntervalSince1970() + kRefreshInterval;
    if (!due) {
        if (failure) failure();
        return;
    }
    url_ = url;
    completion_ = std::move(completion);
    failure_ = std::move(failure);
    updateLanguageTOC();
}

void ZKPLanguageTOCFetcher::updateLanguageTOC() {
    ZK_DCHECK_MAIN_THREAD();
    auto connection = ZKPHTTPConnection::make();
    connection->addRequestHeaders(
        net::HTTPHeaders{{"Accept", "application/json"}, {"Accept-Charset", "utf-8"}, {"Cache-Control", "no-cache"}});
    connection->asynchHttpCall(url_, kTimeoutSeconds, shared_from_this());
}

void ZKPLanguageTOCFetcher::notifyConnectionDone(base::Data body, const std::string&) { handleSuccess(body); }

void ZKPLanguageTOCFetcher::notifyConnectionError(int code, const std::optional<net::HTTPHeaders>&) {
    ZK_DCHECK_MAIN_THREAD();
    ZKP_LOG_ERROR(base::format("Encountered errorCode %d while getting lang_toc.json.", code));
    switch (code) {
        case 401:
        case 403:
        case 404:
        case 500:
        case 503:
            handleError();
            return;
        default:
            break;
    }
    if (retryCount_ >= kMaximumRetries) {
        ZKP_LOG_WARNING(base::format("Gave up trying to download language TOC from %@.", url_));
        handleError();
        return;
    }
    const double delay = retryDelay(retryCount_);
    ++retryCount_;
    base::DispatchQueue::main()->after(delay, [self = shared_from_this()] { self->updateLanguageTOC(); });
}

void ZKPLanguageTOCFetcher::handleSuccess(const base::Data& data) {
    ZK_DCHECK_MAIN_THREAD();
    base::DispatchQueue::main()->async([self = shared_from_this(), data] {
        if (self->completion_) self->completion_(data);
        self->retryCount_ = 0;
    });
}

void ZKPLanguageTOCFetcher::handleError() {
    ZK_DCHECK_MAIN_THREAD();
    base::DispatchQueue::main()->async([self = shared_from_this()] {
        if (self->failure_) self->failure_();
    });
}

double ZKPLanguageTOCFetcher::retryDelay(std::int64_t retryCount) {
    return static_cast<double>((std::int64_t{1} << retryCount) - 1) * 0.5;
}
