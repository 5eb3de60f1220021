#include "RequestSignInViaWebTransaction.h"

#include "base/Ascii.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "AuthorizationServerErrorParser.h"
#include "HttpUtility.h"

namespace {

std::optional<std::string> textFor(const base::Dictionary& query, std::string_view name) {
    const base::Value* value = query.find(name);
    if (!value || !value->isString() || value->asString()->empty()) return std::nullopt;
    return *value->asString();
}

TavrikAuthorizationError missingValue(std::string_view name) {
    base::Dictionary info;
    info.set(std::string(RequestSignInViaWebTransaction::kMissingResponseValueKey), std::string(name));
    return TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                    kAuthorizationClientMissingResponseValueError, std::move(info));
}

TavrikAuthorizationError stateMismatch() {
    return TavrikAuthorizationError(std::string(AuthorizationClientErrorDomain),
                                    kAuthorizationClientInvalidOperationError);
}

std::string newState() {
    std::string state;
    for (char c : base::uuidString())
        if (c != '-') state += base::toAsciiLower(c);
    return state;
}

}  // namespace

net::URLRequest RequestSignInViaWebTransaction::generateRequest(const net::URL& baseUrl, const net::URL& redirectUrl) {
    std::string query;
    if (baseUrl.query() && !baseUrl.query()->empty()) query = *baseUrl.query() + "&";
    query += "response_type=code&client_id=" + HttpUtility::escapeDataString(secureData_->clientId().value_or(""));
    query += "&redirect_uri=" + HttpUtility::escapeDataString(redirectUrl.absoluteString());
    if (scopes_) {
        std::string joined;
        for (const auto& scope : *scopes_) joined += scope + " ";
        query += "&scope=" + HttpUtility::escapeDataString(base::trimWhiteSpaceAndNewlines(joined));
    }
    lastGeneratedState_ = newState();
    query += "&state=" + *lastGeneratedState_;
    if (extraParameters_) {
        for (const auto& entry : *extraParameters_)
            query += "&" + HttpUtility::escapeDataString(entry.first) + "=" +
                     HttpUtility::escapeDataString(entry.second.stringValue());
    }
    net::URLRequest request(net::URL::parse("?" + query, baseUrl).value_or(baseUrl),
                            net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData, kTimeoutInterval);
    request.setHTTPMethod("GET");
    request.setValue("no-cache, no-store", "Cache-Control");
    request.setValue(base::asciiLowercased(base::uuidString()), "tavrik_tid");
    return request;
}

std::optional<TavrikAuthorizationError> RequestSignInViaWebTransaction::handleResponse(
    const net::URL& responseUrl, std::optional<std::string>& authorizationCode, std::optional<net::URL>& redirectUrl,
    std::optional<std::string>& username) {
    const base::Dictionary query = HttpUtility::parseQueryString(responseUrl.query().value_or(""));
    const auto state = textFor(query, "state");
    // The state answers one reply of this request; a spent or foreign state proves nothing.
    const auto stateMatches = [&] {
        const bool matches = state && lastGeneratedState_ && base::asciiEqualsIgnoringCase(*state, *lastGeneratedState_);
        if (matches) lastGeneratedState_.reset();
        return matches;
    };

    if (auto error = textFor(query, "error")) {
        // Only a reply to our own request may act on the record.
        if (!state) return missingValue("state");
        if (!stateMatches()) return stateMismatch();
        const std::int64_t number = AuthorizationServerErrorParser::parse(*error);
        if (number == 3 || number == 10) secureData_->deleteAll();
        return TavrikAuthorizationError::makeWithServerError(error, textFor(query, "error_description"),
                                                             textFor(query, "error_uri"), state);
    }

    const std::string& text = responseUrl.absoluteString();
    redirectUrl = net::URL::parse(std::string_view(text).substr(0, text.find('?')));
    authorizationCode = textFor(query, "code");
    if (!authorizationCode) return missingValue("code");
    if (!state) return missingValue("state");
    if (!stateMatches()) return stateMismatch();
    auto user = textFor(query, "x_username");
    if (!user) return missingValue("x_username");
    username = std::move(user);
    return std::nullopt;
}
