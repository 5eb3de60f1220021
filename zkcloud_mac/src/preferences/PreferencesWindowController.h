#pragma once

#include <memory>
#include <string>

#include "ui/TabView.h"
#include "ui/WindowController.h"
#include "ui/WindowDelegate.h"
#include "uiNavigation/ZKNCommandChain.h"
#include "uiNavigation/ZKNPreferencesWindowControllerInterface.h"

class FavoritesPreferencesViewController;
class SidelookPreferencesViewController;

// The application's preferences window, kept for the process: a Favorites tab (the favourites pane) and a
// Sidelook tab. Closing it in menu-bar-only mode without the status item quits the application. Made with
// make(); the window loads on first use. Main thread only.
class PreferencesWindowController : public ui::WindowController,
                                    public ZKNPreferencesWindowControllerInterface,
                                    public ZKNCommandChain,
                                    public ui::TabViewDelegate,
                                    public ui::WindowDelegate {
public:
    static std::shared_ptr<PreferencesWindowController> make();
    PreferencesWindowController();
    ~PreferencesWindowController() override;
    std::string className() const { return "PreferencesWindowController"; }

    void openPreferencesWindow() override;
    void openFavoritesPreferences() override;
    bool isWindowLoaded() const override { return ui::WindowController::isWindowLoaded(); }
    void close() override { ui::WindowController::close(); }

    // Answers kResponseYES; a missing record is a caller's error (logged, then InternalInconsistency).
    std::shared_ptr<ZKNMessage> parentToChild(const std::shared_ptr<ZKNMessage>& message) override;
    void didSelectTabViewItem(ui::TabView& tabView, ui::TabViewItem& item) override;
    void windowWillClose(ui::Window& window) override;
    void keyDown(const ui::Event& event) override;

    std::shared_ptr<ui::TabView> tabView() const { return tabView_.lock(); }
    std::shared_ptr<ui::TabViewItem> favoritesTab() const { return favoritesTab_.lock(); }
    std::shared_ptr<ui::TabViewItem> sidelookTab() const { return sidelookTab_.lock(); }
    const std::shared_ptr<FavoritesPreferencesViewController>& favoritesPreferencesViewController() const {
        return favoritesPreferencesViewController_;
    }
    const std::shared_ptr<SidelookPreferencesViewController>& sidelookPreferencesViewController() const {
        return sidelookPreferencesViewController_;
    }

protected:
    // Builds what "PreferencesWindow" holds: the window and its tab view with two tabs.
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::weak_ptr<ui::TabView> tabView_;
    std::weak_ptr<ui::TabViewItem> favoritesTab_;
    std::weak_ptr<ui::TabViewItem> sidelookTab_;
    std::shared_ptr<FavoritesPreferencesViewController> favoritesPreferencesViewController_;
    std::shared_ptr<SidelookPreferencesViewController> sidelookPreferencesViewController_;
    std::shared_ptr<ui::TabView> ownedTabView_;
};
