#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Data.h"
#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "base/Value.h"
#include "net/HTTPHeaders.h"
#include "net/HTTPURLResponse.h"
#include "net/URL.h"
#include "net/URLRequest.h"
#include "TavrikAuthorizationError.h"
#include "TavrikAuthorizationExport.h"

class SecureData;
class RequestSignInViaWebTransaction;
class TavrikAuthorizationClient;

// Process-wide test values, shared by every client (zero at load).
extern "C" {
TAVRIK_EXPORT extern std::uint64_t __simulatedNetworkDelayInterval;
TAVRIK_EXPORT extern std::uint64_t __accessTokenExpirationOverride;
TAVRIK_EXPORT extern std::uint64_t __refreshTokenExpirationOverride;
TAVRIK_EXPORT extern bool __alwaysSendClientContext;
}

using AuthorizationState = std::int64_t;
inline constexpr AuthorizationState AuthorizationStateActivationRequired = 1;
inline constexpr AuthorizationState AuthorizationStateSignedOut = 2;
inline constexpr AuthorizationState AuthorizationStateAuthorized = 3;
inline constexpr AuthorizationState AuthorizationStateRefreshRequired = 4;

class TAVRIK_EXPORT TavrikAuthorizationClientDelegate {
public:
    virtual ~TavrikAuthorizationClientDelegate() = default;
    // Whether the delegate answers tavrikAuthorizationClientDidSignOut.
    virtual bool respondsToDidSignOut() const { return false; }
    virtual void tavrikAuthorizationClientDidSignOut(TavrikAuthorizationClient& /*client*/) {}
};

// The client of one application (its app token) against one authorization server for one identity slot:
// registration, sign-in, refresh, sign-out and the bearer header, all kept in a keychain token record.
// Exchanges run on the client's own serial queue; the synchronous forms block until that queue is empty
// and must not be called from it.
class TAVRIK_EXPORT TavrikAuthorizationClient : public std::enable_shared_from_this<TavrikAuthorizationClient> {
public:
    using Error = std::optional<TavrikAuthorizationError>;
    using Scopes = std::optional<std::vector<std::string>>;
    using Queue = std::shared_ptr<base::OperationQueue>;
    using ErrorCompletion = std::function<void(Error error)>;
    using SignInCompletion = std::function<void(std::optional<std::string> username, Scopes scopes, Error error)>;
    using RefreshCompletion = std::function<void(Scopes scopes, Error error)>;
    using CheckCompletion =
        std::function<void(AuthorizationState state, std::optional<base::Dictionary> headers, Error error)>;

    static constexpr double kAccessTokenMarginSeconds = 30;
    static constexpr double kExpiryTimerDelaySeconds = 0.001;
    static constexpr std::size_t kMinLength = 1;
    static constexpr std::size_t kMaxLength = 256;

    // Argument failures raise TAException; a base URL that is not https is reported to the error handler
    // and gives no client.
    static std::shared_ptr<TavrikAuthorizationClient> make(const std::optional<net::URL>& serverBaseUrl,
                                                           const std::optional<std::string>& appToken,
                                                           std::optional<base::Data> encryptionKey,
                                                           std::uint64_t authorizedIdentitySlot = 0);
    ~TavrikAuthorizationClient();
    TavrikAuthorizationClient(const TavrikAuthorizationClient&) = delete;
    TavrikAuthorizationClient& operator=(const TavrikAuthorizationClient&) = delete;

    static base::Data generateEncryptionKey();
    void changeEncryptionKey(const base::Data& key);
    void deleteAllData();
    // Not owned.
    TavrikAuthorizationClientDelegate* delegate() const { return delegate_.load(); }
    void setDelegate(TavrikAuthorizationClientDelegate* delegate) { delegate_.store(delegate); }

    const net::URL& authorizationServerBaseUrl() const { return authorizationServerBaseUrl_; }
    const std::shared_ptr<SecureData>& secureData() const { return secureData_; }
    const Queue& operationQueue() const { return operationQueue_; }

    // State, headers, user.
    AuthorizationState authorizationState();
    AuthorizationState internalAuthorizationState();
    AuthorizationState checkAuthorization(std::optional<base::Dictionary>* headers, Error* error);
    void checkAuthorizationAsync(const Queue& queue, CheckCompletion completion);
    base::Dictionary webRequestAuthorizationHeaders();
    base::Dictionary internalWebRequestAuthorizationHeaders();
    bool hasUsername();
    std::optional<std::string> username();
    bool hasAuthorizationFailureResponse(const std::shared_ptr<const net::HTTPURLResponse>& response);
    TavrikAuthorizationError handleAuthorizationFailureResponse(
        const std::shared_ptr<const net::HTTPURLResponse>& response);
    bool isActivationRequired();
    bool hasValidAccessToken();
    bool hasValidRefreshToken();

    // Validation.
    static void usernameMinLength(std::size_t* minLength, std::size_t* maxLength);
    static void passwordMinLength(std::size_t* minLength, std::size_t* maxLength);
    static bool isUsernameValid(const std::optional<std::string>& username);
    static bool isPasswordValid(const std::optional<std::string>& password);
    static std::string_view internalUsernameExcludedCharacterSet();

    // Test values (process-wide).
    std::uint64_t simulatedNetworkDelayInterval() const;
    void setSimulatedNetworkDelayInterval(std::uint64_t seconds);
    std::uint64_t accessTokenExpirationOverride() const;
    void setAccessTokenExpirationOverride(std::uint64_t seconds);
    std::uint64_t refreshTokenExpirationOverride() const;
    void setRefreshTokenExpirationOverride(std::uint64_t seconds);
    bool alwaysSendClientContext() const;
    void setAlwaysSendClientContext(bool value);

    // Application hooks.
    void applicationDidBecomeActive();
    void refreshTokenExpired();
    // The held expiry timer, valid or not.
    std::shared_ptr<base::Timer> refreshTokenExpirationTimer() const;

    // Registration.
    bool activate(Error* error);
    void activateAsync(const Queue& queue, ErrorCompletion completion);
    // Client-credentials grant.
    Scopes signIn(Error* error);
    void signInAsync(const Queue& queue, SignInCompletion completion);
    // Password grant.
    Scopes signInWithUsername(const std::optional<std::string>& username, const std::optional<std::string>& password,
                              Error* error);
    void signInAsyncWithUsername(const std::optional<std::string>& username,
                                 const std::optional<std::string>& password, const Queue& queue,
                                 SignInCompletion completion);
    Scopes signInWithUsername(const std::optional<std::string>& username, const std::optional<std::string>& password,
                              const Scopes& scopes, Error* error);
    void signInAsyncWithUsername(const std::optional<std::string>& username,
                                 const std::optional<std::string>& password, const Scopes& scopes,
                                 const Queue& queue, SignInCompletion completion);
    Scopes signInWithUsername(const std::optional<std::string>& username, const std::optional<std::string>& password,
                              const Scopes& scopes, const std::optional<std::string>& realmId,
                              const std::optional<std::string>& namespaceId, Error* error);
    void signInAsyncWithUsername(const std::optional<std::string>& username,
                                 const std::optional<std::string>& password, const Scopes& scopes,
                                 const std::optional<std::string>& realmId,
                                 const std::optional<std::string>& namespaceId, const Queue& queue,
                                 SignInCompletion completion);
    // Refresh.
    Scopes refreshAccessToken(Error* error);
    void refreshAccessTokenAsync(const Queue& queue, RefreshCompletion completion);
    Scopes refreshAccessTokenWithScopes(const Scopes& scopes, Error* error);
    void refreshAccessTokenAsyncWithScopes(const Scopes& scopes, const Queue& queue, RefreshCompletion completion);
    // Sign-out.
    bool signOut(Error* error);
    void signOutAsync(const Queue& queue, ErrorCompletion completion);

    // Browser sign-in.
    std::optional<net::URLRequest> createWebSignInRequest(const std::optional<net::URL>& baseUrl,
                                                          const std::optional<net::URL>& redirectUrl,
                                                          const Scopes& scopes,
                                                          const std::optional<base::Dictionary>& extraParameters,
                                                          Error* error);
    Scopes signInWithWebAuthorizationResponse(const std::optional<net::URL>& responseUrl, Error* error);
    void signInAsyncWithWebAuthorizationResponse(const std::optional<net::URL>& responseUrl, const Queue& queue,
                                                 SignInCompletion completion);
    Scopes signInWithAuthorizationCode(const std::optional<std::string>& authorizationCode,
                                       const std::optional<net::URL>& redirectUrl, Error* error);
    void signInAsyncWithAuthorizationCode(const std::optional<std::string>& authorizationCode,
                                          const std::optional<net::URL>& redirectUrl, const Queue& queue,
                                          SignInCompletion completion);
    Scopes internalSignInWithAuthorizationCode(const std::string& code, const net::URL& redirectUrl,
                                               const std::optional<std::string>& username, Error* error);
    void internalSignInAsyncWithAuthorizationCode(const std::string& code, const net::URL& redirectUrl,
                                                  const std::optional<std::string>& username, const Queue& queue,
                                                  SignInCompletion completion);
    const std::shared_ptr<RequestSignInViaWebTransaction>& currentRequestSignInViaWebTransaction() const {
        return currentRequestSignInViaWebTransaction_;
    }

    Scopes internalSignInWithUsername(const std::optional<std::string>& username,
                                      const std::optional<std::string>& password, const Scopes& scopes,
                                      const std::optional<std::string>& realmId,
                                      const std::optional<std::string>& namespaceId, Error* error);
    void internalSignInAsyncWithUsername(const std::optional<std::string>& username,
                                         const std::optional<std::string>& password, const Scopes& scopes,
                                         const std::optional<std::string>& realmId,
                                         const std::optional<std::string>& namespaceId, const Queue& queue,
                                         SignInCompletion completion);
    Scopes internalRefreshAccessTokenWithScopes(const Scopes& scopes, Error* error);
    void internalRefreshAccessTokenAsyncWithScopes(const Scopes& scopes, const Queue& queue,
                                                   RefreshCompletion completion);
    static void validateScopes(const Scopes& scopes);

private:
    TavrikAuthorizationClient(net::URL baseUrl, std::shared_ptr<SecureData> record);

    // The state and, in state 3, the bearer header, from one read of the record.
    struct Snapshot {
        AuthorizationState state;
        base::Dictionary headers;
    };
    Snapshot snapshot();
    static base::Dictionary bearerHeaders(const std::optional<std::string>& accessToken);

    bool isBusy() const;
    void runAndWait(const std::shared_ptr<base::Operation>& operation);
    static void deliver(const Queue& queue, bool hasCompletion, std::function<void()> call);
    void armRefreshTokenExpirationTimer();
    template <class Operation>
    std::shared_ptr<Operation> prepare() const;

    const net::URL authorizationServerBaseUrl_;
    const std::shared_ptr<SecureData> secureData_;
    const Queue operationQueue_;
    std::atomic<TavrikAuthorizationClientDelegate*> delegate_{nullptr};
    mutable base::Mutex timerMutex_;
    std::shared_ptr<base::Timer> refreshTokenExpirationTimer_;  // guarded by timerMutex_
    // Read and replaced on the host's thread only.
    std::shared_ptr<RequestSignInViaWebTransaction> currentRequestSignInViaWebTransaction_;
};
