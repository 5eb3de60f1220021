#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"
#include "web/EditingDelegate.h"
#include "web/UIDelegate.h"

// A web view's user-interface delegate that keeps of the engine's context menu only the items the remote
// configuration lists for the current locale ("ZKW_GLOBAL_CONTEXT_MENU_ITEMS" of the section named after
// the delegate's class), turns "Open Link in New Window" into a new client window, and takes drops only in
// drag-and-drop web views. No state; main thread.
class ZKNWebUISuppressContextMenuDelegate : public base::Object, public web::UIDelegate, public web::EditingDelegate {
public:
    static constexpr std::string_view kMenuItemsKey = "ZKW_GLOBAL_CONTEXT_MENU_ITEMS";
    static constexpr std::string_view kFallbackLocale = "en_US";
    static constexpr std::string_view kNewWindowAction = "newAppWindow:";

    std::string className() const override { return "ZKNWebUISuppressContextMenuDelegate"; }

    // The titles under the current locale's identifier, else under "en_US"; empty when neither is a list.
    static std::vector<std::string> getMenuItemTitlesForCurrentLocale(const base::Value& configuration);

    std::vector<std::shared_ptr<ui::MenuItem>> contextMenuItemsForElement(web::WebView& webView, const base::Dictionary& element,
                                                                        std::vector<std::shared_ptr<ui::MenuItem>> defaultItems) override;
    std::uint64_t dragDestinationActionMaskForDraggingInfo(web::WebView& webView, const base::Dictionary& draggingInfo) override;
};
