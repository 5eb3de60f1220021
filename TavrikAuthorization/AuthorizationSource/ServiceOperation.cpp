#include "ServiceOperation.h"

#include "base/DispatchQueue.h"
#include "base/DispatchSemaphore.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "HttpUserAgent.h"
#include "net/URLCache.h"
#include "net/URLConnection.h"
#include "net/URLError.h"
#include "net/URLRequest.h"
#include "Redaction.h"
#include "TavrikAuthorizationLogger.h"

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string acceptLanguage() {
    std::string identifier = base::Locale::currentLocale().identifier();
    for (char& c : identifier)
        if (c == '_') c = '-';
    return identifier;
}

// Waits on a dispatch timer, so that the virtual clock drives the delay in tests.
void waitSeconds(std::uint64_t seconds) {
    if (seconds == 0) return;
    auto done = base::DispatchSemaphore::make(0);
    base::DispatchQueue::global()->after(static_cast<double>(seconds), [done] { done->signal(); });
    (void)done->wait();  // no time-out: returns once signalled
}

}  // namespace

const std::shared_ptr<net::LoadingContext>& ServiceOperation::loadingContext() {
    static const auto context = net::LoadingContext::make(net::LoadingContext::Parts{
        .cookies = nullptr,
        .credentials = nullptr,
        .cache = std::make_shared<net::URLCache>(0, 0, std::nullopt),
        // The process's trust: which authorities the process trusts is no per-client state.
        .trust = std::shared_ptr<net::TrustSettings>(std::shared_ptr<void>(), &net::TrustSettings::shared()),
    });
    return context;
}

base::Data ServiceOperation::sendHttpRequest(std::string_view description, const net::URL& url, const std::string& verb,
                                             const net::HTTPHeaders& headers, const base::Data& body,
                                             std::shared_ptr<const net::HTTPURLResponse>& response,
                                             std::optional<base::Error>& error) {
    waitSeconds(simulatedNetworkDelayInterval_);

    net::URLRequest request(url, net::URLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData, kTimeoutInterval);
    request.setAllHTTPHeaderFields(headers);
    request.setValue(HttpUserAgent::text(), "User-Agent");
    request.setValue(acceptLanguage(), "Accept-Language");
    request.setValue("no-cache, no-store", "Cache-Control");
    request.setValue(lowerCase(base::uuidString()), "tavrik_tid");
    request.setHTTPShouldHandleCookies(false);
    request.setHTTPMethod(verb);
    request.setHTTPBody(body);

    logRequest(description, url, verb, request.allHTTPHeaderFields(), body);
    auto result = net::URLConnection::sendSynchronousRequest(request, loadingContext());
    response = net::asHTTP(result.response);
    error = std::move(result.error);
    logResponse(description, error, response, result.data);
    return std::move(result.data);
}

void ServiceOperation::logRequest(std::string_view description, const net::URL& url, std::string_view verb,
                                  const net::HTTPHeaders& headers, const base::Data& content) const {
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    if (!logger->isLoggable(TavrikAuthorizationLogger::kLevelInfo)) return;
    const base::Value fields(redactAuthorizationHeader(Redaction::maskedHeaderFields(headers)));
    logger->log(base::format("Sending '%@' request:\r\nURL: '%@'\r\nVerb: '%@'\r\nHeaders: %@\r\nContent (Redacted): "
                             "'%@'\r\n",
                             description, url.redactedString(), verb, fields, Redaction::asterisks(content.view())),
                TavrikAuthorizationLogger::kLevelInfo);
}

void ServiceOperation::logResponse(std::string_view description, const std::optional<base::Error>& error,
                                   const std::shared_ptr<const net::HTTPURLResponse>& response,
                                   const base::Data& content) const {
    auto logger = TavrikAuthorizationLogger::sharedLogger();
    if (!logger->isLoggable(TavrikAuthorizationLogger::kLevelInfo)) return;
    std::optional<std::string> errorText;
    std::optional<std::string> url;
    if (error) {
        errorText = error->description();
        const base::Value& failing = error->userInfo().get(base::kFailingURLKey);
        if (!failing.isNull()) url = net::URL::redacted(failing.stringValue());
    }
    if (!url && response) url = response->url().redactedString();
    std::optional<std::string> status;
    base::Value fields;
    if (response) {
        status = std::to_string(response->statusCode());
        fields = base::Value(Redaction::maskedHeaderFields(response->allHeaderFields()));
    }
    const std::optional<std::string> fieldsText = response ? std::optional(fields.description()) : std::nullopt;
    logger->log(base::format("Received '%@' response:\r\nError: '%@'\r\nURL: '%@'\r\nStatus code: %@\r\nHeaders: "
                             "'%@'\r\nContent (Redacted): '%@'\r\n",
                             description, errorText, url, status, fieldsText, Redaction::asterisks(content.view())),
                TavrikAuthorizationLogger::kLevelInfo);
}

base::Dictionary ServiceOperation::redactAuthorizationHeader(const base::Dictionary& headers) {
    base::Dictionary out = headers;
    const base::Value* value = headers.find("Authorization");
    if (!value) return out;
    const std::size_t length = base::utf16Length(value->stringValue());
    out.remove("Authorization");
    constexpr std::string_view kPrefix = "Basic ";
    std::string masked = length < kPrefix.size() ? std::string(kPrefix.substr(0, length))
                                                 : std::string(kPrefix) + std::string(length - kPrefix.size(), '*');
    out.set("Authorization (Redacted)", base::Value(std::move(masked)));
    return out;
}

ServiceOperation::Exchange ServiceOperation::exchange(HttpTransaction& transaction, std::string_view description) {
    std::optional<net::URL> url;
    net::HTTPHeaders headers;
    std::string verb;
    base::Data body;
    if (authorizationServerBaseUrl_) body = transaction.generateRequest(*authorizationServerBaseUrl_, url, headers, verb);
    if (!url) {
        Exchange result;
        result.error = net::URLError::make(net::URLErrorBadURL, authorizationServerBaseUrl_);
        return result;
    }
    return perform(description, *url, verb, headers, body);
}

ServiceOperation::Exchange ServiceOperation::perform(std::string_view description, const net::URL& url,
                                                     const std::string& verb, const net::HTTPHeaders& headers,
                                                     const base::Data& body) {
    Exchange result;
    result.content = sendHttpRequest(description, url, verb, headers, body, result.response, result.error);
    // The transport gives up on an unanswered authentication challenge: a body that came with it is the
    // server's answer.
    if (result.error && net::URLError::is(*result.error, net::URLErrorUserCancelledAuthentication) &&
        !result.content.empty())
        result.error.reset();
    return result;
}

TavrikAuthorizationError ServiceOperation::transportError(const base::Error& error) {
    return TavrikAuthorizationError(error.domain(), error.code(), error.localizedDescription(), error.userInfo());
}
