#include "oauth/OAuthStartState.h"

#include "base/ClassBuilder.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthAuthorizeResponse.h"
#include "oauth/OAuthManager.h"
#include "pin/PinManager.h"
#include "utilities/ZKPLogger.h"

const base::Class& OAuthStartState::runtimeClass =
    base::ClassBuilder<OAuthStartState, OAuthState>::lazy("OAuthStartState", [](auto&) {});

void OAuthStartState::handleAuthFlow() {
    auto owner = context();
    if (!owner) return;
    if (!OAuthManager::sharedInstance()->hasOAuthToken()) {
        moveAndHandleNextState("OAuthUnactivatedState");
        return;
    }
    if (owner->forceAuthorization() || owner->username()) {
        owner->setForceAuthorization(false);
        authorizeToken();
        return;
    }
    auto delegate = clientDelegate();
    if (PinManager::sharedInstance()->isPinEnabled()) {
        if (delegate) delegate->oAuthGetUserCredentials(true);
        return;
    }
    persistentState()->clearAccessToken();
    if (delegate) delegate->oAuthGetUserCredentials(false);
}

void OAuthStartState::authorizeToken() {
    auto persisted = persistentState();
    auto attributes = newAttributes();
    attributes->setConsumerKey(persisted->consumerKey());
    attributes->setConsumerSecret(persisted->consumerSecret());
    attributes->setToken(persisted->token());
    attributes->setTokenSecret(persisted->tokenSecret());
    attributes->setRealmId(persisted->realmId());
    makeOAuthCall(appendAuthQueryParamToPath("user/authorize", servicePair()), attributes);
}

void OAuthStartState::authRequestSuccessful(const std::optional<base::Data>& body) {
    auto owner = context();
    if (!owner || owner->currentState().get() != this) {
        ZKP_LOG_INFO("A re-authorization reply came for a sign-in step that is no longer current; ignored.");
        return;
    }
    auto reply = std::dynamic_pointer_cast<OAuthAuthorizeResponse>(parse(body, OAuthAuthorizeResponse::runtimeClass));
    if (reply && reply->authorization()) {
        if (auto delegate = clientDelegate()) delegate->oAuthEntitlementAuthorizationReceived(reply->authorization());
        return;
    }
    appUpdateHandlingComplete();
}

void OAuthStartState::appUpdateHandlingComplete() { moveAndHandleNextState("OAuthAuthenticatedState"); }
