#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Object.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/ZKPHTTPConnectionDelegate.h"

class OAuthAttributes;
class OAuthContext;
class OAuthManagerDelegate;
class OAuthPersistentState;
class ZKPHTTPConnection;

// One step of the legacy sign-in. The steps are registered classes made by name (OAuthState::make). On
// entry a step asks the client delegate for something or makes one call to the legacy endpoints; its reply
// moves the context on. Replies are handled on the main queue by the step that made the call, which stays
// alive until then. Main thread.
class OAuthState : public base::Object,
                   public ZKPHTTPConnectionDelegate,
                   public std::enable_shared_from_this<OAuthState> {
public:
    using Text = std::optional<std::string>;

    // Seconds each legacy call may take.
    static constexpr double kCallTimeout = 240;
    // Shortest token lifetime, and what is taken off a longer one.
    static constexpr double kMinimumTokenLifetime = 120;
    static constexpr double kTokenLifetimeMargin = 30;

    std::string className() const override { return "OAuthState"; }

    // A new state of the registered class of that name; null when there is none.
    static std::shared_ptr<OAuthState> make(std::string_view className);

    std::shared_ptr<OAuthContext> context() const { return context_.lock(); }
    void setContext(std::weak_ptr<OAuthContext> context) { context_ = std::move(context); }

    // ---- What the steps override
    // The entry action.
    virtual void handleAuthFlow() {}
    // A successful reply's body (none for the immediate success of a revoke).
    virtual void authRequestSuccessful(const std::optional<base::Data>& body) { (void)body; }
    // The client delegate finished its app-update handling.
    virtual void appUpdateHandlingComplete() {}
    // A failed call: the HTTP status (-2 for no usable reply) and the oauth_problem. True when the step
    // moved the machine on by itself.
    virtual bool authRequestFailed(int status, const Text& problem);

    // ---- Shared steps
    // Makes `next` the context's state and runs it.
    void moveAndHandleNextState(const std::shared_ptr<OAuthState>& next);
    // Runs a new state of the named class.
    void moveAndHandleNextState(std::string_view className);
    // The legacy call to base URL + URI path + `path`, with this step (or `delegate`) hearing the reply.
    void makeOAuthCall(const std::string& path, const std::shared_ptr<OAuthAttributes>& attributes);
    void makeOAuthCall(const std::string& path, const std::shared_ptr<OAuthAttributes>& attributes,
                       const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate);
    // The path followed by the application context's authorization query (and the extra pairs).
    static std::string appendAuthQueryParamToPath(const std::string& path);
    static std::string appendAuthQueryParamToPath(const std::string& path,
                                                  const std::optional<base::Dictionary>& additionalQueryParams);
    // The text before the first "?".
    static std::string baseURLFromURL(const std::string& url);
    // The query pairs after the first "?"; pieces without "=" are skipped, a later key wins. None without
    // a query.
    static std::optional<base::Dictionary> parametersFromURL(const std::optional<std::string>& url);
    // A prepared, not started GET call to the context's base URL followed by `endpoint`, carrying the
    // attributes' Authorization header; kept as this step's connection. Null when the header could not be
    // had (the call must not be sent).
    virtual std::shared_ptr<ZKPHTTPConnection> getDirectOauthCallConnection(
        const std::string& endpoint, const std::shared_ptr<OAuthAttributes>& attributes);
    // Sends "token/revoke" with the persisted pairs (only when consumer key and token exist), then clears
    // the persisted token when asked.
    void revokeTokenWithDelegate(const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate, bool clearLocalToken);
    // Revokes without waiting and carries on at once with authRequestSuccessful.
    void revokeToken();
    void clearCachedPassword();
    // Forgets the consumer and token pairs with their times and saves.
    void clearCache();
    // Start state set (not run), oAuthLoginFailed, ticket dropped.
    void loginFailed(std::int64_t code);
    void stateInternalLoginDone();
    void stateInternalLogoutDone(const std::shared_ptr<OAuthState>& next);
    // The oauth_problem of the first "WWW-Authenticate" header; none without one.
    static Text getAuthError(int status, const std::optional<net::HTTPHeaders>& headers);
    // The failure code of a service error envelope's first code for a 400, 401 or 500 reply.
    static std::int64_t failureCodeForServiceError(int status, const Text& code);
    // The failure code of an oauth_problem.
    static std::int64_t failureCodeForProblem(std::string_view problem);
    // The lifetime of a token reply's expiresSeconds: at least 120 s, 30 s less than given.
    static double tokenLifetime(const Text& expiresSeconds);

    // ---- Reply handling (main queue)
    void handleConnectionSuccess(const base::Data& body, const std::string& contentType);
    void handleConnectionError(int status, const std::optional<net::HTTPHeaders>& headers);
    void handleConnectionErrorWithResponseData(int status, const base::Data& body,
                                               const std::optional<net::HTTPHeaders>& headers);

    // ZKPHTTPConnectionDelegate: each schedules its handling on the main queue.
    void notifyConnectionDone(base::Data body, const std::string& contentType) override;
    void notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) override;
    bool receivesErrorResponseData() const override { return true; }
    void notifyConnectionErrorWithResponseData(int status, const base::Data& body,
                                               const std::optional<net::HTTPHeaders>& headers) override;

    std::shared_ptr<ZKPHTTPConnection> connection() const { return connection_; }

protected:
    std::shared_ptr<OAuthManagerDelegate> clientDelegate() const;
    std::shared_ptr<OAuthPersistentState> persistentState() const;
    Text username() const;
    Text password() const;
    // Attributes with the legacy application token.
    static std::shared_ptr<OAuthAttributes> newAttributes();
    // {"service": name} of the current company, none when its service name is unknown.
    static std::optional<base::Dictionary> servicePair();
    // Reads the body as the class's record.
    std::shared_ptr<base::Object> parse(const std::optional<base::Data>& body, const base::Class& cls) const;
    // Keeps this step alive until the reply of a call it hears has been handled.
    void holdForReply();
    void releaseForReply();

private:
    void schedule(std::function<void(OAuthState&)> handling);

    std::weak_ptr<OAuthContext> context_;
    std::shared_ptr<ZKPHTTPConnection> connection_;
    std::shared_ptr<OAuthState> heldForReply_;
    int pendingReplies_ = 0;
};
