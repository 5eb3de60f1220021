#pragma once

#include "zkw/services/VexoService.h"

// The companion's activity feed v2: the model is an array of ActivityFeedV2Response; an answer whose
// "result" is not "OK" is an empty feed, an element whose "content" text is not JSON is left out.
class ActivityFeedV2Service : public VexoService {
public:
    std::string className() const override { return "ActivityFeedV2Service"; }
    std::optional<std::string> getEndpoint() override { return "/vexoOAuthService/activityfeed/feedsV2"; }
    ProcessorBlock getProcessorBlock() override;
};
