#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "error_handling/ZKPError.h"
#include "net/ZKPRESTServiceDelegate.h"

// Sends card data to the card tokenization service and answers the token that stands for the card, or a
// ZKPError (codes 1500 to 1514). One object serves one request at a time; the caller keeps it alive until
// the completion, which always comes on the main queue with either a token or an error.
//
// The service's API key is the setting "ZKPTokenizationAPIKey" of the bundle's Info.plist; it is never
// logged.
class ZKPTokenizationService : public base::Object,
                               public ZKPRESTServiceDelegate,
                               public std::enable_shared_from_this<ZKPTokenizationService> {
public:
    using ClientBlock = std::function<void(const std::optional<std::string>& token, const std::optional<ZKPError>& error)>;

    static constexpr std::string_view kAPIKeySetting = "ZKPTokenizationAPIKey";
    // A reply without a usable token, and every failure code the table does not name.
    static constexpr std::int64_t kUnknownErrorCode = 1514;

    std::string className() const override { return "ZKPTokenizationService"; }

    // Nothing without a completion. `cardData` is any value that converts to JSON.
    void tokenize(const base::Value& cardData, ClientBlock completion);

    // REST delegate operations, on the main queue.
    void operationSucceeded(std::optional<base::Data> body) override;
    void operationFailed(int code, const std::optional<net::HTTPHeaders>& headers) override;
    void operationCancelled() override {}
    void operationFinished() {}

    // The error for a failure code of the REST service (the failed response's status).
    static ZKPError handleTokenizationServerError(std::int64_t failureCode);
    // Calls the completion, when one is set, asynchronously on the main queue.
    void invokeClientBlockWithToken(const std::optional<std::string>& token, const std::optional<ZKPError>& error);
    static std::string getTokenizationAPIKey();

    const ClientBlock& clientBlock() const { return clientBlock_; }
    void setClientBlock(ClientBlock block) { clientBlock_ = std::move(block); }

private:
    ClientBlock clientBlock_;
};
