#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "net/URLRequest.h"
#include "ui/MenuItem.h"
#include "ui/Rect.h"
#include "web/OpenPanelResultListener.h"

namespace web {

class Frame;
class WebView;

// Drop destinations a web view may act as, and drag sources it may start.
inline constexpr std::uint64_t kDragDestinationActionNone = 0;
inline constexpr std::uint64_t kDragDestinationActionDHTML = 1;  // the page's own drop handling
inline constexpr std::uint64_t kDragDestinationActionEdit = 2;
inline constexpr std::uint64_t kDragDestinationActionLoad = 4;
inline constexpr std::uint64_t kDragDestinationActionAny = ~std::uint64_t{0};
inline constexpr std::uint64_t kDragSourceActionNone = 0;
inline constexpr std::uint64_t kDragSourceActionDHTML = 1;
inline constexpr std::uint64_t kDragSourceActionImage = 2;
inline constexpr std::uint64_t kDragSourceActionLink = 4;
inline constexpr std::uint64_t kDragSourceActionSelection = 8;
inline constexpr std::uint64_t kDragSourceActionAny = ~std::uint64_t{0};

// Keys of the element dictionary of a context menu.
inline constexpr std::string_view kElementLinkURLKey = "WebElementLinkURL";      // the link's URL text
inline constexpr std::string_view kElementLinkLabelKey = "WebElementLinkLabel";  // the link's text
inline constexpr std::string_view kElementImageURLKey = "WebElementImageURL";
inline constexpr std::string_view kElementIsSelectedKey = "WebElementIsSelected";

// Titles of the default context menu items.
inline constexpr std::string_view kContextMenuOpenLinkInNewWindow = "Open Link in New Window";
inline constexpr std::string_view kContextMenuCopyLink = "Copy Link";
inline constexpr std::string_view kContextMenuCopy = "Copy";
inline constexpr std::string_view kContextMenuReload = "Reload";
inline constexpr std::string_view kContextMenuBack = "Back";
inline constexpr std::string_view kContextMenuForward = "Forward";

// What a web view's pages ask of the user interface: windows, modal dialogs, script panels, printing,
// file choice, drag masks, context menus. Defaults are those of a view without a user interface. Main thread.
class UIDelegate {
public:
    virtual ~UIDelegate() = default;
    // A page opens a window; the view answered is where the request goes (the delegate loads it). Null: none.
    virtual std::shared_ptr<WebView> createWebViewWithRequest(WebView&, const std::optional<net::URLRequest>&) { return nullptr; }
    virtual std::shared_ptr<WebView> createWebViewModalDialogWithRequest(WebView&, const std::optional<net::URLRequest>&) { return nullptr; }
    // Sent to the new view's delegate once its window should show / run modally / close.
    virtual void webViewShow(WebView&) {}
    virtual void webViewRunModal(WebView&) {}
    virtual void webViewClose(WebView&) {}
    virtual void runJavaScriptAlertPanelWithMessage(WebView&, const std::string& /*message*/, Frame&) {}
    virtual bool runJavaScriptConfirmPanelWithMessage(WebView&, const std::string& /*message*/, Frame&) { return false; }
    // Absent: the page's prompt() answers null.
    virtual std::optional<std::string> runJavaScriptTextInputPanelWithPrompt(WebView&, const std::string& /*prompt*/,
                                                                             const std::string& /*defaultText*/, Frame&) {
        return std::nullopt;
    }
    // Whether the page may be left.
    virtual bool runBeforeUnloadConfirmPanelWithMessage(WebView&, const std::string& /*message*/, Frame&) { return true; }
    virtual void printFrameView(WebView&, Frame&) {}
    virtual void saveFrameView(WebView&, Frame&, bool /*showingPanel*/) {}
    virtual void runOpenPanelForFileButtonWithResultListener(WebView&, const std::shared_ptr<OpenPanelResultListener>& listener,
                                                             bool /*allowMultipleFiles*/) {
        listener->cancel();
    }
    virtual std::uint64_t dragDestinationActionMaskForDraggingInfo(WebView&, const base::Dictionary& /*draggingInfo*/) {
        return kDragDestinationActionAny;
    }
    virtual std::uint64_t dragSourceActionMaskForPoint(WebView&, ui::Point) { return kDragSourceActionAny; }
    // The items to show for the element under the pointer, from the engine's default items.
    virtual std::vector<std::shared_ptr<ui::MenuItem>> contextMenuItemsForElement(WebView&, const base::Dictionary& /*element*/,
                                                                                std::vector<std::shared_ptr<ui::MenuItem>> defaultItems) {
        return defaultItems;
    }
};

}  // namespace web
