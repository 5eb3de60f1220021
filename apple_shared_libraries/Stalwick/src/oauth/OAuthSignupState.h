#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthUnactivatedState.h"

// Creates a company (and its user) with the context's sign-up record.
class OAuthSignupState : public OAuthUnactivatedState {
public:
    std::string className() const override { return "OAuthSignupState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    void authRequestSuccessful(const std::optional<base::Data>& body) override;
};
