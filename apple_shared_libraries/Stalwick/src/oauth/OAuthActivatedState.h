#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthState.h"

// Authorizes the user with user name, password and the consumer pair.
class OAuthActivatedState : public OAuthState {
public:
    std::string className() const override { return "OAuthActivatedState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    void authRequestSuccessful(const std::optional<base::Data>& body) override;
    void appUpdateHandlingComplete() override;
};
