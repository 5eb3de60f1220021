#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// The token reply (also of a refresh and of the authorization-code exchange).
class RequestAccessTokenResponse : public base::Object {
public:
    // The fields of the parsed reply; none when a known key holds a value of the wrong kind (text that
    // is not text, a lifetime that is neither a number nor a text).
    static std::shared_ptr<RequestAccessTokenResponse> make(base::Dictionary response);

    std::string className() const override { return "RequestAccessTokenResponse"; }

    const base::Dictionary& responseDictionary() const { return responseDictionary_; }
    const std::optional<std::string>& accessToken() const { return accessToken_; }
    const std::optional<std::string>& tokenType() const { return tokenType_; }
    // Seconds; an absent value reads as 0.
    std::int64_t expiresIn() const { return expiresIn_; }
    void setExpiresIn(std::int64_t seconds) { expiresIn_ = seconds; }
    const std::optional<std::string>& refreshToken() const { return refreshToken_; }
    std::int64_t refreshTokenExpiresIn() const { return refreshTokenExpiresIn_; }
    void setRefreshTokenExpiresIn(std::int64_t seconds) { refreshTokenExpiresIn_ = seconds; }
    // Scopes separated by single spaces.
    const std::optional<std::string>& scope() const { return scope_; }

    explicit RequestAccessTokenResponse(base::Dictionary response) : responseDictionary_(std::move(response)) {}

private:
    base::Dictionary responseDictionary_;
    std::optional<std::string> accessToken_;
    std::optional<std::string> tokenType_;
    std::int64_t expiresIn_ = 0;
    std::optional<std::string> refreshToken_;
    std::int64_t refreshTokenExpiresIn_ = 0;
    std::optional<std::string> scope_;
};
