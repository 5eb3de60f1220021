#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "oauth/OAuthAuthorization.h"

// Base of the legacy replies that carry an "authorization" child.
class OAuthAuthorizationResponse : public base::Object {
public:
    std::string className() const override { return "OAuthAuthorizationResponse"; }
    std::string description() const override;

    const std::shared_ptr<OAuthAuthorization>& authorization() const { return authorization_; }
    void setAuthorization(std::shared_ptr<OAuthAuthorization> value) { authorization_ = std::move(value); }

    static const base::Class& runtimeClass;

protected:
    std::string fieldsDescription() const;

private:
    std::shared_ptr<OAuthAuthorization> authorization_;
};
