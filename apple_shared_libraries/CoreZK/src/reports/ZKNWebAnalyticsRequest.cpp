#include "reports/ZKNWebAnalyticsRequest.h"

base::Value ZKNWebAnalyticsRequest::getSegmentByName(std::string_view name) {
    const std::optional<base::Dictionary> segments = getSegments();
    return segments ? segments->get(name) : base::Value();
}
