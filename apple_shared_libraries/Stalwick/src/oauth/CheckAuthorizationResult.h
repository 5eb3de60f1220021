#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// The answer of one authorization check: the client's state and, in state 3, its web-request headers.
class CheckAuthorizationResult : public base::Object {
public:
    std::string className() const override { return "CheckAuthorizationResult"; }

    std::int64_t authorizationState() const { return authorizationState_; }
    void setAuthorizationState(std::int64_t state) { authorizationState_ = state; }
    const std::optional<base::Dictionary>& webRequestAuthorizationHeaders() const { return headers_; }
    void setWebRequestAuthorizationHeaders(std::optional<base::Dictionary> headers) { headers_ = std::move(headers); }

private:
    std::int64_t authorizationState_ = 0;
    std::optional<base::Dictionary> headers_;
};
