#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "net/URL.h"
#include "ui/Rect.h"

#include "ui/WindowDelegate.h"
#include "uiNavigation/ZKNCommandChain.h"

namespace ui {
class Window;
}
class ZKNCompanyController;
class ZKWWebViewControllerInterface;

// What the company controller needs of a company web window; the window controller derives from it and
// is its window's delegate, which is how a window of the application is known as a company window.
class ZKWWindowControllerInterface : public ui::WindowDelegate, public ZKNCommandChain {
public:
    virtual std::shared_ptr<ui::Window> window() const = 0;
    virtual std::shared_ptr<ZKWWebViewControllerInterface> zkwWebViewController() const = 0;
    // Weak.
    virtual void setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) = 0;
    virtual std::shared_ptr<ZKNCompanyController> companyController() const = 0;
    virtual void setHideNativeSwitchCompany(bool hide) = 0;
    // Signs the window's page out.
    virtual void doSignOut() = 0;
    // Forwards hydration success to the web container, which loads or reloads.
    virtual void notifyHydrationSuccessful() = 0;
    // Rebuilds the toolbar's switch-company menu and the title.
    virtual void loginSuccessful() = 0;
    virtual void lockUIForModal(bool lock) = 0;
    // The page's analytics feature name, or "".
    virtual std::string getTrackingFeature() const = 0;
    // Loads the saved window state through the web container.
    virtual void restoreWindowContents() = 0;
    // The page at the URL reported ready: the favourites star follows it.
    virtual void updateFavoritesURL(const net::URL& url) { (void)url; }
    virtual void close() = 0;
    // Opens the add-or-rename-favourite popover for the current page.
    virtual void makeNewFavoriteAction() {}
    // Lets the window refuse key status, or take it again.
    virtual void setKeyWindowIsDisallowed(bool disallowed) { (void)disallowed; }
    // The saved state ("ZKWDeepLink", "ZKWSmartLink", ...) that restoreWindowContents loads.
    virtual void setRestorableWindowSettings(const base::Dictionary& state) { (void)state; }
    // First-time set-up: the title (computed when empty), the frame unless empty, visibility, key state.
    virtual void loadMyWindowWithFrame(const ui::Rect& frame, const std::optional<std::string>& title, bool makeKey,
                                       bool visible) {
        (void)frame, (void)title, (void)makeKey, (void)visible;
    }
};
