#pragma once

// The party told how a sign-in or re-login that it waits for ended.
class ZKPSignOnDelegate {
public:
    virtual ~ZKPSignOnDelegate() = default;

    virtual void loginSuccessful() = 0;
    virtual void reloginSuccessful() = 0;
    virtual void loggedOut() {}
    virtual void loginFailed() {}
    virtual void usernameAlreadyExists() {}
};
