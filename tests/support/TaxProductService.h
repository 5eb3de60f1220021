#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "support/TestService.h"

namespace zktest {

// The tax product service of one company below "<pass-through>/productservice/v1" (install() adds "*" on
// that prefix): a resource such as "globaltax/taxsettings" or "tax/edittaxcode" (the realm segment left
// out) answers the reply set for it last; by default 200 with an envelope whose result object is
// {"result":"success"}. The service records every request as usual.
class TaxProductService : public TestService::Endpoints {
public:
    // The pass-through path, such as "/zkp/zkw", and the realm id.
    TaxProductService(std::string passThroughPath, std::string realmId)
        : prefix_(std::move(passThroughPath) + "/productservice/v1"), realmId_(std::move(realmId)) {}

    // The service's envelope: "success" and the result object's JSON text as "message".
    static std::string envelope(std::string_view resultJSON, bool success = true);
    static TestService::Reply json(std::string body, int status = 200);

    void setReply(const std::string& resource, TestService::Reply reply);
    // The reply of a resource as an envelope of that result object.
    void setResult(const std::string& resource, std::string_view resultJSON) { setReply(resource, json(envelope(resultJSON))); }
    void install(TestService& service) override;
    // The full path of a resource ("globaltax/taxsettings" gives ".../globaltax/<realm>/taxsettings").
    std::string pathOf(std::string_view resource) const;

private:
    std::string prefix_;
    std::string realmId_;
    std::mutex mutex_;
    std::map<std::string, TestService::Reply, std::less<>> replies_;
};

}  // namespace zktest
