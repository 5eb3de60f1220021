#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Error.h"
#include "net/URLRequest.h"

class OAuthAuthorization;

// The client delegate of the sign-in manager: the sign-on manager of a company session. Calls that come
// from a completion arrive on the main thread.
class OAuthManagerDelegate {
public:
    using RealmChoice = std::function<void(const std::string& realmId)>;

    virtual ~OAuthManagerDelegate() = default;

    // The web sign-in page to show; none when the request could not be built.
    virtual void oAuthDoLogin(const std::optional<net::URLRequest>& request) = 0;
    // Lets the user choose a company and calls `choice` with its realm id.
    virtual void showRealmList(RealmChoice choice) = 0;
    // The session is authorized and a company is chosen (none: the current company).
    virtual void oAuthLoginFinished(const std::optional<std::string>& realmId) = 0;
    virtual void oAuthLogoutDone() = 0;
    virtual void handleError(const base::Error& error) = 0;

    // The legacy sign-in machine's reports.
    virtual void oAuthLoginDone() = 0;
    virtual void oAuthLoginFailed(std::int64_t errorCode) = 0;
    virtual void oAuthTokenRejected() = 0;
    virtual void oAuthGetUserCredentials(bool flag) = 0;
    virtual void oAuthUserAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) = 0;
    virtual void oAuthEntitlementAuthorizationReceived(const std::shared_ptr<OAuthAuthorization>& authorization) = 0;
    virtual void oAuthChooseRealm() = 0;
    virtual void oAuthLogoutFailed(const base::Error& error) = 0;
    virtual void oAuthServiceUnavailable(const base::Error& error) = 0;
    virtual void setAuthId(const std::string& authId) = 0;
};
