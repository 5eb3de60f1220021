#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "net/URL.h"

class ZKWWebViewControllerInterface;

// The rules of the page's view requests: which view types open in a window of their own, which paths
// this client does not offer, how a type and id become a route, and how the new window opens. Holds no
// state; one is made per request.
class ZKWHandleViewRequest {
public:
    static constexpr std::string_view kFeatureUnavailableKey = "ZKW_WEB.FEATURE_UNAVAILABLE";
    static constexpr std::string_view kFeatureUnavailableDefault =
        "Sorry. This feature is unavailable, but we hope to have it done soon.";

    // Made once, on first use, from any thread.
    static const std::set<std::string>& supportedTypes();
    static const std::set<std::string>& unavailablePaths();
    static const std::set<std::string>& mainWindowTypes();

    // YES for an unavailable path (answered with an alert); else YES only for a new-window request of a
    // supported type.
    bool canHandleView(const std::optional<std::string>& type, const std::optional<std::string>& id,
                       const std::optional<std::string>& path, bool isNewWindowRequested,
                       const std::shared_ptr<ZKWWebViewControllerInterface>& receivingWebViewController) const;

    // Any thread: the route is checked here, the alert or the new window follows on the main queue. The
    // passed content id is not used.
    void navigate(const std::optional<net::URL>& baseURL, const std::optional<std::string>& type,
                  const std::optional<std::string>& id, const std::optional<std::string>& contentId,
                  const std::optional<base::Dictionary>& queryStringParameters) const;

    std::string relativePathForType(const std::optional<std::string>& type, const std::optional<std::string>& id,
                                    const std::optional<base::Dictionary>& queryStringParameters) const;
    std::string contentIdForType(const std::optional<std::string>& type, const std::optional<std::string>& id) const;

    bool isSupportedType(const std::optional<std::string>& type, const std::optional<std::string>& path) const;
    bool isUnavailablePath(const std::optional<std::string>& type, const std::optional<std::string>& path) const;
    bool isMainWindowRequired(const std::optional<std::string>& type) const;
};
