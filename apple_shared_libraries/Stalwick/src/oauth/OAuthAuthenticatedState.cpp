#include "oauth/OAuthAuthenticatedState.h"

#include "base/ClassBuilder.h"
#include "oauth/OAuthManagerDelegate.h"

const base::Class& OAuthAuthenticatedState::runtimeClass =
    base::ClassBuilder<OAuthAuthenticatedState, OAuthState>::lazy("OAuthAuthenticatedState", [](auto&) {});

void OAuthAuthenticatedState::handleAuthFlow() {
    clearCachedPassword();
    stateInternalLoginDone();
}

bool OAuthAuthenticatedState::authRequestFailed(int status, const Text& problem) {
    (void)OAuthState::authRequestFailed(status, problem);
    if (problem == "token_rejected") {
        if (auto delegate = clientDelegate()) delegate->oAuthTokenRejected();
    }
    return true;
}
