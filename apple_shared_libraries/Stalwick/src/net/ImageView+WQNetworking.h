#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/OperationQueue.h"
#include "net/HTTPURLResponse.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "net/WQImageRequestOperation.h"
#include "ui/ImageView.h"
#include "ui/graphics/Image.h"

// Loading an image into an image view asynchronously: from the shared image cache when it holds the key,
// else downloaded, cached under the key and shown. An image view keeps at most one load (its current
// operation, attached to it); a new load cancels the previous one, which then calls nothing back. Main
// thread only; the callbacks come on the main queue.

// On a cache hit the request and response are absent.
using WQImageSuccessBlock = std::function<void(const std::optional<net::URLRequest>& request,
                                               const std::shared_ptr<net::HTTPURLResponse>& response,
                                               const ui::Image& image)>;
using WQImageFailureBlock = std::function<void(const std::optional<net::URLRequest>& request,
                                               const std::shared_ptr<net::HTTPURLResponse>& response,
                                               const base::Error& error)>;
using WQImageProgressBlock = WQURLConnectionOperation::DownloadProgressBlock;

// The standard request: cache policy 0, time-out 30 s, no cookies, pipelining allowed; the key is the
// URL's absolute string. No callbacks.
void setImageWithURL(ui::ImageView& view, const std::optional<net::URL>& url,
                     const std::optional<ui::Image>& placeholderImage = std::nullopt);
void setImageWithURL(ui::ImageView& view, const std::optional<net::URL>& url,
                     const std::optional<ui::Image>& placeholderImage, const std::string& cacheKey,
                     WQImageSuccessBlock success, WQImageFailureBlock failure, WQImageProgressBlock progress);
// Without a request nothing is loaded: the placeholder is shown and failure is told a bad-URL error.
void setImageWithURLRequest(ui::ImageView& view, const std::optional<net::URLRequest>& request,
                            const std::optional<ui::Image>& placeholderImage, const std::string& cacheKey,
                            WQImageSuccessBlock success, WQImageFailureBlock failure, WQImageProgressBlock progress);
// Cancels the view's current operation and forgets it.
void cancelImageRequestOperation(ui::ImageView& view);

// Whether images are shown cropped to the view's bounds size (false unless set).
void setCropToViewSize(ui::ImageView& view, bool crop);
bool cropToViewSize(const ui::ImageView& view);

// Keys of cached thumbnails begin with "thumbnail_".
bool isThumbnailRequest(std::string_view cacheKey);

std::shared_ptr<WQImageRequestOperation> wq_imageRequestOperation(const ui::ImageView& view);
void wq_setImageRequestOperation(ui::ImageView& view, std::shared_ptr<WQImageRequestOperation> operation);
// The process-wide queue of image downloads: at most 4 at a time.
std::shared_ptr<base::OperationQueue> wq_sharedImageRequestOperationQueue();
