#pragma once

#include "WwwAuthenticateChallenge.h"

// The challenge of the Bearer scheme (RFC 6750).
class BearerChallenge : public WwwAuthenticateChallenge {
public:
    static constexpr std::string_view schemeName() { return "Bearer"; }

    using WwwAuthenticateChallenge::WwwAuthenticateChallenge;
    std::string className() const override { return "BearerChallenge"; }

    std::optional<std::string> error() const { return attribute("error"); }
    std::optional<std::string> errorDescription() const { return attribute("error_description"); }
    std::optional<std::string> errorUri() const { return attribute("error_uri"); }
    std::optional<std::string> scope() const { return attribute("scope"); }
};
