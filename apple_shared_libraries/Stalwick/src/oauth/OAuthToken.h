#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// A legacy access token of a token reply (element "accessToken"); the lifetime stays text.
class OAuthToken : public base::Object {
public:
    using Text = std::optional<std::string>;

    std::string className() const override { return "OAuthToken"; }
    std::string description() const override;

    const Text& token() const { return token_; }
    void setToken(Text value) { token_ = std::move(value); }
    const Text& secret() const { return secret_; }
    void setSecret(Text value) { secret_ = std::move(value); }
    const Text& expiresSeconds() const { return expiresSeconds_; }
    void setExpiresSeconds(Text value) { expiresSeconds_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    Text token_;
    Text secret_;
    Text expiresSeconds_;
};
