#pragma once

#include "zkw/services/VexoService.h"

// The dashboard's account-balance insights; the model is the JSON object.
class VexoDashboardInsightsService : public VexoService {
public:
    std::string className() const override { return "VexoDashboardInsightsService"; }
    std::optional<std::string> getEndpoint() override;
};
