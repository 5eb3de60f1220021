#include "RequestAccessTokenResponse.h"

namespace {

bool readText(const base::Dictionary& d, std::string_view key, std::optional<std::string>& out) {
    const base::Value* v = d.find(key);
    if (!v) return true;
    if (!v->isString()) return false;
    out = *v->asString();
    return true;
}

// A number (its whole part) or a numeric text; booleans, nulls, lists and objects are refused.
bool readSeconds(const base::Dictionary& d, std::string_view key, std::int64_t& out) {
    const base::Value* v = d.find(key);
    if (!v) return true;
    if (v->isBool() || !(v->isNumber() || v->isString())) return false;
    out = v->integerValue();
    return true;
}

}  // namespace

std::shared_ptr<RequestAccessTokenResponse> RequestAccessTokenResponse::make(base::Dictionary response) {
    auto r = std::make_shared<RequestAccessTokenResponse>(std::move(response));
    const base::Dictionary& d = r->responseDictionary_;
    if (!readText(d, "access_token", r->accessToken_) || !readText(d, "token_type", r->tokenType_) ||
        !readSeconds(d, "expires_in", r->expiresIn_) || !readText(d, "refresh_token", r->refreshToken_) ||
        !readSeconds(d, "x_refresh_token_expires_in", r->refreshTokenExpiresIn_) || !readText(d, "scope", r->scope_))
        return nullptr;
    return r;
}
