/*
 * Posts card data as JSON through the shared REST service and translates the reply into a token or
 * a ZKPError. The service object passes itself as delegate, so tokenize returns before the result
 * is known. Success and failure both end in invokeClientBlockWithToken, which uses the completion
 * that tokenize stored.
 */
#include "features/ZKPTokenizationService.h"

#include <utility>

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "config/ZKPAppConfig.h"
#include "framework_extensions/ZKPObjectExtensions.h"
#include "net/ZKPRESTService.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::string_view kAuthorizationFormat = "Mprshr_WSFByu ucyows_snldyj=%@";

}  // namespace

void ZKPTokenizationService::tokenize(const base::Value& cardData, ClientBlock completion) {
    if (!completion) return;
    // Stored before the request starts, so the delegate methods find it; a further call to
    // tokenize replaces it.
    clientBlock_ = std::move(completion);

    base::Dictionary payload;
    payload.set("cc", cardData);
    base::Dictionary headers;
    headers.set("Content-Type", base::Value("application/json"));

    base::Dictionary operation;
    if (auto url = ZKPAppConfig::sharedInstance()->getTokenizationUrl()) operation.set("url", base::Value(*url));
    operation.set("headers", base::Value(std::move(headers)));
    operation.set("authorizationHeader", base::Value(base::format(kAuthorizationFormat, getTokenizationAPIKey())));
    if (auto json = getJSONString(base::Value(std::move(payload)))) operation.set("payload", base::Value(*json));
    // Needs this object to be owned by a shared_ptr already; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    operation.set("delegate", base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
    (void)ZKPRESTService::sharedInstance()->performOperation(operation);  // the reply comes to the delegate
}

void ZKPTokenizationService::operationSucceeded(std::optional<base::Data> body) {
    std::optional<std::string> token;
    if (body) {
        if (auto json = base::JSON::read(body->view()); json && json->isDictionary()) {
            // A missing body, unreadable JSON, a top level that is not a dictionary and an absent
            // or empty "ccToken" all leave token unset and end in error 1514. A usable text gets a
            // leading "9": "123" is answered as "9123".
            const std::string* text = json->asDictionary()->get("ccToken").asString();
            if (text && !text->empty()) token = "9" + *text;
        }
    }
    if (token)
        invokeClientBlockWithToken(token, std::nullopt);
    else
        invokeClientBlockWithToken(std::nullopt, ZKPError(kUnknownErrorCode));
}

void ZKPTokenizationService::operationFailed(int code, const std::optional<net::HTTPHeaders>&) {
    invokeClientBlockWithToken(std::nullopt, handleTokenizationServerError(code));
}

ZKPError ZKPTokenizationService::handleTokenizationServerError(std::int64_t failureCode) {
    // The codes follow no fixed offset (400 gives 1508, but 401 gives 1506), so each pair has to
    // be listed.
    switch (failureCode) {
    case 100: return ZKPError(1500);
    case 101: return ZKPError(1501);
    case 102: return ZKPError(1502);
    case 103: return ZKPError(1503);
    case 200: return ZKPError(1504);
    case 201: return ZKPError(1505);
    case 400: return ZKPError(1508);
    case 401: return ZKPError(1506);
    case 402: return ZKPError(1510);
    case 403: return ZKPError(1507);
    case 404: return ZKPError(1511);
    case 430: return ZKPError(1512);
    case 503: return ZKPError(1513);
    default: return ZKPError(kUnknownErrorCode);
    }
}

void ZKPTokenizationService::invokeClientBlockWithToken(const std::optional<std::string>& token,
                                                        const std::optional<ZKPError>& error) {
    if (!clientBlock_) return;
    // The queued block owns copies of the completion, token and error, and therefore does not
    // depend on this object still existing when it runs. The stored completion is not cleared.
    base::DispatchQueue::main()->async([block = clientBlock_, token, error] { block(token, error); });
}

std::string ZKPTokenizationService::getTokenizationAPIKey() {
    // A setting that is absent or not a string yields an empty key. The pointer refers into the
    // local value, hence the copy on return.
    const base::Value value = ZKPUtilities::getValueFromProperties(kAPIKeySetting);
    const std::string* key = value.asString();
    return key ? *key : std::string();
}
