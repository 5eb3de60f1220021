#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/Backend.h"
#include "ui/Rect.h"

namespace ui {

class Alert;
class MenuItem;
class Popover;
class SavePanel;
class View;
class Window;

// The desktop backend over GTK 4. The main run loop waits in GLib's main context, so windows keep painting
// in nested runs, and the backend observes the models by mirroring them into GTK widgets each time the loop
// is about to wait there. A person's clicks and keys become the
// events ui::User sends, dispatched through ui::Application. GTK stays inside the backend's sources; the
// few handles below are opaque.
class DesktopBackend : public Backend {
public:
    // Opens the display; none when it cannot be opened.
    static std::unique_ptr<DesktopBackend> open();
    // The running desktop backend, or none.
    static DesktopBackend* running();
    ~DesktopBackend() override;

    std::string_view name() const override { return "desktop"; }
    bool personAnswers() const override { return true; }
    void update() override;

    // A native widget for views the backend does not draw itself (a web view): a provider answers a new
    // GtkWidget* (the backend takes its floating reference) for a view it handles, else nullptr. The widget is
    // placed in the window at the view's frame and kept in step with the view's frame and visibility.
    using WidgetProvider = std::function<void*(const std::shared_ptr<View>& view)>;
    static void addWidgetProvider(WidgetProvider provider);

    // The GtkWindow* mirroring window, or nullptr while it is not shown.
    void* nativeWindow(const Window& window) const;
    // The GtkWidget* mirroring view, or nullptr.
    void* nativeWidget(const View& view) const;
    // The X11 window of window's surface (0 elsewhere or while not shown).
    std::uint64_t x11Window(const Window& window) const;
    // Where view is drawn, in pixels of its window's X11 window (top-left origin); none until laid out.
    std::optional<Rect> rectInNativeWindow(const View& view) const;
    // Where the toolbar item with identifier is shown in window, as rectInNativeWindow, and whether it can
    // be clicked (validated as enabled); none while not shown.
    std::optional<Rect> toolbarItemRect(const Window& window, std::string_view identifier) const;
    bool isToolbarItemEnabled(const Window& window, std::string_view identifier) const;
    // How the menu bar shows a main-menu item: enabled, and with a check mark; none when it does not show it.
    struct MenuItemLook {
        bool enabled = false;
        bool checked = false;
    };
    std::optional<MenuItemLook> menuItemLook(const MenuItem& item) const;
    // Where window's menu bar is (the header bar's menu button of a window that cannot grow), as
    // rectInNativeWindow; none without one.
    std::optional<Rect> menuBarRect(const Window& window) const;
    // Whether the menus of window's header-bar button exist as widgets (they are made when it opens them).
    bool hasHeaderMenus(const Window& window) const;
    // Whether window's GtkWindow is mapped and painted as the models stand, and whether it has the keyboard
    // focus.
    bool isMapped(const Window& window) const;
    bool isActive(const Window& window) const;
    bool isMapped(const Alert& alert) const;
    // The X11 window of the dialog showing alert (0 while none shows it).
    std::uint64_t x11Window(const Alert& alert) const;
    // Whether the desktop's file chooser is open for panel, waiting for the person.
    bool showsChooser(const SavePanel& panel) const;
    // Whether popover is shown as a GtkPopover.
    bool showsPopover(const Popover& popover) const;
    // The events from the person the backend has turned in so far.
    std::uint64_t handledEvents() const;
    // The tray icon's registration: true once a tray host (StatusNotifierWatcher) took the status item.
    bool trayRegistered() const;

    struct Impl;

private:
    DesktopBackend();
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
