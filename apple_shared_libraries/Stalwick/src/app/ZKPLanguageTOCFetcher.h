#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Data.h"
#include "base/Date.h"
#include "base/Object.h"
#include "net/ZKPHTTPConnectionDelegate.h"

// Fetches one language table of contents ("lang_toc.json") at most once a day. Statuses 401, 403, 404,
// 500 and 503 are final; other failures are tried again five times after 0, 0.5, 1.5, 3.5 and 7.5
// seconds. The closures run on the main queue. Main thread.
class ZKPLanguageTOCFetcher : public base::Object,
                              public ZKPHTTPConnectionDelegate,
                              public std::enable_shared_from_this<ZKPLanguageTOCFetcher> {
public:
    using Completion = std::function<void(const base::Data&)>;
    using Failure = std::function<void()>;

    static constexpr std::int64_t kMaximumRetries = 5;
    static constexpr double kRefreshInterval = 86400;
    static constexpr std::int64_t kTimeoutSeconds = 5;

    std::string className() const override { return "ZKPLanguageTOCFetcher"; }

    // Fetches when forced or when the last update is missing or more than a day old; otherwise calls the
    // failure closure (when given) at once.
    void updateLanguageTOCIfNecessary(bool force, const std::optional<base::Date>& lastUpdateTime,
                                      const std::string& url, Completion completion, Failure failure);
    // One GET of the stored URL.
    void updateLanguageTOC();

    void notifyConnectionDone(base::Data body, const std::string& contentType) override;
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) override;
    void handleSuccess(const base::Data& data);
    void handleError();

    // The wait before the retry that follows `retryCount` retries: (2^retryCount - 1) × 0.5 seconds.
    static double retryDelay(std::int64_t retryCount);

    std::int64_t retryCount() const { return retryCount_; }
    void setRetryCount(std::int64_t count) { retryCount_ = count; }
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    const Failure& failure() const { return failure_; }
    void setFailure(Failure failure) { failure_ = std::move(failure); }
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }

private:
    std::int64_t retryCount_ = 0;
    Completion completion_;
    Failure failure_;
    std::string url_;
};
