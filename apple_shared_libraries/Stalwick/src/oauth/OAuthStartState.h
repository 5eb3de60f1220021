#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthState.h"

// Decides between re-authorizing a present token and activating the device.
class OAuthStartState : public OAuthState {
public:
    std::string className() const override { return "OAuthStartState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    void authRequestSuccessful(const std::optional<base::Data>& body) override;
    void appUpdateHandlingComplete() override;
    // GET "user/authorize" with the persisted pairs and realm id.
    void authorizeToken();
};
