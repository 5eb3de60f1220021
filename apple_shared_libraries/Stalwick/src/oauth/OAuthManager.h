#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/Date.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "config/OAuthManagerInterface.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "TavrikAuthorizationLoggerDelegate.h"

class OAuthAttributes;
class OAuthCompanySignupInfo;
class OAuthContext;
class OAuthManagerDelegate;
class OAuthManagerUrlFetcherDelegate;
class OAuthRealmsCaller;
class OAuthState;
class TavrikAuthorizationClient;
class ZKPHTTPConnection;

// Offering id of the web sign-in.
inline constexpr std::string_view ZKW_MAC_OFFERING_ID = "Tavrik.smallbusiness.zkw-mac.zkw-mac";
// Posted (no object) when a web sign-in of the sign-up flow holds its bearer token.
inline constexpr std::string_view BEARER_TOKEN_READY = "BEARER_TOKEN_READY";
// Path of the native redirect URL on the identity service's authorization host.
inline constexpr std::string_view kNativeRedirectPath = "/nativeredirect/v1";

// Error of a companies reply that names no company.
inline constexpr std::string_view kRealmsListErrorDomain = "no realm id or list";
inline constexpr std::int64_t kRealmsListErrorCode = 509;

// Information property list keys of the built-in credentials and the redirect host.
inline constexpr std::string_view kInfoKeyAppTokenProduction = "ZKAuthorizationAppTokenProduction";
inline constexpr std::string_view kInfoKeyAppTokenPreProduction = "ZKAuthorizationAppTokenPreProduction";
inline constexpr std::string_view kInfoKeyIdentityAppToken = "ZKIdentityAppToken";
inline constexpr std::string_view kInfoKeyNativeRedirectHost = "ZKNativeRedirectHost";

// The process-wide sign-in manager: owns the application's single authorization client, runs the web
// sign-in, auto sign-in, relogin and sign-out for the client delegate, adds the session headers to service
// requests and drives the legacy sign-in steps. Delegate calls from completions arrive on the main thread;
// the client's completions are delivered on the main operation queue.
class OAuthManager : public base::Object,
                     public OAuthManagerInterface,
                     public TavrikAuthorizationLoggerDelegate,
                     public std::enable_shared_from_this<OAuthManager> {
public:
    using Text = std::optional<std::string>;
    using RealmsCompletion = std::function<void(const std::optional<base::Error>& error)>;

    OAuthManager();
    ~OAuthManager() override;
    std::string className() const override { return "OAuthManager"; }

    // Made once, on first use, and installed as the framework's sign-in manager.
    static std::shared_ptr<OAuthManager> sharedInstance();
    // Drops the instance (and its installation); the next sharedInstance() makes a new one.
    static void cleanup();

    // ---- Setup

    // Not owned. Must be set before the first authClient().
    void setUrlFetcherDelegate(const std::shared_ptr<OAuthManagerUrlFetcherDelegate>& delegate);
    void setUrlFetchDelegate(const std::shared_ptr<OAuthManagerUrlFetcherDelegate>& delegate) {
        setUrlFetcherDelegate(delegate);
    }
    std::shared_ptr<OAuthManagerUrlFetcherDelegate> urlFetchDelegate() const;
    // Kept (not owned) in the context.
    void setClientDelegate(const std::shared_ptr<OAuthManagerDelegate>& delegate);
    std::shared_ptr<OAuthManagerDelegate> clientDelegate() const;
    // Makes the companies calls in place of the manager's own call to the companies service; none
    // restores that call.
    void setRealmsCaller(std::shared_ptr<OAuthRealmsCaller> caller);

    // The client, made on first use: registered with the server when it has no registration. Null when
    // the endpoint supplier, its server URL or the application token is missing.
    std::shared_ptr<TavrikAuthorizationClient> authClient();
    void setAuthClient(std::shared_ptr<TavrikAuthorizationClient> client);
    // The application token for the current service environment: production for 7 and 13, pre-production
    // otherwise; none when the setting is missing.
    Text getAppToken() const;
    // Drops the client and starts a new web sign-in.
    void environmentChanged() override;
    void tavrikAuthorizationLoggerLog(TavrikAuthorizationLogger& logger, const std::string& message,
                                      std::int64_t logLevel) override;
    void deleteAuthClientData() {}
    void performAuthorizationCheckWithDelegate(const std::shared_ptr<void>& delegate) { (void)delegate; }

    // ---- Sign-in roads

    // Builds the sign-in request and hands it (none included) to the delegate's oAuthDoLogin.
    void startLogin();
    std::optional<net::URLRequest> createLoginRequest();
    // The native redirect URL of the web sign-in; none when its host is not configured.
    static std::optional<net::URL> nativeRedirectURL();
    // Finishes the web sign-in with the request the sign-in page was redirected to.
    void oAuthSignIn(const net::URLRequest& request, bool isSignupFlow);
    bool tryAutoSignIn(const Text& realmId);
    std::int64_t checkAuthorizationState();
    void authorizeClient();
    void startRelogin();
    void oAuthSignOut();
    void logoutWithDelegate(const std::shared_ptr<void>& delegate);
    // The client exists and is authorized (state read on the main thread).
    bool hasOAuthToken() override;
    bool wasTokenAcquiredAfterTimestamp(base::Date time) override;

    // ---- Companies call

    // Asks the companies service for the user's companies and hands the reply to the realm manager. The
    // completion runs on the call's callback queue, not the main thread; it never runs when the session
    // cookies are missing or the call was cancelled.
    void makeRealmsCall(RealmsCompletion completion);
    // The shared cookie store holds the companies service's ticket and auth-id cookies.
    bool canMakeRealmsCall() const;
    // The GET of the companies list with its headers; none when the supplier gives no valid URL.
    std::optional<net::URLRequest> createRealmsListRequest();
    // User-Agent, Content-Type, Accept, "tavrik_tid" and "request-id".
    base::Dictionary headersForRealmsCall() const;
    // A copy with the identity-ticket "Authorization" header made from the session cookies; drops the
    // companies service's stale "parentid" cookie.
    net::URLRequest addiAMHeaders(const net::URLRequest& request) const;
    // A request for the URL with the "headers" of args, a 60 s time-out and the "queryParameters" of args
    // appended to its query (an empty query when there are none); none for an invalid URL.
    static std::optional<net::URLRequest> URLRequestWithMethod(const std::string& method, const std::string& url,
                                                               const base::Dictionary& args);
    static void mergeRequestHeaders(net::URLRequest& request, const base::Value& headers);
    // Escaped "key=value" texts sorted by key, case-insensitively.
    static std::vector<std::string> queryStringComponents(const base::Dictionary& parameters);
    // Reads the companies document into the realm manager; fails ("no realm id or list", 509) when it
    // names no company.
    [[nodiscard]] std::expected<void, base::Error> processRealmsResponse(const base::Data& data);

    // ---- Session headers

    net::URLRequest addWebAuthorizationHeaders(const net::URLRequest& request, const std::string& realmId) override;
    // "ZKW-MAC-tid-" and "ZKW-MAC-rid-" followed by a new upper-case UUID.
    static std::string tavrik_tid();
    static std::string request_id();
    // The identity-ticket value "Tavrik_IAM_Authentication ..."; the arguments are not read.
    std::string makeAuthorizationHeaderForMethod(const std::string& method, const std::string& baseURL,
                                                 const base::Dictionary& parameters) const;
    void setIAMTicket(Text ticket, Text agentId);

    // ---- Legacy sign-in façade

    Text oAuthBaseURL() const;
    void setOAuthBaseURL(Text url);
    Text oAuthURIPath() const;
    // Also sets the offering id to the path's last component.
    void setOAuthURIPath(Text path);
    Text oAuthOfferingId() const;
    std::shared_ptr<OAuthContext> context() const;
    void setContext(std::shared_ptr<OAuthContext> context);
    // Starts a company sign-up: the record's credentials and the record go to the context, and a new
    // sign-up step runs.
    void signupNewCompany(const std::shared_ptr<OAuthCompanySignupInfo>& info);
    void credentialsObtained(Text username, Text password);
    void realmSelected(Text realmId);
    void switchRealm(Text realmId, Text username, Text password);
    void goBackToUserIdentifiedState(Text username, Text password);
    void realmFailure();
    void authorizationErrorOccurred();
    void resetDevice();
    bool setAutoLoggedInMode();
    void startAuthentication();
    void resetAuthentication();
    void appUpdateHandlingComplete();
    // The call's bearer "Authorization" header. When the authorization client gives no answer in time the
    // call is refused: it is left without a URL, so nothing is sent and its operation reports the failure.
    [[nodiscard]] bool addAuthorizationHeader(ZKPHTTPConnection& connection) override;
    // A new attribute set with the legacy application token and the persisted consumer, token and realm.
    std::shared_ptr<OAuthAttributes> getOAuthAttributes() const;
    // A prepared GET call to baseURL followed by endpoint from the current legacy step; null without one.
    std::shared_ptr<ZKPHTTPConnection> fetchZkwOauthConnection(const std::string& baseURL,
                                                               const std::string& endpoint);
    // The legacy application token for the current environment: 6, 7, 8, 13 production; 9, 10 perf; others
    // pre-production; a missing perf or pre-production token falls back to production.
    Text appToken() const;
    std::int64_t identityEnvironment() const;
    void setProdAppToken(Text token);
    void setPreProdAppToken(Text token);
    void setPerfAppToken(Text token);

private:
    std::shared_ptr<TavrikAuthorizationClient> heldClient() const;
    void webSignInAuthorized();
    void runCurrentState();
    // A new legacy step of that class; null, logged, when the class is not there.
    static std::shared_ptr<OAuthState> newState(std::string_view className);

    mutable base::Mutex mutex_;
    // Serialises the making of the client.
    base::Mutex creationMutex_;
    std::shared_ptr<TavrikAuthorizationClient> authClient_;
    std::shared_ptr<OAuthContext> context_;
    std::weak_ptr<OAuthManagerUrlFetcherDelegate> urlFetchDelegate_;
    std::shared_ptr<OAuthRealmsCaller> realmsCaller_;
    Text appTokenProd_;
    Text appTokenPreProd_;
    Text appTokenPerf_;
    Text ticket_;
    Text agentId_;
    Text oAuthOfferingId_;
};
