#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// The consumer pair of a device activation reply (element "consumer").
class OAuthConsumer : public base::Object {
public:
    using Text = std::optional<std::string>;

    std::string className() const override { return "OAuthConsumer"; }
    std::string description() const override;

    const Text& key() const { return key_; }
    void setKey(Text value) { key_ = std::move(value); }
    const Text& secret() const { return secret_; }
    void setSecret(Text value) { secret_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    Text key_;
    Text secret_;
};
