#include "oauth/OAuthPersonaIdentifiedState.h"

#include <cctype>
#include <cmath>

#include "app/ZKPAppContext.h"
#include "base/Clock.h"
#include "base/ClassBuilder.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthAuthorizeResponse.h"
#include "oauth/OAuthTokenResponse.h"
#include "utilities/ZKPUtilities.h"

const base::Class& OAuthPersonaIdentifiedState::runtimeClass =
    base::ClassBuilder<OAuthPersonaIdentifiedState, OAuthState>::lazy("OAuthPersonaIdentifiedState",
                                                                      [](auto&) {});

namespace {

constexpr std::string_view kClusterNumberKey = "KEY_clusterNumber";

}  // namespace

std::optional<std::int64_t> OAuthPersonaIdentifiedState::clusterNumberFromBaseURI(const std::string& uri) {
    std::string_view rest = uri;
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (const auto slash = rest.rfind('/'); slash != std::string_view::npos) rest.remove_prefix(slash + 1);
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    while (!rest.empty() && letter(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && letter(rest.back())) rest.remove_suffix(1);
    if (rest.empty()) return std::nullopt;
    return base::Value(std::string(rest)).integerValue();
}

void OAuthPersonaIdentifiedState::handleAuthFlow() {
    auto owner = context();
    auto persisted = persistentState();
    persisted->setRealmId(owner ? owner->selectedRealmId() : std::nullopt);
    (void)persisted->save();  // always true
    if (owner) owner->setSelectedRealmId(std::nullopt);
    if (!persisted->token()) {
        getToken();
        return;
    }
    moveAndHandleNextState("OAuthAuthenticatedState");
}

void OAuthPersonaIdentifiedState::getToken() {
    auto persisted = persistentState();
    auto attributes = newAttributes();
    attributes->setUsername(username());
    attributes->setPassword(password());
    attributes->setConsumerKey(persisted->consumerKey());
    attributes->setConsumerSecret(persisted->consumerSecret());
    attributes->setRealmId(persisted->realmId());
    makeOAuthCall(appendAuthQueryParamToPath("token", servicePair()), attributes);
}

void OAuthPersonaIdentifiedState::authRequestSuccessful(const std::optional<base::Data>& body) {
    auto reply = std::dynamic_pointer_cast<OAuthTokenResponse>(parse(body, OAuthTokenResponse::runtimeClass));
    auto authorization = reply ? reply->authorization() : nullptr;
    auto realm = authorization ? authorization->getFirstRealm() : nullptr;
    auto app = realm ? realm->getFirstApp() : nullptr;
    if (app && app->baseUri()) {
        if (auto number = clusterNumberFromBaseURI(*app->baseUri())) ZKPUtilities::addPersistentLongWithKey(kClusterNumberKey, *number);
    }

    auto token = reply ? reply->token() : nullptr;
    auto persisted = persistentState();
    const base::Date now = base::Clock::now();
    const double lifetime = tokenLifetime(token ? token->expiresSeconds() : std::nullopt);
    persisted->setToken(token ? token->token() : std::nullopt);
    persisted->setTokenSecret(token ? token->secret() : std::nullopt);
    persisted->setTokenAcquisitionTimestamp(now);
    persisted->setTokenExpiryTimestamp(base::Date(now.timeIntervalSince1970() + lifetime));
    (void)persisted->save();  // always true
    ZKPAppContext::sharedInstance()->setCurrentLoginExpirationTime(
        static_cast<std::int64_t>(std::trunc(now.timeIntervalSince1970())) + static_cast<std::int64_t>(std::trunc(lifetime)));

    auto authorize = std::dynamic_pointer_cast<OAuthAuthorizeResponse>(parse(body, OAuthAuthorizeResponse::runtimeClass));
    if (authorize && authorize->authorization()) {
        if (auto delegate = clientDelegate()) delegate->oAuthEntitlementAuthorizationReceived(authorize->authorization());
        return;
    }
    appUpdateHandlingComplete();
}

void OAuthPersonaIdentifiedState::appUpdateHandlingComplete() { moveAndHandleNextState("OAuthAuthenticatedState"); }
