#pragma once

#include <memory>

// What the framework needs of the sign-in manager. The sign-in manager derives from this class and
// installs its shared instance with setShared() when it comes to life; until then nothing is told.
class OAuthManagerInterface {
public:
    virtual ~OAuthManagerInterface() = default;

    // Drops the authorization client so that the next use builds one for the current service
    // environment, and starts a new web sign-in.
    virtual void environmentChanged() = 0;

    // Whether an authorization client exists and is authorized.
    virtual bool hasOAuthToken() { return false; }

    // The installed sign-in manager; null when none is installed.
    static std::shared_ptr<OAuthManagerInterface> shared();
    // Installs (or, with null, removes) the sign-in manager.
    static void setShared(std::shared_ptr<OAuthManagerInterface> manager);
};
