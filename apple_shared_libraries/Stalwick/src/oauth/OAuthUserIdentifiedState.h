#pragma once

#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthState.h"

// Makes sure a company is chosen; revokes the persisted token when the company changes.
class OAuthUserIdentifiedState : public OAuthState {
public:
    std::string className() const override { return "OAuthUserIdentifiedState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    void authRequestSuccessful(const std::optional<base::Data>& body) override;
};
