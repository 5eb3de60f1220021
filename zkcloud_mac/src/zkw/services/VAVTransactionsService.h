#pragma once

#include "zkw/services/VexoService.h"

// The current company's bank-feed transactions; no endpoint without a current company. The model is the JSON object.
class VAVTransactionsService : public VexoService {
public:
    std::string className() const override { return "VAVTransactionsService"; }
    std::optional<std::string> getEndpoint() override;
};
