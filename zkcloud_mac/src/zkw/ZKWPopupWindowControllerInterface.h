#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace web {
class WebView;
}

// What the web view delegates need of a popup window (a window a page opened): its web view and, for a
// modal dialog, the modal flag, the modal session it runs in and whether its loop should end (set when the
// window closes). The popup window controller is made by the company session's popup maker; its window's
// delegate is the controller. Main thread.
class ZKWPopupWindowControllerInterface {
public:
    virtual ~ZKWPopupWindowControllerInterface() = default;
    virtual std::shared_ptr<web::WebView> webView() const = 0;
    virtual void setModalPopup(bool modal) = 0;
    virtual void setModalSession(std::optional<std::uint64_t> session) = 0;
    virtual bool terminateLoop() const = 0;
};
