#include "data_transfer/ZKPServiceProxy.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/JSON.h"
#include "net/ZKPRESTService.h"
#include "net/ZKPTavrikHTTPClient.h"
#include "utilities/ZKPBackgroundTaskTicket.h"
#include "utilities/ZKPLogger.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr std::int64_t kGenericFailure = 8;

struct RequestMap {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<ZKPServiceProxy>> proxies;
};

RequestMap& requestMap() {
    static RequestMap* map = new RequestMap();  // lives for the process
    return *map;
}

}  // namespace

ZKPServiceProxy::~ZKPServiceProxy() = default;

base::Dictionary ZKPServiceProxy::transferParameters(const std::string& url,
                                                     const std::optional<base::Dictionary>& queryParams,
                                                     const std::optional<std::string>& payload,
                                                     const std::optional<base::Dictionary>& headers, double timeout) {
    base::Dictionary parameters;
    parameters.set("url", base::Value(url));
    parameters.set("authorized", base::Value(true));
    if (queryParams) parameters.set("queryParams", base::Value(*queryParams));
    if (payload) parameters.set("payload", base::Value(*payload));
    if (headers) parameters.set("headers", base::Value(*headers));
    if (timeout > 0) parameters.set("timeout", base::Value(timeout));
    return parameters;
}

void ZKPServiceProxy::doDataTransferFromURL(const std::string& url, const std::optional<base::Dictionary>& queryParams,
                                            const std::optional<std::string>& payload,
                                            const std::optional<base::Dictionary>& headers, double timeout) {
    const auto service = ZKPRESTService::sharedInstance();
    setupBeforeNetworkOperation();
    base::Dictionary parameters = transferParameters(url, queryParams, payload, headers, timeout);
    if (sensitive_) parameters.set(std::string(ZKPTavrikHTTPClient::kSensitiveKey), base::Value(true));
    parameters.set("delegate", base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
    (void)service->performOperation(parameters);  // the outcome reaches this proxy as the request's delegate
}

void ZKPServiceProxy::setupBeforeNetworkOperation() {
    ticket_ = std::make_shared<ZKPBackgroundTaskTicket>();
    requestId_ = ZKPUtilities::generateGuid();
    RequestMap& map = requestMap();
    std::lock_guard lock(map.mutex);
    map.proxies[requestId_] = shared_from_this();
}

void ZKPServiceProxy::cleanupAfterNetworkOperation() {
    if (ticket_) ticket_->releaseTicket();
    ticket_.reset();
    RequestMap& map = requestMap();
    std::lock_guard lock(map.mutex);
    map.proxies.erase(requestId_);
}

std::size_t ZKPServiceProxy::registeredRequestCount() {
    RequestMap& map = requestMap();
    std::lock_guard lock(map.mutex);
    return map.proxies.size();
}

bool ZKPServiceProxy::isRegistered(const std::string& requestId) {
    RequestMap& map = requestMap();
    std::lock_guard lock(map.mutex);
    return map.proxies.contains(requestId);
}

void ZKPServiceProxy::deliverLater(base::Dictionary response) {
    std::weak_ptr<ZKPServiceProxy> weak = shared_from_this();
    base::DispatchQueue::main()->async([weak, response = std::move(response)] {
        const auto proxy = weak.lock();
        if (!proxy) return;
        proxy->handleServiceResponse(response);
        proxy->cleanupAfterNetworkOperation();
    });
}

void ZKPServiceProxy::operationSucceeded(std::optional<base::Data> body) {
    deliverLater(base::Dictionary{{"data", body ? base::Value(std::move(*body)) : base::Value(base::Data())}});
}

void ZKPServiceProxy::operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) {
    base::Dictionary response{{"status", base::Value(static_cast<std::int64_t>(code))}};
    if (headers) {
        base::Dictionary fields;
        for (const auto& [name, value] : headers->fields()) fields.set(name, base::Value(value));
        response.set("additionalStatus", base::Value(std::move(fields)));
    }
    deliverLater(std::move(response));
}

void ZKPServiceProxy::operationCancelled() { deliverLater(base::Dictionary{{"cancelled", base::Value(true)}}); }

void ZKPServiceProxy::handleServiceResponse(const base::Dictionary& response) {
    if (const base::Value* data = response.find("data")) {
        const base::Data* bytes = data->asData();
        std::expected<base::Value, base::Error> decoded =
            bytes ? base::JSON::read(std::string_view(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()))
                  : std::unexpected(base::Error("ZKPServiceProxy", kGenericFailure));
        if (decoded && !decoded->isDictionary() && !decoded->isArray())
            decoded = std::unexpected(base::Error("ZKPServiceProxy", kGenericFailure));
        if (!decoded) {
            ZKP_LOG_ERROR(base::format("Error parsing service info: %@", decoded.error().description()));
            if (clientBlock_) clientBlock_(ZKPServiceResult::withError(ZKPError::errorWithCode(kGenericFailure)));
            return;
        }
        if (localBlock_) localBlock_(*decoded);
        return;
    }
    if (response.contains("cancelled")) {
        ZKPServiceResult result;
        result.cancelled = true;
        if (clientBlock_) clientBlock_(std::move(result));
        return;
    }
    ZKPServiceResult result = ZKPServiceResult::withError(ZKPError::errorWithCode(kGenericFailure));
    result.responseData = response;
    if (clientBlock_) clientBlock_(std::move(result));
}

std::string ZKPServiceProxy::jsonStringForObj(const base::Value& object) {
    return base::JSON::write(object).value_or(std::string());
}
