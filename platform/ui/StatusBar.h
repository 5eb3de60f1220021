#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/GraphicsContext.h"
#include "ui/Window.h"

namespace ui {

class StatusBar;
class View;

// Lengths of status items: as wide as their view (variable), or as wide as the bar is thick (square).
inline constexpr double kVariableStatusItemLength = -1;
inline constexpr double kSquareStatusItemLength = -2;

// One item of the status bar at the top of the main screen, showing a custom view. It is shown in a
// borderless window of the status level (so clicks reach the view); items stand from the right edge
// leftwards in the order they were made. Main thread only.
class StatusItem : public Window {
public:
    explicit StatusItem(double length);

    double length() const { return length_; }
    void setLength(double length);
    // The width taken: the length, or the view's width (variable), or the thickness (square).
    double width() const;
    std::shared_ptr<View> view() const;
    // The view is shown in the item, at its origin and as tall as the bar.
    void setView(const std::shared_ptr<View>& view);
    // Whether the item draws itself highlighted while pressed; a custom view draws its own state.
    bool highlightMode() const { return highlightMode_; }
    void setHighlightMode(bool mode) { highlightMode_ = mode; }
    // The status bar's background in rect of the view drawing, plain or highlighted (the selection colour).
    void drawStatusBarBackgroundInRect(GraphicsContext& context, const Rect& rect, bool highlight) const;

    std::string describe() const override;

private:
    double length_;
    bool highlightMode_ = false;
};

// The system status bar. It lives with the application's state (a reset empties it).
class StatusBar {
public:
    static StatusBar& system();

    // The bar's height, the menu bar's.
    double thickness() const { return 22; }
    std::shared_ptr<StatusItem> statusItemWithLength(double length);
    void removeStatusItem(const std::shared_ptr<StatusItem>& item);
    const std::vector<std::shared_ptr<StatusItem>>& items() const { return items_; }
    // Places the items from the right edge of the main screen (after a length or view change).
    void layout();

private:
    std::vector<std::shared_ptr<StatusItem>> items_;
};

}  // namespace ui
