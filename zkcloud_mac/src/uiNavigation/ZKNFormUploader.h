#pragma once

#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/SequenceChecker.h"
#include "net/URL.h"

namespace net {
class URLSessionTask;
}
class ZKNFormUploader;

inline constexpr std::string_view kFormUploaderErrorDomain = "ZKNFormUploaderErrorDomain";
// The target is not an https URL.
inline constexpr std::int64_t kFormUploaderInsecureTarget = 1;
// The service answered with a status outside 200-299 (the status is under "statusCode").
inline constexpr std::int64_t kFormUploaderBadStatus = 2;

// Hears how a form post ended; on any thread.
class ZKNFormUploaderDelegate {
public:
    virtual ~ZKNFormUploaderDelegate() = default;
    virtual void uploaderFinished(const std::shared_ptr<ZKNFormUploader>& uploader) = 0;
    virtual void uploaderFailed(const std::shared_ptr<ZKNFormUploader>& uploader, const base::Error& error) = 0;
};

// Posts text fields as one multipart/form-data body to an https URL and tells its delegate (held weakly)
// once whether the service took it (a 2xx reply). Nothing is retried.
class ZKNFormUploader : public std::enable_shared_from_this<ZKNFormUploader> {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Refuses a target that is not an absolute https URL.
    [[nodiscard]] static std::expected<std::shared_ptr<ZKNFormUploader>, base::Error> make(
        std::string_view target, std::weak_ptr<ZKNFormUploaderDelegate> delegate);
    ~ZKNFormUploader();

    const net::URL& target() const { return target_; }
    // Starts the post of the fields, in order; once per uploader.
    void postFields(const Fields& fields);
    // The delegate hears a cancellation failure (-999) when a post was running.
    void cancel();

private:
    ZKNFormUploader(net::URL target, std::weak_ptr<ZKNFormUploaderDelegate> delegate);

    net::URL target_;
    std::weak_ptr<ZKNFormUploaderDelegate> delegate_;
    base::Mutex mutex_;
    std::shared_ptr<net::URLSessionTask> task_;
};
