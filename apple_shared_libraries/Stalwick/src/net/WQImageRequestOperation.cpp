/*
 * Delivers the body of an HTTP reply as a decoded image. The completion block reduces the reply to
 * one result, an image or an error, on the finishing thread, then posts it to the main queue,
 * where one of the two callbacks receives it. Whether the completion is withheld is checked on
 * both sides of that hop.
 */
#include "net/WQImageRequestOperation.h"

#include <expected>
#include <memory>
#include <utility>

#include "base/DispatchQueue.h"
#include "net/URLError.h"

WQImageRequestOperation::WQImageRequestOperation(net::URLRequest request)
    : WQHTTPRequestOperation(std::move(request)) {}

void WQImageRequestOperation::setImageCompletionBlock(ImageSuccessBlock success, ImageFailureBlock failure) {
    std::weak_ptr<base::Operation> weak = weak_from_this();
    setCompletionBlock([weak, success = std::move(success), failure = std::move(failure)]() mutable {
        auto self = std::static_pointer_cast<WQImageRequestOperation>(weak.lock());
        if (!self || self->isCompletionWithheld()) return;
        // Decoded on the finishing thread, off the main queue.
        std::expected<ui::Image, base::Error> result = std::unexpected(base::Error());
        // An HTTP error wins over the body, so a 404 that carries a valid image still fails. A
        // missing body is treated as empty data and ends in the decoding error.
        if (auto error = self->httpError()) {
            result = std::unexpected(*error);
        } else if (auto decoded = ui::Image::fromData(self->responseData().value_or(base::Data()));
                   decoded && !decoded->empty()) {
            result = std::move(*decoded);
        } else {
            base::Dictionary userInfo;
            userInfo.set(std::string(base::kLocalizedDescriptionKey), base::Value("The body is not an image"));
            if (auto url = self->request().url())
                userInfo.set(std::string(base::kFailingURLStringKey), base::Value(url->redactedString()));
            result = std::unexpected(
                base::Error(std::string(net::kURLErrorDomain), net::URLErrorCannotDecodeContentData, std::move(userInfo)));
        }
        base::DispatchQueue::main()->async([self, result = std::move(result), success = std::move(success),
                                            failure = std::move(failure)] {
            // Checked again because cancel() may be called between the decoding and this turn of
            // the main queue.
            if (self->isCompletionWithheld()) return;
            if (result) {
                if (success) success(*self, *result);
            } else if (failure) {
                failure(*self, result.error());
            }
        });
    });
}

void WQImageRequestOperation::cancel() {
    // Set before the base class cancels, so a completion block run by the cancellation already
    // finds it set.
    withheld_ = true;
    WQHTTPRequestOperation::cancel();
}
