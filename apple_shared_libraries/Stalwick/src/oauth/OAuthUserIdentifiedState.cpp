#include "oauth/OAuthUserIdentifiedState.h"

#include "base/ClassBuilder.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthPersistentState.h"

const base::Class& OAuthUserIdentifiedState::runtimeClass =
    base::ClassBuilder<OAuthUserIdentifiedState, OAuthState>::lazy("OAuthUserIdentifiedState", [](auto&) {});

void OAuthUserIdentifiedState::handleAuthFlow() {
    auto owner = context();
    const Text selected = owner ? owner->selectedRealmId() : std::nullopt;
    if (!selected) {
        if (auto delegate = clientDelegate()) delegate->oAuthChooseRealm();
        return;
    }
    auto persisted = persistentState();
    if (persisted->realmId() != selected && persisted->token()) {
        // The token belongs to the other company; the revoke is not waited for.
        revokeToken();
        return;
    }
    moveAndHandleNextState("OAuthPersonaIdentifiedState");
}

void OAuthUserIdentifiedState::authRequestSuccessful(const std::optional<base::Data>& body) {
    (void)body;
    moveAndHandleNextState("OAuthPersonaIdentifiedState");
}
