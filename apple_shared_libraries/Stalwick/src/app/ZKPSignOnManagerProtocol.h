#pragma once

#include <memory>

class ZKPSignOnDelegate;

// The application's sign-on manager as the framework sees it. The application registers its manager as
// the application context's signOnManager; the HTTP request operations ask it for a re-login when the
// service rejects the authorization. Main thread.
class ZKPSignOnManagerProtocol {
public:
    virtual ~ZKPSignOnManagerProtocol() = default;

    virtual void setupLoginWithDelegate(const std::shared_ptr<ZKPSignOnDelegate>& delegate) = 0;
    virtual void login(const std::shared_ptr<ZKPSignOnDelegate>& delegate) = 0;
    virtual void loginAfterClearingToken(const std::shared_ptr<ZKPSignOnDelegate>& delegate) = 0;
    // The waiting party later receives loginSuccessful, reloginSuccessful, loginFailed or loggedOut; it is
    // not remembered when a re-login is already running.
    virtual void relogin(const std::shared_ptr<ZKPSignOnDelegate>& delegate) = 0;
    virtual void reloginWithPinFailure(const std::shared_ptr<ZKPSignOnDelegate>& delegate) = 0;
    virtual void logout() = 0;
};
