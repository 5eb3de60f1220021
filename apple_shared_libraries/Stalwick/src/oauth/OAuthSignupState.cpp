#include "oauth/OAuthSignupState.h"

#include "base/ClassBuilder.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthContext.h"

const base::Class& OAuthSignupState::runtimeClass =
    base::ClassBuilder<OAuthSignupState, OAuthUnactivatedState>::lazy("OAuthSignupState", [](auto&) {});

// The record travels as the JSON body of a POST; the call carries no authorization query.
void OAuthSignupState::handleAuthFlow() {
    auto owner = context();
    auto attributes = newAttributes();
    attributes->setUsername(username());
    attributes->setPassword(password());
    attributes->setCompanySignupInfo(owner ? owner->companySignupInfo() : nullptr);
    makeOAuthCall("user/sup?service=zkw", attributes);
}

void OAuthSignupState::authRequestSuccessful(const std::optional<base::Data>& body) {
    if (auto owner = context()) owner->setCompanySignupInfo(nullptr);
    OAuthUnactivatedState::authRequestSuccessful(body);
}
