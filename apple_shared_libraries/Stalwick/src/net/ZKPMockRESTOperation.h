#pragma once

#include <memory>
#include <string>

#include "net/ZKPRESTOperation.h"

// A REST operation whose result handling runs against a given (canned) connection.
class ZKPMockRESTOperation : public ZKPRESTOperation {
public:
    using ZKPRESTOperation::ZKPRESTOperation;

    std::string className() const override { return "ZKPMockRESTOperation"; }

    // Calls the connection with time-out 0 and this operation as its delegate.
    void executeWithConnection(const std::shared_ptr<ZKPHTTPConnection>& connection);
};
