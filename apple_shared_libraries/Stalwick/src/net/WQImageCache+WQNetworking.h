#pragma once

#include <optional>
#include <string>

#include "net/URLRequest.h"
#include "ui/graphics/Image.h"

// Cached images of the shared image cache; data that does not decode as an image counts as not cached.

// From the cached bytes for the request and key (none for a reload policy, 1 or 4).
[[nodiscard]] std::optional<ui::Image> cachedImageForRequest(const net::URLRequest& request, const std::string& cacheKey);
[[nodiscard]] std::optional<ui::Image> cachedImageWithCacheKey(const std::string& cacheKey);
