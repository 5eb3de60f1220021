#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"

namespace base {
class Operation;
class OperationQueue;
}

// The one entry of every service request: a parameter dictionary in, the queued operation out; the
// outcome reaches the dictionary's "delegate" on the main queue. Requests go through the shared
// ZKPTavrikHTTPClient, or, while the process-wide older-path switch is on, through the older REST
// operations on the service's own serial queue. Any thread.
class ZKPRESTService : public base::Object {
public:
    static std::shared_ptr<ZKPRESTService> sharedInstance();
    static void cleanup();

    ZKPRESTService();
    std::string className() const override { return "ZKPRESTService"; }

    std::shared_ptr<base::Operation> performOperation(const base::Dictionary& parameters);
    // Cancels the operations of the service's queue and of the shared client's queue; uploads and the
    // legacy sign-in call go on.
    void cancelAllOperations();
    static base::Value validateParamInDictionary(const base::Dictionary& dictionary, std::string_view key,
                                                 std::string_view klass, bool isRequired);

    static void setUseOldHTTPCode(bool use);
    static bool getUseOldHTTPCode();
    // Turns the older path off.
    static void configureCodePath();

    const std::shared_ptr<base::OperationQueue>& operationQueue() const { return operationQueue_; }

private:
    std::shared_ptr<base::Operation> performOldOperation(const base::Dictionary& parameters);

    std::shared_ptr<base::OperationQueue> operationQueue_;
};
