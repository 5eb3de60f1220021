#include "oauth/OAuthState.h"

#include <algorithm>
#include <utility>

#include "app/ZKPAppContext.h"
#include "base/Ascii.h"
#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/DispatchQueue.h"
#include "base/SequenceChecker.h"
#include "error_handling/TavrikResponseDTO.h"
#include "error_handling/ZKPError.h"
#include "error_handling/ZKPResponseErrorBase.h"
#include "net/ZKPHTTPConnection.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "oauth/OAuthAboutToLogoutState.h"
#include "oauth/OAuthActivatedState.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthAuthenticatedState.h"
#include "oauth/OAuthCompanySignupInfo.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthError.h"
#include "oauth/OAuthManager.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthPersonaIdentifiedState.h"
#include "oauth/OAuthRealmInfo.h"
#include "oauth/OAuthSignupState.h"
#include "oauth/OAuthStartState.h"
#include "oauth/OAuthUnactivatedState.h"
#include "oauth/OAuthUserIdentifiedState.h"
#include "utilities/ZKPBackgroundTaskTicket.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLParserDelegate.h"

namespace {

const base::Class& kOAuthStateClass = base::ClassBuilder<OAuthState>::lazy("OAuthState", [](auto&) {});

constexpr std::string_view kStartState = "OAuthStartState";
constexpr std::string_view kTicketName = "OAuth task";

// The steps are made by name only; naming their classes here keeps them in every program.
const base::Class* stepClass(std::string_view name) {
    static const base::Class* const kSteps[] = {
        &OAuthStartState::runtimeClass,         &OAuthUnactivatedState::runtimeClass,
        &OAuthActivatedState::runtimeClass,     &OAuthUserIdentifiedState::runtimeClass,
        &OAuthPersonaIdentifiedState::runtimeClass, &OAuthAuthenticatedState::runtimeClass,
        &OAuthAboutToLogoutState::runtimeClass, &OAuthSignupState::runtimeClass,
    };
    for (const base::Class* step : kSteps)
        if (step->name() == name) return step;
    return base::Class::named(name);
}

}  // namespace

std::shared_ptr<OAuthState> OAuthState::make(std::string_view className) {
    const base::Class* type = stepClass(className);
    if (!type || !type->isSubclassOf(*base::Class::of<OAuthState>())) return nullptr;
    return std::dynamic_pointer_cast<OAuthState>(type->makeInstance());
}

// ---- Context values

std::shared_ptr<OAuthManagerDelegate> OAuthState::clientDelegate() const {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    return owner ? owner->clientDelegate() : nullptr;
}

std::shared_ptr<OAuthPersistentState> OAuthState::persistentState() const {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    auto state = owner ? owner->persistentState() : nullptr;
    // A step without a context still reads and writes a (throw-away) state rather than crashing.
    return state ? state : std::make_shared<OAuthPersistentState>();
}

OAuthState::Text OAuthState::username() const {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    return owner ? owner->username() : std::nullopt;
}

OAuthState::Text OAuthState::password() const {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    return owner ? owner->password() : std::nullopt;
}

std::shared_ptr<OAuthAttributes> OAuthState::newAttributes() {
    auto attributes = OAuthAttributes::attributes();
    attributes->setAppToken(OAuthManager::sharedInstance()->appToken());
    return attributes;
}

std::optional<base::Dictionary> OAuthState::servicePair() {
    auto realm = ZKPAppContext::sharedInstance()->currentRealm();
    const auto name = realm ? realm->serviceName() : std::nullopt;
    if (!name) return std::nullopt;
    return base::Dictionary{{"service", base::Value(*name)}};
}

std::shared_ptr<base::Object> OAuthState::parse(const std::optional<base::Data>& body, const base::Class& cls) const {
    ZK_DCHECK_MAIN_THREAD();
    if (!body) return nullptr;
    auto owner = context();
    auto reader = owner ? owner->parser() : std::make_shared<XMLParserDelegate>();
    return reader->parseXML(body->view(), &cls);
}

// ---- Moving on

void OAuthState::moveAndHandleNextState(const std::shared_ptr<OAuthState>& next) {
    ZK_DCHECK_MAIN_THREAD();
    if (!next) return;
    if (auto owner = context()) owner->setState(next);
    next->handleAuthFlow();
}

void OAuthState::moveAndHandleNextState(std::string_view className) {
    ZK_DCHECK_MAIN_THREAD();
    auto next = make(className);
    if (!next) {
        ZKP_LOG_ERROR(base::format("No legacy sign-in step %@.", std::string(className)));
        return;
    }
    moveAndHandleNextState(next);
}

void OAuthState::loginFailed(std::int64_t code) {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    if (owner) owner->setState(make(kStartState));
    if (auto delegate = clientDelegate()) delegate->oAuthLoginFailed(code);
    if (owner) owner->setBackgroundTaskTicket(nullptr);
}

void OAuthState::stateInternalLoginDone() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto delegate = clientDelegate()) delegate->oAuthLoginDone();
    if (auto owner = context()) owner->setBackgroundTaskTicket(nullptr);
}

void OAuthState::stateInternalLogoutDone(const std::shared_ptr<OAuthState>& next) {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    if (owner) owner->setState(next);
    if (auto delegate = clientDelegate()) delegate->oAuthLogoutDone();
    if (owner) owner->setBackgroundTaskTicket(nullptr);
}

void OAuthState::clearCachedPassword() {
    ZK_DCHECK_MAIN_THREAD();
    if (auto owner = context()) owner->setPassword(std::nullopt);
}

void OAuthState::clearCache() {
    ZK_DCHECK_MAIN_THREAD();
    auto persisted = persistentState();
    // Named: GCC 12 at -O2 takes the string of a std::nullopt temporary for read (maybe-uninitialized).
    const OAuthPersistentState::Text none;
    persisted->setConsumerKey(none);
    persisted->setConsumerSecret(none);
    persisted->setToken(none);
    persisted->setTokenSecret(none);
    persisted->setTokenAcquisitionTimestamp(std::nullopt);
    persisted->setTokenExpiryTimestamp(std::nullopt);
    (void)persisted->save();  // always true
}

// ---- The legacy call

std::string OAuthState::appendAuthQueryParamToPath(const std::string& path) {
    return path + ZKPAppContext::sharedInstance()->authQueryParams();
}

std::string OAuthState::appendAuthQueryParamToPath(const std::string& path,
                                                   const std::optional<base::Dictionary>& additionalQueryParams) {
    return path + ZKPAppContext::sharedInstance()->authQueryParamsWithAdditionalQueryParams(additionalQueryParams);
}

std::string OAuthState::baseURLFromURL(const std::string& url) { return url.substr(0, url.find('?')); }

std::optional<base::Dictionary> OAuthState::parametersFromURL(const std::optional<std::string>& url) {
    if (!url) return std::nullopt;
    const auto mark = url->find('?');
    if (mark == std::string::npos || mark + 1 >= url->size()) return std::nullopt;
    base::Dictionary pairs;
    std::string_view rest = std::string_view(*url).substr(mark + 1);
    while (true) {
        const auto amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        if (const auto equals = piece.find('='); equals != std::string_view::npos) {
            const std::string_view value = piece.substr(equals + 1);
            pairs.set(std::string(piece.substr(0, equals)), std::string(value.substr(0, value.find('='))));
        }
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return pairs;
}

void OAuthState::makeOAuthCall(const std::string& path, const std::shared_ptr<OAuthAttributes>& attributes) {
    ZK_DCHECK_MAIN_THREAD();
    makeOAuthCall(path, attributes, shared_from_this());
}

void OAuthState::makeOAuthCall(const std::string& path, const std::shared_ptr<OAuthAttributes>& attributes,
                               const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate) {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    std::string method = "GET";
    std::optional<base::Dictionary> payload;
    if (const auto& info = attributes->companySignupInfo()) {
        method = "POST";
        payload = info->toJSON();
    }
    if (owner) {
        auto ticket = owner->backgroundTaskTicket();
        if (!ticket || !ticket->isValid())
            owner->setBackgroundTaskTicket(std::make_shared<ZKPBackgroundTaskTicket>(std::string(kTicketName)));
    }
    const std::string url = (owner ? owner->oAuthBaseURL().value_or("") : std::string()) +
                            (owner ? owner->oAuthURIPath().value_or("") : std::string()) + path;
    if (delegate.get() == static_cast<ZKPHTTPConnectionDelegate*>(this)) holdForReply();

    if (!ZKPRESTService::getUseOldHTTPCode()) {
        const auto header = attributes->makeAuthorizationHeaderForMethod(method, baseURLFromURL(url),
                                                                         parametersFromURL(url).value_or(base::Dictionary()));
        (void)ZKPTavrikHTTPClient::sharedInstance()->makeOAuthCallWithURL(url, method, payload, header, kCallTimeout,
                                                                          delegate);
        return;
    }
    // The older transport sends no body.
    auto call = ZKPHTTPConnection::make();
    connection_ = call;
    call->setMethod(method);
    call->setConnectionUrl(url);
    if (!attributes->addAuthorizationHeader(*call)) {
        ZKP_LOG_ERROR("The legacy sign-in call has no authorization answer and is not sent.");
        base::DispatchQueue::main()->async([target = delegate] {
            if (target) target->notifyConnectionError(kZKPConnectionFailed, std::nullopt);
        });
        return;
    }
    call->asynchCallWithTimeout(static_cast<std::int64_t>(kCallTimeout), delegate);
}

std::shared_ptr<ZKPHTTPConnection> OAuthState::getDirectOauthCallConnection(
    const std::string& endpoint, const std::shared_ptr<OAuthAttributes>& attributes) {
    ZK_DCHECK_MAIN_THREAD();
    auto owner = context();
    auto call = ZKPHTTPConnection::make();
    call->setMethod("GET");
    call->setConnectionUrl((owner ? owner->oAuthBaseURL().value_or("") : std::string()) + endpoint);
    if (attributes && !attributes->addAuthorizationHeader(*call)) return nullptr;
    connection_ = call;
    return call;
}

void OAuthState::revokeTokenWithDelegate(const std::shared_ptr<ZKPHTTPConnectionDelegate>& delegate,
                                         bool clearLocalToken) {
    ZK_DCHECK_MAIN_THREAD();
    auto persisted = persistentState();
    if (!persisted->consumerKey() || !persisted->token()) return;
    auto attributes = newAttributes();
    attributes->setConsumerKey(persisted->consumerKey());
    attributes->setConsumerSecret(persisted->consumerSecret());
    attributes->setToken(persisted->token());
    attributes->setTokenSecret(persisted->tokenSecret());
    makeOAuthCall("token/revoke", attributes, delegate);
    if (clearLocalToken) persisted->clearAccessToken();
}

void OAuthState::revokeToken() {
    ZK_DCHECK_MAIN_THREAD();
    revokeTokenWithDelegate(nullptr, true);
    authRequestSuccessful(std::nullopt);
}

// ---- Failures

OAuthState::Text OAuthState::getAuthError(int status, const std::optional<net::HTTPHeaders>& headers) {
    (void)status;
    if (!headers) return std::nullopt;
    const auto value = headers->value("www-authenticate");
    if (!value) return std::nullopt;
    constexpr std::string_view kProblem = "oauth_problem";
    const auto found = value->find(kProblem);
    if (found == std::string::npos) return std::nullopt;
    const std::size_t start = found + kProblem.size() + 2;
    if (start > value->size()) return std::string();
    const auto quote = value->find('"', start);
    return value->substr(start, quote == std::string::npos ? std::string::npos : quote - start);
}

std::int64_t OAuthState::failureCodeForServiceError(int status, const Text& code) {
    auto is = [&code](std::string_view expected) { return code && *code == expected; };
    switch (status) {
    case 500:
        if (is(ZKP_MG_CODE_UNEXPECTED_ERROR)) return OAuthError_UnexpectedError;
        if (is(ZKP_MG_CODE_NO_BILLING_CONFIGURATION_FOUND)) return OAuthError_NoBillingConfigurationFound;
        return OAuthError_Unknown;
    case 401:
        if (is(ZKP_MG_CODE_AUTHENTICATION_ERROR)) return OAuthError_InvalidCredentials;
        if (is(ZKP_MG_CODE_ACCOUNT_LOCKED)) return OAuthError_AccountLocked;
        return OAuthError_Unknown;
    case 400:
        if (is(ZKP_MG_CODE_UNSUPPORTED_OR_MISSING_PARAMETER) || is(ZKP_MG_CODE_SIGNUP_REQUEST_MISSING_REQUIRED_PARAMETER))
            return OAuthError_UnsupportedOrMissingParameter;
        if (is(ZKP_MG_CODE_USER_ALREADY_EXISTS)) return OAuthError_SignupUserAlreadyExists;
        if (is(ZKP_MG_CODE_INVALID_REGION_AND_SKU_COMBINATION)) return OAuthError_InvalidRegionAndSKUCombination;
        return OAuthError_Unknown;
    default:
        return OAuthError_Unknown;
    }
}

std::int64_t OAuthState::failureCodeForProblem(std::string_view problem) {
    static constexpr std::pair<std::string_view, OAuthError> kProblems[] = {
        {"xoauth_invalid_credentials", OAuthError_InvalidCredentials},
        {"xoauth_account_not_activated", OAuthError_AccountNotActivated},
        {"xoauth_account_not_entitled", OAuthError_AccountNotEntitled},
        {"xoauth_account_on_hold", OAuthError_AccountOnHold},
        {"xoauth_account_lockout", OAuthError_AccountLocked},
        {"xoauth_duplicate_request", OAuthError_DuplicateRequest},
        {"xoauth_invalid_realmid", OAuthError_InvalidRealmId},
        {"xoauth_account_expired", OAuthError_AccountExpired},
        {"xoauth_signup_user_exists", OAuthError_SignupUserAlreadyExists},
    };
    for (const auto& [name, code] : kProblems)
        if (name == problem) return code;
    return OAuthError_Unknown;
}

double OAuthState::tokenLifetime(const Text& expiresSeconds) {
    if (!expiresSeconds || expiresSeconds->empty()) return kMinimumTokenLifetime;
    const double given = base::Value(*expiresSeconds).doubleValue();
    return std::max(kMinimumTokenLifetime, given - kTokenLifetimeMargin);
}

bool OAuthState::authRequestFailed(int status, const Text& problem) {
    ZK_DCHECK_MAIN_THREAD();
    if (status != 401) {
        clearCachedPassword();
        loginFailed(OAuthError_NetworkProblem);
        return false;
    }
    if (!problem) {
        // A refusal that names no problem would otherwise leave the sign-in waiting for nothing.
        clearCachedPassword();
        loginFailed(OAuthError_Unknown);
        return false;
    }
    if (*problem == "token_rejected" || *problem == "additional_authorization_required") {
        persistentState()->clearAccessToken();
        moveAndHandleNextState(kStartState);
        return true;
    }
    if (*problem == "consumer_key_unknown") {
        clearCache();
        moveAndHandleNextState(kStartState);
        return true;
    }
    const std::int64_t code = failureCodeForProblem(*problem);
    if (*problem == "xoauth_account_not_entitled") persistentState()->clearAccessToken();
    clearCachedPassword();
    loginFailed(code);
    return false;
}

// ---- Replies

void OAuthState::handleConnectionSuccess(const base::Data& body, const std::string& contentType) {
    ZK_DCHECK_MAIN_THREAD();
    if (base::asciiLowercased(contentType).find("text/xml") != std::string::npos) {
        authRequestSuccessful(body);
        return;
    }
    (void)authRequestFailed(503, std::string("xoauth_internal_server_error"));
}

void OAuthState::handleConnectionError(int status, const std::optional<net::HTTPHeaders>& headers) {
    ZK_DCHECK_MAIN_THREAD();
    if (status != 503) {
        (void)authRequestFailed(status, getAuthError(status, headers));
        return;
    }
    auto unavailable = ZKPServiceUnavailableResponseError::errorWithResponseHeaders(
        headers ? std::optional<base::Dictionary>(headers->dictionary()) : std::nullopt);
    auto owner = context();
    if (owner) owner->setState(make(kStartState));
    auto error = unavailable ? unavailable->clientError() : nullptr;
    if (auto delegate = clientDelegate())
        delegate->oAuthServiceUnavailable(error ? static_cast<const base::Error&>(*error)
                                                : base::Error(ZKPError::zkpErrorDomain(), 503));
    if (owner) owner->setBackgroundTaskTicket(nullptr);
}

void OAuthState::handleConnectionErrorWithResponseData(int status, const base::Data& body,
                                                       const std::optional<net::HTTPHeaders>& headers) {
    ZK_DCHECK_MAIN_THREAD();
    auto envelope = TavrikResponseDTO::parseSerializedTavrikResponse(body.view());
    if (!envelope) {
        handleConnectionError(status, headers);
        return;
    }
    Text code;
    if (envelope->fault && !envelope->fault->errors.empty() && envelope->fault->errors.front())
        code = envelope->fault->errors.front()->code;
    const std::int64_t failure = failureCodeForServiceError(status, code);
    clearCachedPassword();
    loginFailed(failure);
}

void OAuthState::holdForReply() {
    ZK_DCHECK_MAIN_THREAD();
    ++pendingReplies_;
    heldForReply_ = shared_from_this();
}

void OAuthState::releaseForReply() {
    ZK_DCHECK_MAIN_THREAD();
    if (pendingReplies_ > 0 && --pendingReplies_ == 0) heldForReply_.reset();
}

void OAuthState::schedule(std::function<void(OAuthState&)> handling) {
    ZK_DCHECK_MAIN_THREAD();
    std::weak_ptr<OAuthState> weak = weak_from_this();
    base::DispatchQueue::main()->async([weak, handling = std::move(handling)] {
        auto self = weak.lock();
        if (!self) return;
        self->releaseForReply();
        handling(*self);
    });
}

void OAuthState::notifyConnectionDone(base::Data body, const std::string& contentType) {
    ZK_DCHECK_MAIN_THREAD();
    schedule([body, contentType](OAuthState& state) { state.handleConnectionSuccess(body, contentType); });
}

void OAuthState::notifyConnectionError(int code, const std::optional<net::HTTPHeaders>& headers) {
    ZK_DCHECK_MAIN_THREAD();
    schedule([code, headers](OAuthState& state) { state.handleConnectionError(code, headers); });
}

void OAuthState::notifyConnectionErrorWithResponseData(int status, const base::Data& body,
                                                       const std::optional<net::HTTPHeaders>& headers) {
    ZK_DCHECK_MAIN_THREAD();
    schedule([status, body, headers](OAuthState& state) {
        state.handleConnectionErrorWithResponseData(status, body, headers);
    });
}
