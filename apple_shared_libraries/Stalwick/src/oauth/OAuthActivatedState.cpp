#include "oauth/OAuthActivatedState.h"

#include "base/ClassBuilder.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthAuthorizeResponse.h"

const base::Class& OAuthActivatedState::runtimeClass =
    base::ClassBuilder<OAuthActivatedState, OAuthState>::lazy("OAuthActivatedState", [](auto&) {});

void OAuthActivatedState::handleAuthFlow() {
    const Text name = username();
    const Text secret = password();
    if (!name || !secret) {
        if (auto delegate = clientDelegate()) delegate->oAuthGetUserCredentials(false);
        return;
    }
    auto persisted = persistentState();
    auto attributes = newAttributes();
    attributes->setUsername(name);
    attributes->setPassword(secret);
    attributes->setConsumerKey(persisted->consumerKey());
    attributes->setConsumerSecret(persisted->consumerSecret());
    makeOAuthCall(appendAuthQueryParamToPath("user/authorize"), attributes);
}

void OAuthActivatedState::authRequestSuccessful(const std::optional<base::Data>& body) {
    auto reply = std::dynamic_pointer_cast<OAuthAuthorizeResponse>(parse(body, OAuthAuthorizeResponse::runtimeClass));
    if (auto delegate = clientDelegate()) delegate->oAuthUserAuthorizationReceived(reply ? reply->authorization() : nullptr);
}

void OAuthActivatedState::appUpdateHandlingComplete() { moveAndHandleNextState("OAuthUserIdentifiedState"); }
