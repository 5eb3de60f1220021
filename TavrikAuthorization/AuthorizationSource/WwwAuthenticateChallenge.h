#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

// One challenge of a "WWW-Authenticate" header: its scheme as written and its attributes.
class WwwAuthenticateChallenge : public base::Object {
public:
    explicit WwwAuthenticateChallenge(std::string scheme) : scheme_(std::move(scheme)) {}

    std::string className() const override { return "WwwAuthenticateChallenge"; }
    const std::string& scheme() const { return scheme_; }
    const base::Dictionary& attributeNameValuePairs() const { return attributes_; }
    base::Dictionary& attributeNameValuePairs() { return attributes_; }

    std::optional<std::string> realm() const { return attribute("realm"); }
    // The attribute's text; none when absent.
    std::optional<std::string> attribute(std::string_view name) const {
        const base::Value* v = attributes_.find(name);
        if (!v || !v->isString()) return std::nullopt;
        return *v->asString();
    }

private:
    std::string scheme_;
    base::Dictionary attributes_;
};
