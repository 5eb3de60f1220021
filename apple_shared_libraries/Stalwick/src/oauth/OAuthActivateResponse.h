#pragma once

#include <memory>
#include <string>

#include "oauth/OAuthAuthorizationResponse.h"
#include "oauth/OAuthConsumer.h"

// The device activation (and company sign-up) reply (element "activateResponse"): the authorization and
// the consumer pair.
class OAuthActivateResponse : public OAuthAuthorizationResponse {
public:
    std::string className() const override { return "OAuthActivateResponse"; }
    std::string description() const override;

    const std::shared_ptr<OAuthConsumer>& consumer() const { return consumer_; }
    void setConsumer(std::shared_ptr<OAuthConsumer> value) { consumer_ = std::move(value); }

    static const base::Class& runtimeClass;

private:
    std::shared_ptr<OAuthConsumer> consumer_;
};
