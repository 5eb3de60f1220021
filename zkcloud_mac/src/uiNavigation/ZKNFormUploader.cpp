#include "uiNavigation/ZKNFormUploader.h"

#include "net/HTTPURLResponse.h"
#include "net/MultipartFormData.h"
#include "net/URLRequest.h"
#include "net/URLSession.h"

std::expected<std::shared_ptr<ZKNFormUploader>, base::Error> ZKNFormUploader::make(
    std::string_view target, std::weak_ptr<ZKNFormUploaderDelegate> delegate) {
    auto url = net::URL::parse(target);
    if (!url || !url->hasScheme("https") || !url->host() || url->host()->empty())
        return std::unexpected(base::Error(std::string(kFormUploaderErrorDomain), kFormUploaderInsecureTarget));
    return std::shared_ptr<ZKNFormUploader>(new ZKNFormUploader(std::move(*url), std::move(delegate)));
}

ZKNFormUploader::ZKNFormUploader(net::URL target, std::weak_ptr<ZKNFormUploaderDelegate> delegate)
    : target_(std::move(target)), delegate_(std::move(delegate)) {}

ZKNFormUploader::~ZKNFormUploader() = default;

void ZKNFormUploader::postFields(const Fields& fields) {
    net::MultipartFormData form;
    for (const auto& [name, value] : fields) form.addField(name, value);
    net::URLRequest request(target_);
    request.setHTTPMethod("POST");
    form.applyTo(request);
    std::weak_ptr<ZKNFormUploader> weak = weak_from_this();
    auto task = net::URLSession::shared()->dataTask(
        std::move(request), [weak](base::Data, std::shared_ptr<net::URLResponse> response, std::optional<base::Error> error) {
            auto self = weak.lock();
            if (!self) return;
            auto delegate = self->delegate_.lock();
            {
                std::lock_guard lock(self->mutex_);
                self->task_.reset();
            }
            if (!delegate) return;
            if (error) {
                delegate->uploaderFailed(self, *error);
                return;
            }
            auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(response);
            const int status = http ? http->statusCode() : 0;
            if (status < 200 || status > 299) {
                delegate->uploaderFailed(self, base::Error(std::string(kFormUploaderErrorDomain), kFormUploaderBadStatus,
                                                           base::Dictionary{{"statusCode", std::int64_t{status}}}));
                return;
            }
            delegate->uploaderFinished(self);
        });
    {
        std::lock_guard lock(mutex_);
        if (task_) return;  // one post per uploader
        task_ = task;
    }
    task->resume();
}

void ZKNFormUploader::cancel() {
    std::shared_ptr<net::URLSessionTask> task;
    {
        std::lock_guard lock(mutex_);
        task = task_;
    }
    if (task) task->cancel();
}
