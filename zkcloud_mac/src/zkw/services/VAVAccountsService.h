#pragma once

#include "zkw/services/VexoService.h"

// The current company's bank-feed accounts; no endpoint without a current company. The model is the JSON object.
class VAVAccountsService : public VexoService {
public:
    std::string className() const override { return "VAVAccountsService"; }
    std::optional<std::string> getEndpoint() override;
};
