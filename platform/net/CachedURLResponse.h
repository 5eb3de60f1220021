#pragma once

#include <memory>

#include "base/Data.h"
#include "base/Value.h"
#include "net/URLResponse.h"

namespace net {

// The platform's storage policies, with their numeric values.
enum class URLCacheStoragePolicy : int { Allowed = 0, AllowedInMemoryOnly = 1, NotAllowed = 2 };

// A reply kept by a URL cache: the response, its body, user info and storage policy.
class CachedURLResponse {
public:
    CachedURLResponse(std::shared_ptr<URLResponse> response, base::Data data, base::Dictionary userInfo = {},
                      URLCacheStoragePolicy storagePolicy = URLCacheStoragePolicy::Allowed)
        : response_(std::move(response)), data_(std::move(data)), userInfo_(std::move(userInfo)), storagePolicy_(storagePolicy) {}

    const std::shared_ptr<URLResponse>& response() const { return response_; }
    const base::Data& data() const { return data_; }
    const base::Dictionary& userInfo() const { return userInfo_; }
    URLCacheStoragePolicy storagePolicy() const { return storagePolicy_; }

private:
    std::shared_ptr<URLResponse> response_;
    base::Data data_;
    base::Dictionary userInfo_;
    URLCacheStoragePolicy storagePolicy_;
};

}  // namespace net
