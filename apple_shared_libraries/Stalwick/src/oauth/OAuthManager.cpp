#include "oauth/OAuthManager.h"

#include <algorithm>
#include <utility>

#include "base/Ascii.h"
#include "base/Bundle.h"
#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/OperationQueue.h"
#include "base/Random.h"
#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "error_handling/ZKPError.h"
#include "net/CookieStorage.h"
#include "net/HTTPURLResponse.h"
#include "net/URLError.h"
#include "net/URLSession.h"
#include "net/WQQueryString.h"
#include "net/ZKPHTTPConnection.h"
#include "oauth/OAuthAttributes.h"
#include "oauth/OAuthCompanySignupInfo.h"
#include "oauth/OAuthContext.h"
#include "oauth/OAuthManagerDelegate.h"
#include "oauth/OAuthManagerUrlFetcherDelegate.h"
#include "oauth/OAuthPersistentState.h"
#include "oauth/OAuthRealmsCaller.h"
#include "oauth/OAuthState.h"
#include "oauth/OAuthZKWUser.h"
#include "oauth/ZKPRealmManager.h"
#include "TAException.h"
#include "TavrikAuthorizationClient.h"
#include "TavrikAuthorizationLogger.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLParserDelegate.h"

namespace {

using Client = TavrikAuthorizationClient;

constexpr std::int64_t kLibraryLogLevel = 2;

base::Mutex gSharedLock;
std::shared_ptr<OAuthManager> gShared;

OAuthManager::Text infoText(std::string_view key) {
    const base::Value& value = base::Bundle::main()->objectForInfoDictionaryKey(key);
    if (const auto* text = value.asString(); text && !text->empty()) return *text;
    return std::nullopt;
}

std::int64_t serverIndex() { return ZKPAppConfig::sharedInstance()->getServer(); }

bool present(const OAuthManager::Text& text) { return text && !text->empty(); }

}  // namespace

OAuthManager::OAuthManager() : context_(std::make_shared<OAuthContext>()) {}

OAuthManager::~OAuthManager() = default;

std::shared_ptr<OAuthManager> OAuthManager::sharedInstance() {
    std::shared_ptr<OAuthManager> made;
    {
        std::lock_guard lock(gSharedLock);
        if (gShared) return gShared;
        gShared = made = std::make_shared<OAuthManager>();
    }
    OAuthManagerInterface::setShared(made);
    return made;
}

void OAuthManager::cleanup() {
    std::shared_ptr<OAuthManager> dropped;
    {
        std::lock_guard lock(gSharedLock);
        dropped = std::exchange(gShared, nullptr);
    }
    if (dropped && OAuthManagerInterface::shared() == dropped) OAuthManagerInterface::setShared(nullptr);
}

// ---- Setup ------------------------------------------------------------------------------------------

void OAuthManager::setUrlFetcherDelegate(const std::shared_ptr<OAuthManagerUrlFetcherDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    urlFetchDelegate_ = delegate;
}

std::shared_ptr<OAuthManagerUrlFetcherDelegate> OAuthManager::urlFetchDelegate() const {
    std::lock_guard lock(mutex_);
    return urlFetchDelegate_.lock();
}

void OAuthManager::setClientDelegate(const std::shared_ptr<OAuthManagerDelegate>& delegate) {
    context()->setClientDelegate(delegate);
}

std::shared_ptr<OAuthManagerDelegate> OAuthManager::clientDelegate() const { return context()->clientDelegate(); }

void OAuthManager::setRealmsCaller(std::shared_ptr<OAuthRealmsCaller> caller) {
    std::lock_guard lock(mutex_);
    realmsCaller_ = std::move(caller);
}

std::shared_ptr<TavrikAuthorizationClient> OAuthManager::heldClient() const {
    std::lock_guard lock(mutex_);
    return authClient_;
}

std::shared_ptr<TavrikAuthorizationClient> OAuthManager::authClient() {
    if (auto held = heldClient()) return held;
    // Request operations ask from their own threads: one of them makes the client, the others wait for it.
    std::lock_guard creation(creationMutex_);
    if (auto held = heldClient()) return held;

    auto supplier = urlFetchDelegate();
    const Text baseText = supplier ? supplier->getAuthServerBaseUrl() : std::nullopt;
    const std::optional<net::URL> baseUrl = baseText ? net::URL::parse(*baseText) : std::nullopt;
    const Text appToken = getAppToken();
    if (!baseUrl || !appToken) {
        ZKP_LOG_ERROR(!baseUrl ? "No authorization server URL: the authorization client is not made."
                               : "No application token configured: the authorization client is not made.");
        return nullptr;
    }
    std::shared_ptr<Client> client;
    try {
        client = Client::make(baseUrl, appToken, std::nullopt, 0);
    } catch (const TAException& exception) {
        ZKP_LOG_ERROR(base::format("The authorization client refused its arguments: %@", exception.reason()));
        return nullptr;
    }
    if (!client) return nullptr;

    std::optional<base::Dictionary> headers;
    Client::Error error;
    const AuthorizationState state = client->checkAuthorization(&headers, &error);
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    logger->setLogLevel(kLibraryLogLevel);
    logger->setDelegate(weak_from_this());
    if (state == AuthorizationStateActivationRequired) {
        Client::Error activationError;
        (void)client->activate(&activationError);  // registration errors are dropped; a later use retries
    }
    std::lock_guard lock(mutex_);
    authClient_ = client;
    return client;
}

void OAuthManager::setAuthClient(std::shared_ptr<TavrikAuthorizationClient> client) {
    std::lock_guard lock(mutex_);
    authClient_ = std::move(client);
}

OAuthManager::Text OAuthManager::getAppToken() const {
    const std::int64_t server = serverIndex();
    const bool production = server == ZKPServerEnvironmentProduction || server == ZKPServerEnvironmentGolden;
    return infoText(production ? kInfoKeyAppTokenProduction : kInfoKeyAppTokenPreProduction);
}

void OAuthManager::environmentChanged() {
    setAuthClient(nullptr);
    startLogin();
}

void OAuthManager::tavrikAuthorizationLoggerLog(TavrikAuthorizationLogger& logger, const std::string& message,
                                                std::int64_t logLevel) {
    (void)logger;
    (void)message;
    (void)logLevel;
}

// ---- Sign-in roads -----------------------------------------------------------------------------------

void OAuthManager::startLogin() {
    auto request = createLoginRequest();
    if (auto delegate = clientDelegate()) delegate->oAuthDoLogin(request);
}

std::optional<net::URL> OAuthManager::nativeRedirectURL() {
    const Text host = infoText(kInfoKeyNativeRedirectHost);
    if (!host) return std::nullopt;
    std::string text = *host;
    while (!text.empty() && text.back() == '/') text.pop_back();
    return net::URL::parse(text + std::string(kNativeRedirectPath));
}

std::optional<net::URLRequest> OAuthManager::createLoginRequest() {
    auto client = authClient();
    auto supplier = urlFetchDelegate();
    const Text format = supplier ? supplier->getSignInBaseUrl() : std::nullopt;
    if (!client || !format) return std::nullopt;
    const auto signInUrl = net::URL::parse(base::format(*format, ZKW_MAC_OFFERING_ID));
    const auto redirectUrl = nativeRedirectURL();
    if (!signInUrl || !redirectUrl) {
        ZKP_LOG_ERROR("The sign-in page or the native redirect URL is not configured.");
        return std::nullopt;
    }
    std::optional<base::Dictionary> headers;
    Client::Error error;
    if (client->checkAuthorization(&headers, &error) == AuthorizationStateActivationRequired) {
        Client::Error activationError;
        (void)client->activate(&activationError);  // a failed registration makes the request below fail
    }
    Client::Error requestError;
    return client->createWebSignInRequest(signInUrl, redirectUrl, std::nullopt, std::nullopt, &requestError);
}

void OAuthManager::oAuthSignIn(const net::URLRequest& request, bool isSignupFlow) {
    auto client = authClient();
    if (!client) return;
    std::weak_ptr<OAuthManager> weak = weak_from_this();
    client->signInAsyncWithWebAuthorizationResponse(
        request.url(), base::OperationQueue::mainQueue(),
        [weak, isSignupFlow](std::optional<std::string>, Client::Scopes, Client::Error error) {
            auto self = weak.lock();
            if (!self || error) return;
            if (isSignupFlow) {
                base::NotificationCenter::defaultCenter().post(BEARER_TOKEN_READY);
                return;
            }
            self->webSignInAuthorized();
        });
}

void OAuthManager::webSignInAuthorized() {
    auto client = heldClient();
    if (!client || client->authorizationState() != AuthorizationStateAuthorized) return;
    std::weak_ptr<OAuthManager> weak = weak_from_this();
    // The list shown is whatever the realm manager holds, so the call's error is not looked at.
    makeRealmsCall([weak](const std::optional<base::Error>&) {
        base::DispatchQueue::main()->syncReentrant([weak] {
            auto self = weak.lock();
            auto delegate = self ? self->clientDelegate() : nullptr;
            if (!delegate) return;
            delegate->showRealmList([weak](const std::string& realmId) {
                auto manager = weak.lock();
                if (auto chosen = manager ? manager->clientDelegate() : nullptr) chosen->oAuthLoginFinished(realmId);
            });
        });
    });
}

bool OAuthManager::tryAutoSignIn(const Text& realmId) {
    auto client = authClient();
    if (!client) return false;
    std::optional<base::Dictionary> headers;
    Client::Error error;
    switch (client->checkAuthorization(&headers, &error)) {
    case AuthorizationStateActivationRequired: {
        Client::Error activationError;
        (void)client->activate(&activationError);  // dropped: the answer is no either way
        return false;
    }
    case AuthorizationStateAuthorized:
        if (auto delegate = clientDelegate()) delegate->oAuthLoginFinished(realmId);
        return true;
    default:
        return false;
    }
}

std::int64_t OAuthManager::checkAuthorizationState() {
    auto client = authClient();
    if (!client) return 0;
    std::optional<base::Dictionary> headers;
    Client::Error error;
    return client->checkAuthorization(&headers, &error);
}

void OAuthManager::authorizeClient() {
    auto client = authClient();
    if (!client) return;
    Client::Error error;
    (void)client->activate(&error);  // dropped, as everywhere registration is asked for
}

void OAuthManager::startRelogin() {
    auto client = authClient();
    if (!client || client->authorizationState() != AuthorizationStateSignedOut) return;
    std::weak_ptr<OAuthManager> weak = weak_from_this();
    client->signInAsync(base::OperationQueue::mainQueue(), [weak](std::optional<std::string>, Client::Scopes,
                                                                  Client::Error) {
        auto self = weak.lock();
        auto held = self ? self->heldClient() : nullptr;
        if (!held || held->authorizationState() != AuthorizationStateAuthorized) return;
        self->makeRealmsCall([weak](const std::optional<base::Error>& realmsError) {
            if (!realmsError) return;
            // The delegate shows the error in its windows: on the main thread, like every other report.
            base::DispatchQueue::main()->syncReentrant([weak, error = *realmsError] {
                auto manager = weak.lock();
                if (auto delegate = manager ? manager->clientDelegate() : nullptr) delegate->handleError(error);
            });
        });
    });
}

void OAuthManager::oAuthSignOut() {
    auto client = authClient();
    if (!client) {
        if (auto delegate = clientDelegate()) delegate->oAuthLogoutDone();
        return;
    }
    std::weak_ptr<OAuthManager> weak = weak_from_this();
    client->signOutAsync(base::OperationQueue::mainQueue(), [weak](Client::Error error) {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->clientDelegate()) delegate->oAuthLogoutDone();
        if (error) self->startLogin();
    });
}

void OAuthManager::logoutWithDelegate(const std::shared_ptr<void>& delegate) {
    (void)delegate;
    if (auto client = authClient()) client->signOutAsync(base::OperationQueue::mainQueue(), [](Client::Error) {});
    if (auto target = clientDelegate()) target->oAuthLogoutDone();
}

bool OAuthManager::hasOAuthToken() {
    auto client = authClient();
    if (!client) return false;
    AuthorizationState state = 0;
    base::DispatchQueue::main()->syncReentrant([&] { state = client->authorizationState(); });
    return state == AuthorizationStateAuthorized;
}

bool OAuthManager::wasTokenAcquiredAfterTimestamp(base::Date time) {
    if (!hasOAuthToken()) return false;
    auto persisted = context()->persistentState();
    const auto acquired = persisted ? persisted->tokenAcquisitionTimestamp() : std::nullopt;
    return acquired && time < *acquired;
}

// ---- Companies call ---------------------------------------------------------------------------------

namespace {

constexpr double kRealmsCallTimeout = 60;
constexpr std::string_view kStaleParentId = "50000003";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

void OAuthManager::makeRealmsCall(RealmsCompletion completion) {
    std::shared_ptr<OAuthRealmsCaller> caller;
    {
        std::lock_guard lock(mutex_);
        caller = realmsCaller_;
    }
    if (caller) {
        caller->makeRealmsCall(std::move(completion));
        return;
    }
    if (!canMakeRealmsCall()) {
        ZKP_LOG_INFO("No session cookies of the companies service: the companies list is not fetched.");
        return;
    }
    auto request = createRealmsListRequest();
    if (!request) {
        ZKP_LOG_ERROR("The companies service URL is not configured.");
        if (completion) completion(net::URLError::make(net::URLErrorBadURL, std::nullopt));
        return;
    }
    auto session = net::URLSession::make();
    auto self = shared_from_this();
    auto task = session->dataTask(std::move(*request), [self, completion = std::move(completion)](
                                                           base::Data data, std::shared_ptr<net::URLResponse> response,
                                                           std::optional<base::Error> error) {
        if (error) {
            if (net::URLError::is(*error, net::URLErrorCancelled)) return;
            if (completion) completion(error);
            return;
        }
        auto http = std::dynamic_pointer_cast<net::HTTPURLResponse>(response);
        const std::int64_t status = http ? http->statusCode() : 0;
        if (status == 200 || status == 302) {
            auto processed = self->processRealmsResponse(data);
            if (completion) completion(processed ? std::nullopt : std::optional<base::Error>(processed.error()));
            return;
        }
        ZKP_LOG_ERROR("Realms call server problems will be handled by the client delegate.");
        if (completion) completion(base::Error(ZKPError::zkpErrorDomain(), status));
    });
    task->resume();
    session->finishTasksAndInvalidate();
}

bool OAuthManager::canMakeRealmsCall() const {
    bool ticket = false;
    bool authId = false;
    for (const auto& cookie : net::CookieStorage::shared().cookies()) {
        const std::string& name = cookie.name();
        if (!contains(name, "zkv.")) continue;
        ticket = ticket || contains(name, ".ticket");
        authId = authId || contains(name, ".authid");
    }
    return ticket && authId;
}

base::Dictionary OAuthManager::headersForRealmsCall() const {
    return base::Dictionary{{"User-Agent", base::Value(ZKPUtilities::getUserAgent())},
                            {"Content-Type", base::Value("application/xml")},
                            {"Accept", base::Value("application/xml")},
                            {"tavrik_tid", base::Value(tavrik_tid())},
                            {"request-id", base::Value(request_id())}};
}

std::optional<net::URLRequest> OAuthManager::createRealmsListRequest() {
    auto supplier = urlFetchDelegate();
    const Text baseUrl = supplier ? supplier->getRealmsListBaseUrl() : std::nullopt;
    const Text path = supplier ? supplier->getRealmsListPath() : std::nullopt;
    if (!baseUrl || !path) return std::nullopt;
    auto request = URLRequestWithMethod("GET", *baseUrl + *path,
                                        base::Dictionary{{"headers", base::Value(headersForRealmsCall())}});
    if (!request) return std::nullopt;
    request->setCachePolicy(net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    if (supplier->useOauthHeader()) return addWebAuthorizationHeaders(*request, std::string());
    return addiAMHeaders(*request);
}

net::URLRequest OAuthManager::addiAMHeaders(const net::URLRequest& request) const {
    std::string authId;
    std::string ticket;
    auto& store = net::CookieStorage::shared();
    for (const auto& cookie : store.cookies()) {
        const std::string& name = cookie.name();
        if (!contains(name, "zkv.")) continue;
        if (contains(name, ".authid")) {
            authId = cookie.value();
        } else if (contains(name, ".ticket")) {
            ticket = cookie.value();
        } else if (contains(name, ".parentid") && cookie.value() == kStaleParentId) {
            if (auto removed = store.deleteCookie(cookie); !removed)
                ZKP_LOG_ERROR(base::format("The cookie %@ could not be removed from the cookie file: %@", name,
                                           removed.error().description()));
        }
    }
    net::URLRequest copy = request;
    copy.setValue("TAVRIK_IAM x_tavrik_authid=" + authId + ",x_tavrik_ticket=" + ticket, "Authorization");
    return copy;
}

std::optional<net::URLRequest> OAuthManager::URLRequestWithMethod(const std::string& method, const std::string& url,
                                                                  const base::Dictionary& args) {
    auto parsed = net::URL::parse(url);
    if (!parsed || !parsed->isHTTP()) return std::nullopt;
    net::URLRequest request(*parsed, net::URLRequestCachePolicy::UseProtocolCachePolicy, kRealmsCallTimeout);
    request.setHTTPMethod(method);
    mergeRequestHeaders(request, args.get("headers"));

    std::string query;
    if (const auto* parameters = args.get("queryParameters").asDictionary()) {
        for (const auto& component : queryStringComponents(*parameters)) {
            if (!query.empty()) query += "&";
            query += component;
        }
    }
    const auto& existing = parsed->query();
    request.setURL(parsed->withQuery(existing ? *existing + "&" + query : query));
    return request;
}

void OAuthManager::mergeRequestHeaders(net::URLRequest& request, const base::Value& headers) {
    const auto* fields = headers.asDictionary();
    if (!fields) return;
    for (const auto& [name, value] : *fields) request.setValue(value.stringValue(), name);
}

std::vector<std::string> OAuthManager::queryStringComponents(const base::Dictionary& parameters) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [key, value] : parameters) pairs.emplace_back(key, value.stringValue());
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return base::asciiLowercased(a.first) < base::asciiLowercased(b.first);
    });
    std::vector<std::string> components;
    for (const auto& [key, value] : pairs)
        components.push_back(WQURLEncodedStringFromStringWithEncoding(key) + "=" +
                             WQURLEncodedStringFromStringWithEncoding(value));
    return components;
}

std::expected<void, base::Error> OAuthManager::processRealmsResponse(const base::Data& data) {
    XMLParserDelegate reader;
    auto parsed = reader.parseXML(data.view(),
                                  &OAuthZKWUser::runtimeClass);
    auto user = std::dynamic_pointer_cast<OAuthZKWUser>(parsed);
    ZKPRealmManager::sharedInstance()->realmsListFetched(user);
    if (user && !user->realmList().empty()) return {};
    return std::unexpected(base::Error(std::string(kRealmsListErrorDomain), kRealmsListErrorCode));
}

// ---- Session headers ---------------------------------------------------------------------------------

net::URLRequest OAuthManager::addWebAuthorizationHeaders(const net::URLRequest& request, const std::string& realmId) {
    net::URLRequest copy = request;
    net::HTTPHeaders headers = request.allHTTPHeaderFields();
    std::optional<base::Dictionary> clientHeaders;
    if (auto client = authClient()) {
        Client::Error error;
        if (client->checkAuthorization(&clientHeaders, &error) != AuthorizationStateAuthorized) clientHeaders.reset();
    }
    // The session headers go to the service's origin only: a redirect elsewhere drops them.
    auto session = [&](std::string_view name, std::string value) {
        headers.set(name, std::move(value));
        copy.bindHeaderFieldToOrigin(name);
    };
    if (!realmId.empty()) session("tavrik-realmid", realmId);
    if (auto supplier = urlFetchDelegate()) {
        const Text name = supplier->getEdgeTypeKey();
        const Text value = supplier->getEdgeType();
        if (present(name) && value) session(*name, *value);
    }
    session("request-id", request_id());
    if (clientHeaders) {
        for (const auto& [name, value] : *clientHeaders) session(name, value.stringValue());
    }
    copy.setAllHTTPHeaderFields(std::move(headers));
    return copy;
}

std::string OAuthManager::tavrik_tid() { return "ZKW-MAC-tid-" + base::uuidString(); }

std::string OAuthManager::request_id() { return "ZKW-MAC-rid-" + base::uuidString(); }

std::string OAuthManager::makeAuthorizationHeaderForMethod(const std::string& method, const std::string& baseURL,
                                                           const base::Dictionary& parameters) const {
    (void)method;
    (void)baseURL;
    (void)parameters;
    Text ticket;
    Text agentId;
    {
        std::lock_guard lock(mutex_);
        ticket = ticket_;
        agentId = agentId_;
    }
    return base::format("Tavrik_IAM_Authentication tavrik_token_type=\"IAM-Ticket\",tavrik_token=\"%@\","
                        "tavrik_userid=\"%@\",tavrik_app_token=\"%@\"",
                        ticket.value_or(""), agentId.value_or(""), infoText(kInfoKeyIdentityAppToken).value_or(""));
}

void OAuthManager::setIAMTicket(Text ticket, Text agentId) {
    std::lock_guard lock(mutex_);
    ticket_ = std::move(ticket);
    agentId_ = std::move(agentId);
}

// ---- Legacy sign-in façade ---------------------------------------------------------------------------

OAuthManager::Text OAuthManager::oAuthBaseURL() const { return context()->oAuthBaseURL(); }

void OAuthManager::setOAuthBaseURL(Text url) { context()->setOAuthBaseURL(std::move(url)); }

OAuthManager::Text OAuthManager::oAuthURIPath() const { return context()->oAuthURIPath(); }

void OAuthManager::setOAuthURIPath(Text path) {
    Text offering;
    if (path) {
        std::string rest = *path;
        while (!rest.empty() && rest.back() == '/') rest.pop_back();
        const auto slash = rest.find_last_of('/');
        std::string last = slash == std::string::npos ? rest : rest.substr(slash + 1);
        if (!last.empty()) offering = std::move(last);
    }
    context()->setOAuthURIPath(std::move(path));
    std::lock_guard lock(mutex_);
    oAuthOfferingId_ = std::move(offering);
}

OAuthManager::Text OAuthManager::oAuthOfferingId() const {
    std::lock_guard lock(mutex_);
    return oAuthOfferingId_;
}

std::shared_ptr<OAuthContext> OAuthManager::context() const {
    std::lock_guard lock(mutex_);
    return context_;
}

void OAuthManager::setContext(std::shared_ptr<OAuthContext> context) {
    if (!context) return;
    std::lock_guard lock(mutex_);
    context_ = std::move(context);
}

std::shared_ptr<OAuthState> OAuthManager::newState(std::string_view className) {
    auto state = OAuthState::make(className);
    if (!state) ZKP_LOG_ERROR(base::format("No legacy sign-in step %@.", std::string(className)));
    return state;
}

void OAuthManager::runCurrentState() {
    if (auto state = context()->currentState()) state->handleAuthFlow();
}

void OAuthManager::signupNewCompany(const std::shared_ptr<OAuthCompanySignupInfo>& info) {
    if (!info) return;
    auto legacy = context();
    legacy->setUsername(info->userName);
    legacy->setPassword(info->password);
    legacy->setCompanySignupInfo(info);
    if (auto state = newState("OAuthSignupState")) {
        legacy->setState(state);
        state->handleAuthFlow();
    }
}

void OAuthManager::credentialsObtained(Text username, Text password) {
    auto legacy = context();
    legacy->setUsername(std::move(username));
    legacy->setPassword(std::move(password));
    runCurrentState();
}

void OAuthManager::realmSelected(Text realmId) {
    context()->setSelectedRealmId(std::move(realmId));
    runCurrentState();
}

void OAuthManager::switchRealm(Text realmId, Text username, Text password) {
    auto legacy = context();
    legacy->setSelectedRealmId(realmId);
    if (auto persisted = legacy->persistentState()) {
        persisted->setRealmId(realmId);
        persisted->setToken(std::nullopt);
    }
    legacy->setUsername(std::move(username));
    legacy->setPassword(std::move(password));
    if (auto state = newState("OAuthPersonaIdentifiedState")) {
        legacy->setState(state);
        state->handleAuthFlow();
    }
}

void OAuthManager::goBackToUserIdentifiedState(Text username, Text password) {
    auto legacy = context();
    legacy->setSelectedRealmId(std::nullopt);
    legacy->setUsername(std::move(username));
    legacy->setPassword(std::move(password));
    if (auto state = newState("OAuthUserIdentifiedState")) {
        legacy->setState(state);
        state->handleAuthFlow();
    }
}

void OAuthManager::realmFailure() {
    auto legacy = context();
    legacy->setPassword(std::nullopt);
    if (auto state = newState("OAuthStartState")) legacy->setState(state);
}

void OAuthManager::authorizationErrorOccurred() {
    auto legacy = context();
    legacy->setPassword(std::nullopt);
    if (auto persisted = legacy->persistentState()) persisted->clearAccessToken();
    auto current = legacy->currentState();
    if (!current) return;
    if (auto next = newState("OAuthStartState")) current->moveAndHandleNextState(next);
}

void OAuthManager::resetDevice() {
    auto legacy = context();
    legacy->setUsername(std::nullopt);
    legacy->setPassword(std::nullopt);
    if (auto persisted = legacy->persistentState()) {
        persisted->clearAccessToken();
        persisted->clearConsumerKey();
    }
}

bool OAuthManager::setAutoLoggedInMode() {
    auto legacy = context();
    if (legacy->currentState()) return false;
    auto state = newState("OAuthAuthenticatedState");
    if (!state) return false;
    legacy->setState(state);
    return true;
}

void OAuthManager::startAuthentication() {
    if (!clientDelegate()) ZKP_LOG_ERROR("ERROR: Delegate should be set on the OAuthManager before starting authentication.");
    resetAuthentication();
    runCurrentState();
}

void OAuthManager::resetAuthentication() {
    if (auto state = newState("OAuthStartState")) context()->setState(state);
}

void OAuthManager::appUpdateHandlingComplete() {
    if (auto state = context()->currentState()) state->appUpdateHandlingComplete();
}

std::shared_ptr<OAuthAttributes> OAuthManager::getOAuthAttributes() const {
    auto attributes = OAuthAttributes::attributes();
    attributes->setAppToken(appToken());
    if (auto persisted = context()->persistentState()) {
        attributes->setConsumerKey(persisted->consumerKey());
        attributes->setConsumerSecret(persisted->consumerSecret());
        attributes->setToken(persisted->token());
        attributes->setTokenSecret(persisted->tokenSecret());
        attributes->setRealmId(persisted->realmId());
    }
    return attributes;
}

bool OAuthManager::addAuthorizationHeader(ZKPHTTPConnection& connection) {
    if (getOAuthAttributes()->addAuthorizationHeader(connection)) return true;
    ZKP_LOG_ERROR("No authorization answer came in time; the call is not sent.");
    return false;
}

std::shared_ptr<ZKPHTTPConnection> OAuthManager::fetchZkwOauthConnection(const std::string& baseURL,
                                                                         const std::string& endpoint) {
    auto attributes = getOAuthAttributes();
    auto legacy = context();
    const Text remembered = legacy->oAuthBaseURL();
    legacy->setOAuthBaseURL(baseURL);
    auto state = legacy->currentState();
    auto connection = state ? state->getDirectOauthCallConnection(endpoint, attributes) : nullptr;
    legacy->setOAuthBaseURL(remembered);
    return connection;
}

OAuthManager::Text OAuthManager::appToken() const {
    const std::int64_t server = serverIndex();
    std::lock_guard lock(mutex_);
    switch (server) {
    case ZKPServerEnvironmentStage:
    case ZKPServerEnvironmentProduction:
    case ZKPServerEnvironmentZudoProduction:
    case ZKPServerEnvironmentGolden:
        return appTokenProd_;
    case ZKPServerEnvironmentPerf:
    case ZKPServerEnvironmentZodPerf:
        return appTokenPerf_ ? appTokenPerf_ : appTokenProd_;
    default:
        return appTokenPreProd_ ? appTokenPreProd_ : appTokenProd_;
    }
}

std::int64_t OAuthManager::identityEnvironment() const {
    const std::int64_t server = serverIndex();
    std::lock_guard lock(mutex_);
    switch (server) {
    case ZKPServerEnvironmentStage:
    case ZKPServerEnvironmentProduction:
    case ZKPServerEnvironmentZudoProduction:
    case ZKPServerEnvironmentGolden:
        return 4;
    case ZKPServerEnvironmentPerf:
    case ZKPServerEnvironmentZodPerf:
        return appTokenPerf_ ? 0 : 4;
    default:
        return appTokenPreProd_ ? 2 : 4;
    }
}

void OAuthManager::setProdAppToken(Text token) {
    std::lock_guard lock(mutex_);
    appTokenProd_ = std::move(token);
}

void OAuthManager::setPreProdAppToken(Text token) {
    std::lock_guard lock(mutex_);
    appTokenPreProd_ = std::move(token);
}

void OAuthManager::setPerfAppToken(Text token) {
    std::lock_guard lock(mutex_);
    appTokenPerf_ = std::move(token);
}
