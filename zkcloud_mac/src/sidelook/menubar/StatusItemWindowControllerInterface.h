#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Rect.h"

namespace ui {
class Window;
}
class FeedItem;
class StatusItemController;

// What the status item controller needs of the companion's drop-down window controller. The window
// controller is made by the installed maker (with the layout name); none is made while no maker is set.
// Main thread.
class StatusItemWindowControllerInterface {
public:
    using Maker = std::function<std::shared_ptr<StatusItemWindowControllerInterface>(const std::string& nibName)>;

    virtual ~StatusItemWindowControllerInterface() = default;

    virtual std::shared_ptr<ui::Window> window() const = 0;
    virtual void setStatusItemController(const std::weak_ptr<StatusItemController>& controller) = 0;
    virtual bool isWindowShowing() const = 0;
    // Hides a showing window, else shows it with its frame origin at origin (screen coordinates).
    virtual void toggleDisplay(const std::shared_ptr<void>& sender, ui::Point origin) = 0;
    virtual void hideWindow() = 0;
    // The last-updated line of the window.
    virtual std::string getLastUpdatedString() const = 0;
    // Toggles the window as a press on the status item does; the item (none for a summary) is not selected.
    virtual void showAlert(const std::shared_ptr<FeedItem>& item) = 0;

    static const Maker& maker();
    static void setMaker(Maker maker);
};
