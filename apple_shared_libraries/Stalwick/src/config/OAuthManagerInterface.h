#pragma once

#include <memory>
#include <string>

#include "base/Date.h"
#include "net/URLRequest.h"

class ZKPHTTPConnection;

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

    // A copy of the request with the session headers set over its own, in this order: "tavrik-realmid"
    // (when realmId is not empty), the edge routing header, a fresh "request-id", then the authorization
    // client's headers (the bearer "Authorization", refreshed first when the token needs it). Without an
    // authorization client no authorization header is added. The session headers are bound to the
    // request's origin (a redirect to another origin drops them).
    virtual net::URLRequest addWebAuthorizationHeaders(const net::URLRequest& request,
                                                       const std::string& realmId) {
        (void)realmId;
        return request;
    }

    // Sets the connection's "Authorization" header from the persisted sign-in attributes. False when no
    // authorization came in time: the call must not be sent.
    [[nodiscard]] virtual bool addAuthorizationHeader(ZKPHTTPConnection& connection) {
        (void)connection;
        return true;
    }

    // True when hasOAuthToken() holds and the current token was acquired after `time`.
    virtual bool wasTokenAcquiredAfterTimestamp(base::Date time) {
        (void)time;
        return false;
    }

    // The installed sign-in manager; null when none is installed.
    static std::shared_ptr<OAuthManagerInterface> shared();
    // Installs (or, with null, removes) the sign-in manager.
    static void setShared(std::shared_ptr<OAuthManagerInterface> manager);
};
