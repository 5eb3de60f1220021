#pragma once

#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"

// The XML form of a token reply: element "TokenResponse" with "ErrorCode", "ServerTime" and "Token". The
// hydration reply is not read as XML; nothing in the client makes one.
class OAuthHydrationResponse : public base::Object {
public:
    using Text = std::optional<std::string>;

    std::string className() const override { return "OAuthHydrationResponse"; }
    // The class and its fields; the token's value is never shown.
    std::string description() const override;

    const Text& errorCode() const { return errorCode_; }
    void setErrorCode(Text value) { errorCode_ = std::move(value); }
    const Text& serverTime() const { return serverTime_; }
    void setServerTime(Text value) { serverTime_ = std::move(value); }
    const Text& sessionToken() const { return sessionToken_; }
    void setSessionToken(Text value) { sessionToken_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    Text errorCode_;
    Text serverTime_;
    Text sessionToken_;
};
