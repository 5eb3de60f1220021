#pragma once

#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// The registration reply: the client's id and secret.
class ActivateClientResponse : public base::Object {
public:
    explicit ActivateClientResponse(base::Dictionary response) : responseDictionary_(std::move(response)) {
        clientId_ = text("client_id");
        clientSecret_ = text("client_secret");
    }
    std::string className() const override { return "ActivateClientResponse"; }

    // Whether a known key holds something other than text.
    bool hasUnexpectedValues() const { return !isTextOrAbsent("client_id") || !isTextOrAbsent("client_secret"); }

    const base::Dictionary& responseDictionary() const { return responseDictionary_; }
    const std::optional<std::string>& clientId() const { return clientId_; }
    const std::optional<std::string>& clientSecret() const { return clientSecret_; }

private:
    std::optional<std::string> text(std::string_view key) const {
        const base::Value* v = responseDictionary_.find(key);
        if (!v || !v->isString()) return std::nullopt;
        return *v->asString();
    }
    bool isTextOrAbsent(std::string_view key) const {
        const base::Value* v = responseDictionary_.find(key);
        return !v || v->isString();
    }

    base::Dictionary responseDictionary_;
    std::optional<std::string> clientId_;
    std::optional<std::string> clientSecret_;
};
