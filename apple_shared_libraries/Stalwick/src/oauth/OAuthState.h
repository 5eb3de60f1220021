#pragma once

#include <memory>
#include <string>

#include "base/Object.h"

class OAuthAttributes;
class OAuthContext;
class ZKPHTTPConnection;

// One step of the legacy sign-in. The steps are registered classes made by name (OAuthState::make); the
// base does nothing.
class OAuthState : public base::Object, public std::enable_shared_from_this<OAuthState> {
public:
    std::string className() const override { return "OAuthState"; }

    // A new state of the registered class of that name; null when there is none.
    static std::shared_ptr<OAuthState> make(std::string_view className);

    std::shared_ptr<OAuthContext> context() const { return context_.lock(); }
    void setContext(std::weak_ptr<OAuthContext> context) { context_ = std::move(context); }

    // The entry action.
    virtual void handleAuthFlow() {}
    // The client delegate finished its app-update handling.
    virtual void appUpdateHandlingComplete() {}
    // A prepared, not started GET call to the context's base URL followed by `endpoint`, carrying the
    // attributes' Authorization header; null when it cannot be made.
    virtual std::shared_ptr<ZKPHTTPConnection> getDirectOauthCallConnection(
        const std::string& endpoint, const std::shared_ptr<OAuthAttributes>& attributes);
    // Makes `next` the context's state and runs it.
    void moveAndHandleNextState(const std::shared_ptr<OAuthState>& next);

private:
    std::weak_ptr<OAuthContext> context_;
};
