#include "oauth/OAuthAboutToLogoutState.h"

#include "base/ClassBuilder.h"
#include "oauth/OAuthPersistentState.h"

const base::Class& OAuthAboutToLogoutState::runtimeClass =
    base::ClassBuilder<OAuthAboutToLogoutState, OAuthState>::lazy("OAuthAboutToLogoutState", [](auto&) {});

void OAuthAboutToLogoutState::handleAuthFlow() {
    auto persisted = persistentState();
    if (persisted->consumerKey() && persisted->token()) {
        revokeToken();
        return;
    }
    stateInternalLogoutDone(make(persisted->consumerKey() ? "OAuthActivatedState" : "OAuthUnactivatedState"));
}

void OAuthAboutToLogoutState::authRequestSuccessful(const std::optional<base::Data>& body) {
    (void)body;
    loggedOut();
}

bool OAuthAboutToLogoutState::authRequestFailed(int status, const Text& problem) {
    (void)status;
    (void)problem;
    loggedOut();
    return true;
}

void OAuthAboutToLogoutState::loggedOut() {
    persistentState()->clearAccessToken();
    stateInternalLogoutDone(make("OAuthActivatedState"));
}
