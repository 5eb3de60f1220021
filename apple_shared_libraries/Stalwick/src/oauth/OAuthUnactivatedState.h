#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthState.h"

// Activates the device with user name and password; gets the consumer pair.
class OAuthUnactivatedState : public OAuthState {
public:
    std::string className() const override { return "OAuthUnactivatedState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    void authRequestSuccessful(const std::optional<base::Data>& body) override;
    void appUpdateHandlingComplete() override;
};
