#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "error_handling/ZKPError.h"
#include "net/ZKPRESTServiceDelegate.h"

class ZKPBackgroundTaskTicket;

// What a block-based service request answers, once, on the main queue: the result ("data"), an error
// ("error", with the failure dictionary {"status", "additionalStatus"} as "responseData" after a transfer
// failure), or the cancellation ("cancelled").
struct ZKPServiceResult {
    base::Value data;
    std::shared_ptr<ZKPError> error;
    bool cancelled = false;
    std::optional<base::Dictionary> responseData;

    static ZKPServiceResult withData(base::Value value) { return ZKPServiceResult{std::move(value), {}, false, {}}; }
    static ZKPServiceResult withError(std::shared_ptr<ZKPError> e) { return ZKPServiceResult{{}, std::move(e), false, {}}; }
};

// One block-based JSON request of the REST service: the proxy enters itself in a process-wide map while
// the request runs (the REST operation holds its delegate weakly and the requester keeps no reference),
// turns the delegate callback into a response dictionary in a later main-queue turn, decodes it and hands
// the outcome to its blocks, then leaves the map. A proxy serves one request; set both blocks first.
class ZKPServiceProxy : public base::Object,
                       public ZKPRESTServiceDelegate,
                       public std::enable_shared_from_this<ZKPServiceProxy> {
public:
    using ClientBlock = std::function<void(ZKPServiceResult)>;
    // The decoded reply (an object or an array; the login proxy passes the response dictionary).
    using LocalBlock = std::function<void(const base::Value&)>;

    ZKPServiceProxy() = default;
    ~ZKPServiceProxy() override;

    const ClientBlock& clientBlock() const { return clientBlock_; }
    void setClientBlock(ClientBlock block) { clientBlock_ = std::move(block); }
    const LocalBlock& localBlock() const { return localBlock_; }
    void setLocalBlock(LocalBlock block) { localBlock_ = std::move(block); }
    const std::string& requestId() const { return requestId_; }
    const std::shared_ptr<ZKPBackgroundTaskTicket>& ticket() const { return ticket_; }
    // A body that carries a secret is kept out of the request log.
    void setSensitive(bool sensitive) { sensitive_ = sensitive; }

    // Starts the request; a time-out of 0 or below leaves the REST client's default.
    void doDataTransferFromURL(const std::string& url, const std::optional<base::Dictionary>& queryParams,
                               const std::optional<std::string>& payload,
                               const std::optional<base::Dictionary>& headers, double timeout = -1.0);
    // The REST service's parameter dictionary of one request ("delegate" is added on starting).
    static base::Dictionary transferParameters(const std::string& url,
                                               const std::optional<base::Dictionary>& queryParams,
                                               const std::optional<std::string>& payload,
                                               const std::optional<base::Dictionary>& headers, double timeout);

    // "data": the bytes decoded as a JSON object or array for the local block, else code 8; "cancelled":
    // the dictionary as it is; anything else: code 8 with the dictionary as "responseData".
    virtual void handleServiceResponse(const base::Dictionary& response);

    void setupBeforeNetworkOperation();
    void cleanupAfterNetworkOperation();

    void operationSucceeded(std::optional<base::Data> body) override;
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override;
    void operationCancelled() override;

    // Compact JSON text (UTF-8).
    static std::string jsonStringForObj(const base::Value& object);
    static std::optional<std::string> serviceURL() { return std::nullopt; }

    // The proxies whose requests run.
    static std::size_t registeredRequestCount();
    static bool isRegistered(const std::string& requestId);

    std::string className() const override { return "ZKPServiceProxy"; }

private:
    // Hands the response dictionary to handleServiceResponse in a later main-queue turn, then cleans up.
    void deliverLater(base::Dictionary response);

    ClientBlock clientBlock_;
    LocalBlock localBlock_;
    std::string requestId_;
    std::shared_ptr<ZKPBackgroundTaskTicket> ticket_;
    bool sensitive_ = false;
};
