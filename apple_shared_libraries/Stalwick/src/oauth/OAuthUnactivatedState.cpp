#include "oauth/OAuthUnactivatedState.h"

#include "app/ZKPAppContext.h"
#include "base/ClassBuilder.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthActivateResponse.h"

const base::Class& OAuthUnactivatedState::runtimeClass =
    base::ClassBuilder<OAuthUnactivatedState, OAuthState>::lazy("OAuthUnactivatedState", [](auto&) {});

void OAuthUnactivatedState::handleAuthFlow() {
    const Text name = username();
    const Text secret = password();
    if (!name || !secret) {
        if (auto delegate = clientDelegate()) delegate->oAuthGetUserCredentials(false);
        return;
    }
    auto persisted = persistentState();
    persisted->clearConsumerKey();
    persisted->clearAccessToken();
    auto attributes = newAttributes();
    attributes->setUsername(name);
    attributes->setPassword(secret);
    std::optional<base::Dictionary> extra;
    if (ZKPAppContext::useEdgeCachingOnGateway()) extra = base::Dictionary{{"edgeCache", base::Value("true")}};
    makeOAuthCall(appendAuthQueryParamToPath("device/activate", extra), attributes);
}

void OAuthUnactivatedState::authRequestSuccessful(const std::optional<base::Data>& body) {
    auto reply = std::dynamic_pointer_cast<OAuthActivateResponse>(parse(body, OAuthActivateResponse::runtimeClass));
    auto consumer = reply ? reply->consumer() : nullptr;
    auto persisted = persistentState();
    persisted->setConsumerKey(consumer ? consumer->key() : std::nullopt);
    persisted->setConsumerSecret(consumer ? consumer->secret() : std::nullopt);
    (void)persisted->save();  // always true
    if (auto delegate = clientDelegate()) delegate->oAuthUserAuthorizationReceived(reply ? reply->authorization() : nullptr);
}

void OAuthUnactivatedState::appUpdateHandlingComplete() { moveAndHandleNextState("OAuthUserIdentifiedState"); }
