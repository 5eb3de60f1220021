#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ZKPSignOnManagerProtocol.h"

class OAuthManager;
class OAuthRealmInfo;
class ZKNCompanyController;
class ZKPUserCompanyContext;

// What a company controller needs of its sign-on manager; the sign-on manager derives from it. It tells
// its delegate loginSuccessful and loggedOut, and calls back the controller's showCompany,
// initializeCurrentRealm, prepareToUseCachedSqLiteData and finishZKTSwitchRealm.
class ZKNSingleSignOnManagerInterface : public ZKPSignOnManagerProtocol {
public:
    virtual void setUserCompanyContext(const std::shared_ptr<ZKPUserCompanyContext>& context) = 0;
    virtual std::shared_ptr<ZKPUserCompanyContext> userCompanyContext() const = 0;
    // Its sign-in window exists.
    virtual bool loginInProgress() const = 0;
    virtual bool inRelogin() const = 0;
    // Brings the sign-in window forward.
    virtual void activateLoginWindow() = 0;
    virtual void signin(const std::shared_ptr<ZKPSignOnDelegate>& delegate, const std::string& userId,
                        const std::string& password) = 0;
    // Asks for the companies list when the realm manager needs a refresh.
    virtual void refreshRealms() = 0;
    // Closes the cache, sets the realm, updates the recent list and signs in to the new realm.
    virtual void switchRealm(const std::shared_ptr<OAuthRealmInfo>& realm) = 0;
    virtual void cleanup() = 0;
    // The OAuth manager it signs in with; none before its first sign-in.
    virtual std::shared_ptr<OAuthManager> oAuthManager() const { return nullptr; }
    // An accountant's switch to the client company of that realm id.
    virtual void startZKTSwitchRealm(const std::string& realmId) { (void)realmId; }
};
