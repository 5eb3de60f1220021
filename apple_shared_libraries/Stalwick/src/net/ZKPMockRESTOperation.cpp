#include "net/ZKPMockRESTOperation.h"

#include "net/ZKPHTTPConnection.h"

void ZKPMockRESTOperation::executeWithConnection(const std::shared_ptr<ZKPHTTPConnection>& connection) {
    connection->asynchCallWithTimeout(0, self());
}
