#pragma once

#include <optional>
#include <string>

#include "uiNavigation/ZKPNavigationCommand.h"

// Opens a route of the web application, in a window it reuses or a new one.
class OpenZKWNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "OpenZKWNavigationCommand"; }
    std::int64_t commandType() const override { return kNavCommandOpenZKW; }

    // The route relative to the web application ("homepage", "clients", a path with query) or a full URL.
    const std::optional<std::string>& zkwSmartLink() const { return zkwSmartLink_; }
    void setZkwSmartLink(std::optional<std::string> link) { zkwSmartLink_ = std::move(link); }
    // The route of a window being reopened; wins over the smart link.
    const std::optional<std::string>& zkwDeepLink() const { return zkwDeepLink_; }
    void setZkwDeepLink(std::optional<std::string> link) { zkwDeepLink_ = std::move(link); }
    // What opened the window, for analytics.
    const std::optional<std::string>& windowInitiator() const { return windowInitiator_; }
    void setWindowInitiator(std::optional<std::string> initiator) { windowInitiator_ = std::move(initiator); }
    bool makeWindowKey() const { return makeWindowKey_; }
    void setMakeWindowKey(bool key) { makeWindowKey_ = key; }
    bool openInNewWindow() const { return openInNewWindow_; }
    void setOpenInNewWindow(bool open) { openInNewWindow_ = open; }
    bool okToOpenExisting() const { return okToOpenExisting_; }
    void setOkToOpenExisting(bool ok) { okToOpenExisting_ = ok; }

private:
    std::optional<std::string> zkwSmartLink_;
    std::optional<std::string> zkwDeepLink_;
    std::optional<std::string> windowInitiator_;
    bool makeWindowKey_ = true;
    bool openInNewWindow_ = false;
    bool okToOpenExisting_ = false;
};
