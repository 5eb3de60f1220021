#pragma once

#include <optional>
#include <string>
#include <string_view>

// Routes of the web application for the entity and transaction types that the activity records name.
class FeedItemUtil {
public:
    // The route for a type name or numeric transaction type (case-insensitive), an id and an extra
    // query tail; none for a missing type, and none (logged) for a type without a route.
    static std::optional<std::string> getDeepLink(const std::optional<std::string>& type, const std::string& id,
                                                  const std::optional<std::string>& extra);

    // A route that the feed names (a "ROUTE" path, a title link without scheme), kept only when it is
    // relative (no scheme, no "//", no "..") and begins with a route of the table or a go-to smart link;
    // none otherwise, so the feed cannot load another site in a window that holds the native bridge.
    static std::optional<std::string> feedRoute(std::string_view candidate);
    // Addresses from the feed are opened outside the client only over https with a host.
    static bool isOpenableFeedAddress(std::string_view address);
};
