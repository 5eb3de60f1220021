#pragma once

#include "data_transfer/ZKPServiceProxy.h"

// The proxy of the XML login endpoint: a success hands the whole response dictionary, its bytes
// undecoded under "data", to the local block.
class ZKPIAMTicketProxy : public ZKPServiceProxy {
public:
    void handleServiceResponse(const base::Dictionary& response) override;
    std::string className() const override { return "ZKPIAMTicketProxy"; }
};
