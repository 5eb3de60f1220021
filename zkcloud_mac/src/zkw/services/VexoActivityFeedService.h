#pragma once

#include "zkw/services/VexoService.h"

// The activity feed of the services platform; the model is the JSON object.
class VexoActivityFeedService : public VexoService {
public:
    std::string className() const override { return "VexoActivityFeedService"; }
    std::optional<std::string> getEndpoint() override;
};
