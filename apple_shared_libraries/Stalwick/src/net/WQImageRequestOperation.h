#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/Error.h"
#include "net/URLRequest.h"
#include "net/WQHTTPRequestOperation.h"
#include "ui/graphics/Image.h"

// The HTTP package's operation that downloads a request and decodes the body (PNG or JPEG) into an image.
class WQImageRequestOperation : public WQHTTPRequestOperation {
public:
    using ImageSuccessBlock = std::function<void(WQImageRequestOperation& operation, const ui::Image& image)>;
    using ImageFailureBlock = std::function<void(WQImageRequestOperation& operation, const base::Error& error)>;

    explicit WQImageRequestOperation(net::URLRequest request);

    std::string className() const override { return "WQImageRequestOperation"; }

    // When the operation finishes: once, on the main queue, `success` with the decoded image, else `failure`
    // with the connection's error, an unacceptable status (-1011) or a body that is not an image (-1016).
    // Neither is called once the operation was cancelled, also when the cancel comes after the download.
    void setImageCompletionBlock(ImageSuccessBlock success, ImageFailureBlock failure);

    // Also withholds the completion of an operation that has already finished its download.
    void cancel() override;

private:
    bool isCompletionWithheld() const { return withheld_.load() || isCancelled(); }

    std::atomic<bool> withheld_{false};
};
