#include "zkw/services/VexoDashboardInsightsService.h"

std::optional<std::string> VexoDashboardInsightsService::getEndpoint() {
    return "/vexoOAuthService/dashboardInsights/accountBalances";
}
