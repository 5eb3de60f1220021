#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthState.h"

// Signed in: reports the login and rejected tokens.
class OAuthAuthenticatedState : public OAuthState {
public:
    std::string className() const override { return "OAuthAuthenticatedState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    // The base handling; a rejected token is then reported. Always true.
    bool authRequestFailed(int status, const Text& problem) override;
};
