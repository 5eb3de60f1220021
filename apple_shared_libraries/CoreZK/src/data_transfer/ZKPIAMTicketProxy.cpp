#include "data_transfer/ZKPIAMTicketProxy.h"

void ZKPIAMTicketProxy::handleServiceResponse(const base::Dictionary& response) {
    if (response.contains("data")) {
        if (localBlock()) localBlock()(base::Value(response));
        return;
    }
    ZKPServiceProxy::handleServiceResponse(response);
}
