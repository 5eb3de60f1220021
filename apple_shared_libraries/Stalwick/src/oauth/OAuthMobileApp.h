#pragma once

#include <optional>
#include <string>

#include "base/Object.h"

// One app of a company (realm): its name, instance id and subscription status.
class OAuthMobileApp : public base::Object {
public:
    std::string className() const override { return "OAuthMobileApp"; }
    std::string description() const override;

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& appInstanceId() const { return appInstanceId_; }
    void setAppInstanceId(std::optional<std::string> id) { appInstanceId_ = std::move(id); }
    const std::optional<std::string>& status() const { return status_; }
    void setStatus(std::optional<std::string> status) { status_ = std::move(status); }

    // No status, an empty one, or "SUBSCRIBED".
    bool isSubscribed() const;

private:
    std::optional<std::string> name_;
    std::optional<std::string> appInstanceId_;
    std::optional<std::string> status_;
};
