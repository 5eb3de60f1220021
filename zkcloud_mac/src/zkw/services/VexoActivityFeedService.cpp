#include "zkw/services/VexoActivityFeedService.h"

std::optional<std::string> VexoActivityFeedService::getEndpoint() { return "/vexoOAuthService/activityfeed/feed"; }
