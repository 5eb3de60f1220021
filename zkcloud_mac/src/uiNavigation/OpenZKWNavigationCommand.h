#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/URL.h"
#include "ui/Rect.h"
#include "uiNavigation/ZKPNavigationCommand.h"

// Opens a route of the web application, in a window it reuses or a new one.
class OpenZKWNavigationCommand : public ZKPNavigationCommand {
public:
    std::string className() const override { return "OpenZKWNavigationCommand"; }
    std::string description() const override;
    std::int64_t commandType() const override { return kNavCommandOpenZKW; }
    // Equal smart links and equal deep links (two missing ones are equal), against any open command.
    bool isEqual(const base::Object& other) const override;
    // Brings the application forward first.
    void beginNavigation() override;

    // The deep link when set, else the smart link.
    std::optional<std::string> effectiveLink() const { return zkwDeepLink_ ? zkwDeepLink_ : zkwSmartLink_; }
    std::optional<net::URL> linkEquivalentURL() const;
    std::vector<std::string> typeAndId() const;

    // The route relative to the web application ("homepage", "clients", a path with query) or a full URL.
    const std::optional<std::string>& zkwSmartLink() const { return zkwSmartLink_; }
    void setZkwSmartLink(std::optional<std::string> link) { zkwSmartLink_ = std::move(link); }
    // The route of a window being reopened; wins over the smart link.
    const std::optional<std::string>& zkwDeepLink() const { return zkwDeepLink_; }
    void setZkwDeepLink(std::optional<std::string> link) { zkwDeepLink_ = std::move(link); }
    // Empty: the default frame.
    const ui::Rect& windowFrame() const { return windowFrame_; }
    void setWindowFrame(ui::Rect frame) { windowFrame_ = frame; }
    const std::optional<std::string>& windowTitle() const { return windowTitle_; }
    void setWindowTitle(std::optional<std::string> title) { windowTitle_ = std::move(title); }
    // What opened the window, for analytics.
    const std::optional<std::string>& windowInitiator() const { return windowInitiator_; }
    void setWindowInitiator(std::optional<std::string> initiator) { windowInitiator_ = std::move(initiator); }
    const std::optional<base::Dictionary>& queryStringParameters() const { return queryStringParameters_; }
    void setQueryStringParameters(std::optional<base::Dictionary> parameters) {
        queryStringParameters_ = std::move(parameters);
    }
    bool makeWindowKey() const { return makeWindowKey_; }
    void setMakeWindowKey(bool key) { makeWindowKey_ = key; }
    bool openInNewWindow() const { return openInNewWindow_; }
    void setOpenInNewWindow(bool open) { openInNewWindow_ = open; }
    bool okToOpenExisting() const { return okToOpenExisting_; }
    void setOkToOpenExisting(bool ok) { okToOpenExisting_ = ok; }

protected:
    bool isOfMyClass(const ZKPNavigationCommand& candidate) const override {
        return dynamic_cast<const OpenZKWNavigationCommand*>(&candidate) != nullptr;
    }

private:
    std::optional<std::string> zkwSmartLink_;
    std::optional<std::string> zkwDeepLink_;
    ui::Rect windowFrame_;
    std::optional<std::string> windowTitle_;
    std::optional<std::string> windowInitiator_;
    std::optional<base::Dictionary> queryStringParameters_;
    bool makeWindowKey_ = true;
    bool openInNewWindow_ = false;
    bool okToOpenExisting_ = false;
};
