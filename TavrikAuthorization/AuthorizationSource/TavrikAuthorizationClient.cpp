#include "TavrikAuthorizationClient.h"

#include <algorithm>
#include <cstdio>

#include "base/Ascii.h"
#include "base/BlockOperation.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Random.h"
#include "base/RunLoop.h"
#include "base/Strings.h"
#include "ActivateClientOperation.h"
#include "ApplicationHttpTransaction.h"
#include "CryptoUtility.h"
#include "ParamValidator.h"
#include "Redaction.h"
#include "RefreshAccessTokenOperation.h"
#include "RequestAccessTokenFromAuthCodeOperation.h"
#include "RequestAccessTokenOperation.h"
#include "RequestSignInViaWebTransaction.h"
#include "RevokeOperation.h"
#include "SecureData.h"
#include "TAErrorHandler.h"
#include "TavrikAuthorizationLogger.h"

extern "C" {
std::uint64_t __simulatedNetworkDelayInterval = 0;
std::uint64_t __accessTokenExpirationOverride = 0;
std::uint64_t __refreshTokenExpirationOverride = 0;
bool __alwaysSendClientContext = false;
}

namespace {

using Logger = TavrikAuthorizationLogger;

std::shared_ptr<Logger> logger() { return Logger::sharedLogger(); }

void logLine(std::string_view line) { logger()->log(line, Logger::kLevelInfo); }

void setError(TavrikAuthorizationClient::Error* place, TavrikAuthorizationClient::Error value) {
    if (place) *place = std::move(value);
}

TavrikAuthorizationError invalidOperationError() {
    return TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                    kAuthorizationClientInvalidOperationError);
}

std::string queueText(const TavrikAuthorizationClient::Queue& queue) {
    return queue ? "<OperationQueue: " + queue->name() + ">" : std::string();
}

std::string scopesText(const TavrikAuthorizationClient::Scopes& scopes) {
    if (!scopes) return {};
    std::string text = "(";
    for (std::size_t i = 0; i < scopes->size(); ++i) text += (i ? ", " : "") + (*scopes)[i];
    return text + ")";
}

std::string addressText(const void* pointer) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", pointer);
    return buffer;
}

void checkCount(std::uint64_t value, std::string_view name) {
    ParamValidator::checkIsGreaterThan(static_cast<std::int64_t>(value), -1, name);
}

bool lengthWithin(const std::optional<std::string>& text, std::size_t minLength, std::size_t maxLength) {
    if (!text) return false;
    const std::string_view trimmed = base::trimWhiteSpaceAndNewlines(*text);
    const std::size_t length = base::utf16Length(trimmed);
    return length >= minLength && length <= maxLength;
}

}  // namespace

std::shared_ptr<TavrikAuthorizationClient> TavrikAuthorizationClient::make(const std::optional<net::URL>& serverBaseUrl,
                                                                           const std::optional<std::string>& appToken,
                                                                           std::optional<base::Data> encryptionKey,
                                                                           std::uint64_t authorizedIdentitySlot) {
    logger()->logMethod("-[TavrikAuthorizationClient initWithAuthorizationServerBaseUrl: authorizedIdentitySlot:]",
                        {serverBaseUrl ? serverBaseUrl->redactedString() : std::string(), authorizedIdentitySlot});
    ParamValidator::checkIsNotNil(serverBaseUrl, "serverBaseUrl");
    ParamValidator::checkIsNotNilOrWhitespaceOnlyString(
        appToken ? std::optional<std::string_view>(*appToken) : std::nullopt, "token");
    ParamValidator::checkIsGreaterThan(static_cast<std::int64_t>(authorizedIdentitySlot), -1,
                                       "authorizedIdentitySlot");
    auto record = std::make_shared<SecureData>(serverBaseUrl->host().value_or(""), *appToken,
                                               std::move(encryptionKey), authorizedIdentitySlot);
    if (!serverBaseUrl->hasScheme("https")) {
        TAErrorHandler::handleError(TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                                             kAuthorizationClientInsecureURLError));
        return nullptr;
    }
    return std::shared_ptr<TavrikAuthorizationClient>(new TavrikAuthorizationClient(*serverBaseUrl, std::move(record)));
}

TavrikAuthorizationClient::TavrikAuthorizationClient(net::URL baseUrl, std::shared_ptr<SecureData> record)
    : authorizationServerBaseUrl_(std::move(baseUrl)),
      secureData_(std::move(record)),
      operationQueue_(base::OperationQueue::make("TavrikAuthorizationClient")) {
    operationQueue_->setMaxConcurrentOperationCount(1);
}

TavrikAuthorizationClient::~TavrikAuthorizationClient() {
    // The expiry timer refers to the client weakly; a dead client's timer has nothing left to do.
    std::shared_ptr<base::Timer> timer;
    {
        std::lock_guard lock(timerMutex_);
        timer = std::move(refreshTokenExpirationTimer_);
    }
    if (timer) timer->invalidate();
    // Queued work holds the record and the client only weakly; the client may end on its own queue's
    // thread, so it does not wait for the queue here.
    operationQueue_->cancelAllOperations();
}

base::Data TavrikAuthorizationClient::generateEncryptionKey() {
    logLine("+[TavrikAuthorizationClient generateEncryptionKey]");
    std::uint32_t rounds = 0;
    return CryptoUtility::generateAesKeyForPassword(base::uuidString(), CryptoUtility::randomSalt(), 0, rounds);
}

void TavrikAuthorizationClient::changeEncryptionKey(const base::Data& key) {
    logger()->logMethod("-[TavrikAuthorizationClient changeEncryptionKey:]", {"**...**"});
    secureData_->changeAesEncryptionKey(key);
}

void TavrikAuthorizationClient::deleteAllData() {
    logger()->logMethod("-[TavrikAuthorizationClient deleteAllData]");
    secureData_->deleteAll();
}

// ---- State ------------------------------------------------------------------------------------------

namespace {

bool refreshTokenUsable(const SecureData::TokenFields& fields, base::Date now) {
    const auto& start = fields.refreshTokenValidStartDateTime;
    const auto& end = fields.refreshTokenValidEndDateTime;
    return fields.hasRefreshToken && start && end && !(*start > now) && !(now > *end);
}

}  // namespace

TavrikAuthorizationClient::Snapshot TavrikAuthorizationClient::snapshot() {
    // One read of the record answers every test of the rule.
    const std::shared_ptr<const SecureData::TokenFields> fields = secureData_->tokenFields();
    if (!fields->hasClientCredentials) return {AuthorizationStateActivationRequired, {}};
    const base::Date now = base::Clock::now();
    const auto& start = fields->accessTokenValidStartDateTime;
    const auto& end = fields->accessTokenValidEndDateTime;
    if (fields->accessToken && start && end && !(*start > now) &&
        !(now.addingTimeInterval(kAccessTokenMarginSeconds) > *end))
        return {AuthorizationStateAuthorized, bearerHeaders(fields->accessToken)};
    if (refreshTokenUsable(*fields, now)) return {AuthorizationStateRefreshRequired, {}};
    return {AuthorizationStateSignedOut, {}};
}

base::Dictionary TavrikAuthorizationClient::bearerHeaders(const std::optional<std::string>& accessToken) {
    // Without a stored token the header still names the scheme, and the server refuses it.
    base::Dictionary headers;
    headers.set("Authorization", "Bearer " + accessToken.value_or(""));
    return headers;
}

AuthorizationState TavrikAuthorizationClient::internalAuthorizationState() { return snapshot().state; }

AuthorizationState TavrikAuthorizationClient::authorizationState() {
    logger()->logMethod("-[TavrikAuthorizationClient authorizationState]");
    return internalAuthorizationState();
}

bool TavrikAuthorizationClient::isActivationRequired() {
    return internalAuthorizationState() == AuthorizationStateActivationRequired;
}

bool TavrikAuthorizationClient::hasValidAccessToken() {
    return internalAuthorizationState() == AuthorizationStateAuthorized;
}

bool TavrikAuthorizationClient::hasValidRefreshToken() {
    return refreshTokenUsable(*secureData_->tokenFields(), base::Clock::now());
}

AuthorizationState TavrikAuthorizationClient::checkAuthorization(std::optional<base::Dictionary>* headers,
                                                                 Error* error) {
    logger()->logMethod("-[TavrikAuthorizationClient checkAuthorization: error:]",
                        {Logger::Argument::address(headers), Logger::Argument::address(error)});
    Snapshot now = snapshot();
    switch (now.state) {
    case AuthorizationStateRefreshRequired: {
        Error refreshError;
        internalRefreshAccessTokenWithScopes(std::nullopt, &refreshError);
        Snapshot after = snapshot();
        if (headers)
            *headers = after.state == AuthorizationStateAuthorized ? std::move(after.headers)
                                                                    : internalWebRequestAuthorizationHeaders();
        setError(error, std::move(refreshError));
        return after.state;
    }
    case AuthorizationStateAuthorized:
        if (headers) *headers = std::move(now.headers);
        setError(error, std::nullopt);
        return now.state;
    default:
        setError(error, std::nullopt);
        return internalAuthorizationState();
    }
}

void TavrikAuthorizationClient::checkAuthorizationAsync(const Queue& queue, CheckCompletion completion) {
    logger()->logMethod("-[TavrikAuthorizationClient checkAuthorizationAsync: completion:]",
                        {queueText(queue), completion});
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    operationQueue_->addOperationWithBlock([weak, queue, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) return;
        Snapshot now = self->snapshot();
        const bool deliverable = queue && completion;
        if (now.state != AuthorizationStateRefreshRequired) {
            if (!deliverable) return;
            std::optional<base::Dictionary> headers;
            if (now.state == AuthorizationStateAuthorized) headers = std::move(now.headers);
            queue->addOperationWithBlock(
                [completion, state = now.state, headers] { completion(state, headers, std::nullopt); });
            return;
        }
        self->internalRefreshAccessTokenAsyncWithScopes(
            std::nullopt, queue, [weak, queue, completion](Scopes, Error error) {
                if (!queue || !completion) return;
                queue->addOperationWithBlock([weak, completion, error] {
                    auto self = weak.lock();
                    if (!self) return;
                    if (!error) {
                        completion(AuthorizationStateAuthorized, self->internalWebRequestAuthorizationHeaders(),
                                   std::nullopt);
                    } else {
                        completion(self->internalAuthorizationState(), std::nullopt, error);
                    }
                });
            });
    });
}

base::Dictionary TavrikAuthorizationClient::internalWebRequestAuthorizationHeaders() {
    return bearerHeaders(secureData_->accessToken());
}

base::Dictionary TavrikAuthorizationClient::webRequestAuthorizationHeaders() {
    logger()->logMethod("-[TavrikAuthorizationClient webRequestAuthorizationHeaders]");
    return internalWebRequestAuthorizationHeaders();
}

bool TavrikAuthorizationClient::hasUsername() {
    logger()->logMethod("-[TavrikAuthorizationClient hasUsername]");
    return secureData_->username().has_value();
}

std::optional<std::string> TavrikAuthorizationClient::username() {
    logger()->logMethod("-[TavrikAuthorizationClient username]");
    return secureData_->username();
}

bool TavrikAuthorizationClient::hasAuthorizationFailureResponse(
    const std::shared_ptr<const net::HTTPURLResponse>& response) {
    logger()->logMethod("-[TavrikAuthorizationClient hasAuthorizationFailureResponse:]", {Logger::Argument::address(response.get())});
    if (response)
        logLine("Response headers: " + base::Value(Redaction::maskedHeaderFields(response->allHeaderFields())).description());
    return ApplicationHttpTransaction::hasAuthorizationFailureResponse(response);
}

TavrikAuthorizationError TavrikAuthorizationClient::handleAuthorizationFailureResponse(
    const std::shared_ptr<const net::HTTPURLResponse>& response) {
    logger()->logMethod("-[TavrikAuthorizationClient handleAuthorizationFailureResponse:]", {Logger::Argument::address(response.get())});
    ApplicationHttpTransaction transaction(secureData_);
    return transaction.handleAuthorizationFailureResponse(response);
}

// ---- Validation and test values ---------------------------------------------------------------------

void TavrikAuthorizationClient::usernameMinLength(std::size_t* minLength, std::size_t* maxLength) {
    logger()->logMethod("+[TavrikAuthorizationClient usernameMinLength: maxLength:]",
                        {Logger::Argument::address(minLength), Logger::Argument::address(maxLength)});
    ParamValidator::checkIsNotNilPointer(minLength, "minLength");
    ParamValidator::checkIsNotNilPointer(maxLength, "maxLength");
    *minLength = kMinLength;
    *maxLength = kMaxLength;
}

void TavrikAuthorizationClient::passwordMinLength(std::size_t* minLength, std::size_t* maxLength) {
    logger()->logMethod("+[TavrikAuthorizationClient passwordMinLength: maxLength:]",
                        {Logger::Argument::address(minLength), Logger::Argument::address(maxLength)});
    ParamValidator::checkIsNotNilPointer(minLength, "minLength");
    ParamValidator::checkIsNotNilPointer(maxLength, "maxLength");
    *minLength = kMinLength;
    *maxLength = kMaxLength;
}

bool TavrikAuthorizationClient::isUsernameValid(const std::optional<std::string>& username) {
    logger()->logMethod("+[TavrikAuthorizationClient isUsernameValid:]", {username});
    std::size_t minLength = 0, maxLength = 0;
    usernameMinLength(&minLength, &maxLength);
    return lengthWithin(username, minLength, maxLength);
}

bool TavrikAuthorizationClient::isPasswordValid(const std::optional<std::string>& password) {
    logger()->logMethod("+[TavrikAuthorizationClient isPasswordValid:]", {password ? "***" : ""});
    std::size_t minLength = 0, maxLength = 0;
    passwordMinLength(&minLength, &maxLength);
    return lengthWithin(password, minLength, maxLength);
}

std::string_view TavrikAuthorizationClient::internalUsernameExcludedCharacterSet() { return "()<>,;:\"[]{}'"; }

std::uint64_t TavrikAuthorizationClient::simulatedNetworkDelayInterval() const {
    return __simulatedNetworkDelayInterval;
}
void TavrikAuthorizationClient::setSimulatedNetworkDelayInterval(std::uint64_t seconds) {
    logger()->logMethod("-[TavrikAuthorizationClient setSimulatedNetworkDelayInterval:]", {seconds});
    checkCount(seconds, "simulatedNetworkDelayInterval");
    __simulatedNetworkDelayInterval = seconds;
}
std::uint64_t TavrikAuthorizationClient::accessTokenExpirationOverride() const {
    logger()->logMethod("-[TavrikAuthorizationClient accessTokenExpirationOverride]");
    return __accessTokenExpirationOverride;
}
void TavrikAuthorizationClient::setAccessTokenExpirationOverride(std::uint64_t seconds) {
    logger()->logMethod("-[TavrikAuthorizationClient setAccessTokenExpirationOverride:]", {seconds});
    checkCount(seconds, "accessTokenExpirationOverride");
    __accessTokenExpirationOverride = seconds;
}
std::uint64_t TavrikAuthorizationClient::refreshTokenExpirationOverride() const {
    logger()->logMethod("-[TavrikAuthorizationClient refreshTokenExpirationOverride]");
    return __refreshTokenExpirationOverride;
}
void TavrikAuthorizationClient::setRefreshTokenExpirationOverride(std::uint64_t seconds) {
    logger()->logMethod("-[TavrikAuthorizationClient setRefreshTokenExpirationOverride:]", {seconds});
    checkCount(seconds, "refreshTokenExpirationOverride");
    __refreshTokenExpirationOverride = seconds;
}
bool TavrikAuthorizationClient::alwaysSendClientContext() const {
    logger()->logMethod("-[TavrikAuthorizationClient alwaysSendClientContext]");
    return __alwaysSendClientContext;
}
void TavrikAuthorizationClient::setAlwaysSendClientContext(bool value) {
    logger()->logMethod("-[TavrikAuthorizationClient setAlwaysSendClientContext:]", {Logger::Argument::platformBool(value)});
    __alwaysSendClientContext = value;
}

// ---- Expiry timer -----------------------------------------------------------------------------------

std::shared_ptr<base::Timer> TavrikAuthorizationClient::refreshTokenExpirationTimer() const {
    std::lock_guard lock(timerMutex_);
    return refreshTokenExpirationTimer_;
}

void TavrikAuthorizationClient::armRefreshTokenExpirationTimer() {
    // Armed from the queue's worker threads, which run no loop: the timer lives on the main run loop.
    const auto end = secureData_->refreshTokenValidEndDateTime();
    const base::Date now = base::Clock::now();
    // The refresh token is usable up to and including its end date: the timer fires just after it.
    const base::Date due = end && *end > now ? end->addingTimeInterval(kExpiryTimerDelaySeconds) : now;
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    auto timer = base::Timer::make(due, 0, false, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->refreshTokenExpired();
    });
    std::shared_ptr<base::Timer> previous;
    {
        std::lock_guard lock(timerMutex_);
        previous = std::exchange(refreshTokenExpirationTimer_, timer);
    }
    if (previous && previous->isValid()) previous->invalidate();
    base::RunLoop::main().addTimer(timer, base::kCommonRunLoopModes);
}

void TavrikAuthorizationClient::refreshTokenExpired() {
    logLine("-[TavrikAuthorizationClient refreshTokenExpired:]");
    if (internalAuthorizationState() != AuthorizationStateSignedOut) return;
    TavrikAuthorizationClientDelegate* target = delegate_.load();
    if (target && target->respondsToDidSignOut()) target->tavrikAuthorizationClientDidSignOut(*this);
}

void TavrikAuthorizationClient::applicationDidBecomeActive() {
    std::shared_ptr<base::Timer> timer = refreshTokenExpirationTimer();
    if (!timer || !timer->isValid()) return;
    const base::Date due = timer->fireDate();
    if (base::Clock::now().timeIntervalSince(due) > 0)
        timer->fire();
    else
        timer->setFireDate(due);
}

// ---- Operations -------------------------------------------------------------------------------------

bool TavrikAuthorizationClient::isBusy() const { return operationQueue_->operationCount() != 0; }

void TavrikAuthorizationClient::runAndWait(const std::shared_ptr<base::Operation>& operation) {
    operationQueue_->addOperation(operation);
    operationQueue_->waitUntilAllOperationsAreFinished();
}

void TavrikAuthorizationClient::deliver(const Queue& queue, bool hasCompletion, std::function<void()> call) {
    if (queue && hasCompletion) queue->addOperationWithBlock(std::move(call));
}

template <class Operation>
std::shared_ptr<Operation> TavrikAuthorizationClient::prepare() const {
    auto operation = std::make_shared<Operation>();
    operation->setAuthorizationServerBaseUrl(authorizationServerBaseUrl_);
    operation->setSecureData(secureData_);
    operation->setSimulatedNetworkDelayInterval(__simulatedNetworkDelayInterval);
    return operation;
}

bool TavrikAuthorizationClient::activate(Error* error) {
    logger()->logMethod("-[TavrikAuthorizationClient activate:]", {Logger::Argument::address(error)});
    if (isBusy()) {
        setError(error, invalidOperationError());
        return false;
    }
    auto kept = std::make_shared<Error>();
    auto operation = prepare<ActivateClientOperation>();
    operation->setActivateCompletionBlock([kept](Error reported) { *kept = std::move(reported); });
    runAndWait(operation);
    setError(error, *kept);
    return !kept->has_value();
}

void TavrikAuthorizationClient::activateAsync(const Queue& queue, ErrorCompletion completion) {
    logger()->logMethod("-[TavrikAuthorizationClient activateAsync: completion:]", {queueText(queue), completion});
    if (isBusy()) {
        deliver(queue, bool(completion), [completion] { completion(invalidOperationError()); });
        return;
    }
    auto operation = prepare<ActivateClientOperation>();
    operation->setActivateCompletionBlock([queue, completion](Error reported) {
        deliver(queue, bool(completion), [completion, reported] { completion(reported); });
    });
    operationQueue_->addOperation(operation);
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::signIn(Error* error) {
    logger()->logMethod("-[TavrikAuthorizationClient signIn:]", {Logger::Argument::address(error)});
    return internalSignInWithUsername(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, error);
}

void TavrikAuthorizationClient::signInAsync(const Queue& queue, SignInCompletion completion) {
    logger()->logMethod("-[TavrikAuthorizationClient signInAsync: completion:]", {queueText(queue), completion});
    internalSignInAsyncWithUsername(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, queue,
                                    std::move(completion));
}

namespace {

void checkCredentials(const std::optional<std::string>& username, const std::optional<std::string>& password) {
    ParamValidator::checkIsNotNilOrWhitespaceOnlyString(
        username ? std::optional<std::string_view>(*username) : std::nullopt, "username");
    ParamValidator::checkIsNotNil(password, "password");
}

std::string passwordText(const std::optional<std::string>& password) { return password ? "***" : ""; }

}  // namespace

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::signInWithUsername(
    const std::optional<std::string>& username, const std::optional<std::string>& password, Error* error) {
    logLine(base::format("%s username: '%@' password: '%@' error: '0x%@'",
                         "-[TavrikAuthorizationClient signInWithUsername:password:error:]", username.value_or(""),
                         passwordText(password), addressText(error)));
    checkCredentials(username, password);
    return internalSignInWithUsername(username, password, std::nullopt, std::nullopt, std::nullopt, error);
}

void TavrikAuthorizationClient::signInAsyncWithUsername(const std::optional<std::string>& username,
                                                        const std::optional<std::string>& password,
                                                        const Queue& queue, SignInCompletion completion) {
    logLine(base::format("%s username: '%@' password: '%@' queue: '%@' completion: '%@'",
                         "-[TavrikAuthorizationClient signInAsyncWithUsername:password:queue:completion:]",
                         username.value_or(""), passwordText(password), queueText(queue),
                         completion ? "<completion>" : ""));
    checkCredentials(username, password);
    internalSignInAsyncWithUsername(username, password, std::nullopt, std::nullopt, std::nullopt, queue,
                                    std::move(completion));
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::signInWithUsername(
    const std::optional<std::string>& username, const std::optional<std::string>& password, const Scopes& scopes,
    Error* error) {
    logLine(base::format("%s username: '%@' password: '%@' scopes: '%@' error: '0x%@'",
                         "-[TavrikAuthorizationClient signInWithUsername:password:scopes:error:]",
                         username.value_or(""), passwordText(password), scopesText(scopes), addressText(error)));
    checkCredentials(username, password);
    return internalSignInWithUsername(username, password, scopes, std::nullopt, std::nullopt, error);
}

void TavrikAuthorizationClient::signInAsyncWithUsername(const std::optional<std::string>& username,
                                                        const std::optional<std::string>& password,
                                                        const Scopes& scopes, const Queue& queue,
                                                        SignInCompletion completion) {
    logLine(base::format("%s username: '%@' password: '%@' scopes: '%@' queue: '%@' completion: '%@'",
                         "-[TavrikAuthorizationClient signInAsyncWithUsername:password:scopes:queue:completion:]",
                         username.value_or(""), passwordText(password), scopesText(scopes), queueText(queue),
                         completion ? "<completion>" : ""));
    checkCredentials(username, password);
    internalSignInAsyncWithUsername(username, password, scopes, std::nullopt, std::nullopt, queue,
                                    std::move(completion));
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::signInWithUsername(
    const std::optional<std::string>& username, const std::optional<std::string>& password, const Scopes& scopes,
    const std::optional<std::string>& realmId, const std::optional<std::string>& namespaceId, Error* error) {
    logLine(base::format(
        "%s username: '%@' password: '%@' scopes: '%@' realmId: '%@' namespaceId: '%@' error: '0x%@'",
        "-[TavrikAuthorizationClient signInWithUsername:password:scopes:realmId:namespaceId:error:]",
        username.value_or(""), passwordText(password), scopesText(scopes), realmId.value_or(""),
        namespaceId.value_or(""), addressText(error)));
    checkCredentials(username, password);
    return internalSignInWithUsername(username, password, scopes, realmId, namespaceId, error);
}

void TavrikAuthorizationClient::signInAsyncWithUsername(const std::optional<std::string>& username,
                                                        const std::optional<std::string>& password,
                                                        const Scopes& scopes, const std::optional<std::string>& realmId,
                                                        const std::optional<std::string>& namespaceId,
                                                        const Queue& queue, SignInCompletion completion) {
    logLine(base::format(
        "%s username: '%@' password: '%@' scopes: '%@' realmId: '%@' namespaceId: '%@' queue: '%@' completion: '%@'",
        "-[TavrikAuthorizationClient signInAsyncWithUsername:password:scopes:realmId:namespaceId:queue:completion:]",
        username.value_or(""), passwordText(password), scopesText(scopes), realmId.value_or(""),
        namespaceId.value_or(""), queueText(queue), completion ? "<completion>" : ""));
    checkCredentials(username, password);
    internalSignInAsyncWithUsername(username, password, scopes, realmId, namespaceId, queue, std::move(completion));
}

void TavrikAuthorizationClient::validateScopes(const Scopes& scopes) {
    if (!scopes) return;
    for (std::size_t i = 0; i < scopes->size(); ++i) {
        const std::string name = base::format("scope item at index %ld", static_cast<long>(i));
        ParamValidator::checkIsNotNilOrContainWhitespace((*scopes)[i], name);
    }
}

namespace {

std::optional<std::string> trimmed(const std::optional<std::string>& username) {
    if (!username) return std::nullopt;
    return std::string(base::trimWhiteSpaceAndNewlines(*username));
}

}  // namespace

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::internalSignInWithUsername(
    const std::optional<std::string>& username, const std::optional<std::string>& password, const Scopes& scopes,
    const std::optional<std::string>& realmId, const std::optional<std::string>& namespaceId, Error* error) {
    validateScopes(scopes);
    if (isBusy()) {
        setError(error, invalidOperationError());
        return std::nullopt;
    }
    struct Kept {
        Scopes scopes;
        Error error;
    };
    auto kept = std::make_shared<Kept>();
    auto operation = prepare<RequestAccessTokenOperation>();
    operation->setUsername(trimmed(username));
    operation->setPassword(password);
    operation->setScopes(scopes);
    operation->setRealmId(realmId);
    operation->setNamespaceId(namespaceId);
    operation->setAccessTokenExpirationOverride(__accessTokenExpirationOverride);
    operation->setRefreshTokenExpirationOverride(__refreshTokenExpirationOverride);
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    operation->setSignInCompletionBlock([kept, weak](std::optional<std::string>, Scopes granted, Error reported) {
        kept->scopes = std::move(granted);
        kept->error = std::move(reported);
        if (auto self = weak.lock()) self->armRefreshTokenExpirationTimer();
    });
    runAndWait(operation);
    setError(error, kept->error);
    return kept->scopes;
}

void TavrikAuthorizationClient::internalSignInAsyncWithUsername(
    const std::optional<std::string>& username, const std::optional<std::string>& password, const Scopes& scopes,
    const std::optional<std::string>& realmId, const std::optional<std::string>& namespaceId, const Queue& queue,
    SignInCompletion completion) {
    validateScopes(scopes);
    if (isBusy()) {
        deliver(queue, bool(completion), [completion] { completion(std::nullopt, std::nullopt, invalidOperationError()); });
        return;
    }
    auto operation = prepare<RequestAccessTokenOperation>();
    operation->setUsername(trimmed(username));
    operation->setPassword(password);
    operation->setScopes(scopes);
    operation->setRealmId(realmId);
    operation->setNamespaceId(namespaceId);
    operation->setAccessTokenExpirationOverride(__accessTokenExpirationOverride);
    operation->setRefreshTokenExpirationOverride(__refreshTokenExpirationOverride);
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    operation->setSignInCompletionBlock(
        [weak, queue, completion](std::optional<std::string> user, Scopes granted, Error reported) {
            deliver(queue, bool(completion), [completion, user, granted, reported] { completion(user, granted, reported); });
            if (auto self = weak.lock()) self->armRefreshTokenExpirationTimer();
        });
    operationQueue_->addOperation(operation);
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::refreshAccessToken(Error* error) {
    logger()->logMethod("-[TavrikAuthorizationClient refreshAccessToken:]", {Logger::Argument::address(error)});
    return internalRefreshAccessTokenWithScopes(std::nullopt, error);
}

void TavrikAuthorizationClient::refreshAccessTokenAsync(const Queue& queue, RefreshCompletion completion) {
    logger()->logMethod("-[TavrikAuthorizationClient refreshAccessTokenAsync: completion:]",
                        {queueText(queue), completion});
    internalRefreshAccessTokenAsyncWithScopes(std::nullopt, queue, std::move(completion));
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::refreshAccessTokenWithScopes(const Scopes& scopes,
                                                                                          Error* error) {
    logger()->logMethod("-[TavrikAuthorizationClient refreshAccessTokenWithScopes: error:]",
                        {scopesText(scopes), Logger::Argument::address(error)});
    return internalRefreshAccessTokenWithScopes(scopes, error);
}

void TavrikAuthorizationClient::refreshAccessTokenAsyncWithScopes(const Scopes& scopes, const Queue& queue,
                                                                  RefreshCompletion completion) {
    logger()->logMethod("-[TavrikAuthorizationClient refreshAccessTokenAsyncWithScopes: queue: completion:]",
                        {scopesText(scopes), queueText(queue), completion});
    internalRefreshAccessTokenAsyncWithScopes(scopes, queue, std::move(completion));
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::internalRefreshAccessTokenWithScopes(const Scopes& scopes,
                                                                                                  Error* error) {
    validateScopes(scopes);
    struct Kept {
        Scopes scopes;
        Error error;
    };
    auto kept = std::make_shared<Kept>();
    auto operation = prepare<RefreshAccessTokenOperation>();
    operation->setScopes(scopes);
    operation->setAccessTokenExpirationOverride(__accessTokenExpirationOverride);
    operation->setRefreshTokenExpirationOverride(__refreshTokenExpirationOverride);
    operation->setAlwaysSendClientContext(__alwaysSendClientContext);
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    operation->setRefreshAccessTokenCompletionBlock([kept, weak](Scopes granted, Error reported) {
        kept->scopes = std::move(granted);
        kept->error = std::move(reported);
        if (auto self = weak.lock()) self->armRefreshTokenExpirationTimer();
    });
    runAndWait(operation);
    setError(error, kept->error);
    return kept->scopes;
}

void TavrikAuthorizationClient::internalRefreshAccessTokenAsyncWithScopes(const Scopes& scopes, const Queue& queue,
                                                                          RefreshCompletion completion) {
    validateScopes(scopes);
    auto operation = prepare<RefreshAccessTokenOperation>();
    operation->setScopes(scopes);
    operation->setAccessTokenExpirationOverride(__accessTokenExpirationOverride);
    operation->setRefreshTokenExpirationOverride(__refreshTokenExpirationOverride);
    operation->setAlwaysSendClientContext(__alwaysSendClientContext);
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    operation->setRefreshAccessTokenCompletionBlock([weak, queue, completion](Scopes granted, Error reported) {
        deliver(queue, bool(completion), [completion, granted, reported] { completion(granted, reported); });
        if (auto self = weak.lock()) self->armRefreshTokenExpirationTimer();
    });
    operationQueue_->addOperation(operation);
}

bool TavrikAuthorizationClient::signOut(Error* error) {
    logger()->logMethod("-[TavrikAuthorizationClient signOut:]", {Logger::Argument::address(error)});
    operationQueue_->cancelAllOperations();
    if (internalAuthorizationState() == AuthorizationStateSignedOut) {
        setError(error, std::nullopt);
        return true;
    }
    auto kept = std::make_shared<Error>();
    auto operation = prepare<RevokeOperation>();
    operation->setSignOutCompletionBlock([kept](Error reported) { *kept = std::move(reported); });
    runAndWait(operation);
    setError(error, *kept);
    return !kept->has_value();
}

void TavrikAuthorizationClient::signOutAsync(const Queue& queue, ErrorCompletion completion) {
    logger()->logMethod("-[TavrikAuthorizationClient signOutAsync: completion:]", {queueText(queue), completion});
    operationQueue_->cancelAllOperations();
    if (internalAuthorizationState() == AuthorizationStateSignedOut) {
        deliver(queue, bool(completion), [completion] { completion(std::nullopt); });
        return;
    }
    auto operation = prepare<RevokeOperation>();
    operation->setSignOutCompletionBlock([queue, completion](Error reported) {
        deliver(queue, bool(completion), [completion, reported] { completion(reported); });
    });
    operationQueue_->addOperation(operation);
}

// ---- Browser sign-in --------------------------------------------------------------------------------

std::optional<net::URLRequest> TavrikAuthorizationClient::createWebSignInRequest(
    const std::optional<net::URL>& baseUrl, const std::optional<net::URL>& redirectUrl, const Scopes& scopes,
    const std::optional<base::Dictionary>& extraParameters, Error* error) {
    logger()->logMethod(
        "-[TavrikAuthorizationClient createWebSignInRequestWithBaseUrl: redirectUrl: scopes: extraParameters: error:]",
        {baseUrl ? baseUrl->redactedString() : std::string(), redirectUrl ? redirectUrl->redactedString() : std::string(),
         scopesText(scopes), extraParameters ? base::Value(*extraParameters).description() : std::string(),
         Logger::Argument::address(error)});
    ParamValidator::checkIsNotNil(baseUrl, "baseUrl");
    ParamValidator::checkIsNotNil(redirectUrl, "redirectUrl");
    if (internalAuthorizationState() == AuthorizationStateActivationRequired) {
        setError(error, invalidOperationError());
        return std::nullopt;
    }
    auto transaction = std::make_shared<RequestSignInViaWebTransaction>(secureData_);
    transaction->setScopes(scopes);
    transaction->setExtraParameters(extraParameters);
    net::URLRequest request = transaction->generateRequest(*baseUrl, *redirectUrl);
    currentRequestSignInViaWebTransaction_ = std::move(transaction);
    return request;
}

namespace {

TavrikAuthorizationError noPendingRequestError() {
    return TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                    kAuthorizationClientNoPendingRequestError);
}

}  // namespace

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::signInWithWebAuthorizationResponse(
    const std::optional<net::URL>& responseUrl, Error* error) {
    logLine(base::format("%s responseUrl: '%@' error: '0x%@'",
                         "-[TavrikAuthorizationClient signInWithWebAuthorizationResponse:error:]",
                         responseUrl ? "**...**" : "", addressText(error)));
    ParamValidator::checkIsNotNil(responseUrl, "responseUrl");
    if (!currentRequestSignInViaWebTransaction_) {
        setError(error, noPendingRequestError());
        return std::nullopt;
    }
    std::optional<std::string> code, user;
    std::optional<net::URL> redirect;
    if (auto refused = currentRequestSignInViaWebTransaction_->handleResponse(*responseUrl, code, redirect, user)) {
        setError(error, std::move(refused));
        return std::nullopt;
    }
    currentRequestSignInViaWebTransaction_.reset();
    return internalSignInWithAuthorizationCode(*code, *redirect, user, error);
}

void TavrikAuthorizationClient::signInAsyncWithWebAuthorizationResponse(const std::optional<net::URL>& responseUrl,
                                                                        const Queue& queue,
                                                                        SignInCompletion completion) {
    logLine(base::format("%s responseUrl: '%@' queue: '%@'",
                         "-[TavrikAuthorizationClient signInAsyncWithWebAuthorizationResponse:queue:completion:]",
                         responseUrl ? "**...**" : "", queueText(queue)));
    ParamValidator::checkIsNotNil(responseUrl, "responseUrl");
    ParamValidator::checkIsNotNil(queue, "queue");
    if (!currentRequestSignInViaWebTransaction_) {
        deliver(queue, bool(completion),
                [completion] { completion(std::nullopt, std::nullopt, noPendingRequestError()); });
        return;
    }
    std::optional<std::string> code, user;
    std::optional<net::URL> redirect;
    if (auto refused = currentRequestSignInViaWebTransaction_->handleResponse(*responseUrl, code, redirect, user)) {
        deliver(queue, bool(completion), [completion, refused] { completion(std::nullopt, std::nullopt, refused); });
        return;
    }
    internalSignInAsyncWithAuthorizationCode(*code, *redirect, user, queue, std::move(completion));
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::signInWithAuthorizationCode(
    const std::optional<std::string>& authorizationCode, const std::optional<net::URL>& redirectUrl, Error* error) {
    logLine(base::format("%s authorizationCode: '%@' redirectUrl: '%@' error: '0x%@'",
                         "-[TavrikAuthorizationClient signInWithAuthorizationCode:redirectUrl:error:]",
                         authorizationCode ? "**...**" : "", redirectUrl ? redirectUrl->redactedString() : "",
                         addressText(error)));
    ParamValidator::checkIsNotNilOrWhitespaceOnlyString(
        authorizationCode ? std::optional<std::string_view>(*authorizationCode) : std::nullopt, "authorizationCode");
    ParamValidator::checkIsNotNil(redirectUrl, "redirectUrl");
    return internalSignInWithAuthorizationCode(*authorizationCode, *redirectUrl, std::nullopt, error);
}

void TavrikAuthorizationClient::signInAsyncWithAuthorizationCode(const std::optional<std::string>& authorizationCode,
                                                                 const std::optional<net::URL>& redirectUrl,
                                                                 const Queue& queue, SignInCompletion completion) {
    logLine(base::format("%s authorizationCode: '%@' redirectUrl: '%@' queue: '%@'",
                         "-[TavrikAuthorizationClient signInAsyncWithAuthorizationCode:redirectUrl:queue:completion:]",
                         authorizationCode ? "**...**" : "", redirectUrl ? redirectUrl->redactedString() : "",
                         queueText(queue)));
    ParamValidator::checkIsNotNilOrWhitespaceOnlyString(
        authorizationCode ? std::optional<std::string_view>(*authorizationCode) : std::nullopt, "authorizationCode");
    ParamValidator::checkIsNotNil(redirectUrl, "redirectUrl");
    ParamValidator::checkIsNotNil(queue, "queue");
    internalSignInAsyncWithAuthorizationCode(*authorizationCode, *redirectUrl, std::nullopt, queue,
                                             std::move(completion));
}

TavrikAuthorizationClient::Scopes TavrikAuthorizationClient::internalSignInWithAuthorizationCode(
    const std::string& code, const net::URL& redirectUrl, const std::optional<std::string>& username, Error* error) {
    if (isBusy()) {
        setError(error, invalidOperationError());
        return std::nullopt;
    }
    struct Kept {
        Scopes scopes;
        Error error;
    };
    auto kept = std::make_shared<Kept>();
    auto operation = prepare<RequestAccessTokenFromAuthCodeOperation>();
    operation->setAuthorizationCode(code);
    operation->setRedirectUrl(redirectUrl);
    operation->setUsername(username);
    operation->setAccessTokenExpirationOverride(__accessTokenExpirationOverride);
    operation->setRefreshTokenExpirationOverride(__refreshTokenExpirationOverride);
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    operation->setSignInCompletionBlock([kept, weak](std::optional<std::string>, Scopes granted, Error reported) {
        kept->scopes = std::move(granted);
        kept->error = std::move(reported);
        if (auto self = weak.lock()) self->armRefreshTokenExpirationTimer();
    });
    runAndWait(operation);
    setError(error, kept->error);
    return kept->scopes;
}

void TavrikAuthorizationClient::internalSignInAsyncWithAuthorizationCode(const std::string& code,
                                                                         const net::URL& redirectUrl,
                                                                         const std::optional<std::string>& username,
                                                                         const Queue& queue,
                                                                         SignInCompletion completion) {
    if (isBusy()) {
        deliver(queue, bool(completion),
                [completion] { completion(std::nullopt, std::nullopt, invalidOperationError()); });
        return;
    }
    auto operation = prepare<RequestAccessTokenFromAuthCodeOperation>();
    operation->setAuthorizationCode(code);
    operation->setRedirectUrl(redirectUrl);
    operation->setUsername(username);
    operation->setAccessTokenExpirationOverride(__accessTokenExpirationOverride);
    operation->setRefreshTokenExpirationOverride(__refreshTokenExpirationOverride);
    std::weak_ptr<TavrikAuthorizationClient> weak = weak_from_this();
    operation->setSignInCompletionBlock(
        [weak, queue, completion](std::optional<std::string> user, Scopes granted, Error reported) {
            deliver(queue, bool(completion), [completion, user, granted, reported] { completion(user, granted, reported); });
            if (auto self = weak.lock()) self->armRefreshTokenExpirationTimer();
        });
    operationQueue_->addOperation(operation);
}
