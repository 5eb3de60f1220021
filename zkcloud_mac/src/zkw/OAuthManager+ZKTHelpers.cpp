/*
 * Free functions that forward to the manager's own context getter and setter, keeping no state.
 */
#include "zkw/OAuthManager+ZKTHelpers.h"

#include "oauth/OAuthManager.h"

std::shared_ptr<OAuthContext> oauthContext(const OAuthManager& manager) { return manager.context(); }

void setOauthContext(OAuthManager& manager, std::shared_ptr<OAuthContext> context) {
    manager.setContext(std::move(context));
}
