#pragma once

#include <optional>
#include <string>

// Routes of the web application for the entity and transaction types that the activity records name.
class FeedItemUtil {
public:
    // The route for a type name or numeric transaction type (case-insensitive), an id and an extra
    // query tail; none for a missing type, and none (logged) for a type without a route.
    static std::optional<std::string> getDeepLink(const std::optional<std::string>& type, const std::string& id,
                                                  const std::optional<std::string>& extra);
};
