#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthState.h"

// Revokes the persisted token and reports the logout.
class OAuthAboutToLogoutState : public OAuthState {
public:
    std::string className() const override { return "OAuthAboutToLogoutState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    void authRequestSuccessful(const std::optional<base::Data>& body) override;
    bool authRequestFailed(int status, const Text& problem) override;
    // Clears the persisted token and reports the logout with a new activated state.
    void loggedOut();
};
