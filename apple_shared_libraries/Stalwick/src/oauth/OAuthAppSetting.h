#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"

// One server-sent application setting (element "setting"): a name and its value.
class OAuthAppSetting : public base::Object {
public:
    std::string className() const override { return "OAuthAppSetting"; }
    std::string description() const override;

    const std::optional<std::string>& key() const { return key_; }
    void setKey(std::optional<std::string> key) { key_ = std::move(key); }
    const std::optional<std::string>& value() const { return value_; }
    void setValue(std::optional<std::string> value) { value_ = std::move(value); }

    std::shared_ptr<OAuthAppSetting> copy() const { return std::make_shared<OAuthAppSetting>(*this); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> key_;
    std::optional<std::string> value_;
};
