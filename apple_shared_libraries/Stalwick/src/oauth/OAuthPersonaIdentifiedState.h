#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Data.h"
#include "oauth/OAuthState.h"

// Persists the chosen company and gets a token for it.
class OAuthPersonaIdentifiedState : public OAuthState {
public:
    std::string className() const override { return "OAuthPersonaIdentifiedState"; }

    static const base::Class& runtimeClass;


    void handleAuthFlow() override;
    void authRequestSuccessful(const std::optional<base::Data>& body) override;
    void appUpdateHandlingComplete() override;
    // GET "token" with the credentials, the consumer pair and the realm id.
    void getToken();
    // The number in the last path component of a company app's base URI, letters trimmed from both ends
    // (".../c42" gives 42); none when nothing is left.
    static std::optional<std::int64_t> clusterNumberFromBaseURI(const std::string& uri);
};
