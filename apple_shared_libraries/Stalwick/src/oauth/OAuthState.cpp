#include "oauth/OAuthState.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "oauth/OAuthContext.h"

namespace {

const base::ClassBuilder<OAuthState> kOAuthStateClass("OAuthState");

}  // namespace

std::shared_ptr<OAuthState> OAuthState::make(std::string_view className) {
    const base::Class* type = base::Class::named(className);
    if (!type || !type->isSubclassOf(*base::Class::of<OAuthState>())) return nullptr;
    return std::dynamic_pointer_cast<OAuthState>(type->makeInstance());
}

std::shared_ptr<ZKPHTTPConnection> OAuthState::getDirectOauthCallConnection(
    const std::string& endpoint, const std::shared_ptr<OAuthAttributes>& attributes) {
    (void)endpoint;
    (void)attributes;
    return nullptr;
}

void OAuthState::moveAndHandleNextState(const std::shared_ptr<OAuthState>& next) {
    if (!next) return;
    if (auto context = this->context()) context->setState(next);
    next->handleAuthFlow();
}
