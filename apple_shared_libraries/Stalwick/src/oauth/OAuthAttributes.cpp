#include "oauth/OAuthAttributes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "base/OperationQueue.h"
#include "base/SequenceChecker.h"
#include "net/ZKPHTTPConnection.h"
#include "oauth/CheckAuthorizationResult.h"
#include "oauth/OAuthManager.h"
#include "TavrikAuthorizationClient.h"
#include "utilities/CryptoUtils.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPTextUtils.h"

namespace {

constexpr std::string_view kRealmIdAttribute = "xoauth_realm_id";
constexpr std::string_view kAuthorizationAttribute = "Authorization";

std::atomic<double> gWaitLimit{OAuthAttributes::kAuthorizationWaitSeconds};

// The check's answer, handed from the client's queue to the waiting thread.
struct PendingCheck {
    base::Mutex mutex;
    std::condition_variable_any answered;
    bool done = false;
    AuthorizationState state = 0;
    std::optional<base::Dictionary> headers;
};

}  // namespace

std::shared_ptr<OAuthAttributes> OAuthAttributes::attributes() { return std::make_shared<OAuthAttributes>(); }

double OAuthAttributes::authorizationWaitLimit() { return gWaitLimit.load(); }

void OAuthAttributes::setAuthorizationWaitLimit(double seconds) { gWaitLimit.store(seconds); }

bool OAuthAttributes::addAuthorizationHeader(ZKPHTTPConnection& connection) {
    bool answered = false;
    const Text value = authorizationValue(answered);
    if (!answered) return false;
    if (value) connection.setHeaderParameter(kAuthorizationAttribute, *value);
    return true;
}

OAuthAttributes::Text OAuthAttributes::makeAuthorizationHeaderForMethod(const std::string& method,
                                                                        const std::string& baseURL,
                                                                        const base::Dictionary& parameters) {
    (void)method;
    (void)baseURL;
    (void)parameters;
    bool answered = false;
    return authorizationValue(answered);
}

OAuthAttributes::Text OAuthAttributes::authorizationValue(bool& answered) {
    if (realmId_) attributes_.set(std::string(kRealmIdAttribute), *realmId_);
    auto result = asyncGetAuthorizationResult();
    answered = result->authorizationState() != 0;
    if (result->authorizationState() == AuthorizationStateAuthorized && result->webRequestAuthorizationHeaders()) {
        for (const auto& [name, value] : *result->webRequestAuthorizationHeaders())
            attributes_.set(name, value.stringValue());
    }
    if (const auto* value = attributes_.get(kAuthorizationAttribute).asString()) return *value;
    return std::nullopt;
}

// The client answers on a queue of its own; the caller waits for that answer with a limit instead of
// running its run loop, so a thread without run-loop sources still gets the token.
std::shared_ptr<CheckAuthorizationResult> OAuthAttributes::asyncGetAuthorizationResult() {
    auto result = std::make_shared<CheckAuthorizationResult>();
    auto client = OAuthManager::sharedInstance()->authClient();
    if (!client) return result;
    auto pending = std::make_shared<PendingCheck>();
    auto queue = base::OperationQueue::make("OAuthAttributes authorization check");
    client->checkAuthorizationAsync(
        queue, [pending](AuthorizationState state, std::optional<base::Dictionary> headers,
                         TavrikAuthorizationClient::Error error) {
            (void)error;  // the state tells what the caller needs
            std::lock_guard lock(pending->mutex);
            pending->state = state;
            pending->headers = std::move(headers);
            pending->done = true;
            pending->answered.notify_all();
        });
    std::unique_lock lock(pending->mutex);
    const auto limit = std::chrono::duration<double>(authorizationWaitLimit());
    if (!pending->answered.wait_for(lock, limit, [&] { return pending->done; })) {
        ZKP_LOG_ERROR("No answer from the authorization client in time; the call gets no Authorization header.");
        return result;
    }
    result->setAuthorizationState(pending->state);
    result->setWebRequestAuthorizationHeaders(std::move(pending->headers));
    return result;
}

std::string OAuthAttributes::getSignatureForMethod(const std::string& method, const std::string& baseURL,
                                                   const base::Dictionary& parameters) const {
    const std::string key = consumerSecret_.value_or("") + "&" + tokenSecret_.value_or("");
    const std::string base = method + "&" + ZKPTextUtils::encodeOAuthParam(baseURL) + "&" +
                             ZKPTextUtils::encodeOAuthParam(normalizeRequestParameters(parameters));
    return CryptoUtils::sign_HMAC_SHA1(base, key);
}

std::string OAuthAttributes::normalizeRequestParameters(const base::Dictionary& parameters) const {
    base::Dictionary merged = parameters;
    for (const auto& [name, value] : attributes_) merged.set(name, value);
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(merged.size());
    for (const auto& [name, value] : merged) pairs.emplace_back(name, value.stringValue());
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [name, value] : pairs) {
        if (!text.empty()) text += '&';
        text += name + "=" + ZKPTextUtils::encodeOAuthParam(value);
    }
    return text;
}

std::string OAuthAttributes::makeAuthorizationAttribute() const {
    std::string text;
    for (const auto& [name, value] : attributes_) {
        if (!text.empty()) text += ", ";
        text += name + "=\"" + ZKPTextUtils::encodeOAuthParam(value.stringValue()) + "\"";
    }
    return text;
}
